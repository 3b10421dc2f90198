#pragma once
// The knowledge engine's boolean, as its interfaces answer it.

namespace VLKCke {

class Boolean {
public:
    constexpr explicit Boolean(int value = 0) : value_(value != 0) {}
    constexpr bool operator==(const Boolean& other) const { return value_ == other.value_; }
    constexpr bool operator!=(const Boolean& other) const { return value_ != other.value_; }

private:
    bool value_;
};

inline constexpr Boolean True{1};
inline constexpr Boolean False{0};

}  // namespace VLKCke
