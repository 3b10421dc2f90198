#pragma once
// The property groups of misc data: of a part, of the product structure, of a reference or of
// an instance, all read alike.
#include "ostrel/quarn/misc_data.h"
#include "zqk_api/exc/misc.h"

namespace zqk::ostrel::quarn {

// Adds one group per engine group, the user groups (BIM flag false) before the BIM groups;
// nothing when the engine reports no data. Instantiated for QOBOstMiscData,
// QOBOstPSReferenceMiscData and QOBOstPSInstanceMiscData.
template <class EngineMiscData>
void processMiscData(const EngineMiscData& misc, ExcMiscData& target);

// Name and properties of one group; values are decoded, names and units are kept as given.
void processUserProperties(const QOBOstMiscUserProperties& group, ExcMiscPropertiesGroup& target);
void processBimProperties(const QOBOstMiscBimProperties& group, ExcMiscPropertiesGroup& target);

}  // namespace zqk::ostrel::quarn
