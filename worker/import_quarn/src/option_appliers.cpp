/*
 * Takes the options into the importer: four groups are applied to the policy, then the format
 * applies its own, and the remaining settings are copied last. That order matters for
 * multiProcess: the format step leaves it false or true, and the options can only raise false to
 * true.
 */
#include "import_quarn/importer.h"
#include "model/option_groups/policy_option_groups.h"

namespace zqk::ostrel::quarn {

void IImporter::applyOptions(const ImportOptions& options) {
    applyGeneralOptions(options);
    applyGraphicalOptions(options);
    applyMechanicalOptions(options);
    applyModelerOptions(options);
    applyFormatOptions(options);
    worldOrientation = options.worldOrientation();
    miscData = options.miscData();
    // Only a wish: the format's own choice is never switched off here.
    if (options.multiProcess()) multiProcess = true;
    teskSaveVersion = options.teskSaveVersion();
}

void IImporter::applyGeneralOptions(const ImportOptions& options) { applyGeneralGroup(policy, options); }
void IImporter::applyGraphicalOptions(const ImportOptions& options) { applyGraphicalGroup(policy, options); }
void IImporter::applyMechanicalOptions(const ImportOptions& options) { applyMechanicalGroup(policy, options); }
void IImporter::applyModelerOptions(const ImportOptions& options) { applyModelerGroup(policy, options); }

}  // namespace zqk::ostrel::quarn
