#pragma once
// What a block geometry's buffer restores to in the parent's kernel: the bodies and faces, their
// colour attributes and the exchange numbers the block's PMI, misc and feature entities name.
#include <cstddef>
#include <set>

namespace zqk {
class ExcBlockGeometry;
}  // namespace zqk

namespace parent {

struct RestoredGeometry {
    bool restored = false;  // the buffer was there and read as a kernel file
    int saveVersion = 0;    // the save version the worker wrote it in
    std::size_t bodies = 0;
    std::size_t faces = 0;
    std::size_t colourAttributes = 0;  // RGB, palette and render attributes on bodies and faces
    std::set<int> exchangeNumbers;     // of the bodies, faces, edges and vertices
};

// Restores the buffer's entities on the calling thread (starting the kernel's modeller there
// for the while), reads them and deletes them again.
RestoredGeometry restoreGeometry(const zqk::ExcBlockGeometry& geometry);

}  // namespace parent
