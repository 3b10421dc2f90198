// The exchange records of the library, registered with the envelope's factory by name.
// One line per record class:  factory.registerRecord<ExcProgress>();
#include "zqk_api/exchange_object_factory.h"

namespace zqk {

void registerExchangeRecords(ExchangeObjectFactory& factory) {
    (void)factory;
}

}  // namespace zqk
