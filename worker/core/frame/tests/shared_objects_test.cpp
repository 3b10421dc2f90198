// Byte layouts and behaviour of the shared string, signal and flag, checked from a second
// process that maps the objects with plain system calls.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "core/frame/exceptions.h"
#include "core/frame/shared_atomic_variable.h"
#include "core/frame/shared_buffer.h"
#include "core/frame/shared_directory.h"
#include "core/frame/shared_synchronizer.h"
#include "core/frame/testing/test_names.h"

namespace {

// Runs the helper program through the shell and returns what it prints. Failures come back as text
// too, so they show up in the caller's comparison instead of passing unnoticed.
std::string probe(const std::string& args) {
    const std::string command = std::string(ZQK_SHM_PROBE) + " " + args;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return "popen failed";
    std::string out;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    const int status = ::pclose(pipe);
    // The number is the raw wait status, not the exit code: on Linux an exit code of 1 reads as
    // 256.
    if (status != 0) return "probe failed " + std::to_string(status);
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The quotes keep the shell from expanding characters such as '?' in a name. A name must not
// itself contain a single quote.
std::string quoted(const std::string& name) { return "'" + name + "'"; }
// The result is the object's size in decimal, a space, and its bytes as two hex digits each.
std::string dump(const std::string& name) { return probe("dump " + quoted(name)); }
std::string dump(const std::wstring& name) { return dump(mp::wideToAnsi(name)); }
// The probe prints nothing on success, so any output is an error. A failed ASSERT here leaves only
// this helper; the calling test goes on.
void overwrite(const std::wstring& name, const std::string& hex) {
    ASSERT_EQ(probe("write " + quoted(mp::wideToAnsi(name)) + " " + hex), "");
}

TEST(SharedString, LayoutIsCountThenUtf16LittleEndian) {
    mp::SharedString text;
    text.create(mp::testing::uniqueName(L"str"));
    EXPECT_EQ(dump(text.name()), "8 0000000000000000");
    // 'A', e-acute, and a character beyond the BMP (a surrogate pair): 4 units.
    text.write(std::wstring(L"A\u00e9\U0001D11E"));
    // Size 16 is 8 bytes of count plus 4 units of 2 bytes. U+1D11E less 0x10000 is 0xD11E: its
    // upper bits, 0x34, give D834 and its low ten bits, 0x11E, give DD1E, each stored low byte
    // first.
    EXPECT_EQ(dump(text.name()),
              "16 0400000000000000"
              "4100"
              "e900"
              "34d8"
              "1edd");
    EXPECT_EQ(text.str(), L"A\u00e9\U0001D11E");
    // A shorter text after a longer one leaves exactly 8 + 2n bytes.
    text.write(std::wstring(L"z"));
    EXPECT_EQ(dump(text.name()),
              "10 0100000000000000"
              "7a00");
    text.clear();
    EXPECT_EQ(dump(text.name()), "8 0000000000000000");
    text.write(std::wstring(L"abc"));
    text.write(std::wstring());  // writing nothing clears
    EXPECT_EQ(dump(text.name()), "8 0000000000000000");
}

struct RawString {
    const char* name;
    const char* hex;
    // UTF-16 units as read() returns them, before the conversion to wide text that str() makes.
    std::u16string expected;
};

void PrintTo(const RawString& r, std::ostream* os) { *os << r.name; }

class SharedStringRead : public ::testing::TestWithParam<RawString> {};

// The count stored in the object is used only when the object's size can hold that many units;
// otherwise the text reads as empty. Bytes beyond the counted units are ignored.
TEST_P(SharedStringRead, TakesOnlyWhatTheSizeHolds) {
    mp::SharedString text;
    text.create(mp::testing::uniqueName(L"raw"));
    overwrite(text.name(), GetParam().hex);
    EXPECT_EQ(text.read(), GetParam().expected);
}

// In countBeyondSize, 10 units would need 8 + 20 = 28 bytes, but only 16 are there. In hugeCount,
// 8 + 2 * count wraps round to 6 in 64 bits, which would seem to fit into the 10 bytes present, so
// a check written that way would let the count through.
INSTANTIATE_TEST_SUITE_P(Layouts, SharedStringRead,
                         ::testing::Values(RawString{"empty", "", u""}, RawString{"sevenBytes", "01000000000000", u""},
                                           RawString{"countBeyondSize",
                                                     "0a00000000000000"
                                                     "4100420043004400",
                                                     u""},
                                           RawString{"hugeCount",
                                                     "ffffffffffffffff"
                                                     "4100",
                                                     u""},
                                           RawString{"exact",
                                                     "0200000000000000"
                                                     "41004200",
                                                     u"AB"},
                                           RawString{"trailingBytes",
                                                     "0100000000000000"
                                                     "41004200ff",
                                                     u"A"},
                                           RawString{"oddTail",
                                                     "0100000000000000"
                                                     "410042",
                                                     u"A"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedString, UnpairedSurrogateFromTheParentBecomesReplacement) {
    mp::SharedString text;
    text.create(mp::testing::uniqueName(L"surrogate"));
    // Three units: 'A', the high surrogate D800, and 'B', which cannot complete the pair. Only the
    // surrogate is replaced; the 'B' after it must not be swallowed.
    overwrite(text.name(),
              "0300000000000000"
              "4100"
              "00d8"
              "4200");
    EXPECT_EQ(text.str(), L"A\uFFFDB");
}

TEST(SharedSynchronizer, LayoutIsSignalledByteThenSpinMutexAndCondition) {
    mp::SharedSynchronizer signal;
    signal.create(mp::testing::uniqueName(L"sig"));
    // 20 bytes make 40 hex digits.
    const std::string zeros = "20 " + std::string(40, '0');
    EXPECT_EQ(dump(signal.name()), zeros);
    // With nobody waiting, the notification is kept in the first byte, leaving the other 19 bytes
    // (38 digits) zero. The next wait takes it and resets the byte.
    signal.notify();
    EXPECT_EQ(dump(signal.name()), "20 01" + std::string(38, '0'));
    EXPECT_TRUE(signal.wait(1000));  // takes the waiting notification at once
    EXPECT_EQ(dump(signal.name()), zeros);
    EXPECT_FALSE(signal.wait(20));  // nothing notified in between
}

TEST(SharedSynchronizer, NotifyWakesEveryWaiter) {
    const std::wstring name = mp::testing::uniqueName(L"wake");
    mp::SharedSynchronizer owner;
    owner.create(name);
    // Each waiter gets its own handle on the same object, as separate processes would have.
    mp::SharedSynchronizer first, second;
    first.open(name);
    second.open(name);
    std::atomic<int> woken{0};
    auto waiter = [&](mp::SharedSynchronizer& s) {
        if (s.wait(10000)) ++woken;
    };
    std::thread a(waiter, std::ref(first)), b(waiter, std::ref(second));
    // Notify only once both wait inside the condition: its waiter count (bytes 16..19) is 2.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Skips the 3 characters of "20 " and 32 digits for bytes 0 to 15, then reads 4 bytes, low
    // byte first, so "02000000" is 2. The deadline keeps the loop from hanging if the count never
    // gets there.
    while (dump(name).substr(3 + 32, 8) != "02000000" && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    owner.notify();
    a.join();
    b.join();
    EXPECT_EQ(woken.load(), 2);
    // The single notification released both waiters and was used up by them, so a further wait
    // runs into its time-out.
    EXPECT_FALSE(owner.wait(10));
}

// Here 0 means no time limit, unlike the message queue's receive, where 0 returns at once and -1
// waits without end.
TEST(SharedSynchronizer, WaitWithZeroBlocksUntilNotified) {
    mp::SharedSynchronizer signal;
    signal.create(mp::testing::uniqueName(L"block"));
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        mp::SharedSynchronizer mine;
        mine.open(signal.name());
        returned = mine.wait(0);
    });
    // The pause cannot make a correct wait fail: if the thread starts late, the flag is still
    // false here, and the notification stays set until the thread takes it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(returned.load());
    signal.notify();
    waiter.join();
    EXPECT_TRUE(returned.load());
}

TEST(SharedSynchronizer, TimedWaitWithNothingNotifiedLastsItsTime) {
    mp::SharedSynchronizer signal;
    signal.create(mp::testing::uniqueName(L"timed"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(signal.wait(1000));
    // Only a lower bound, with a margin for the clock's grain: a loaded machine may wait longer.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST(SharedAtomicVariable, LayoutIsValueByteThenSpinMutex) {
    mp::SharedAtomicVariable<bool> flag;
    flag.create(mp::testing::uniqueName(L"flag"));
    // The value is byte 0 and the spin mutex takes bytes 4 to 7.
    EXPECT_EQ(dump(flag.name()), "8 0000000000000000");
    EXPECT_FALSE(flag.get());
    overwrite(flag.name(), "0100000000000000");
    EXPECT_TRUE(flag.get());
    overwrite(flag.name(), "0700000000000000");  // any non-zero byte counts as true
    EXPECT_TRUE(flag.get());
    flag.set(false);
    EXPECT_EQ(dump(flag.name()), "8 0000000000000000");
}

TEST(SharedAtomicVariable, LockHeldByADeadProcessBoundsTheRead) {
    mp::SharedAtomicVariable<bool> flag;
    flag.create(mp::testing::uniqueName(L"stuck"));
    // Byte 4 is the mutex in its taken state. As no thread holds it, nothing will ever release it,
    // and a read without a time limit would spin forever.
    overwrite(flag.name(), "0100000001000000");  // value true, spin mutex taken and never released
    // An empty optional means the value could not be read, which a caller can tell apart from a
    // flag that is false.
    EXPECT_EQ(flag.tryGet(20), std::nullopt);
    overwrite(flag.name(), "0100000000000000");
    EXPECT_EQ(flag.tryGet(20), std::optional<bool>(true));
}

TEST(SharedObjects, OpeningCreatesMissingObjectsWithZeroContentOwnerOnly) {
    mp::SharedString text;
    mp::SharedSynchronizer signal;
    mp::SharedAtomicVariable<bool> flag;
    const std::wstring textName = mp::testing::uniqueName(L"opens");
    const std::wstring signalName = mp::testing::uniqueName(L"opensig");
    const std::wstring flagName = mp::testing::uniqueName(L"opensflag");
    // open() is called with no create() before it, so whichever process comes first makes the
    // object.
    text.open(textName);
    signal.open(signalName);
    flag.open(flagName);
    EXPECT_EQ(dump(textName), "8 0000000000000000");
    EXPECT_EQ(dump(signalName), "20 " + std::string(40, '0'));
    EXPECT_EQ(dump(flagName), "8 0000000000000000");
    for (const auto& name : {textName, signalName, flagName}) EXPECT_EQ(probe("mode " + mp::wideToAnsi(name)), "600");
    // An existing object keeps its content when opened again.
    text.write(std::wstring(L"kept"));
    mp::SharedString again;
    // A second handle opened while the first is still open sees the same content, so opening does
    // not reset an object that exists.
    again.open(textName);
    EXPECT_EQ(again.str(), L"kept");
    // Opened handles never own: closing them leaves the objects.
    text.close();
    signal.close();
    flag.close();
    again.close();
    EXPECT_EQ(dump(textName),
              "16 0400000000000000"
              "6b00650070007400");
    // None of these handles owns its object, so the test must remove all three itself or they
    // would outlive it.
    for (const auto& name : {textName, signalName, flagName}) EXPECT_TRUE(mp::removeSharedObject(name));
}

TEST(SharedObjects, OwningHandleRemovesItsObjectOnClose) {
    const std::wstring name = mp::testing::uniqueName(L"owned");
    {
        mp::SharedString text;
        text.create(name);
        text.write(std::wstring(L"x"));
    }
    // rfind with position 0 matches only at the start, which makes this a prefix test that leaves
    // out the status number. The probe fails because the object is gone.
    EXPECT_EQ(probe("dump " + mp::wideToAnsi(name)).rfind("probe failed", 0), 0u);
}

TEST(SharedObjects, NameOutsideTheCodePageGetsTheDefaultCharacter) {
    // A lone surrogate has no character in the code page. The escape ends before 'y', which is not
    // a hex digit, so the name ends in two separate units.
    const std::wstring name = mp::testing::uniqueName(L"x") + L"\xD800y";
    mp::SharedString text;
    text.create(name);
    text.write(std::wstring(L"q"));
    // The object is found under the converted name, so create() must convert names the same way as
    // wideToAnsi.
    EXPECT_EQ(dump(mp::wideToAnsi(name)),
              "10 0100000000000000"
              "7100");
    EXPECT_NE(mp::wideToAnsi(name).find("?y"), std::string::npos);
}

TEST(SharedObjects, EmptyNamesAndClosedHandlesRaiseTheirMessages) {
    // Returns the exception's text, or "no exception" when the call goes through, so a missing
    // exception shows as a plain mismatch. Exceptions of other types are not caught and fail the
    // test.
    const auto message = [](auto&& operation) -> std::wstring {
        try {
            operation();
        } catch (const mp::SharedMemoryException& e) {
            return e.message();
        }
        return L"no exception";
    };
    mp::SharedString text;
    mp::SharedSynchronizer signal;
    mp::SharedAtomicVariable<bool> flag;
    EXPECT_EQ(message([&] { text.open(L""); }), L"Shared variable name mustn't be empty");
    EXPECT_EQ(message([&] { signal.open(L""); }), L"Shared synchronizer name mustn't be empty");
    EXPECT_EQ(message([&] { flag.open(L""); }), L"Shared variable name mustn't be empty");
    // None of the handles is open at this point, as the open calls above were refused, so each
    // operation must raise before it touches any mapped memory.
    EXPECT_EQ(message([&] { (void)text.read(); }), L"Shared buffer was not initialized");
    EXPECT_EQ(message([&] { text.write(std::wstring(L"a")); }), L"Shared buffer was not initialized");
    EXPECT_EQ(message([&] { text.clear(); }), L"Shared buffer was not initialized");
    EXPECT_EQ(message([&] { signal.wait(1); }), L"SharedSynchronizer was not initialized");
    EXPECT_EQ(message([&] { signal.notify(); }), L"SharedSynchronizer was not initialized");
    EXPECT_FALSE(text.isOpen());
    text.close();  // a closed handle closes as a no-op
}

}  // namespace
