/*
 * Builds a product structure from an E-BOM XML document. Assembly documents are read first and
 * create the blocks, then the tree of references to them; part documents follow and add their
 * attributes to those blocks. One identifier table serves Document, Reference and RefLink, which
 * is what ties the three together. A missing required node or a block that contains itself ends
 * the import with an exception, while smaller defects are logged and skipped. The result is set
 * only when the whole load has succeeded.
 */
#include "import_connect/xml_structure_importer.h"

#include <tinyxml2.h>

#include <array>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include "block_cycle.h"
#include "core/frame/encoding.h"
#include "core/utils/step_escapes.h"
#include "ebom_tables.h"
#include "import_connect/position_number.h"
#include "interruption_point.h"
#include "reference_color.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {
namespace {

using tinyxml2::XMLElement;

// Marks the reference that holds free parts. processReference keeps this name unchanged so that
// renameSingleFreePart can recognise it later.
constexpr const char* kFreePartsName = "QOBXFreeParts";

// A missing attribute and an empty one look the same to the callers.
std::string attributeText(const XMLElement& element, const char* name) {
    const char* value = element.Attribute(name);
    return value ? std::string(value) : std::string();
}

std::wstring wideAttribute(const XMLElement& element, const char* name) {
    return mp::utf8ToWide(element.Attribute(name));
}

std::wstring decodedAttribute(const XMLElement& element, const char* name) {
    return decodeStepEscapes(wideAttribute(element, name));
}

// The element's text without its blanks; other white space stays.
std::string positionText(const XMLElement& element) {
    // GetText gives null for an element without text, which the loop treats as an empty string.
    const char* text = element.GetText();
    std::string result;
    for (const char* c = text ? text : ""; *c; ++c)
        if (*c != ' ') result.push_back(*c);
    return result;
}

// Where each of V1 ... V9, T1, T2, T3 goes in a transformation.
struct PositionSlot {
    const char* name;
    // A plain function pointer, so the table below can be constexpr; it returns a reference
    // through which the value is written.
    double& (*component)(ExcTransformation&);
};

// Row and column are template arguments, so each instance has the bare signature that
// PositionSlot::component needs.
template <std::size_t Row, std::size_t Column>
double& affineComponent(ExcTransformation& transformation) {
    return transformation.affine()[Row][Column];
}

template <std::size_t Axis>
double& translationComponent(ExcTransformation& transformation) {
    return transformation.translation()[Axis];
}

// The order is part of the reading rule, because the search for each value only goes forward from
// the element used last. V1 to V3 fill the first matrix row, V4 to V6 the second, V7 to V9 the
// third.
constexpr std::array<PositionSlot, 12> kPositionSlots = {{
    {"V1", affineComponent<0, 0>},
    {"V2", affineComponent<0, 1>},
    {"V3", affineComponent<0, 2>},
    {"V4", affineComponent<1, 0>},
    {"V5", affineComponent<1, 1>},
    {"V6", affineComponent<1, 2>},
    {"V7", affineComponent<2, 0>},
    {"V8", affineComponent<2, 1>},
    {"V9", affineComponent<2, 2>},
    {"T1", translationComponent<0>},
    {"T2", translationComponent<1>},
    {"T3", translationComponent<2>},
}};

// Reads one value from the element named `slot.name` at or after `current`; answers the
// element used, or null when there is none, which ends the reading of every later value.
const XMLElement* readPositionValue(const XMLElement* current, const PositionSlot& slot,
                                    ExcTransformation& transformation) {
    if (!current) return nullptr;
    // Elements of other names in between are passed over, but nothing is read backwards. With V1,
    // V3, V2 in the file, V1 and V2 are read; V3 is then sought after V2, not found, and V3 to T3
    // keep their initial values.
    const XMLElement* element = std::string_view(current->Name()) == slot.name ? current
                                                                               : current->NextSiblingElement(slot.name);
    if (!element) return nullptr;
    const std::string text = positionText(*element);
    // A bad number costs only its own component: the element still counts as used, and the next
    // slot goes on from it.
    if (const auto value = parsePositionNumber(text)) slot.component(transformation) = *value;
    else LogLine(3) << "Failed to parse double from string: \"" << text << "\"";
    return element;
}

}  // namespace

XMLStructureImporter::XMLStructureImporter() : m_errorMessage("an error occurred in product structure processing") {}

const std::string& XMLStructureImporter::blockFile(std::uint64_t blockId) const {
    const auto found = m_blockFiles.find(blockId);
    // The caller gets a reference, so an unknown id needs an empty text that lives as long as the
    // importer.
    return found == m_blockFiles.end() ? m_emptyText : found->second;
}

void XMLStructureImporter::import(const std::string& path) {
    interruptionPoint();
    m_structure = std::make_shared<ExcProductStructure>();
    load(path);
    // Reached only if load did not throw, so a failed import never publishes a half-built
    // structure.
    m_result = m_structure;
}

// The detailed reason goes to the log and the exception carries only the general message. It never
// returns, and callers rely on that: they use a pointer right after the check that calls it.
void XMLStructureImporter::fail(const std::string& reason) const {
    LogLine(1) << reason;
    throw std::runtime_error(m_errorMessage);
}

void XMLStructureImporter::load(const std::string& path) {
    // Owns all the elements, so the element pointers kept below are valid only inside this method.
    tinyxml2::XMLDocument xml;  // entities processed, white space preserved
    if (const tinyxml2::XMLError error = xml.LoadFile(path.c_str()); error != tinyxml2::XML_SUCCESS)
        fail(std::string("Failed to load ebom.xml file: ") + tinyxml2::XMLDocument::ErrorIDToName(error));

    const XMLElement* ebom = xml.FirstChildElement("E-BOM");
    if (!ebom) fail("Imported ebom.xml file has no E-BOM node");
    const XMLElement* firstDocument = ebom->FirstChildElement("Document");
    if (!firstDocument) fail("Imported ebom.xml file has no Document nodes");

    // Part Documents are read once the assembly's blocks exist, wherever they stand in the
    // file; their ids are still given in file order.
    std::vector<std::pair<const XMLElement*, std::uint64_t>> partDocuments;
    for (const XMLElement* document = firstDocument; document; document = document->NextSiblingElement("Document")) {
        // Each Document takes its id here, before its type is looked at, so a part whose reading
        // is put off already has one.
        const std::uint64_t id = blockIdOf(attributeText(*document, "Identifier"));
        // The first Document of an identifier decides the block's file; a later duplicate does not
        // replace it.
        m_blockFiles.try_emplace(id, attributeText(*document, "FilePath"));
        if (attributeText(*document, "Type") == "Assembly") processStructure(*document);
        else partDocuments.emplace_back(document, id);
    }
    for (const auto& [document, id] : partDocuments) processDocument(*document, id);

    // A parent that expands such a structure would never finish.
    if (hasReferenceCycle(*m_structure)) fail("Imported ebom.xml file has a block that contains itself");

    // Comes last because it needs the final counts of roots and blocks.
    renameSingleFreePart(attributeText(*firstDocument, "FilePath"));
}

// Gives a lone free part a useful name. It applies only to a structure with exactly one root
// reference, named as free parts, and exactly one block; any other structure keeps its names.
void XMLStructureImporter::renameSingleFreePart(const std::string& firstFilePath) {
    const auto& roots = m_structure->rootBlockReferences();
    const auto& blocks = m_structure->blocks();
    // The counts are tested first, so front() is not reached on an empty list.
    if (roots.size() != 1 || blocks.size() != 1 || roots.front()->name() != mp::utf8ToWide(kFreePartsName)) return;
    // Without a file path the block takes over the product name, which must therefore be read
    // before it is replaced below. Otherwise a path ending in "bracket.kvb" names the block
    // "bracket".
    if (firstFilePath.empty()) blocks.front()->setName(decodeStepEscapes(m_structure->productName()));
    else
        // The stem is taken from the bytes: a wide path would be narrowed again through the
        // locale, which refuses any character beyond ASCII in the C locale.
        blocks.front()->setName(
            decodeStepEscapes(mp::utf8ToWide(std::filesystem::path(firstFilePath).stem().string())));
    m_structure->setProductName(L"QOBXOstPSProductDummyReference");
    roots.front()->setName(L"QOBXOstPSProductDummyInstance");
}

// Reads one assembly: checks the required nodes, then adds the blocks from the Reference list,
// then builds the tree from the Child lists. An assembly without a single Child or Reference is
// refused.
void XMLStructureImporter::processStructure(const XMLElement& document) {
    interruptionPoint();
    const XMLElement* exposition = document.FirstChildElement("Exposition");
    if (!exposition) fail("Imported ebom.xml file has no Exposition node");
    const XMLElement* structure = exposition->FirstChildElement("Structure");
    if (!structure) fail("Imported ebom.xml file has no Structure node");
    const XMLElement* root = structure->FirstChildElement("Root");
    if (!root) fail("Imported ebom.xml file has no Root node");

    m_structure->setProductName(decodedAttribute(*root, "Name"));
    m_structure->setUnits(lengthUnitOf(attributeText(*root, "Unit")));

    const XMLElement* firstChild = root->FirstChildElement("Child");
    if (!firstChild) fail("Imported ebom.xml file has no Child nodes");
    const XMLElement* firstReference = structure->FirstChildElement("Reference");
    if (!firstReference) fail("Imported ebom.xml file has no Reference nodes");

    for (const XMLElement* reference = firstReference; reference;
         reference = reference->NextSiblingElement("Reference")) {
        const std::string identifier = attributeText(*reference, "Identifier");
        const std::uint64_t id = blockIdOf(identifier);
        // Two blocks of one id would get the part's geometry twice; the first one stands.
        if (blockById(id)) {
            LogLine(3) << "Reference of block \"" << identifier << "\" listed again; the first one is used";
            continue;
        }
        auto block = std::make_shared<ExcBlock>();
        block->setId(id);
        block->setName(makeUniqueName(wideAttribute(*reference, "Name"), mp::utf8ToWide(identifier),
                                      m_blockNameCounters, UniqueNameStyle::Parentheses));
        // The mere presence of a Rep node makes the block a part; its content is not read here.
        block->setPart(reference->FirstChildElement("Rep") != nullptr);
        addBlock(std::move(block));
    }

    // The blocks must exist by now, since nested lists look their parent up by id. The empty
    // identifier stands for the root level.
    processChildren(firstChild, m_emptyText);
}

// Walks the Child elements depth first. The referenced block of one Child is the parent of the
// Child elements nested in it, so a block used in several places would meet its component list
// again each time.
void XMLStructureImporter::processChildren(const XMLElement* firstChild, const std::string& parentIdentifier) {
    // A block's components come from the first list met for it.
    if (!m_processedParents.insert(parentIdentifier).second) return;
    ExcBlock* parent = nullptr;
    if (!parentIdentifier.empty()) {
        parent = blockById(blockIdOf(parentIdentifier));
        if (!parent) LogLine(2) << "Internal XMLStructureImporter error: cannot get block by id";
    }
    for (const XMLElement* child = firstChild; child; child = child->NextSiblingElement("Child")) {
        std::string refLinkId;
        // A null reference was already logged and is left out, but its nested list is still
        // considered below.
        if (auto reference = processReference(*child, refLinkId)) {
            if (parent) parent->addBlockReference(std::move(reference));
            else m_structure->addRootBlockReference(std::move(reference));
        }
        // Nesting is bounded by the parser's depth limit.
        if (const XMLElement* nested = child->FirstChildElement("Child")) processChildren(nested, refLinkId);
    }
}

// Converts one Child into a block reference. Null means that no block is named; refLinkId is
// handed back so that the caller can use it as the parent of the nested Child elements.
std::shared_ptr<ExcBlockReference> XMLStructureImporter::processReference(const XMLElement& child,
                                                                          std::string& refLinkId) {
    interruptionPoint();
    const XMLElement* refLink = child.FirstChildElement("RefLink");
    if (!refLink) {
        LogLine(3) << "Cannot find referenced block in XML data of block reference";
        return nullptr;
    }
    refLinkId = attributeText(*refLink, "Id");
    if (refLinkId.empty()) {
        LogLine(3) << "Invalid id of referenced block";
        return nullptr;
    }

    auto reference = std::make_shared<ExcBlockReference>();
    const std::string name = attributeText(child, "Name");
    // The marker name bypasses the unique naming, which could alter it and hide it from
    // renameSingleFreePart.
    if (name == kFreePartsName) reference->setName(mp::utf8ToWide(name));
    else
        reference->setName(makeUniqueName(mp::utf8ToWide(refLinkId), mp::utf8ToWide(name), m_referenceNameCounters,
                                          UniqueNameStyle::Dash));
    if (const std::string guid = attributeText(child, "Identifier"); !guid.empty())
        reference->setGuid(mp::utf8ToWide(guid));
    // An id that no Reference listed still gets a number here, although no block carries it.
    reference->setBlockId(blockIdOf(refLinkId));
    // Only the exact text "true" counts; "TRUE", "1" or a missing attribute mean false, here and
    // for suppressed.
    reference->setHidden(attributeText(child, "hidden") == "true");
    reference->setSuppressed(attributeText(child, "suppressed") == "true");

    // The colour is optional: an absent one is passed over silently, an unreadable one is logged,
    // and the reference is kept in both cases.
    if (const std::string color = attributeText(child, "Color"); !color.empty()) {
        if (const auto rgb = parseReferenceColor(color)) reference->setColor(*rgb);
        else LogLine(3) << "Invalid color of block reference: \"" << color << "\"";
    }

    if (const XMLElement* position = child.FirstChildElement("Position")) {
        ExcTransformation transformation;
        const XMLElement* current = position->FirstChildElement();
        // The element used last is carried from slot to slot; once it is null, the remaining slots
        // do nothing.
        for (const PositionSlot& slot : kPositionSlots) current = readPositionValue(current, slot, transformation);
        reference->setTransformation(std::move(transformation));
    }

    processUserDefinedAttributes(child, reference->miscData());
    return reference;
}

void XMLStructureImporter::processDocument(const XMLElement& document, std::uint64_t blockId) {
    interruptionPoint();
    // A part document that no Reference names has no block, and its attributes are dropped.
    if (ExcBlock* block = blockById(blockId)) processUserDefinedAttributes(document, block->miscData());
}

// Each UserDefinedAttribute becomes a group and each Param a property in it. An attribute without
// Param elements still adds an empty group.
void XMLStructureImporter::processUserDefinedAttributes(const XMLElement& element, ExcMiscData& miscData) {
    interruptionPoint();
    const XMLElement* attributes = element.FirstChildElement("UserDefinedAttributes");
    if (!attributes) return;
    for (const XMLElement* attribute = attributes->FirstChildElement("UserDefinedAttribute"); attribute;
         attribute = attribute->NextSiblingElement("UserDefinedAttribute")) {
        auto group = std::make_shared<ExcMiscPropertiesGroup>();
        group->setName(decodedAttribute(*attribute, "Name"));
        for (const XMLElement* param = attribute->FirstChildElement("Param"); param;
             param = param->NextSiblingElement("Param")) {
            ExcMiscProperty property;
            property.setName(decodedAttribute(*param, "Name"));
            property.setValue(decodedAttribute(*param, "Value"));
            property.setType(miscPropertyTypeOf(attributeText(*param, "ValueType")));
            group->addProperty(std::move(property));
        }
        miscData.addGroup(std::move(group));
    }
}

// Gives equal texts equal ids across the whole import. The counter moves only for a new text: if A
// got 5, B gets 6, and A asked for again still gives 5.
std::uint64_t XMLStructureImporter::blockIdOf(const std::string& identifier) {
    const auto [entry, added] = m_identifiers.try_emplace(identifier, 0);
    if (added) entry->second = ++m_idCounter;
    return entry->second;
}

void XMLStructureImporter::addBlock(std::shared_ptr<ExcBlock> block) {
    // The table holds bare pointers while the structure owns the blocks. The id must be set before
    // this call, and the entry made before the pointer is moved on the next line.
    m_blocksById.try_emplace(block->id(), block.get());
    m_structure->addBlock(std::move(block));
}

ExcBlock* XMLStructureImporter::blockById(std::uint64_t blockId) const {
    const auto found = m_blocksById.find(blockId);
    return found == m_blocksById.end() ? nullptr : found->second;
}

}  // namespace zqk::ostrel::connect
