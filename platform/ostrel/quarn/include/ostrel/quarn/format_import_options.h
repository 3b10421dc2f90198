#pragma once
// The engine's per-format import options classes.
#include "ostrel/quarn/import_options_creo.h"
#include "ostrel/quarn/import_options_grivelt.h"
#include "ostrel/quarn/import_options_iges.h"
#include "ostrel/quarn/import_options_inventor.h"
#include "ostrel/quarn/import_options_jt.h"
#include "ostrel/quarn/import_options_nx.h"
#include "ostrel/quarn/import_options_parasolid.h"
#include "ostrel/quarn/import_options_solid_edge.h"
#include "ostrel/quarn/import_options_step.h"
#include "ostrel/quarn/import_options_velkor_v4.h"
#include "ostrel/quarn/import_options_velkor_v5.h"
#include "ostrel/quarn/import_options_xqrm.h"
