#pragma once
// The engine's export options of every format it writes with options.
#include "ostrel/quarn/export_options_iges.h"
#include "ostrel/quarn/export_options_parasolid.h"
#include "ostrel/quarn/export_options_pdf.h"
#include "ostrel/quarn/export_options_step.h"
#include "ostrel/quarn/export_options_tesk.h"
#include "ostrel/quarn/export_options_velkor_v4.h"
#include "ostrel/quarn/export_options_velkor_v5.h"
#include "ostrel/quarn/export_options_xqrm.h"
