// Arbitrary text as the payload of the product structure a parent sends, through a whole
// newer-API export in this process (receive, structure task, write): the run writes its file
// or ends with a standard exception, and leaves no kernel entity alive. Only structures are
// fed, so no input can name a geometry buffer of someone else's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/frame/encoding.h"
#include "in_process_export.h"
#include "tesk/test_hooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: at exit the kernel's per-thread state is gone before statics would go.
    static auto& worker = *new zqk::ostrel::quarn::fuzzing::InProcessExport("zqk_export_quarn_fuzz.xqrm");
    const std::string payload(reinterpret_cast<const char*>(data), size);
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    worker.send(L"{\"class\":\"ExcProductStructure\",\"data\":" + mp::utf8ToWide(payload) + L"}");
    worker.send(L"{\"class\":\"ExcStageFinished\",\"data\":{\"stage\":1}}");
    worker.run();
    if (tesk::testing::liveEntityCount() != entitiesBefore) std::abort();
    return 0;
}
