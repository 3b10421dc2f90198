#pragma once
// A parent that takes every message off an in-process application's out queue as it comes,
// without decoding it, so that sending never waits for a full queue longer than the reading takes.
#include "core/frame/message_queue.h"

#include <atomic>
#include <string>
#include <thread>

class OutQueueDrainer {
public:
    explicit OutQueueDrainer(mp::MessageQueue& out) {
        m_reader.openInMemory(out);
        m_thread = std::thread([this] {
            std::wstring text;
            while (!m_done.load()) m_reader.receive(text, 20);
        });
    }
    ~OutQueueDrainer() {
        m_done.store(true);
        m_thread.join();
    }
    OutQueueDrainer(const OutQueueDrainer&) = delete;
    OutQueueDrainer& operator=(const OutQueueDrainer&) = delete;

private:
    mp::MessageQueue m_reader;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
