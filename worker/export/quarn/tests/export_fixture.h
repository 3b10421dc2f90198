#pragma once
// A newer-API exporter run in this process, with the kernel's worker threads off or on: the
// test sends the parent's objects into the in-process application's in queue, the exporter
// takes them as in the worker and writes a model file that the test reads back. On the way
// out the fixture checks that the kernel's live entities are back where they started and
// that no geometry buffer is left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/testing/test_folder.h"
#include "core/spine/engine_module.h"
#include "core/spine/testing/in_process_parent.h"
#include "export/quarn/exporter.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/model/model_io.h"
#include "ostrel/test_hooks.h"
#include "parent/export_stream.h"
#include "tesk/test_hooks.h"
#include "zqk_api/exc/block_geometry.h"

namespace zqk::ostrel::quarn::testing {

// Whether the kernel's worker threads run the tasks.
enum class Threads { Off, On };

inline std::string threadsName(const ::testing::TestParamInfo<Threads>& info) {
    return info.param == Threads::On ? "kernelThreads" : "inline";
}

// How a run ended, as the command handler would report it.
struct RunEnd {
    enum Kind { Written, Failed, Interrupted } kind = Written;
    std::string message;
};

class QuarnExportTest : public mz_voy::testing::LoggedTest {
protected:
    virtual Threads threads() const = 0;

    void SetUp() override {
        LoggedTest::SetUp();
        capture = mz_voy::testing::LogCapture();
        tesk::testing::reset();
        ::ostrel::testing::reset();
        if (threads() == Threads::On) ::setenv(kThreadsCountVariable, "4", 1);
        module = std::make_unique<QobOstQuarn>(threads() == Threads::On);
        ::unsetenv(kThreadsCountVariable);
        entitiesAtStart = tesk::testing::liveEntityCount();
        folder = mp::testing::testFolder("export_quarn");
        task = std::make_unique<zqk::testing::InProcessTask>();
    }
    void TearDown() override {
        task.reset();
        EXPECT_EQ(tesk::testing::liveEntityCount(), entitiesAtStart) << "kernel entities left behind";
        for (const std::wstring& name : bufferNames)
            EXPECT_FALSE(ExcBlockGeometry::bufferExists(name)) << "a geometry buffer was left behind";
        module.reset();
        tesk::testing::reset();
        ::ostrel::testing::reset();
    }

    void send(const std::shared_ptr<IExchangeObject>& object) {
        if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object))
            bufferNames.push_back(geometry->bufferName());
        task->parent.send(object);
    }
    void send(const std::vector<std::shared_ptr<IExchangeObject>>& objects) {
        for (const auto& object : objects) send(object);
    }

    std::filesystem::path target(const std::string& name) const { return folder / name; }
    // Lines of that level holding `part`, since the test began.
    std::size_t logCount(int level, const std::string& part) const { return capture.count(level, part); }

    static ExportOptions optionsFor(const std::filesystem::path& path) {
        ExportOptions options;
        options.setPath(path.wstring());
        return options;
    }

    // Runs a fresh exporter on what was sent; the exporter is gone when this returns.
    template <class Exporter>
    RunEnd run(const ExportOptions& options) {
        RunEnd end;
        try {
            Exporter exporter;
            exporter.run(options);
        } catch (const mp::InterruptedException&) {
            end.kind = RunEnd::Interrupted;
        } catch (const std::exception& error) {
            end.kind = RunEnd::Failed;
            end.message = error.what();
        }
        return end;
    }

    // Sends the builder's stream, exports it to `file` and reads the written model back.
    template <class Exporter>
    ::ostrel::model::Model exportAndRead(const parent::ExportStreamBuilder& builder, const std::string& file,
                                         ExportOptions options = {}) {
        send(builder.objects());
        options.setPath(target(file).wstring());
        const RunEnd end = run<Exporter>(options);
        EXPECT_EQ(end.kind, RunEnd::Written) << end.message;
        return ::ostrel::model::readModelFile(target(file));
    }

    std::unique_ptr<QobOstQuarn> module;
    std::unique_ptr<zqk::testing::InProcessTask> task;
    std::filesystem::path folder;

private:
    mz_voy::testing::LogCapture capture;
    std::size_t entitiesAtStart = 0;
    std::vector<std::wstring> bufferNames;
};

// The cases of a suite, inline and on four kernel threads.
class ThreadedExport : public QuarnExportTest, public ::testing::WithParamInterface<Threads> {
protected:
    Threads threads() const override { return GetParam(); }
};

// The reference of an engine id in a written model, or null.
inline const ::ostrel::model::Reference* referenceOf(const ::ostrel::model::Model& model, std::uint32_t id) {
    for (const auto& reference : model.structure.references)
        if (reference.id == id) return &reference;
    return nullptr;
}

// The part data of a block in a written model, or null.
inline const ::ostrel::model::Part* partOf(const ::ostrel::model::Model& model, std::uint64_t blockId) {
    for (const auto& part : model.parts)
        if (part.reference == static_cast<std::uint32_t>(blockId)) return &part;
    return nullptr;
}

// The largest coordinate of a written body's vertices, its placement applied: how far the
// geometry was scaled.
double largestCoordinate(const ::ostrel::model::Body& body);

}  // namespace zqk::ostrel::quarn::testing
