// Arbitrary text as the visualization data a parent sends, through a whole newer-API export
// in this process: after a fixed structure (an assembly holding one part) the same data comes
// as the assembly's, the part's and the root's visualization. The run writes its file or
// ends with a standard exception, and leaves no kernel entity alive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/frame/encoding.h"
#include "in_process_export.h"
#include "tesk/test_hooks.h"

namespace {

constexpr const wchar_t* kStructure =
    L"{\"class\":\"ExcProductStructure\",\"data\":{\"productName\":\"asm\",\"units\":4,"
    L"\"blocks\":[{\"id\":1,\"name\":\"sub\",\"blockReferences\":[{\"blockId\":2}]},"
    L"{\"part\":true,\"id\":2,\"name\":\"p\"}],\"rootBlockReferences\":[{\"blockId\":1}]}}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Never destroyed: at exit the kernel's per-thread state is gone before statics would go.
    static auto& worker = *new zqk::ostrel::quarn::fuzzing::InProcessExport("zqk_export_quarn_visu_fuzz.xqrm");
    const std::wstring payload = mp::utf8ToWide(std::string(reinterpret_cast<const char*>(data), size));
    const std::size_t entitiesBefore = tesk::testing::liveEntityCount();
    worker.send(kStructure);
    for (const wchar_t* blockId : {L"1", L"2"})
        worker.send(L"{\"class\":\"ExcBlockVisualization\",\"data\":{\"blockId\":" + std::wstring(blockId) +
                    L",\"visualizationData\":" + payload + L"}}");
    worker.send(L"{\"class\":\"ExcRootAssemblyVisualization\",\"data\":{\"visualizationData\":" + payload + L"}}");
    worker.send(L"{\"class\":\"ExcStageFinished\",\"data\":{\"stage\":1}}");
    worker.run();
    if (tesk::testing::liveEntityCount() != entitiesBefore) std::abort();
    return 0;
}
