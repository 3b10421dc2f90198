// The prototypes the worker registers: all thirteen on interface 0 in their order, found by
// path whether INFO lists them or not, and never handed out themselves.
#include "core/spine/converter_registry.h"
#include "import_quarn/iges_importer.h"
#include "import_quarn/intersecting_formats_importer.h"
#include "import_quarn/step_importer.h"
#include "import_quarn/velkor_v5_importer.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace zqk::quarn {
namespace {

TEST(ImporterRegistrations, ThirteenPrototypesOnInterfaceZeroInTheirOrder) {
    std::vector<std::wstring> names;
    std::vector<bool> listed;
    // Names and flags are collected in the same pass, so one position in the two expected lists
    // below speaks of one importer.
    for (IImportConverter* prototype : ConverterRegistry::instance()[0].importers) {
        names.push_back(prototype->name());
        listed.push_back(prototype->isListedInInfo());
    }
    EXPECT_EQ(names,
              (std::vector<std::wstring>{
                  L"TESK importer", L"VELKOR V4 importer", L"VELKOR V5 importer",
                  L"Common importer for Creo Elements/Pro (Pro/ENGINEER), NX and Solid Edge formats", L"IGES importer",
                  L"Inventor importer", L"JT importer", L"Parasolid importer", L"Grivelt importer", L"STEP importer",
                  L"STL importer", L"VDA-FS importer", L"XQRM importer"}));
    // The two false entries stand at positions 5 and 10, the IGES and STEP importers; the next
    // test shows that both are still found by path.
    EXPECT_EQ(listed,
              (std::vector<bool>{true, true, true, true, false, true, true, true, true, false, true, true, true}));
    EXPECT_TRUE(ConverterRegistry::instance()[1].importers.empty());
}

TEST(ImporterRegistrations, TheLookupFindsFreshInstancesByPathListedOrNot) {
    struct Case {
        const wchar_t* path;
        // A typeid result lives until the program ends, so the table can hold it by reference.
        const std::type_info& type;
    };
    const Case cases[] = {
        {L"/m/a.igs", typeid(IgesImporter)},
        {L"/m/a.stp", typeid(StepImporter)},
        {L"/m/a.vlkproduct", typeid(VelkorV5Importer)},
        // Paths the shared importer's three systems have in common.
        {L"/m/a.prt", typeid(IntersectingFormatsImporter)},
        {L"/m/a.asm", typeid(IntersectingFormatsImporter)},
        {L"/m/a.par", typeid(IntersectingFormatsImporter)},
    };
    const auto& importers = ConverterRegistry::instance()[0].importers;
    for (const Case& c : cases) {
        const auto first = ConverterRegistry::findConverter(importers, c.path);
        // Both results are held at the same time, so differing addresses prove two objects; had
        // the first been released, its address could be used again.
        const auto second = ConverterRegistry::findConverter(importers, c.path);
        // Fatal, because the next check dereferences the pointer.
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(typeid(*first), c.type);
        EXPECT_NE(first, second);
        // Guards against a lookup that answers with the registered object itself, whose state
        // would then be shared between imports.
        for (IImportConverter* prototype : importers) EXPECT_NE(first.get(), prototype);
    }
    // An extension that no importer claims gives null, not some default importer.
    EXPECT_EQ(ConverterRegistry::findConverter(importers, L"/m/a.unknown"), nullptr);
}

}  // namespace
}  // namespace zqk::quarn
