#pragma once
// Stand-in for the framework's description of one argument of a remote function: its name
// and an integer whose meaning belongs to the code that builds remote functions.
#include <cstdint>
#include <string>

struct VormxArgumentInfo {
  std::string name;
  std::int32_t type = 0;
};
