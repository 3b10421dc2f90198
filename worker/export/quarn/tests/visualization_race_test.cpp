// A stream carrying two visualizations of one assembly block, two of one part and two root
// visualizations, on four kernel threads: the tasks of each pair set one engine object, the
// first held inside the engine while the second comes. Each object is written whole, from
// one of its two visualizations.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "export/quarn/xqrm_exporter.h"
#include "export_fixture.h"
#include "ostrel/test_delays.h"
#include "visu_trees.h"

namespace zqk::ostrel::quarn::testing {
namespace {

using parent::ExportStreamBuilder;

constexpr int kLeaves = 40;

// `kLeaves` meshes, each named `name`, under one root.
std::shared_ptr<ExcVisualizationData> namedTree(const std::wstring& name) {
    std::vector<std::shared_ptr<ExcVisuNode>> leaves;
    for (int i = 0; i < kLeaves; ++i) leaves.push_back(meshLeaf({triangle(), triangle()}, {line()}, name));
    return scene({group(std::move(leaves))});
}

// The names of a written tree's leaves, once each; one name for a whole tree.
std::set<std::string> leafNames(const ::ostrel::model::VisuData& data) {
    std::set<std::string> names;
    if (data.scene.size() != 1) return {"<" + std::to_string(data.scene.size()) + " roots>"};
    const auto& leaves = data.scene[0].children;
    if (leaves.size() != kLeaves) return {"<" + std::to_string(leaves.size()) + " leaves>"};
    for (const auto& node : leaves) {
        if (!node.leaf || node.leaf->faces.size() != 2 || node.leaf->edges.size() != 1) return {"<part of a leaf>"};
        names.insert(node.leaf->displayName);
    }
    return names;
}

class VisualizationRace : public QuarnExportTest {
protected:
    Threads threads() const override { return Threads::On; }
    void TearDown() override {
        ::ostrel::testing::clearDelays();
        QuarnExportTest::TearDown();
    }
};

TEST_F(VisualizationRace, EachTwiceGivenObjectIsWrittenWholeFromOneOfItsVisualizations) {
    ExportStreamBuilder builder(L"product");
    const auto sub = builder.addAssembly(L"sub");
    const auto part = builder.addPart(L"part");
    builder.addReference(ExportStreamBuilder::kRoot, sub);
    builder.addReference(sub, part);
    for (const char* call :
         {"QOBOstOutputPSReference::SetOutputVisualization", "QOBOstOutputPart::SetVisualizationOutputData",
          "QOBOstOutputProductStructure::SetRootOutputVisualization"})
        ::ostrel::testing::delayCall(call, 1, 100);
    send(withVisualizations(
        builder, {blockVisualization(sub, namedTree(L"sub A")), blockVisualization(part, namedTree(L"part A")),
                  rootVisualization(namedTree(L"root A")), blockVisualization(sub, namedTree(L"sub B")),
                  blockVisualization(part, namedTree(L"part B")), rootVisualization(namedTree(L"root B"))}));
    const RunEnd end = run<XqrmExporter>(optionsFor(target("race.xqrm")));
    ASSERT_EQ(end.kind, RunEnd::Written) << end.message;
    const auto model = ::ostrel::model::readModelFile(target("race.xqrm"));

    const auto oneOf = [](const std::set<std::string>& names, const std::string& owner) {
        if (names == std::set<std::string>{owner + " A"} || names == std::set<std::string>{owner + " B"})
            return ::testing::AssertionSuccess();
        std::string written;
        for (const auto& name : names) written += "[" + name + "]";
        return ::testing::AssertionFailure() << owner << " written from " << written;
    };
    const auto* subContent = partOf(model, sub);
    ASSERT_TRUE(subContent);
    EXPECT_TRUE(oneOf(leafNames(subContent->visualization), "sub"));
    const auto* partData = partOf(model, part);
    ASSERT_TRUE(partData);
    EXPECT_TRUE(oneOf(leafNames(partData->visualization), "part"));
    ASSERT_TRUE(model.rootVisualization);
    EXPECT_TRUE(oneOf(leafNames(*model.rootVisualization), "root"));
}

}  // namespace
}  // namespace zqk::ostrel::quarn::testing
