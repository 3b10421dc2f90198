#pragma once
// VormxRemoteFuncExecCtxImpl: the record of one remote call (function name, called
// arguments, original JSON request). The asynchronous forms add the converter set, the
// callback that delivers the result later, and a done flag that lets exactly one caller
// deliver it. Everything but the done flag is written only during construction.
#include <atomic>
#include <string>
#include <vector>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxFunction.h"
#include "ombrex/VormxSharedPtr.h"
#include "ombrex/VormxUniquePtr.h"
#include "vormwerkcore/VormxBaseImpl.h"
#include "vormwerkcore/VormxJSON.h"
#include "vormwerkcore/VormxRemoteFuncBasicConverters.h"

VormxDeclareHandles(VormxRemoteFuncExecCtxImpl);
VormxDeclareHandles(VormxRemoteFuncCallResultImpl);
using VormxRemoteFuncBasicConverters_sp = Vormx::SharedPtr<VormxRemoteFuncBasicConverters>;

namespace Vormx {
// Receives the result of a remote call.
using RemoteFuncResultCallback = Function<void(const VormxRemoteFuncCallResultImpl_sp&)>;
}  // namespace Vormx

class OMBREX_API VormxRemoteFuncExecCtxImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxRemoteFuncExecCtxImpl)

      public : const std::string& GetFunctionName() const;
  const std::vector<std::string>& GetCalledArguments() const;
  const VormxJSONObject& GetOriginalJSON() const;

 protected:
  VormxRemoteFuncExecCtxImpl();
  VormxRemoteFuncExecCtxImpl(const std::string& functionName, const std::vector<std::string>& calledArguments,
                             const VormxJSONObject& originalJSON);
  ~VormxRemoteFuncExecCtxImpl() override;

  // True for exactly one call ever: the one that turned the done flag on.
  bool _MarkDone() const;

  // Members are declared in reverse order of their release at destruction.
  std::string m_functionName;
  std::vector<std::string> m_calledArguments;
  VormxJSONObject m_originalJSON;
  VormxRemoteFuncBasicConverters_sp m_converters;
  Vormx::RemoteFuncResultCallback m_resultCallback;
  std::vector<std::string> m_strings;
  mutable std::atomic<bool> m_done{false};
};

class OMBREX_API VormxRemoteFuncExecCtxAsyncImpl : public VormxRemoteFuncExecCtxImpl {
  VormxDeclareClass(VormxRemoteFuncExecCtxAsyncImpl)

      protected :
      // Empty converters are reported; the context is still built and usable (in the
      // exception mode the report ends the construction).
      VormxRemoteFuncExecCtxAsyncImpl(const std::string& functionName, const std::vector<std::string>& calledArguments,
                                      const VormxJSONObject& originalJSON,
                                      const VormxRemoteFuncBasicConverters_sp& converters,
                                      const Vormx::RemoteFuncResultCallback& resultCallback,
                                      std::vector<std::string> strings);
  ~VormxRemoteFuncExecCtxAsyncImpl() override;
};

class OMBREX_API VormxVLKRemoteFuncExecCtxAsyncImpl : public VormxRemoteFuncExecCtxAsyncImpl {
  VormxDeclareClass(VormxVLKRemoteFuncExecCtxAsyncImpl)

      protected : VormxVLKRemoteFuncExecCtxAsyncImpl(const std::string& functionName,
                                                     const std::vector<std::string>& calledArguments,
                                                     const VormxJSONObject& originalJSON,
                                                     const Vormx::SharedPtr<VormxRemoteFuncBasicConverters>& converters,
                                                     const Vormx::RemoteFuncResultCallback& resultCallback,
                                                     std::vector<std::string> strings);
  ~VormxVLKRemoteFuncExecCtxAsyncImpl() override;
};
