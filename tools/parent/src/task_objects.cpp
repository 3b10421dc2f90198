#include "parent/task_objects.h"

namespace parent {

TaskObjects::TaskObjects(std::uint32_t parentPid, const std::wstring& taskId, const TaskObjectsOptions& options)
    : m_base(std::to_wstring(parentPid) + L"-" + taskId) {
    // Each handle owns what it created, so a failure part-way removes the earlier objects.
    cmd.create(m_base + L"-cmd");
    cmdSync.create(m_base + L"-cmd-sync");
    res.create(m_base + L"-res");
    resSync.create(m_base + L"-res-sync");
    if (options.createInQueue) in.create(m_base + L"-in", options.in.maxMessageCount, options.in.maxMessageSize);
    if (options.createOutQueue)
        out.create(m_base + L"-out", options.out.maxMessageCount, options.out.maxMessageSize);
    interruption.create(m_base + L"-interruption");
}

TaskObjects::~TaskObjects() = default;

}  // namespace parent
