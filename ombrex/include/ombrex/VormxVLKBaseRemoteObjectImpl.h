#pragma once
// VormxVLKBaseRemoteObjectImpl: the remote object of the framework's component classes.
// Its second text and flag are taken for those classes' constructors and not used.
#include <string>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxBaseRemoteObjectImpl.h"

VormxDeclareHandles(VormxVLKBaseRemoteObjectImpl);

class OMBREX_API VormxVLKBaseRemoteObjectImpl : public VormxBaseRemoteObjectImpl {
  VormxDeclareClass(VormxVLKBaseRemoteObjectImpl)

      protected
      : VormxVLKBaseRemoteObjectImpl(const std::string& id, const std::string& secondText, bool flag,
                                     const std::string& nameSpace, const VormxRemoteFuncBasicConverters_sp& converters);
  ~VormxVLKBaseRemoteObjectImpl() override;
};
