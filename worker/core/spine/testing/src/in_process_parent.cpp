/*
 * Plays the parent in tests: next decodes one envelope and notes the buffer of a block geometry,
 * drain repeats that until the queue is empty, and the destructor removes the noted buffers by
 * name.
 */
#include "core/spine/testing/in_process_parent.h"

#include "core/frame/shared_directory.h"
#include "parent/exchange_envelope.h"

namespace zqk::testing {

InProcessParent::InProcessParent(mp::testing::InProcessApplication& application) {
    m_in.openInMemory(application.in());
    m_out.openInMemory(application.out());
}

InProcessParent::~InProcessParent() {
    try {
        (void)drain();
    } catch (...) {
        // A broken text left in the queue holds no buffer this view could know of.
    }
    // The records held here are released before their buffers are removed by name.
    m_geometries.clear();
    for (const std::wstring& name : m_bufferNames) mp::removeSharedObject(name);
}

std::shared_ptr<IExchangeObject> InProcessParent::next(int timeoutMs) {
    std::wstring text;
    if (!m_out.receive(text, timeoutMs)) return nullptr;
    std::shared_ptr<IExchangeObject> object = parent::readEnvelope(text);
    if (auto geometry = std::dynamic_pointer_cast<ExcBlockGeometry>(object)) {
        if (!geometry->bufferName().empty()) m_bufferNames.push_back(geometry->bufferName());
        // The cast made a second shared pointer to the same record, so moving it into the list
        // leaves object valid for the return.
        m_geometries.push_back(std::move(geometry));
    }
    return object;
}

std::vector<std::shared_ptr<IExchangeObject>> InProcessParent::drain() {
    std::vector<std::shared_ptr<IExchangeObject>> objects;
    while (auto object = next(0)) objects.push_back(std::move(object));
    return objects;
}

void InProcessParent::send(const std::shared_ptr<IExchangeObject>& object) { m_in.send(parent::envelopeText(object)); }

}  // namespace zqk::testing
