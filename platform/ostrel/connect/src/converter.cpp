#include "ostrel/connect/converter.h"

#include "conversion.h"
#include "convert_journal.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/tesk_document.h"
#include "ostrel/model/model.h"
#include "pending_sources.h"
#include "source_file.h"
#include "tesk_content.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace ostrel::connect::detail {
namespace {

// A delay sleeps in slices this long, asking the callback between them, so an abort asked
// for during it is seen soon.
constexpr std::chrono::milliseconds kDelaySlice{10};

const std::vector<double> kDefaultFractions{0.0, 0.5, 1.0};

QOBIResult failed(std::string message) {
    return {QOBIResult::kCodeFailed, std::move(message), QOBIResult::kCriticityCritical};
}

bool isValidBoxCode(std::uint32_t code) {
    return code == QOBIResult::kCodeBoxTooBig || code == QOBIResult::kCodeBoxTooSmall;
}

ConversionKind kindOf(bool optionsSet, const QOBIOptions& options) {
    if (!optionsSet) return ConversionKind::Fallback;
    const QOBIValue* representation = options.Find("Representation");
    if (representation == nullptr) return ConversionKind::Main;
    const bool visualizationOnly = representation->GetType() == QOBIValue::kTypeWString
                                       ? representation->GetWString() == L"Visualization"
                                       : representation->GetString() == "Visualization";
    return visualizationOnly ? ConversionKind::Visualization : ConversionKind::Main;
}

// Sends fractions through the callback, recording them; false once it asks to stop.
class Progress {
public:
    Progress(QOBIProgressCallback callback, ConvertRecord& record) : m_callback(callback), m_record(record) {}

    bool report(double fraction) {
        if (m_callback == nullptr) return true;
        m_record.fractions.push_back(fraction);
        bool abort = false;
        m_callback(fraction, abort);
        m_record.aborted = abort;
        return !abort;
    }

    bool hold(double fraction, std::uint32_t delayMs) {
        auto left = std::chrono::milliseconds(delayMs);
        while (left.count() > 0) {
            const auto slice = std::min(left, kDelaySlice);
            std::this_thread::sleep_for(slice);
            left -= slice;
            if (!report(fraction)) return false;
        }
        return true;
    }

private:
    QOBIProgressCallback m_callback;
    ConvertRecord& m_record;
};

QOBIResult convertFile(SourceFile& source, TeskContent& target, const QOBIOptions& options, bool optionsSet,
                       QOBIProgressCallback callback, ConvertRecord& record) {
    if (target.role != TeskContent::Role::Target) return failed("the target must be a kernel document made empty");
    target.release();
    target.conversion = {};
    const QOBIResult read = source.load();
    if (!read.IsSuccess()) return read;
    const ScriptedConversion conversion{source.script(), kindOf(optionsSet, options)};
    source.lastConversion = conversion.kind;
    QOBIResult outcome = QOBIResult::Success();
    if (auto failure = plannedFailure("QOBIConverter::Convert", &conversion)) {
        if (!isValidBoxCode(failure->result.GetErrorCode())) return failure->result;
        outcome = failure->result;  // the model is converted; the code says it lies outside the valid box
    }
    const ConversionSettings settings = settingsFrom(options);
    const model::ScriptCall* entry = conversion.script ? conversion.script->callFor("QOBIConverter::Convert") : nullptr;
    const std::vector<double>& fractions = entry != nullptr && !entry->progress.empty() ? entry->progress
                                                                                        : kDefaultFractions;
    Progress progress(callback, record);
    const QOBIResult aborted = failed(source.path().filename().string() + ": conversion aborted");
    if (!progress.report(fractions.front()) ||
        !progress.hold(fractions.front(), entry != nullptr ? entry->delayMs : 0)) {
        return aborted;
    }
    try {
        convertSource(source, settings, target);
    } catch (const std::runtime_error& failure) {
        return failed(failure.what());
    }
    for (std::size_t i = 1; i < fractions.size(); ++i) {
        if (!progress.report(fractions[i])) {
            target.release();
            return aborted;
        }
    }
    target.conversion = conversion;
    return outcome;
}

std::string utf8Path(const std::filesystem::path& path) { return path.string(); }

}  // namespace
}  // namespace ostrel::connect::detail

using namespace ostrel::connect::detail;

QOBIResult QOBIConverter::SetOptions(const QOBIOptions& options) {
    const ScriptedConversion conversion{pendingScript(), kindOf(true, options)};
    QOBIResult outcome = QOBIResult::Success();
    if (auto failure = plannedFailure("QOBIConverter::SetOptions", &conversion)) {
        if (!isValidBoxCode(failure->result.GetErrorCode())) return failure->result;
        outcome = failure->result;  // the options are taken; the code only warns
    }
    m_options = options;
    m_optionsSet = true;
    return outcome;
}

QOBIResult QOBIConverter::SetProgressCallback(QOBIProgressCallback callback) {
    const ScriptedConversion conversion{pendingScript(), kindOf(m_optionsSet, m_options)};
    QOBIResult outcome = QOBIResult::Success();
    if (auto failure = plannedFailure("QOBIConverter::SetProgressCallback", &conversion)) {
        if (!isValidBoxCode(failure->result.GetErrorCode())) return failure->result;
        outcome = failure->result;
    }
    m_callback = callback;
    return outcome;
}

QOBIResult QOBIConverter::Convert(QOBIDocument& source, QOBITeskDocument& target) {
    ConvertRecord record;
    record.source = utf8Path(source.Source().path());
    record.sourceKind = "file";
    record.targetKind = "tesk";
    record.options = m_optionsSet ? &m_options : nullptr;
    record.callback = m_callback != nullptr;
    try {
        record.result = convertFile(source.Source(), target.Content(), m_options, m_optionsSet, m_callback, record);
    } catch (const QOBISystemError& raised) {
        record.result = QOBIResult(QOBIResult::kCodeFailed, raised.GetMessage(), QOBIResult::kCriticityCritical);
        journalConvert(record);
        throw;
    }
    journalConvert(record);
    return record.result;
}

QOBIResult QOBIConverter::Convert(QOBITeskDocument& source, QOBIDocument& target) {
    ConvertRecord record;
    record.sourceKind = source.Content().role == TeskContent::Role::ModelSource ? "models" : "entities";
    record.target = utf8Path(target.Source().path());
    record.targetKind = "file";
    record.options = m_optionsSet ? &m_options : nullptr;
    record.callback = m_callback != nullptr;
    record.result = failed("writing files is not available from this engine yet");
    journalConvert(record);
    return record.result;
}
