#pragma once
// The export version of a format, as its export options take it.
#include "ostrel/enums/export_option_enums.h"

// Stands in for the engine's export version of one format: a number of the format's version
// enum. Made from that enum (implicitly, as the engine's own classes are), so a setter takes
// either.
template <class VersionType>
class QOBOstExportVersion {
public:
    QOBOstExportVersion() = default;
    QOBOstExportVersion(VersionType version) : m_version(version) {}

    VersionType GetVersion() const { return m_version; }
    // Whether the number is one of the enum's.
    bool IsKnown() const { return m_version >= VersionType::First && m_version <= VersionType::Last; }

private:
    VersionType m_version = VersionType::Last;  // the newest the engine writes
};

using QOBOstExportVersionTesk = QOBOstExportVersion<QOBOstExportVersionTypeTesk>;
using QOBOstExportVersionVelkorV4 = QOBOstExportVersion<QOBOstExportVersionTypeVelkorV4>;
using QOBOstExportVersionVelkorV5 = QOBOstExportVersion<QOBOstExportVersionTypeVelkorV5>;
using QOBOstExportVersionParasolid = QOBOstExportVersion<QOBOstExportVersionTypeParasolid>;
using QOBOstExportVersionStep = QOBOstExportVersion<QOBOstExportVersionTypeStep>;
using QOBOstExportVersionXQRM = QOBOstExportVersion<QOBOstExportVersionTypeXQRM>;
