#pragma once
// The writers' script serves both APIs; kept under this name for the older API's users.
#include "ostrel/test_export_script.h"
