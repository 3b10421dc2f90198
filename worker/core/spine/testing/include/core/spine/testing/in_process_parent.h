#pragma once
// The parent's end of an in-process application's queues, for tests that run converters
// through zqk::Handler in this process. It reads the out queue as the parent does: each
// envelope decoded whole into the record its class name makes, a block geometry taking over
// its shared buffer. The buffers it has taken over are removed when it is destroyed, whoever
// still holds a copy, so no test leaves one behind; so are those of the records still
// waiting in the out queue then.
#include <memory>
#include <string>
#include <vector>

#include "core/frame/message_queue.h"
#include "core/frame/testing/in_process_application.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exchange_object.h"

namespace zqk::testing {

class InProcessParent {
public:
    // Opens the other end of both of the application's queues; the application must outlive
    // this view.
    explicit InProcessParent(mp::testing::InProcessApplication& application);
    ~InProcessParent();
    InProcessParent(const InProcessParent&) = delete;
    InProcessParent& operator=(const InProcessParent&) = delete;

    // The next record from the out queue, or empty when none came within timeoutMs (< 0: no
    // limit, 0: only one that is there). A text that is no envelope raises
    // zqk::JsonReadError; a piece that does not come raises mp::SharedMemoryException.
    std::shared_ptr<IExchangeObject> next(int timeoutMs);
    // Every record in the out queue now, oldest first.
    std::vector<std::shared_ptr<IExchangeObject>> drain();
    // The records of type T among drain(), oldest first; the others are dropped.
    template <class T>
    std::vector<std::shared_ptr<T>> all() {
        std::vector<std::shared_ptr<T>> typed;
        for (const auto& object : drain())
            if (auto record = std::dynamic_pointer_cast<T>(object)) typed.push_back(std::move(record));
        return typed;
    }

    // Puts the record's envelope into the in queue, as the parent does for an export, where
    // zqk::Handler::receiveObject takes it. Raises what writing the record raises.
    void send(const std::shared_ptr<IExchangeObject>& object);

    // The names of the geometry buffers taken over so far, in the order they came.
    const std::vector<std::wstring>& takenBuffers() const { return m_bufferNames; }

private:
    mp::MessageQueue m_in;   // the parent's end of the application's in queue
    mp::MessageQueue m_out;  // the parent's end of the application's out queue
    std::vector<std::shared_ptr<ExcBlockGeometry>> m_geometries;
    std::vector<std::wstring> m_bufferNames;
};

// An in-process application and its parent view, for a test fixture to hold as a member.
struct InProcessTask {
    mp::testing::InProcessApplication application;
    InProcessParent parent{application};
};

}  // namespace zqk::testing
