/*
 * A named signal in shared memory that lets one process wait until another notifies it. open() or
 * create() must succeed first, since wait() and notify() throw while no object is held. Both of
 * them map the object afresh and work under the spin mutex stored inside it, so the signalled byte
 * is the state that the processes share. An instance that created its object also removes the name
 * on close; one that opened it leaves the name alone.
 */
#include "core/frame/shared_synchronizer.h"

#include <sys/mman.h>

#include <cstring>

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/sync/scoped_lock.hpp>

#include "named_object_support.h"
#include "spin_layouts.h"

namespace mp {

namespace bip = boost::interprocess;

namespace {

constexpr const wchar_t* kEmptyName = L"Shared synchronizer name mustn't be empty";
constexpr const wchar_t* kNotInitialized = L"SharedSynchronizer was not initialized";

// Maps the signal; an object smaller than its layout is an error, not a read past its end.
bip::mapped_region mapSignal(bip::shared_memory_object& object) {
    bip::offset_t size = 0;
    object.get_size(size);
    if (size < static_cast<bip::offset_t>(detail::SignalView::kSize))
        throw SharedMemoryException(L"Shared synchronizer object is too small");
    // Only the layout is mapped, with its page filled in at once: every wait and notify maps
    // afresh, so a later page fault would be paid on every operation.
    return bip::mapped_region(object, bip::read_write, 0, detail::SignalView::kSize, nullptr, MAP_POPULATE);
}

}  // namespace

SharedSynchronizer::SharedSynchronizer() = default;

SharedSynchronizer::~SharedSynchronizer() { close(); }

void SharedSynchronizer::open(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    // Opened before close(), so that an open that throws leaves the present object, name and
    // ownership as they were.
    auto object = detail::openLayoutObject(name, detail::SignalView::kSize);
    close();
    m_object = std::move(object);
    m_owned = false;
    m_name = name;
}

void SharedSynchronizer::create(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    auto object = detail::createLayoutObject(name, detail::SignalView::kSize);
    close();
    m_object = std::move(object);
    m_owned = true;
    m_name = name;
}

// Does nothing without an object, so it can be called repeatedly.
void SharedSynchronizer::close() {
    if (!m_object) return;
    m_object.reset();
    if (m_owned) removeSharedObject(m_name);
    m_owned = false;
}

// Zero waits without limit; other values set a deadline, and false means that it passed.
bool SharedSynchronizer::wait(std::uint32_t milliseconds) {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    return detail::guarded([&] {
        bip::mapped_region region = mapSignal(*m_object);
        detail::SignalView signal(region.get_address());
        bip::scoped_lock<detail::SpinMutex> lock(signal.mutex());
        // A notify that came before this wait is still in the byte, so the wait returns at once.
        if (signal.signalled() == 0) {
            if (milliseconds == 0) {
                signal.condition().wait(lock);
            } else {
                const auto deadline = boost::posix_time::microsec_clock::universal_time() +
                                      boost::posix_time::milliseconds(milliseconds);
                if (!signal.condition().timed_wait(lock, deadline)) return false;
            }
        }
        signal.signalled() = 0;
        return true;
    });
}

void SharedSynchronizer::notify() {
    if (!m_object) throw SharedMemoryException(kNotInitialized);
    detail::guarded([&] {
        bip::mapped_region region = mapSignal(*m_object);
        detail::SignalView signal(region.get_address());
        bip::scoped_lock<detail::SpinMutex> lock(signal.mutex());
        // A byte and not a count: two notifies with no wait between them let one later wait
        // through.
        signal.signalled() = 1;
        signal.condition().notify_all();
    });
}

}  // namespace mp
