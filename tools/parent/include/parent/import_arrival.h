#pragma once
// What one exchange object of an import stream told the parent, kept without the object
// itself, so a block geometry's buffer is removed as soon as it has been restored and looked
// at. The records that hold no buffer stay whole: the product structure (blocks, references and
// misc data), the mechanical data of the blocks and of the root assembly, and the visualization
// tree of a block or of a root-assembly chunk.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parent/restored_geometry.h"

namespace zqk {
class IExchangeObject;
class ExcProductStructure;
class ExcVisualizationData;
class ExcBlockMechanicalData;
class ExcRootMechanicalData;
}  // namespace zqk

namespace parent {

struct Arrival {
    std::wstring className;
    std::optional<std::uint64_t> blockId;  // records of one block
    std::int32_t stage = 0;                // ExcStageFinished
    std::int32_t progress = 0;             // ExcProgress
    std::int32_t maximum = 0;              // ExcProgress
    // The message of an ExcMessage, the stage text of an ExcProgress, the product name of an
    // ExcProductStructure, the log file of the mechanical data.
    std::wstring text;
    std::size_t blocks = 0;                                     // ExcProductStructure
    std::shared_ptr<const zqk::ExcProductStructure> structure;  // ExcProductStructure, as read
    // ExcBlockVisualization and ExcRootAssemblyVisualization: the tree as read (null when the
    // record carries none).
    std::shared_ptr<const zqk::ExcVisualizationData> visualization;
    std::wstring bufferName;    // ExcBlockGeometry
    bool bufferWhole = false;   // ExcBlockGeometry: its buffer was there and read
    RestoredGeometry geometry;  // ExcBlockGeometry: what its buffer restored to
    // ExcBlockMechanicalData, ExcRootMechanicalData, as read: they hold no buffer either.
    std::shared_ptr<const zqk::ExcBlockMechanicalData> mechanical;
    std::shared_ptr<const zqk::ExcRootMechanicalData> rootMechanical;
};

Arrival describeObject(const zqk::IExchangeObject& object);
// The same, keeping a product structure or a visualization tree itself.
Arrival describeObject(const std::shared_ptr<const zqk::IExchangeObject>& object);

// The line a person sees for an arrival as it comes, or nothing for records that only count
// towards the summary.
std::optional<std::string> arrivalLine(const Arrival& arrival);

// What arrived, by class and by block.
struct ImportSummary {
    std::map<std::wstring, std::size_t> byClass;
    std::map<std::uint64_t, std::map<std::wstring, std::size_t>> byBlock;
    std::vector<std::int32_t> stageEnds;  // in arrival order
    std::size_t geometryBuffersNotWhole = 0;
};

ImportSummary summarize(const std::vector<Arrival>& arrivals);
std::string describeSummary(const ImportSummary& summary);

}  // namespace parent
