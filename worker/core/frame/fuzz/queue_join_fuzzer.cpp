// The joining of chunked texts on a message queue, as the parent's messages reach it. The
// input is UTF-8 lines: the first is sent as one message (a header "__package=<n>" or a plain
// text), every further line as one more message, all through a real queue of this process
// with its own sending calls. receive must give the plain text, the n pieces joined, or the
// header's error, take exactly the messages it announced, and never hold room for more than
// what arrived. Then the whole input goes through send and receive and must come back as it
// was, unless it is short and starts like a header.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/message_queue.h"
#include "core/frame/queue_header.h"
#include "core/frame/shared_directory.h"

namespace {

// The largest single allocation while `tracking` is set: receive's room for the joined text.
bool tracking = false;
std::size_t largestAllocation = 0;

void* allocate(std::size_t bytes) noexcept {
    if (tracking) largestAllocation = std::max(largestAllocation, bytes);
    return std::malloc(bytes != 0 ? bytes : 1);
}
void* allocateOrThrow(std::size_t bytes) {
    if (void* memory = allocate(bytes)) return memory;
    throw std::bad_alloc();
}

}  // namespace

// The whole family of plain (not over-aligned) forms is replaced, so that each delete meets
// the allocation of its own new.
void* operator new(std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new[](std::size_t bytes) { return allocateOrThrow(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return allocate(bytes); }
// GCC cannot tell that these replace the family above, so that free matches its malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

// Small messages, so that short inputs already travel in many pieces.
constexpr std::size_t kMessageBytes = 64;
// Every message of one input fits at once: nothing blocks a sender that has no receiver yet.
constexpr std::size_t kMessageCount = 512;
// Pieces a header may announce and the input leave out are made up with empty ones up to
// this count; a larger count waits out the queue's piece time-out (2 s) and fails. Under
// libFuzzer such inputs would take nearly all the time, so only the corpus replay runs them.
constexpr std::size_t kMostPieces = kMessageCount - 8;
#ifdef ZQK_LIBFUZZER_RUN
constexpr bool kWaitForMissingPieces = false;
#else
constexpr bool kWaitForMissingPieces = true;
#endif
constexpr std::u16string_view kPrefix = u"__package=";

mp::MessageQueue& queue() {
    // Destroyed at exit, which removes the queue.
    static mp::MessageQueue shared;
    if (!shared.isOpen()) {
        const std::wstring name = L"fuzz-queue-join-" + std::to_wstring(::getpid());
        mp::removeSharedObject(name);  // left by an earlier process of the same id that crashed
        shared.create(name, kMessageCount, kMessageBytes);
    }
    return shared;
}

// The longest start of the text that fits `units` UTF-16 units.
std::wstring cutToUnits(const std::wstring& text, std::size_t units) {
    std::size_t used = 0;
    std::size_t kept = 0;
    for (; kept < text.size(); ++kept) {
        used += mp::utf16Length(std::wstring_view(&text[kept], 1));
        if (used > units) break;
    }
    return text.substr(0, kept);
}

std::vector<std::wstring> linesOf(std::string_view input, std::size_t maxUnits) {
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    while (lines.size() < kMostPieces) {
        const std::size_t end = input.find('\n', start);
        lines.push_back(cutToUnits(mp::utf8ToWide(input.substr(start, end - start)), maxUnits));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::wstring> drain(mp::MessageQueue& q) {
    std::vector<std::wstring> left;
    std::wstring message;
    while (q.receivePart(message, 0)) left.push_back(message);
    return left;
}

void check(bool condition) {
    if (!condition) std::abort();
}

// Header and pieces from the input's lines.
void joinLines(mp::MessageQueue& q, std::string_view input) {
    const std::size_t maxUnits = q.maxMessageLength();
    std::vector<std::wstring> messages = linesOf(input, maxUnits);
    const std::u16string header = mp::wideToUtf16(messages[0]);
    const bool isHeader = header.substr(0, kPrefix.size()) == kPrefix;

    // What receive should do, from the header alone.
    std::wstring expected;
    std::wstring error;
    std::size_t taken = 1;
    if (!isHeader) {
        expected = messages[0];
    } else {
        try {
            const int pieces = mp::readPieceCount(std::u16string_view(header).substr(kPrefix.size()));
            const std::size_t announced = pieces > 0 ? static_cast<std::size_t>(pieces) : 0;
            if (announced <= kMostPieces) {
                while (messages.size() < 1 + announced) messages.emplace_back();
                for (std::size_t i = 1; i <= announced; ++i) expected += messages[i];
                taken = 1 + announced;
            } else {
                if (!kWaitForMissingPieces) return;
                taken = messages.size();
                error = L"did not arrive";
            }
        } catch (const mp::SharedMemoryException& e) {
            error = e.message();
        }
    }
    std::size_t arrivedUnits = 0;
    for (std::size_t i = 0; i < taken; ++i) arrivedUnits += mp::utf16Length(messages[i]);
    for (const std::wstring& message : messages) q.sendPart(message);

    std::wstring text = L"unchanged";
    largestAllocation = 0;
    tracking = true;
    try {
        const bool got = q.receive(text, 0);
        tracking = false;
        check(got && error.empty() && text == expected);
    } catch (const mp::SharedMemoryException& e) {
        tracking = false;
        check(!error.empty() && e.message().find(error) != std::wstring::npos && text == L"unchanged");
    }
    // Room grows with what arrived, at most one piece ahead of it, doubling as it goes.
    const std::size_t roomUnits = 2 * (arrivedUnits + maxUnits + 1) + 1;
    check(largestAllocation <= roomUnits * sizeof(wchar_t) + 1024);

    const std::vector<std::wstring> left = drain(q);
    check(left == std::vector<std::wstring>(messages.begin() + static_cast<std::ptrdiff_t>(taken), messages.end()));
}

// The whole input as one text through send, in as many pieces as it needs.
void roundTrip(mp::MessageQueue& q, std::string_view input) {
    const std::wstring text = cutToUnits(mp::utf8ToWide(input), kMostPieces * q.maxMessageLength());
    // A text that fits one message goes as it is, so one that starts like a header is read
    // as a header on the other side: the queue cannot carry it.
    if (mp::utf16Length(text) < q.maxMessageLength() && mp::wideToUtf16(text).rfind(kPrefix, 0) == 0) return;
    check(q.send(text));
    std::wstring back;
    check(q.receive(back, 0) && back == text);
    check(drain(q).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    mp::MessageQueue& q = queue();
    joinLines(q, input);
    roundTrip(q, input);
    return 0;
}
