#pragma once
// The messages of a queue held in this process's memory: at most a fixed count of messages
// of at most a fixed size, first in first out; a sender waits while the queue is full and a
// receiver while it is empty, as on a named queue.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace mp {

class InMemoryMessages {
public:
    InMemoryMessages(std::size_t maxMessageCount, std::size_t maxMessageSize);

    std::size_t maxMessageSize() const { return m_maxMessageSize; }

    // Raises mp::SharedMemoryException for a message longer than the maximum size.
    void send(const void* bytes, std::size_t size);
    // Copies the oldest message into `buffer`, which must hold a message of the maximum size
    // (as on a named queue); gives its size, or -1 when none came in time (timeoutMs < 0: no
    // limit, 0: only one that is there).
    std::ptrdiff_t receive(void* buffer, std::size_t bufferSize, int timeoutMs);

private:
    const std::size_t m_maxMessageCount;
    const std::size_t m_maxMessageSize;
    std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    std::deque<std::vector<unsigned char>> m_messages;
};

}  // namespace mp
