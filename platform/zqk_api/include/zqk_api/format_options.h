#pragma once
// Option records of a command: option groups and per-format records, each under its number.
#include "zqk_api/json_object.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace zqk {

// Numbers of the option groups; the per-format import records use the format numbers
// (4 Parasolid, 5 VELKOR V5, 7 VELKOR V4, 8 IGES, 9 STEP, 11 Creo, 12 NX, 13 Grivelt,
// 15 Solid Edge, 16 JT, 17 Inventor, 24 XQRM).
enum EOptionsGroup : int {
    eOptionsGeneral = 1,
    eOptionsGraphical = 25,
    eOptionsMechanical = 26,
    eOptionsModeler = 27,
};

// One option record. Each class belongs to exactly one number.
class IFormatOptions : public IJsonObject {
public:
    virtual int optionsNumber() const = 0;
    virtual std::wstring optionsClassName() const = 0;
};

using FormatOptionsPtr = std::shared_ptr<IFormatOptions>;

// Makes a fresh record from its number. Record classes register once each (static
// initialisation or explicitly); the factory is built on first use.
class FormatOptionsFactory {
public:
    using Creator = std::function<FormatOptionsPtr()>;
    static FormatOptionsFactory& instance();
    // False, keeping the first, when the number is taken.
    bool registerCreator(int number, Creator creator);
    FormatOptionsPtr create(int number) const;

private:
    FormatOptionsFactory() = default;
    mutable std::mutex m_mutex;
    std::map<int, Creator> m_creators;
};

// The options of an IMPORT or EXPORT command: the command's path and its option records.
class ConverterOptions {
public:
    virtual ~ConverterOptions() = default;

    // The command's file: the input of an IMPORT, the target of an EXPORT.
    virtual const std::wstring& path() const { return m_path; }
    void setPath(std::wstring path) { m_path = std::move(path); }

    // The record of a number, or an empty pointer. A record counts only when it is of its
    // number's class: one stored under another number is not given out.
    FormatOptionsPtr formatOptions(int number) const;
    template <class T>
    std::shared_ptr<T> formatOptionsAs(int number) const {
        return std::dynamic_pointer_cast<T>(formatOptions(number));
    }
    // Stores the record under its own number, replacing an earlier one.
    void setFormatOptions(FormatOptionsPtr record);
    // Stores under a given number (what a reader does with what arrives); a record of
    // another number is kept but never counts.
    void setFormatOptions(int number, FormatOptionsPtr record);
    std::size_t recordCount() const { return m_records.size(); }

    // {"path": text, "records": [{"number": n, "class": name, "data": {...}}, ...]}
    void writeObject(JsonValue& value, JsonAllocator& allocator) const;
    // Raises JsonReadError when the value is not options. A record of a number nobody
    // registered, or whose class is not its number's, is skipped: it does not count.
    void readObject(const JsonValue& value);

private:
    std::wstring m_path;
    std::map<int, FormatOptionsPtr> m_records;
};

class ImportOptions : public ConverterOptions {};
class ExportOptions : public ConverterOptions {};

using ImportOptionsPtr = std::shared_ptr<ImportOptions>;
using ExportOptionsPtr = std::shared_ptr<ExportOptions>;

}  // namespace zqk
