/*
 * A bounded queue between threads: send copies the bytes in, receive moves the oldest message out,
 * and each wakes one waiter of the other kind. One mutex guards the deque.
 */
#include "in_memory_messages.h"

#include <chrono>
#include <cstring>

#include "core/frame/exceptions.h"

namespace mp {

InMemoryMessages::InMemoryMessages(std::size_t maxMessageCount, std::size_t maxMessageSize)
    : m_maxMessageCount(maxMessageCount), m_maxMessageSize(maxMessageSize) {}

void InMemoryMessages::send(const void* bytes, std::size_t size) {
    if (size > m_maxMessageSize)
        throw SharedMemoryException(L"Message is longer than the queue's maximum message size");
    const auto* first = static_cast<const unsigned char*>(bytes);
    // Copied before the lock is taken, so a large message does not hold up other threads.
    std::vector<unsigned char> message(first, first + size);
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_notFull.wait(lock, [this] { return m_messages.size() < m_maxMessageCount; });
        m_messages.push_back(std::move(message));
    }
    m_notEmpty.notify_one();
}

std::ptrdiff_t InMemoryMessages::receive(void* buffer, std::size_t bufferSize, int timeoutMs) {
    // Checked before anything is taken off the queue, so no message is lost to a short buffer.
    if (bufferSize < m_maxMessageSize)
        throw SharedMemoryException(L"Receive buffer is smaller than the queue's maximum message size");
    std::vector<unsigned char> message;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const auto there = [this] { return !m_messages.empty(); };
        if (timeoutMs < 0) {
            m_notEmpty.wait(lock, there);
        } else if (!m_notEmpty.wait_for(lock, std::chrono::milliseconds(timeoutMs), there)) {
            return -1;
        }
        message = std::move(m_messages.front());
        m_messages.pop_front();
    }
    m_notFull.notify_one();
    // An empty message has no data to point at, so the copy is skipped and 0 is returned.
    if (!message.empty()) std::memcpy(buffer, message.data(), message.size());
    return static_cast<std::ptrdiff_t>(message.size());
}

}  // namespace mp
