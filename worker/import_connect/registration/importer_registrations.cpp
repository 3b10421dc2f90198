// The prototypes of the older-API importers, registered on interface 1 at their positions:
// the path lookup tries them in this order.
#include "core/spine/converter_registry.h"
#include "import_connect/parasolid_importer.h"
#include "import_connect/stl_importer.h"
#include "import_connect/tesk_importer.h"
#include "import_connect/vda_importer.h"
#include "import_connect/xqrm_importer.h"

namespace zqk::ostrel::connect {
namespace {

constexpr int kConnectInterface = 1;

StaticImporter<TeskImporter, kConnectInterface, 1> teskImporter;
StaticImporter<ParasolidImporter, kConnectInterface, 8> parasolidImporter;
StaticImporter<StlImporter, kConnectInterface, 11> stlImporter;
StaticImporter<VdaImporter, kConnectInterface, 12> vdaImporter;
StaticImporter<XqrmImporter, kConnectInterface, 13> xqrmImporter;

}  // namespace
}  // namespace zqk::ostrel::connect
