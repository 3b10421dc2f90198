// Bodies carrying every PMI kind save into a kernel buffer and restore equal: the same bytes
// when saved again, the same answers from the getters, names and ids kept.
#include "ostrel/pmi/pmi_test_builder.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace ostrel::pmi::testing;

// Holds the entities a test makes apart from those it restores, and deletes both lists afterwards.
// The save and restore helpers also check that the kernel call succeeded.
class PmiKernelFile : public ::testing::Test {
protected:
    void TearDown() override {
        api_del_entity_list(m_made);
        api_del_entity_list(m_restored);
    }
    std::vector<unsigned char> save(const ENTITY_LIST& list) {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(api_save_entity_list_to_buffer(list, bytes).ok());
        return bytes;
    }
    // Returns the fixture's own list, not a copy, so the restored entities are deleted in TearDown
    // unless the test clears that list.
    const ENTITY_LIST& restore(const std::vector<unsigned char>& bytes) {
        EXPECT_TRUE(api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), m_restored).ok());
        return m_restored;
    }

    // Declared first, so it is constructed before the two lists and destroyed after them.
    tesk::testing::ModellerScope m_modeller;
    ENTITY_LIST m_made;
    ENTITY_LIST m_restored;
};

// Gives an empty string when there is no name and also when the name is not stored as a wide
// string, since the cast then yields null.
std::wstring wideName(const ENTITY* entity) {
    ATTRIB_GEN_NAME* found = nullptr;
    api_find_named_attribute(entity, "ATTRIB_XTESK_NAME", found);
    auto* wide = dynamic_cast<ATTRIB_GEN_WSTRING*>(found);
    return wide ? wide->value() : L"";
}

// Walks the owner's attribute chain and returns the first match, or null if there is none; types
// derived from T match as well.
template <class T>
T* firstOf(const ENTITY* entity) {
    for (ATTRIB* a = entity->attrib(); a; a = a->next())
        if (auto* typed = dynamic_cast<T*>(a)) return typed;
    return nullptr;
}

TEST_F(PmiKernelFile, ABodyWithEveryKindAndACaptureRestoresToTheSameBytesAndAnswers) {
    BODY* body = tesk::testing::makeBox();
    m_made.add(body);
    nameWide(addText(body), L"text-1", L"id-1");
    // The name ends in a byte outside ASCII, and the byte comparison below covers it.
    nameNarrow(addFlagNote(body), "flag-\xE9");
    auto* target = addDatumTarget(body);
    nameWide(target->get_datum_target(), L"target-1", L"T1");
    auto* datum = addDatum(body, target->get_datum_target());
    nameWide(datum->get_datum(), L"datum-1");
    addGeomTol(body, datum->get_datum());
    addRoughness(body);
    QOBXPMI_DIMENSION* dimension = makeDimension();
    nameWide(dimension, L"dim-1");
    QOBXPMI_CAPTURE* capture = makeCapture(1);
    capture->add_member(dimension);
    capture->add_member(body->attrib());
    // The order of adding sets the indexes used later: body 0, dimension 1, capture 2.
    m_made.add(dimension);
    m_made.add(capture);

    const auto bytes = save(m_made);
    const ENTITY_LIST& restored = restore(bytes);
    // Comparing a second save byte for byte also covers fields that none of the getter checks
    // below read.
    EXPECT_EQ(save(restored), bytes);
    // Has to stop the test on failure, because the lines below index the list up to 2.
    ASSERT_EQ(restored.count(), 3);

    const ENTITY* body2 = restored[0];
    EXPECT_EQ(wideName(firstOf<ATTRIB_QOBXPMI_TEXT>(body2)), L"text-1");
    const auto* datum2 = firstOf<ATTRIB_QOBXPMI_DATUM>(body2)->get_datum();
    EXPECT_EQ(std::wstring(datum2->get_wlabel()), L"A");
    // Compares pointers, so it shows that the datum and the target attribute share one restored
    // entity and not two equal copies.
    EXPECT_EQ(datum2->get_datumtgt_at(0), firstOf<ATTRIB_QOBXPMI_DATUM_TARGET>(body2)->get_datum_target());
    EXPECT_EQ(wideName(datum2->get_datumtgt_at(0)), L"target-1");
    const QOBXPMI_GEOM_TOL_ROW* row = nullptr;
    ASSERT_EQ(firstOf<ATTRIB_QOBXPMI_GEOM_TOL>(body2)->get_geom_tol_row_at(0, row), 1);
    const QOBXPMI_MODIFIED_DATUM* modified = nullptr;
    ASSERT_TRUE(row->GetDRF()->get_dref_at(0)->GetDatumAt(0, modified));
    EXPECT_EQ(modified->GetDatum(), datum2);
    EXPECT_EQ(firstOf<ATTRIB_QOBXPMI_ROUGHNESS>(body2)->get_wfield_at(1), nullptr);

    const auto* capture2 = dynamic_cast<const QOBXPMI_CAPTURE*>(restored[2]);
    ASSERT_NE(capture2, nullptr);
    ASSERT_EQ(capture2->get_entities().count(), 2);
    EXPECT_EQ(capture2->get_entities()[0], restored[1]);
    // The member added was the head of the original body's attribute chain, so the head of the
    // restored chain is expected here.
    EXPECT_EQ(capture2->get_entities()[1], body2->attrib());
    EXPECT_EQ(capture2->GetCamera()->GetType(), 1);
}

TEST_F(PmiKernelFile, ACaptureListingAnAnnotationOfAnUnsavedBodyBringsTheBodyAlong) {
    BODY* body = tesk::testing::makeBox();
    auto* text = addText(body);
    QOBXPMI_CAPTURE* capture = makeCapture(2);
    capture->add_member(text);
    // With the capture placed before the body, its member reference points forward, to an
    // attribute of an entity that comes later in the list.
    m_made.add(capture);
    m_made.add(body);
    const ENTITY_LIST& restored = restore(save(m_made));
    ASSERT_EQ(restored.count(), 2);
    EXPECT_NE(dynamic_cast<BODY*>(restored[1]), nullptr);
    EXPECT_EQ(dynamic_cast<QOBXPMI_CAPTURE*>(restored[0])->get_entities()[0], restored[1]->attrib());
}

TEST_F(PmiKernelFile, LosingARestoredBodyLosesItsAnnotationsAndLeavesTheCaptureEmpty) {
    BODY* body = tesk::testing::makeBox();
    auto* target = addDatumTarget(body);
    addDatum(body, target->get_datum_target());
    QOBXPMI_CAPTURE* capture = makeCapture();
    capture->add_member(target);
    m_made.add(body);
    m_made.add(capture);
    // Taken after the originals are made and before anything is restored, so the final check asks
    // that the restored entities alone are gone.
    const std::size_t before = tesk::testing::liveEntityCount();
    // Copies the list. The fixture's own list is then cleared, because the test loses these
    // entities itself and TearDown would otherwise delete them a second time.
    ENTITY_LIST restored = restore(save(m_made));
    m_restored.clear();
    restored[0]->lose();
    // Losing the body takes its attributes along, and the capture's only member was one of them.
    EXPECT_EQ(dynamic_cast<QOBXPMI_CAPTURE*>(restored[1])->get_entities().count(), 0);
    restored[1]->lose();
    // The restored datum and its target are not in the list, yet they must be gone too for the
    // count to match.
    EXPECT_EQ(tesk::testing::liveEntityCount(), before);
}

}  // namespace
