#pragma once
// Stand-in for the framework's set of argument/result converters of remote functions. The
// communication core only stores it and hands it out; the stand-in carries a name so tests
// can tell sets apart.
#include <string>
#include <utility>

#include "vormwerkcore/VormxBaseImpl.h"

class VormxRemoteFuncBasicConverters : public VormxBaseImpl {
 public:
  explicit VormxRemoteFuncBasicConverters(std::string name = {}) : m_name(std::move(name)) {}
  const std::string& GetName() const noexcept { return m_name; }

 private:
  std::string m_name;
};
