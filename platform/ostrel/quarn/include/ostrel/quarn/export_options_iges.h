#pragma once
// The engine's export options of IGES files.
#include "ostrel/enums/unit_enums.h"
#include "ostrel/option_value.h"

#include <vector>

// Stands in for the engine's IGES export options (setters as in export_options_tesk.h; call
// "QOBOstExportOptionsIges::<setter>"). Default: millimetres (4).
class QOBOstExportOptionsIges {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsIges";
    static constexpr bool kExportOptions = true;

    bool SetExportUnits(QOBOstLengthUnitType units);
    QOBOstLengthUnitType GetExportUnits() const { return m_units; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstLengthUnitType m_units = QOBOstLengthUnitType::Millimetre;
};
