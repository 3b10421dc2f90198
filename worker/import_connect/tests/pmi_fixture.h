#pragma once
// A kernel with PMI entities built by the test builders, run through importPmi in process:
// what reached the parent, and the log lines of the run.
#include "core/spine/testing/in_process_parent.h"
#include "import_connect/pmi_import.h"
#include "mz_voy/testing/log_capture.h"
#include "ostrel/pmi/pmi_test_builder.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/exc/mechanical.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::connect::testing {

using namespace ::ostrel::pmi::testing;

class PmiFixture : public ::testing::Test {
protected:
    void TearDown() override { api_del_entity_list(m_made); }

    // Keeps the entity for deletion at the end; answers it.
    template <class T>
    T* keep(T* entity) {
        m_made.add(entity);
        return entity;
    }
    BODY* box() { return keep(tesk::testing::makeBox()); }

    // importPmi over the list with a fresh counter; the records that reached the parent.
    std::vector<std::shared_ptr<ExcBlockMechanicalData>> run(ENTITY_LIST& list, std::uint64_t blockId = 7) {
        std::uint64_t counter = 1;
        importPmi(counter, &list, blockId);
        return task.parent.all<ExcBlockMechanicalData>();
    }
    // The one annotation set sent, or null.
    std::shared_ptr<ExcPMIAnnotationSet> runSet(ENTITY_LIST& list) {
        const auto records = run(list);
        if (records.size() != 1 || !records[0]->pmiData() || records[0]->pmiData()->annotationSets().size() != 1) {
            return nullptr;
        }
        return records[0]->pmiData()->annotationSets()[0];
    }

    zqk::testing::InProcessTask task;
    tesk::testing::ModellerScope m_modeller;
    mz_voy::testing::LogCapture log;
    ENTITY_LIST m_made;
};

}  // namespace zqk::ostrel::connect::testing
