#pragma once
// The engine's export options of XQRM files.
#include "ostrel/option_value.h"
#include "ostrel/quarn/export_version.h"

#include <vector>

// Stands in for the engine's XQRM export options (setters as in export_options_tesk.h; call
// "QOBOstExportOptionsXQRM::<setter>"). Default: the newest version (20).
class QOBOstExportOptionsXQRM {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsXQRM";
    static constexpr bool kExportOptions = true;

    bool SetExportVersion(const QOBOstExportVersionXQRM& version);
    const QOBOstExportVersionXQRM& GetExportVersion() const { return m_version; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstExportVersionXQRM m_version;
};
