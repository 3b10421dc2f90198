/*
 * Wraps the current writers' script as a conversion of kind Export, building a LegacyScript only
 * when the source has a holder; the error text is handed on either way.
 */
#include "export_script.h"

#include "export_script_source.h"

namespace ostrel::connect::detail {

ExportScript exportScript() {
    ostrel::detail::ExportScriptSource source = ostrel::detail::currentExportScript();
    ExportScript answer;
    answer.conversion.kind = ConversionKind::Export;
    if (source.holder) {
        answer.conversion.script = std::make_shared<const LegacyScript>(std::move(source.holder),
                                                                        std::move(source.key));
    }
    answer.error = std::move(source.error);
    return answer;
}

}  // namespace ostrel::connect::detail
