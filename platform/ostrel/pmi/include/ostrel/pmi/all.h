#pragma once
// The PMI library's kinds as a whole.
#include "ostrel/pmi/pmi_attributes.h"
#include "ostrel/pmi/pmi_entities.h"
#include "ostrel/pmi/pmi_kind_identity.h"
#include "ostrel/pmi/pmi_values.h"
