#pragma once
// One component of a material-property unit: when the engine reports it, a fresh exchange
// component with its dimension and translated unit.
#include "zqk_api/exc/unit_component.h"

#include <cstdint>
#include <memory>

namespace zqk::ostrel::quarn {

// `read(dimension, engineUnit)` asks the engine (both preset to 0); null when it reports none.
template <class ZqkUnit, class EngineUnit, class Read, class Translate>
std::shared_ptr<ExcUnitComponent<ZqkUnit>> readUnitComponent(Read read, Translate translate) {
    std::int32_t dimension = 0;
    auto engineUnit = static_cast<EngineUnit>(0);
    if (!read(dimension, engineUnit)) return nullptr;
    auto component = std::make_shared<ExcUnitComponent<ZqkUnit>>();
    component->setDimension(dimension);
    component->setUnit(translate(engineUnit));
    return component;
}

}  // namespace zqk::ostrel::quarn
