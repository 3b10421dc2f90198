#pragma once
// The process-wide events emitter, built when the module loads. Its holder is the object the
// communication manager exposes as _upEventsEmitter; it stays empty when the emitter could
// not be built (reported).
#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxEventsEmitterImpl.h"

namespace Vormx {

OMBREX_API VormxEventsEmitterImpl_up& GlobalEventsEmitterHolder() noexcept;

}  // namespace Vormx
