#pragma once
// A result of the engine's importers: a copyable handle; copies share one result, which lives
// while any copy does (ostrel::testing::liveResults counts them). A default-constructed result
// is empty and holds nothing.
#include <cstdint>
#include <memory>

namespace ostrel::quarn::detail {
struct ResultData;
}  // namespace ostrel::quarn::detail

// What QOBOstTeskPartImporter answers: one part's mechanical data beside the kernel entities
// it restored into the caller's list. Entity references it hands out resolve to those
// entities only, and to none once they are released.
class QOBOstPartImportResult {
public:
    QOBOstPartImportResult() = default;
    bool IsEmpty() const { return m_data == nullptr; }
    // The id of the reference (in its document) whose part was read; 0 when empty.
    std::uint32_t GetPartReferenceId() const;

private:
    friend struct ostrel::quarn::detail::ResultData;
    std::shared_ptr<const ostrel::quarn::detail::ResultData> m_data;
};
