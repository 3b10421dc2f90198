#pragma once
// Option records of a command: option groups and per-format records, each under its number.
#include "zqk_api/json_object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace zqk {

// Numbers of the option groups; the per-format records use the format numbers
// (4 Parasolid, 5 VELKOR V5, 7 VELKOR V4, 8 IGES, 9 STEP, 11 Creo, 12 NX, 13 Grivelt,
// 15 Solid Edge, 16 JT, 17 Inventor, 24 XQRM for imports; 3 TESK, 4 Parasolid, 5 VELKOR V5,
// 7 VELKOR V4, 8 IGES, 9 STEP, 18 3D PDF, 24 XQRM for exports).
enum EOptionsGroup : int {
    eOptionsGeneral = 1,
    eOptionsGraphical = 25,
    eOptionsMechanical = 26,
    eOptionsModeler = 27,
};

// Import and export records share numbers (9 is STEP for both), so a number names a class
// only together with the kind of options that holds it.
enum class OptionsKind { Import, Export };

// One option record. Each class belongs to exactly one number.
class IFormatOptions : public IJsonObject {
public:
    virtual int optionsNumber() const = 0;
    virtual std::wstring optionsClassName() const = 0;
    // Whether options of that kind may hold the record; the option groups serve both.
    virtual bool belongsTo(OptionsKind) const { return true; }
};

using FormatOptionsPtr = std::shared_ptr<IFormatOptions>;

// Makes a fresh record from its kind and number. The library's records are registered when
// the factory is first used; others (tests) register once each.
class FormatOptionsFactory {
public:
    using Creator = std::function<FormatOptionsPtr()>;
    static FormatOptionsFactory& instance();
    // For one kind; false, keeping the first, when the number is taken there.
    bool registerCreator(OptionsKind kind, int number, Creator creator);
    // For both kinds; false when the number was taken in either (the first is kept there).
    bool registerCreator(int number, Creator creator);
    // A record class that names its number (kNumber) and its kinds (belongsTo).
    template <class Record>
    bool registerRecord() {
        bool added = true;
        for (OptionsKind kind : {OptionsKind::Import, OptionsKind::Export}) {
            if (Record().belongsTo(kind)) {
                added = registerCreator(kind, Record::kNumber, [] { return std::make_shared<Record>(); }) && added;
            }
        }
        return added;
    }
    // Null when no class of that kind has the number.
    FormatOptionsPtr create(OptionsKind kind, int number) const;

private:
    FormatOptionsFactory();
    mutable std::mutex m_mutex;
    std::map<std::pair<OptionsKind, int>, Creator> m_creators;
};

// The options of an IMPORT or EXPORT command: the command's path and its option records.
class ConverterOptions {
public:
    explicit ConverterOptions(OptionsKind kind) : m_kind(kind) {}
    virtual ~ConverterOptions() = default;
    OptionsKind kind() const { return m_kind; }

    // The command's file: the input of an IMPORT, the target of an EXPORT.
    virtual const std::wstring& path() const { return m_path; }
    void setPath(std::wstring path) { m_path = std::move(path); }

    // The record of a number, or an empty pointer. A record counts only when it is of its
    // number's class and of this kind: one stored under another number, or an import
    // record in export options (and the reverse), is not given out.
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
    virtual void writeObject(JsonValue& value, JsonAllocator& allocator) const;
    // Raises JsonReadError when the value is not options. A record of a number that has no
    // class of this kind, or whose class is not that class, is skipped: it does not count.
    virtual void readObject(const JsonValue& value);

private:
    OptionsKind m_kind;
    std::wstring m_path;
    std::map<int, FormatOptionsPtr> m_records;
};

// Import options add what the importer takes for the whole run, beside the records:
// {..., "multiProcess": false, "worldOrientation": false, "miscData": false,
//  "teskSaveVersion": 31}
class ImportOptions : public ConverterOptions {
public:
    // The kernel save version an importer writes block geometry in unless told otherwise.
    static constexpr std::int32_t kDefaultTeskSaveVersion = 31;

    ImportOptions() : ConverterOptions(OptionsKind::Import) {}

    // Parts go through the engine's multi-process spooler (a wish: it can only switch the
    // importer's own choice on).
    bool multiProcess() const { return m_multiProcess; }
    void setMultiProcess(bool wish) { m_multiProcess = wish; }
    // The product structure carries the world orientation.
    bool worldOrientation() const { return m_worldOrientation; }
    void setWorldOrientation(bool wish) { m_worldOrientation = wish; }
    // Misc data (properties, layers, materials, ...) is sent.
    bool miscData() const { return m_miscData; }
    void setMiscData(bool wish) { m_miscData = wish; }
    std::int32_t teskSaveVersion() const { return m_teskSaveVersion; }
    void setTeskSaveVersion(std::int32_t version) { m_teskSaveVersion = version; }

    void writeObject(JsonValue& value, JsonAllocator& allocator) const override;
    // A wish or version of the wrong JSON type raises JsonReadError, as a bad path does.
    void readObject(const JsonValue& value) override;

private:
    bool m_multiProcess = false;
    bool m_worldOrientation = false;
    bool m_miscData = false;
    std::int32_t m_teskSaveVersion = kDefaultTeskSaveVersion;
};

// Export options add the conversion flags beside the records:
// {..., "conversionFlags": 0}
class ExportOptions : public ConverterOptions {
public:
    // Bits of the conversion flags.
    static constexpr std::uint8_t kAnalyticCurvesToSplines = 1u << 0;
    static constexpr std::uint8_t kAnalyticSurfacesToSplines = 1u << 1;
    static constexpr std::uint8_t kSplitAtG1Discontinuities = 1u << 2;
    static constexpr std::uint8_t kSplitPeriodic = 1u << 3;

    ExportOptions() : ConverterOptions(OptionsKind::Export) {}

    std::uint8_t conversionFlags() const { return m_conversionFlags; }
    void setConversionFlags(std::uint8_t flags) { m_conversionFlags = flags; }

    void writeObject(JsonValue& value, JsonAllocator& allocator) const override;
    // Flags that are no number from 0 to 255 raise JsonReadError, as a bad path does.
    void readObject(const JsonValue& value) override;

private:
    std::uint8_t m_conversionFlags = 0;
};

using ImportOptionsPtr = std::shared_ptr<ImportOptions>;
using ExportOptionsPtr = std::shared_ptr<ExportOptions>;

}  // namespace zqk
