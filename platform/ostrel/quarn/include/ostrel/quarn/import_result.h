#pragma once
// What every result of the engine's importers shares: a copyable handle; copies share one
// result, which lives while any copy does (ostrel::testing::liveResults counts them). A
// default-constructed result is empty and holds nothing.
#include <memory>

namespace ostrel::quarn::detail {
struct ResultData;
}  // namespace ostrel::quarn::detail

class QOBOstImportResult {
public:
    bool IsEmpty() const { return m_data == nullptr; }

protected:
    QOBOstImportResult() = default;

private:
    friend struct ostrel::quarn::detail::ResultData;
    std::shared_ptr<const ostrel::quarn::detail::ResultData> m_data;
};
