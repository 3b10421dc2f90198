/*
 * Small text and mode rules for the importers' format options.
 */
#include "import_quarn/format_option_rules.h"

#include "core/utils/file_names.h"

#include <boost/algorithm/string/case_conv.hpp>

#include <locale>

namespace zqk::quarn {

std::wstring lowerCasedPath(const std::wstring& path) { return boost::algorithm::to_lower_copy(path, std::locale()); }

// Compares case-sensitively, so callers lower the path first.
bool endsWith(std::wstring_view text, std::wstring_view ending) { return text.ends_with(ending); }

// The input's folder comes last: "A;B" with an input in C gives "A;B;C". Empty record paths give
// just "C", with no leading separator.
std::wstring searchPathText(const std::wstring& recordPaths, const std::wstring& inputPath) {
    const std::wstring folder = getParentDirectory(inputPath);
    if (recordPaths.empty()) return folder;
    return recordPaths + L";" + folder;
}

bool isDirectMode(EParasolidMode mode) { return mode == eParasolidDirect; }

const wchar_t* parasolidVariantWord(EParasolidMode mode) {
    return isDirectMode(mode) ? L"Direct" : L"Parasolid Kernel";
}

}  // namespace zqk::quarn
