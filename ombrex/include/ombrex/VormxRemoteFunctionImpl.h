#pragma once
// VormxRemoteFunctionImpl: one callable that front ends reach by name. Its wrapper receives
// the caller's result callback and the JSON arguments, and calls back now, later or never.
// The flags and the list of texts are kept for the code that builds remote functions.
#include <string>
#include <vector>

#include "ombrex/OmbrexExport.h"
#include "ombrex/VormxFunction.h"
#include "ombrex/VormxRemoteFuncCallResultImpl.h"
#include "vormwerkcore/VormxArgumentInfo.h"
#include "vormwerkcore/VormxBaseImpl.h"
#include "vormwerkcore/VormxJSON.h"

VormxDeclareHandles(VormxRemoteFunctionImpl);

namespace Vormx {
// The callable of a remote function: (result callback, arguments).
using RemoteFunctionWrapper = Function<void(const RemoteFuncResultCallback&, const VormxJSONObject&)>;

inline constexpr const char* kUnderlyingFunctionNotSetText =
    "[Vormx - RemoteFunctionImpl::Call] Underlying function is not set!";
}  // namespace Vormx

class OMBREX_API VormxRemoteFunctionImpl : public VormxBaseImpl {
  VormxDeclareClass(VormxRemoteFunctionImpl)

      public :
      // Runs the wrapper unless _PreCallCheck refuses the arguments (then nothing happens).
      void Call(const Vormx::RemoteFuncResultCallback& callback, const VormxJSONObject& arguments) const;

  const std::string& GetName() const noexcept { return m_name; }

 protected:
  VormxRemoteFunctionImpl();
  VormxRemoteFunctionImpl(const std::string& name, bool firstFlag, bool secondFlag,
                          const std::vector<VormxArgumentInfo>& arguments, const std::vector<std::string>& texts);
  ~VormxRemoteFunctionImpl() override;

  bool _HasArgument(const std::string& name) const;
  virtual bool _PreCallCheck(const VormxJSONObject& arguments) const;

 private:
  // Code that builds remote functions sets the wrapper through this access.
  friend struct VormxRemoteFunctionAccess;
  void _SetFunctionWrapper(const Vormx::RemoteFunctionWrapper& wrapper);

  bool m_firstFlag = false;
  bool m_secondFlag = false;
  std::string m_name;
  std::vector<VormxArgumentInfo> m_arguments;
  std::vector<std::string> m_texts;
  Vormx::RemoteFunctionWrapper m_wrapper;
};

// The builders' access to the private wrapper setter.
struct VormxRemoteFunctionAccess {
  static void SetFunctionWrapper(VormxRemoteFunctionImpl& function, const Vormx::RemoteFunctionWrapper& wrapper) {
    function._SetFunctionWrapper(wrapper);
  }
};
