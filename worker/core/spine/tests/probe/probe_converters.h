#pragma once
// Converters of the tests, registered like the real families: StaticImporter /
// StaticExporter objects at explicit positions, spread over two files in an order opposite
// to their positions.
//
// The probe importer acts on its input file's ending:
//   .tok     returns                      .tmsg    returns with a converter message
//   .tthrow  raises std::runtime_error with non-ASCII text
//   .twait   polls the interruption check until the command is interrupted
//   .tpool   reports its thread pool in the message ("kernel threads: yes|no")
//   .tsend   "<senders>x<count>.tsend": that many pool tasks send that many ProbeRecords each
//   .tlost   sends three records, the second of which cannot be written
//   .tnan    sends a product structure holding a NaN, then one sound probe record
// The probe exporter (.trecv) takes records with receiveObject until none comes and
// reports their number and the texts' total length in its message.
#include "core/spine/converter.h"

#include <optional>
#include <string>

namespace zqk::probe {

inline constexpr const wchar_t* kImporterName = L"Probe importer";
inline constexpr const wchar_t* kUnlistedName = L"Probe unlisted importer";
inline constexpr const wchar_t* kLateName = L"Probe late importer";
inline constexpr const wchar_t* kExporterName = L"Probe exporter";
inline constexpr const wchar_t* kParasolidLikeName = L"Probe Parasolid-like exporter";
inline constexpr const wchar_t* kSlowMessage = L"Konvertiert mit Hinweisen: \u00e4\u00f6\u00fc";
inline constexpr const char* kThrowText =
    "Datei besch\xc3\xa4"
    "digt: \xe2\x9c\x93 \xe6\xbc\xa2";

class ProbeImporter : public IImportConverter {
public:
    std::wstring name() const override { return kImporterName; }
    FormatList formats() const override;
    std::optional<std::wstring> message() const override { return m_message; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<ProbeImporter>(); }
    void run(const ImportOptions& options) override;

private:
    std::optional<std::wstring> m_message;
};

// Listed nowhere in INFO, like the IGES and STEP converters.
class UnlistedImporter : public IImportConverter {
public:
    std::wstring name() const override { return kUnlistedName; }
    FormatList formats() const override;
    bool isListedInInfo() const override { return false; }
    std::optional<std::wstring> message() const override { return std::nullopt; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<UnlistedImporter>(); }
    void run(const ImportOptions&) override {}
};

// Registered first of all, at the last position; its format also accepts ".tok", which the
// probe importer (earlier in the walk) wins.
class LateImporter : public IImportConverter {
public:
    std::wstring name() const override { return kLateName; }
    FormatList formats() const override;
    std::optional<std::wstring> message() const override { return std::wstring(L"late importer ran"); }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<LateImporter>(); }
    void run(const ImportOptions&) override {}
};

class ProbeExporter : public IExportConverter {
public:
    std::wstring name() const override { return kExporterName; }
    FormatList formats() const override;
    std::optional<std::wstring> message() const override { return m_message; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<ProbeExporter>(); }
    void run(const ExportOptions& options) override;

private:
    std::optional<std::wstring> m_message;
};

// Available only in Parasolid mode 1, like the Parasolid exporters.
class ParasolidLikeExporter : public IExportConverter {
public:
    std::wstring name() const override { return kParasolidLikeName; }
    FormatList formats() const override;
    bool isAvailable() const override;
    std::optional<std::wstring> message() const override { return std::wstring(L"parasolid-like exporter ran"); }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<ParasolidLikeExporter>(); }
    void run(const ExportOptions&) override {}
};

// Walk positions of the probe registrations.
enum ProbePosition { eProbePosition = 1, eUnlistedPosition = 2, eLatePosition = 3 };

}  // namespace zqk::probe
