// The engine refusing a visualization: what cannot be drawn (indices outside the points) and
// a scripted failure of each of the three calls that take a visualization. Each refused
// object is one message to the parent; the file is still written with the others.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/frame/testing/test_names.h"
#include "export/quarn/xqrm_exporter.h"
#include "export_fixture.h"
#include "ostrel/test_hooks.h"
#include "visu_trees.h"
#include "zqk_api/exc/control.h"

namespace zqk::ostrel::quarn::testing {
namespace {

using parent::ExportStreamBuilder;

// The triangle has three points, so 3 is the first index outside. `setPolygons` replaces the valid
// polygon that `triangle` made, which leaves the bad one as the face's only polygon.
std::shared_ptr<ExcVisualizationData> faceIndexOutside() {
    auto face = triangle();
    ExcVisuFace::Polygon polygon;
    polygon.setIndices({0, 1, 3});
    face->setPolygons({polygon});
    return scene({meshLeaf({face})});
}

// The line has two points, so 2 is the first index outside; 0 is kept valid.
std::shared_ptr<ExcVisualizationData> lineIndexOutside() {
    auto edge = line();
    edge->setLineIndices({0, 2});
    return scene({meshLeaf({}, {edge})});
}

std::shared_ptr<ExcVisualizationData> pointIndexOutside() {
    auto node = leaf(kPointSetNode);
    auto pointSet = std::make_shared<ExcVisuPointSet>();
    auto points = std::make_shared<ExcVisuPoints>();
    points->setPoint({0, 0, 0});
    // One point leaves 0 as the only valid index. 1 would still be a valid offset into the three
    // floats, so it is outside only when points are counted.
    points->setPointIndices({1});
    pointSet->addPoints(points);
    node->setPointSet(pointSet);
    return scene({node});
}

// Two parts and an assembly under the root: `good` keeps its visualization whatever the
// others meet.
struct Shape {
    // `builder` must stay the first member, since the ids below are initialized by calling it.
    ExportStreamBuilder builder{L"product"};
    std::uint64_t sub = builder.addAssembly(L"sub");
    std::uint64_t refused = builder.addPart(L"refused");
    std::uint64_t good = builder.addPart(L"good");
    Shape() {
        builder.addReference(ExportStreamBuilder::kRoot, sub);
        builder.addReference(sub, refused);
        builder.addReference(sub, good);
    }
};

using VisualizationRefusals = ThreadedExport;

TEST_P(VisualizationRefusals, WhatCannotBeDrawnIsOneMessageEachAndTheFileIsWritten) {
    Shape shape;
    // One bad tree goes to each kind of owner: a face index to a part, a line index to the
    // assembly and a point index to the root. The good one comes last in the stream, after all
    // three refusals.
    send(withVisualizations(
        shape.builder,
        {blockVisualization(shape.refused, faceIndexOutside()), blockVisualization(shape.sub, lineIndexOutside()),
         rootVisualization(pointIndexOutside()), blockVisualization(shape.good, scene({meshLeaf({triangle()})}))}));
    const RunEnd end = run<XqrmExporter>(optionsFor(target("refused.xqrm")));
    // Fatal, because the checks below read the file that this run should have written.
    ASSERT_EQ(end.kind, RunEnd::Written) << end.message;
    // One message for each refused object, and none for the good part.
    EXPECT_EQ(task->parent.all<ExcMessage>().size(), 3u);
    const auto model = ::ostrel::model::readModelFile(target("refused.xqrm"));
    const auto* good = partOf(model, shape.good);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->visualization.scene.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Threads, VisualizationRefusals, ::testing::Values(Threads::Off, Threads::On), threadsName);

// The call that takes a finished visualization failing, for each of its three owners.
struct SettingFailure {
    // `what` becomes part of the test's name; `call` is the engine call that the hook makes fail,
    // so its spelling has to match the name known to the hook.
    const char* what;
    const char* call;
};

// The parameter is a pair of failure and thread mode, so `threads()` is overridden here to take
// the mode from the second element.
class VisualizationSettingFailures : public QuarnExportTest,
                                     public ::testing::WithParamInterface<std::tuple<SettingFailure, Threads>> {
protected:
    Threads threads() const override { return std::get<1>(GetParam()); }
};

TEST_P(VisualizationSettingFailures, AreOneMessageAndTheFileIsWritten) {
    const SettingFailure& c = std::get<0>(GetParam());
    ::ostrel::testing::failCall(c.call);
    Shape shape;
    // All three trees can be drawn and each goes to a different kind of owner, so the scripted
    // call is the only cause of failure and exactly one message is expected.
    send(withVisualizations(shape.builder, {blockVisualization(shape.refused, scene({meshLeaf({triangle()})})),
                                            blockVisualization(shape.sub, scene({meshLeaf({triangle()})})),
                                            rootVisualization(scene({meshLeaf({triangle()})}))}));
    const RunEnd end = run<XqrmExporter>(optionsFor(target("setting.xqrm")));
    ASSERT_EQ(end.kind, RunEnd::Written) << end.message;
    EXPECT_EQ(task->parent.all<ExcMessage>().size(), 1u);
    // Which owner lost its visualization depends on the case, so the common check is only that the
    // file can be read.
    EXPECT_NO_THROW(::ostrel::model::readModelFile(target("setting.xqrm")));
}

// Three calls times two thread modes make six tests.
INSTANTIATE_TEST_SUITE_P(
    Calls, VisualizationSettingFailures,
    ::testing::Combine(::testing::Values(SettingFailure{"part", "QOBOstOutputPart::SetVisualizationOutputData"},
                                         SettingFailure{"reference", "QOBOstOutputPSReference::SetOutputVisualization"},
                                         SettingFailure{"root",
                                                        "QOBOstOutputProductStructure::SetRootOutputVisualization"}),
                       ::testing::Values(Threads::Off, Threads::On)),
    [](const auto& info) {
        // The suffix is needed because each failure runs in both modes and test names must be
        // unique within a suite.
        return mp::testing::caseName(std::get<0>(info.param).what) +
               (std::get<1>(info.param) == Threads::On ? "_kernelThreads" : "_inline");
    });

}  // namespace
}  // namespace zqk::ostrel::quarn::testing
