#include "string_room.h"

// Built as C++23 (see CMakeLists.txt): only from then on can a string grow without writing
// every new character twice.
namespace mp::detail {

void appendInRoom(std::wstring& text, std::size_t room, RoomFiller fill, void* context) {
    const std::size_t kept = text.size();
#if defined(__cpp_lib_string_resize_and_overwrite)
    text.resize_and_overwrite(kept + room,
                              [&](wchar_t* data, std::size_t) { return kept + fill(context, data + kept); });
#else
    text.resize(kept + room);
    text.resize(kept + fill(context, text.data() + kept));
#endif
}

}  // namespace mp::detail
