#pragma once
// VormxRemoteFuncCallResultImpl: the result of one remote call, either a success carrying
// one JSON value or a failure carrying its error text, possibly tied to the call's execution
// context. Never changed after construction.
#include <string>
#include <vector>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxRemoteFuncExecCtxImpl.h"
#include "vormwerkcore/VormxBaseImpl.h"
#include "vormwerkcore/VormxJSON.h"

class OMBREX_API VormxRemoteFuncCallResultImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxRemoteFuncCallResultImpl)

      public :
      // The value of a success; the null JSON value for a failure.
      const VormxJSONValue& GetCallResult() const;
  const std::vector<std::string>& GetErrors() const;
  VormxRemoteFuncExecCtxImpl_sp GetExecCtx() const;
  bool HasBeenCalled() const;
  bool IsSuccess() const;

 protected:
  VormxRemoteFuncCallResultImpl(const std::string& message, bool hasBeenCalled);
  explicit VormxRemoteFuncCallResultImpl(const VormxJSONValue& result);
  VormxRemoteFuncCallResultImpl(const VormxRemoteFuncExecCtxImpl_sp& context, const std::string& message,
                                bool hasBeenCalled);
  VormxRemoteFuncCallResultImpl(const VormxRemoteFuncExecCtxImpl_sp& context, const VormxJSONValue& result);
  ~VormxRemoteFuncCallResultImpl() override;

 private:
  bool m_hasBeenCalled;
  bool m_success;
  VormxRemoteFuncExecCtxImpl_sp m_context;
  VormxJSONValue m_callResult;
  std::vector<std::string> m_errors;
};
