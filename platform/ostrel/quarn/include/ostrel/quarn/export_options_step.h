#pragma once
// The engine's export options of STEP files.
#include "ostrel/enums/unit_enums.h"
#include "ostrel/option_value.h"
#include "ostrel/quarn/export_version.h"

#include <vector>

// Stands in for the engine's STEP export options (setters as in export_options_tesk.h; call
// "QOBOstExportOptionsStep::<setter>"). The file tolerance is kept as given. Defaults:
// millimetres (4), the newest version (3), file tolerance 0.001.
class QOBOstExportOptionsStep {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsStep";
    static constexpr bool kExportOptions = true;

    bool SetExportUnits(QOBOstLengthUnitType units);
    QOBOstLengthUnitType GetExportUnits() const { return m_units; }
    bool SetExportVersion(const QOBOstExportVersionStep& version);
    const QOBOstExportVersionStep& GetExportVersion() const { return m_version; }
    bool SetFileTolerance(double tolerance);
    double GetFileTolerance() const { return m_fileTolerance; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstLengthUnitType m_units = QOBOstLengthUnitType::Millimetre;
    QOBOstExportVersionStep m_version;
    double m_fileTolerance = 0.001;
};
