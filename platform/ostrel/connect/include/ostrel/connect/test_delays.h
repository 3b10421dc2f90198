#pragma once
// The engine's call delays serve both APIs; kept under this name for the older API's users.
#include "ostrel/test_delays.h"
