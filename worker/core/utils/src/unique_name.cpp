#include "core/utils/unique_name.h"

#include <algorithm>
#include <locale>
#include <stdexcept>

#include "core/utils/step_escapes.h"

namespace zqk {
namespace {

// The process locale may be "C", whose wide case mapping knows only ASCII; names are
// compared with the full Unicode mapping of the C.UTF-8 locale where the system has it.
const std::ctype<wchar_t>& wideCharacterClasses() {
    static const std::locale locale = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    return std::use_facet<std::ctype<wchar_t>>(locale);
}

}  // namespace

std::wstring makeUniqueName(const std::wstring& name, const std::wstring& fallbackName, NameCounters& counters,
                            UniqueNameStyle style) {
    std::wstring text = decodeStepEscapes(name);
    if (text.empty()) {
        text = decodeStepEscapes(fallbackName);
    }
    const std::ctype<wchar_t>& classes = wideCharacterClasses();
    const auto firstKept = std::find_if(text.begin(), text.end(),
                                        [&](wchar_t c) { return !classes.is(std::ctype_base::space, c); });
    text.erase(text.begin(), firstKept);
    if (text.empty()) {
        return text;
    }

    std::wstring key = text;
    classes.toupper(key.data(), key.data() + key.size());
    std::uint32_t& uses = counters[key];
    const std::uint32_t repeat = uses++;
    if (repeat == 0) {
        return text;
    }
    if (style == UniqueNameStyle::Dash) {
        return text + L"-" + std::to_wstring(repeat);
    }
    return text + L"(" + std::to_wstring(repeat) + L")";
}

}  // namespace zqk
