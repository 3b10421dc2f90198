#pragma once
// What the E-BOM tests share: a conversion into "ebom.xml" in a folder of its own, and the
// written file read back as the worker's reader reads it.
#include "connect_test_support.h"

#include <tesk/attributes.h>
#include <tesk/kind_identity.h>

#include <tinyxml2.h>

#include <cstdio>

#include <map>
#include <string>
#include <vector>

namespace connect_test {

inline std::string attributeOf(const tinyxml2::XMLElement* element, const char* name) {
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    return value != nullptr ? value : "";
}

// The elements named `name` among the element's children, in order.
inline std::vector<const tinyxml2::XMLElement*> childrenNamed(const tinyxml2::XMLElement* parent, const char* name) {
    std::vector<const tinyxml2::XMLElement*> found;
    for (const auto* child = parent->FirstChildElement(name); child; child = child->NextSiblingElement(name)) {
        found.push_back(child);
    }
    return found;
}

// The bodies, body colours and material collections a part file restores to.
struct RestoredPart {
    int bodies = 0;
    int colouredBodies = 0;
    std::vector<std::wstring> materials;  // one per collection, with the bodies it lists
    int listedBodies = 0;
};

inline RestoredPart restorePartFile(const fs::path& file, outcome* failure = nullptr) {
    RestoredPart part;
    std::FILE* handle = std::fopen(file.c_str(), "rb");
    EXPECT_NE(handle, nullptr) << file;
    if (handle == nullptr) return part;
    ENTITY_LIST list;
    const outcome restored = api_restore_entity_list(handle, 0, list);
    std::fclose(handle);
    if (failure != nullptr) *failure = restored;
    for (ENTITY* entity : list) {
        if (is_BODY(entity)) {
            ++part.bodies;
            rgb_color colour;
            int found = 0;
            api_rh_get_entity_rgb(entity, colour, 0, found);
            part.colouredBodies += found;
        }
        if (entity->identity(0) == QOBCOLLECTION_TYPE) {
            ATTRIB_GEN_NAME* name = nullptr;
            api_find_named_attribute(entity, "QOBATTRIB_MATERIAL_NAME", name);
            const auto* wideName = dynamic_cast<const ATTRIB_GEN_WSTRING*>(name);
            part.materials.push_back(wideName != nullptr ? wideName->value() : L"?");
            for (ENTITY* member : static_cast<QOBCOLLECTION*>(entity)->members()) part.listedBodies += is_BODY(member);
        }
    }
    api_del_entity_list(list);
    return part;
}

// The sample model whose "Bolt" has a third body, coloured.
inline om::Model modelWithColouredBolt() {
    om::Model model = sampleModel();
    ENTITY_LIST list;
    BODY* box = tesk::testing::makeBox(4);
    api_rh_set_entity_rgb(box, rgb_color(0.25, 0.5, 1));
    list.add(box);
    om::Body coloured;
    api_save_entity_list_to_buffer(list, coloured.kernel.bytes);
    api_del_entity_list(list);
    model.parts[0].bodies.push_back(coloured);
    return model;
}

class EbomFolder : public ConnectFolder {
protected:
    void SetUp() override {
        ConnectFolder::SetUp();
        m_out = m_folder / "out";
        m_ebom = m_out / "ebom.xml";
        fs::create_directories(m_out);
    }

    // Converts the file into m_out/ebom.xml.
    QOBIResult toEbom(const fs::path& source, const QOBIOptions& options = optionsOf("BRep+Assembly")) {
        QOBIDocument from(wide(source).c_str());
        QOBIDocument to(m_ebom.string().c_str());
        QOBIConverter converter;
        converter.SetOptions(options);
        return converter.Convert(from, to);
    }

    // Reads the written E-BOM; its top element, or null (with a failure) when it does not read.
    const tinyxml2::XMLElement* readEbom() {
        if (m_xml.LoadFile(m_ebom.c_str()) != tinyxml2::XML_SUCCESS) {
            ADD_FAILURE() << "ebom.xml does not read: " << m_xml.ErrorStr();
            return nullptr;
        }
        return m_xml.FirstChildElement("E-BOM");
    }

    static const tinyxml2::XMLElement* structureOf(const tinyxml2::XMLElement* ebom) {
        const auto* document = ebom->FirstChildElement("Document");
        return document->FirstChildElement("Exposition")->FirstChildElement("Structure");
    }

    // The Reference names by identifier, parts marked.
    static std::map<std::string, std::string> referenceNames(const tinyxml2::XMLElement* structure) {
        std::map<std::string, std::string> names;
        for (const auto* reference : childrenNamed(structure, "Reference")) {
            const bool part = reference->FirstChildElement("Rep") != nullptr;
            names[attributeOf(reference, "Identifier")] = attributeOf(reference, "Name") + (part ? " [part]" : "");
        }
        return names;
    }

    // The Child tree as lines: indentation by depth, the instance name, the block it places,
    // the flags set and the colour.
    static void renderChildren(const tinyxml2::XMLElement* parent, const std::map<std::string, std::string>& names,
                               int depth, std::vector<std::string>& lines) {
        for (const auto* child : childrenNamed(parent, "Child")) {
            const std::string id = attributeOf(child->FirstChildElement("RefLink"), "Id");
            const auto name = names.find(id);
            std::string line = std::string(2 * depth, ' ') + attributeOf(child, "Name") + " -> " +
                               (name != names.end() ? name->second : "?" + id);
            if (attributeOf(child, "hidden") == "true") line += " hidden";
            if (attributeOf(child, "suppressed") == "true") line += " suppressed";
            if (child->Attribute("Color")) line += " " + attributeOf(child, "Color");
            lines.push_back(line);
            renderChildren(child, names, depth + 1, lines);
        }
    }

    std::vector<std::string> childTree(const tinyxml2::XMLElement* ebom) {
        const auto* structure = structureOf(ebom);
        std::vector<std::string> lines;
        renderChildren(structure->FirstChildElement("Root"), referenceNames(structure), 0, lines);
        return lines;
    }

    // The Document of the block the Reference named `name` stands for.
    static const tinyxml2::XMLElement* documentOf(const tinyxml2::XMLElement* ebom, const std::string& name) {
        std::string identifier;
        for (const auto* reference : childrenNamed(structureOf(ebom), "Reference")) {
            if (attributeOf(reference, "Name") == name) identifier = attributeOf(reference, "Identifier");
        }
        for (const auto* document : childrenNamed(ebom, "Document")) {
            if (attributeOf(document, "Identifier") == identifier) return document;
        }
        return nullptr;
    }

    fs::path m_out;
    fs::path m_ebom;
    tinyxml2::XMLDocument m_xml;
};

}  // namespace connect_test
