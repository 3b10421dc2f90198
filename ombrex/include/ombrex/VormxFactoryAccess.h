#pragma once
// Lets the module's factories and singleton holder reach the protected constructors and
// destructors of the classes they build and delete.
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxUniquePtr.h"

#define VORMX_FACTORY_FRIENDS                                            \
  template <class VormxBuiltT, class... VormxBuildArgs>                  \
  friend Vormx::SharedPtr<VormxBuiltT> Vormx::BuildSharedPtr(VormxBuildArgs&&...); \
  template <class VormxBuiltT, class... VormxBuildArgs>                  \
  friend VormxBuiltT* Vormx::BuildPtr(VormxBuildArgs&&...);              \
  template <class VormxHeldT>                                            \
  friend class Vormx::UniquePtr;
