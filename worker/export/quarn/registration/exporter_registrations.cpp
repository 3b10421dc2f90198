// The prototypes of the nine newer-API exporters, registered on interface 0 at their
// positions: the path lookup tries them in this order.
#include "core/spine/converter_registry.h"
#include "export/quarn/iges_exporter.h"
#include "export/quarn/parasolid_exporter.h"
#include "export/quarn/pdf_exporter.h"
#include "export/quarn/step_exporter.h"
#include "export/quarn/tesk_exporter.h"
#include "export/quarn/vda_exporter.h"
#include "export/quarn/velkor_v4_exporter.h"
#include "export/quarn/velkor_v5_exporter.h"
#include "export/quarn/xqrm_exporter.h"

namespace zqk::ostrel::quarn {
namespace {

constexpr int kQuarnInterface = 0;

StaticExporter<TeskExporter, kQuarnInterface, 1> teskExporter;
StaticExporter<VelkorV4Exporter, kQuarnInterface, 2> velkorV4Exporter;
StaticExporter<VelkorV5Exporter, kQuarnInterface, 3> velkorV5Exporter;
StaticExporter<IgesExporter, kQuarnInterface, 4> igesExporter;
StaticExporter<ParasolidExporter, kQuarnInterface, 5> parasolidExporter;
StaticExporter<StepExporter, kQuarnInterface, 6> stepExporter;
StaticExporter<VdaExporter, kQuarnInterface, 7> vdaExporter;
StaticExporter<XqrmExporter, kQuarnInterface, 8> xqrmExporter;
StaticExporter<PdfExporter, kQuarnInterface, 9> pdfExporter;

}  // namespace
}  // namespace zqk::ostrel::quarn
