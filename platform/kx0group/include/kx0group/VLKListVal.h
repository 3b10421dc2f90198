/*
 * A thin wrapper over a vector: subscripts pass a range check that shifts them to the vector's
 * zero-based positions, while iteration goes straight to the vector.
 */
#pragma once
// The framework's value lists, indexed from 1.
#include <stdexcept>
#include <utility>
#include <vector>

template <class T>
class VLKListVal {
public:
    VLKListVal() = default;
    VLKListVal(std::initializer_list<T> items) : items_(items) {}
    // May reallocate, so references and iterators obtained earlier can dangle.
    void Append(T item) { items_.push_back(std::move(item)); }
    int Size() const { return static_cast<int>(items_.size()); }
    // 1-based; out-of-range is a programming error and throws.
    T& operator[](int index) { return items_.at(checked(index)); }
    const T& operator[](int index) const { return items_.at(checked(index)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    // With three items, 1 to 3 become 0 to 2, while 0 and 4 throw; an empty list rejects every
    // index.
    size_t checked(int index) const {
        if (index < 1 || index > Size()) throw std::out_of_range("VLKListVal index");
        return static_cast<size_t>(index - 1);
    }
    std::vector<T> items_;
};

// The alias needs only this declaration; using the list's members needs the complete class.
class VLKUnicodeString;
using VLKListValVLKUnicodeString = VLKListVal<VLKUnicodeString>;
