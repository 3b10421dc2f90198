/*
 * Carries what is known about one remote call: function name, argument names or values as strings,
 * and the original JSON. The asynchronous form adds converters, a result callback and further
 * strings for finishing the call later. The shared done flag lets one party claim completion.
 */
#include "ombrex/VormxRemoteFuncExecCtxImpl.h"

#include <utility>

#include "ombrex/VormxReportError.h"

VormxRemoteFuncExecCtxImpl::VormxRemoteFuncExecCtxImpl() = default;

VormxRemoteFuncExecCtxImpl::VormxRemoteFuncExecCtxImpl(const std::string& functionName,
                                                       const std::vector<std::string>& calledArguments,
                                                       const VormxJSONObject& originalJSON)
    : m_functionName(functionName), m_calledArguments(calledArguments), m_originalJSON(originalJSON) {}

VormxRemoteFuncExecCtxImpl::~VormxRemoteFuncExecCtxImpl() = default;

const std::string& VormxRemoteFuncExecCtxImpl::GetFunctionName() const { return m_functionName; }
const std::vector<std::string>& VormxRemoteFuncExecCtxImpl::GetCalledArguments() const { return m_calledArguments; }
const VormxJSONObject& VormxRemoteFuncExecCtxImpl::GetOriginalJSON() const { return m_originalJSON; }

// Swaps false for true in one atomic step, so when several threads race, exactly one gets true and
// the others get false. A load followed by a store would let two of them through.
bool VormxRemoteFuncExecCtxImpl::_MarkDone() const {
  bool expected = false;
  return m_done.compare_exchange_strong(expected, true);
}

VormxRemoteFuncExecCtxAsyncImpl::VormxRemoteFuncExecCtxAsyncImpl(const std::string& functionName,
                                                                 const std::vector<std::string>& calledArguments,
                                                                 const VormxJSONObject& originalJSON,
                                                                 const VormxRemoteFuncBasicConverters_sp& converters,
                                                                 const Vormx::RemoteFuncResultCallback& resultCallback,
                                                                 std::vector<std::string> strings)
    : VormxRemoteFuncExecCtxImpl(functionName, calledArguments, originalJSON) {
  m_converters = converters;
  m_resultCallback = resultCallback;
  m_strings = std::move(strings);
  // The flag belongs to the base class, so it is set in the body and not in the initialiser list.
  m_done.store(false);
  // Reported after the fields are filled in: when the report returns, the context exists without
  // converters; when it throws, construction fails and no context results.
  if (!m_converters) Vormx::ReportError("[Vormx - Remote Function Async Context] No converters provided!");
}

VormxRemoteFuncExecCtxAsyncImpl::~VormxRemoteFuncExecCtxAsyncImpl() = default;

// Adds no state or steps of its own; the strings are taken by value and moved on, so they are not
// copied again on the way to the base class.
VormxVLKRemoteFuncExecCtxAsyncImpl::VormxVLKRemoteFuncExecCtxAsyncImpl(
    const std::string& functionName, const std::vector<std::string>& calledArguments,
    const VormxJSONObject& originalJSON, const Vormx::SharedPtr<VormxRemoteFuncBasicConverters>& converters,
    const Vormx::RemoteFuncResultCallback& resultCallback, std::vector<std::string> strings)
    : VormxRemoteFuncExecCtxAsyncImpl(functionName, calledArguments, originalJSON, converters, resultCallback,
                                      std::move(strings)) {}

VormxVLKRemoteFuncExecCtxAsyncImpl::~VormxVLKRemoteFuncExecCtxAsyncImpl() = default;
