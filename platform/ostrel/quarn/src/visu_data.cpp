// The visualization data, and the visualization results and documents that hand it out.
#include "ostrel/quarn/visu_data.h"

#include "import_call.h"
#include "ostrel/model/model.h"
#include "ostrel/quarn/visu_data_of_model.h"
#include "ostrel/quarn/visu_import_result.h"
#include "ostrel/quarn/visu_ps_import_result.h"
#include "read_out_source.h"
#include "visu_read_out.h"

using namespace ostrel::quarn::detail;

// An object without an element reports Millimetre, so the result alone does not tell a stored unit
// from missing data. Otherwise the stored number is cast to the enum as it is.
QOBOstLengthUnitType QOBOstVisuData::GetLengthUnit() const {
    passGetter<"QOBOstVisuData::GetLengthUnit">();
    return m_element ? static_cast<QOBOstLengthUnitType>(m_element->units) : QOBOstLengthUnitType::Millimetre;
}

QOBOstVisuChildIter QOBOstVisuData::GetSceneRootIterator() const {
    passGetter<"QOBOstVisuData::GetSceneRootIterator">();
    // The iterator gets the address of the list inside the element together with the source, so
    // nothing is copied here. Without an element a default-constructed iterator is returned.
    return m_element ? QOBOstVisuChildIter(m_source, &m_element->scene) : QOBOstVisuChildIter();
}

QOBOstVisuViewIter QOBOstVisuData::GetViewIterator() const {
    passGetter<"QOBOstVisuData::GetViewIterator">();
    return m_element ? QOBOstVisuViewIter(m_source, &m_element->views) : QOBOstVisuViewIter();
}

QOBOstVisuCaptureIter QOBOstVisuData::GetCaptureIterator() const {
    passGetter<"QOBOstVisuData::GetCaptureIterator">();
    return m_element ? QOBOstVisuCaptureIter(m_source, &m_element->captures) : QOBOstVisuCaptureIter();
}

QOBOstVisuData QOBOstVisuImportResult::GetVisualizationData() const {
    passGetter<"QOBOstVisuImportResult::GetVisualizationData">();
    const std::shared_ptr<const ResultData>& data = ResultData::shared(*this);
    // Without result data, a model or the part named by the reference, the caller gets a default
    // object, for which m_element is null in the getters above.
    if (!data || !data->model) return QOBOstVisuData();
    const ostrel::model::Part* part = findPart(*data->model, data->partReference);
    if (part == nullptr) return QOBOstVisuData();
    auto source = std::make_shared<ReadOutSource>();
    // The source shares ownership of the result data, so the model that holds the part stays alive
    // as long as a handle keeps the source.
    source->result = data;
    source->entities = EntityScope::ofPart(*data);
    return QOBOstVisuData(std::move(source), part->visualization);
}

bool QOBOstVisuPSImportResult::GetVisualizationData(QOBOstVisuData& visualization) const {
    passGetter<"QOBOstVisuPSImportResult::GetVisualizationData">();
    const std::shared_ptr<const ResultData>& data = ResultData::shared(*this);
    // Returning here leaves the caller's object as it was, so the bool has to be tested before the
    // object is used.
    if (!data || !data->model || !data->model->rootVisualization) return false;
    auto source = std::make_shared<ReadOutSource>();
    source->result = data;
    // The entity scope comes from the product structure when the result has one, and from the
    // whole model otherwise.
    source->entities = data->structure ? EntityScope::ofStructure(data->structure) : EntityScope::ofModel(data->model);
    visualization = QOBOstVisuData(std::move(source), *data->model->rootVisualization);
    return true;
}

namespace ostrel::quarn::detail {

QOBOstVisuData visuDataOfModel(std::shared_ptr<const model::Model> model, const model::VisuData& visualization) {
    auto source = std::make_shared<ReadOutSource>();
    // This must run before the move on the next line, because a moved-from shared_ptr is null and
    // the scope would be built without a model.
    source->entities = EntityScope::ofModel(model);
    source->model = std::move(model);
    return QOBOstVisuData(std::move(source), visualization);
}

}  // namespace ostrel::quarn::detail
