/*
 * Restores kernel data from memory and finds how far its bodies reach from the origin, as the
 * largest absolute vertex coordinate.
 */
#include "parent/written_bodies.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

namespace parent {

double largestCoordinate(const std::vector<unsigned char>& kernelData) {
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST entities;
    if (!api_restore_entity_list_from_buffer(kernelData.data(), kernelData.size(), entities).ok())
        throw std::runtime_error("the kernel data does not restore");
    // Stays 0 when the data holds no body or no vertex.
    double largest = 0;
    for (int i = 0; i < entities.count(); ++i) {
        if (!is_BODY(entities[i])) continue;
        const auto* body = static_cast<const BODY*>(entities[i]);
        for (const VERTEX* vertex : body->vertices()) {
            QOBposition position = vertex->position();
            // The body's transform is applied first, so a small box moved far away counts with its
            // placed coordinates.
            if (body->transform()) position = position * body->transform()->transform();
            largest = std::max({largest, std::abs(position.x()), std::abs(position.y()), std::abs(position.z())});
        }
    }
    api_del_entity_list(entities);
    return largest;
}

}  // namespace parent
