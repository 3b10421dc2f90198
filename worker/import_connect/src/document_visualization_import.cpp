/*
 * Sends visualization data for block 1 in two ways. When it is the import's only content,
 * everything is converted and a structure is supplied if there is none; as an addition to an
 * import, the source is converted once more and only the PMI is sent.
 */
#include "core/spine/handler.h"
#include "import_connect/importer.h"
#include "import_quarn/visu_data_converter.h"
#include "ostrel/connect/converter.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/tesk_document.h"
#include "ostrel/quarn/visu_data.h"
#include "zqk_api/exc/visualization.h"

namespace zqk::ostrel::connect {
namespace {

// The document visualization always belongs to block 1.
constexpr std::uint64_t kVisualizationBlockId = 1;

void sendVisualization(const std::shared_ptr<ExcVisualizationData>& data) {
    auto visualization = std::make_shared<ExcBlockVisualization>();
    visualization->setBlockId(kVisualizationBlockId);
    visualization->setVisualizationData(data);
    Handler::sendObject(visualization);
}

}  // namespace

void IImporter::importVisualizationOnly(const QOBOstVisuData& data) {
    // The visualization names its block by id, so a structure holding that block has to go out
    // first. A structure that already exists is neither replaced nor sent again.
    if (!structure) {
        structure = std::make_shared<ExcProductStructure>();
        makeDummyProductStructure(structure, kVisualizationBlockId);
        Handler::sendObject(structure);
        sendStageFinished(1);
    }
    QOBOstVisuDataConverter converter(entityConverter);
    sendVisualization(converter.convert(data, EVisualizationType::Everything));
}

// This converter gets the Representation option alone and no progress callback, so the conversion
// neither reports progress nor reacts to a stop request through it.
void IImporter::importDocumentVisualization(const ImportOptions& options) {
    QOBITeskDocument target;
    QOBIDocument source(options.path().c_str());
    QOBIConverter converter;
    QOBIOptions visualizationOptions;
    visualizationOptions.Add(QOBIOptionName("Representation"), QOBIValue("Visualization"));
    // A file this conversion cannot read leaves the import without a document visualization.
    converter.SetOptions(visualizationOptions);
    converter.Convert(source, target);
    QOBOstVisuData data;
    if (target.GetVisualizationData(data).IsSuccess()) sendDocumentVisualization(data);
}

void IImporter::sendDocumentVisualization(const QOBOstVisuData& data) {
    // A local converter leaves the state of the importer's entityConverter untouched.
    EntityConverter freshNumbers;
    QOBOstVisuDataConverter converter(freshNumbers);
    sendVisualization(converter.convert(data, EVisualizationType::PMIOnly));
}

}  // namespace zqk::ostrel::connect
