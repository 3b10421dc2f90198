// The prototypes of the thirteen newer-API importers, registered on interface 0 at their
// positions: the path lookup tries them in this order, so an earlier importer wins a path
// that two accept.
#include "core/spine/converter_registry.h"
#include "import_quarn/grivelt_importer.h"
#include "import_quarn/iges_importer.h"
#include "import_quarn/intersecting_formats_importer.h"
#include "import_quarn/inventor_importer.h"
#include "import_quarn/jt_importer.h"
#include "import_quarn/parasolid_importer.h"
#include "import_quarn/step_importer.h"
#include "import_quarn/stl_importer.h"
#include "import_quarn/tesk_importer.h"
#include "import_quarn/vda_importer.h"
#include "import_quarn/velkor_v4_importer.h"
#include "import_quarn/velkor_v5_importer.h"
#include "import_quarn/xqrm_importer.h"

namespace zqk::quarn {
namespace {

constexpr int kQuarnInterface = 0;

StaticImporter<TeskImporter, kQuarnInterface, 1> teskImporter;
StaticImporter<VelkorV4Importer, kQuarnInterface, 2> velkorV4Importer;
StaticImporter<VelkorV5Importer, kQuarnInterface, 3> velkorV5Importer;
StaticImporter<IntersectingFormatsImporter, kQuarnInterface, 4> intersectingFormatsImporter;
StaticImporter<IgesImporter, kQuarnInterface, 5> igesImporter;
StaticImporter<InventorImporter, kQuarnInterface, 6> inventorImporter;
StaticImporter<JTImporter, kQuarnInterface, 7> jtImporter;
StaticImporter<ParasolidImporter, kQuarnInterface, 8> parasolidImporter;
StaticImporter<GriveltImporter, kQuarnInterface, 9> griveltImporter;
StaticImporter<StepImporter, kQuarnInterface, 10> stepImporter;
StaticImporter<StlImporter, kQuarnInterface, 11> stlImporter;
StaticImporter<VdaImporter, kQuarnInterface, 12> vdaImporter;
StaticImporter<XqrmImporter, kQuarnInterface, 13> xqrmImporter;

}  // namespace
}  // namespace zqk::quarn
