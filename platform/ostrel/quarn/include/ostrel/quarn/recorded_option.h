#pragma once
// What every setter of the stand-in's options classes does: keep the value as given and answer
// true, whatever the value (the engine's checks are not modelled).

namespace ostrel::quarn::detail {

template <class T>
bool recordOption(T& member, const T& value) {
    member = value;
    return true;
}

}  // namespace ostrel::quarn::detail
