/*
 * Registers the probe record with the exchange object factory and builds its repeatable texts.
 */
#include "probe_record.h"

#include "zqk_api/exchange_object_factory.h"

ZQK_REGISTER_EXCHANGE_OBJECT(zqk::probe::ProbeRecord)

namespace zqk::probe {

std::wstring probeText(int sender, int sequence) {
    std::wstring text = L"s" + std::to_wstring(sender) + L"#" + std::to_wstring(sequence) + L" \u00e4\U0001F600 ";
    // Sequences 0, 97 and 194 give 40000 characters; sequence 60 gives 16 + 10 = 26.
    const std::size_t length = sequence % 97 == 0 ? 40000 : 16 + static_cast<std::size_t>(sequence % 50);
    while (text.size() < length) text.push_back(static_cast<wchar_t>(L'a' + (sender + text.size()) % 26));
    return text;
}

}  // namespace zqk::probe
