#pragma once
// How every call of the visualization output runs: counted and failed when a test plans it
// (some also as the writers' script says), then its change on the element under the data's
// lock.
#include "export_call.h"
#include "script_state.h"
#include "visu_output_tree.h"

#include <mutex>
#include <string>

namespace ostrel::quarn::detail {

// Raises QOBOstTeskError (ostrel::kInvalidRequestId) with the call as its request.
[[noreturn]] void refuseVisu(const char* call, const std::string& diagnostic);

// Counts the call and raises the failure a test planned for it (2004). Cheap enough for the
// calls made once per face or polygon.
void passVisuCall(Call& call);

// Runs `change` on the handle's element under its data's lock and answers what it answers;
// raises for a handle that no data handed out.
template <class Element, class Change>
decltype(auto) underLock(const Call& call, const VisuOutputHandle<Element>& handle, Change&& change) {
    const std::shared_ptr<VisuOutputTree>& tree = VisuOutputAccess::tree(handle);
    Element* element = VisuOutputAccess::element(handle);
    if (!tree || element == nullptr) refuseVisu(call.name, "the handle was not handed out by a visualization data");
    const std::lock_guard guard(tree->lock);
    return change(*element);
}

template <class Element, class Change>
decltype(auto) changeVisu(Call& call, const VisuOutputHandle<Element>& handle, Change&& change) {
    passVisuCall(call);
    return underLock(call, handle, change);
}

// The calls made once per node or view also follow the writers' script.
template <class Element, class Change>
decltype(auto) changeVisuScripted(Call& call, const VisuOutputHandle<Element>& handle, Change&& change) {
    runExportCall(call);
    return underLock(call, handle, change);
}

}  // namespace ostrel::quarn::detail
