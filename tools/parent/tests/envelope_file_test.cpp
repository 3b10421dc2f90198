// Envelope files: records and geometry bytes read back as written, fresh buffers that go with
// their records, files that are damaged or name what they must not (each refused with its
// line), and a write that fails leaving nothing of itself behind.
#include "parent/envelope_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "text_lines.h"

#include "core/frame/testing/test_folder.h"
#include "core/frame/testing/test_names.h"
#include "parent/exchange_envelope.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"

namespace fs = std::filesystem;

namespace {

// The zero, the newline and 0xff are there so that code treating the bytes as a C string or as
// text would change them. The length counts too: the case that cuts the file short expects "not 8"
// in the error.
const std::vector<unsigned char> kKernelBytes = {'k', 'v', 0, 1, 2, 0xff, '\n', '7'};

// With false as its second argument the buffer stays tied to the record, so it is gone once the
// last pointer to the record is. EXPECT rather than ASSERT is needed here, because a gtest ASSERT
// can only return from a void function.
std::shared_ptr<zqk::ExcBlockGeometry> geometryOf(std::uint64_t blockId, const std::vector<unsigned char>& bytes) {
    auto geometry = std::make_shared<zqk::ExcBlockGeometry>();
    geometry->setBlockId(blockId);
    EXPECT_TRUE(geometry->setKernelBytes(bytes, false));
    return geometry;
}

// The translation is a parameter so that a test can pass a NaN and get a record that cannot be
// written. The reference points at block 7, the id importRecords gives its geometry.
std::shared_ptr<zqk::ExcProductStructure> structureOf(double translation) {
    auto structure = std::make_shared<zqk::ExcProductStructure>();
    structure->setProductName(L"Baugruppe \u00e4\u6f22");
    auto reference = std::make_shared<zqk::ExcBlockReference>();
    reference->setBlockId(7);
    zqk::ExcTransformation placement;
    placement.setTranslation(zqk::ExcVector3d(translation, 2, 3));
    reference->setTransformation(placement);
    structure->addRootBlockReference(reference);
    return structure;
}

// The records of an import as the file keeps them: structure, progress, geometry, stage end.
std::vector<std::shared_ptr<zqk::IExchangeObject>> importRecords() {
    return {structureOf(1.5), std::make_shared<zqk::ExcProgress>(), geometryOf(7, kKernelBytes),
            std::make_shared<zqk::ExcMessage>(L"Datei \u2713"), std::make_shared<zqk::ExcStageFinished>(5)};
}

// The result may be used after the records are gone, as in the failing write below, where the
// records are temporaries of one statement. This relies on keepObject taking a copy of the kernel
// bytes.
std::vector<parent::KeptObject> kept(const std::vector<std::shared_ptr<zqk::IExchangeObject>>& records) {
    std::vector<parent::KeptObject> objects;
    for (const auto& record : records) objects.push_back(parent::keepObject(*record));
    return objects;
}

// Bare names in a sorted set compare equal whatever order the directory is walked in. Every entry
// is listed, so a leftover temporary file would show up as a difference.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

using texttest::linesOf;
using texttest::writeLines;

// Only the first match is replaced. Text that is not found fails the test, since otherwise a
// damage case would go on with an undamaged line. The ASSERT leaves this helper only, not the test
// that called it.
void replaceIn(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " not in " << text;
    text.replace(at, from.size(), to);
}

class EnvelopeFile : public ::testing::Test {
protected:
    // The files lie one level below the test's own folder, so a case can put something outside the
    // envelope file's folder and still have it removed by TearDown. This member must stay declared
    // before file, which is initialised from it.
    fs::path folder = mp::testing::testFolder("zqk-envelope-file") / "saved";
    fs::path file = folder / "model.envelopes";

    void SetUp() override { fs::create_directories(folder); }
    void TearDown() override {
        std::error_code ignored;
        // After a failure the files stay on disk to be looked at. The error code overload keeps a
        // failed removal from throwing out of TearDown.
        if (!HasFailure()) fs::remove_all(folder.parent_path(), ignored);
    }
};

TEST_F(EnvelopeFile, RecordsAndGeometryBytesReadBackAsWritten) {
    const auto records = importRecords();
    parent::writeEnvelopeFile(file, kept(records));
    // The number in the geometry file's name is the line of its record, here 3, and not a count of
    // geometries, which would give 1.
    EXPECT_EQ(namesIn(folder), (std::set<std::string>{"model.envelopes", "model.envelopes.3.kgeo"}));

    const std::vector<parent::KeptObject> read = parent::readEnvelopeFile(file);
    ASSERT_EQ(read.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Records other than the geometry are compared through their envelope text, which covers
        // their fields in one step. The geometry is checked by hand, because its bytes are held
        // beside the record in kernelBytes and its buffer name is dropped.
        const auto* geometry = dynamic_cast<const zqk::ExcBlockGeometry*>(read[i].object.get());
        if (!geometry) {
            EXPECT_EQ(parent::envelopeText(read[i].object), parent::envelopeText(records[i])) << i;
            EXPECT_TRUE(read[i].kernelBytes.empty());
            continue;
        }
        EXPECT_EQ(geometry->blockId(), 7u);
        EXPECT_TRUE(geometry->bufferName().empty()) << "a kept geometry names no buffer";
        EXPECT_EQ(read[i].kernelBytes, kKernelBytes);
    }
}

TEST_F(EnvelopeFile, KeptGeometryOutlivesItsBufferAndMakesFreshBuffersThatGoWithTheirRecords) {
    std::wstring original;
    parent::KeptObject keptGeometry;
    {
        auto geometry = geometryOf(4, kKernelBytes);
        // The name is copied out now because the record and its buffer both end with this block.
        // The check after the block shows that freshObject can then work only from the bytes
        // keepObject copied.
        original = geometry->bufferName();
        keptGeometry = parent::keepObject(*geometry);
    }
    EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(original));

    auto fresh = std::dynamic_pointer_cast<zqk::ExcBlockGeometry>(parent::freshObject(keptGeometry));
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->blockId(), 4u);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(fresh->kernelBytes(bytes));
    EXPECT_EQ(bytes, kKernelBytes);
    const std::wstring name = fresh->bufferName();
    fresh.reset();
    EXPECT_FALSE(zqk::ExcBlockGeometry::bufferExists(name)) << "a fresh buffer never sent goes with its record";

    // This record names a buffer that was never created, with a plausible size. keepObject has to
    // throw here, since returning empty bytes would lose the geometry unnoticed.
    auto lost = std::make_shared<zqk::ExcBlockGeometry>();
    lost->setBlockId(9);
    lost->setBufferName(L"zqk-geo-0-never-made");
    lost->setBufferSize(8);
    EXPECT_THROW(parent::keepObject(*lost), std::runtime_error);
}

struct DamageCase {
    const char* what;
    std::function<void(const fs::path& folder, std::vector<std::string>& lines)> damage;
    std::size_t line;
    std::string reasonPart;
};

// gtest finds this overload by argument-dependent lookup and prints the description for a failing
// case instead of the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.what; }

class DamagedEnvelopeFile : public EnvelopeFile, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedEnvelopeFile, IsRefusedNamingItsLine) {
    const DamageCase& c = GetParam();
    parent::writeEnvelopeFile(file, kept(importRecords()));
    std::vector<std::string> lines = linesOf(file);
    c.damage(folder, lines);
    writeLines(file, lines);
    try {
        parent::readEnvelopeFile(file);
        FAIL() << "read a damaged file";
    } catch (const parent::EnvelopeFileError& error) {
        EXPECT_EQ(error.line(), c.line) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.reasonPart), std::string::npos) << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error.what();
    }
}

void renameGeometry(std::vector<std::string>& lines, const std::string& name) {
    // The quotes are part of the search, so the whole JSON string is exchanged and not a piece of
    // a longer one.
    replaceIn(lines[2], "\"model.envelopes.3.kgeo\"", "\"" + name + "\"");
}

// Each case leaves the rest of the file intact, so that the expected reason is the one met.
// Cutting the geometry to 5 of its 8 bytes, for example, must be reported by size, while a changed
// byte at full length must be reported by digest. The byte 0xff cannot occur in UTF-8 at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedEnvelopeFile,
    ::testing::Values(
        DamageCase{"geometry file missing",
                   [](const fs::path& folder, auto&) { fs::remove(folder / "model.envelopes.3.kgeo"); }, 3,
                   "is missing"},
        DamageCase{"geometry file cut short",
                   [](const fs::path& folder, auto&) { fs::resize_file(folder / "model.envelopes.3.kgeo", 5); }, 3,
                   "damaged: 5 bytes, not 8"},
        DamageCase{"geometry file changed",
                   [](const fs::path& folder, auto&) {
                       // Opening for both in and out keeps the existing content, where out alone
                       // would empty the file. Writing at offset 2 turns the zero byte there into
                       // 'X' and leaves the length at 8, so only the digest can tell.
                       std::fstream out(folder / "model.envelopes.3.kgeo",
                                        std::ios::in | std::ios::out | std::ios::binary);
                       out.seekp(2);
                       out.put('X');
                   },
                   3, "SHA-256 does not match"},
        DamageCase{"a line that is no envelope", [](const fs::path&, auto& lines) { lines[1] = "progress 5"; }, 2,
                   "no envelope"},
        DamageCase{"a blank line", [](const fs::path&, auto& lines) { lines[3] = ""; }, 4, "no envelope"},
        DamageCase{"a line that is not UTF-8",
                   [](const fs::path&, auto& lines) { replaceIn(lines[3], "Datei", "Dat\xff"); }, 4, "not UTF-8"},
        DamageCase{"a geometry line without its digest",
                   [](const fs::path&, auto& lines) { replaceIn(lines[2], "\"sha256\"", "\"digest\""); }, 3,
                   "gives no SHA-256"},
        DamageCase{"an absolute name",
                   [](const fs::path& folder, auto& lines) {
                       // The path leads to the real, undamaged geometry file, so the refusal must
                       // come from the form of the name. The next case does the same with a
                       // relative path that climbs out of the folder and back in.
                       renameGeometry(lines, (folder / "model.envelopes.3.kgeo").string());
                   },
                   3, "absolute name"},
        DamageCase{"a name above the folder",
                   [](const fs::path&, auto& lines) { renameGeometry(lines, "../saved/model.envelopes.3.kgeo"); }, 3,
                   "outside the envelope file's folder"},
        DamageCase{"a link out of the folder",
                   [](const fs::path& folder, auto& lines) {
                       // The bytes move outside unchanged and the line then names a link inside
                       // the folder. The name itself looks harmless, so the reader has to resolve
                       // the link to see where it ends.
                       fs::rename(folder / "model.envelopes.3.kgeo", folder.parent_path() / "outside.kgeo");
                       fs::create_symlink(folder.parent_path() / "outside.kgeo", folder / "link.kgeo");
                       renameGeometry(lines, "link.kgeo");
                   },
                   3, "leads out of the envelope file's folder"},
        DamageCase{"a folder for a name",
                   [](const fs::path& folder, auto& lines) {
                       // The entry exists and lies inside the folder, which leaves its type as the
                       // reason to refuse it.
                       fs::create_directory(folder / "sub");
                       renameGeometry(lines, "sub");
                   },
                   3, "no regular file"}),
    [](const auto& info) { return mp::testing::caseName(info.param.what); });

TEST_F(EnvelopeFile, MissingFileIsRefusedAsAWhole) {
    try {
        parent::readEnvelopeFile(folder / "none.envelopes");
        FAIL() << "read a missing file";
    } catch (const parent::EnvelopeFileError& error) {
        // Lines count from 1, so 0 stands for an error that concerns the file as a whole.
        EXPECT_EQ(error.line(), 0u);
    }
}

TEST_F(EnvelopeFile, AWriteThatFailsLeavesNothingOfItselfAndTheEarlierFileStays) {
    parent::writeEnvelopeFile(file, kept(importRecords()));
    const std::vector<std::string> earlier = linesOf(file);
    const std::set<std::string> earlierNames = namesIn(folder);

    // A record JSON cannot carry, after a geometry whose file was already written.
    std::vector<parent::KeptObject> objects = kept({geometryOf(8, {1, 2, 3}), structureOf(std::nan(""))});
    try {
        parent::writeEnvelopeFile(file, objects);
        FAIL() << "wrote a NaN";
    } catch (const parent::EnvelopeFileError& error) {
        EXPECT_EQ(error.line(), 2u) << error.what();
    }
    EXPECT_EQ(namesIn(folder), earlierNames);
    EXPECT_EQ(linesOf(file), earlier);

    {
        // The inner block destroys the writer without a commit. One record is added first, so that
        // there is something to clean up.
        parent::EnvelopeFileWriter abandoned(folder / "other.envelopes");
        abandoned.add(objects[0]);
        EXPECT_EQ(abandoned.lines(), 1u);
    }
    EXPECT_EQ(namesIn(folder), earlierNames) << "a writer gone without its commit leaves nothing";
}

TEST_F(EnvelopeFile, SavingAgainWithFewerGeometriesLeavesNoGeometryFileOfTheEarlierSave) {
    parent::writeEnvelopeFile(
        file, kept({geometryOf(1, kKernelBytes), geometryOf(2, kKernelBytes), geometryOf(3, kKernelBytes)}));
    // Files of another envelope file, and names that only look alike, are not the save's own.
    for (const char* name : {"other.envelopes.2.kgeo", "model.envelopes.x2.kgeo", "model.envelopes.2.kgeo.bak"})
        std::ofstream(folder / name) << "kept";

    parent::writeEnvelopeFile(file, kept({structureOf(1.5), geometryOf(4, kKernelBytes)}));
    EXPECT_EQ(namesIn(folder),
              (std::set<std::string>{"model.envelopes", "model.envelopes.2.kgeo", "other.envelopes.2.kgeo",
                                     "model.envelopes.x2.kgeo", "model.envelopes.2.kgeo.bak"}));
    const std::vector<parent::KeptObject> read = parent::readEnvelopeFile(file);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].kernelBytes, kKernelBytes);
}

}  // namespace
