// The prototypes of the older-API importers, registered on interface 1 at their positions:
// the path lookup tries them in this order.
#include "core/spine/converter_registry.h"
#include "import_connect/grivelt_importer.h"
#include "import_connect/iges_importer.h"
#include "import_connect/intersecting_formats_importer.h"
#include "import_connect/inventor_importer.h"
#include "import_connect/jt_importer.h"
#include "import_connect/parasolid_importer.h"
#include "import_connect/step_importer.h"
#include "import_connect/stl_importer.h"
#include "import_connect/tesk_importer.h"
#include "import_connect/vda_importer.h"
#include "import_connect/velkor_v4_importer.h"
#include "import_connect/velkor_v5_importer.h"
#include "import_connect/xqrm_importer.h"

namespace zqk::ostrel::connect {
namespace {

// Every registration below passes this number as its second template argument, so all thirteen
// importers join the same lookup.
constexpr int kConnectInterface = 1;

// Nothing refers to these objects by name: constructing them during static initialisation is their
// whole effect. A linker may leave out an archive member that no symbol refers to, so this object
// file has to be linked in deliberately. The third argument is the position, which runs from 1 to
// 13 without a gap or a repeat; an importer inserted in between needs the later ones renumbered.
StaticImporter<TeskImporter, kConnectInterface, 1> teskImporter;
StaticImporter<VelkorV4Importer, kConnectInterface, 2> velkorV4Importer;
StaticImporter<VelkorV5Importer, kConnectInterface, 3> velkorV5Importer;
StaticImporter<IntersectingFormatsImporter, kConnectInterface, 4> intersectingFormatsImporter;
StaticImporter<IgesImporter, kConnectInterface, 5> igesImporter;
StaticImporter<InventorImporter, kConnectInterface, 6> inventorImporter;
StaticImporter<JTImporter, kConnectInterface, 7> jtImporter;
StaticImporter<ParasolidImporter, kConnectInterface, 8> parasolidImporter;
StaticImporter<GriveltImporter, kConnectInterface, 9> griveltImporter;
StaticImporter<StepImporter, kConnectInterface, 10> stepImporter;
StaticImporter<StlImporter, kConnectInterface, 11> stlImporter;
StaticImporter<VdaImporter, kConnectInterface, 12> vdaImporter;
StaticImporter<XqrmImporter, kConnectInterface, 13> xqrmImporter;

}  // namespace
}  // namespace zqk::ostrel::connect
