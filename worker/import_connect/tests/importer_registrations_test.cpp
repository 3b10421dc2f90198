// The older-API prototypes the worker registers: all on interface 1 in their order, found by
// path whether INFO lists them or not, and never handed out themselves.
#include "core/frame/encoding.h"
#include "core/spine/converter_registry.h"
#include "import_connect/grivelt_importer.h"
#include "import_connect/iges_importer.h"
#include "import_connect/intersecting_formats_importer.h"
#include "import_connect/inventor_importer.h"
#include "import_connect/jt_importer.h"
#include "import_connect/step_importer.h"
#include "import_connect/stl_importer.h"
#include "import_connect/tesk_importer.h"
#include "import_connect/vda_importer.h"
#include "import_connect/velkor_v4_importer.h"
#include "import_connect/velkor_v5_importer.h"
#include "import_connect/xqrm_importer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>

namespace zqk::ostrel::connect {
namespace {

constexpr const wchar_t* kParasolid = L"Parasolid importer (Connect)";

TEST(ConnectImporterRegistrations, PrototypesOnInterfaceOneInTheirOrder) {
    struct Expected {
        const wchar_t* name;
        bool listed;
    };
    // Every importer on this interface needs a row at its place in the registry's order. A new,
    // dropped or moved registration fails the test until the table follows. IGES and STEP are the
    // two that are registered but not listed.
    std::vector<Expected> expected = {
        {L"TESK importer (Connect)", true},
        {L"VELKOR V4 importer (Connect)", true},
        {L"VELKOR V5 importer (Connect)", true},
        {L"Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats", true},
        {L"IGES importer (Connect)", false},
        {L"Inventor importer (Connect)", true},
        {L"JT importer (Connect)", true},
        {kParasolid, true},
        {L"Grivelt importer (Connect)", true},
        {L"STEP importer (Connect)", false},
        {L"STL importer (Connect)", true},
        {L"VDA-FS importer (Connect)", true},
        {L"XQRM importer (Connect)", true},
    };
    std::vector<std::wstring> names;
    std::vector<bool> listed;
    // Walks the registry itself, so the vectors below also reveal entries the table doesn't know.
    for (IImportConverter* prototype : ConverterRegistry::instance()[1].importers) {
        names.push_back(prototype->name());
        listed.push_back(prototype->isListedInInfo());
        EXPECT_TRUE(prototype->isAvailable());
    }
    // Split into two vectors parallel to the collected ones, so a failure shows whether the names
    // and their order or the listed flags differ.
    std::vector<std::wstring> expectedNames;
    std::vector<bool> expectedListed;
    for (const Expected& e : expected) {
        expectedNames.push_back(e.name);
        expectedListed.push_back(e.listed);
    }
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(listed, expectedListed);
}

TEST(ConnectImporterRegistrations, TheLookupFindsFreshInstancesByPathListedOrNot) {
    struct Case {
        const wchar_t* path;
        // A reference, because type_info can't be copied. The objects typeid refers to live until
        // the program ends, so it can't dangle.
        const std::type_info& type;
    };
    // The table includes the unlisted IGES and STEP. "a.prt.3" and "A.ASM.12" show that a number
    // after the ending is skipped and that upper case matches too.
    const Case cases[] = {
        {L"/m/a.akvt", typeid(TeskImporter)},
        {L"/m/a.vlk4", typeid(VelkorV4Importer)},
        {L"/m/a.vlkpart", typeid(VelkorV5Importer)},
        {L"/m/a.vlkproduct", typeid(VelkorV5Importer)},
        {L"/m/a.qvr", typeid(VelkorV5Importer)},
        // The endings the three products share, and each one's own.
        {L"/m/a.prt", typeid(IntersectingFormatsImporter)},
        {L"/m/a.asm", typeid(IntersectingFormatsImporter)},
        {L"/m/a.par", typeid(IntersectingFormatsImporter)},
        {L"/m/a.psm", typeid(IntersectingFormatsImporter)},
        {L"/m/a.prt.3", typeid(IntersectingFormatsImporter)},
        {L"/m/A.ASM.12", typeid(IntersectingFormatsImporter)},
        {L"/m/a.igs", typeid(IgesImporter)},
        {L"/m/a.iges", typeid(IgesImporter)},
        {L"/m/a.ipt", typeid(InventorImporter)},
        {L"/m/a.iam", typeid(InventorImporter)},
        {L"/m/a.jt", typeid(JTImporter)},
        {L"/m/a.grvpart", typeid(GriveltImporter)},
        {L"/m/a.grvasm", typeid(GriveltImporter)},
        {L"/m/a.stp", typeid(StepImporter)},
        {L"/m/a.step", typeid(StepImporter)},
        {L"/m/a.stl", typeid(StlImporter)},
        {L"/m/a.vda", typeid(VdaImporter)},
        {L"/m/a.xqrm", typeid(XqrmImporter)},
    };
    const auto& importers = ConverterRegistry::instance()[1].importers;
    for (const Case& c : cases) {
        // Names the path in any failure of this round, since the checks sit in one loop and would
        // otherwise look alike.
        SCOPED_TRACE(mp::wideToAnsi(c.path));
        const auto first = ConverterRegistry::findConverter(importers, c.path);
        const auto second = ConverterRegistry::findConverter(importers, c.path);
        // Must be an assertion: typeid on a dereferenced null pointer would throw in the next
        // check. It ends the whole test, so the paths after the first one not found go unchecked.
        ASSERT_NE(first, nullptr);
        // Compares the exact dynamic type, so an importer merely derived from the expected class
        // would not pass.
        EXPECT_EQ(typeid(*first), c.type);
        // Both results are held at the same time, so different addresses really mean two objects
        // and not memory used again.
        EXPECT_NE(first, second);
        // Compared with every prototype, not just the matching one. Handing out a registered
        // object would let one import's state reach the next.
        for (IImportConverter* prototype : importers) EXPECT_NE(first.get(), prototype);
    }
    // No format takes these, so the shared importer's own fallback never sees them.
    EXPECT_EQ(ConverterRegistry::findConverter(importers, L"/m/a.xas"), nullptr);
    // The suffix after the ending has to be a number throughout: "3" is accepted above, "3x" is
    // not.
    EXPECT_EQ(ConverterRegistry::findConverter(importers, L"/m/a.prt.3x"), nullptr);
}

}  // namespace
}  // namespace zqk::ostrel::connect
