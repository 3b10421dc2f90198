#include "core/frame/message_queue.h"

#include <algorithm>
#include <cstring>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include "core/frame/encoding.h"
#include "core/frame/queue_header.h"
#include "named_object_support.h"
#include "string_room.h"

namespace mp {

namespace bip = boost::interprocess;

namespace {

constexpr const wchar_t* kEmptyName = L"Message queue name mustn't be empty";
constexpr const wchar_t* kNotInitialized = L"Message queue was not initialized";
constexpr std::u16string_view kPrefix16 = u"__package=";
// The longest header: the prefix and the ten digits of the largest piece count.
constexpr std::size_t kLongestHeaderUnits = kPrefix16.size() + 10;

boost::posix_time::ptime deadlineAfter(int milliseconds) {
    return boost::posix_time::microsec_clock::universal_time() + boost::posix_time::milliseconds(milliseconds);
}

}  // namespace

MessageQueue::MessageQueue() : m_prefix(L"__package=") {}

MessageQueue::~MessageQueue() { close(); }

void MessageQueue::open(const std::wstring& name) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    auto queue = detail::guarded([&] {
        return std::make_unique<bip::message_queue>(bip::open_only, detail::libraryName(name).c_str());
    });
    const std::size_t maxBytes = queue->get_max_msg_size();
    if (maxBytes / 2 < kLongestHeaderUnits)
        throw SharedMemoryException(L"Message queue " + name + L" has a maximum message size of " +
                                    std::to_wstring(maxBytes) + L" bytes, too small for a header");
    close();
    m_queue = std::move(queue);
    m_owned = false;
    m_name = name;
    m_bufferBytes = maxBytes;
    m_buffer = std::make_unique<char16_t[]>(maxBytes / 2 + 1);
}

void MessageQueue::create(const std::wstring& name, std::size_t maxMessageCount, std::size_t maxMessageSize) {
    if (name.empty()) throw SharedMemoryException(kEmptyName);
    if (maxMessageSize / 2 < kLongestHeaderUnits || maxMessageCount == 0)
        throw SharedMemoryException(L"Message queue " + name + L" needs room for at least one header");
    auto queue = detail::guarded([&] {
        return std::make_unique<bip::message_queue>(bip::create_only, detail::libraryName(name).c_str(),
                                                    maxMessageCount, maxMessageSize, detail::ownerOnly());
    });
    close();
    m_queue = std::move(queue);
    m_owned = true;
    m_name = name;
    m_bufferBytes = m_queue->get_max_msg_size();
    m_buffer = std::make_unique<char16_t[]>(m_bufferBytes / 2 + 1);
}

void MessageQueue::close() {
    if (!m_queue) return;
    m_queue.reset();
    m_buffer.reset();
    m_bufferBytes = 0;
    if (m_owned) removeSharedObject(m_name);
    m_owned = false;
}

void MessageQueue::requireOpen() const {
    if (!m_queue) throw SharedMemoryException(kNotInitialized);
}

std::size_t MessageQueue::maxMessageLength() const {
    requireOpen();
    return m_queue->get_max_msg_size() / 2;
}

void MessageQueue::sendUnits(const char16_t* units, std::size_t count) {
    detail::guarded([&] { m_queue->send(units, count * 2, kPriority); });
}

std::ptrdiff_t MessageQueue::receiveUnits(void* buffer, int timeoutMs) {
    return detail::guarded([&]() -> std::ptrdiff_t {
        bip::message_queue::size_type received = 0;
        unsigned int priority = 0;
        if (timeoutMs < 0) {
            m_queue->receive(buffer, m_bufferBytes, received, priority);
        } else if (timeoutMs == 0) {
            if (!m_queue->try_receive(buffer, m_bufferBytes, received, priority)) return -1;
        } else if (!m_queue->timed_receive(buffer, m_bufferBytes, received, priority, deadlineAfter(timeoutMs))) {
            return -1;
        }
        return static_cast<std::ptrdiff_t>(received / 2);
    });
}

bool MessageQueue::send(const std::wstring& text) {
    requireOpen();
    const std::size_t maxUnits = m_bufferBytes / 2;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (text.size() < maxUnits) {
        // Most texts fit one message: encoding it is also counting it.
        Utf16Encoder encoder(text);
        const std::size_t units = encoder.fill(m_buffer.get(), maxUnits);
        if (units < maxUnits && encoder.done()) {
            sendUnits(m_buffer.get(), units);
            return true;
        }
    }
    const std::size_t length = utf16Length(text);
    const std::size_t pieces = length / maxUnits + (length % maxUnits != 0 ? 1 : 0);
    if (pieces > static_cast<std::size_t>(INT_MAX))
        throw SharedMemoryException(L"Text is too long for message queue " + m_name);
    const std::u16string header = kPrefix16.data() + wideToUtf16(std::to_wstring(pieces));
    sendUnits(header.data(), header.size());
    Utf16Encoder encoder(text);
    for (std::size_t i = 0; i < pieces; ++i) sendUnits(m_buffer.get(), encoder.fill(m_buffer.get(), maxUnits));
    return true;
}

std::size_t MessageQueue::receiveIntoRoom(wchar_t* room, int timeoutMs, Utf16Decoder& decoder,
                                          ReceivedPiece& piece) noexcept {
    // The message's units land behind the room's first m_bufferBytes bytes and are widened
    // forward over it; nothing may leave here while the string is being grown.
    try {
        auto* units = reinterpret_cast<unsigned char*>(room) + m_bufferBytes;
        piece.units = receiveUnits(units, timeoutMs);
        if (piece.units < 0) return 0;
        const auto count = static_cast<std::size_t>(piece.units);
        if (piece.headerRest != nullptr && count >= kPrefix16.size() &&
            std::memcmp(units, kPrefix16.data(), kPrefix16.size() * 2) == 0) {
            piece.headerRest->resize(count - kPrefix16.size());
            std::memcpy(piece.headerRest->data(), units + kPrefix16.size() * 2, piece.headerRest->size() * 2);
            piece.isHeader = true;
            return 0;
        }
        return static_cast<std::size_t>(decoder.widen(units, count, room) - room);
    } catch (...) {
        piece.failure = std::current_exception();
        return 0;
    }
}

std::ptrdiff_t MessageQueue::appendPiece(std::wstring& joined, int timeoutMs, Utf16Decoder& decoder,
                                         std::u16string* headerRest, bool& isHeader) {
    // Room for one message's characters (4 bytes each) holds its units (2 bytes each) too.
    const std::size_t room = roomForOneMessage();
    ReceivedPiece piece;
    piece.headerRest = headerRest;
    auto fill = [&](wchar_t* at) { return receiveIntoRoom(at, timeoutMs, decoder, piece); };
    detail::appendInRoom(joined, room, fill);
    if (piece.failure) std::rethrow_exception(piece.failure);
    isHeader = piece.isHeader;
    return piece.units;
}

bool MessageQueue::receive(std::wstring& text, int timeoutMs) {
    requireOpen();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Every message goes straight into the result's memory and is widened there.
    std::wstring joined;
    Utf16Decoder decoder(joined);
    std::u16string headerRest;
    bool isHeader = false;
    if (appendPiece(joined, timeoutMs, decoder, &headerRest, isHeader) < 0) return false;
    if (!isHeader) {
        decoder.finish();
        // A short text does not keep the room of a whole message.
        if (joined.size() < joined.capacity() / 4) joined.shrink_to_fit();
        text.swap(joined);
        return true;
    }
    const int pieces = readPieceCount(headerRest);
    // The sender holds its lock for the whole text, so every piece is close behind the
    // header; one that does not come means the text is broken, not merely late.
    const int pieceTimeout = timeoutMs < 0 ? -1 : std::max(timeoutMs, kPieceWaitMilliseconds);
    for (int i = 0; i < pieces; ++i) {
        // A header may announce far more pieces than ever come, so room grows only one piece
        // ahead of what arrived (doubling keeps the growth linear).
        const std::size_t room = roomForOneMessage();
        if (joined.capacity() - joined.size() < room)
            joined.reserve(std::max(2 * joined.capacity(), joined.size() + room));
        if (appendPiece(joined, pieceTimeout, decoder, nullptr, isHeader) < 0)
            throw SharedMemoryException(L"Message queue " + m_name + L": piece " + std::to_wstring(i + 1) +
                                        L" of " + std::to_wstring(pieces) + L" did not arrive");
    }
    decoder.finish();
    text.swap(joined);
    return true;
}

void MessageQueue::sendPart(const std::wstring& text) {
    requireOpen();
    const std::u16string units = wideToUtf16(text);
    sendUnits(units.data(), units.size());
}

bool MessageQueue::receivePart(std::wstring& text, int timeoutMs) {
    requireOpen();
    text.clear();
    const std::size_t bytes = m_queue->get_max_msg_size();
    std::u16string buffer(bytes / 2 + 1, u'\0');
    const bool got = detail::guarded([&] {
        bip::message_queue::size_type received = 0;
        unsigned int priority = 0;
        if (timeoutMs < 0) {
            m_queue->receive(buffer.data(), bytes, received, priority);
        } else if (timeoutMs == 0) {
            if (!m_queue->try_receive(buffer.data(), bytes, received, priority)) return false;
        } else if (!m_queue->timed_receive(buffer.data(), bytes, received, priority, deadlineAfter(timeoutMs))) {
            return false;
        }
        buffer.resize(received / 2);
        return true;
    });
    if (!got) return false;
    text = utf16ToWide(buffer);
    return true;
}

}  // namespace mp
