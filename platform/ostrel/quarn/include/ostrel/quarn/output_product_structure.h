#pragma once
// The product structure handed to the engine's writers.
#include "ostrel/quarn/misc_output_asm_data.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::quarn::detail {
struct OutputStructureData;
struct OutputAccess;
}  // namespace ostrel::quarn::detail

class QOBOstOutputPSInstance;
class QOBOstVisuOutputData;

// Stands in for the engine's output product structure: a product name, root misc data, the
// references made on it (QOBOstOutputPSReference; each belongs to the structure from its
// construction on, whether or not its handle is kept) and the root instances in the order
// they were added. A handle: copies share one structure. The structure, each reference and
// each instance have their own lock, so different references and instances serve several
// threads at once. Calls may fail or wait as scripted (call
// "QOBOstOutputProductStructure::<call>"; AddToRoot with the id of the instance's reference).
class QOBOstOutputProductStructure {
public:
    QOBOstOutputProductStructure();

    bool SetProductName(const QOBOstWString& name);
    // Copies the misc data in, replacing what an earlier call gave; never called: none.
    bool SetRootMiscData(const QOBOstMiscOutputAsmData& misc);
    // Raises QOBOstTeskError (ostrel::kInvalidRequestId) for an instance of another
    // structure's reference.
    bool AddToRoot(const QOBOstOutputPSInstance& instance);
    // The root-assembly visualization: keeps what the visualization holds now, replacing what
    // an earlier call gave.
    bool SetRootOutputVisualization(const QOBOstVisuOutputData& visualization);

private:
    friend struct ostrel::quarn::detail::OutputAccess;
    std::shared_ptr<ostrel::quarn::detail::OutputStructureData> m_data;
};
