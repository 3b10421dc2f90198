// The prototypes of the nine older-API exporters, registered on interface 1 at their
// positions: the path lookup tries them in this order.
#include "core/spine/converter_registry.h"
#include "export/connect/iges_exporter.h"
#include "export/connect/parasolid_exporter.h"
#include "export/connect/pdf_exporter.h"
#include "export/connect/step_exporter.h"
#include "export/connect/tesk_exporter.h"
#include "export/connect/vda_exporter.h"
#include "export/connect/velkor_v4_exporter.h"
#include "export/connect/velkor_v5_exporter.h"
#include "export/connect/xqrm_exporter.h"

namespace zqk::ostrel::connect {
namespace {

constexpr int kConnectInterface = 1;

StaticExporter<TeskExporter, kConnectInterface, 1> teskExporter;
StaticExporter<VelkorV4Exporter, kConnectInterface, 2> velkorV4Exporter;
StaticExporter<VelkorV5Exporter, kConnectInterface, 3> velkorV5Exporter;
StaticExporter<IgesExporter, kConnectInterface, 4> igesExporter;
StaticExporter<ParasolidExporter, kConnectInterface, 5> parasolidExporter;
StaticExporter<StepExporter, kConnectInterface, 6> stepExporter;
StaticExporter<VdaExporter, kConnectInterface, 7> vdaExporter;
StaticExporter<XqrmExporter, kConnectInterface, 8> xqrmExporter;
StaticExporter<PdfExporter, kConnectInterface, 9> pdfExporter;

}  // namespace
}  // namespace zqk::ostrel::connect
