/*
 * Cuts a type name out of a function signature, or returns an empty view when a bracket is
 * missing: "void F<int>(void)" has '<' at 6 and '>' at 10, giving "int".
 */
#include "ombrex/VormxRawTypeName.h"

namespace Vormx::detail {

std::string_view ParseRawTypeName(std::string_view signature) noexcept {
  const std::size_t close = signature.rfind(')');
  if (close == std::string_view::npos || close == 0) return {};
  const std::size_t open = signature.rfind('<', close - 1);
  if (open == std::string_view::npos) return {};
  const std::size_t end = signature.find('>', open + 1);
  if (end == std::string_view::npos) return {};
  return signature.substr(open + 1, end - open - 1);
}

}  // namespace Vormx::detail
