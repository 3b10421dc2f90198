#include "zqk_api/format_options.h"

#include "zqk_api/log_line.h"

namespace zqk {

FormatOptionsFactory& FormatOptionsFactory::instance() {
    static FormatOptionsFactory factory;
    return factory;
}

bool FormatOptionsFactory::registerCreator(int number, Creator creator) {
    std::lock_guard lock(m_mutex);
    return m_creators.emplace(number, std::move(creator)).second;
}

FormatOptionsPtr FormatOptionsFactory::create(int number) const {
    Creator creator;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_creators.find(number);
        if (it == m_creators.end()) return nullptr;
        creator = it->second;
    }
    return creator();
}

FormatOptionsPtr ConverterOptions::formatOptions(int number) const {
    auto it = m_records.find(number);
    if (it == m_records.end() || !it->second || it->second->optionsNumber() != number) return nullptr;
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
    m_records.clear();
    const JsonValue* records = findMember(value, L"records");
    if (!records) return;
    if (!records->IsArray()) throw JsonReadError("member 'records' of the options must be an array");
    for (const JsonValue& entry : records->GetArray()) {
        auto number = readInt(entry, L"number");
        auto className = readString(entry, L"class");
        const JsonValue* data = findMember(entry, L"data");
        if (!number || !className || !data || *number < INT32_MIN || *number > INT32_MAX) {
            throw JsonReadError("an options record needs 'number', 'class' and 'data'");
        }
        FormatOptionsPtr record = FormatOptionsFactory::instance().create(static_cast<int>(*number));
        if (!record || record->optionsClassName() != *className) {
            LogLine(3) << "Options record " << *number << " of class " << *className << " skipped";
            continue;
        }
        record->readObject(*data);
        m_records[static_cast<int>(*number)] = std::move(record);
    }
}

}  // namespace zqk
