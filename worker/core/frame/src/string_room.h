#pragma once
// Grows a wide string by room that is not filled first (not part of the public interface).
#include <cstddef>
#include <string>

namespace mp::detail {

// Makes `room` more characters at the end of `text` and hands them to `fill`, which writes
// into them and gives how many it kept; the string ends after those. `fill` must not throw.
using RoomFiller = std::size_t (*)(void* context, wchar_t* room);
void appendInRoom(std::wstring& text, std::size_t room, RoomFiller fill, void* context);

template <class F>
void appendInRoom(std::wstring& text, std::size_t room, F& fill) {
    appendInRoom(
        text, room, [](void* context, wchar_t* at) -> std::size_t { return (*static_cast<F*>(context))(at); }, &fill);
}

}  // namespace mp::detail
