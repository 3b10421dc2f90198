#pragma once
// Test control of the engine's writers, both APIs: the script that steers their calls, given
// in process. It stands over the file the environment setting OSTREL_STANDIN_EXPORT_SCRIPT
// names (a script file: the line "OSTREL-SCRIPT", then {"version":1,"script":{...}}), which
// is how a worker process is steered.
#include "ostrel/model/model.h"

namespace ostrel::testing {

// From now on the writers follow `script`; its failures' `nth` count from here.
void setExportScript(const ostrel::model::Script& script);
// Back to the environment's file, if it names one.
void clearExportScript();

}  // namespace ostrel::testing
