/*
 * Turns objects received from the worker into plain Arrival records, then into text.
 * describeObject copies out the fields that suit the object's class, arrivalLine words a single
 * arrival as it comes in, and summarize with describeSummary counts a whole run by class, block
 * and stage. The later steps go by the class name and fields stored in the record, not by the
 * object itself, so a field must be filled in describeObject before they can report it.
 */
#include "parent/import_arrival.h"

#include "core/frame/encoding.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"

namespace parent {

// The first matching class decides which fields are filled. An object of another class, such as a
// root assembly visualization, still gets its class name and is therefore counted in the summary.
Arrival describeObject(const zqk::IExchangeObject& object) {
    Arrival arrival;
    arrival.className = object.objectName();
    if (const auto* progress = dynamic_cast<const zqk::ExcProgress*>(&object)) {
        arrival.progress = progress->progress();
        arrival.maximum = progress->progressMax();
        arrival.text = progress->stage();
    } else if (const auto* end = dynamic_cast<const zqk::ExcStageFinished*>(&object)) {
        arrival.stage = end->stage();
    } else if (const auto* message = dynamic_cast<const zqk::ExcMessage*>(&object)) {
        arrival.text = message->message();
    } else if (const auto* structure = dynamic_cast<const zqk::ExcProductStructure*>(&object)) {
        arrival.text = structure->productName();
        arrival.blocks = structure->blocks().size();
    } else if (const auto* geometry = dynamic_cast<const zqk::ExcBlockGeometry*>(&object)) {
        arrival.blockId = geometry->blockId();
        arrival.bufferName = geometry->bufferName();
        arrival.bufferWhole = geometry->isLoaded();
        // Bodies are restored from a whole buffer only; otherwise the arrival keeps its buffer
        // name and summarize counts it as not whole.
        if (arrival.bufferWhole) arrival.geometry = restoreGeometry(*geometry);
    } else if (const auto* visualization = dynamic_cast<const zqk::ExcBlockVisualization*>(&object)) {
        arrival.blockId = visualization->blockId();
    } else if (const auto* mechanical = dynamic_cast<const zqk::ExcBlockMechanicalData*>(&object)) {
        arrival.blockId = mechanical->blockId();
        arrival.text = mechanical->logFile();
    } else if (const auto* root = dynamic_cast<const zqk::ExcRootMechanicalData*>(&object)) {
        arrival.text = root->logFile();
    }
    return arrival;
}

// Adds to the plain description shared pointers to the object or its visualization data, so they
// stay usable after the caller lets the object go. The pointer must not be null, as it is
// dereferenced at once.
Arrival describeObject(const std::shared_ptr<const zqk::IExchangeObject>& object) {
    Arrival arrival = describeObject(*object);
    arrival.structure = std::dynamic_pointer_cast<const zqk::ExcProductStructure>(object);
    if (const auto* block = dynamic_cast<const zqk::ExcBlockVisualization*>(object.get()))
        arrival.visualization = block->visualizationData();
    else if (const auto* root = dynamic_cast<const zqk::ExcRootAssemblyVisualization*>(object.get()))
        arrival.visualization = root->visualizationData();
    arrival.mechanical = std::dynamic_pointer_cast<const zqk::ExcBlockMechanicalData>(object);
    arrival.rootMechanical = std::dynamic_pointer_cast<const zqk::ExcRootMechanicalData>(object);
    return arrival;
}

// Gives a line for progress, stage ends, messages and the product structure, for example "progress
// 3 of 10: " and the stage text, where the colon part is dropped if that text is empty. Objects of
// other classes give nullopt and are left to the summary.
std::optional<std::string> arrivalLine(const Arrival& arrival) {
    if (arrival.className == L"ExcProgress") {
        std::string line = "progress " + std::to_string(arrival.progress) + " of " + std::to_string(arrival.maximum);
        if (!arrival.text.empty()) line += ": " + mp::wideToAnsi(arrival.text);
        return line;
    }
    if (arrival.className == L"ExcStageFinished") return "stage " + std::to_string(arrival.stage) + " finished";
    if (arrival.className == L"ExcMessage") return "message: " + mp::wideToAnsi(arrival.text);
    if (arrival.className == L"ExcProductStructure")
        return "product structure \"" + mp::wideToAnsi(arrival.text) + "\" with " + std::to_string(arrival.blocks) +
               " blocks";
    return std::nullopt;
}

ImportSummary summarize(const std::vector<Arrival>& arrivals) {
    ImportSummary summary;
    for (const Arrival& arrival : arrivals) {
        ++summary.byClass[arrival.className];
        // Tests whether an id is present, not its value, so a block with id 0 is counted too.
        if (arrival.blockId) ++summary.byBlock[*arrival.blockId][arrival.className];
        if (arrival.className == L"ExcStageFinished") summary.stageEnds.push_back(arrival.stage);
        // The class test is needed because describeObject sets bufferWhole for geometries alone.
        if (arrival.className == L"ExcBlockGeometry" && !arrival.bufferWhole) ++summary.geometryBuffersNotWhole;
    }
    return summary;
}

std::string describeSummary(const ImportSummary& summary) {
    std::string text = "received:\n";
    if (summary.byClass.empty()) text += "  nothing\n";
    for (const auto& [className, count] : summary.byClass)
        text += "  " + mp::wideToAnsi(className) + ": " + std::to_string(count) + "\n";
    if (!summary.byBlock.empty()) text += "by block:\n";
    // Writes one line per block, adding a count only above one: two geometries and a visualization
    // of block 7 can read "block 7: ExcBlockGeometry x2, ExcBlockVisualization".
    for (const auto& [blockId, classes] : summary.byBlock) {
        text += "  block " + std::to_string(blockId) + ":";
        bool first = true;
        for (const auto& [className, count] : classes) {
            text += (first ? " " : ", ") + mp::wideToAnsi(className);
            if (count > 1) text += " x" + std::to_string(count);
            first = false;
        }
        text += "\n";
    }
    text += "stages finished:";
    if (summary.stageEnds.empty()) text += " none";
    // Stages stand in order of arrival, and a stage that ended twice is listed twice.
    for (std::int32_t stage : summary.stageEnds) text += " " + std::to_string(stage);
    text += "\n";
    if (summary.geometryBuffersNotWhole > 0)
        text += "block geometries whose buffer was missing or damaged: " +
                std::to_string(summary.geometryBuffersNotWhole) + "\n";
    return text;
}

}  // namespace parent
