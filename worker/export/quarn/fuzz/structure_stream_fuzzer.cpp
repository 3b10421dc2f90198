// Arbitrary text as the payload of the product structure a parent sends, through a whole
// newer-API export in this process (receive, structure task, write): the run writes its file
// or ends with a standard exception, and leaves no kernel entity alive. Only structures are
// fed, so no input can name a geometry buffer of someone else's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "core/frame/encoding.h"
#include "core/frame/message_queue.h"
#include "core/frame/testing/in_process_application.h"
#include "core/spine/engine_module.h"
#include "export/quarn/xqrm_exporter.h"
#include "tesk/test_hooks.h"

namespace {

struct Worker {
    mp::testing::InProcessApplication application;
    zqk::QobOstQuarn module{false};
    mp::MessageQueue parentEnd;
    std::filesystem::path target = std::filesystem::temp_directory_path() / "zqk_export_quarn_fuzz.xqrm";
    Worker() { parentEnd.openInMemory(application.in()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: at exit the kernel's per-thread state is gone before statics would go.
    static Worker& worker = *new Worker;
    const std::string payload(reinterpret_cast<const char*>(data), size);
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    worker.parentEnd.send(L"{\"class\":\"ExcProductStructure\",\"data\":" + mp::utf8ToWide(payload) + L"}");
    worker.parentEnd.send(L"{\"class\":\"ExcStageFinished\",\"data\":{\"stage\":1}}");
    try {
        zqk::ostrel::quarn::XqrmExporter exporter;
        zqk::ExportOptions options;
        options.setPath(worker.target.wstring());
        exporter.run(options);
    } catch (const std::exception&) {
        // Refused input ends the command with its text; that is all a parent may see.
    }
    std::wstring left;
    while (worker.parentEnd.receive(left, 0)) {
    }
    if (tesk::testing::liveEntityCount() != entitiesBefore) std::abort();
    return 0;
}
