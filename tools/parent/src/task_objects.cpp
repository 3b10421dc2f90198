/*
 * Creates, in one constructor, the named objects that a parent process sets up for one task. Each
 * name is a common base, derived from the parent pid and task id, plus a fixed suffix, so the base
 * is computed first.
 */
#include "parent/task_objects.h"

#include "core/frame/task_protocol.h"

namespace parent {

namespace protocol = mp::task_protocol;

TaskObjects::TaskObjects(std::uint32_t parentPid, const std::wstring& taskId, const TaskObjectsOptions& options)
    : m_base(protocol::baseName(parentPid, taskId)) {
    // Each handle owns what it created, so a failure part-way removes the earlier objects.
    cmd.create(m_base + protocol::kCommandSuffix);
    cmdSync.create(m_base + protocol::kCommandSignalSuffix);
    res.create(m_base + protocol::kResultSuffix);
    resSync.create(m_base + protocol::kResultSignalSuffix);
    // Queues are optional: when its flag is off, a queue member stays as default construction left
    // it.
    if (options.createInQueue)
        in.create(m_base + protocol::kInQueueSuffix, options.in.maxMessageCount, options.in.maxMessageSize);
    if (options.createOutQueue)
        out.create(m_base + protocol::kOutQueueSuffix, options.out.maxMessageCount, options.out.maxMessageSize);
    interruption.create(m_base + protocol::kInterruptionSuffix);
}

TaskObjects::~TaskObjects() = default;

}  // namespace parent
