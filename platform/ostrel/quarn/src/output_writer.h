#pragma once
// How the engine's two exporters write: what they were given, described as the model file of
// the target's format, put in place whole or not at all.
#include "ostrel/model/model.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/result.h"
#include "ostrel/quarn/wstring.h"
#include "output_data.h"
#include "script_state.h"

#include <filesystem>
#include <functional>

namespace ostrel::quarn::detail {

// The model file of a structure: its references in id order (an undefined one with its name
// only), their instances, the parts of the defined part references, the root instances in
// their order; the policy's values in the writer's record. Raises QOBOstTeskError for a target
// of no format, an assembly that contains itself or is deeper than a file holds, and bodies
// the kernel cannot save.
model::Model describeOutputStructure(const OutputStructureData& structure, const QOBOstPolicy& policy,
                                     const std::filesystem::path& target, const char* call);

// The model file of a lone part: one reference and one root instance named after the file's
// stem.
model::Model describeOutputPart(const OutputPartData& part, const QOBOstPolicy& policy,
                                const std::filesystem::path& target, const char* call);

// An exporter's call, journaled: the planned failures (a scripted failed result answered),
// the description, then the file written beside the target, held as planned, and put in place.
QOBOstResult exportWithPolicy(Call& call, const QOBOstWString& path,
                              const std::function<model::Model(const std::filesystem::path&)>& describe);

}  // namespace ostrel::quarn::detail
