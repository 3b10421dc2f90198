// Registrations of the probe converters that walk before the one in probe_converters.cpp.
#include "core/spine/converter_registry.h"
#include "probe_converters.h"

namespace zqk::probe {

const StaticImporter<UnlistedImporter, eQuarnInterface, eUnlistedPosition> unlistedImporter;
const StaticImporter<ProbeImporter, eQuarnInterface, eProbePosition> probeImporter;
const StaticImporter<ProbeImporter, eConnectInterface, eProbePosition> probeConnectImporter;
const StaticExporter<ProbeExporter, eQuarnInterface, 1> probeExporter;

}  // namespace zqk::probe
