/*
 * Gives callers a document over one source file, which it owns and keeps registered from
 * construction to destruction. The getters load the source first, then ask whether the script
 * plans a failure for the call, and only then fill in the answer. The kind of the last conversion,
 * which the converter leaves on the source, takes part in that lookup.
 */
#include "ostrel/connect/document.h"

#include "header_fields.h"
#include "live_counts.h"
#include "ostrel/model/model.h"
#include "pending_sources.h"
#include "source_file.h"

#include <utf8.h>

#include <iterator>

namespace {

// Reads one code point per wchar_t and gives a UTF-8 path; a null pointer becomes an empty path.
std::filesystem::path widePath(const wchar_t* path) {
    const std::wstring wide(path != nullptr ? path : L"");
    std::string narrow;
    utf8::utf32to8(wide.begin(), wide.end(), std::back_inserter(narrow));
    return narrow;
}

// The reverse of widePath for UTF-8 input, with null again becoming empty.
std::wstring wideOf(const char* path) {
    const std::string narrow(path != nullptr ? path : "");
    std::wstring wide;
    utf8::utf8to32(narrow.begin(), narrow.end(), std::back_inserter(wide));
    return wide;
}

ostrel::connect::detail::ScriptedConversion conversionOf(const ostrel::connect::detail::SourceFile& source) {
    return {source.script(), source.lastConversion};
}

}  // namespace

// The registry is given the source itself, not the document.
QOBIDocument::QOBIDocument(const wchar_t* path)
    : m_path(path != nullptr ? path : L""),
      m_source(std::make_unique<ostrel::connect::detail::SourceFile>(widePath(path))) {
    ostrel::connect::detail::registerSource(*m_source);
    ++ostrel::quarn::live::documents;
}

// The temporary wide string lives until the other constructor has finished, and m_path takes its
// own copy.
QOBIDocument::QOBIDocument(const char* path) : QOBIDocument(wideOf(path).c_str()) {}

// The source must leave the registry here, while m_source still owns it; the member is destroyed
// after this body.
QOBIDocument::~QOBIDocument() {
    ostrel::connect::detail::unregisterSource(*m_source);
    --ostrel::quarn::live::documents;
    ostrel::quarn::live::recordDocumentDeletion();
}

// Loads the file even when SetUnit has given a unit, so an unreadable file fails either way. A
// given unit wins over the model's, and a source without a model answers Millimetre.
QOBIResult QOBIDocument::GetUnit(QOBIUnit& unit) {
    QOBIResult read = m_source->load();
    if (!read.IsSuccess()) return read;
    const auto conversion = conversionOf(*m_source);
    if (auto failure = ostrel::connect::detail::plannedFailure("QOBIDocument::GetUnit", &conversion))
        return failure->result;
    if (m_source->unitGiven) {
        unit = *m_source->unitGiven;
    } else {
        unit.SetValue(m_source->model() ? static_cast<QOBIUnitValue>(m_source->model()->units)
                                        : QOBIUnitValue::Millimetre);
    }
    return QOBIResult::Success();
}

// Needs no readable file, so it also suits a document about to be written, where the converter
// uses this unit for the output.
QOBIResult QOBIDocument::SetUnit(const QOBIUnit& unit) {
    m_source->unitGiven = unit;
    return QOBIResult::Success();
}

QOBIResult QOBIDocument::GetHeaderInfo(QOBIDocumentHeaderInfo& info) {
    QOBIResult read = m_source->load();
    if (!read.IsSuccess()) return read;
    const auto conversion = conversionOf(*m_source);
    if (auto failure = ostrel::connect::detail::plannedFailure("QOBIDocument::GetHeaderInfo", &conversion)) {
        return failure->result;
    }
    ostrel::connect::detail::HeaderFields& fields = info.Fields();
    // Clears what an earlier call left in the same object; without a model the names stay blank.
    fields = {};
    fields.conversion = conversion;
    if (const auto& model = m_source->model()) {
        fields.fileName = model->document.fileName;
        fields.activeConfiguration = model->document.activeConfiguration;
    }
    return QOBIResult::Success();
}
