#pragma once
// A parent that takes every text off an in-process application's out queue as it comes, on a
// thread of its own, so that sending never waits for a full queue longer than the reading
// takes. Each text goes to the callback (which may move it away) on that thread; without a
// callback the texts are dropped undecoded.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "core/frame/message_queue.h"

class OutQueueDrainer {
public:
    using OnText = std::function<void(std::wstring& text)>;

    explicit OutQueueDrainer(mp::MessageQueue& out, OnText onText = {}) : m_onText(std::move(onText)) {
        m_reader.openInMemory(out);
        m_thread = std::thread([this] {
            std::wstring text;
            while (!m_done.load()) {
                if (m_reader.receive(text, 20) && m_onText) m_onText(text);
            }
        });
    }
    ~OutQueueDrainer() { stop(); }
    OutQueueDrainer(const OutQueueDrainer&) = delete;
    OutQueueDrainer& operator=(const OutQueueDrainer&) = delete;

    // Ends the reading; after it no callback runs. An owner whose callback feeds its own
    // members calls it before it clears them.
    void stop() {
        m_done.store(true);
        if (m_thread.joinable()) m_thread.join();
    }

private:
    mp::MessageQueue m_reader;
    OnText m_onText;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
