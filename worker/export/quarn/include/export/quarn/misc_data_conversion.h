#pragma once
// Exchange misc data into the engine's misc output records: user and BIM property groups
// (for the assembly level and for parts alike), and a part's working coordinate systems.
#include "ostrel/quarn/misc_output_asm_data.h"
#include "ostrel/quarn/misc_output_part_data.h"
#include "zqk_api/exc/misc.h"

namespace zqk::ostrel::quarn {

// One property group per group, of its kind, with its properties in set order.
template <class Target>
void convertMiscData(Target& target, const ExcMiscData& miscData);

// Property groups, then the coordinate systems in order.
void convertMechanicalMiscData(QOBOstMiscOutputPartData& partData, const ExcMechanicalMiscData& mechanical);

extern template void convertMiscData(QOBOstMiscOutputAsmData&, const ExcMiscData&);
extern template void convertMiscData(QOBOstMiscOutputPartData&, const ExcMiscData&);

}  // namespace zqk::ostrel::quarn
