/*
 * Runs conversions in both directions, from a source file into kernel content and from kernel
 * content into a model file, and takes the options and callback they use. Each Convert fills a
 * ConvertRecord and passes its work to journaled, which stores the result and writes the journal
 * line. Planned failures from a script are asked for before the real work; codes about the valid
 * box only warn, while other codes end the call. Progress sends the script's fractions around the
 * work, and an abort at any of them leaves no converted content or committed file.
 */
#include "ostrel/connect/converter.h"

#include "conversion.h"
#include "convert_journal.h"
#include "export_script.h"
#include "kernel_description.h"
#include "option_check.h"
#include "ostrel/model/model_io.h"
#include "pending_file.h"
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
using ostrel::detail::PendingFile;
using ostrel::detail::WriteFailure;

namespace {

// A delay sleeps in slices this long, asking the callback between them, so an abort asked
// for during it is seen soon.
constexpr std::chrono::milliseconds kDelaySlice{10};

// By default 0.0 goes out before the work, and 0.5 and 1.0 follow once it is done.
const std::vector<double> kDefaultFractions{0.0, 0.5, 1.0};

QOBIResult failed(std::string message) {
    return {QOBIResult::kCodeFailed, std::move(message), QOBIResult::kCriticityCritical};
}

// These two codes are warnings: callers go on with the work and return the code at the end. Any
// other planned code stops them at once.
bool isValidBoxCode(std::uint32_t code) {
    return code == QOBIResult::kCodeBoxTooBig || code == QOBIResult::kCodeBoxTooSmall;
}

// Without set options the kind is Fallback, whatever the options object holds. With them, only a
// Representation of exactly "Visualization", narrow or wide, gives Visualization; a missing or
// different one gives Main.
ConversionKind kindOf(bool optionsSet, const QOBIOptions& options) {
    if (!optionsSet) return ConversionKind::Fallback;
    const QOBIValue* representation = options.Find("Representation");
    if (representation == nullptr) return ConversionKind::Main;
    const bool visualizationOnly = representation->GetType() == QOBIValue::kTypeWString
                                       ? representation->GetWString() == L"Visualization"
                                       : representation->GetString() == "Visualization";
    return visualizationOnly ? ConversionKind::Visualization : ConversionKind::Main;
}

// Sends the fractions of the script's "QOBIConverter::Convert" entry (or the default ones)
// through the callback, recording them: the first, then the entry's delay, at the start; the
// others at the end. Each step answers false once the callback asks to stop.
class Progress {
public:
    // An entry with an empty progress list keeps the default fractions, so m_fractions is never
    // empty and start() may take its front. The delay is taken from the entry even when its list
    // is empty.
    Progress(QOBIProgressCallback callback, ConvertRecord& record, const ScriptedConversion& conversion)
        : m_callback(callback), m_record(record) {
        const model::ScriptCall* entry = conversion.script ? conversion.script->callFor("QOBIConverter::Convert")
                                                           : nullptr;
        if (entry != nullptr && !entry->progress.empty()) m_fractions = entry->progress;
        if (entry != nullptr) m_delayMs = entry->delayMs;
    }

    // An abort at the first fraction skips the delay altogether.
    bool start() { return report(m_fractions.front()) && hold(m_fractions.front(), m_delayMs); }
    // Starts at index 1 because start() has sent the first fraction. With a single scripted
    // fraction nothing is left to send and the answer is true.
    bool finish() {
        for (std::size_t i = 1; i < m_fractions.size(); ++i) {
            if (!report(m_fractions[i])) return false;
        }
        return true;
    }

private:
    // The fraction is recorded before the callback runs, so the one that led to an abort is in the
    // journal too. Without a callback nothing is recorded and the work goes on.
    bool report(double fraction) {
        if (m_callback == nullptr) return true;
        m_record.fractions.push_back(fraction);
        bool abort = false;
        m_callback(fraction, abort);
        m_record.aborted = abort;
        return !abort;
    }

    // Repeats the same fraction after each slice: a delay of 25 ms sleeps 10, 10 and 5 ms and
    // reports three more times, each of them recorded. Without a callback the full delay is still
    // slept.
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

    QOBIProgressCallback m_callback;
    // Belongs to the caller and must outlive this object; the journal line is written from it
    // afterwards.
    ConvertRecord& m_record;
    std::vector<double> m_fractions = kDefaultFractions;
    std::uint32_t m_delayMs = 0;
};

// The target is emptied before the source is loaded, so a failure from then on leaves it without
// the content of an earlier conversion. The checks, the first fraction, the conversion and the
// last fractions then follow in that order.
QOBIResult convertFile(SourceFile& source, TeskContent& target, const QOBIOptions& options, bool optionsSet,
                       QOBIProgressCallback callback, ConvertRecord& record) {
    if (target.role != TeskContent::Role::Target) return failed("the target must be a kernel document made empty");
    target.release();
    target.conversion = {};
    const QOBIResult read = source.load();
    if (!read.IsSuccess()) return read;
    const ScriptedConversion conversion{source.script(), kindOf(optionsSet, options)};
    // Set before any planned failure is looked up, so the document's later calls follow this
    // conversion's kind even if it fails below.
    source.lastConversion = conversion.kind;
    QOBIResult outcome = QOBIResult::Success();
    if (auto failure = plannedFailure("QOBIConverter::Convert", &conversion)) {
        if (!isValidBoxCode(failure->result.GetErrorCode())) return failure->result;
        outcome = failure->result;  // the model is converted; the code says it lies outside the valid box
    }
    const ConversionSettings settings = settingsFrom(options);
    Progress progress(callback, record, conversion);
    const QOBIResult aborted = failed(source.path().filename().string() + ": conversion aborted");
    if (!progress.start()) return aborted;
    try {
        convertSource(source, settings, target);
    } catch (const std::runtime_error& failure) {
        return failed(failure.what());
    }
    if (!progress.finish()) {
        // The content is already filled when the last fractions go out, so an abort here has to
        // release it.
        target.release();
        return aborted;
    }
    // Kept only on success; on the other paths the target still has the blank conversion set at
    // the top.
    target.conversion = conversion;
    return outcome;
}

// Writes the source's kernel data into the target's model file, whole or not at all: it goes
// in place only after the last progress fraction.
QOBIResult writeFile(const TeskContent& source, SourceFile& target, const QOBIOptions& options, bool optionsSet,
                     QOBIProgressCallback callback, ConvertRecord& record) {
    // A document made empty is a place to convert into and holds nothing to write.
    if (source.role == TeskContent::Role::Target) return failed("the source must be kernel data: entities or models");
    if (optionsSet) {
        if (auto refused = refusedOption(options)) return failed(*refused);
    }
    const ExportScript script = exportScript();
    if (!script.error.empty()) return failed(script.error);
    QOBIResult outcome = QOBIResult::Success();
    if (auto failure = plannedFailure("QOBIConverter::Convert", &script.conversion)) {
        if (!isValidBoxCode(failure->result.GetErrorCode())) return failure->result;
        outcome = failure->result;  // written all the same; the code says the model lies outside the valid box
    }
    Progress progress(callback, record, script.conversion);
    const QOBIResult aborted = failed(target.path().filename().string() + ": conversion aborted");
    if (!progress.start()) return aborted;
    KernelWrite write;
    write.source = &source;
    write.target = target.path();
    write.options = optionsSet ? &options : nullptr;
    write.sourceUnit = source.unit.GetValue();
    // Without a unit set on the target document the file takes the source's, so both units in the
    // request are equal.
    write.targetUnit = target.unitGiven ? target.unitGiven->GetValue() : source.unit.GetValue();
    try {
        // The model is described and serialized before the last fractions are sent, and an abort
        // among them returns before commit().
        PendingFile file(target.path(), model::writeModel(describeKernelData(write)));
        if (!progress.finish()) return aborted;
        file.commit();
    } catch (const WriteFailure& failure) {
        return failed(failure.what());
    } catch (const model::ModelWriteError& failure) {
        return failed(target.path().filename().string() + ": " + failure.what());
    }
    return outcome;
}

// The script SetOptions follows: the writer's while a kernel-data source lives on this
// thread, else that of the latest source file made here.
ScriptedConversion setUpConversion(const QOBIOptions& options, std::string& error) {
    // The options passed in count as set although the converter has not stored them yet, hence the
    // true.
    if (!kernelSourcePending()) return {pendingScript(), kindOf(true, options)};
    ExportScript script = exportScript();
    error = script.error;
    return script.conversion;
}

// Sleeps the entry's delay in one piece and reports no progress, unlike the delay inside Progress.
// Without a script or an entry it returns at once.
void holdFor(const ScriptedConversion& conversion, const char* call) {
    const model::ScriptCall* entry = conversion.script ? conversion.script->callFor(call) : nullptr;
    if (entry != nullptr && entry->delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(entry->delayMs));
}

// Adds no conversion of its own: QOBIDocument builds its path from UTF-8 text.
std::string utf8Path(const std::filesystem::path& path) { return path.string(); }

// Runs one conversion and journals its result; a raised QOBISystemError is journaled as a
// failed result before it leaves.
template <class Work>
QOBIResult journaled(ConvertRecord& record, Work work) {
    try {
        // The work writes its fractions and the abort flag into this same record, so the journal
        // line must come after it.
        record.result = work();
    } catch (const QOBISystemError& raised) {
        record.result = QOBIResult(QOBIResult::kCodeFailed, raised.GetMessage(), QOBIResult::kCriticityCritical);
        journalConvert(record);
        throw;
    }
    journalConvert(record);
    return record.result;
}

}  // namespace
}  // namespace ostrel::connect::detail

using namespace ostrel::connect::detail;

// Stores the options only after the script's failure, its delay and the check for refused options
// have been passed. A call that fails leaves the earlier options in force, while a box code stores
// the new ones and is returned as a warning.
QOBIResult QOBIConverter::SetOptions(const QOBIOptions& options) {
    std::string scriptError;
    const ScriptedConversion conversion = setUpConversion(options, scriptError);
    if (!scriptError.empty()) return failed(scriptError);
    QOBIResult outcome = QOBIResult::Success();
    if (auto failure = plannedFailure("QOBIConverter::SetOptions", &conversion)) {
        if (!isValidBoxCode(failure->result.GetErrorCode())) return failure->result;
        outcome = failure->result;  // the options are taken; the code only warns
    }
    holdFor(conversion, "QOBIConverter::SetOptions");
    if (auto refused = refusedOption(options)) return failed(*refused);
    m_options = options;
    m_optionsSet = true;
    return outcome;
}

// A planned failure other than a box code keeps the previous callback. A null callback is accepted
// and turns progress reports off.
QOBIResult QOBIConverter::SetProgressCallback(QOBIProgressCallback callback) {
    // A writer's target may hold an earlier file with a script of its own: not followed.
    const ScriptedConversion conversion = kernelSourcePending()
                                              ? exportScript().conversion
                                              : ScriptedConversion{pendingScript(), kindOf(m_optionsSet, m_options)};
    QOBIResult outcome = QOBIResult::Success();
    if (auto failure = plannedFailure("QOBIConverter::SetProgressCallback", &conversion)) {
        if (!isValidBoxCode(failure->result.GetErrorCode())) return failure->result;
        outcome = failure->result;
    }
    m_callback = callback;
    return outcome;
}

// The record points at m_options instead of copying them, which holds because the journal line is
// written before this call returns.
QOBIResult QOBIConverter::Convert(QOBIDocument& source, QOBITeskDocument& target) {
    ConvertRecord record;
    record.source = utf8Path(source.Source().path());
    record.sourceKind = "file";
    record.targetKind = "tesk";
    record.options = m_optionsSet ? &m_options : nullptr;
    record.callback = m_callback != nullptr;
    return journaled(record, [&] {
        return convertFile(source.Source(), target.Content(), m_options, m_optionsSet, m_callback, record);
    });
}

QOBIResult QOBIConverter::Convert(QOBITeskDocument& source, QOBIDocument& target) {
    ConvertRecord record;
    // Every role but ModelSource is journaled as "entities", including an empty target document,
    // which writeFile then refuses.
    record.sourceKind = source.Content().role == TeskContent::Role::ModelSource ? "models" : "entities";
    record.target = utf8Path(target.Source().path());
    record.targetKind = "file";
    record.options = m_optionsSet ? &m_options : nullptr;
    record.callback = m_callback != nullptr;
    return journaled(record, [&] {
        return writeFile(source.Content(), target.Source(), m_options, m_optionsSet, m_callback, record);
    });
}
