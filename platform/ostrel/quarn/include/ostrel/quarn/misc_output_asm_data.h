#pragma once
// Misc data of an output product structure or reference.
#include "ostrel/quarn/misc_output_properties.h"

#include <memory>

namespace ostrel::model {
struct StructureMiscData;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {
struct OutputAccess;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's assembly-level misc data: user and BIM property groups, in the
// order they were added. A handle: copies share one data. What a setter of the structure or
// a reference is given is copied there, so later changes do not reach it.
class QOBOstMiscOutputAsmData {
public:
    QOBOstMiscOutputAsmData();

    QOBOstMiscOutputUserProperties AddUserProperties();
    QOBOstMiscOutputBimProperties AddBimProperties();

private:
    friend struct ostrel::quarn::detail::OutputAccess;
    std::shared_ptr<ostrel::model::StructureMiscData> m_data;
};
