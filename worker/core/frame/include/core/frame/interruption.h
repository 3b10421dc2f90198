#pragma once
// The interruption check for converters: mp::checkInterruption and mp::isInterrupted.
#include "core/frame/application.h"
