// The kernel's file harness with the PMI library's kinds known to the reader.
#include "ostrel/pmi/pmi_attributes.h"

[[maybe_unused]] static const bool kRegistered = ostrel::pmi::registerPmiKinds();
