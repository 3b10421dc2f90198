// Materials from the kernel attributes the engine writes: groups, property members, the
// bodies that stand for their groups, and collections that form a ring.
#include "core/spine/testing/in_process_parent.h"
#include "import_connect/material_importer.h"
#include "mz_voy/testing/log_capture.h"
#include "tesk/attributes.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"
#include "zqk_api/exc/mechanical.h"

#include <gmock/gmock.h>

namespace zqk::ostrel::connect {
namespace {

using EProperty = ExcMiscMaterial::EProperty;

class MaterialImporterTest : public ::testing::Test {
protected:
    // The body of the destructor runs before any member is destroyed, so the entities are deleted
    // while the modeller is still up. Moving this clean-up after the end of the modeller would
    // leave it to work on a closed kernel.
    ~MaterialImporterTest() override { api_del_entity_list(made); }

    // Registers the entity for deletion by the destructor and hands it back with its own type, so
    // that creation can be wrapped in place.
    template <class T>
    T* keep(T* entity) {
        made.add(entity);
        return entity;
    }
    // A material collection (type 7) named `name`, holding `members`.
    QOBCOLLECTION* material(const wchar_t* name, std::initializer_list<ENTITY*> members, int type = 7) {
        // Only the collection is passed to keep; the attributes are constructed on it as their
        // owner and are not registered separately.
        auto* collection = keep(new QOBCOLLECTION());
        new ATTRIB_GEN_INTEGER(collection, "ATTRIB_XTESK_GROUP_TYPE", type);
        new ATTRIB_GEN_WSTRING(collection, "QOBATTRIB_MATERIAL_NAME", name);
        for (ENTITY* member : members) collection->add_member(member);
        return collection;
    }
    // The first argument says which attribute carries the property name, because the importer has
    // to find it under more than one. A null unit leaves the unit attribute out altogether, which
    // differs from a unit text of "none".
    QOBGROUP* property(const char* nameAttribute, const char* name, double value, const char* unit = nullptr) {
        auto* group = keep(new QOBGROUP());
        new ATTRIB_GEN_STRING(group, nameAttribute, name);
        new ATTRIB_GEN_REAL(group, "QOBATTRIB_VALUE", value);
        if (unit != nullptr) new ATTRIB_GEN_STRING(group, "QOBATTRIB_UNIT", unit);
        return group;
    }
    // Imports the list as block 4 and returns the materials of the one record that reached the
    // parent, or an empty vector if none did. The checks are EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    std::vector<std::shared_ptr<ExcMiscMaterial>> sent(const ENTITY_LIST& list) {
        MaterialImporter().import(&list, 4);
        const auto records = task.parent.all<ExcBlockMechanicalData>();
        if (records.empty()) return {};
        EXPECT_EQ(records.size(), 1U);
        EXPECT_EQ(records[0]->blockId(), 4U);
        return records[0]->miscData()->materials();
    }

    zqk::testing::InProcessTask task;
    tesk::testing::ModellerScope modeller;
    mz_voy::testing::LogCapture log;
    ENTITY_LIST made;
};

// Four properties go in and three come out: the colour has a name the importer does not take up.
// The shear modulus shows that ATTRIB_NAME serves as well as ATTRIB_XTESK_NAME.
TEST_F(MaterialImporterTest, PropertiesByNameWithUnitsWhereTheyHaveThem) {
    ENTITY_LIST list;
    list.add(material(L"Steel \u00e9", {property("ATTRIB_XTESK_NAME", "QOBATTRIB_MATERIAL_DENSITY", 7.85, "g/cm3"),
                                        property("ATTRIB_XTESK_NAME", "QOBATTRIB_MATERIAL_POISSON_RATIO", 0.3, "none"),
                                        property("ATTRIB_NAME", "QOBATTRIB_MATERIAL_SHEAR_MODULUS", 80, "GPa"),
                                        property("ATTRIB_XTESK_NAME", "QOBATTRIB_MATERIAL_COLOUR", 1)}));
    const auto materials = sent(list);
    ASSERT_EQ(materials.size(), 1U);
    EXPECT_EQ(materials[0]->name(), L"Steel \u00e9");
    const auto density = materials[0]->get(EProperty::Density);
    ASSERT_TRUE(density);
    EXPECT_EQ(density->value(), 7.85);
    ASSERT_TRUE(density->unit().text());
    EXPECT_EQ(density->unit().text()->units(), L"g/cm3");
    const auto poisson = materials[0]->get(EProperty::PoissonsRatio);
    ASSERT_TRUE(poisson);
    // The unit "none" leaves the property in place but without a unit text.
    EXPECT_FALSE(poisson->unit().text());
    ASSERT_TRUE(materials[0]->get(EProperty::ShearModulus));
    EXPECT_EQ(materials[0]->properties().size(), 3U);
}

// The bodies are in the list themselves as well as in the group, yet the result is two materials,
// not more.
TEST_F(MaterialImporterTest, GroupOfTwoBodiesGivesOneMaterialPerBody) {
    BODY* first = keep(tesk::testing::makeBox());
    BODY* second = keep(tesk::testing::makeBox());
    ENTITY_LIST list;
    list.add(first);
    list.add(second);
    list.add(material(L"Brass", {first, second}));
    const auto materials = sent(list);
    ASSERT_EQ(materials.size(), 2U);
    EXPECT_EQ(materials[0]->name(), L"Brass");
    EXPECT_EQ(materials[1]->name(), L"Brass");
}

// Three reasons for nothing to be sent: a body without a material, a collection of type 5 instead
// of 7, and a type 7 collection marked as a dummy point.
TEST_F(MaterialImporterTest, NothingIsSentWithoutMaterialsOrForAPmiDummyPoint) {
    ENTITY_LIST list;
    list.add(keep(tesk::testing::makeBox()));
    list.add(material(L"Other kind", {}, 5));
    QOBCOLLECTION* dummy = material(L"Dummy", {});
    new ATTRIB_GEN_INTEGER(dummy, "ATTRIB_XTESK_DUMMY_POINT_FOR_PMI", 1);
    list.add(dummy);
    EXPECT_TRUE(sent(list).empty());
}

TEST_F(MaterialImporterTest, RingOfCollectionsEndsAndYieldsEachMaterialOnce) {
    QOBCOLLECTION* outer = material(L"Outer", {});
    QOBCOLLECTION* inner = material(L"Inner", {outer});
    // Closes the ring. The outer collection has to be made empty first, because the inner one
    // needs it as a member.
    outer->add_member(inner);
    ENTITY_LIST list;
    list.add(outer);
    const auto materials = sent(list);
    ASSERT_EQ(materials.size(), 2U);
    // Only the outer collection is in the list, so the inner one is found through it and comes out
    // first: members precede the collection that holds them.
    EXPECT_EQ(materials[0]->name(), L"Inner");
    EXPECT_EQ(materials[1]->name(), L"Outer");
}

}  // namespace
}  // namespace zqk::ostrel::connect
