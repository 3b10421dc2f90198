#pragma once
// A layer filter of a part's misc data.
#include "ostrel/enums/misc_enums.h"
#include "ostrel/quarn/misc_layer.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct LayerFilter;
}  // namespace ostrel::model

// Stands in for the engine's layer filter: its attributes and the ids of the layers it names.
// Records nothing for tests.
class QOBOstMiscLayerFilter {
public:
    QOBOstMiscLayerFilter() = default;
    QOBOstMiscLayerFilter(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                          const ostrel::model::LayerFilter& filter);

    bool GetAttributes(QOBOstWString& name, QOBOstMiscLayerFilterType& type, bool& current) const;
    // The layers the filter names, in its order.
    QOBOstMiscLayerFilterLayerIterator GetLayerIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::LayerFilter* m_filter = nullptr;
};

using QOBOstMiscLayerFilterIterator = QOBOstReadOutIterator<QOBOstMiscLayerFilter, ostrel::model::LayerFilter>;
