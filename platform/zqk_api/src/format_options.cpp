/*
 * Keeps the options of a conversion as records by number, and makes the right record class again
 * when options are read from JSON. The factory maps a kind (import or export) and a number to a
 * creator; ConverterOptions holds the records, and the import and export options add their own
 * members to its JSON. Reading goes through the shared factory, so a record class must be
 * registered there first.
 */
#include "zqk_api/format_options.h"

#include "zqk_api/log_line.h"

namespace zqk {

// The library's own records (option_records.cpp).
void registerOptionRecords(FormatOptionsFactory& factory);

// Passes itself on, since a call to instance() from here would re-enter the static that is still
// being built.
FormatOptionsFactory::FormatOptionsFactory() { registerOptionRecords(*this); }

FormatOptionsFactory& FormatOptionsFactory::instance() {
    static FormatOptionsFactory factory;
    return factory;
}

bool FormatOptionsFactory::registerCreator(OptionsKind kind, int number, Creator creator) {
    std::lock_guard lock(m_mutex);
    // emplace keeps the first creator: a second one for the same kind and number is dropped and
    // gives false.
    return m_creators.emplace(std::make_pair(kind, number), std::move(creator)).second;
}

bool FormatOptionsFactory::registerCreator(int number, Creator creator) {
    // Both calls run before the results are joined, so a number already taken for import can still
    // be registered for export, even though the answer is then false.
    const bool forImport = registerCreator(OptionsKind::Import, number, creator);
    const bool forExport = registerCreator(OptionsKind::Export, number, std::move(creator));
    return forImport && forExport;
}

FormatOptionsPtr FormatOptionsFactory::create(OptionsKind kind, int number) const {
    Creator creator;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_creators.find(std::make_pair(kind, number));
        if (it == m_creators.end()) return nullptr;
        // Copied out so that the creator runs after the lock is released and may itself use the
        // factory.
        creator = it->second;
    }
    return creator();
}

FormatOptionsPtr ConverterOptions::formatOptions(int number) const {
    auto it = m_records.find(number);
    // The setter that takes a number can store a record under one that is not its own; such a
    // record, or one of the other kind, reads as null here.
    if (it == m_records.end() || !it->second || it->second->optionsNumber() != number ||
        !it->second->belongsTo(m_kind)) {
        return nullptr;
    }
    return it->second;
}

void ConverterOptions::setFormatOptions(FormatOptionsPtr record) {
    if (record) m_records[record->optionsNumber()] = std::move(record);
}

void ConverterOptions::setFormatOptions(int number, FormatOptionsPtr record) {
    if (record) m_records[number] = std::move(record);
}

void ConverterOptions::writeObject(JsonValue& value, JsonAllocator& allocator) const {
    value.SetObject();
    addString(value, L"path", m_path, allocator);
    JsonValue records(rapidjson::kArrayType);
    for (const auto& [number, record] : m_records) {
        if (!record) continue;
        JsonValue entry(rapidjson::kObjectType);
        entry.AddMember(L"number", number, allocator);
        addString(entry, L"class", record->optionsClassName(), allocator);
        JsonValue data;
        record->writeObject(data, allocator);
        // AddMember and PushBack move the value and leave its source null, so data and entry must
        // be complete before they are handed over.
        entry.AddMember(L"data", data, allocator);
        records.PushBack(entry, allocator);
    }
    value.AddMember(L"records", records, allocator);
}

void ConverterOptions::readObject(const JsonValue& value) {
    if (!value.IsObject()) throw JsonReadError("options must be a JSON object");
    if (const JsonValue* path = findMember(value, L"path")) {
        if (!path->IsString()) throw JsonReadError("member 'path' of the options must be a text");
        m_path.assign(path->GetString(), path->GetStringLength());
    }
    // Old records go even if the new value has none, while a missing 'path' keeps the current one.
    m_records.clear();
    const JsonValue* records = findMember(value, L"records");
    if (!records) return;
    if (!records->IsArray()) throw JsonReadError("member 'records' of the options must be an array");
    for (const JsonValue& entry : records->GetArray()) {
        auto number = readInt(entry, L"number");
        auto className = readString(entry, L"class");
        const JsonValue* data = findMember(entry, L"data");
        // An entry that is no object ends here too, as the lookups then find nothing. The range
        // test keeps the cast to int exact.
        if (!number || !className || !data || *number < INT32_MIN || *number > INT32_MAX) {
            throw JsonReadError("an options record needs 'number', 'class' and 'data'");
        }
        FormatOptionsPtr record = FormatOptionsFactory::instance().create(m_kind, static_cast<int>(*number));
        // An unknown number, or one that belongs to another class, costs only this record; the
        // rest still load.
        if (!record || record->optionsClassName() != *className) {
            LogLine(3) << "Options record " << *number << " of class " << *className << " skipped";
            continue;
        }
        record->readObject(*data);
        m_records[static_cast<int>(*number)] = std::move(record);
    }
}

namespace {

bool readWish(const JsonValue& value, const wchar_t* key, const char* name, bool current) {
    const JsonValue* member = findMember(value, key);
    if (!member) return current;
    if (!member->IsBool()) throw JsonReadError(std::string("member '") + name + "' of the options must be a boolean");
    return member->GetBool();
}

}  // namespace

void ImportOptions::writeObject(JsonValue& value, JsonAllocator& allocator) const {
    // Must come first, because it makes value a new object and would drop members added before it.
    ConverterOptions::writeObject(value, allocator);
    value.AddMember(L"multiProcess", m_multiProcess, allocator);
    value.AddMember(L"worldOrientation", m_worldOrientation, allocator);
    value.AddMember(L"miscData", m_miscData, allocator);
    value.AddMember(L"teskSaveVersion", m_teskSaveVersion, allocator);
}

void ImportOptions::readObject(const JsonValue& value) {
    ConverterOptions::readObject(value);
    m_multiProcess = readWish(value, L"multiProcess", "multiProcess", m_multiProcess);
    m_worldOrientation = readWish(value, L"worldOrientation", "worldOrientation", m_worldOrientation);
    m_miscData = readWish(value, L"miscData", "miscData", m_miscData);
    if (const JsonValue* version = findMember(value, L"teskSaveVersion")) {
        if (!version->IsInt()) throw JsonReadError("member 'teskSaveVersion' of the options must be a 32-bit integer");
        m_teskSaveVersion = version->GetInt();
    }
}

void ExportOptions::writeObject(JsonValue& value, JsonAllocator& allocator) const {
    ConverterOptions::writeObject(value, allocator);
    value.AddMember(L"conversionFlags", static_cast<unsigned>(m_conversionFlags), allocator);
}

void ExportOptions::readObject(const JsonValue& value) {
    ConverterOptions::readObject(value);
    if (const JsonValue* flags = findMember(value, L"conversionFlags")) {
        // 256 is refused here; the cast below would turn it into 0.
        if (!flags->IsUint() || flags->GetUint() > 0xFF) {
            throw JsonReadError("member 'conversionFlags' of the options must be a number from 0 to 255");
        }
        m_conversionFlags = static_cast<std::uint8_t>(flags->GetUint());
    }
}

}  // namespace zqk
