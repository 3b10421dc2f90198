/*
 * Fills the export policy from the received options, one group after another. The general,
 * graphical, mechanical and modeller groups are common to the exporters; the last step is the
 * format's own override, which therefore finds the common groups already applied.
 */
#include "export/quarn/conversion_flags.h"
#include "export/quarn/exporter.h"
#include "model/option_groups/policy_option_groups.h"

namespace zqk::ostrel::quarn {

void IExporter::applyOptions(const ExportOptions& options) {
    applyGeneralOptions(options);
    applyGraphicalOptions(options);
    applyMechanicalOptions(options);
    applyModelerOptions(options);
    applyFormatOptions(options);
}

void IExporter::applyGeneralOptions(const ExportOptions& options) { applyGeneralGroup(policy, options); }
void IExporter::applyGraphicalOptions(const ExportOptions& options) { applyGraphicalGroup(policy, options); }
void IExporter::applyMechanicalOptions(const ExportOptions& options) { applyMechanicalGroup(policy, options); }

void IExporter::applyModelerOptions(const ExportOptions& options) {
    // Without the modeller group the flags have no effect either.
    applyModelerGroup(policy, options, [&options](QOBOstModelerOptionsTesk& modeler) {
        // The callback holds the options by reference, so it must not be kept beyond this call.
        applyConversionFlags(modeler, options.conversionFlags());
    });
}

}  // namespace zqk::ostrel::quarn
