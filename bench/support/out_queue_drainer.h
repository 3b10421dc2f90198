#pragma once
// A parent that takes every text off an in-process application's out queue as it comes, on a
// thread of its own, so that sending never waits for a full queue longer than the reading
// takes. Each text goes to the callback (which may move it away) on that thread; without a
// callback the texts are dropped undecoded, but the geometry buffers they name are noted and
// removed when the reading ends, as the parent that takes a buffer over removes it.
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <boost/interprocess/shared_memory_object.hpp>

#include "core/frame/message_queue.h"

class OutQueueDrainer {
public:
    using OnText = std::function<void(std::wstring& text)>;

    explicit OutQueueDrainer(mp::MessageQueue& out, OnText onText = {}) : m_onText(std::move(onText)) {
        m_reader.openInMemory(out);
        m_thread = std::thread([this] {
            std::wstring text;
            while (!m_done.load()) {
                if (!m_reader.receive(text, 20)) continue;
                if (m_onText) m_onText(text);
                else noteBuffer(text);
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
        for (const std::string& name : m_buffers) boost::interprocess::shared_memory_object::remove(name.c_str());
        m_buffers.clear();
    }

private:
    // The geometry buffer a dropped text names, if any (names of the form "zqk-geo-" and
    // letters, digits and '-' only).
    void noteBuffer(const std::wstring& text) {
        // Only a geometry's envelope, told by its head, is searched: the others cost one compare.
        static const std::wstring head = L"{\"class\":\"ExcBlockGeometry\"";
        static const std::wstring field = L"\"buffer\":\"";
        static const std::wstring needle = field + L"zqk-geo-";
        if (text.compare(0, head.size(), head) != 0) return;
        const std::size_t at = text.find(needle);
        if (at == std::wstring::npos) return;
        std::string name;
        for (std::size_t i = at + field.size(); i < text.size() && text[i] != L'"'; ++i) {
            const wchar_t c = text[i];
            const bool ok = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                            c == L'-';
            if (!ok) return;
            name.push_back(static_cast<char>(c));
        }
        m_buffers.push_back(std::move(name));
    }

    std::vector<std::string> m_buffers;  // only the reading thread adds to it
    mp::MessageQueue m_reader;
    OnText m_onText;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};
