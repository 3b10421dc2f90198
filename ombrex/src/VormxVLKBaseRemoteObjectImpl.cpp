/*
 * Forwards the id, namespace and converters to the base remote object; the second string and the
 * flag are accepted but not used.
 */
#include "ombrex/VormxVLKBaseRemoteObjectImpl.h"

VormxVLKBaseRemoteObjectImpl::VormxVLKBaseRemoteObjectImpl(const std::string& id, const std::string&, bool,
                                                           const std::string& nameSpace,
                                                           const VormxRemoteFuncBasicConverters_sp& converters)
    : VormxBaseRemoteObjectImpl(id, nameSpace, converters) {}

VormxVLKBaseRemoteObjectImpl::~VormxVLKBaseRemoteObjectImpl() = default;
