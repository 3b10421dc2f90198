#pragma once
// Every exchange record of the library.
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/common.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/mfg.h"
#include "zqk_api/exc/misc.h"
#include "zqk_api/exc/pmi.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"
