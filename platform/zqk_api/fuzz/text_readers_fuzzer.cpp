// Every reader of texts that come from the parent: command, result, information record and
// the exchange-object envelope. Bad input may raise JsonReadError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "core/frame/encoding.h"
#include "zqk_api/command.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/result.h"
#include "zqk_api/transvoy_info.h"

namespace {

template <class T>
void readAs(const std::wstring& text) {
    T object;
    std::wistringstream in(text);
    try {
        object.readObject(in);
        std::wostringstream out;
        object.writeObject(out);
    } catch (const zqk::JsonReadError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = mp::utf8ToWide(std::string_view(reinterpret_cast<const char*>(data), size));
    zqk::Command command;
    std::wistringstream in(text);
    command.readObject(in);  // never raises
    std::wostringstream out;
    command.writeObject(out);
    // What was read is written so that it reads back the same (option records included).
    zqk::Command again;
    std::wistringstream written(out.str());
    again.readObject(written);
    std::wostringstream rewritten;
    again.writeObject(rewritten);
    if (rewritten.str() != out.str()) std::abort();
    readAs<zqk::Result>(text);
    readAs<zqk::TransvoyInfo>(text);
    for (bool delayed : {false, true}) {
        zqk::ExchangeObjectWrapper wrapper;
        wrapper.setDelayedLoading(delayed);
        std::wistringstream envelope(text);
        try {
            wrapper.readObject(envelope);
        } catch (const zqk::JsonReadError&) {
        }
    }
    return 0;
}
