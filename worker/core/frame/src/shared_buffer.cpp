/*
 * Shares a text between processes in a named memory object: a header that starts with a 64-bit
 * count, then that many UTF-16 units. Each write resizes the object to fit its text exactly, and
 * each read asks for the current size and maps it anew, so handles need not be told of a change.
 * An empty text is a header with count 0. open or create must come before any access, and only the
 * creating handle removes the name. Nothing here locks the object, so reads and writes must be
 * kept apart by other means.
 */
#include "core/frame/shared_buffer.h"

#include <sys/mman.h>

#include <bit>
#include <cstdint>
#include <cstring>

#include <boost/interprocess/mapped_region.hpp>

#include "core/frame/encoding.h"
#include "core/frame/task_protocol.h"
#include "named_object_support.h"

namespace mp {

namespace bip = boost::interprocess;
// The count and units are copied in the machine's own byte order, so the stored layout holds only
// on a little-endian one.
static_assert(std::endian::native == std::endian::little, "the layouts are little-endian");

namespace {

constexpr std::size_t kHeaderBytes = task_protocol::kStringHeaderBytes;
constexpr const wchar_t* kEmptyName = L"Shared variable name mustn't be empty";
constexpr const wchar_t* kNotInitialized = L"Shared buffer was not initialized";

bip::offset_t sizeOf(const bip::shared_memory_object& object) {
    bip::offset_t size = 0;
    object.get_size(size);
    return size;
}

// Maps the whole object, set to exactly `bytes` first. The size is changed only when it
// differs: the text's length follows the text, but resizing costs a call into the system.
bip::mapped_region mapResized(bip::shared_memory_object& object, std::size_t bytes) {
    // This shrinks as well as grows: after a text of 5 units the object is the header plus 10
    // bytes, whatever it held before.
    if (sizeOf(object) != static_cast<bip::offset_t>(bytes)) object.truncate(static_cast<bip::offset_t>(bytes));
    // Every page is written at once, so it is filled in by the mapping rather than faulted in.
    return bip::mapped_region(object, bip::read_write, 0, bytes, nullptr, MAP_POPULATE);
}

void storeCount(void* address, std::uint64_t count) { std::memcpy(address, &count, sizeof count); }

// Sets the object to `units` units and lets `fill` write them in place.
template <class Fill>
void storeText(bip::shared_memory_object& object, std::size_t units, Fill fill) {
    // The object must have its final size before it is mapped, so the unit count has to be known
    // up front; `fill` must write no more than `units` units.
    bip::mapped_region region = mapResized(object, kHeaderBytes + 2 * units);
    auto* bytes = static_cast<unsigned char*>(region.get_address());
    storeCount(bytes, units);
    fill(reinterpret_cast<char16_t*>(bytes + kHeaderBytes));
}

void storeEmpty(bip::shared_memory_object& object) {
    bip::mapped_region region = mapResized(object, kHeaderBytes);
    storeCount(region.get_address(), 0);
}

}  // namespace

SharedBuffer<wchar_t>::SharedBuffer() = default;

SharedBuffer<wchar_t>::~SharedBuffer() { close(); }

void SharedBuffer<wchar_t>::open(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    auto object = detail::guarded([&] {
        auto opened = std::make_unique<bip::shared_memory_object>(
            bip::open_or_create, detail::libraryName(name).c_str(), bip::read_write, detail::ownerOnly());
        // Size 0 means the object was just made, so it gets an empty text. An object with a size
        // keeps the text it already holds.
        if (sizeOf(*opened) == 0) storeEmpty(*opened);
        return opened;
    });
    close();
    m_object = std::move(object);
    m_owned = false;
    m_name = name;
}

void SharedBuffer<wchar_t>::create(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    auto object = detail::guarded([&] {
        auto created = std::make_unique<bip::shared_memory_object>(bip::create_only, detail::libraryName(name).c_str(),
                                                                   bip::read_write, detail::ownerOnly());
        storeEmpty(*created);
        return created;
    });
    // The previous object is released only after the new one is ready, so an exception above
    // leaves this handle unchanged.
    close();
    m_object = std::move(object);
    m_owned = true;
    m_name = name;
}

void SharedBuffer<wchar_t>::close() {
    if (!m_object) return;
    // The handle goes before the name. A second close finds no object and does nothing.
    m_object.reset();
    if (m_owned) removeSharedObject(m_name);
    m_owned = false;
}

std::u16string SharedBuffer<wchar_t>::read() const {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    return detail::guarded([&] {
        std::u16string units;
        const bip::offset_t size = sizeOf(*m_object);
        // Too short to hold a header: read as an empty text rather than an error.
        if (size < static_cast<bip::offset_t>(kHeaderBytes)) return units;
        bip::mapped_region region(*m_object, bip::read_write, 0, static_cast<std::size_t>(size), nullptr, MAP_POPULATE);
        const auto* bytes = static_cast<const unsigned char*>(region.get_address());
        std::uint64_t count = 0;
        std::memcpy(&count, bytes, sizeof count);
        // The count comes from shared memory, so it is held against the real size before it is
        // used. With 10 bytes behind the header at most 5 units are accepted, and a count of 6
        // gives an empty text. Dividing the size instead of doubling the count avoids overflow.
        if (count > (static_cast<std::uint64_t>(size) - kHeaderBytes) / 2) return units;
        units.resize(static_cast<std::size_t>(count));
        std::memcpy(units.data(), bytes + kHeaderBytes, units.size() * 2);
        return units;
    });
}

void SharedBuffer<wchar_t>::writeUnits(const char16_t* units, std::size_t count) {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    // No units means no text to copy, so the object shrinks to its header.
    if (count == 0) {
        clear();
        return;
    }
    detail::guarded([&] { storeText(*m_object, count, [&](char16_t* at) { std::memcpy(at, units, 2 * count); }); });
}

void SharedBuffer<wchar_t>::write(const wchar_t* text, std::size_t count) {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    const std::wstring_view view(text, count);
    // A first pass counts the units, since a character beyond the 16-bit range takes two and the
    // object is sized before encoding. The same view is then encoded, so both passes must agree on
    // the length.
    const std::size_t units = utf16Length(view);
    if (units == 0) {
        clear();
        return;
    }
    // Encoded straight into the object.
    detail::guarded([&] { storeText(*m_object, units, [&](char16_t* at) { Utf16Encoder(view).fill(at, units); }); });
}

void SharedBuffer<wchar_t>::clear() {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    detail::guarded([&] { storeEmpty(*m_object); });
}

SharedString::~SharedString() = default;

// Reads a fresh copy on each call, so two calls can differ when another handle writes in between.
std::wstring SharedString::str() const { return utf16ToWide(read()); }

}  // namespace mp
