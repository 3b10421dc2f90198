/*
 * A boolean shared between processes through a small named memory object that holds the value and
 * the lock guarding it. open or create must come first; get, tryGet and set then each map the
 * object, take its lock, touch the value and let go of both. The handle that created the object
 * removes its name on close.
 */
#include "core/frame/shared_atomic_variable.h"

#include <cstring>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/sync/scoped_lock.hpp>

#include "named_object_support.h"
#include "spin_layouts.h"

namespace mp {

namespace bip = boost::interprocess;

namespace {

constexpr const wchar_t* kEmptyName = L"Shared variable name mustn't be empty";
constexpr const wchar_t* kNotInitialized = L"Shared variable was not initialized";

bip::mapped_region mapFlag(bip::shared_memory_object& object) {
    bip::mapped_region region(object, bip::read_write);
    // Another process may have made the object, so its size is checked before the lock and value
    // inside it are touched.
    if (region.get_size() < detail::FlagView::kSize)
        throw SharedMemoryException(L"Shared variable object is too small");
    return region;
}

}  // namespace

SharedAtomicVariable<bool>::SharedAtomicVariable() = default;

SharedAtomicVariable<bool>::~SharedAtomicVariable() { close(); }

void SharedAtomicVariable<bool>::open(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    // Opens the object or makes it zeroed, which reads as false. It is obtained before close, so a
    // failure leaves the current object in place.
    auto object = detail::openLayoutObject(name, detail::FlagView::kSize);
    close();
    m_object = std::move(object);
    m_owned = false;
    m_name = name;
}

void SharedAtomicVariable<bool>::create(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    auto object = detail::createLayoutObject(name, detail::FlagView::kSize);
    close();
    m_object = std::move(object);
    // Only create makes the handle an owner, and it fails when the name exists, so ownership means
    // the object was made here.
    m_owned = true;
    m_name = name;
}

void SharedAtomicVariable<bool>::close() {
    if (!m_object) return;
    m_object.reset();
    if (m_owned) removeSharedObject(m_name);
    m_owned = false;
}

bool SharedAtomicVariable<bool>::get() const {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    return detail::guarded([&] {
        bip::mapped_region region = mapFlag(*m_object);
        detail::FlagView flag(region.get_address());
        // Declared after the region so that it is destroyed first: the lock lives in the mapped
        // memory and must be released before the unmapping.
        bip::scoped_lock<detail::SpinMutex> lock(flag.mutex());
        return flag.value() != 0;
    });
}

// Like get, but gives up on the lock after the given time and returns nothing, which callers must
// tell apart from a stored false.
std::optional<bool> SharedAtomicVariable<bool>::tryGet(std::uint32_t milliseconds) const {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    return detail::guarded([&]() -> std::optional<bool> {
        bip::mapped_region region = mapFlag(*m_object);
        detail::FlagView flag(region.get_address());
        const auto deadline = boost::posix_time::microsec_clock::universal_time() +
                              boost::posix_time::milliseconds(milliseconds);
        if (!flag.mutex().timed_lock(deadline)) return std::nullopt;
        const bool value = flag.value() != 0;
        // Unlocked by hand since timed_lock was called directly; the value has been copied out
        // before.
        flag.mutex().unlock();
        return value;
    });
}

void SharedAtomicVariable<bool>::set(bool value) {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    detail::guarded([&] {
        bip::mapped_region region = mapFlag(*m_object);
        detail::FlagView flag(region.get_address());
        bip::scoped_lock<detail::SpinMutex> lock(flag.mutex());
        flag.value() = value ? 1 : 0;
    });
}

}  // namespace mp
