#pragma once
// What a block geometry's buffer restores to in the parent's kernel: the bodies and faces, their
// colour attributes and the exchange numbers the block's PMI, misc and feature entities name,
// and per entity of the list its kind, attributes and (for a body) topology and placed corners.
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace zqk {
class ExcBlockGeometry;
}  // namespace zqk

namespace parent {

// One entity of the restored list.
struct RestoredEntity {
    std::string kind;  // the kernel's type name: BODY, QOBCOLLECTION ...
    // Its attributes and those of its faces, as "<kind> <name>=<value>" texts in chain order;
    // exchange numbers are left out (they are in `exchangeNumbers`).
    std::vector<std::string> attributes;
    std::size_t faces = 0, edges = 0, vertices = 0;
    // The body's vertices with its placement applied, in the body's units.
    std::vector<std::array<double, 3>> placedVertices;
};

struct RestoredGeometry {
    bool restored = false;  // the buffer was there and read as a kernel file
    int saveVersion = 0;    // the save version the worker wrote it in
    std::size_t bodies = 0;
    std::size_t faces = 0;
    std::size_t colourAttributes = 0;      // RGB, palette and render attributes on bodies and faces
    std::set<int> exchangeNumbers;         // of the bodies, faces, edges and vertices
    std::vector<RestoredEntity> entities;  // in list order
};

// Restores the buffer's entities on the calling thread (starting the kernel's modeller there
// for the while), reads them and deletes them again.
RestoredGeometry restoreGeometry(const zqk::ExcBlockGeometry& geometry);
// The same for kernel file data (a body of a written model file); not restored when the data
// is no kernel file.
RestoredGeometry restoreGeometry(const std::vector<unsigned char>& kernelData);

}  // namespace parent
