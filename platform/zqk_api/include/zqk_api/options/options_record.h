#pragma once
// Option records from one field table each, as the exchange records are made
// (exc/json_fields.h): a list macro of entries
//     F(Type, m_member, getter, setter, L"key")
// gives the members, their getters and setters, and the JSON form. Reading takes members in
// any order, ignores members it does not know, and logs and skips a member of the wrong JSON
// type, keeping the value the record had.
#include "zqk_api/exc/json_fields.h"
#include "zqk_api/format_options.h"

// Members and JSON form of the record class `Record` under `Number`, written in the options
// text as `ClassText`, that options of the kinds for which `Belongs` (an expression over the
// OptionsKind `kind`) is true may hold. Leaves the access at public.
#define ZQK_OPTIONS_RECORD(Record, Number, ClassText, Belongs, FIELDS)     \
    ZQK_EXC_FIELDS(Record, ::zqk::IFormatOptions, FIELDS)                  \
public:                                                                    \
    static constexpr int kNumber = Number;                                 \
    static std::wstring className() { return ClassText; }                  \
    int optionsNumber() const override { return kNumber; }                 \
    std::wstring optionsClassName() const override { return className(); } \
    bool belongsTo([[maybe_unused]] ::zqk::OptionsKind kind) const override { return Belongs; }

// A record of import options only.
#define ZQK_IMPORT_OPTIONS_RECORD(Record, Number, FIELDS) \
    ZQK_OPTIONS_RECORD(Record, Number, L"imp::" ZQK_EXC_WIDEN(#Record), kind == ::zqk::OptionsKind::Import, FIELDS)

// A record of export options only.
#define ZQK_EXPORT_OPTIONS_RECORD(Record, Number, FIELDS) \
    ZQK_OPTIONS_RECORD(Record, Number, L"exp::" ZQK_EXC_WIDEN(#Record), kind == ::zqk::OptionsKind::Export, FIELDS)

// An option group, held by import and export options alike.
#define ZQK_OPTION_GROUP_RECORD(Record, Number, FIELDS) \
    ZQK_OPTIONS_RECORD(Record, Number, ZQK_EXC_WIDEN(#Record), true, FIELDS)

// The JSON reader and writer of a record, in one source file of the library.
#define ZQK_DEFINE_OPTIONS_RECORD(Record) ZQK_EXC_DEFINE_RECORD(Record)
