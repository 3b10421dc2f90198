#pragma once
// Sets every field of a record, from its field table down through its sub-records, with
// values a source chooses. The source decides each value and how deep, how long and how
// often present the nested parts are:
//   void next()                          at every value, before it is set
//   bool boolean()
//   template <class T> T integer()       integers and enums alike
//   template <class T> T real()          double or float
//   double coordinate(std::size_t i)     coordinate i of a vector
//   std::pair<std::int32_t, std::int32_t> unitComponent()   dimension and unit number
//   std::wstring text()
//   bool link(int depth)                 whether a shared link gets a record
//   std::size_t count(int depth, std::size_t usual)   elements of a list (usual: 2) or set (1)
//   int patternKind()                    2, 3 or 4: the pattern a pattern link gets
//   bool holeRecord()                    whether a hole feature gets its hole record
#include "zqk_api/exc/records.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace zqk::testing::detail {

template <class T>
concept HasFieldTable = requires {
    T::jsonFields();
};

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

template <class T>
struct IsHoleType : std::false_type {};
template <class T>
struct IsHoleType<ExcMfgFeatureHoleType<T>> : std::true_type {
    using Hole = T;
};

template <class T>
struct IsUnitComponent : std::false_type {};
template <class E>
struct IsUnitComponent<ExcUnitComponent<E>> : std::true_type {};

template <class Source>
class RecordWalk {
public:
    explicit RecordWalk(Source& source) : m_source(source) {}

    template <class T>
    void fillFields(T& record) {
        std::apply([&](const auto&... field) { (fill(record.*(field.member)), ...); }, T::jsonFields());
    }

    template <class T>
    void fill(T& value) {
        m_source.next();
        if constexpr (std::is_same_v<T, bool>) {
            value = m_source.boolean();
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            value = m_source.template integer<T>();
        } else if constexpr (std::is_floating_point_v<T>) {
            value = m_source.template real<T>();
        } else if constexpr (std::is_same_v<T, std::wstring>) {
            value = m_source.text();
        } else if constexpr (IsSharedPtr<T>::value) {
            if (!m_source.link(m_depth)) return;
            nested([&] { value = linked<typename IsSharedPtr<T>::Element>(); });
        } else if constexpr (IsVector<T>::value) {
            fillElements(value, 2, [&](T& list) {
                typename T::value_type element{};
                fill(element);
                list.push_back(std::move(element));
            });
        } else if constexpr (IsArray<T>::value) {
            for (auto& element : value) fill(element);
        } else if constexpr (MapLike<T>) {
            fillElements(value, 1, [&](T& map) {
                typename T::key_type key{};
                typename T::mapped_type mapped{};
                fill(key);
                fill(mapped);
                map.emplace(std::move(key), std::move(mapped));
            });
        } else if constexpr (SetLike<T>) {
            fillElements(value, 1, [&](T& set) {
                typename T::value_type element{};
                fill(element);
                set.insert(std::move(element));
            });
        } else if constexpr (std::is_base_of_v<ExcVectorBase<2>, T> || std::is_base_of_v<ExcVectorBase<3>, T>) {
            for (std::size_t i = 0; i < value.coordinates().size(); ++i) value[i] = m_source.coordinate(i);
        } else if constexpr (IsHoleType<T>::value) {
            fillFields(static_cast<ExcMfgFeatureHole&>(value));
            if (!m_source.holeRecord()) return;
            auto hole = std::make_shared<typename IsHoleType<T>::Hole>();
            fill(*hole);
            value.setHole(hole);
        } else if constexpr (IsUnitComponent<T>::value) {
            const auto [dimension, unit] = m_source.unitComponent();
            value.setDimension(dimension);
            value.setUnit(static_cast<decltype(value.unit())>(unit));
        } else if constexpr (HasFieldTable<T>) {
            fillFields(value);
        } else {
            static_assert(sizeof(T) == 0, "no filler for this type");
        }
    }

private:
    // A list, set or map of as many elements as the source chooses (`usual` is its usual
    // count), each added by `addOne`; left as it is when the source chooses none.
    template <class Container, class AddOne>
    void fillElements(Container& value, std::size_t usual, AddOne addOne) {
        const std::size_t count = m_source.count(m_depth, usual);
        if (count == 0) return;
        nested([&] {
            value.clear();
            for (std::size_t i = 0; i < count; ++i) addOne(value);
        });
    }

    template <class Body>
    void nested(Body&& body) {
        ++m_depth;
        body();
        --m_depth;
    }

    template <class E>
    std::shared_ptr<E> linked() {
        if constexpr (std::is_same_v<E, ExcMfgPattern>) {
            switch (m_source.patternKind()) {
                case 2: return filled<ExcMfgPatternRectangular>();
                case 3: return filled<ExcMfgPatternCircular>();
                default: return filled<ExcMfgPatternUserDefined>();
            }
        } else {
            return filled<E>();
        }
    }

    template <class E>
    std::shared_ptr<E> filled() {
        auto fresh = std::make_shared<E>();
        fill(*fresh);
        return fresh;
    }

    Source& m_source;
    int m_depth = 0;
};

// Every exchange class, each with a maker that fills a fresh record with a source.
template <class Source>
using ExchangeMaker = std::function<std::shared_ptr<IExchangeObject>(Source&)>;

template <class Source, class T>
std::pair<std::wstring, ExchangeMaker<Source>> exchangeMaker() {
    return {T::objName(), [](Source& source) {
                auto object = std::make_shared<T>();
                RecordWalk<Source>(source).fillFields(*object);
                return std::static_pointer_cast<IExchangeObject>(object);
            }};
}

template <class Source>
std::map<std::wstring, ExchangeMaker<Source>> exchangeMakers() {
    return {
        exchangeMaker<Source, ExcProductStructure>(),
        exchangeMaker<Source, ExcBlockGeometry>(),
        exchangeMaker<Source, ExcBlockVisualization>(),
        exchangeMaker<Source, ExcRootAssemblyVisualization>(),
        exchangeMaker<Source, ExcBlockMechanicalData>(),
        exchangeMaker<Source, ExcRootMechanicalData>(),
        exchangeMaker<Source, ExcProgress>(),
        exchangeMaker<Source, ExcStageFinished>(),
        exchangeMaker<Source, ExcMessage>(),
    };
}

}  // namespace zqk::testing::detail
