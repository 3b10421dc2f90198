#pragma once
// An older-API exporter run in this process: the test sends the parent's objects into the
// in-process application's in queue, the exporter takes them as in the worker, and the
// fixture checks on the way out that the kernel's live entities and models are back where
// they started and that no geometry buffer is left.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/spine/testing/in_process_parent.h"
#include "export/connect/exporter.h"
#include "mz_voy/testing/log_capture.h"
#include "parent/export_stream.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"
#include "zqk_api/exc/block_geometry.h"

namespace zqk::ostrel::connect::testing {

class ConnectExportTest : public mz_voy::testing::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        tesk::testing::reset();
        m_entitiesAtStart = tesk::testing::liveEntityCount();
        m_modelsAtStart = tesk::testing::liveModelCount();
        task.reset(new zqk::testing::InProcessTask{mp::testing::InProcessApplication(inQueueShape)});
    }
    void TearDown() override {
        task.reset();
        tesk::testing::reset();
        EXPECT_EQ(tesk::testing::liveEntityCount(), m_entitiesAtStart) << "kernel entities left behind";
        EXPECT_EQ(tesk::testing::liveModelCount(), m_modelsAtStart) << "kernel models left behind";
        for (const std::wstring& name : m_bufferNames)
            EXPECT_FALSE(ExcBlockGeometry::bufferExists(name)) << "a geometry buffer was left behind";
    }

    void send(const std::shared_ptr<IExchangeObject>& object) {
        if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object))
            m_bufferNames.push_back(geometry->bufferName());
        task->parent.send(object);
    }
    void send(const std::vector<std::shared_ptr<IExchangeObject>>& objects) {
        for (const auto& object : objects) send(object);
    }

    // Builds what the stream holds in a fresh exporter, without the engine's write.
    template <class Exporter>
    std::unique_ptr<Exporter> build(const ExportOptions& options = {}) {
        auto exporter = std::make_unique<Exporter>();
        exporter->receiveAndBuild(options);
        return exporter;
    }

    tesk::testing::ModellerScope modeller;
    // A fixture that sends more than a parent's queue holds before the run sets a larger one.
    mp::testing::QueueShape inQueueShape;
    std::unique_ptr<zqk::testing::InProcessTask> task;

private:
    std::size_t m_entitiesAtStart = 0;
    std::size_t m_modelsAtStart = 0;
    std::vector<std::wstring> m_bufferNames;
};

}  // namespace zqk::ostrel::connect::testing
