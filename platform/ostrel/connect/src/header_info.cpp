/*
 * Answers a document header's getters from stored optional fields. Each getter passes its call
 * name and field to one helper, which asks for a planned failure first and reads the field only
 * when there is none.
 */
#include "ostrel/connect/header_info.h"

#include "header_fields.h"

namespace ostrel::connect::detail {

std::optional<QOBIResult> answerPlanned(const char* call, const ScriptedConversion* conversion, QOBIValue& value) {
    const std::optional<LegacyScript::Failure> failure = plannedFailure(call, conversion);
    if (!failure) return std::nullopt;
    // Absent and OtherType are still successes that differ only in the value handed out. Result
    // leaves the caller's value untouched and returns the planned result itself.
    switch (failure->answer) {
        case LegacyScript::Answer::Absent: value = QOBIValue(); return QOBIResult::Success();
        case LegacyScript::Answer::OtherType: value = QOBIValue(std::int32_t{0}); return QOBIResult::Success();
        case LegacyScript::Answer::Result: break;
    }
    return failure->result;
}

}  // namespace ostrel::connect::detail

namespace {

QOBIResult answer(const char* call, const ostrel::connect::detail::HeaderFields& fields,
                  const std::optional<std::string>& field, QOBIValue& value) {
    if (auto planned = ostrel::connect::detail::answerPlanned(call, &fields.conversion, value)) return *planned;
    // A field that was not set is a success with an empty QOBIValue, not a failure.
    value = field ? QOBIValue(field->c_str()) : QOBIValue();
    return QOBIResult::Success();
}

}  // namespace

QOBIDocumentHeaderInfo::QOBIDocumentHeaderInfo()
    : m_fields(std::make_unique<ostrel::connect::detail::HeaderFields>()) {}
QOBIDocumentHeaderInfo::~QOBIDocumentHeaderInfo() = default;
// A copy gets its own HeaderFields, but its conversion points to the same LegacyScript.
QOBIDocumentHeaderInfo::QOBIDocumentHeaderInfo(const QOBIDocumentHeaderInfo& other)
    : m_fields(std::make_unique<ostrel::connect::detail::HeaderFields>(*other.m_fields)) {}
QOBIDocumentHeaderInfo& QOBIDocumentHeaderInfo::operator=(const QOBIDocumentHeaderInfo& other) {
    *m_fields = *other.m_fields;
    return *this;
}

QOBIResult QOBIDocumentHeaderInfo::GetFileName(QOBIValue& value) const {
    return answer("QOBIDocumentHeaderInfo::GetFileName", *m_fields, m_fields->fileName, value);
}

QOBIResult QOBIDocumentHeaderInfo::GetActiveConfiguration(QOBIValue& value) const {
    return answer("QOBIDocumentHeaderInfo::GetActiveConfiguration", *m_fields, m_fields->activeConfiguration, value);
}
