#pragma once
// A named wide text in shared memory. Layout: a 64-bit little-endian count of UTF-16 units,
// then the units (UTF-16LE, no terminator). After a write of n units the object is exactly
// 8 + 2n bytes. It has no lock: the command/result protocol gives it one writer at a time.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <boost/interprocess/shared_memory_object.hpp>

namespace mp {

template <class T>
class SharedBuffer;

template <>
class SharedBuffer<wchar_t> {
public:
    SharedBuffer();
    virtual ~SharedBuffer();
    SharedBuffer(const SharedBuffer&) = delete;
    SharedBuffer& operator=(const SharedBuffer&) = delete;

    // Opens the object, or creates it (8 bytes, count 0, owner-only) when absent.
    void open(const std::wstring& name);
    // Parent side: creates the object afresh (it must not exist) and owns it: closing removes it.
    void create(const std::wstring& name);
    void close();

    // The content as UTF-16 units; empty when the object is shorter than 8 bytes or its count
    // does not fit its size.
    std::u16string read() const;
    void write(const wchar_t* text, std::size_t count);
    void write(std::wstring_view text) { write(text.data(), text.size()); }
    void writeUnits(const char16_t* units, std::size_t count);
    void clear();

    bool isOpen() const { return m_object != nullptr; }
    const std::wstring& name() const { return m_name; }
    bool owned() const { return m_owned; }

protected:
    std::unique_ptr<boost::interprocess::shared_memory_object> m_object;
    std::wstring m_name;
    bool m_owned = false;
};

class SharedString : public SharedBuffer<wchar_t> {
public:
    ~SharedString() override;
    // The content as a wide text (an unpaired surrogate becomes U+FFFD).
    std::wstring str() const;
};

}  // namespace mp
