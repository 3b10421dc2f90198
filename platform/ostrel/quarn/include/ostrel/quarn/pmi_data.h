#pragma once
// The PMI read-out: a part's (GetPMIData of a part result) or the root assembly's (of the
// product-structure data result).
#include "ostrel/quarn/pmi_annotation_set.h"

#include <memory>

namespace ostrel::model {
struct PmiData;
}  // namespace ostrel::model

// Stands in for the engine's PMI data: its annotation sets (none for an empty handle). Records
// for tests: each PMI data handed out counts as one read-out (ostrel::testing::liveReadOuts)
// while it or anything it handed out lives.
class QOBOstPMIData {
public:
    QOBOstPMIData() = default;
    QOBOstPMIData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                  const ostrel::model::PmiData& pmi);

    QOBOstPMIAnnotationSetIterator GetSetIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiData* m_pmi = nullptr;
};
