/*
 * Checks that kernel entities written to a buffer or a stdio file come back with the same
 * topology, attributes, placement and links, and that bad input is refused without leaking
 * entities. The fixture counts live entities before and after a test, so a test must delete both
 * what it built and what it restored. Most tests go from building a model through save() to
 * restoring and comparing. The later ones damage saved bytes, or assemble files with HandFile, and
 * expect particular error numbers. Comparing the bytes of a second save is the strictest check
 * used, since it covers the whole file at once.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <cstring>

#include "tesk/attrib_transvoy_id.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/modeller.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"

namespace {

using tesk::testing::liveEntityCount;

// A part with everything a file can hold: a placed box with colours on body and faces, named
// attributes of every kind, an exchange number, and a collection that lists a face of the
// box and a second body that is not in the saved list.
struct Sample {
    BODY* box;
    BODY* loose;
    QOBCOLLECTION* collection;
    // What the tests hand to the save call. The second body is missing here on purpose, so that
    // saving has to pull it in through the collection.
    ENTITY_LIST saved;
    // The saved entries plus the second body, in the order a restore returns them. Tests delete
    // through this list, since deleting through the shorter one would not name the second body.
    ENTITY_LIST everything;

    Sample() {
        box = tesk::testing::makeBox(2.0, QOBposition(1, 2, 3));
        tesk::testing::colourBodyAndFaces(box);
        // A quarter turn about z (x goes to y, y to minus x), a move and a scale of 2. The rows
        // differ from each other and from the identity, so swapped rows or a lost scale would show
        // after restoring.
        const QOBtransf placement = restore_transf(
            QOBmatrix(QOBvector(0, 1, 0), QOBvector(-1, 0, 0), QOBvector(0, 0, 1)), QOBvector(10, 20, 30), 2.0);
        box->set_transform(&placement);
        api_add_generic_named_attribute(box, "ATTRIB_XTESK_GROUP_TYPE", 7);
        api_add_generic_named_attribute(box, "QOBATTRIB_VALUE", 7.85);
        // The bytes 0x80 and 0xFF are not valid UTF-8, so this value survives only if narrow
        // strings are stored byte for byte.
        api_add_generic_named_attribute(box->faces()[1], "ATTRIB_XTESK_ID", "id\x80\xff");
        // The last character lies above U+FFFF. Where wchar_t has 16 bits it takes two units,
        // where it has 32 it takes one, and the restored string must equal the literal in either
        // case.
        api_add_generic_named_attribute(box->faces()[1], "QOBATTRIB_MATERIAL_NAME", L"St\u00e4hl \U0001F600");
        new ATTRIB_TRANSVOY_ID(box->edges()[3], 42);
        loose = tesk::testing::makeFaces(1);
        ENTITY_LIST members;
        // Links to a face inside the box rather than to the box itself, so the file has to keep a
        // link to an entity that is not top-level.
        members.add(box->faces()[4]);
        members.add(loose);
        collection = tesk::testing::makeCollection(members);
        saved.add(box);
        saved.add(collection);
        everything.add(saved);
        everything.add(loose);
    }
};

class KernelFileTest : public ::testing::Test {
protected:
    // The count is taken after the reset, so that whatever an earlier test left in the hooks does
    // not enter the baseline.
    void SetUp() override {
        tesk::testing::reset();
        m_liveBefore = liveEntityCount();
    }
    // Runs after the locals of the test body are gone. An ENTITY_LIST going out of scope does not
    // free its entities, so a forgotten api_del_entity_list or lose() shows up here as a
    // difference in the count.
    void TearDown() override {
        EXPECT_EQ(liveEntityCount(), m_liveBefore) << "entities leaked";
        tesk::testing::reset();
    }

    // Uses EXPECT_TRUE because the fatal ASSERT macros of GoogleTest only compile in functions
    // that return void. After a failed save the test therefore goes on with whatever the buffer
    // holds.
    std::vector<unsigned char> save(const ENTITY_LIST& list) {
        std::vector<unsigned char> bytes;
        outcome result = api_save_entity_list_to_buffer(list, bytes);
        EXPECT_TRUE(result.ok()) << (result.get_error_info() ? result.get_error_info()->error_message() : "");
        return bytes;
    }

    // Being a member, it is constructed before SetUp and destroyed after TearDown, so the kernel
    // calls in both fall within its lifetime.
    tesk::testing::ModellerScope m_modeller;
    std::size_t m_liveBefore = 0;
};

TEST_F(KernelFileTest, RoundTripKeepsTopologyAttributesPlacementAndLinks) {
    Sample sample;
    const std::vector<unsigned char> bytes = save(sample.saved);
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).ok());
    // Two entries were saved and three come back. The listed ones keep their order at 0 and 1, and
    // the body reached only through the collection follows at 2.
    ASSERT_EQ(restored.count(), 3) << "the box, the collection, and the body the collection lists";
    auto* box = dynamic_cast<BODY*>(restored[0]);
    auto* collection = dynamic_cast<QOBCOLLECTION*>(restored[1]);
    auto* loose = dynamic_cast<BODY*>(restored[2]);
    ASSERT_TRUE(box && collection && loose);
    EXPECT_NE(box, sample.box) << "restoring makes new entities";

    ASSERT_EQ(box->vertices().size(), 8u);
    ASSERT_EQ(box->edges().size(), 12u);
    ASSERT_EQ(box->faces().size(), 6u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(same_point(box->vertices()[i]->position(), sample.box->vertices()[i]->position(), 0.0));
    }
    for (std::size_t f = 0; f < 6; ++f) {
        ASSERT_EQ(box->faces()[f]->edges().size(), 4u);
        for (std::size_t k = 0; k < 4; ++k) {
            // the same edge position in the body's list, so the same shape
            const auto& original = sample.box->edges();
            // Turns the original edge pointer into its index in the body's list, then demands the
            // very pointer at that index in the restored body. If a face uses edge 7 of the
            // original, the restored face must share edge 7 of the restored body, not hold an
            // equal copy. The index is valid only because the edges of a face are also in the list
            // of its body.
            const auto at = std::find(original.begin(), original.end(), sample.box->faces()[f]->edges()[k]) -
                            original.begin();
            EXPECT_EQ(box->faces()[f]->edges()[k], box->edges()[static_cast<std::size_t>(at)]);
        }
        EXPECT_EQ(box->faces()[f]->body(), box);
    }
    EXPECT_EQ(box->edges()[0]->start()->body(), box);
    ASSERT_NE(box->transform(), nullptr);
    EXPECT_EQ(box->transform()->transform().scaling(), 2.0);
    EXPECT_TRUE(same_vector(box->transform()->transform().translation(), QOBvector(10, 20, 30), 0.0));
    EXPECT_TRUE(same_vector(box->transform()->transform().affine().row(1), QOBvector(-1, 0, 0), 0.0));

    EXPECT_EQ(tesk::testing::colourAttributeCount(box), 3);
    rgb_color color;
    int found = 0;
    ASSERT_TRUE(api_rh_get_entity_rgb(box->faces()[5], color, 0, found).ok());
    EXPECT_EQ(found, 1);
    EXPECT_EQ(color.green(), 0.5);
    ATTRIB_GEN_NAME* named = nullptr;
    ASSERT_TRUE(api_find_named_attribute(box, "ATTRIB_XTESK_GROUP_TYPE", named).ok());
    ASSERT_TRUE(is_ATTRIB_GEN_INTEGER(named));
    EXPECT_EQ(static_cast<ATTRIB_GEN_INTEGER*>(named)->value(), 7);
    ASSERT_TRUE(api_find_named_attribute(box, "QOBATTRIB_VALUE", named).ok());
    EXPECT_EQ(static_cast<ATTRIB_GEN_REAL*>(named)->value(), 7.85);
    ASSERT_TRUE(api_find_named_attribute(box->faces()[1], "ATTRIB_XTESK_ID", named).ok());
    EXPECT_STREQ(static_cast<ATTRIB_GEN_STRING*>(named)->value(), "id\x80\xff");
    ASSERT_TRUE(api_find_named_attribute(box->faces()[1], "QOBATTRIB_MATERIAL_NAME", named).ok());
    EXPECT_EQ(std::wstring(static_cast<ATTRIB_GEN_WSTRING*>(named)->value()), L"St\u00e4hl \U0001F600");
    ASSERT_NE(ATTRIB_TRANSVOY_ID::find(box->edges()[3]), nullptr);
    EXPECT_EQ(ATTRIB_TRANSVOY_ID::find(box->edges()[3])->number(), 42);

    ASSERT_EQ(collection->members().count(), 2);
    // Pointer equality again: the collection must refer to the restored face and the restored
    // body, not to the originals or to separate copies.
    EXPECT_EQ(collection->members()[0], box->faces()[4]);
    EXPECT_EQ(collection->members()[1], loose);

    // The restored list (with the collection's body listed) saves to the same bytes as the
    // original entities listed the same way.
    EXPECT_EQ(save(restored), save(sample.everything));
    api_del_entity_list(restored);
    api_del_entity_list(sample.everything);
}

TEST_F(KernelFileTest, FilesCarryTheirSaveVersionAndFileInformation) {
    FileInfo info;
    info.set_product_id("Transvoy for Morvisk");
    info.set_units(25.4);
    // Set once, before the first save, because the header is filled from the file information the
    // kernel holds when it saves. The three saves below all pick it up.
    ASSERT_TRUE(api_set_file_info(3, info).ok());
    BODY* body = tesk::testing::makeBox();
    ENTITY_LIST list;
    list.add(body);
    // Covers the oldest version that can be written, one in between and the current one. The save
    // version in the header must follow the loop, while the writer version stays that of the
    // running kernel.
    for (int version : {tesk::oldest_save_version, 31, get_major_version()}) {
        ASSERT_TRUE(set_save_file_version(version, 0).ok());
        const std::vector<unsigned char> bytes = save(list);
        kernel_file_header header;
        ASSERT_TRUE(api_get_file_header(bytes.data(), bytes.size(), header).ok());
        EXPECT_EQ(header.save_major, version);
        EXPECT_EQ(header.save_minor, 0);
        EXPECT_EQ(header.writer_major, get_major_version());
        EXPECT_EQ(header.product_id, "Transvoy for Morvisk");
        EXPECT_EQ(header.units, 25.4);
        // One body, 8 vertices, 12 edges and 6 faces make 27. Only the body is top-level, hence a
        // single root.
        EXPECT_EQ(header.entity_count, 27);
        EXPECT_EQ(header.root_count, 1);
        ENTITY_LIST restored;
        ASSERT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).ok()) << version;
        api_del_entity_list(restored);
    }
    api_del_entity_list(list);
}

TEST_F(KernelFileTest, FileRoundTripThroughAStdioFile) {
    Sample sample;
    FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(api_save_entity_list(file, 0, sample.saved).ok());
    // The stream was just written, and C requires a reposition before reading from the same update
    // stream. It also brings the position back to the start of the file.
    std::rewind(file);
    kernel_file_header header;
    ASSERT_TRUE(api_get_file_header(file, header).ok());
    EXPECT_EQ(header.save_major, get_save_file_major_version());
    // Reading the header moved the position, and the restore has to begin at the first byte.
    std::rewind(file);
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list(file, 0, restored).ok());
    EXPECT_EQ(restored.count(), 3);
    std::rewind(file);
    // The second argument selects text mode. Only 0, binary, is accepted, for reading as well as
    // for writing.
    EXPECT_EQ(api_restore_entity_list(file, 1, restored).error_number(), tesk::bad_argument) << "text mode";
    EXPECT_EQ(api_save_entity_list(file, 1, sample.saved).error_number(), tesk::bad_argument);
    std::fclose(file);
    EXPECT_EQ(api_restore_entity_list(nullptr, 0, restored).error_number(), tesk::bad_argument);
    api_del_entity_list(restored);
    api_del_entity_list(sample.everything);
}

TEST_F(KernelFileTest, ASubEntityIsSavedThroughItsBody) {
    BODY* box = tesk::testing::makeBox();
    ENTITY_LIST faceOnly;
    // Only a face is listed, yet the file must hold its whole body as the single top-level entry,
    // so the restored list has a BODY where the saved one had a face.
    faceOnly.add(box->faces()[0]);
    const std::vector<unsigned char> bytes = save(faceOnly);
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).ok());
    ASSERT_EQ(restored.count(), 1);
    EXPECT_TRUE(is_BODY(restored[0]));
    api_del_entity_list(restored);
    box->lose();
}

TEST_F(KernelFileTest, UnsaveableListsWriteNothing) {
    BODY* body = tesk::testing::makeFaces(1);
    // An attribute of a kind no kernel file can name.
    struct Foreign : ATTRIB {
        explicit Foreign(ENTITY* owner) : ATTRIB(owner) {}
        const char* type_name() const override { return "FOREIGN_TEST_ATTRIB"; }
    };
    // The pointer is not kept: the constructor attaches the attribute to the face, and
    // body->lose() below frees it along with the body, as the leak count in TearDown confirms.
    new Foreign(body->faces()[0]);
    ENTITY_LIST list;
    list.add(body);
    // Marker content. A save that cleared or partly filled the buffer before finding the unknown
    // kind would change these three bytes.
    std::vector<unsigned char> bytes{1, 2, 3};
    outcome result = api_save_entity_list_to_buffer(list, bytes);
    EXPECT_EQ(result.error_number(), tesk::bad_argument);
    EXPECT_NE(std::string(result.get_error_info()->error_message()).find("FOREIGN_TEST_ATTRIB"), std::string::npos);
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3})) << "the buffer is untouched";
    body->lose();
    // The list still has its entry for the lost body, and saving must report that instead of
    // writing it.
    EXPECT_EQ(api_save_entity_list_to_buffer(list, bytes).error_number(), tesk::entity_deleted);

    BODY* nested = tesk::testing::makeFaces(0);
    ENTITY* carrier = nested;
    // The bound is inclusive, so the chain is one attribute longer than the limit: with a limit of
    // 3 it would run for 0, 1, 2 and 3 and build four. Each new attribute becomes the owner of the
    // next, and the remainder keeps the colour number within 0 to 7.
    for (int depth = 0; depth <= tesk::max_attribute_depth; ++depth) {
        carrier = new ATTRIB_COL(carrier, depth % 8);
    }
    ENTITY_LIST withNested;
    withNested.add(nested);
    EXPECT_EQ(api_save_entity_list_to_buffer(withNested, bytes).error_number(), tesk::bad_argument)
        << "attributes nested deeper than a file holds";
    EXPECT_EQ(bytes, (std::vector<unsigned char>{1, 2, 3}));
    nested->lose();
}

// Attributes carry attributes of their own: an annotation its name and id, a name a note about
// itself, an exchange number a colour. All of it comes back from memory and from a file on disk.
TEST_F(KernelFileTest, AttributesOnAttributesRoundTrip) {
    const std::size_t liveAtStart = liveEntityCount();
    BODY* box = tesk::testing::makeBox();
    auto* annotation = new ATTRIB_RGB(box->faces()[2], rgb_color(0.25, 0.5, 1));
    ASSERT_TRUE(api_add_generic_named_attribute(annotation, "ATTRIB_XTESK_NAME", "Datum A").ok());
    ASSERT_TRUE(api_add_generic_named_attribute(annotation, "ATTRIB_XTESK_ID", L"datum-\u00e4").ok());
    ASSERT_TRUE(api_add_generic_named_attribute(annotation, "QOBATTRIB_VALUE", 0.125).ok());
    ATTRIB_GEN_NAME* name = nullptr;
    // The add call gives back no pointer, so the new attribute is looked up by name to serve as
    // owner of the next one. That makes a chain of face, annotation, name and group type.
    ASSERT_TRUE(api_find_named_attribute(annotation, "ATTRIB_XTESK_NAME", name).ok());
    ASSERT_TRUE(api_add_generic_named_attribute(name, "ATTRIB_XTESK_GROUP_TYPE", 12).ok());
    // The inner attribute belongs to the box, and the colour belongs to that inner attribute, not
    // to the box.
    new ATTRIB_COL(new ATTRIB_TRANSVOY_ID(box, 9), 3);
    ENTITY_LIST list;
    list.add(box);
    const std::vector<unsigned char> bytes = save(list);

    const std::string path = ::testing::TempDir() + "tesk_attributes_on_attributes.kvb";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    ASSERT_TRUE(api_save_entity_list(out, 0, list).ok());
    std::fclose(out);

    struct Source {
        const char* name;
        bool fromDisk;
    };
    for (const Source source : {Source{"memory", false}, Source{"disk", true}}) {
        SCOPED_TRACE(source.name);
        ENTITY_LIST restored;
        if (source.fromDisk) {
            FILE* in = std::fopen(path.c_str(), "rb");
            ASSERT_NE(in, nullptr);
            outcome result = api_restore_entity_list(in, 0, restored);
            // Closed before the result is asserted, since a failing ASSERT returns at once and
            // would leave the handle open.
            std::fclose(in);
            ASSERT_TRUE(result.ok());
        } else {
            ASSERT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).ok());
        }
        ASSERT_EQ(restored.count(), 1);
        auto* body = static_cast<BODY*>(restored[0]);
        ATTRIB* note = body->faces()[2]->attrib();
        ASSERT_TRUE(is_ATTRIB_RGB(note));
        EXPECT_EQ(static_cast<ATTRIB_RGB*>(note)->color().blue(), 1.0);
        // Counts only the attributes directly on the annotation: name, id and value. The group
        // type hangs one level lower, on the name, and is not among the three.
        EXPECT_EQ(tesk::testing::attributeCount(note), 3);
        ATTRIB_GEN_NAME* found = nullptr;
        ASSERT_TRUE(api_find_named_attribute(note, "ATTRIB_XTESK_NAME", found).ok());
        ASSERT_TRUE(is_ATTRIB_GEN_STRING(found));
        EXPECT_STREQ(static_cast<ATTRIB_GEN_STRING*>(found)->value(), "Datum A");
        EXPECT_EQ(found->entity(), note);
        ATTRIB_GEN_NAME* deeper = nullptr;
        ASSERT_TRUE(api_find_named_attribute(found, "ATTRIB_XTESK_GROUP_TYPE", deeper).ok());
        ASSERT_TRUE(is_ATTRIB_GEN_INTEGER(deeper));
        EXPECT_EQ(static_cast<ATTRIB_GEN_INTEGER*>(deeper)->value(), 12);
        // entity() gives the direct owner, while top_owner() climbs the whole chain: group type,
        // name, annotation, face, body.
        EXPECT_EQ(deeper->top_owner(), body);
        ASSERT_TRUE(api_find_named_attribute(note, "ATTRIB_XTESK_ID", found).ok());
        ASSERT_TRUE(is_ATTRIB_GEN_WSTRING(found));
        EXPECT_EQ(std::wstring(static_cast<ATTRIB_GEN_WSTRING*>(found)->value()), L"datum-\u00e4");
        ASSERT_TRUE(api_find_named_attribute(note, "QOBATTRIB_VALUE", found).ok());
        ASSERT_TRUE(is_ATTRIB_GEN_REAL(found));
        EXPECT_EQ(static_cast<ATTRIB_GEN_REAL*>(found)->value(), 0.125);
        const ATTRIB_TRANSVOY_ID* number = ATTRIB_TRANSVOY_ID::find(body);
        ASSERT_NE(number, nullptr);
        ASSERT_TRUE(is_ATTRIB_COL(number->attrib()));
        EXPECT_EQ(static_cast<ATTRIB_COL*>(number->attrib())->colour(), 3);
        EXPECT_EQ(save(restored), bytes) << "saved again, the same bytes";
        ASSERT_TRUE(api_del_entity_list(restored).ok());
    }
    std::remove(path.c_str());
    api_del_entity_list(list);
    EXPECT_EQ(liveEntityCount(), liveAtStart);
}

// A file the kernel wrote before attributes could carry attributes: it reads, and saved again
// it gives the same bytes, so the layout of such files has not moved.
TEST_F(KernelFileTest, AFileWrittenBeforeStillReads) {
    const std::string path = std::string(TESK_TEST_DATA_DIR) + "/part_written_before_nested_attributes.kvb";
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr) << path;
    std::vector<unsigned char> before;
    // The character is held in an int so that a data byte 0xFF, read as 255, stays distinct from
    // the negative EOF. In a narrower type the loop could stop early inside a binary file.
    for (int c; (c = std::fgetc(in)) != EOF;) before.push_back(static_cast<unsigned char>(c));
    std::rewind(in);
    ENTITY_LIST restored;
    outcome result = api_restore_entity_list(in, 0, restored);
    std::fclose(in);
    ASSERT_TRUE(result.ok()) << (result.get_error_info() ? result.get_error_info()->error_message() : "");
    ASSERT_EQ(restored.count(), 2);
    auto* box = dynamic_cast<BODY*>(restored[0]);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->faces().size(), 6u);
    ATTRIB_GEN_NAME* found = nullptr;
    ASSERT_TRUE(api_find_named_attribute(box->faces()[1], "QOBATTRIB_MATERIAL_NAME", found).ok());
    ASSERT_TRUE(is_ATTRIB_GEN_WSTRING(found));
    EXPECT_EQ(std::wstring(static_cast<ATTRIB_GEN_WSTRING*>(found)->value()), L"St\u00e4hl");
    // The comparison takes in the header as well as the records, so a change in either part of the
    // written layout fails here.
    EXPECT_EQ(save(restored), before);
    api_del_entity_list(restored);
}

// A kind defined outside the kernel (as an attribute library would) reads back once registered.
struct ExtraAttrib : ATTRIB {
    // For the factory only. The object starts with neither owner nor text, and restoring supplies
    // both.
    ExtraAttrib() : ATTRIB(nullptr) {}
    ExtraAttrib(ENTITY* owner, std::string text) : ATTRIB(owner), text(std::move(text)) {}
    const char* type_name() const override { return "TEST_EXTRA_ATTRIB"; }
    void save_data(tesk::record_writer& out) const override { out.put_string(text); }
    void restore_data(tesk::record_reader& in) override { text = in.get_string(); }
    std::string text;
};

TEST_F(KernelFileTest, RegisteredKindsRoundTrip) {
    // Has to come before the save: a kind without a registered name is refused there, as the
    // foreign attribute in UnsaveableListsWriteNothing shows. The second registration must return
    // false, or a library could replace the kernel's own BODY.
    ASSERT_TRUE(tesk::register_entity_kind("TEST_EXTRA_ATTRIB", []() -> ENTITY* { return new ExtraAttrib(); }));
    EXPECT_FALSE(tesk::register_entity_kind("BODY", []() -> ENTITY* { return new ExtraAttrib(); })) << "taken";
    BODY* body = tesk::testing::makeFaces(1);
    new ExtraAttrib(body, "datum A");
    ENTITY_LIST list;
    list.add(body);
    const std::vector<unsigned char> bytes = save(list);
    ENTITY_LIST restored;
    ASSERT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).ok());
    // The cast succeeds only if the restore went through the registered factory and produced the
    // real type.
    auto* extra = dynamic_cast<ExtraAttrib*>(restored[0]->attrib());
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->text, "datum A");
    api_del_entity_list(restored);
    api_del_entity_list(list);
}

// Every cut of a valid file is refused, leaves the list as it was and leaks nothing.
TEST_F(KernelFileTest, EveryTruncationGivesAFailedOutcome) {
    Sample sample;
    const std::vector<unsigned char> bytes = save(sample.saved);
    BODY* already = tesk::testing::makeFaces(0);
    // Stops one byte short of the full length, as the complete file is valid. Size 0 is included.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ENTITY_LIST list;
        // An entry that was there before the call shows whether a failed restore clears the list
        // or adds to it. The same body serves for each size, because the list does not own it.
        list.add(already);
        // Taken afresh for each size, so that a leak is reported at the length that caused it and
        // not at all later ones.
        const std::size_t live = liveEntityCount();
        outcome result = api_restore_entity_list_from_buffer(bytes.data(), size, list);
        ASSERT_FALSE(result.ok()) << "size " << size;
        ASSERT_NE(result.get_error_info(), nullptr);
        EXPECT_EQ(list.count(), 1);
        EXPECT_EQ(liveEntityCount(), live) << "size " << size;
    }
    already->lose();
    api_del_entity_list(sample.everything);
}

TEST_F(KernelFileTest, CorruptFilesGiveAFailedOutcome) {
    Sample sample;
    const std::vector<unsigned char> bytes = save(sample.saved);
    api_del_entity_list(sample.everything);
    // Every single flipped byte is caught (the check sum covers the whole file).
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::vector<unsigned char> bad = bytes;
        // XOR with a value other than zero changes any byte, so no turn of the loop tests the
        // intact file by accident. The last four bytes, the check sum itself, are flipped too.
        bad[at] ^= 0x5A;
        ENTITY_LIST list;
        ASSERT_FALSE(api_restore_entity_list_from_buffer(bad.data(), bad.size(), list).ok()) << "byte " << at;
        ASSERT_EQ(list.count(), 0);
    }
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        err_mess_type code;
    };
    std::vector<unsigned char> appended = bytes;
    // The four bytes read as the check sum are now shifted by one. The answer must be corrupt and
    // not truncated, since nothing is missing.
    appended.push_back(0);
    const Case cases[] = {
        {"empty", {}, tesk::file_bad_header},
        {"foreign", {'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0}, tesk::file_bad_header},
        {"appended byte", appended, tesk::file_corrupt},
    };
    for (const Case& c : cases) {
        ENTITY_LIST list;
        EXPECT_EQ(api_restore_entity_list_from_buffer(c.data.data(), c.data.size(), list).error_number(), c.code)
            << c.name;
    }
}

// With a valid check sum, records that contradict each other are still refused.
TEST_F(KernelFileTest, StructuralContradictionsAreRefusedBehindAValidCheckSum) {
    BODY* box = tesk::testing::makeBox();
    ENTITY_LIST list;
    list.add(box);
    // Fixes the save version to the current major and minor 0, so that the edits below are known
    // to be one step too new, one step too old and a higher minor.
    ASSERT_TRUE(set_save_file_version(get_major_version(), 0).ok());
    const std::vector<unsigned char> bytes = save(list);
    box->lose();
    // Computes the check sum over all but the last four bytes and stores it there, lowest byte
    // first: 0x11223344 becomes 44 33 22 11. It must be the last edit, or the restore would stop
    // at the check sum and never reach the check under test. The data needs at least four bytes,
    // and its length does not change.
    auto resealed = [](std::vector<unsigned char> data) {
        const std::uint32_t crc = tesk::crc32(data.data(), data.size() - 4);
        for (int k = 0; k < 4; ++k) data[data.size() - 4 + k] = static_cast<unsigned char>(crc >> (8 * k));
        return data;
    };
    // Writes 16 bits, lowest byte first. The save version sits at offset 8 (major) and 10 (minor).
    auto setU16 = [](std::vector<unsigned char>& d, std::size_t at, unsigned v) {
        d[at] = static_cast<unsigned char>(v);
        d[at + 1] = static_cast<unsigned char>(v >> 8);
    };
    std::vector<unsigned char> newer = bytes;
    setU16(newer, 8, static_cast<unsigned>(get_major_version() + 1));
    std::vector<unsigned char> older = bytes;
    setU16(older, 8, static_cast<unsigned>(tesk::oldest_save_version - 1));
    std::vector<unsigned char> minor = bytes;
    setU16(minor, 10, 1);
    ENTITY_LIST out;
    for (const auto& data : {newer, older, minor}) {
        // The size of the unsealed data can be passed because resealing keeps the length, and the
        // temporary vector lives until the call has returned.
        EXPECT_EQ(api_restore_entity_list_from_buffer(resealed(data).data(), data.size(), out).error_number(),
                  tesk::file_bad_version);
    }
    // Any change of the links after the head, resealed, is refused or reads a sound model.
    std::size_t refused = 0;
    // Ends before the final four bytes, which resealing would overwrite anyway. With 100 bytes the
    // last position changed is 95.
    for (std::size_t at = 40; at + 4 < bytes.size(); ++at) {
        // As part of a link, 0 means none, 1 and 2 point at the first records, and 0xFF gives a
        // number far past the last one.
        for (unsigned char value : {0x00, 0x01, 0x02, 0xFF}) {
            std::vector<unsigned char> bad = bytes;
            // Writing the value already there would give back the valid file and say nothing about
            // damage.
            if (bad[at] == value) continue;
            bad[at] = value;
            bad = resealed(bad);
            ENTITY_LIST restored;
            const std::size_t live = liveEntityCount();
            outcome result = api_restore_entity_list_from_buffer(bad.data(), bad.size(), restored);
            if (!result.ok()) {
                ++refused;
                ASSERT_EQ(liveEntityCount(), live);
                continue;
            }
            // Accepted: it must be a model the kernel can walk and free.
            for (ENTITY* e : restored) {
                ENTITY_LIST sub;
                api_get_entities(e, sub, 0x800402);
            }
            ASSERT_TRUE(api_del_entity_list(restored).ok());
            ASSERT_EQ(liveEntityCount(), live);
        }
    }
    // Guards the loop itself: if no change were refused, the branch that checks for leaks after a
    // refusal would never have run.
    EXPECT_GT(refused, 0u);
}

TEST_F(KernelFileTest, RestoreFailsOnDemand) {
    BODY* body = tesk::testing::makeFaces(1);
    ENTITY_LIST list;
    list.add(body);
    const std::vector<unsigned char> bytes = save(list);
    body->lose();
    // The injected failure hits one call only: the first restore reports it, and the second, with
    // the same bytes, succeeds.
    tesk::testing::failCall("api_restore_entity_list_from_buffer");
    ENTITY_LIST restored;
    EXPECT_EQ(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).error_number(),
              tesk::injected_failure);
    ASSERT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored).ok());
    api_del_entity_list(restored);
}

}  // namespace

namespace {

// Kernel files written by hand, byte by byte, as the layout in the README gives them.
struct HandFile {
    // A record's kind is an index into this table, counted from 0.
    std::vector<std::string> names;
    // Record numbers count from 1, so 1 means records[0]. That leaves 0 free to mean no link.
    std::vector<std::uint32_t> roots;
    struct Record {
        std::uint32_t kind;
        std::vector<unsigned char> payload;
    };
    std::vector<Record> records;

    static void u32(std::vector<unsigned char>& out, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(static_cast<unsigned char>(v >> (8 * k)));
    }
    // Copies the bit pattern with memcpy, which is defined behaviour where a pointer cast would
    // not be, and writes it lowest byte first. 1.0 becomes six zero bytes, then F0 3F.
    static void f64(std::vector<unsigned char>& out, double v) {
        std::uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int k = 0; k < 8; ++k) out.push_back(static_cast<unsigned char>(bits >> (8 * k)));
    }
    static std::vector<unsigned char> words(std::initializer_list<std::uint32_t> values) {
        std::vector<unsigned char> out;
        for (std::uint32_t v : values) u32(out, v);
        return out;
    }

    // Works out counts, sizes and the check sum from the members but checks none of the links. A
    // contradictory set of records thus gets a sound frame, and the restore has to find the
    // contradiction itself.
    std::vector<unsigned char> bytes() const {
        std::vector<unsigned char> out = {'T', 'E', 'S', 'K', 'K', 'V', 'B', 0x1A, 33, 0, 0, 0, 33, 0, 0, 0};
        f64(out, 1.0);
        u32(out, 0);  // product id
        u32(out, static_cast<std::uint32_t>(names.size()));
        for (const auto& n : names) {
            u32(out, static_cast<std::uint32_t>(n.size()));
            out.insert(out.end(), n.begin(), n.end());
        }
        u32(out, static_cast<std::uint32_t>(records.size()));
        u32(out, static_cast<std::uint32_t>(roots.size()));
        for (auto r : roots) u32(out, r);
        for (const auto& r : records) {
            u32(out, r.kind);
            u32(out, static_cast<std::uint32_t>(r.payload.size()));
            out.insert(out.end(), r.payload.begin(), r.payload.end());
        }
        u32(out, 0x444E4521);
        // The check sum is computed while the argument is evaluated, before its own four bytes are
        // appended, so it covers exactly what stands before it.
        u32(out, tesk::crc32(out.data(), out.size()));
        return out;
    }
};

std::vector<unsigned char> concat(std::vector<unsigned char> a, const std::vector<unsigned char>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(KernelFileTest, HandWrittenFilesThatContradictThemselves) {
    using W = HandFile;
    // Kinds: 0 BODY, 1 ATTRIB_RGB, 2 ATTRIB_COL, 3 VERTEX, 4 EDGE.
    const std::vector<std::string> names = {"BODY", "ATTRIB_RGB", "ATTRIB_COL", "VERTEX", "EDGE"};
    // Lists are stored as a count followed by record numbers: first the attributes the body owns,
    // then vertices, edges and faces, and last the transform. body({2}, {}, {}) gives the words 1
    // 2 0 0 0 0.
    auto body = [](std::initializer_list<std::uint32_t> chain, std::initializer_list<std::uint32_t> vertices,
                   std::initializer_list<std::uint32_t> edges, std::uint32_t transform = 0) {
        std::vector<unsigned char> p;
        W::u32(p, static_cast<std::uint32_t>(chain.size()));
        for (auto c : chain) W::u32(p, c);
        W::u32(p, static_cast<std::uint32_t>(vertices.size()));
        for (auto v : vertices) W::u32(p, v);
        W::u32(p, static_cast<std::uint32_t>(edges.size()));
        for (auto e : edges) W::u32(p, e);
        W::u32(p, 0);  // faces
        W::u32(p, transform);
        return HandFile::Record{0, p};
    };
    // The list of carried attributes comes first, then three doubles. Only red can be varied,
    // which is enough to go outside the permitted range.
    auto rgb = [](std::initializer_list<std::uint32_t> chain, double red = 0.5) {
        std::vector<unsigned char> p = W::words({static_cast<std::uint32_t>(chain.size())});
        for (auto c : chain) W::u32(p, c);
        W::f64(p, red);
        W::f64(p, 0.0);
        W::f64(p, 0.0);
        return HandFile::Record{1, p};
    };
    // The words are an empty list of carried attributes and the colour number 1, which makes this
    // the end of a chain.
    const HandFile::Record col{2, W::words({0, 1})};
    auto colCarrying = [](std::initializer_list<std::uint32_t> chain) {
        std::vector<unsigned char> p = W::words({static_cast<std::uint32_t>(chain.size())});
        for (auto c : chain) W::u32(p, c);
        W::u32(p, 1);
        return HandFile::Record{2, p};
    };
    // A body whose colour carries a colour, and so on, `depth` attributes deep.
    auto nested = [&](int depth) {
        HandFile file{names, {1}, {body({2}, {}, {})}};
        for (int k = 1; k <= depth; ++k) {
            const auto next = static_cast<std::uint32_t>(k + 2);
            file.records.push_back(k < depth ? colCarrying({next}) : col);
        }
        return file;
    };
    auto vertex = [](double x) {
        std::vector<unsigned char> p = W::words({0});
        W::f64(p, x);
        W::f64(p, 0.0);
        W::f64(p, 0.0);
        return HandFile::Record{3, p};
    };
    // The two numbers are the records of the start and end vertex. They are references only: the
    // body's own list must hold the vertices as well.
    auto edge = [](std::uint32_t a, std::uint32_t b) { return HandFile::Record{4, W::words({0, a, b})}; };

    struct Case {
        const char* name;
        HandFile file;
        err_mess_type code;  // 0: reads
    };
    // The first four entries must read, the rest must fail. In the ring, records 2 and 3 are each
    // owned exactly once, but by each other, so counting owners is not enough and they must also
    // be reachable from a top-level entity. In the case with two bodies, the edge in record 4
    // belongs to the first body while its end, record 5, belongs to the second. The count of 1000
    // has only four bytes behind it, so it is reported as truncated and not as corrupt.
    const Case cases[] = {
        {"a body with a colour", {names, {1}, {body({2}, {}, {}), rgb({})}}, 0},
        {"a body with an edge", {names, {1}, {body({}, {2, 3}, {4}), vertex(0), vertex(1), edge(2, 3)}}, 0},
        {"attribute carrying an attribute", {names, {1}, {body({2}, {}, {}), rgb({3}), col}}, 0},
        {"attributes as deep as a file holds", nested(tesk::max_attribute_depth), 0},
        {"attributes nested deeper", nested(tesk::max_attribute_depth + 1), tesk::file_corrupt},
        {"attributes owning each other in a ring",
         {names, {1}, {body({}, {}, {}), colCarrying({3}), colCarrying({2})}},
         tesk::file_corrupt},
        {"attribute carrying its entity", {names, {1}, {body({2}, {}, {}), colCarrying({1})}}, tesk::file_corrupt},
        {"attribute owned twice", {names, {1, 2}, {body({3}, {}, {}), body({3}, {}, {}), rgb({})}}, tesk::file_corrupt},
        {"body owning itself", {names, {1}, {body({1}, {}, {})}}, tesk::file_corrupt},
        {"top-level entity owned", {names, {1, 2}, {body({}, {2}, {}), vertex(0)}}, tesk::file_corrupt},
        {"link past the last record", {names, {1}, {body({}, {}, {}, 9)}}, tesk::file_corrupt},
        {"owned entity of the wrong kind", {names, {1}, {body({}, {2}, {}), rgb({})}}, tesk::file_corrupt},
        {"record nobody owns", {names, {1}, {body({}, {}, {}), col}}, tesk::file_corrupt},
        {"top-level entry twice", {names, {1, 1}, {body({}, {}, {})}}, tesk::file_corrupt},
        {"top-level attribute", {names, {1}, {rgb({})}}, tesk::file_corrupt},
        {"edge to another body's vertex",
         {names, {1, 2}, {body({}, {3}, {4}), body({}, {5}, {}), vertex(0), edge(3, 5), vertex(1)}},
         tesk::file_corrupt},
        {"vertex without a body", {names, {1}, {vertex(0)}}, tesk::file_corrupt},
        {"colour outside 0 to 1", {names, {1}, {body({2}, {}, {}), rgb({}, 1.5)}}, tesk::file_corrupt},
        {"not a number", {names, {1}, {body({}, {2}, {}), vertex(std::nan(""))}}, tesk::file_corrupt},
        {"unknown kind", {{"BODY", "NO_SUCH_KIND"}, {1}, {body({}, {}, {})}}, tesk::file_corrupt},
        {"kind number past the names", {names, {1}, {HandFile::Record{7, W::words({0})}}}, tesk::file_corrupt},
        {"count beyond the record", {names, {1}, {HandFile::Record{0, W::words({1000, 0})}}}, tesk::file_truncated},
        {"record longer than its fields",
         {names, {1}, {HandFile::Record{0, concat(body({}, {}, {}).payload, {0})}}},
         tesk::file_corrupt},
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> bytes = c.file.bytes();
        ENTITY_LIST list;
        // Taken before the restore, so it must hold again in both outcomes: after a refusal at
        // once, after a success once the list has been deleted.
        const std::size_t live = liveEntityCount();
        outcome result = api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), list);
        EXPECT_EQ(result.error_number(), c.code)
            << c.name << ": " << (result.get_error_info() ? result.get_error_info()->error_message() : "ok");
        if (result.ok()) {
            // Only top-level entries are listed. Owned vertices, edges and attributes are reached
            // through their body and do not add to the count.
            EXPECT_EQ(list.count(), static_cast<int>(c.file.roots.size())) << c.name;
            api_del_entity_list(list);
        } else {
            EXPECT_EQ(list.count(), 0) << c.name;
        }
        EXPECT_EQ(liveEntityCount(), live) << c.name;
    }
}

}  // namespace
