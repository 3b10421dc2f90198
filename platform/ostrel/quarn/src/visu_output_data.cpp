/*
 * Holds the starting points of the visualization output: the data object creates the tree, and
 * scene roots and views are added to it as handles that share that tree. The two functions that
 * raise errors for the output calls are also defined here.
 */
#include "ostrel/quarn/visu_output_data.h"

#include "ostrel/quarn/tesk_error.h"
#include "visu_output_call.h"
#include "wide_text.h"

namespace ostrel::quarn::detail {

void refuseVisu(const char* call, const std::string& diagnostic) {
    throw QOBOstTeskError(ostrel::kInvalidRequestId, utf8ToWide(call), L"", utf8ToWide(diagnostic));
}

void passVisuCall(Call& call) {
    // The throw comes before the caller takes the lock or changes anything, so a planned failure
    // leaves the tree as it was.
    if (ostrel::detail::shouldFail(call.site)) {
        throw QOBOstTeskError(ostrel::kInjectedFailureId, utf8ToWide(call.name), L"", L"failure requested by a test");
    }
}

}  // namespace ostrel::quarn::detail

using namespace ostrel::quarn::detail;

QOBOstVisuOutputData::QOBOstVisuOutputData() : m_tree(std::make_shared<VisuOutputTree>()) {}

bool QOBOstVisuOutputData::SetUnits(QOBOstLengthUnitType units) {
    static Call call("QOBOstVisuOutputData::SetUnits");
    passVisuCall(call);
    const std::lock_guard guard(m_tree->lock);
    m_tree->units = static_cast<std::int32_t>(units);
    return true;
}

QOBOstVisuOutputNode QOBOstVisuOutputData::AddSceneRoot() {
    static Call call("QOBOstVisuOutputData::AddSceneRoot");
    runExportCall(call);
    const std::lock_guard guard(m_tree->lock);
    // The handle keeps this element's address, which relies on the container not moving its
    // elements when more roots are added.
    VisuNodeBuild& root = m_tree->scene.emplace_back();
    return QOBOstVisuOutputNode(m_tree, &root);
}

QOBOstVisuOutputView QOBOstVisuOutputData::AddView() {
    static Call call("QOBOstVisuOutputData::AddView");
    runExportCall(call);
    const std::lock_guard guard(m_tree->lock);
    return QOBOstVisuOutputView(m_tree, &m_tree->views.emplace_back());
}
