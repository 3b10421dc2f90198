#pragma once
// The exchange records the worker makes and reads, with their envelope and factory.
#include "zqk_api/exc/records.h"
#include "zqk_api/exchange_object_factory.h"
#include "zqk_api/exchange_object_wrapper.h"
