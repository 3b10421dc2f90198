#pragma once
// A named auto-reset signal that wakes every waiter. Layout (20 bytes): the signalled byte,
// 3 reserved bytes, a Boost.Interprocess spin mutex, a spin condition.
#include <cstdint>
#include <memory>
#include <string>

#include <boost/interprocess/shared_memory_object.hpp>

namespace mp {

class SharedSynchronizer {
public:
    SharedSynchronizer();
    virtual ~SharedSynchronizer();
    SharedSynchronizer(const SharedSynchronizer&) = delete;
    SharedSynchronizer& operator=(const SharedSynchronizer&) = delete;

    // Opens the object, or creates it (20 zero bytes, owner-only) when absent.
    void open(const std::wstring& name);
    // Parent side: creates the object afresh and owns it.
    void create(const std::wstring& name);
    void close();

    // Takes the signal; waits at most `milliseconds` (0: no limit). False on time-out.
    bool wait(std::uint32_t milliseconds);
    // Sets the signal and wakes every waiter.
    void notify();

    bool isOpen() const { return m_object != nullptr; }
    const std::wstring& name() const { return m_name; }

private:
    std::unique_ptr<boost::interprocess::shared_memory_object> m_object;
    std::wstring m_name;
    bool m_owned = false;
};

}  // namespace mp
