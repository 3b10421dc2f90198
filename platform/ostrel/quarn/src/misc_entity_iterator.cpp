/*
 * Walks a list of entity references held in the model and turns the current one into a
 * QOBOstEntity on request; Next has to be called before the first Current.
 */
#include "ostrel/quarn/misc_entity_iterator.h"

#include "ostrel/model/model_entity.h"
#include "read_out_source.h"

QOBOstMiscEntityIterator::QOBOstMiscEntityIterator(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                   const std::vector<ostrel::model::EntityRef>* entities)
    : m_source(std::move(source)), m_entities(entities) {}

// m_next is one more than the current index, with 0 meaning before the first. For two entities it
// goes 1, 2, 3 and Next answers true, true, false; at 3 it stops growing, so further calls keep
// answering false.
bool QOBOstMiscEntityIterator::Next() {
    if (m_entities == nullptr || m_next > m_entities->size()) return false;
    ++m_next;
    return m_next <= m_entities->size();
}

// Before the first Next, past the end or without a list this gives a default entity. The list test
// comes first, so m_source is used only when there is an element to resolve.
QOBOstEntity QOBOstMiscEntityIterator::Current() const {
    if (m_entities == nullptr || m_next == 0 || m_next > m_entities->size()) return QOBOstEntity();
    return m_source->entities.entity((*m_entities)[m_next - 1]);
}
