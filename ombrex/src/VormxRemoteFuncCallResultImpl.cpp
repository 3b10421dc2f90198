/*
 * Holds the outcome of a remote function call: a JSON result on success or an error message on
 * failure, each with or without an execution context. The constructor chosen fixes the outcome,
 * and the getters only read it back.
 */
#include "ombrex/VormxRemoteFuncCallResultImpl.h"

#include "ombrex/VormxModuleObjects.h"

// A failure says separately whether the function had been called, so a call refused beforehand can
// be told from one that ran and failed. The result is set to JSON null so that GetCallResult can
// still be read.
VormxRemoteFuncCallResultImpl::VormxRemoteFuncCallResultImpl(const std::string& message, bool hasBeenCalled)
    : m_hasBeenCalled(hasBeenCalled), m_success(false), m_callResult(Vormx::NullJSONValue()), m_errors{message} {}

// Success implies that the call took place, and the error list stays empty.
VormxRemoteFuncCallResultImpl::VormxRemoteFuncCallResultImpl(const VormxJSONValue& result)
    : m_hasBeenCalled(true), m_success(true), m_callResult(result) {}

VormxRemoteFuncCallResultImpl::VormxRemoteFuncCallResultImpl(const VormxRemoteFuncExecCtxImpl_sp& context,
                                                             const std::string& message, bool hasBeenCalled)
    : m_hasBeenCalled(hasBeenCalled),
      m_success(false),
      m_context(context),
      m_callResult(Vormx::NullJSONValue()),
      m_errors{message} {}

VormxRemoteFuncCallResultImpl::VormxRemoteFuncCallResultImpl(const VormxRemoteFuncExecCtxImpl_sp& context,
                                                             const VormxJSONValue& result)
    : m_hasBeenCalled(true), m_success(true), m_context(context), m_callResult(result) {}

VormxRemoteFuncCallResultImpl::~VormxRemoteFuncCallResultImpl() = default;

const VormxJSONValue& VormxRemoteFuncCallResultImpl::GetCallResult() const { return m_callResult; }
const std::vector<std::string>& VormxRemoteFuncCallResultImpl::GetErrors() const { return m_errors; }
VormxRemoteFuncExecCtxImpl_sp VormxRemoteFuncCallResultImpl::GetExecCtx() const { return m_context; }
bool VormxRemoteFuncCallResultImpl::HasBeenCalled() const { return m_hasBeenCalled; }
bool VormxRemoteFuncCallResultImpl::IsSuccess() const { return m_success; }
