/*
 * Writes an assembly as an E-BOM XML file with one separate file for each part placed in it.
 * Walking the instance tree from the roots writes the Child elements and at the same time collects
 * the blocks, the distinct parts and subassemblies, in the order they are met. That list then
 * drives the Reference elements, the block Documents and the part files, so the walk has to come
 * first. A script may replace the XML text, a part's path or the form of a part's file. Everything
 * goes to the caller's PendingFiles.
 */
#include "ebom_writer.h"

#include "model_conversion.h"
#include "ostrel/model/model_io.h"

#include <tesk/entity.h>
#include <tesk/kernel_file.h>

#include <tinyxml2.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ostrel::connect::detail {
namespace {

namespace fs = std::filesystem;

// The Assembly Document stands for the converted file; its identifier names no block.
constexpr const char* kDocumentIdentifier = "ebom-document";
// Stands in for the instance's own name when the file places just one part.
constexpr const char* kFreePartsName = "QOBXFreeParts";

// The search goes on behind the inserted folder, so a folder whose own name contains the
// placeholder is not replaced again without end.
std::string withFolder(std::string text, const std::string& folder) {
    for (std::size_t at = text.find(kEbomFolderPlaceholder); at != std::string::npos;
         at = text.find(kEbomFolderPlaceholder, at + folder.size())) {
        text.replace(at, kEbomFolderPlaceholder.size(), folder);
    }
    return text;
}

// The Unit texts of the length units 2 to 13; none for a unit without a name.
const char* unitText(std::int32_t units) {
    static constexpr std::array<const char*, 12> kTexts{"NANOMETER", "MICROMETER", "MILLIMETER", "CENTIMETER",
                                                        "DECIMETER", "METER",      "INCH",       "FOOT",
                                                        "MILE",      "KM",         "MILLIINCH",  "MICROINCH"};
    if (units < 2 || units > 13) return nullptr;
    // Unit 4, for example, gives index 2, "MILLIMETER". For 1 or 14 the function has already
    // returned null, and the Root element then has no Unit attribute.
    return kTexts[static_cast<std::size_t>(units - 2)];
}

// The shortest text that reads back to the same double.
std::string numberText(double value) {
    // The longest shortest form of a double takes 24 characters, so 32 are enough and the result
    // needs no error check. to_chars ignores the locale, so the decimal sign is always a point.
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), written.ptr};
}

// Scales each channel from 0..65535 to 0..255, rounding to the nearest: 65535 gives FF, 32768
// gives 80 and 32767 gives 7F. The eight characters hold "#", six digits and the closing zero.
std::string colorText(const model::Rgb16& rgb) {
    const auto channel = [](std::uint16_t value) { return (value * 255u + 32767u) / 65535u; };
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02X%02X%02X", channel(rgb[0]), channel(rgb[1]), channel(rgb[2]));
    return text.data();
}

// Adds nothing when there are no property groups, so an empty UserDefinedAttributes element never
// appears. Each group becomes a UserDefinedAttribute and each of its properties a Param, with the
// type written as its number.
void writeAttributes(tinyxml2::XMLElement& element, const std::optional<model::StructureMiscData>& misc) {
    if (!misc || misc->userProperties.empty()) return;
    tinyxml2::XMLElement* attributes = element.InsertNewChildElement("UserDefinedAttributes");
    for (const model::PropertyGroup& group : misc->userProperties) {
        tinyxml2::XMLElement* attribute = attributes->InsertNewChildElement("UserDefinedAttribute");
        attribute->SetAttribute("Name", group.name.c_str());
        for (const model::Property& property : group.properties) {
            tinyxml2::XMLElement* param = attribute->InsertNewChildElement("Param");
            param->SetAttribute("Name", property.name.c_str());
            param->SetAttribute("Value", property.value.c_str());
            param->SetAttribute("ValueType", std::to_string(property.type).c_str());
        }
    }
}

// Element names count from one: the first matrix entry is V1 and the first translation entry T1.
// The values are written as stored, without a change of unit.
void writePosition(tinyxml2::XMLElement& child, const model::Instance& instance) {
    tinyxml2::XMLElement* position = child.InsertNewChildElement("Position");
    for (std::size_t i = 0; i < instance.matrix.size(); ++i) {
        const std::string name = "V" + std::to_string(i + 1);
        position->InsertNewChildElement(name.c_str())->SetText(numberText(instance.matrix[i]).c_str());
    }
    for (std::size_t i = 0; i < instance.translation.size(); ++i) {
        const std::string name = "T" + std::to_string(i + 1);
        position->InsertNewChildElement(name.c_str())->SetText(numberText(instance.translation[i]).c_str());
    }
}

// One distinct part or subassembly, however often it is placed. The node refers to a reference
// held elsewhere, so blocks must not outlive the loaded models.
struct Block {
    Node node;
    std::string identifier;
    fs::path partFile;  // parts only
};

class EbomWriter {
public:
    // The source must hold a model, as it is dereferenced here without a check, and it must
    // outlive the writer because m_script points into that model. The target is made absolute
    // before its parent is taken, since a bare file name has no parent folder.
    EbomWriter(const SourceFile& source, const ConversionSettings& settings, const fs::path& target)
        : m_conversion(source, settings),
          m_sourcePath(fs::absolute(source.path()).lexically_normal()),
          m_folder(fs::absolute(target).parent_path().lexically_normal()),
          m_script(source.model()->script ? &*source.model()->script : nullptr) {}

    void write(const fs::path& target, PendingFiles& files) {
        tinyxml2::XMLDocument xml;
        xml.InsertEndChild(xml.NewDeclaration());
        tinyxml2::XMLElement* ebom = xml.NewElement("E-BOM");
        xml.InsertEndChild(ebom);
        // Fills m_blocks as a side effect; the two loops below would find nothing if they ran
        // before it.
        writeAssemblyDocument(*ebom);
        for (const Block& block : m_blocks) writeBlockDocument(*ebom, block);
        for (const Block& block : m_blocks) {
            if (block.node.reference->part) writePartFile(block, files);
        }
        tinyxml2::XMLPrinter printer;
        xml.Print(&printer);
        // A scripted text replaces only the XML. The walk above is still needed, because the part
        // files come from its blocks.
        const std::string text = m_script != nullptr && m_script->ebom ? withFolder(*m_script->ebom, m_folder.string())
                                                                       : std::string(printer.CStr());
        files.add(target, text);
    }

private:
    // Writes the Root with its tree of Child elements, then one Reference for each block. The
    // Child elements refer to the References by identifier.
    void writeAssemblyDocument(tinyxml2::XMLElement& ebom) {
        tinyxml2::XMLElement* document = ebom.InsertNewChildElement("Document");
        document->SetAttribute("Identifier", kDocumentIdentifier);
        document->SetAttribute("Type", "Assembly");
        document->SetAttribute("FilePath", m_sourcePath.string().c_str());
        tinyxml2::XMLElement* structure =
            document->InsertNewChildElement("Exposition")->InsertNewChildElement("Structure");
        tinyxml2::XMLElement* root = structure->InsertNewChildElement("Root");
        const model::Model& model = *m_conversion.input().model;
        root->SetAttribute("Name", model.structure.productName.c_str());
        if (const char* unit = unitText(model.units)) root->SetAttribute("Unit", unit);
        writeChildren(*root, m_conversion.input(), model.structure.roots, isLonePart());
        // The list is complete only now that writeChildren has returned. An empty Rep element sets
        // parts apart from subassemblies.
        for (const Block& block : m_blocks) {
            tinyxml2::XMLElement* reference = structure->InsertNewChildElement("Reference");
            reference->SetAttribute("Name", block.node.reference->name.c_str());
            reference->SetAttribute("Identifier", block.identifier.c_str());
            if (block.node.reference->part) reference->InsertNewChildElement("Rep");
        }
    }

    // The roots place one part and nothing else: it stands under the free-parts Child.
    bool isLonePart() {
        // Keys are collected instead of instances, so one part placed three times still counts as
        // one. Instances the settings leave out are ignored, and no remaining root at all gives
        // false.
        std::set<NodeKey> placed;
        const ModelScope& input = m_conversion.input();
        bool allParts = true;
        for (const model::Instance& root : input.model->structure.roots) {
            if (!m_conversion.included(root)) continue;
            const Node node = ModelConversion::target(input, root);
            placed.insert(m_conversion.keyOf(node));
            allParts = allParts && node.reference->part;
        }
        return placed.size() == 1 && allParts;
    }

    // Writes one Child for each included instance and descends into subassemblies. When a
    // subassembly is placed twice, both Child elements link to the same Reference, but only the
    // first has its components nested below it.
    void writeChildren(tinyxml2::XMLElement& parent, const ModelScope& scope,
                       const std::vector<model::Instance>& instances, bool freeParts) {
        for (const model::Instance& instance : instances) {
            // Skips the whole branch, so a block placed only below left-out instances gets no
            // Reference, Document or file.
            if (!m_conversion.included(instance)) continue;
            const Node node = ModelConversion::target(scope, instance);
            // Comes before the block is registered and before the Child is made.
            m_conversion.refuseCycle(node);
            const std::string identifier = blockFor(node);
            tinyxml2::XMLElement* child = parent.InsertNewChildElement("Child");
            child->SetAttribute("Name", freeParts ? kFreePartsName : instance.name.c_str());
            if (instance.guid) child->SetAttribute("Identifier", instance.guid->c_str());
            child->SetAttribute("hidden", instance.hidden ? "true" : "false");
            child->SetAttribute("suppressed", instance.suppressed ? "true" : "false");
            if (instance.rgb) child->SetAttribute("Color", colorText(*instance.rgb).c_str());
            child->InsertNewChildElement("RefLink")->SetAttribute("Id", identifier.c_str());
            writePosition(*child, instance);
            writeAttributes(*child, instance.misc);
            // A block's components are listed once, where it is first placed.
            if (node.reference->part || !m_expanded.insert(m_conversion.keyOf(node)).second) continue;
            // Used only through its lifetime: it has to last until the recursive call below has
            // returned.
            const ModelConversion::Expansion expansion(m_conversion, node);
            const auto [within, components] = m_conversion.content(node);
            // The components may lie in another scope than the instance, so the scope returned
            // with them is passed on. The free-parts name applies to the top level only.
            writeChildren(*child, *within, *components, false);
        }
    }

    // The block's identifier; a block met first is added, in the order of discovery.
    std::string blockFor(const Node& node) {
        const NodeKey key = m_conversion.keyOf(node);
        const auto known = m_blockOf.find(key);
        if (known != m_blockOf.end()) return m_blocks[known->second].identifier;
        Block block{node, identifierOf(key), {}};
        // Only parts use up a number: if a part, a subassembly and another part are met in turn,
        // the parts get part_1.kvb and part_2.kvb.
        if (node.reference->part) block.partFile = m_folder / ("part_" + std::to_string(++m_partCount) + ".kvb");
        // The size is read before the block is appended, which makes it the new block's index.
        m_blockOf.emplace(key, m_blocks.size());
        m_blocks.push_back(block);
        return block.identifier;
    }

    // Ids are unique only within one file, so blocks of other files carry the file name. Id 7 of
    // the input gives "ref-7" and id 3 of another file "file:", its name and "#ref-3"; id 0 of
    // another file gives the name alone.
    std::string identifierOf(const NodeKey& key) const {
        const std::string id = "ref-" + std::to_string(key.second);
        if (key.first == &m_conversion.input()) return id;
        if (key.second == 0) return "file:" + key.first->fileName;
        return "file:" + key.first->fileName + "#" + id;
    }

    // Script entries name references of the input file, so a block from another file never
    // matches, even with an equal id. The first matching entry wins.
    const model::ScriptPartFile* scriptedFile(const Block& block) const {
        if (m_script == nullptr || block.node.scope != &m_conversion.input()) return nullptr;
        for (const model::ScriptPartFile& file : m_script->partFiles) {
            if (file.reference == block.node.reference->id) return &file;
        }
        return nullptr;
    }

    // Only parts get a FilePath. A scripted path changes just this text: writePartFile still
    // writes to block.partFile.
    void writeBlockDocument(tinyxml2::XMLElement& ebom, const Block& block) {
        tinyxml2::XMLElement* document = ebom.InsertNewChildElement("Document");
        document->SetAttribute("Identifier", block.identifier.c_str());
        document->SetAttribute("Type", block.node.reference->part ? "Part" : "SubAssembly");
        if (block.node.reference->part) {
            const model::ScriptPartFile* scripted = scriptedFile(block);
            const std::string path = scripted != nullptr && scripted->filePath
                                         ? withFolder(*scripted->filePath, m_folder.string())
                                         : block.partFile.string();
            document->SetAttribute("FilePath", path.c_str());
        }
        writeAttributes(*document, block.node.reference->misc);
    }

    // Without a scripted form the kernel's bytes are written. "missing" adds no file although the
    // E-BOM still names one, "model" writes a model file under the same name, and "corrupt" spoils
    // the kernel's bytes. An unknown form raises ReadFailure before any entity is made.
    void writePartFile(const Block& block, PendingFiles& files) {
        const model::ScriptPartFile* scripted = scriptedFile(block);
        const std::string form = scripted != nullptr ? scripted->form : "";
        if (form == "missing") return;
        if (form == "model") {
            files.add(block.partFile, model::writeModel(lonePartModel(block)));
            return;
        }
        if (!form.empty() && form != "corrupt") {
            throw ReadFailure(m_sourcePath.filename().string() + ": the script's part file form \"" + form +
                              "\" is none of \"missing\", \"corrupt\", \"model\"");
        }
        std::vector<unsigned char> bytes = kernelBytes(block);
        if (form == "corrupt") bytes.back() ^= 0xFF;  // the check sum no longer matches
        files.add(block.partFile, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // The part's bodies with their colours, and its material collections, as the kernel
    // saves them.
    std::vector<unsigned char> kernelBytes(const Block& block) {
        std::vector<ENTITY*> entities;
        std::vector<unsigned char> bytes;
        // The restored entities belong to this function. They are deleted on both ways out,
        // including when restorePart raises after making some of them.
        try {
            m_conversion.restorePart(block.node, entities, nullptr);
            ENTITY_LIST list;
            for (ENTITY* entity : entities) list.add(entity);
            const outcome saved = api_save_entity_list_to_buffer(list, bytes);
            if (!saved.ok()) {
                throw KernelFailure(block.node.reference->name + ": " + saved.get_error_info()->error_message());
            }
        } catch (...) {
            deleteAll(entities);
            throw;
        }
        deleteAll(entities);
        return bytes;
    }

    // The part alone in a model file of the kernel's format, as the engine reads one.
    model::Model lonePartModel(const Block& block) {
        // Builds a model of one reference, at most one part and a single root instance placing it.
        // If the block has no part data, the reference and root remain, with the default id and no
        // part.
        model::Model lone;
        lone.units = m_conversion.input().model->units;
        model::Reference reference;
        reference.name = block.node.reference->name;
        const model::Part* part = m_conversion.partOf(block.node);
        if (part != nullptr) {
            // Keeping the part's own id keeps what its annotation sets name.
            reference.id = part->reference;
            lone.parts = {*part};
            // Annotation sets that belong to other references are dropped, since those references
            // are not in this model.
            std::erase_if(lone.parts.front().pmi.sets,
                          [&](const model::PmiAnnotationSet& set) { return set.reference != reference.id; });
        }
        lone.structure.productName = reference.name;
        lone.structure.references = {reference};
        model::Instance root;
        root.target = reference.id;
        lone.structure.roots = {root};
        return lone;
    }

    ModelConversion m_conversion;
    fs::path m_sourcePath;
    fs::path m_folder;
    const model::Script* m_script;
    // Kept in the order of discovery, which is also the order of the References, the Documents and
    // the part files.
    std::vector<Block> m_blocks;
    // Holds indexes into m_blocks, because pointers would not survive the vector's growth.
    std::map<NodeKey, std::size_t> m_blockOf;
    // Blocks whose components are already listed. It is separate from m_blockOf, which knows a
    // block before its components are written.
    std::set<NodeKey> m_expanded;
    std::size_t m_partCount = 0;
};

}  // namespace

// Builds a new writer for each call, so part numbers start at 1 again. Failures raised on the way
// pass to the caller, whose `files` may by then hold some of the part files.
void writeEbom(const SourceFile& source, const ConversionSettings& settings, const std::filesystem::path& target,
               PendingFiles& files) {
    EbomWriter(source, settings, target).write(target, files);
}

}  // namespace ostrel::connect::detail
