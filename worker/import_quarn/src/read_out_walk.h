#pragma once
// How the PMI and manufacturing converters walk the engine's read-out: each element of an
// iterator in the engine's order, a fresh record per element filled by the converter's
// overload for it, and the engine's float and double tuples as exchange vectors.
#include "zqk_api/exc/common.h"

#include <memory>
#include <utility>

namespace zqk::ostrel::quarn {

// Next then Current until Next answers false; each element into a fresh Record, then add.
template <class Record, class Converter, class Iterator, class Add>
void convertEach(Converter& converter, Iterator elements, Add add) {
    while (elements.Next()) {
        auto record = std::make_shared<Record>();
        converter.process(elements.Current(), record);
        add(std::move(record));
    }
}

// Each element of the iterator handed to `use` as it comes.
template <class Iterator, class Use>
void forEach(Iterator elements, Use use) {
    while (elements.Next()) use(elements.Current());
}

template <class T>
ExcVector2d toVector2d(const T (&values)[2]) {
    return ExcVector2d(static_cast<double>(values[0]), static_cast<double>(values[1]));
}

template <class T>
ExcVector3d toVector3d(const T (&values)[3]) {
    return ExcVector3d(static_cast<double>(values[0]), static_cast<double>(values[1]), static_cast<double>(values[2]));
}

}  // namespace zqk::ostrel::quarn
