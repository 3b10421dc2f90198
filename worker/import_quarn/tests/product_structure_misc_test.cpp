// The product structure's misc fields through the importer, with the misc-data wish on and
// off: property groups of the structure, its blocks and block references, and the
// configuration names of the instances.
#include "core/frame/testing/test_folder.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/testing/test_importer.h"
#include "ostrel/model/generator.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/test_hooks.h"
#include "received_objects.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace zqk::ostrel::quarn {
namespace {

// Converts generated assemblies with the misc-data wish on and off and checks what the parent
// receives. The fixture writes a model set to a test folder, runs the importer on the set's first
// file, then drains the parent's queue and picks the structure out with classify. MiscWishImporter
// opens the inherited miscData switch to the tests; it has to be set before convertStructure is
// called. The last test makes an engine getter fail and expects the error to reach the caller with
// no structure sent.
class MiscWishImporter : public testing::TestImporter {
public:
    void setMiscData(bool on) { miscData = on; }
};

// Every block reference of the structure: its roots and those of every block.
std::vector<std::shared_ptr<ExcBlockReference>> blockReferencesOf(const ExcProductStructure& structure) {
    // Roots come first, then the references of each block in block order. The shared pointers are
    // copied, so the structure's own lists stay untouched.
    std::vector<std::shared_ptr<ExcBlockReference>> references(structure.rootBlockReferences().begin(),
                                                               structure.rootBlockReferences().end());
    for (const auto& block : structure.blocks())
        references.insert(references.end(), block->blockReferences().begin(), block->blockReferences().end());
    return references;
}

// The generator gives the structure, each reference and each instance two user groups
// ("group-0", "group-1", whose first value holds an escape) and one BIM group ("bim").
void expectGeneratedGroups(const ExcMiscData& misc) {
    // The iterator below is dereferenced without a check against the end, so a wrong count has to
    // stop here. ASSERT leaves only this helper; the calling test goes on with its next object.
    ASSERT_EQ(misc.groups().size(), 3u);
    // The checks depend on the order in which the groups are iterated: "bim", then "group-0", then
    // "group-1".
    auto group = misc.groups().begin();
    EXPECT_EQ((*group)->name(), L"bim");
    EXPECT_TRUE((*group)->isBim());
    const ExcMiscProperty& area = *(*group)->properties().begin();
    EXPECT_EQ(area.unit(), L"m2");
    EXPECT_EQ(area.value(), L"12.5");
    ++group;
    EXPECT_EQ((*group)->name(), L"group-0");
    EXPECT_FALSE((*group)->isBim());
    const ExcMiscProperty& first = *(*group)->properties().begin();
    EXPECT_EQ(first.name(), L"prop-0");
    EXPECT_EQ(first.value(), L"caf\u00e9");
    ++group;
    EXPECT_EQ((*group)->name(), L"group-1");
    EXPECT_FALSE((*group)->isBim());
}

class ProductStructureMisc : public ::testing::TestWithParam<bool> {
protected:
    // The hooks are shared by the whole process, so they are cleared on both sides of a test; an
    // armed failure or a call count would otherwise reach the next one.
    void SetUp() override { ::ostrel::testing::reset(); }
    void TearDown() override { ::ostrel::testing::reset(); }

    std::shared_ptr<ExcProductStructure> convert(bool wish) {
        ::ostrel::model::GeneratorOptions options;
        options.parts = 3;
        options.depth = 3;
        options.properties = 2;
        // Only the structure is examined here, so the parts get neither bodies nor mesh faces.
        options.bodies = 0;
        options.meshFaces = 0;
        const auto paths = ::ostrel::model::writeSet(::ostrel::model::generateSet(options),
                                                     mp::testing::testFolder("import_quarn_misc"));
        importer.setMiscData(wish);
        importer.convertStructure(paths.front());
        // Null when no structure arrived, which is why the test asserts the result before using
        // it.
        return classify(task.parent.drain()).structure();
    }

    // Declared before the importer, so it is built first and destroyed last.
    zqk::testing::InProcessTask task;
    MiscWishImporter importer;
};

TEST_P(ProductStructureMisc, TheWishDecidesWhetherGroupsAndConfigurationNamesCome) {
    const bool wish = GetParam();
    const auto structure = convert(wish);
    ASSERT_TRUE(structure);
    ASSERT_FALSE(structure->blocks().empty());
    const auto references = blockReferencesOf(*structure);
    // With empty lists the loops below would pass without checking anything.
    ASSERT_FALSE(references.empty());
    if (!wish) {
        EXPECT_TRUE(structure->miscData().isEmpty());
        for (const auto& block : structure->blocks()) EXPECT_TRUE(block->miscData().isEmpty());
        for (const auto& reference : references) {
            EXPECT_TRUE(reference->miscData().isEmpty());
            EXPECT_TRUE(reference->configurationName().empty());
        }
        return;
    }
    {
        SCOPED_TRACE("structure");
        expectGeneratedGroups(structure->miscData());
    }
    for (const auto& block : structure->blocks()) {
        // A failure inside the shared helper reports the helper's own line; the trace adds which
        // block it was.
        SCOPED_TRACE(block->name());
        expectGeneratedGroups(block->miscData());
    }
    for (const auto& reference : references) {
        SCOPED_TRACE(reference->name());
        expectGeneratedGroups(reference->miscData());
        EXPECT_EQ(reference->configurationName(), L"Config-0");
    }
}

INSTANTIATE_TEST_SUITE_P(MiscWish, ProductStructureMisc, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST(ProductStructureMiscFailure, AFailingInstanceMiscGetterEndsTheConversion) {
    ::ostrel::testing::reset();
    zqk::testing::InProcessTask task;
    MiscWishImporter importer;
    importer.setMiscData(true);
    ::ostrel::model::GeneratorOptions options;
    options.properties = 1;
    options.bodies = 0;
    options.meshFaces = 0;
    const auto paths = ::ostrel::model::writeSet(::ostrel::model::generateSet(options),
                                                 mp::testing::testFolder("import_quarn_misc"));
    ::ostrel::testing::failCall("QOBOstInputPSInstance::GetMiscData");
    // The getter belongs to a single instance, yet its error is not swallowed: it ends the whole
    // conversion, and no partly filled structure may reach the parent.
    EXPECT_THROW(importer.convertStructure(paths.front()), QOBOstTeskError);
    EXPECT_TRUE(classify(task.parent.drain()).structures.empty());
    ::ostrel::testing::reset();
}

}  // namespace
}  // namespace zqk::ostrel::quarn
