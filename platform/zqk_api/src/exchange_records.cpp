// The exchange records of the library, registered with the envelope's factory by name.
// One line per record class:  factory.registerRecord<ExcProgress>();
#include "zqk_api/exchange_object_factory.h"

#include "zqk_api/exc/records.h"

namespace zqk {

void registerExchangeRecords(ExchangeObjectFactory& factory) {
    factory.registerRecord<ExcProductStructure>();
    factory.registerRecord<ExcBlockGeometry>();
    factory.registerRecord<ExcBlockVisualization>();
    factory.registerRecord<ExcRootAssemblyVisualization>();
    factory.registerRecord<ExcBlockMechanicalData>();
    factory.registerRecord<ExcRootMechanicalData>();
    factory.registerRecord<ExcProgress>();
    factory.registerRecord<ExcStageFinished>();
    factory.registerRecord<ExcMessage>();
}

}  // namespace zqk
