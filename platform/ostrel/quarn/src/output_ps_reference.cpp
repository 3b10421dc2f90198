/*
 * Registers a reference under its id in a product structure and collects its content: name, data,
 * child instances, part and orientation. The constructor puts the shared data into the structure's
 * map, so whatever the setters store afterwards is found by the writer. Instances are accepted
 * when they come from the same structure. Whether the result is a valid tree is decided at
 * writing.
 */
#include "ostrel/quarn/output_ps_reference.h"

#include "export_call.h"
#include "ostrel/quarn/output_product_structure.h"
#include "ostrel/quarn/tesk_error.h"
#include "output_data.h"
#include "wide_text.h"

#include <string>

using namespace ostrel::quarn::detail;
using ostrel::quarn::utf8ToWide;
using ostrel::quarn::wideToUtf8;

QOBOstOutputPSReference::QOBOstOutputPSReference(QOBOstOutputProductStructure& structure, std::uint32_t id)
    : m_data(std::make_shared<OutputReferenceData>()) {
    static Call call("QOBOstOutputPSReference::QOBOstOutputPSReference");
    runExportCall(call, id);
    // Refused before anything is registered, so the structure is unchanged.
    if (id == 0) {
        throw QOBOstTeskError(ostrel::kInvalidRequestId, utf8ToWide(call.name), L"Give an id from 1 on.",
                              L"reference id 0 cannot be written");
    }
    const std::shared_ptr<OutputStructureData>& owner = OutputAccess::data(structure);
    // Serial and id are filled in before the data enters the map, where other threads could see
    // it.
    m_data->structure = owner->serial;
    m_data->id = id;
    const std::lock_guard guard(owner->lock);
    // emplace leaves an existing entry alone and reports false, so the first reference with an id
    // keeps it. Looking up and inserting in one step under the lock means two threads cannot both
    // claim the same id.
    if (!owner->references.emplace(id, m_data).second) {
        throw QOBOstTeskError(ostrel::kIdInUseId, utf8ToWide(call.name), L"",
                              utf8ToWide("reference id " + std::to_string(id) + " is already in use"));
    }
}

std::uint32_t QOBOstOutputPSReference::GetId() const { return m_data->id; }

bool QOBOstOutputPSReference::SetName(const QOBOstWString& name) {
    static Call call("QOBOstOutputPSReference::SetName");
    return changeLocked(call, m_data->id, *m_data, [&](auto& d) { d.name = wideToUtf8(name.ToWChar()); });
}

bool QOBOstOutputPSReference::SetOutputSubAsmLevelMiscData(const QOBOstMiscOutputAsmData& misc) {
    static Call call("QOBOstOutputPSReference::SetOutputSubAsmLevelMiscData");
    return changeLocked(call, m_data->id, *m_data, [&](auto& d) { d.misc = OutputAccess::data(misc); });
}

bool QOBOstOutputPSReference::SetWorldOrientation(QOBOstWorldOrientation orientation) {
    static Call call("QOBOstOutputPSReference::SetWorldOrientation");
    return changeLocked(call, m_data->id, *m_data,
                        [&](auto& d) { d.worldOrientation = static_cast<std::int32_t>(orientation); });
}

bool QOBOstOutputPSReference::SetDefined(bool defined) {
    static Call call("QOBOstOutputPSReference::SetDefined");
    // While this is false, the writer still lists the reference but leaves out its instances, part
    // and visualization, even if they were set.
    return changeLocked(call, m_data->id, *m_data, [&](auto& d) { d.defined = defined; });
}

bool QOBOstOutputPSReference::AddInstance(const QOBOstOutputPSInstance& instance) {
    static Call call("QOBOstOutputPSReference::AddInstance");
    runExportCall(call, m_data->id);
    const std::shared_ptr<OutputInstanceData>& added = OutputAccess::data(instance);
    requireSameStructure(*added, m_data->structure, call.name);
    const std::lock_guard guard(m_data->lock);
    // An instance that leads back to this reference is accepted here, as the other references may
    // still change; the writer refuses the cycle. Adding the same instance twice places it twice.
    m_data->instances.push_back(added);
    return true;
}

bool QOBOstOutputPSReference::SetOutputPartData(const QOBOstOutputPart& part) {
    static Call call("QOBOstOutputPSReference::SetOutputPartData");
    // The part's data is shared, so several references may use one part, and later changes to it
    // reach all of them.
    return changeLocked(call, m_data->id, *m_data, [&](auto& d) { d.part = OutputAccess::data(part); });
}
