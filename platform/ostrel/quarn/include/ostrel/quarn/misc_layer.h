#pragma once
// A layer of a part's misc data.
#include "ostrel/quarn/misc_entity_iterator.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct Layer;
}  // namespace ostrel::model

// Stands in for the engine's layer: a layer of the part, or one that a layer filter names by
// id (the part's layer of that id when there is one, else a layer that has only the id).
// Records nothing for tests.
class QOBOstMiscLayer {
public:
    QOBOstMiscLayer() = default;
    QOBOstMiscLayer(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                    const ostrel::model::Layer& layer);
    QOBOstMiscLayer(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source, const std::int32_t& id);

    std::int32_t GetID() const;
    bool GetName(QOBOstWString& name) const;
    // False leaves the channels alone.
    bool GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetAlpha(std::uint16_t& alpha) const;
    bool IsCurrent() const;
    // Empty for a layer a filter names that the part does not have.
    QOBOstMiscEntityIterator GetLayerEntityIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::Layer* m_layer = nullptr;
    std::int32_t m_id = 0;
};

using QOBOstMiscLayerIterator = QOBOstReadOutIterator<QOBOstMiscLayer, ostrel::model::Layer>;
// The layers a filter names, by id.
using QOBOstMiscLayerFilterLayerIterator = QOBOstReadOutIterator<QOBOstMiscLayer, std::int32_t>;
