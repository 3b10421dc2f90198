/*
 * Runs the engine's conversion into a kernel document and links its progress callback to the
 * import's progress display and stop requests.
 */
#include "core/frame/exceptions.h"
#include "core/spine/engine_module.h"
#include "import_connect/importer.h"
#include "interruption_point.h"
#include "ostrel/connect/converter.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/tesk_document.h"

namespace zqk::ostrel::connect {

std::function<void(double)> IImporter::progressFunction;

// The interruption is caught here and handed to the engine as the abort flag, so it does not
// unwind through engine code; the check after Convert raises it again.
void IImporter::engineProgressCallback(double fraction, bool& abort) {
    if (progressFunction) progressFunction(fraction);
    try {
        interruptionPoint();
        abort = false;
    } catch (const mp::InterruptedException&) {
        abort = true;
    }
}

void IImporter::setConverterOptions(QOBIConverter& converter) {
    QOBIResult result = converter.SetOptions(textOptions);
    checkResult(result, "Cannot set options to QOBIConverter: ", true);
    // The fraction becomes a truncated percentage: 0.257 reports 25 of 100.
    progressFunction = [](double fraction) { progress(static_cast<int>(fraction * 100.0), 100, L"Importing..."); };
    result &= converter.SetProgressCallback(&IImporter::engineProgressCallback);
    checkResult(result, "Cannot set progress callback to QOBIConverter: ", true);
}

bool IImporter::convertToTeskDocument(const ImportOptions& options, bool raise) {
    // Source and target are members because they are used after this call; a second conversion
    // replaces both.
    headerSource = std::make_unique<QOBIDocument>(options.path().c_str());
    document = std::make_unique<QOBITeskDocument>();
    QOBIConverter converter;
    setConverterOptions(converter);
    const QOBIResult result = converter.Convert(*headerSource, *document);
    // An abort the callback asked for is the interruption, not an engine failure.
    interruptionPoint();
    return checkResult(result, "QOBIConverter (TESK doc) finished with error: ", raise);
}

}  // namespace zqk::ostrel::connect
