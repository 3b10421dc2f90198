// GetMiscData of the product structure, its references and instances, and of part results:
// each hands out a misc data of its own source, empty when the file gives none.
#include "ostrel/model/model.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/part_import_result.h"
#include "import_call.h"
#include "read_out_source.h"
#include "script_state.h"

using ostrel::quarn::detail::Call;
using ostrel::quarn::detail::ReadOutSource;
using ostrel::quarn::detail::ResultData;
using ostrel::quarn::detail::StructureData;

namespace {

// Builds the misc data for structures, references and instances alike. misc must live inside data:
// the returned object keeps only its address, and the share of data stored in the source keeps
// that address valid after the caller's handle is gone.
template <class MiscData>
MiscData structureMisc(const std::shared_ptr<const StructureData>& data,
                       const std::optional<ostrel::model::StructureMiscData>& misc) {
    if (!misc) return MiscData();
    auto source = std::make_shared<ReadOutSource>();
    source->structure = data;
    return MiscData(std::move(source), *misc);
}

}  // namespace

QOBOstPSReferenceMiscData QOBOstInputProductStructure::GetMiscData() const {
    // A function-local static is built once, on the first call, and reused by later ones.
    static Call call("QOBOstInputProductStructure::GetMiscData");
    // A structure handle without data still goes through checkGetter, with no script and no
    // reference, and then answers with empty misc data. The reference and instance getters below
    // raise an error in that case instead.
    if (!m_data) {
        ostrel::quarn::detail::checkGetter(call, nullptr, std::nullopt);
        return QOBOstPSReferenceMiscData();
    }
    m_data->check(call, std::nullopt);
    return structureMisc<QOBOstPSReferenceMiscData>(m_data, m_data->model->structure.misc);
}

QOBOstPSReferenceMiscData QOBOstInputPSReference::GetMiscData() const {
    static Call call("QOBOstInputPSReference::GetMiscData");
    // The code relies on raiseInvalid not returning, since the next statement dereferences m_data.
    if (!m_data) ostrel::quarn::detail::raiseInvalid(call.name, "the reference belongs to no structure");
    // The lookup has to precede the check, because the check is given the id of the reference
    // found.
    const ostrel::model::Reference& reference = m_data->reference(m_index);
    m_data->check(call, reference.id);
    return structureMisc<QOBOstPSReferenceMiscData>(m_data, reference.misc);
}

QOBOstPSInstanceMiscData QOBOstInputPSInstance::GetMiscData() const {
    static Call call("QOBOstInputPSInstance::GetMiscData");
    if (!m_data || m_instance == nullptr) {
        ostrel::quarn::detail::raiseInvalid(call.name, "the instance belongs to no structure");
    }
    // The check is made for the instance's target, not for an id of the instance itself.
    m_data->check(call, m_instance->target);
    return structureMisc<QOBOstPSInstanceMiscData>(m_data, m_instance->misc);
}

QOBOstMiscData QOBOstPartImportResult::GetMiscData() const {
    static Call call("QOBOstPartImportResult::GetMiscData");
    const std::shared_ptr<const ResultData>& data = ResultData::shared(*this);
    // Runs before the test for missing data, so a result without data is checked too, with a null
    // script and no reference.
    ostrel::quarn::detail::checkGetter(call, data ? data->script.get() : nullptr,
                                       data ? data->scriptReference : std::nullopt);
    if (!data || !data->model) return QOBOstMiscData();
    const ostrel::model::Part* part = ostrel::quarn::detail::findPart(*data->model, data->partReference);
    // A missing part and a part without misc data give the same empty answer as a result without a
    // model.
    if (part == nullptr || !part->misc) return QOBOstMiscData();
    auto source = std::make_shared<ReadOutSource>();
    source->result = data;
    // Unlike the structure sources above, this one gets an entity scope: layers, display sets and
    // materials resolve their stored entity references through source->entities.
    source->entities = ostrel::quarn::detail::EntityScope::ofPart(*data);
    return QOBOstMiscData(std::move(source), *part->misc);
}
