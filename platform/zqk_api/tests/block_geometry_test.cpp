// Block geometry through a named shared-memory buffer: saved by one process, restored by
// another, and removed by whoever owns it.
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/testing/record_filler.h"
#include "tesk/kernel_file.h"
#include "tesk/modeller.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"

#include <gtest/gtest.h>

#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace zqk {
namespace {

class BlockGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_modeller.ok());
        tesk::testing::reset();
    }
    void TearDown() override {
        tesk::testing::reset();
        api_del_entity_list(m_made);
    }

    // Two boxes of different sizes, the second one placed apart.
    ENTITY_LIST makeBoxes() {
        ENTITY_LIST list;
        list.add(tesk::testing::makeBox(2.0));
        list.add(tesk::testing::makeBox(0.5, QOBposition(10, 0, 0)));
        return keep(list);
    }
    // Entities the test made or restored go at its end.
    const ENTITY_LIST& keep(const ENTITY_LIST& list) {
        m_made.add(list);
        return list;
    }
    static std::vector<unsigned char> savedBytes(const ENTITY_LIST& list) {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(api_save_entity_list_to_buffer(list, bytes).ok());
        return bytes;
    }

private:
    tesk::testing::ModellerScope m_modeller;
    ENTITY_LIST m_made;
};

TEST_F(BlockGeometryTest, AnotherProcessRestoresEqualGeometryAndRemovesTheBuffer) {
    const ENTITY_LIST boxes = makeBoxes();
    const std::vector<unsigned char> expected = savedBytes(boxes);
    std::wstring text;
    std::wstring bufferName;
    {
        auto geometry = std::make_shared<ExcBlockGeometry>();
        geometry->setBlockId(77);
        ASSERT_TRUE(geometry->setGeometry(boxes, true));
        bufferName = geometry->bufferName();
        text = envelopeText(geometry);  // hands the buffer over
    }
    // The sender's object is gone; the buffer waits for the receiver.
    ASSERT_TRUE(ExcBlockGeometry::bufferExists(bufferName));

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int status = 10;
        {
            auto received = std::dynamic_pointer_cast<ExcBlockGeometry>(readEnvelope(text, true));
            if (received && received->isLoaded() && received->blockId() == 77) {
                received->own(true);
                ENTITY_LIST restored;
                if (received->getGeometry(restored) && restored.count() == 2) {
                    std::vector<unsigned char> bytes;
                    status = api_save_entity_list_to_buffer(restored, bytes).ok() && bytes == expected ? 0 : 12;
                } else {
                    status = 11;
                }
            }
        }
        _exit(status);  // the owning object is gone before the exit
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(ExcBlockGeometry::bufferExists(bufferName)) << "the receiver owned and removed it";
}

TEST_F(BlockGeometryTest, OwnershipDecidesWhoRemovesTheBuffer) {
    const ENTITY_LIST boxes = makeBoxes();
    const struct {
        const char* what;
        bool handOver;
        bool written;
        bool removedWithCreator;
    } cases[] = {
        {"kept by its creator", false, true, true},
        {"handed over but never sent", true, false, true},
        {"handed over and sent", true, true, false},
    };
    for (const auto& c : cases) {
        std::wstring name;
        {
            auto geometry = std::make_shared<ExcBlockGeometry>();
            ASSERT_TRUE(geometry->setGeometry(boxes, c.handOver));
            name = geometry->bufferName();
            auto copy = geometry->clone();  // copies share the buffer; the last one decides
            if (c.written) envelopeText(geometry);
            geometry.reset();
            EXPECT_TRUE(ExcBlockGeometry::bufferExists(name)) << c.what;
        }
        EXPECT_EQ(ExcBlockGeometry::bufferExists(name), !c.removedWithCreator) << c.what;
        if (ExcBlockGeometry::bufferExists(name)) {
            // What a receiver does: take it over; it goes with the receiver's object.
            auto receiver = std::make_shared<ExcBlockGeometry>();
            receiver->setBufferName(name);
            receiver->own(true);
            EXPECT_TRUE(receiver->owns());
        }
        EXPECT_FALSE(ExcBlockGeometry::bufferExists(name)) << c.what;
    }
}

TEST_F(BlockGeometryTest, SameProcessRoundTripAndRepeatedReads) {
    const ENTITY_LIST boxes = makeBoxes();
    auto geometry = std::make_shared<ExcBlockGeometry>();
    ASSERT_TRUE(geometry->setGeometry(boxes, false));
    EXPECT_TRUE(geometry->isLoaded());
    for (int i = 0; i < 2; ++i) {
        ENTITY_LIST restored;
        ASSERT_TRUE(geometry->getGeometry(restored));
        keep(restored);
        EXPECT_EQ(savedBytes(restored), savedBytes(boxes));
    }
}

// A payload loaded over a geometry made here names a buffer of elsewhere: it counts as loaded
// only when that buffer is whole.
TEST_F(BlockGeometryTest, APayloadLoadedOverAMadeGeometryIsCheckedAgain) {
    auto geometry = std::make_shared<ExcBlockGeometry>();
    ASSERT_TRUE(geometry->setGeometry(makeBoxes(), false));
    ASSERT_TRUE(geometry->isLoaded());
    const auto payload = std::make_shared<const std::wstring>(
        L"{\"blockId\":7,\"buffer\":\"zqk-geo-0-missing\",\"bufferSize\":" + std::to_wstring(geometry->bufferSize()) +
        L"}");
    geometry->keepPayloadText(payload, 0, payload->size());
    geometry->load();
    EXPECT_EQ(geometry->bufferName(), L"zqk-geo-0-missing");
    EXPECT_FALSE(geometry->isLoaded());
}

TEST_F(BlockGeometryTest, FailedSaveAnswersFalseAndNamesNoBuffer) {
    auto geometry = std::make_shared<ExcBlockGeometry>();
    ASSERT_TRUE(geometry->setGeometry(makeBoxes(), false));
    tesk::testing::failCall("api_save_entity_list_to_buffer");
    EXPECT_FALSE(geometry->setGeometry(makeBoxes(), true));
    EXPECT_TRUE(geometry->bufferName().empty());
    EXPECT_EQ(geometry->bufferSize(), 0u);
    ENTITY_LIST restored;
    EXPECT_FALSE(geometry->getGeometry(restored));
    EXPECT_EQ(restored.count(), 0);
}

// A buffer's bytes copied out outlive it, and make a fresh buffer that restores the same
// geometry in the save version it was written in.
TEST_F(BlockGeometryTest, CopiedKernelBytesOutliveTheBufferAndMakeAFreshOne) {
    ASSERT_TRUE(set_save_file_version(26, 0).ok());
    std::vector<unsigned char> copied;
    std::wstring firstName;
    {
        auto geometry = std::make_shared<ExcBlockGeometry>();
        ASSERT_TRUE(geometry->setGeometry(makeBoxes(), false));
        firstName = geometry->bufferName();
        ASSERT_TRUE(geometry->kernelBytes(copied));
        EXPECT_EQ(copied.size(), geometry->bufferSize());
    }
    ASSERT_TRUE(set_save_file_version(tesk::kernel_major_version, 0).ok());
    EXPECT_FALSE(ExcBlockGeometry::bufferExists(firstName));

    auto fresh = std::make_shared<ExcBlockGeometry>();
    ASSERT_TRUE(fresh->setKernelBytes(copied, false));
    EXPECT_NE(fresh->bufferName(), firstName);
    EXPECT_TRUE(fresh->isLoaded());
    std::vector<unsigned char> again;
    ASSERT_TRUE(fresh->kernelBytes(again));
    EXPECT_EQ(again, copied);
    kernel_file_header header;
    ASSERT_TRUE(fresh->getFileHeader(header));
    EXPECT_EQ(header.save_major, 26);
    ENTITY_LIST restored;
    ASSERT_TRUE(fresh->getGeometry(restored));
    keep(restored);
    EXPECT_EQ(restored.count(), 2);
    const std::wstring freshName = fresh->bufferName();
    fresh.reset();
    EXPECT_FALSE(ExcBlockGeometry::bufferExists(freshName));
}

// The head tells the save version in force on the saving thread; a buffer not there tells nothing.
TEST_F(BlockGeometryTest, FileHeaderTellsTheSaveVersionOfTheSave) {
    ASSERT_TRUE(set_save_file_version(26, 0).ok());
    auto geometry = std::make_shared<ExcBlockGeometry>();
    ASSERT_TRUE(geometry->setGeometry(makeBoxes(), false));
    ASSERT_TRUE(set_save_file_version(tesk::kernel_major_version, 0).ok());
    kernel_file_header header;
    ASSERT_TRUE(geometry->getFileHeader(header));
    EXPECT_EQ(header.save_major, 26);
    EXPECT_EQ(header.root_count, 2);

    auto missing = std::make_shared<ExcBlockGeometry>();
    missing->setBufferName(L"zqk-geo-0-missing");
    missing->setBufferSize(geometry->bufferSize());
    EXPECT_FALSE(missing->getFileHeader(header));
}

// What a receiver is told can be wrong: a missing buffer, a size that does not match, a
// name of a foreign form. None of them is read, and a foreign name is never removed.
TEST_F(BlockGeometryTest, BadBufferReferencesAreRefused) {
    auto sender = std::make_shared<ExcBlockGeometry>();
    ASSERT_TRUE(sender->setGeometry(makeBoxes(), false));
    const struct {
        const char* what;
        std::wstring name;
        std::uint64_t size;
    } cases[] = {
        {"missing buffer", L"zqk-geo-0-missing", sender->bufferSize()},
        {"size mismatch", sender->bufferName(), sender->bufferSize() + 1},
        {"foreign name", L"../zqk-geo-1", sender->bufferSize()},
        {"empty name", L"", 0},
    };
    for (const auto& c : cases) {
        auto receiver = std::make_shared<ExcBlockGeometry>();
        receiver->setBufferName(c.name);
        receiver->setBufferSize(c.size);
        receiver->load();  // the fields alone: the buffer is looked at where it is used
        EXPECT_FALSE(receiver->isLoaded()) << c.what;
        ENTITY_LIST restored;
        EXPECT_FALSE(receiver->getGeometry(restored)) << c.what;
        EXPECT_EQ(restored.count(), 0) << c.what;
        std::vector<unsigned char> bytes{1, 2};
        EXPECT_FALSE(receiver->kernelBytes(bytes)) << c.what;
        EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2})) << c.what;
    }
    EXPECT_TRUE(ExcBlockGeometry::bufferExists(sender->bufferName()));
}

// A buffer of our name form whose bytes are damaged: a short one, a foreign magic, a header
// that claims more payload than the buffer holds. It is not loaded, and restore and copy
// refuse it.
TEST_F(BlockGeometryTest, DamagedBuffersAreRefused) {
    namespace bip = boost::interprocess;
    const std::vector<unsigned char> payload = savedBytes(makeBoxes());
    const auto header = [](const char* magic, std::uint64_t size) {
        std::vector<unsigned char> bytes(magic, magic + 8);
        bytes.resize(16);
        std::memcpy(bytes.data() + 8, &size, sizeof size);
        return bytes;
    };
    const auto joined = [](std::vector<unsigned char> head, const std::vector<unsigned char>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const struct {
        const char* what;
        std::vector<unsigned char> bytes;
        std::uint64_t announced;
    } cases[] = {
        {"the whole buffer as written", joined(header("ZQKGEO1", payload.size()), payload), payload.size()},
        {"shorter than its header", std::vector<unsigned char>{'Z', 'Q', 'K', 'G'}, 0},
        {"empty", {}, 0},
        {"a foreign magic", joined(header("ZQKGEO2", payload.size()), payload), payload.size()},
        {"a payload size past its end", joined(header("ZQKGEO1", payload.size() + 1), payload), payload.size() + 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const std::string name = "zqk-geo-damaged-" + std::to_string(::getpid()) + "-" + std::to_string(i);
        bip::shared_memory_object::remove(name.c_str());
        {
            bip::shared_memory_object memory(bip::create_only, name.c_str(), bip::read_write);
            if (!c.bytes.empty()) {  // a fresh object is empty; growing it by nothing is refused
                memory.truncate(static_cast<bip::offset_t>(c.bytes.size()));
                bip::mapped_region region(memory, bip::read_write);
                std::memcpy(region.get_address(), c.bytes.data(), c.bytes.size());
            }
        }
        auto receiver = std::make_shared<ExcBlockGeometry>();
        receiver->setBufferName(std::wstring(name.begin(), name.end()));
        receiver->setBufferSize(c.announced);
        const bool valid = i == 0;
        receiver->load();
        EXPECT_EQ(receiver->isLoaded(), valid) << c.what;
        ENTITY_LIST restored;
        EXPECT_EQ(receiver->getGeometry(restored), valid) << c.what;
        keep(restored);
        EXPECT_EQ(restored.count(), valid ? 2 : 0) << c.what;
        std::vector<unsigned char> bytes;
        EXPECT_EQ(receiver->kernelBytes(bytes), valid) << c.what;
        if (valid) {
            EXPECT_EQ(bytes, payload);
        }
        bip::shared_memory_object::remove(name.c_str());
    }
}

}  // namespace
}  // namespace zqk
