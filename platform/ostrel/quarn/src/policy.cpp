#include "ostrel/quarn/policy.h"

#include "journal.h"

void QOBOstPolicy::journalWrite(std::string_view className, const std::vector<ostrel::OptionValue>& values) {
    ostrel::quarn::journal::recordOptionWrite(className, values);
}
