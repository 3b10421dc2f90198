#pragma once
// A named flag set by the parent. Layout (8 bytes): the value byte, 3 reserved bytes, a
// Boost.Interprocess spin mutex guarding the value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/interprocess/shared_memory_object.hpp>

namespace mp {

template <class T>
class SharedAtomicVariable;

template <>
class SharedAtomicVariable<bool> {
public:
    SharedAtomicVariable();
    virtual ~SharedAtomicVariable();
    SharedAtomicVariable(const SharedAtomicVariable&) = delete;
    SharedAtomicVariable& operator=(const SharedAtomicVariable&) = delete;

    // Opens the object, or creates it (8 zero bytes, owner-only) when absent.
    void open(const std::wstring& name);
    // Parent side: creates the object afresh and owns it.
    void create(const std::wstring& name);
    void close();

    // The value, read under the object's lock (waits for the lock without limit).
    bool get() const;
    // The value, or nothing when the lock could not be taken within `milliseconds`.
    std::optional<bool> tryGet(std::uint32_t milliseconds) const;
    // Parent side: stores the value under the object's lock.
    void set(bool value);

    bool isOpen() const { return m_object != nullptr; }
    const std::wstring& name() const { return m_name; }

private:
    std::unique_ptr<boost::interprocess::shared_memory_object> m_object;
    std::wstring m_name;
    bool m_owned = false;
};

}  // namespace mp
