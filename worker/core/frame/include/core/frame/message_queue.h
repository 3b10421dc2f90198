#pragma once
// A queue of wide texts, named over a Boost.Interprocess message queue or held in this
// process's memory. Every message holds UTF-16LE units. A text of at least
// maxMessageLength() units goes as a header "__package=<count>" followed by <count> pieces of
// at most maxMessageLength() units; one send or receive through a handle is never interleaved
// with another through the same handle.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include <boost/interprocess/ipc/message_queue.hpp>

namespace mp {

class InMemoryMessages;

class MessageQueue {
public:
    // Once a header has been taken, each announced piece is awaited at least this long.
    static constexpr int kPieceWaitMilliseconds = 2000;
    static constexpr unsigned int kPriority = 100;
    // A long text of at most this many characters is counted and encoded in one pass into a
    // buffer the handle keeps for the next one; a longer one is counted first and encoded
    // piece by piece.
    static constexpr std::size_t kMostKeptSendUnits = std::size_t(1) << 22;

    MessageQueue();
    virtual ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Opens an existing queue; raises when it does not exist or its maximum message size is
    // zero or cannot carry a header.
    void open(const std::wstring& name);
    // Parent side: creates the queue (owner-only; it must not exist) and owns it.
    void create(const std::wstring& name, std::size_t maxMessageCount, std::size_t maxMessageSize);
    // A fresh queue in this process's memory, with the limits and blocking of a named one;
    // it has no name and lives while a handle on it is open.
    void createInMemory(std::size_t maxMessageCount, std::size_t maxMessageSize);
    // Opens this handle on the in-memory queue `other` is open on (the other end of it).
    void openInMemory(const MessageQueue& other);
    void close();

    // The longest text, in UTF-16 units, that fits one message.
    std::size_t maxMessageLength() const;

    // Sends the text, in pieces when it is long. Blocks while the queue is full.
    bool send(const std::wstring& text);
    // Receives one whole text. timeoutMs < 0: no limit; 0: only when a message is there;
    // > 0: at most that long. False (text unchanged) when no first message came in time.
    // A piece announced by a header that does not come raises mp::SharedMemoryException.
    bool receive(std::wstring& text, int timeoutMs);

    // One message holding exactly the text's units.
    void sendPart(const std::wstring& text);
    // One message, unchanged (time-out as for receive).
    bool receivePart(std::wstring& text, int timeoutMs);

    bool isOpen() const { return m_queue != nullptr || m_memory != nullptr; }
    // In this process's memory: there is no name to open another handle by.
    bool isInMemory() const { return m_memory != nullptr; }
    const std::wstring& name() const { return m_name; }
    const std::wstring& prefix() const { return m_prefix; }

private:
    void attach(std::size_t maxBytes);
    void sendUnits(const char16_t* units, std::size_t count);
    void sendHeader(std::size_t pieces);
    std::size_t piecesOf(std::size_t length, std::size_t maxUnits) const;
    // Encodes the text into m_sendBuffer; gives its length in units.
    std::size_t encodeWhole(const std::wstring& text);
    // One message into `buffer` (room for `bytes`); its size in bytes, or -1 on time-out.
    std::ptrdiff_t receiveBytes(void* buffer, std::size_t bytes, int timeoutMs);
    // Receives one message into m_buffer; gives its length in units, or -1 on time-out.
    std::ptrdiff_t receiveUnits(int timeoutMs);
    void requireOpen() const;

    std::unique_ptr<boost::interprocess::message_queue> m_queue;
    std::shared_ptr<InMemoryMessages> m_memory;  // instead of m_queue, for a queue in memory
    std::wstring m_name;
    bool m_owned = false;
    std::wstring m_prefix;
    std::mutex m_mutex;
    std::unique_ptr<char16_t[]> m_buffer;  // one whole message; sized by open
    std::size_t m_bufferBytes = 0;
    std::unique_ptr<char16_t[]> m_sendBuffer;  // a long text's units, kept for the next one
    std::size_t m_sendCapacity = 0;
};

}  // namespace mp
