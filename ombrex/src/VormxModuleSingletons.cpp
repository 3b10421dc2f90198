// The module's singleton holders. They are defined in this one file so that their unload
// destructors run in a fixed order, the reverse of the order below: the global events
// emitter first, then the registries manager, then the framework-object registries manager.
// The communication manager's holder belongs before these, so that it goes last.
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxCommunicationManagerImpl.h"
#include "ombrex/VormxGlobalEventsEmitter.h"
#include "ombrex/VormxRegistriesManagerImpl.h"
#include "ombrex/VormxVLKRegistriesManagerImpl.h"

VormxCommunicationManagerImpl_up VormxCommunicationManagerImpl::_upInstance;
VormxVLKRegistriesManagerImpl_up VormxVLKRegistriesManagerImpl::_upInstance;
VormxRegistriesManagerImpl_up VormxRegistriesManagerImpl::_upInstance;

namespace {
VormxEventsEmitterImpl_up g_upEventsEmitter(Vormx::BuildPtr<VormxEventsEmitterImpl>());
}  // namespace

VormxEventsEmitterImpl_up& Vormx::GlobalEventsEmitterHolder() noexcept { return g_upEventsEmitter; }
VormxEventsEmitterImpl_up& VormxCommunicationManagerImpl::_upEventsEmitter = g_upEventsEmitter;
