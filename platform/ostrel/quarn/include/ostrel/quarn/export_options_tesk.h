#pragma once
// The engine's export options of TESK files.
#include "ostrel/enums/unit_enums.h"
#include "ostrel/option_value.h"
#include "ostrel/quarn/export_version.h"

#include <vector>

// Stands in for the engine's TESK export options. Like every export options class, each
// setter refuses a number outside the engine's enum (answers false, the value kept) and may
// fail or wait as scripted (call "QOBOstExportOptionsTesk::<setter>"). Defaults: the newest
// version (20), millimetres (4).
class QOBOstExportOptionsTesk {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsTesk";
    static constexpr bool kExportOptions = true;

    bool SetExportVersion(const QOBOstExportVersionTesk& version);
    const QOBOstExportVersionTesk& GetExportVersion() const { return m_version; }
    bool SetExportUnits(QOBOstLengthUnitType units);
    QOBOstLengthUnitType GetExportUnits() const { return m_units; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstExportVersionTesk m_version;
    QOBOstLengthUnitType m_units = QOBOstLengthUnitType::Millimetre;
};
