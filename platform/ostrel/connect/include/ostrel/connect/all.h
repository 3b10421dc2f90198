#pragma once
// The older engine API.
#include "ostrel/connect/converter.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/file_utilities.h"
#include "ostrel/connect/header_info.h"
#include "ostrel/connect/option_name.h"
#include "ostrel/connect/options.h"
#include "ostrel/connect/result.h"
#include "ostrel/connect/tesk_document.h"
#include "ostrel/connect/test_delays.h"
#include "ostrel/connect/unit.h"
#include "ostrel/connect/value.h"
