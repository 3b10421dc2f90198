/*
 * Rebuilds an export stream from kept objects: each one goes through freshObject, the kept
 * stage-finished ones are dropped, and one new stage-finished object closes the stream.
 */
#include "parent/kept_stream.h"

#include "zqk_api/exc/control.h"

namespace parent {

ExportStream exportStreamOf(const std::vector<KeptObject>& objects) {
    ExportStream stream;
    stream.reserve(objects.size() + 1);
    for (const KeptObject& kept : objects) {
        if (dynamic_cast<const zqk::ExcStageFinished*>(kept.object.get())) continue;
        stream.push_back(StreamItem{freshObject(kept), {}});
    }
    stream.push_back(StreamItem{std::make_shared<zqk::ExcStageFinished>(1), {}});
    return stream;
}

}  // namespace parent
