/*
 * Models an assembly as a graph joined by ids instead of pointers. A product keeps one flat list
 * of blocks and a separate list of root references; a reference carries a block id and a
 * placement, and a block holds the references inside it. A walk starts at a root reference, looks
 * its id up with getBlockById and goes on with that block's own references. The add methods
 * append, so list order follows call order, and that order decides which block a lookup finds when
 * ids repeat.
 */
#pragma once
// The assembly structure: blocks (one per distinct part or sub-assembly) and the block
// references (instances) that place them.
#include "zqk_api/exc/common.h"
#include "zqk_api/exc/misc.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zqk {

// One placement of a block. A part used three times needs three references with the same block id,
// each with its own transformation, name and colour, while its ExcBlock exists once.
class ExcBlockReference : public IJsonObject {
#define ZQK_FIELDS(F)                                                                                   \
    F(std::wstring, m_guid, guid, setGuid, L"guid")                                                     \
    F(std::wstring, m_persistentId, persistentId, setPersistentId, L"persistentId")                     \
    F(std::wstring, m_persistentName, persistentName, setPersistentName, L"persistentName")             \
    F(std::uint64_t, m_blockId, blockId, setBlockId, L"blockId")                                        \
    F(std::wstring, m_name, name, setName, L"name")                                                     \
    F(ExcTransformation, m_transformation, transformation, setTransformation, L"transformation")        \
    F(ExcColor, m_color, color, setColor, L"color")                                                     \
    F(bool, m_hidden, isHidden, setHidden, L"hidden")                                                   \
    F(bool, m_suppressed, isSuppressed, setSuppressed, L"suppressed")                                   \
    F(std::wstring, m_configurationName, configurationName, setConfigurationName, L"configurationName") \
    F(ExcMiscData, m_miscData, miscData, setMiscData, L"miscData")
    ZQK_EXC_FIELDS(ExcBlockReference, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

using ExcBlockReferenceList = std::vector<std::shared_ptr<ExcBlockReference>>;

// Holds references to its children but not the child blocks themselves, so a block can be added
// before the blocks its references name. With no pointer from a reference to a block, nested
// assemblies form no cycle of shared ownership.
class ExcBlock : public IJsonObject {
#define ZQK_FIELDS(F)                                                                                    \
    F(bool, m_part, isPart, setPart, L"part")                                                            \
    F(std::uint64_t, m_id, id, setId, L"id")                                                             \
    F(std::wstring, m_name, name, setName, L"name")                                                      \
    F(std::wstring, m_storageName, storageName, setStorageName, L"storageName")                          \
    F(ExcBlockReferenceList, m_blockReferences, blockReferences, setBlockReferences, L"blockReferences") \
    F(EWorldOrientation, m_worldOrientation, worldOrientation, setWorldOrientation, L"worldOrientation") \
    F(ExcMiscData, m_miscData, miscData, setMiscData, L"miscData")
    ZQK_EXC_FIELDS(ExcBlock, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Takes the pointer by value: a caller that keeps a copy still shares the record and can fill
    // it in after the call. A null pointer is stored as it is.
    void addBlockReference(std::shared_ptr<ExcBlockReference> reference) {
        m_blockReferences.push_back(std::move(reference));
    }
};

using ExcBlockList = std::vector<std::shared_ptr<ExcBlock>>;

class ExcProductStructure : public IExchangeObject {
#define ZQK_FIELDS(F)                                                                                    \
    F(std::wstring, m_productName, productName, setProductName, L"productName")                          \
    F(std::wstring, m_productConfigurationName, productConfigurationName, setProductConfigurationName,   \
      L"productConfigurationName")                                                                       \
    F(ELengthUnitType, m_units, units, setUnits, L"units")                                               \
    F(bool, m_part, isPart, setPart, L"part")                                                            \
    F(ExcBlockReferenceList, m_rootBlockReferences, rootBlockReferences, setRootBlockReferences,         \
      L"rootBlockReferences")                                                                            \
    F(ExcBlockList, m_blocks, blocks, setBlocks, L"blocks")                                              \
    F(EWorldOrientation, m_worldOrientation, worldOrientation, setWorldOrientation, L"worldOrientation") \
    F(ExcMiscData, m_miscData, miscData, setMiscData, L"miscData")
    ZQK_EXC_OBJECT_FIELDS(ExcProductStructure, true, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Ids are not compared here. With ids 5, 7, 7 added in that order, getBlockById(7) returns the
    // second entry, and the third is reached only by going through the list.
    void addBlock(std::shared_ptr<ExcBlock> block) { m_blocks.push_back(std::move(block)); }
    void addRootBlockReference(std::shared_ptr<ExcBlockReference> reference) {
        m_rootBlockReferences.push_back(std::move(reference));
    }
    // The first block with that id; null when there is none.
    std::shared_ptr<ExcBlock> getBlockById(std::uint64_t id) const;
};

}  // namespace zqk
