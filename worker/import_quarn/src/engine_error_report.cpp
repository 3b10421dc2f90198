/*
 * Joins the caller's context and the engine's own error text, separated by a line break, then logs
 * the result before sending it to the parent as a message.
 */
#include "core/spine/engine_module.h"
#include "core/spine/handler.h"
#include "import_quarn/importer.h"
#include "ostrel/quarn/tesk_error.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/log_line.h"

#include <memory>

namespace zqk::ostrel::quarn {

void IImporter::reportEngineError(const std::wstring& context, const QOBOstTeskError& error) {
    const std::wstring text = context + L"\n" + getEngineErrorText(error);
    LogLine(2) << text;
    Handler::sendObject(std::make_shared<ExcMessage>(text));
}

}  // namespace zqk::ostrel::quarn
