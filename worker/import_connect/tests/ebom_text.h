#pragma once
// E-BOM texts written by hand for the reader's tests: a file is one or more Documents, the
// Assembly Document holds the Root's Child list and the Structure's References.
#include <string>

namespace zqk::ostrel::connect::testing {

inline std::string ebomText(const std::string& documents) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<E-BOM>\n" + documents + "</E-BOM>\n";
}

inline std::string assemblyDocument(const std::string& children, const std::string& references,
                                    const std::string& rootAttributes = R"(Name="Product" Unit="MILLIMETER")",
                                    const std::string& identifier = "asm") {
    return "<Document Identifier=\"" + identifier + "\" Type=\"Assembly\">\n<Exposition><Structure>\n<Root " +
           rootAttributes + ">\n" + children + "</Root>\n" + references + "</Structure></Exposition>\n</Document>\n";
}

// A Reference; a part carries a Rep.
inline std::string referenceElement(const std::string& identifier, const std::string& name, bool part = true) {
    return "<Reference Identifier=\"" + identifier + "\" Name=\"" + name + "\">" + (part ? "<Rep/>" : "") +
           "</Reference>\n";
}

// A Child over the block `refLinkId`, with its own attributes and inner elements (a Position,
// attributes, a nested Child list) after the RefLink.
inline std::string childElement(const std::string& refLinkId, const std::string& attributes = "",
                                const std::string& inner = "") {
    return "<Child " + attributes + "><RefLink Id=\"" + refLinkId + "\"/>" + inner + "</Child>\n";
}

inline std::string partDocument(const std::string& identifier, const std::string& filePath,
                                const std::string& inner = "") {
    return "<Document Identifier=\"" + identifier + "\" Type=\"Part\" FilePath=\"" + filePath + "\">" + inner +
           "</Document>\n";
}

}  // namespace zqk::ostrel::connect::testing
