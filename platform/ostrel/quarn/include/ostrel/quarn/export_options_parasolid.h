#pragma once
// The engine's export options of Parasolid files.
#include "ostrel/option_value.h"
#include "ostrel/quarn/export_version.h"

#include <cstdint>
#include <vector>

// Stands in for the engine's Parasolid export options (setters as in export_options_tesk.h;
// call "QOBOstExportOptionsParasolid::<setter>"). The assembly structure mode is 0 or 1.
// Defaults: the newest version (28), assembly structure mode 1.
class QOBOstExportOptionsParasolid {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsParasolid";
    static constexpr bool kExportOptions = true;

    bool SetExportVersion(const QOBOstExportVersionParasolid& version);
    const QOBOstExportVersionParasolid& GetExportVersion() const { return m_version; }
    bool SetAssemblyStructureMode(std::int32_t mode);
    std::int32_t GetAssemblyStructureMode() const { return m_assemblyStructureMode; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstExportVersionParasolid m_version;
    std::int32_t m_assemblyStructureMode = 1;
};
