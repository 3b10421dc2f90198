/*
 * Collects what a product structure file will hold at its top level: product name, root data and
 * root instances. Each structure gets its own serial, which references and the instances made from
 * them carry along, so that an instance from elsewhere can be recognised and refused.
 */
#include "ostrel/quarn/output_product_structure.h"

#include "export_call.h"
#include "ostrel/quarn/tesk_error.h"
#include "output_data.h"
#include "wide_text.h"

#include <atomic>

using namespace ostrel::quarn::detail;
using ostrel::quarn::utf8ToWide;
using ostrel::quarn::wideToUtf8;

namespace ostrel::quarn::detail {

// Compares serials rather than ids, because two structures may both have a reference with id 1.
void requireSameStructure(const OutputInstanceData& instance, std::uint64_t serial, const char* call) {
    if (instance.structure != serial) {
        throw QOBOstTeskError(ostrel::kInvalidRequestId, utf8ToWide(call), L"",
                              L"the instance places a reference of another structure");
    }
}

}  // namespace ostrel::quarn::detail

QOBOstOutputProductStructure::QOBOstOutputProductStructure() : m_data(std::make_shared<OutputStructureData>()) {
    static std::atomic<std::uint64_t> made{0};
    // Counting starts at 1, so no structure gets the 0 that unfilled data carries. The counter is
    // atomic because structures may be made on several threads.
    m_data->serial = ++made;
}

bool QOBOstOutputProductStructure::SetProductName(const QOBOstWString& name) {
    static Call call("QOBOstOutputProductStructure::SetProductName");
    return changeLocked(call, std::nullopt, *m_data, [&](auto& d) { d.productName = wideToUtf8(name.ToWChar()); });
}

bool QOBOstOutputProductStructure::SetRootMiscData(const QOBOstMiscOutputAsmData& misc) {
    static Call call("QOBOstOutputProductStructure::SetRootMiscData");
    return changeLocked(call, std::nullopt, *m_data, [&](auto& d) { d.misc = OutputAccess::data(misc); });
}

bool QOBOstOutputProductStructure::AddToRoot(const QOBOstOutputPSInstance& instance) {
    static Call call("QOBOstOutputProductStructure::AddToRoot");
    const std::shared_ptr<OutputInstanceData>& added = OutputAccess::data(instance);
    runExportCall(call, added->values.target);
    // Checked before the list is touched, so a refused instance leaves the roots as they were.
    requireSameStructure(*added, m_data->serial, call.name);
    const std::lock_guard guard(m_data->lock);
    // The instance's data is shared, not copied: changes made through its handle after this call
    // still reach the file.
    m_data->roots.push_back(added);
    return true;
}
