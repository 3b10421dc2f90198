#pragma once
// Kernel data handed to the writer, described as the model file of its target's format.
#include "ostrel/connect/options.h"
#include "ostrel/enums/legacy_unit_value.h"
#include "ostrel/model/model.h"
#include "tesk_content.h"

#include <filesystem>

namespace ostrel::connect::detail {

struct KernelWrite {
    const TeskContent* source = nullptr;  // a kernel-data source: entities or models
    std::filesystem::path target;
    const QOBIOptions* options = nullptr;  // null when none were set
    QOBIUnitValue sourceUnit = QOBIUnitValue::Millimetre;
    QOBIUnitValue targetUnit = QOBIUnitValue::Millimetre;
};

// The model file that holds the source: models, references with placement, colour,
// transparency and component name, part bodies as kernel file data (coordinates converted
// to the target's units), or with "Flatten" one part whose bodies are placed by the
// references on their paths; what reached the writer in its record. Raises WriteFailure for
// a target of no format this engine writes, a units code it does not know, a tree that
// contains itself or is deeper than the file holds, and kernel data the kernel cannot save.
model::Model describeKernelData(const KernelWrite& write);

}  // namespace ostrel::connect::detail
