/*
 * Reads a layer, reached either directly from the part's layer list or by an id that a layer
 * filter names. In the second case the constructor searches the part for the id and may find
 * nothing, leaving m_layer null. That is a valid state: GetID still answers with the id asked for,
 * while the other getters report absence through false or an empty iterator.
 */
#include "ostrel/quarn/misc_layer.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "wide_text.h"

// Two instantiations for one layer class: the element type decides which constructor applies, the
// one taking a Layer or the one taking an id.
template class QOBOstReadOutIterator<QOBOstMiscLayer, ostrel::model::Layer>;
template class QOBOstReadOutIterator<QOBOstMiscLayer, std::int32_t>;

namespace {

// The part's layer of that id, for the layers a filter names.
const ostrel::model::Layer* partLayer(const ostrel::quarn::detail::ReadOutSource* source, std::int32_t id) {
    // A source made for a product structure has no result set, so ids cannot be resolved through
    // it.
    if (source == nullptr || !source->result || !source->result->model) return nullptr;
    for (const ostrel::model::Part& part : source->result->model->parts) {
        // Skips parts other than the one this result was made for, since another part may use the
        // same layer ids. The first match wins if an id occurs twice.
        if (part.reference != source->result->partReference || !part.misc) continue;
        for (const ostrel::model::Layer& layer : part.misc->layers)
            if (layer.id == id) return &layer;
    }
    return nullptr;
}

}  // namespace

QOBOstMiscLayer::QOBOstMiscLayer(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                 const ostrel::model::Layer& layer)
    : m_source(std::move(source)), m_layer(&layer), m_id(layer.id) {}

// The search uses m_source because the parameter has already been moved from; this needs m_source
// to be declared before m_layer, as members are initialised in declaration order. If a filter
// names layer 7 and the part has only 0 and 3, m_layer is null and m_id is 7.
QOBOstMiscLayer::QOBOstMiscLayer(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                 const std::int32_t& id)
    : m_source(std::move(source)), m_layer(partLayer(m_source.get(), id)), m_id(id) {}

std::int32_t QOBOstMiscLayer::GetID() const { return m_id; }

bool QOBOstMiscLayer::GetName(QOBOstWString& name) const {
    if (m_layer == nullptr || !m_layer->name) return false;
    name = ostrel::quarn::utf8ToWide(*m_layer->name);
    return true;
}

// The three outputs are written together or not at all; without a colour they keep the caller's
// values.
bool QOBOstMiscLayer::GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const {
    if (m_layer == nullptr || !m_layer->rgb) return false;
    red = (*m_layer->rgb)[0];
    green = (*m_layer->rgb)[1];
    blue = (*m_layer->rgb)[2];
    return true;
}

bool QOBOstMiscLayer::GetAlpha(std::uint16_t& alpha) const {
    if (m_layer == nullptr || !m_layer->alpha) return false;
    alpha = *m_layer->alpha;
    return true;
}

bool QOBOstMiscLayer::IsCurrent() const { return m_layer != nullptr && m_layer->current; }

QOBOstMiscEntityIterator QOBOstMiscLayer::GetLayerEntityIterator() const {
    return m_layer ? QOBOstMiscEntityIterator(m_source, &m_layer->entities) : QOBOstMiscEntityIterator();
}
