#pragma once
// A display set of a part's misc data.
#include "ostrel/quarn/misc_entity_iterator.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct DisplaySet;
}  // namespace ostrel::model

// Stands in for the engine's display set: name, active flag and entity references. Records
// nothing for tests.
class QOBOstMiscDisplaySet {
public:
    QOBOstMiscDisplaySet() = default;
    QOBOstMiscDisplaySet(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                         const ostrel::model::DisplaySet& set);

    QOBOstWString GetName() const;
    bool IsActive() const;
    QOBOstMiscEntityIterator GetEntityIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::DisplaySet* m_set = nullptr;
};

using QOBOstMiscDisplaySetIterator = QOBOstReadOutIterator<QOBOstMiscDisplaySet, ostrel::model::DisplaySet>;
