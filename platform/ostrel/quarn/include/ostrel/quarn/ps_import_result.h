#pragma once
// A result of the engine's importers: a copyable handle; copies share one result, which lives
// while any copy does (ostrel::testing::liveResults counts them). A default-constructed result
// is empty and holds nothing.
#include "ostrel/quarn/wstring_iterator.h"

#include <cstdint>
#include <memory>

namespace ostrel::quarn::detail {
struct ResultData;
}  // namespace ostrel::quarn::detail

// What QOBOstProductStructureImporter answers: the files of the structure it did not find.
class QOBOstPSImportResult {
public:
    QOBOstPSImportResult() = default;
    QOBOstWStringIterator GetMissingFileIterator() const;
    bool IsEmpty() const { return m_data == nullptr; }

private:
    friend struct ostrel::quarn::detail::ResultData;
    std::shared_ptr<const ostrel::quarn::detail::ResultData> m_data;
};
