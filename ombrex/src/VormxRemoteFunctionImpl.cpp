/*
 * Describes a remote function by name, flags, arguments and texts, and calls it through a wrapper
 * that is installed separately. _SetFunctionWrapper must run before Call, which otherwise reports
 * an error.
 */
#include "ombrex/VormxRemoteFunctionImpl.h"

#include <algorithm>

#include "ombrex/VormxReportError.h"

VormxRemoteFunctionImpl::VormxRemoteFunctionImpl() = default;

VormxRemoteFunctionImpl::VormxRemoteFunctionImpl(const std::string& name, bool firstFlag, bool secondFlag,
                                                 const std::vector<VormxArgumentInfo>& arguments,
                                                 const std::vector<std::string>& texts)
    : m_firstFlag(firstFlag), m_secondFlag(secondFlag), m_name(name), m_arguments(arguments), m_texts(texts) {}

VormxRemoteFunctionImpl::~VormxRemoteFunctionImpl() = default;

void VormxRemoteFunctionImpl::Call(const Vormx::RemoteFuncResultCallback& callback,
                                   const VormxJSONObject& arguments) const {
  // A failed check ends the call without invoking the callback or making a report here.
  if (!_PreCallCheck(arguments)) return;
  if (m_wrapper) {
    m_wrapper(callback, arguments);
    return;
  }
  Vormx::ReportError(Vormx::kUnderlyingFunctionNotSetText);
}

bool VormxRemoteFunctionImpl::_HasArgument(const std::string& name) const {
  return std::any_of(m_arguments.begin(), m_arguments.end(),
                     [&name](const VormxArgumentInfo& argument) { return argument.name == name; });
}

// Accepts whatever arguments it is given, so in this class Call goes straight on to the wrapper.
bool VormxRemoteFunctionImpl::_PreCallCheck(const VormxJSONObject&) const { return true; }

void VormxRemoteFunctionImpl::_SetFunctionWrapper(const Vormx::RemoteFunctionWrapper& wrapper) {
  // Skips the copy when the caller passes the stored wrapper itself.
  if (&wrapper == &m_wrapper) return;
  m_wrapper = wrapper;
}
