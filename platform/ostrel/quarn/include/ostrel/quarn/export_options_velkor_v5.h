#pragma once
// The engine's export options of VELKOR V5 files.
#include "ostrel/option_value.h"
#include "ostrel/quarn/export_version.h"

#include <vector>

// Stands in for the engine's VELKOR V5 export options (setters as in
// export_options_tesk.h; call "QOBOstExportOptionsVelkorV5::<setter>"). Default: the newest
// version (22).
class QOBOstExportOptionsVelkorV5 {
public:
    static constexpr const char* kClassName = "QOBOstExportOptionsVelkorV5";
    static constexpr bool kExportOptions = true;

    bool SetExportVersion(const QOBOstExportVersionVelkorV5& version);
    const QOBOstExportVersionVelkorV5& GetExportVersion() const { return m_version; }

    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstExportVersionVelkorV5 m_version;
};
