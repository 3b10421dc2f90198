#pragma once
// Type names as the module's messages spell them: "class " + the class name for a plain
// class ("class NB::Binary"), the innermost last template argument for a template
// ("char" for std::string), the type itself otherwise ("bool").
#include <string>
#include <string_view>
#include <type_traits>

#include "ombrex/OmbrexExport.h"
#include "vormwerkcore/VormxAny.h"

namespace Vormx {

namespace detail {
// Parses the name out of a signature "... Vormx::RawTypeName<TYPE>(void)": the text after
// the last "<" before the final ")", up to the first ">" behind it; empty without either.
OMBREX_API std::string_view ParseRawTypeName(std::string_view signature) noexcept;
}  // namespace detail

template <class T>
std::string_view RawTypeName() {
  static const std::string name = [] {
    const std::string_view spelling = VormxTypes::PlainSpelling<T>();
    std::string type(spelling);
    if (std::is_class_v<T> && spelling.find('<') == std::string_view::npos) type = "class " + type;
    const std::string signature =
        "class std::basic_string_view<char,struct std::char_traits<char> > __cdecl "
        "Vormx::RawTypeName<" +
        type + ">(void)";
    return std::string(detail::ParseRawTypeName(signature));
  }();
  return name;
}

}  // namespace Vormx
