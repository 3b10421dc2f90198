#pragma once

// Every enum translation between the exchange API and the engine.

#include "model/enums/export_translations.h"
#include "model/enums/import_option_translations.h"
#include "model/enums/legacy_unit_translations.h"
#include "model/enums/option_group_translations.h"
#include "model/enums/persistent_name_flags.h"
#include "model/enums/result_translations.h"
