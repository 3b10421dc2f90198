#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "export_fixture.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

namespace zqk::ostrel::quarn::testing {

double largestCoordinate(const ::ostrel::model::Body& body) {
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST entities;
    if (!api_restore_entity_list_from_buffer(body.kernel.bytes.data(), body.kernel.bytes.size(), entities).ok())
        throw std::runtime_error("a written body does not restore");
    double largest = 0;
    for (int i = 0; i < entities.count(); ++i) {
        if (!is_BODY(entities[i])) continue;
        const auto* restored = static_cast<const BODY*>(entities[i]);
        for (const VERTEX* vertex : restored->vertices()) {
            QOBposition position = vertex->position();
            if (restored->transform()) position = position * restored->transform()->transform();
            largest = std::max({largest, std::abs(position.x()), std::abs(position.y()), std::abs(position.z())});
        }
    }
    api_del_entity_list(entities);
    return largest;
}

}  // namespace zqk::ostrel::quarn::testing
