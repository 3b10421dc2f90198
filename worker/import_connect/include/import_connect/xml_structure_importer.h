#pragma once
// Reads the product-structure file "ebom.xml" that the engine writes for an assembly into an
// exchange product structure: blocks, block references with their placement, colour and
// visibility, units, product name and user-defined attributes as misc data. It also keeps the
// kernel file of each block, which the part import loads.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "core/utils/unique_name.h"
#include "zqk_api/exc/product_structure.h"

namespace tinyxml2 {
class XMLElement;
}

namespace zqk::ostrel::connect {

class XMLStructureImporter {
public:
    XMLStructureImporter();

    // Reads the file at `path` (narrow). Raises std::runtime_error with errorMessage() when
    // the file cannot be loaded or lacks a node the structure needs, or when a block reaches
    // itself through its references; mp::InterruptedException on a stop request. No result is
    // set then.
    void import(const std::string& path);

    // The structure of the last import that succeeded; null before.
    const std::shared_ptr<ExcProductStructure>& result() const { return m_result; }
    // The FilePath of each block's first Document, by block id.
    const std::map<std::uint64_t, std::string>& blockFiles() const { return m_blockFiles; }
    // The FilePath of a block; the empty text when its Documents gave none.
    const std::string& blockFile(std::uint64_t blockId) const;

    // The text of every structural failure.
    const std::string& errorMessage() const { return m_errorMessage; }

protected:
    // One Child element as a block reference, or null for a Child without a usable RefLink;
    // refLinkId receives the RefLink's Id.
    std::shared_ptr<ExcBlockReference> processReference(const tinyxml2::XMLElement& child, std::string& refLinkId);

private:
    void load(const std::string& path);
    void processStructure(const tinyxml2::XMLElement& document);
    void processChildren(const tinyxml2::XMLElement* firstChild, const std::string& parentIdentifier);
    void processDocument(const tinyxml2::XMLElement& document, std::uint64_t blockId);
    static void processUserDefinedAttributes(const tinyxml2::XMLElement& element, ExcMiscData& miscData);
    void renameSingleFreePart(const std::string& firstFilePath);
    std::uint64_t blockIdOf(const std::string& identifier);
    void addBlock(std::shared_ptr<ExcBlock> block);
    ExcBlock* blockById(std::uint64_t blockId) const;
    // Logs the reason at level 1 and raises the structural failure.
    [[noreturn]] void fail(const std::string& reason) const;

    std::shared_ptr<ExcProductStructure> m_structure;
    std::shared_ptr<ExcProductStructure> m_result;
    std::map<std::uint64_t, std::string> m_blockFiles;
    const std::string m_emptyText;
    std::map<std::string, std::uint64_t> m_identifiers;
    std::uint64_t m_idCounter = 0;
    std::set<std::string> m_processedParents;
    const std::string m_errorMessage;
    NameCounters m_blockNameCounters;
    NameCounters m_referenceNameCounters;
    // The structure's blocks by id, so that lookups stay cheap in large assemblies.
    std::map<std::uint64_t, ExcBlock*> m_blocksById;
};

}  // namespace zqk::ostrel::connect
