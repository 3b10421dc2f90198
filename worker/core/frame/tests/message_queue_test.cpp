// The queue's framing: texts below the slot go as one message, longer ones as a header and
// pieces of the slot's length in UTF-16 units. The framing and the blocking cases run on a
// named queue and on one in memory.
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <boost/interprocess/ipc/message_queue.hpp>
#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/message_queue.h"
#include "core/frame/testing/test_names.h"

namespace {

constexpr std::size_t kSlotBytes = 200;  // M = 100 units
constexpr std::size_t kM = kSlotBytes / 2;

enum class Transport { Named, InMemory };

std::string transportName(Transport transport) { return transport == Transport::Named ? "Named" : "InMemory"; }

// A queue created by the "parent" and a second handle opened on it, as the worker has.
struct QueuePair {
    QueuePair(std::size_t count = 512, std::size_t bytes = kSlotBytes, Transport transport = Transport::Named) {
        if (transport == Transport::Named) {
            owner.create(mp::testing::uniqueName(L"mq"), count, bytes);
            worker.open(owner.name());
        } else {
            owner.createInMemory(count, bytes);
            worker.openInMemory(owner);
        }
    }
    explicit QueuePair(Transport transport) : QueuePair(512, kSlotBytes, transport) {}
    mp::MessageQueue owner;
    mp::MessageQueue worker;
};

class MessageQueueOn : public ::testing::TestWithParam<Transport> {};

// Text of n units where every unit tells its position, so a misplaced piece shows.
std::wstring numbered(std::size_t n) {
    std::wstring text(n, L'\0');
    for (std::size_t i = 0; i < n; ++i) text[i] = static_cast<wchar_t>(L'A' + (i % 26));
    return text;
}

std::vector<std::wstring> rawMessages(mp::MessageQueue& queue) {
    std::vector<std::wstring> messages;
    std::wstring part;
    while (queue.receivePart(part, 0)) messages.push_back(part);
    return messages;
}

struct Chunking {
    const char* name;
    std::size_t length;
    std::vector<std::size_t> pieces;  // empty: one plain message
};

void PrintTo(const Chunking& c, std::ostream* os) { *os << c.name; }

class QueueChunking : public ::testing::TestWithParam<std::tuple<Chunking, Transport>> {};

TEST_P(QueueChunking, CutsIntoTheFewestPiecesAndJoinsThemBack) {
    const Chunking& chunking = std::get<0>(GetParam());
    QueuePair queues(std::get<1>(GetParam()));
    ASSERT_EQ(queues.worker.maxMessageLength(), kM);
    const std::wstring text = numbered(chunking.length);
    ASSERT_TRUE(queues.worker.send(text));
    const auto messages = rawMessages(queues.owner);
    if (chunking.pieces.empty()) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], text);
    } else {
        ASSERT_EQ(messages.size(), chunking.pieces.size() + 1);
        EXPECT_EQ(messages[0], L"__package=" + std::to_wstring(chunking.pieces.size()));
        std::wstring joined;
        for (std::size_t i = 0; i < chunking.pieces.size(); ++i) {
            EXPECT_EQ(messages[i + 1].size(), chunking.pieces[i]) << "piece " << i;
            joined += messages[i + 1];
        }
        EXPECT_EQ(joined, text);
    }
    ASSERT_TRUE(queues.worker.send(text));
    std::wstring received = L"old";
    ASSERT_TRUE(queues.owner.receive(received, 1000));
    EXPECT_EQ(received, text);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, QueueChunking,
    ::testing::Combine(::testing::Values(Chunking{"empty", 0, {}}, Chunking{"oneUnit", 1, {}},
                                         Chunking{"slotLessOne", kM - 1, {}}, Chunking{"slot", kM, {kM}},
                                         Chunking{"slotPlusOne", kM + 1, {kM, 1}},
                                         Chunking{"twoAndAHalfSlots", kM * 5 / 2, {kM, kM, kM / 2}},
                                         Chunking{"threeSlots", 3 * kM, {kM, kM, kM}}),
                       ::testing::Values(Transport::Named, Transport::InMemory)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + transportName(std::get<1>(info.param));
    });

TEST_P(MessageQueueOn, LengthsCountUtf16UnitsAndACutSurrogatePairSurvives) {
    QueuePair queues(GetParam());
    // 99 BMP units and one character beyond it: 101 units, so the pair is cut after unit 100.
    std::wstring text(kM - 1, L'x');
    text.push_back(L'\U0001F600');
    ASSERT_TRUE(queues.worker.send(text));
    std::wstring header, first, second;
    ASSERT_TRUE(queues.owner.receivePart(header, 0));
    EXPECT_EQ(header, L"__package=2");
    ASSERT_TRUE(queues.owner.receivePart(first, 0));
    ASSERT_TRUE(queues.owner.receivePart(second, 0));
    // Each piece alone holds half a pair, which alone decodes to U+FFFD.
    EXPECT_EQ(first.size(), kM);
    EXPECT_EQ(first.back(), L'\uFFFD');
    EXPECT_EQ(second, L"\uFFFD");
    ASSERT_TRUE(queues.worker.send(text));
    std::wstring joined;
    ASSERT_TRUE(queues.owner.receive(joined, 0));
    EXPECT_EQ(joined, text);
}

struct Header {
    const char* name;
    std::wstring header;
    std::vector<std::wstring> pieces;
    std::wstring expected;  // the received text when no error
    const wchar_t* error;   // the exception's message, or nullptr
};

void PrintTo(const Header& h, std::ostream* os) { *os << h.name; }

class QueueHeader : public ::testing::TestWithParam<Header> {};

TEST_P(QueueHeader, IsReadAsAStringToIntConversionReadsIt) {
    QueuePair queues;
    queues.owner.sendPart(GetParam().header);
    for (const auto& piece : GetParam().pieces) queues.owner.sendPart(piece);
    std::wstring text = L"before";
    if (GetParam().error == nullptr) {
        ASSERT_TRUE(queues.worker.receive(text, 0));
        EXPECT_EQ(text, GetParam().expected);
    } else {
        try {
            queues.worker.receive(text, 0);
            ADD_FAILURE() << "no exception";
        } catch (const mp::SharedMemoryException& e) {
            EXPECT_EQ(e.message(), GetParam().error);
        }
        EXPECT_EQ(text, L"before");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Headers, QueueHeader,
    ::testing::Values(
        Header{"zero", L"__package=0", {}, L"", nullptr}, Header{"negative", L"__package=-4", {}, L"", nullptr},
        Header{"blanksAndPlus", L"__package=  +2", {L"ab", L"cd"}, L"abcd", nullptr},
        Header{"trailingLetters", L"__package=1xyz", {L"ab"}, L"ab", nullptr},
        Header{"noDigits", L"__package=abc", {}, L"", L"invalid stoi argument"},
        Header{"nothingAfterPrefix", L"__package=", {}, L"", L"invalid stoi argument"},
        Header{"signOnly", L"__package=-", {}, L"", L"invalid stoi argument"},
        Header{"beyondInt", L"__package=2147483648", {}, L"", L"stoi argument out of range"},
        Header{"farBeyondInt", L"__package=-99999999999999999999", {}, L"", L"stoi argument out of range"},
        Header{"plainTextLooksLikeHeader", L"__package=1", {L"taken as a piece"}, L"taken as a piece", nullptr},
        Header{"shorterThanPrefix", L"__pack", {}, L"__pack", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(MessageQueueOn, LongTextsCrossWholeOnBothSendPaths) {
    // Two units per character, so the sender's room must grow; then a shorter text after it
    // through the same handle; then one beyond what the handle keeps.
    std::wstring paired;
    for (std::size_t i = 0; i < 3 * kM; ++i) paired.push_back(static_cast<wchar_t>(0x1F600 + i % 50));
    const std::wstring texts[] = {paired, numbered(kM + 7), numbered(mp::MessageQueue::kMostKeptSendUnits + 5)};
    QueuePair queues(64, kSlotBytes, GetParam());
    for (const std::wstring& text : texts) {
        SCOPED_TRACE(text.size());
        std::thread sender([&] { queues.worker.send(text); });
        std::wstring received;
        EXPECT_TRUE(queues.owner.receive(received, 10000));
        sender.join();
        EXPECT_TRUE(received == text);
    }
}

TEST_P(MessageQueueOn, MissingPieceRaisesInsteadOfLeavingStrayPieces) {
    QueuePair queues(GetParam());
    queues.owner.sendPart(L"__package=3");
    queues.owner.sendPart(L"one");
    queues.owner.sendPart(L"two");
    std::wstring text = L"kept";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(queues.worker.receive(text, 0), mp::SharedMemoryException);
    // Even with time-out 0 each announced piece is awaited.
    EXPECT_GE(std::chrono::steady_clock::now() - started,
              std::chrono::milliseconds(mp::MessageQueue::kPieceWaitMilliseconds - 50));
    EXPECT_EQ(text, L"kept");
    EXPECT_FALSE(queues.worker.receive(text, 0));  // nothing stray is left to read as a text
}

TEST_P(MessageQueueOn, TimeOutsOfAnEmptyQueue) {
    QueuePair queues(GetParam());
    std::wstring text = L"kept";
    EXPECT_FALSE(queues.worker.receive(text, 0));
    EXPECT_FALSE(queues.worker.receive(text, 30));
    EXPECT_FALSE(queues.worker.receivePart(text, 0));
    EXPECT_EQ(text, L"");  // receivePart clears its text first
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        queues.owner.send(L"late");
    });
    EXPECT_TRUE(queues.worker.receive(text, -1));
    EXPECT_EQ(text, L"late");
    late.join();
}

// Four senders at once, each sending `texts` texts of its own letter, `lengthOf(sender, i)`
// long, through a small queue (so that they block and take turns); the owner must receive
// every text whole and each sender's texts in order.
template <class LengthOf>
void sendFromFourThreadsAndCheck(Transport transport, int texts, const LengthOf& lengthOf) {
    QueuePair queues(8, kSlotBytes, transport);
    constexpr int kThreads = 4;
    std::vector<std::thread> senders;
    for (int t = 0; t < kThreads; ++t) {
        senders.emplace_back([&, t] {
            for (int i = 0; i < texts; ++i)
                queues.worker.send(std::wstring(lengthOf(t, i), static_cast<wchar_t>(L'a' + t)));
        });
    }
    std::vector<int> seen(kThreads, 0);
    for (int n = 0; n < kThreads * texts; ++n) {
        std::wstring text;
        ASSERT_TRUE(queues.owner.receive(text, 10000));
        ASSERT_FALSE(text.empty());
        const int sender = text[0] - L'a';
        ASSERT_GE(sender, 0);
        ASSERT_LT(sender, kThreads);
        EXPECT_EQ(text, std::wstring(text.size(), text[0])) << "texts of two senders mixed";
        EXPECT_EQ(text.size(), lengthOf(sender, seen[sender])) << "texts of one sender out of order";
        ++seen[sender];
    }
    for (auto& s : senders) s.join();
}

TEST_P(MessageQueueOn, SendersOnSeveralThreadsNeverInterleave) {
    // 2.5 slots of one letter per sender and text.
    sendFromFourThreadsAndCheck(GetParam(), 25, [](int, int i) -> std::size_t { return kM * 5 / 2 + i; });
}

// Texts of one message are encoded before their sender takes the queue; they must still never
// land between the pieces of another sender's long text.
TEST_P(MessageQueueOn, OneMessageTextsNeverLandBetweenThePiecesOfALongOne) {
    // Even senders send texts of 2.5 slots, odd ones texts that fit one slot.
    sendFromFourThreadsAndCheck(GetParam(), 40, [](int sender, int i) -> std::size_t {
        return sender % 2 == 0 ? kM * 5 / 2 + i : 1 + static_cast<std::size_t>(i) % (kM / 2);
    });
}

TEST(MessageQueue, OpenRejectsQueuesThatCannotCarryAHeader) {
    namespace bip = boost::interprocess;
    for (std::size_t bytes : {std::size_t(0), std::size_t(2), std::size_t(39)}) {
        const std::wstring name = mp::testing::uniqueName(L"tiny");
        bip::message_queue raw(bip::create_only, mp::wideToAnsi(name).c_str(), 4, bytes);
        mp::MessageQueue queue;
        EXPECT_THROW(queue.open(name), mp::SharedMemoryException) << bytes;
        EXPECT_FALSE(queue.isOpen());
        bip::message_queue::remove(mp::wideToAnsi(name).c_str());
    }
}

TEST(MessageQueue, MissingQueueAndClosedHandleRaise) {
    mp::MessageQueue queue;
    EXPECT_THROW(queue.open(mp::testing::uniqueName(L"absent")), mp::SharedMemoryException);
    try {
        queue.open(L"");
        ADD_FAILURE();
    } catch (const mp::SharedMemoryException& e) {
        EXPECT_EQ(e.message(), L"Message queue name mustn't be empty");
    }
    std::wstring text;
    for (auto&& op : std::vector<std::function<void()>>{
             [&] { queue.maxMessageLength(); }, [&] { queue.send(L"x"); }, [&] { queue.sendPart(L"x"); },
             [&] { queue.receivePart(text, 0); }, [&] { queue.receive(text, 0); }}) {
        try {
            op();
            ADD_FAILURE();
        } catch (const mp::SharedMemoryException& e) {
            EXPECT_EQ(e.message(), L"Message queue was not initialized");
        }
    }
}

TEST_P(MessageQueueOn, PartLongerThanTheSlotIsRefused) {
    QueuePair queues(GetParam());
    EXPECT_THROW(queues.worker.sendPart(std::wstring(kM + 1, L'x')), mp::SharedMemoryException);
}

INSTANTIATE_TEST_SUITE_P(Transports, MessageQueueOn, ::testing::Values(Transport::Named, Transport::InMemory),
                         [](const auto& info) { return transportName(info.param); });

TEST(MessageQueue, AnInMemoryQueueHasNoNameAndEndsWithItsLastHandle) {
    mp::MessageQueue owner;
    EXPECT_THROW(owner.openInMemory(mp::MessageQueue()), mp::SharedMemoryException);
    owner.createInMemory(4, kSlotBytes);
    EXPECT_TRUE(owner.isInMemory());
    EXPECT_TRUE(owner.name().empty());
    auto worker = std::make_unique<mp::MessageQueue>();
    worker->openInMemory(owner);
    ASSERT_TRUE(worker->send(L"kept while a handle is open"));
    owner.close();
    EXPECT_FALSE(owner.isOpen());
    std::wstring text;
    // The worker's handle still holds the queue and what is in it.
    ASSERT_TRUE(worker->receive(text, 0));
    EXPECT_EQ(text, L"kept while a handle is open");
}

TEST(MessageQueue, ReceivesIntoTheWholeMaximumSizeOfAnOddSizedQueue) {
    namespace bip = boost::interprocess;
    const std::wstring name = mp::testing::uniqueName(L"odd");
    bip::message_queue raw(bip::create_only, mp::wideToAnsi(name).c_str(), 4, 41);
    mp::MessageQueue queue;
    queue.open(name);
    EXPECT_EQ(queue.maxMessageLength(), 20u);
    const std::u16string units(20, u'k');
    std::string bytes(reinterpret_cast<const char*>(units.data()), 40);
    bytes.push_back('\x01');  // a stray odd byte is dropped
    raw.send(bytes.data(), bytes.size(), 0);
    std::wstring text;
    ASSERT_TRUE(queue.receive(text, 0));
    EXPECT_EQ(text, std::wstring(20, L'k'));
    bip::message_queue::remove(mp::wideToAnsi(name).c_str());
}

}  // namespace
