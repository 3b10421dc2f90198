/*
 * Carries a command to and from JSON. Both directions meet in a JsonValue: writeJson and readJson
 * work on the value, and the stream methods wrap them with a document. Reading is strict about
 * types but lenient about absent members, which take defaults. readJson throws on bad input, while
 * readObject turns the exception into a default command with a stored message.
 */
#include "zqk_api/command.h"

namespace zqk {
namespace {

// The member's name comes twice, wide for the lookup and narrow for the exception text. Only an
// absent member gives the fallback; 1.5 or 2147483648 is present but fails IsInt() and throws.
int readIntMember(const JsonValue& value, const wchar_t* key, const char* name, int fallback) {
    const JsonValue* member = findMember(value, key);
    if (!member) return fallback;
    if (!member->IsInt())
        throw JsonReadError(std::string("member '") + name + "' of the command must be a 32-bit integer");
    return member->GetInt();
}

template <class Options>
std::shared_ptr<Options> readOptions(const JsonValue& value, const wchar_t* key) {
    const JsonValue* member = findMember(value, key);
    if (!member || member->IsNull()) return nullptr;
    auto options = std::make_shared<Options>();
    options->readObject(*member);
    return options;
}

void writeOptions(JsonValue& value, const wchar_t* key, const ConverterOptions* options, JsonAllocator& allocator) {
    JsonValue member;
    // Without options the member stays a JSON null, which readOptions turns back into a null
    // pointer.
    if (options) options->writeObject(member, allocator);
    value.AddMember(JsonValue(key, allocator), member, allocator);
}

}  // namespace

void Command::writeJson(JsonValue& value, JsonAllocator& allocator) const {
    value.SetObject();
    value.AddMember(L"type", type, allocator);
    value.AddMember(L"internalInterface", internalInterface, allocator);
    value.AddMember(L"useMultiThreading", useMultiThreading, allocator);
    writeOptions(value, L"importOptions", importOptions.get(), allocator);
    writeOptions(value, L"exportOptions", exportOptions.get(), allocator);
}

void Command::readJson(const JsonValue& value) {
    if (!value.IsObject()) throw JsonReadError("a command must be a JSON object");
    // Filled apart from *this, so a throw halfway leaves the command as it was.
    Command read;
    read.type = readIntMember(value, L"type", "type", 0);
    read.internalInterface = readIntMember(value, L"internalInterface", "internalInterface", eQuarnInterface);
    if (const JsonValue* member = findMember(value, L"useMultiThreading")) {
        if (!member->IsBool()) throw JsonReadError("member 'useMultiThreading' of the command must be true or false");
        read.useMultiThreading = member->GetBool();
    }
    read.importOptions = readOptions<ImportOptions>(value, L"importOptions");
    read.exportOptions = readOptions<ExportOptions>(value, L"exportOptions");
    *this = std::move(read);
}

void Command::writeObject(std::wostream& out) const {
    JsonDocument document;
    writeJson(document, document.GetAllocator());
    // Qualified because the member writeJson would hide the free function.
    zqk::writeJson(out, document);
}

void Command::readObject(std::wistream& in) {
    try {
        JsonDocument document;
        parseJson(in, document);
        readJson(document);
        m_readError.clear();
    } catch (const std::exception& error) {
        *this = Command();
        // Set after the reset above, which would otherwise wipe the message.
        m_readError = error.what();
        if (m_readError.empty()) m_readError = "the command cannot be read";
    }
}

}  // namespace zqk
