// Kind tests by derivation level, and the getters' answers for absent parts.
#include "ostrel/pmi/pmi_test_builder.h"
#include "tesk/test_builder.h"

#include <gtest/gtest.h>

namespace {

using namespace ostrel::pmi::testing;

// A kind derived from the text attribute, as another library might define it.
class DERIVED_TEXT : public ATTRIB_QOBXPMI_TEXT {
public:
    explicit DERIVED_TEXT(ENTITY* owner) : ATTRIB_QOBXPMI_TEXT(owner, {}) {}
    const char* type_name() const override { return "DERIVED_TEXT"; }
    // The default level of 0 has to give something other than the text attribute's type, while the
    // text kind test must still accept the object; the end of the first test asserts both.
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ATTRIB_QOBXPMI_TEXT>(this, level, tesk::type_identifier("DERIVED_TEXT"), 4);
    }
};

TEST(PmiKinds, EachKindPassesItsOwnKindTestOnlyAndADerivedKindIsNotExactlyItsBase) {
    BODY* body = tesk::testing::makeBox();
    // One kind per row, pairing an attribute with the type, level and kind test expected of it; a
    // new kind needs one more row to be checked against the others.
    struct Row {
        ENTITY* entity;
        int type;
        int level;
        bool (*test)(const ENTITY*);
    };
    const Row rows[] = {
        {addText(body), ATTRIB_QOBXPMI_TEXT_TYPE, ATTRIB_QOBXPMI_TEXT_LEVEL, is_ATTRIB_QOBXPMI_TEXT},
        {addFlagNote(body), ATTRIB_QOBXPMI_FLAGNOTE_TYPE, ATTRIB_QOBXPMI_FLAGNOTE_LEVEL, is_ATTRIB_QOBXPMI_FLAGNOTE},
        {addDatum(body), ATTRIB_QOBXPMI_DATUM_TYPE, ATTRIB_QOBXPMI_DATUM_LEVEL, is_ATTRIB_QOBXPMI_DATUM},
        {addDatumTarget(body), ATTRIB_QOBXPMI_DATUM_TARGET_TYPE, ATTRIB_QOBXPMI_DATUM_TARGET_LEVEL,
         is_ATTRIB_QOBXPMI_DATUM_TARGET},
        {addGeomTol(body), ATTRIB_QOBXPMI_GEOM_TOL_TYPE, ATTRIB_QOBXPMI_GEOM_TOL_LEVEL, is_ATTRIB_QOBXPMI_GEOM_TOL},
        {addRoughness(body), ATTRIB_QOBXPMI_ROUGHNESS_TYPE, ATTRIB_QOBXPMI_ROUGHNESS_LEVEL,
         is_ATTRIB_QOBXPMI_ROUGHNESS},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entity->type_name());
        // Level 0 asks for the object's own type, and asking at the kind's own level must give the
        // same answer. Lower levels climb the derivation: the shared PMI base first, then level 1
        // for the general attribute.
        EXPECT_EQ(row.entity->identity(0), row.type);
        EXPECT_EQ(row.entity->identity(row.level), row.type);
        EXPECT_EQ(row.entity->identity(ATTRIB_QOBXPMI_LEVEL), ATTRIB_QOBXPMI_TYPE);
        EXPECT_EQ(row.entity->identity(1), ATTRIB_TYPE);
        // Comparing row addresses makes the expectation true just where a kind meets its own test:
        // with six rows, 36 calls, 6 true and 30 false. Both loops must bind by reference, since
        // copied rows would never share an address.
        for (const Row& other : rows) EXPECT_EQ(other.test(row.entity), &other == &row) << other.entity->type_name();
    }
    auto* derived = new DERIVED_TEXT(body);
    // The kind test accepts derived objects, so code that needs exactly a text attribute has to
    // compare the level 0 identity instead.
    EXPECT_TRUE(is_ATTRIB_QOBXPMI_TEXT(derived));
    EXPECT_NE(derived->identity(0), ATTRIB_QOBXPMI_TEXT_TYPE);
    body->lose();
}

TEST(PmiKinds, AbsentPartsAnswerNullOrFalseAndLeaveOutValuesAlone) {
    QOBXPMI_DIMENSION dimension;
    // The 7 is a marker: a getter that failed but still wrote a default would change it.
    double value = 7;
    QOBposition start(1, 1, 1), end(2, 2, 2);
    EXPECT_EQ(dimension.get_display_properties(), nullptr);
    EXPECT_EQ(dimension.GetDimensionNote(), nullptr);
    EXPECT_EQ(dimension.get_alphanum_tol_upper_val(), nullptr);
    EXPECT_FALSE(dimension.GetFakeDimensionNumericValue(value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(dimension.get_dimension_line_extremities(start, end), 0);
    EXPECT_EQ(start.x(), 1);

    ATTRIB_QOBXPMI_GEOM_TOL gdt;
    const QOBXPMI_GEOM_TOL_ROW* row = nullptr;
    EXPECT_EQ(gdt.get_geom_tol_row_at(0, row), 0);
    QOBXPMI_DATUM_REF ref;
    // The list has one entry with no value. Index 0 exists, so the call succeeds and overwrites
    // the non-null pointer with null; index 1 is past the end and fails.
    ref.modifiedDatums = {std::nullopt};
    const QOBXPMI_MODIFIED_DATUM something;
    const QOBXPMI_MODIFIED_DATUM* modified = &something;
    EXPECT_TRUE(ref.GetDatumAt(0, modified));
    EXPECT_EQ(modified, nullptr);
    EXPECT_FALSE(ref.GetDatumAt(1, modified));
    QOBXPMI_CAMERA camera;
    EXPECT_FALSE(camera.GetViewAngle(value));
    EXPECT_EQ(camera.GetName(), nullptr);
}

TEST(PmiKinds, LosingATargetLeavesANullEntryInItsDatumAndLosingADatumClearsTheFrame) {
    BODY* body = tesk::testing::makeBox();
    auto* target = addDatumTarget(body);
    auto* datum = addDatum(body, target->get_datum_target());
    auto* gdt = addGeomTol(body, datum->get_datum());
    target->lose();
    // The count stays at 2 after the loss, so the lost target's slot is emptied rather than
    // removed and later indices don't shift.
    EXPECT_EQ(datum->get_datum()->get_datumtgt_count(), 2);
    EXPECT_EQ(datum->get_datum()->get_datumtgt_at(0), nullptr);
    datum->lose();
    const QOBXPMI_GEOM_TOL_ROW* row = nullptr;
    ASSERT_EQ(gdt->get_geom_tol_row_at(0, row), 1);
    const QOBXPMI_MODIFIED_DATUM* modified = nullptr;
    // The modified datum itself survives and only its link to the datum becomes null, unlike the
    // valueless entry in the test above.
    ASSERT_TRUE(row->GetDRF()->get_dref_at(0)->GetDatumAt(0, modified));
    EXPECT_EQ(modified->GetDatum(), nullptr);
    body->lose();
}

}  // namespace
