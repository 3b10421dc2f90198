#include "zqk_api/testing/record_filler.h"

#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"

#include <sstream>
#include <type_traits>

namespace zqk::testing {
namespace {

constexpr int kMaxDepth = 3;

struct Filler {
    int seed = 1;
    int depth = 0;
};

template <class T>
void fill(T& value, Filler& f);

template <class T>
concept HasFieldTable = requires {
    T::jsonFields();
};

template <class T>
void fillFields(T& record, Filler& f) {
    std::apply([&](const auto&... field) { (fill(record.*(field.member), f), ...); }, T::jsonFields());
}

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsArray : std::false_type {};
template <class T, std::size_t N>
struct IsArray<std::array<T, N>> : std::true_type {};

template <class T>
concept SetLike = requires(T s, typename T::value_type v) {
    typename T::key_compare;
    s.insert(v);
}
&&std::is_same_v<typename T::key_type, typename T::value_type>;

template <class T>
concept MapLike = requires {
    typename T::mapped_type;
};

template <std::size_t N>
void fillVector(ExcVectorBase<N>& v, Filler& f) {
    for (std::size_t i = 0; i < N; ++i) v[i] = 1.25 * static_cast<double>(i + 1) + f.seed;
}

template <class T>
void fillHoleType(ExcMfgFeatureHoleType<T>& feature, Filler& f) {
    fillFields(static_cast<ExcMfgFeatureHole&>(feature), f);
    auto hole = std::make_shared<T>();
    fill(*hole, f);
    feature.setHole(hole);
}

template <class T>
struct IsHoleType : std::false_type {};
template <class T>
struct IsHoleType<ExcMfgFeatureHoleType<T>> : std::true_type {};

template <class T>
struct IsUnitComponent : std::false_type {};
template <class E>
struct IsUnitComponent<ExcUnitComponent<E>> : std::true_type {};

template <class T>
void fill(T& value, Filler& f) {
    ++f.seed;
    if constexpr (std::is_same_v<T, bool>) {
        value = true;
    } else if constexpr (std::is_same_v<T, ExcFullSubentPath::ESubentType>) {
        value = ExcFullSubentPath::ESubentType::Face;
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(2);
    } else if constexpr (std::is_integral_v<T>) {
        value = static_cast<T>(40 + f.seed % 50);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(0.5 + f.seed);
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        value = L"text \u00fc\u20ac \"q\" " + std::to_wstring(f.seed);
    } else if constexpr (IsSharedPtr<T>::value) {
        using E = typename IsSharedPtr<T>::Element;
        if (f.depth >= kMaxDepth) return;
        ++f.depth;
        if constexpr (std::is_same_v<E, ExcMfgPattern>) {
            auto pattern = std::make_shared<ExcMfgPatternCircular>();
            fill(*pattern, f);
            value = pattern;
        } else {
            auto fresh = std::make_shared<E>();
            fill(*fresh, f);
            value = fresh;
        }
        --f.depth;
    } else if constexpr (IsVector<T>::value) {
        if (f.depth >= kMaxDepth) return;
        ++f.depth;
        value.clear();
        for (int i = 0; i < 2; ++i) {
            typename T::value_type element{};
            fill(element, f);
            value.push_back(std::move(element));
        }
        --f.depth;
    } else if constexpr (IsArray<T>::value) {
        for (auto& element : value) fill(element, f);
    } else if constexpr (MapLike<T>) {
        if (f.depth >= kMaxDepth) return;
        ++f.depth;
        typename T::key_type key{};
        typename T::mapped_type mapped{};
        fill(key, f);
        fill(mapped, f);
        value.clear();
        value.emplace(std::move(key), std::move(mapped));
        --f.depth;
    } else if constexpr (SetLike<T>) {
        if (f.depth >= kMaxDepth) return;
        ++f.depth;
        typename T::value_type element{};
        fill(element, f);
        value.clear();
        value.insert(std::move(element));
        --f.depth;
    } else if constexpr (std::is_base_of_v<ExcVectorBase<2>, T>) {
        fillVector<2>(value, f);
    } else if constexpr (std::is_base_of_v<ExcVectorBase<3>, T>) {
        fillVector<3>(value, f);
    } else if constexpr (IsHoleType<T>::value) {
        fillHoleType(value, f);
    } else if constexpr (IsUnitComponent<T>::value) {
        value.setDimension(-2);
        value.setUnit(static_cast<decltype(value.unit())>(3));
    } else if constexpr (HasFieldTable<T>) {
        fillFields(value, f);
    } else {
        static_assert(sizeof(T) == 0, "no filler for this type");
    }
}

using Maker = std::function<std::shared_ptr<IExchangeObject>()>;

template <class T>
std::pair<std::wstring, Maker> maker() {
    return {T::objName(), [] {
                auto object = std::make_shared<T>();
                Filler f;
                fillFields(*object, f);
                return std::static_pointer_cast<IExchangeObject>(object);
            }};
}

const std::map<std::wstring, Maker>& makers() {
    static const std::map<std::wstring, Maker> all = {
        maker<ExcProductStructure>(),
        maker<ExcBlockGeometry>(),
        maker<ExcBlockVisualization>(),
        maker<ExcRootAssemblyVisualization>(),
        maker<ExcBlockMechanicalData>(),
        maker<ExcRootMechanicalData>(),
        maker<ExcProgress>(),
        maker<ExcStageFinished>(),
        maker<ExcMessage>(),
    };
    return all;
}

}  // namespace

std::shared_ptr<IExchangeObject> makeFilledObject(const std::wstring& className) {
    auto it = makers().find(className);
    return it == makers().end() ? nullptr : it->second();
}

std::vector<std::wstring> filledClassNames() {
    std::vector<std::wstring> names;
    for (const auto& [name, make] : makers()) names.push_back(name);
    return names;
}

}  // namespace zqk::testing
