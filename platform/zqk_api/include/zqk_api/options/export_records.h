/*
 * Builds the export option records from field tables: each class lists its fields in a local
 * ZQK_FIELDS macro, and ZQK_EXPORT_OPTIONS_RECORD expands that list into members, accessors and
 * JSON form, with the format number and a belongsTo that is true for export options only. The
 * table must still be defined where the record macro stands, and is dropped right after because
 * the next class reuses the name with another body. A new record also needs
 * ZQK_DEFINE_OPTIONS_RECORD in one source file of the library.
 */
#pragma once
// The per-format records of export options (namespace zqk::exp), each under its format's
// number. Import records of the same formats share some numbers; these are held by export
// options only.
#include "zqk_api/enums/export_option_enums.h"
#include "zqk_api/enums/unit_enums.h"
#include "zqk_api/exc/common.h"
#include "zqk_api/options/options_record.h"

#include <string>

// Only the enum differs between formats; member, accessors and key stay the same. The number under
// "version" can therefore be read only together with the record's class.
#define ZQK_EXP_VERSION_FIELD(F, Enum) F(Enum, m_version, version, setVersion, L"version")
#define ZQK_EXP_UNITS_FIELD(F) F(::zqk::ELengthUnitType, m_units, units, setUnits, L"units")

namespace zqk::exp {

class OptionsTesk : public IFormatOptions {
#define ZQK_FIELDS(F)                                   \
    ZQK_EXP_VERSION_FIELD(F, ::zqk::EExportVersionTesk) \
    ZQK_EXP_UNITS_FIELD(F)
    // The class name becomes part of the options text, here "exp::OptionsTesk", so renaming a
    // class changes the text form.
    ZQK_EXPORT_OPTIONS_RECORD(OptionsTesk, 3, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsParasolid : public IFormatOptions {
#define ZQK_FIELDS(F) ZQK_EXP_VERSION_FIELD(F, ::zqk::EExportVersionParasolid)
    ZQK_EXPORT_OPTIONS_RECORD(OptionsParasolid, 4, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsVelkorV5 : public IFormatOptions {
#define ZQK_FIELDS(F) ZQK_EXP_VERSION_FIELD(F, ::zqk::EExportVersionVelkorV5)
    ZQK_EXPORT_OPTIONS_RECORD(OptionsVelkorV5, 5, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsVelkorV4 : public IFormatOptions {
#define ZQK_FIELDS(F)                                                       \
    F(std::wstring, m_authorName, authorName, setAuthorName, L"authorName") \
    F(std::wstring, m_modelName, modelName, setModelName, L"modelName")     \
    ZQK_EXP_VERSION_FIELD(F, ::zqk::EExportVersionVelkorV4)                 \
    F(::zqk::EEdgeCurveMode, m_edgeCurveMode, edgeCurveMode, setEdgeCurveMode, L"edgeCurveMode")
    ZQK_EXPORT_OPTIONS_RECORD(OptionsVelkorV4, 7, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsIGES : public IFormatOptions {
#define ZQK_FIELDS(F) ZQK_EXP_UNITS_FIELD(F)
    ZQK_EXPORT_OPTIONS_RECORD(OptionsIGES, 8, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsSTEP : public IFormatOptions {
// Units stand before the version here, the reverse of OptionsTesk; reading goes by key, so the
// order does not matter to it.
#define ZQK_FIELDS(F)                                   \
    ZQK_EXP_UNITS_FIELD(F)                              \
    ZQK_EXP_VERSION_FIELD(F, ::zqk::EExportVersionStep) \
    F(double, m_fileTolerance, fileTolerance, setFileTolerance, L"fileTolerance")
    ZQK_EXPORT_OPTIONS_RECORD(OptionsSTEP, 9, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The page's background; only a colour that has RGB is handed on.
class OptionsPDF : public IFormatOptions {
#define ZQK_FIELDS(F) F(::zqk::ExcColor, m_backgroundColor, backgroundColor, setBackgroundColor, L"backgroundColor")
    ZQK_EXPORT_OPTIONS_RECORD(OptionsPDF, 18, ZQK_FIELDS)
#undef ZQK_FIELDS
};

class OptionsXQRM : public IFormatOptions {
#define ZQK_FIELDS(F) ZQK_EXP_VERSION_FIELD(F, ::zqk::EExportVersionXQRM)
    ZQK_EXPORT_OPTIONS_RECORD(OptionsXQRM, 24, ZQK_FIELDS)
#undef ZQK_FIELDS
};

}  // namespace zqk::exp
