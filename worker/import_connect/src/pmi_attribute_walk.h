#pragma once
// The attributes of a carrier's chain that are exactly of one PMI kind (a derived kind is
// left to its own converter).
#include "tesk/entity.h"

namespace zqk::ostrel::connect::detail {

template <class Kind, class Visit>
void forEachExactly(const ENTITY* carrier, int type, bool (*kindTest)(const ENTITY*), Visit visit) {
    if (!carrier) return;
    for (ATTRIB* attribute = carrier->attrib(); attribute; attribute = attribute->next()) {
        if (attribute->identity(0) != type || !kindTest(attribute)) continue;
        if (const auto* kind = dynamic_cast<const Kind*>(attribute)) visit(*kind);
    }
}

}  // namespace zqk::ostrel::connect::detail
