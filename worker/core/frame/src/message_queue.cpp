/*
 * Carries texts of any length up to INT_MAX pieces over a queue whose messages have a fixed
 * maximum size, either a named inter-process queue or one in this process's memory. A text that
 * encodes to fewer units than one message holds travels alone; a longer one goes as a header with
 * the piece count, followed by the pieces, which receive joins again. sendUnits and receiveBytes
 * choose between the two kinds of queue. The handle's mutex keeps a header and its pieces together
 * and guards the buffers send and receive share.
 */
#include "core/frame/message_queue.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "core/frame/encoding.h"
#include "core/frame/queue_header.h"
#include "in_memory_messages.h"
#include "named_object_support.h"

namespace mp {

namespace bip = boost::interprocess;

namespace {

constexpr const wchar_t* kEmptyName = L"Message queue name mustn't be empty";
constexpr const wchar_t* kNotInitialized = L"Message queue was not initialized";
constexpr std::u16string_view kPrefix16 = u"__package=";
// The longest header: the prefix and the ten digits of the largest piece count.
constexpr std::size_t kLongestHeaderUnits = kPrefix16.size() + 10;

// Boost's timed receive takes an absolute time in UTC, hence the universal clock.
boost::posix_time::ptime deadlineAfter(int milliseconds) {
    return boost::posix_time::microsec_clock::universal_time() + boost::posix_time::milliseconds(milliseconds);
}

}  // namespace

MessageQueue::MessageQueue() : m_prefix(L"__package=") {}

MessageQueue::~MessageQueue() { close(); }

void MessageQueue::open(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    auto queue = detail::guarded(
        [&] { return std::make_unique<bip::message_queue>(bip::open_only, detail::libraryName(name).c_str()); });
    const std::size_t maxBytes = queue->get_max_msg_size();
    // A header can take 20 units, 10 for the prefix and 10 for digits, so 40 bytes is the least
    // size accepted; 39 / 2 gives 19 and is refused.
    if (maxBytes / 2 < kLongestHeaderUnits)
        throw SharedMemoryException(L"Message queue " + name + L" has a maximum message size of " +
                                    std::to_wstring(maxBytes) + L" bytes, too small for a header");
    // The old queue is let go only once the new one is open and checked, so a failed open leaves
    // the handle as it was. attach must follow close, which drops the buffer.
    close();
    m_queue = std::move(queue);
    m_owned = false;
    m_name = name;
    attach(maxBytes);
}

void MessageQueue::create(const std::wstring& name, std::size_t maxMessageCount, std::size_t maxMessageSize) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    if (maxMessageSize / 2 < kLongestHeaderUnits || maxMessageCount == 0)
        throw SharedMemoryException(L"Message queue " + name + L" needs room for at least one header");
    // create_only makes this fail when the name is already taken. Having made the queue, this
    // handle owns the name and removes it on close.
    auto queue = detail::guarded([&] {
        return std::make_unique<bip::message_queue>(bip::create_only, detail::libraryName(name).c_str(),
                                                    maxMessageCount, maxMessageSize, detail::ownerOnly());
    });
    close();
    m_queue = std::move(queue);
    m_owned = true;
    m_name = name;
    attach(m_queue->get_max_msg_size());
}

void MessageQueue::createInMemory(std::size_t maxMessageCount, std::size_t maxMessageSize) {
    if (maxMessageSize / 2 < kLongestHeaderUnits || maxMessageCount == 0)
        throw SharedMemoryException(L"An in-memory message queue needs room for at least one header");
    // Shared ownership keeps the messages alive until the last handle on them closes; there is no
    // name to remove.
    auto memory = std::make_shared<InMemoryMessages>(maxMessageCount, maxMessageSize);
    close();
    m_memory = std::move(memory);
    m_name.clear();
    attach(maxMessageSize);
}

void MessageQueue::openInMemory(const MessageQueue& other) {
    if (!other.m_memory) throw SharedMemoryException(L"The other handle is not open on an in-memory message queue");
    // A copy is taken before close, so the queue survives even when `other` is this same handle.
    std::shared_ptr<InMemoryMessages> memory = other.m_memory;
    close();
    m_memory = std::move(memory);
    m_name.clear();
    attach(m_memory->maxMessageSize());
}

void MessageQueue::attach(std::size_t maxBytes) {
    m_bufferBytes = maxBytes;
    // The extra unit covers an odd byte size: 41 bytes need 21 units, but 41 / 2 is 20.
    m_buffer = std::make_unique<char16_t[]>(maxBytes / 2 + 1);
}

void MessageQueue::close() {
    m_memory.reset();
    m_sendBuffer.reset();
    m_sendCapacity = 0;
    m_buffer.reset();
    m_bufferBytes = 0;
    // An in-memory or closed handle ends here. For a named queue the handle is dropped before its
    // name is removed, and only the creator removes it.
    if (!m_queue) return;
    m_queue.reset();
    if (m_owned) removeSharedObject(m_name);
    m_owned = false;
}

void MessageQueue::requireOpen() const {
    if (!isOpen()) throw SharedMemoryException(kNotInitialized);
}

std::size_t MessageQueue::maxMessageLength() const {
    requireOpen();
    return m_bufferBytes / 2;
}

// Sizes are counted in 16-bit units here and in bytes by both queues, hence the factor of two.
void MessageQueue::sendUnits(const char16_t* units, std::size_t count) {
    if (m_memory) return m_memory->send(units, count * 2);
    detail::guarded([&] { m_queue->send(units, count * 2, kPriority); });
}

std::ptrdiff_t MessageQueue::receiveBytes(void* buffer, std::size_t bytes, int timeoutMs) {
    if (m_memory) return m_memory->receive(buffer, bytes, timeoutMs);
    return detail::guarded([&]() -> std::ptrdiff_t {
        bip::message_queue::size_type received = 0;
        unsigned int priority = 0;
        // The three cases follow the timeout: negative waits without limit, 0 takes only what is
        // there, and a positive one waits until the deadline. Running out of time gives -1, while
        // a library failure is thrown.
        if (timeoutMs < 0) {
            m_queue->receive(buffer, bytes, received, priority);
        } else if (timeoutMs == 0) {
            if (!m_queue->try_receive(buffer, bytes, received, priority)) return -1;
        } else if (!m_queue->timed_receive(buffer, bytes, received, priority, deadlineAfter(timeoutMs))) {
            return -1;
        }
        return static_cast<std::ptrdiff_t>(received);
    });
}

std::ptrdiff_t MessageQueue::receiveUnits(int timeoutMs) {
    const std::ptrdiff_t bytes = receiveBytes(m_buffer.get(), m_bufferBytes, timeoutMs);
    return bytes < 0 ? -1 : bytes / 2;
}

bool MessageQueue::send(const std::wstring& text) {
    requireOpen();
    const std::size_t maxUnits = maxMessageLength();
    // Every character takes at least one unit, so a text with maxUnits characters or more cannot
    // pass the test below and is not tried.
    if (text.size() < maxUnits) {
        // Most texts fit one message: encoding it is also counting it. It is encoded into the
        // sending thread's own buffer before the lock, so that senders on several threads
        // encode at once and only take turns at the queue.
        thread_local std::vector<char16_t> encoded;
        if (encoded.size() < maxUnits) encoded.resize(maxUnits);
        Utf16Encoder encoder(text);
        const std::size_t units = encoder.fill(encoded.data(), maxUnits);
        // A single message must stay below the maximum: with room for 100 units, 99 go alone, but
        // 100 go as a header and one piece. When the encoder is not done, the partial result is
        // dropped and the text is encoded again below.
        if (units < maxUnits && encoder.done()) {
            std::lock_guard<std::mutex> lock(m_mutex);
            sendUnits(encoded.data(), units);
            return true;
        }
    }
    // Held from the header to the last piece, so that threads sending through this handle cannot
    // mix their pieces.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (text.size() <= kMostKeptSendUnits) {
        // Counted and encoded in one pass into the handle's send buffer; the pieces go from there.
        const std::size_t length = encodeWhole(text);
        sendHeader(piecesOf(length, maxUnits));
        // Pieces are cut by unit count alone, so the two units of one character can fall into
        // different pieces. With room for 300, a length of 1000 goes as 300, 300, 300 and 100.
        for (std::size_t sent = 0; sent < length; sent += maxUnits)
            sendUnits(m_sendBuffer.get() + sent, std::min(maxUnits, length - sent));
        return true;
    }
    // Longer texts are counted first and encoded piece by piece, so the handle never keeps more.
    const std::size_t length = utf16Length(text);
    const std::size_t pieces = piecesOf(length, maxUnits);
    sendHeader(pieces);
    Utf16Encoder encoder(text);
    for (std::size_t i = 0; i < pieces; ++i) {
        // The receive buffer serves for sending here, which is sound only because receive takes
        // the same lock.
        const std::size_t units = encoder.fill(m_buffer.get(), std::min(maxUnits, length - i * maxUnits));
        sendUnits(m_buffer.get(), units);
    }
    return true;
}

std::size_t MessageQueue::piecesOf(std::size_t length, std::size_t maxUnits) const {
    // Rounds up without adding to the length first, which could overflow: 1000 units at 300 each
    // give 3 and a remainder, so 4 pieces.
    const std::size_t pieces = length / maxUnits + (length % maxUnits != 0 ? 1 : 0);
    // The receiver reads the count as an int, so a larger one could not be announced.
    if (pieces > static_cast<std::size_t>(INT_MAX))
        throw SharedMemoryException(L"Text is too long for message queue " + m_name);
    return pieces;
}

void MessageQueue::sendHeader(std::size_t pieces) {
    const std::u16string header = kPrefix16.data() + wideToUtf16(std::to_wstring(pieces));
    sendUnits(header.data(), header.size());
}

// Leaves the whole encoded text in m_sendBuffer and returns its length in units. The buffer is
// kept for later sends and only grows until close, so the caller must hold the lock while using
// it.
std::size_t MessageQueue::encodeWhole(const std::wstring& text) {
    // Room for a unit per character and a little more; characters beyond the 16-bit range
    // take two units, and the room doubles when they need it.
    std::size_t room = text.size() + text.size() / 16 + 64;
    if (m_sendCapacity < room) {
        m_sendBuffer = std::make_unique_for_overwrite<char16_t[]>(room);
        m_sendCapacity = room;
    }
    Utf16Encoder encoder(text);
    std::size_t length = encoder.fill(m_sendBuffer.get(), m_sendCapacity);
    // The encoder keeps its place in the text, so after each doubling only the units already
    // written are copied and encoding goes on behind them.
    while (!encoder.done()) {
        auto larger = std::make_unique_for_overwrite<char16_t[]>(2 * m_sendCapacity);
        std::memcpy(larger.get(), m_sendBuffer.get(), length * sizeof(char16_t));
        m_sendBuffer = std::move(larger);
        m_sendCapacity *= 2;
        length += encoder.fill(m_sendBuffer.get() + length, m_sendCapacity - length);
    }
    return length;
}

bool MessageQueue::receive(std::wstring& text, int timeoutMs) {
    requireOpen();
    std::lock_guard<std::mutex> lock(m_mutex);
    const std::ptrdiff_t first = receiveUnits(timeoutMs);
    // Nothing came in time; `text` keeps its old value.
    if (first < 0) return false;
    const std::u16string_view message(m_buffer.get(), static_cast<std::size_t>(first));
    // Without the prefix the message is the whole text. With it, "__package=4" means that four
    // more messages belong to this text.
    if (message.substr(0, kPrefix16.size()) != kPrefix16) {
        text = utf16ToWide(message);
        return true;
    }
    // A count of zero or less gives an empty text; one that is no number or out of range is
    // thrown.
    const int pieces = readPieceCount(message.substr(kPrefix16.size()));
    std::wstring joined;
    if (pieces > 0) {
        // The sender holds its lock for the whole text, so every piece is close behind the
        // header; one that does not come means the text is broken, not merely late.
        const int pieceTimeout = timeoutMs < 0 ? -1 : std::max(timeoutMs, kPieceWaitMilliseconds);
        Utf16Decoder decoder(joined);
        for (int i = 0; i < pieces; ++i) {
            // Each piece lands in the text's own memory and is widened there. A header may
            // announce far more pieces than ever come, so room grows only one piece ahead of
            // what arrived (doubling keeps the growth linear).
            const std::ptrdiff_t bytes = receiveBytes(decoder.pieceRoom(m_bufferBytes), m_bufferBytes, pieceTimeout);
            if (bytes < 0)
                throw SharedMemoryException(L"Message queue " + m_name + L": piece " + std::to_wstring(i + 1) +
                                            L" of " + std::to_wstring(pieces) + L" did not arrive");
            decoder.widenPiece(static_cast<std::size_t>(bytes));
        }
        decoder.finish();
    }
    // Swapped in only after the last piece, so `text` is unchanged when a piece fails to arrive.
    text.swap(joined);
    return true;
}

// Sends exactly one message, with no header and no splitting, so a text above the maximum size
// raises an exception.
void MessageQueue::sendPart(const std::wstring& text) {
    requireOpen();
    const std::u16string units = wideToUtf16(text);
    sendUnits(units.data(), units.size());
}

bool MessageQueue::receivePart(std::wstring& text, int timeoutMs) {
    requireOpen();
    // Cleared first, so unlike receive, a timeout leaves `text` empty. The message is handed over
    // as it is, even if it starts with the header prefix.
    text.clear();
    std::u16string buffer(m_bufferBytes / 2 + 1, u'\0');
    const std::ptrdiff_t bytes = receiveBytes(buffer.data(), m_bufferBytes, timeoutMs);
    if (bytes < 0) return false;
    buffer.resize(static_cast<std::size_t>(bytes) / 2);
    text = utf16ToWide(buffer);
    return true;
}

}  // namespace mp
