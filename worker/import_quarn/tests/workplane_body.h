#pragma once
// Kernel data of one body the engine marks as a workplane, for model files whose parts carry
// workplanes. Needs the calling thread's modeller.
#include "ostrel/model/model.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "zqk_api/workplane_entity.h"

#include <gtest/gtest.h>

namespace zqk::testing {

inline ::ostrel::model::KernelData workplaneBody() {
    BODY* body = tesk::testing::makeBox(2.0);
    api_add_generic_named_attribute(body, kWorkplaneAttributeName, 1);
    ENTITY_LIST list;
    list.add(body);
    ::ostrel::model::KernelData data;
    EXPECT_TRUE(api_save_entity_list_to_buffer(list, data.bytes).ok());
    api_del_entity(body);
    return data;
}

}  // namespace zqk::testing
