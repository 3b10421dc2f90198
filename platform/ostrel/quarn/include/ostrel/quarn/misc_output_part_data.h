#pragma once
// Misc data of an output part.
#include "ostrel/quarn/misc_output_properties.h"
#include "ostrel/quarn/misc_output_wcs.h"

#include <memory>

namespace ostrel::model {
struct MiscData;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {
struct OutputAccess;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's part-level misc data: user and BIM property groups and working
// coordinate systems, in the order they were added. A handle: copies share one data; what
// QOBOstOutputPart::SetOutputMiscData is given is copied there.
class QOBOstMiscOutputPartData {
public:
    QOBOstMiscOutputPartData();

    QOBOstMiscOutputUserProperties AddUserProperties();
    QOBOstMiscOutputBimProperties AddBimProperties();
    QOBOstMiscOutputWCS AddWCS();

private:
    friend struct ostrel::quarn::detail::OutputAccess;
    std::shared_ptr<ostrel::model::MiscData> m_data;
};
