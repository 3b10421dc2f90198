/*
 * Builds records with predictable non-default values. The record walk calls next() before it sets
 * a value, and FillerValues derives numbers and texts from the counter that this moves, while
 * booleans, enums and unit components are fixed.
 */
#include "zqk_api/testing/record_filler.h"

#include "record_walk.h"

#include <string>
#include <type_traits>

namespace zqk::testing {
namespace {

constexpr int kMaxDepth = 3;

// Each value from a counter that moves at every value, so that no two fields share one;
// two elements per list, one per set and map, links filled three levels deep.
class FillerValues {
public:
    void next() { ++m_seed; }
    bool boolean() const { return true; }
    template <class T>
    T integer() const {
        if constexpr (std::is_same_v<T, ExcFullSubentPath::ESubentType>) return ExcFullSubentPath::ESubentType::Face;
        else if constexpr (std::is_enum_v<T>) return static_cast<T>(2);
        else return static_cast<T>(40 + m_seed % 50);
    }
    template <class T>
    T real() const {
        return static_cast<T>(0.5 + m_seed);
    }
    // The index keeps the coordinates of one vector apart: at counter 2 they are 3.25, 4.5 and
    // 5.75.
    double coordinate(std::size_t i) const { return 1.25 * static_cast<double>(i + 1) + m_seed; }
    std::wstring text() const { return L"text \u00fc\u20ac \"q\" " + std::to_wstring(m_seed); }
    bool link(int depth) const { return depth < kMaxDepth; }
    std::size_t count(int depth, std::size_t usual) const { return depth < kMaxDepth ? usual : 0; }
    // The record walk takes 3 as the circular pattern.
    int patternKind() const { return 3; }
    bool holeRecord() const { return true; }
    std::pair<std::int32_t, std::int32_t> unitComponent() const { return {-2, 3}; }

private:
    int m_seed = 1;
};

const std::map<std::wstring, detail::ExchangeMaker<FillerValues>>& makers() {
    static const auto all = detail::exchangeMakers<FillerValues>();
    return all;
}

}  // namespace

std::shared_ptr<IExchangeObject> makeFilledObject(const std::wstring& className) {
    auto it = makers().find(className);
    if (it == makers().end()) return nullptr;
    // A new counter for each call makes repeated calls for one class fill in the same values.
    FillerValues values;
    return it->second(values);
}

std::vector<std::wstring> filledClassNames() {
    std::vector<std::wstring> names;
    for (const auto& [name, make] : makers()) names.push_back(name);
    return names;
}

}  // namespace zqk::testing
