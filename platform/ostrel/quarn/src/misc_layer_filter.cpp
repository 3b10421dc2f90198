/*
 * Reads one layer filter of the model, giving its name, type and current flag in one call and the
 * layers it names through an iterator.
 */
#include "ostrel/quarn/misc_layer_filter.h"

#include "ostrel/model/model_misc.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstMiscLayerFilter, ostrel::model::LayerFilter>;

QOBOstMiscLayerFilter::QOBOstMiscLayerFilter(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                             const ostrel::model::LayerFilter& filter)
    : m_source(std::move(source)), m_filter(&filter) {}

// Answers true whenever elementOf gives back a filter, as these three attributes are not optional
// in the model, unlike a layer's name or colour.
bool QOBOstMiscLayerFilter::GetAttributes(QOBOstWString& name, QOBOstMiscLayerFilterType& type, bool& current) const {
    const ostrel::model::LayerFilter& filter = elementOf(m_filter, "QOBOstMiscLayerFilter::GetAttributes");
    name = ostrel::quarn::utf8ToWide(filter.name);
    type = static_cast<QOBOstMiscLayerFilterType>(filter.type);
    current = filter.current;
    return true;
}

// The filter stores layer ids, not layers. Each id is looked up only when a QOBOstMiscLayer is
// built from it, so a layer handed out here may have an id and no further data.
QOBOstMiscLayerFilterLayerIterator QOBOstMiscLayerFilter::GetLayerIterator() const {
    return {m_source, &elementOf(m_filter, "QOBOstMiscLayerFilter::GetLayerIterator").layerIds};
}
