/*
 * Fills the shared data of an output part, which the writer reads later. Changes and reads happen
 * under the part's lock.
 */
#include "ostrel/quarn/output_part.h"
#include "ostrel/quarn/tesk_output_part.h"

#include "export_call.h"
#include "output_data.h"

using namespace ostrel::quarn::detail;

QOBOstOutputPart::QOBOstOutputPart() : m_data(std::make_shared<OutputPartData>()) {}

bool QOBOstOutputPart::SetOutputMiscData(const QOBOstMiscOutputPartData& misc) {
    static Call call("QOBOstOutputPart::SetOutputMiscData");
    return changeLocked(call, std::nullopt, *m_data, [&](auto& d) { d.misc = OutputAccess::data(misc); });
}

bool QOBOstTeskOutputPart::SetPartEntities(const ENTITY_LIST& entities) {
    static Call call("QOBOstTeskOutputPart::SetPartEntities");
    // The entities remain the caller's and must stay alive until the part has been written, since
    // saving their bodies dereferences them.
    return changeLocked(call, std::nullopt, *m_data, [&](auto& d) { d.entities = entities; });
}

ENTITY_LIST QOBOstTeskOutputPart::GetPartEntities() const {
    const std::lock_guard guard(m_data->lock);
    return m_data->entities;
}
