#pragma once
// The entity references a layer or a display set lists.
#include "ostrel/quarn/entity.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace ostrel::model {
struct EntityRef;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct ReadOutSource;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's entity iterators of the misc read-out: it starts before the
// first reference; Next moves on and answers whether there is one, Current gives it (an
// empty handle before the first Next and past the end).
class QOBOstMiscEntityIterator {
public:
    QOBOstMiscEntityIterator() = default;
    QOBOstMiscEntityIterator(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const std::vector<ostrel::model::EntityRef>* entities);

    bool Next();
    QOBOstEntity Current() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const std::vector<ostrel::model::EntityRef>* m_entities = nullptr;
    std::size_t m_next = 0;  // one past the current reference; 0 before the first
};
