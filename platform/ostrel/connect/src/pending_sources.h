#pragma once
// The source documents alive per thread, in the order they were made. A converter is given
// its options before it learns its source; the importers make the source document first,
// so the latest one made on the thread tells whose script steers those calls.
#include "legacy_script.h"

#include <memory>

namespace ostrel::connect::detail {

class SourceFile;

void registerSource(SourceFile& source);
void unregisterSource(const SourceFile& source);
// The script of the latest source made on the calling thread, still alive, that reads as a
// model file; null when there is none.
std::shared_ptr<const LegacyScript> pendingScript();

}  // namespace ostrel::connect::detail
