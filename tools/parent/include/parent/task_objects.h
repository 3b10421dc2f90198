#pragma once
// The parent side of one task's named objects: it creates them, owns them and removes them
// when it ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/frame/message_queue.h"
#include "core/frame/shared_atomic_variable.h"
#include "core/frame/shared_buffer.h"
#include "core/frame/shared_synchronizer.h"

namespace parent {

struct QueueShape {
    std::size_t maxMessageCount = 64;
    std::size_t maxMessageSize = 64 * 1024;  // bytes
};

struct TaskObjectsOptions {
    QueueShape in;   // parent to worker
    QueueShape out;  // worker to parent
    bool createInQueue = true;
    bool createOutQueue = true;
};

class TaskObjects {
public:
    // Creates the seven objects of base name "<pid>-<task>"; raises mp::SharedMemoryException
    // when one cannot be created (also when it exists already). What was created is removed.
    TaskObjects(std::uint32_t parentPid, const std::wstring& taskId, const TaskObjectsOptions& options = {});
    ~TaskObjects();
    TaskObjects(const TaskObjects&) = delete;
    TaskObjects& operator=(const TaskObjects&) = delete;

    const std::wstring& baseName() const { return m_base; }

    mp::SharedString cmd;
    mp::SharedSynchronizer cmdSync;
    mp::SharedString res;
    mp::SharedSynchronizer resSync;
    mp::MessageQueue in;
    mp::MessageQueue out;
    mp::SharedAtomicVariable<bool> interruption;

private:
    std::wstring m_base;
};

}  // namespace parent
