#pragma once
// What a body that a writer put into a model file reaches, for tests that check scaling.
#include <vector>

namespace parent {

// The largest absolute vertex coordinate of the bodies in kernel file data, each body's
// placement applied. Restores them on the calling thread (starting the kernel's modeller
// there for the while) and deletes them again; raises std::runtime_error when the data does
// not restore.
double largestCoordinate(const std::vector<unsigned char>& kernelData);

}  // namespace parent
