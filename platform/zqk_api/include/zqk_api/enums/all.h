#pragma once

// Every enumeration of this folder.

#include "zqk_api/enums/export_option_enums.h"
#include "zqk_api/enums/import_option_enums.h"
#include "zqk_api/enums/mfg_enums.h"
#include "zqk_api/enums/misc_enums.h"
#include "zqk_api/enums/option_group_enums.h"
#include "zqk_api/enums/pmi_enums.h"
#include "zqk_api/enums/unit_enums.h"
#include "zqk_api/enums/visu_enums.h"
