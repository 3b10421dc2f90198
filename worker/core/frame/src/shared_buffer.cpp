#include "core/frame/shared_buffer.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include <boost/interprocess/mapped_region.hpp>

#include "core/frame/encoding.h"
#include "core/frame/task_protocol.h"
#include "named_object_support.h"

namespace mp {

namespace bip = boost::interprocess;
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

void storeEmpty(bip::shared_memory_object& object) {
    object.truncate(kHeaderBytes);
    bip::mapped_region region(object, bip::read_write);
    std::memset(region.get_address(), 0, kHeaderBytes);
}

}  // namespace

SharedBuffer<wchar_t>::SharedBuffer() = default;

SharedBuffer<wchar_t>::~SharedBuffer() { close(); }

void SharedBuffer<wchar_t>::open(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    auto object = detail::guarded([&] {
        auto opened = std::make_unique<bip::shared_memory_object>(
            bip::open_or_create, detail::libraryName(name).c_str(), bip::read_write, detail::ownerOnly());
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
        auto created = std::make_unique<bip::shared_memory_object>(
            bip::create_only, detail::libraryName(name).c_str(), bip::read_write, detail::ownerOnly());
        storeEmpty(*created);
        return created;
    });
    close();
    m_object = std::move(object);
    m_owned = true;
    m_name = name;
}

void SharedBuffer<wchar_t>::close() {
    if (!m_object) return;
    m_object.reset();
    if (m_owned) removeSharedObject(m_name);
    m_owned = false;
}

std::u16string SharedBuffer<wchar_t>::read() const {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    return detail::guarded([&] {
        std::u16string units;
        if (sizeOf(*m_object) < static_cast<bip::offset_t>(kHeaderBytes)) return units;
        bip::mapped_region region(*m_object, bip::read_write);
        const std::size_t size = region.get_size();
        if (size < kHeaderBytes) return units;
        const auto* bytes = static_cast<const unsigned char*>(region.get_address());
        std::uint64_t count = 0;
        std::memcpy(&count, bytes, sizeof count);
        if (count > (size - kHeaderBytes) / 2) return units;
        units.resize(static_cast<std::size_t>(count));
        std::memcpy(units.data(), bytes + kHeaderBytes, units.size() * 2);
        return units;
    });
}

void SharedBuffer<wchar_t>::writeUnits(const char16_t* units, std::size_t count) {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    if (count == 0) {
        clear();
        return;
    }
    detail::guarded([&] {
        m_object->truncate(static_cast<bip::offset_t>(kHeaderBytes + 2 * count));
        bip::mapped_region region(*m_object, bip::read_write);
        auto* bytes = static_cast<unsigned char*>(region.get_address());
        const std::uint64_t stored = count;
        std::memcpy(bytes, &stored, sizeof stored);
        std::memcpy(bytes + kHeaderBytes, units, 2 * count);
    });
}

void SharedBuffer<wchar_t>::write(const wchar_t* text, std::size_t count) {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    const std::u16string units = wideToUtf16(std::wstring_view(text, count));
    writeUnits(units.data(), units.size());
}

void SharedBuffer<wchar_t>::clear() {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    detail::guarded([&] { storeEmpty(*m_object); });
}

SharedString::~SharedString() = default;

std::wstring SharedString::str() const { return utf16ToWide(read()); }

}  // namespace mp
