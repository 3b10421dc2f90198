#pragma once
// Stand-in for the framework's base of the core's implementation classes: a
// Vormx_BaseClass with an optional hooks registry that the host can give it.
#include <memory>

#include "vormwerkcore/VormxFuncsRegistry.h"
#include "vormwerkcore/Vormx_BaseClass.h"

class VormxBaseImpl : public Vormx_BaseClass {
 public:
  VormxFuncsRegistry* GetHooksRegistry() const noexcept { return m_hooks.get(); }
  void SetHooksRegistry(std::shared_ptr<VormxFuncsRegistry> hooks) { m_hooks = std::move(hooks); }

 private:
  std::shared_ptr<VormxFuncsRegistry> m_hooks;
};
