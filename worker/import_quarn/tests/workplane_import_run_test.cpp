// A whole import of a Solid Edge assembly through the base's run, the stages on this thread:
// the workplanes a Solid Edge record leaves out of the parts are released before the
// importer goes, like every other part entity.
#include "import_quarn/intersecting_formats_importer.h"
#include "import_run_fixture.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "zqk_api/options/import_records.h"
#include "zqk_api/workplane_entity.h"

#include <gtest/gtest.h>

namespace zqk::ostrel::quarn {
namespace {

::ostrel::model::KernelData workplaneBody() {
    BODY* body = tesk::testing::makeBox(3.0);
    api_add_generic_named_attribute(body, kWorkplaneAttributeName, 1);
    ENTITY_LIST list;
    list.add(body);
    ::ostrel::model::KernelData data;
    EXPECT_TRUE(api_save_entity_list_to_buffer(list, data.bytes).ok());
    api_del_entity(body);
    return data;
}

class WorkplaneImportRun : public ::testing::TestWithParam<Threads> {};

TEST_P(WorkplaneImportRun, NoPartEntityOutlivesTheImporterWhateverTheFreePlanesMode) {
    for (int freePlanes : {1, 2}) {
        SCOPED_TRACE(freePlanes);
        ImportRun run(GetParam());
        auto model = flatParts(3);
        model.kind = ::ostrel::model::LineKind::SolidEdge;
        model.bodies = 2;
        const auto workplane = workplaneBody();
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
