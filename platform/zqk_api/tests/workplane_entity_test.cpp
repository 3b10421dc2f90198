#include "zqk_api/workplane_entity.h"

#include "tesk/test_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zqk {
namespace {

struct WorkplaneCase {
    const char* name;
    std::function<ENTITY*(BODY*)> mark;  // marks (or not) the body; answers the entity asked
    bool workplane;
};

class WorkplaneEntity : public ::testing::TestWithParam<WorkplaneCase> {
protected:
    tesk::testing::ModellerScope m_modeller;
};

TEST_P(WorkplaneEntity, OnlyABodyMarkedWithOne) {
    ASSERT_TRUE(m_modeller.ok());
    BODY* body = tesk::testing::makeBox();
    ENTITY* asked = GetParam().mark(body);
    EXPECT_EQ(isWorkplaneEntity(asked), GetParam().workplane);
    api_del_entity(body);
}

ENTITY* markWith(BODY* body, int value) {
    check_outcome(api_add_generic_named_attribute(body, kWorkplaneAttributeName, value));
    return body;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkplaneEntity,
    ::testing::Values(WorkplaneCase{"Marked", [](BODY* b) { return markWith(b, 1); }, true},
                      WorkplaneCase{"Unmarked", [](BODY* b) -> ENTITY* { return b; }, false},
                      WorkplaneCase{"MarkedZero", [](BODY* b) { return markWith(b, 0); }, false},
                      WorkplaneCase{"MarkedTwo", [](BODY* b) { return markWith(b, 2); }, false},
                      WorkplaneCase{"MarkedWithAText",
                                    [](BODY* b) -> ENTITY* {
                                        check_outcome(api_add_generic_named_attribute(b, kWorkplaneAttributeName, "1"));
                                        return b;
                                    },
                                    false},
                      WorkplaneCase{"OtherNameSetToOne",
                                    [](BODY* b) -> ENTITY* {
                                        check_outcome(api_add_generic_named_attribute(b, "QOBATTRIB_WORKPLANES", 1));
                                        return b;
                                    },
                                    false},
                      WorkplaneCase{"MarkedFaceOfABody",
                                    [](BODY* b) -> ENTITY* {
                                        ENTITY* face = b->faces().front();
                                        check_outcome(
                                            api_add_generic_named_attribute(face, kWorkplaneAttributeName, 1));
                                        return face;
                                    },
                                    false},
                      WorkplaneCase{"Null", [](BODY*) -> ENTITY* { return nullptr; }, false}),
    [](const ::testing::TestParamInfo<WorkplaneCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zqk
