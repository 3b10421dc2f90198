#pragma once
// The content of an output part reference, as the engine's writers take it.
#include "ostrel/quarn/misc_output_part_data.h"

#include <memory>

namespace ostrel::quarn::detail {
struct OutputPartData;
struct OutputAccess;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's output part: the part's misc data (and, in the kernel's
// binding, its entities: QOBOstTeskOutputPart). A handle: copies share one part, so a
// reference given it (QOBOstOutputPSReference::SetOutputPartData) sees what is set later.
// Each part has its own lock: different parts serve different threads at once. Setters may
// fail or wait as scripted (call "QOBOstOutputPart::<setter>", no reference).
class QOBOstVisuOutputData;

class QOBOstOutputPart {
public:
    QOBOstOutputPart();
    virtual ~QOBOstOutputPart() = default;
    QOBOstOutputPart(const QOBOstOutputPart&) = default;
    QOBOstOutputPart& operator=(const QOBOstOutputPart&) = default;

    // Copies the misc data in, replacing what an earlier call gave.
    bool SetOutputMiscData(const QOBOstMiscOutputPartData& misc);
    // Keeps what the visualization holds now, replacing what an earlier call gave.
    bool SetVisualizationOutputData(const QOBOstVisuOutputData& visualization);

protected:
    friend struct ostrel::quarn::detail::OutputAccess;
    std::shared_ptr<ostrel::quarn::detail::OutputPartData> m_data;
};
