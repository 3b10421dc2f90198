// A whole import of a Solid Edge assembly through the base's run, the stages on this thread:
// the workplanes a Solid Edge record leaves out of the parts are released before the
// importer goes, like every other part entity.
#include "import_quarn/intersecting_formats_importer.h"
#include "import_run_fixture.h"
#include "workplane_body.h"
#include "zqk_api/options/import_records.h"

#include <gtest/gtest.h>

namespace zqk::ostrel::quarn {
namespace {

class WorkplaneImportRun : public ::testing::TestWithParam<Threads> {};

TEST_P(WorkplaneImportRun, NoPartEntityOutlivesTheImporterWhateverTheFreePlanesMode) {
    for (int freePlanes : {1, 2}) {
        SCOPED_TRACE(freePlanes);
        ImportRun run(GetParam());
        auto model = flatParts(3);
        model.kind = ::ostrel::model::LineKind::SolidEdge;
        model.bodies = 2;
        const auto workplane = zqk::testing::workplaneBody();
        const auto file = run.write(model, [&](::ostrel::model::Model& m) {
            for (auto& part : m.parts) part.bodies.push_back({workplane});
        });
        ImportOptions options;
        options.setPath(file.wstring());
        auto record = std::make_shared<imp::OptionsSolidEdge>();
        record->setTranslateFreePlanesMode(static_cast<ETranslateFreePlanesModeType>(freePlanes));
        options.setFormatOptions(record);
        {
            zqk::quarn::IntersectingFormatsImporter importer;
            importer.run(options);
        }
        const Received received = classify(run.task.parent.drain());
        EXPECT_NE(std::find(received.stageEnds.begin(), received.stageEnds.end(), 5), received.stageEnds.end());
        EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u) << run.log.text();
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, WorkplaneImportRun, ::testing::Values(Threads::Off, Threads::On), threadsName);

}  // namespace
}  // namespace zqk::ostrel::quarn
