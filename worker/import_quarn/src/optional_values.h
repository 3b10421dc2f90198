#pragma once
// The engine's optional values: a getter that fills its out value and answers whether the
// value exists. The record's setter is called only for a value that exists.
#include "ostrel/quarn/wstring.h"
#include "zqk_api/exc/common.h"

#include <functional>

namespace zqk::ostrel::quarn {

template <class Engine, class Getter, class Record, class Setter>
void copyOptionalDouble(const Engine& engine, Getter getter, Record& record, Setter setter) {
    double value = 0.0;
    if (std::invoke(getter, engine, value)) std::invoke(setter, record, value);
}

template <class Engine, class Getter, class Record, class Setter>
void copyOptionalText(const Engine& engine, Getter getter, Record& record, Setter setter) {
    QOBOstWString value;
    if (std::invoke(getter, engine, value)) std::invoke(setter, record, value.ToWChar());
}

// A double triple, preset as the engine presets it.
template <class Engine, class Getter, class Record, class Setter>
void copyOptionalVector(const Engine& engine, Getter getter, Record& record, Setter setter, const ExcVector3d& preset) {
    double value[3] = {preset[0], preset[1], preset[2]};
    if (std::invoke(getter, engine, value)) std::invoke(setter, record, ExcVector3d(value[0], value[1], value[2]));
}

}  // namespace zqk::ostrel::quarn
