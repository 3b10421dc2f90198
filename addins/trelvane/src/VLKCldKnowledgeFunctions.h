#pragma once
// Evaluators of the twelve point-cloud knowledge functions. Each checks its arguments, reports a
// failure with its own code and returns; the result parameter is set only on success.
#include "knowledge/VLKICkeParm.h"

// Puts into `object` the object held by argument `index` (1-based) of the list; leaves `object`
// untouched when the argument cannot be read.
void GetArgumentObject(VLKListValVLKBaseUnknown_var* arguments, int index, VLKBaseUnknown_var& object);

void EvaluateCreateCldPlanarScan(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetSupport(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetPlane(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetInfluenceArea(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateCreateCldCurveFromScan(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetScan(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetCurveMode(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetTolerance(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetMaxOrder(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateSetMaxSegments(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateGetMaxDeviation(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
void EvaluateGetMeanDeviation(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result);
