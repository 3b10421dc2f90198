#pragma once

// Every enumeration of this folder.

#include "ostrel/enums/export_option_enums.h"
#include "ostrel/enums/import_option_enums.h"
#include "ostrel/enums/legacy_unit_value.h"
#include "ostrel/enums/mfg_enums.h"
#include "ostrel/enums/misc_enums.h"
#include "ostrel/enums/option_group_enums.h"
#include "ostrel/enums/pmi_enums.h"
#include "ostrel/enums/unit_enums.h"
#include "ostrel/enums/visu_enums.h"
