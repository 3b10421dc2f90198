#pragma once
// One reference (part or assembly) of the output product structure.
#include "ostrel/quarn/misc_output_asm_data.h"
#include "ostrel/quarn/world_orientation.h"
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>

namespace ostrel::quarn::detail {
struct OutputReferenceData;
struct OutputAccess;
}  // namespace ostrel::quarn::detail

class QOBOstOutputPart;
class QOBOstOutputProductStructure;
class QOBOstOutputPSInstance;
class QOBOstVisuOutputData;

// Stands in for the engine's output reference. It is made on a structure under an id that is
// unique there: an id already in use raises QOBOstTeskError (ostrel::kIdInUseId), and so
// does 0 (ostrel::kInvalidRequestId), which no file holds. A handle: copies share one
// reference. A writer writes a reference that is not defined (SetDefined) with its name
// only: no instances, no part data. Calls may fail or wait as scripted (call
// "QOBOstOutputPSReference::<call>", the construction as
// "QOBOstOutputPSReference::QOBOstOutputPSReference", with this reference's id).
class QOBOstOutputPSReference {
public:
    QOBOstOutputPSReference(QOBOstOutputProductStructure& structure, std::uint32_t id);

    std::uint32_t GetId() const;

    bool SetName(const QOBOstWString& name);
    // Copies the misc data in, replacing what an earlier call gave.
    bool SetOutputSubAsmLevelMiscData(const QOBOstMiscOutputAsmData& misc);
    bool SetWorldOrientation(QOBOstWorldOrientation orientation);
    bool SetDefined(bool defined);
    // The instance is kept as a handle: what is set on it later shows. Raises
    // QOBOstTeskError (ostrel::kInvalidRequestId) for an instance of another structure's
    // reference. An instance that makes an assembly contain itself is refused by the writer.
    bool AddInstance(const QOBOstOutputPSInstance& instance);
    // The reference's content: the part is kept as a handle (QOBOstOutputPart).
    bool SetOutputPartData(const QOBOstOutputPart& part);
    // The reference's own visualization (an assembly's): keeps what the visualization holds
    // now, replacing what an earlier call gave. A file holds one visualization per reference,
    // so a writer refuses a reference given one whose part has one too.
    bool SetOutputVisualization(const QOBOstVisuOutputData& visualization);

private:
    friend struct ostrel::quarn::detail::OutputAccess;
    std::shared_ptr<ostrel::quarn::detail::OutputReferenceData> m_data;
};
