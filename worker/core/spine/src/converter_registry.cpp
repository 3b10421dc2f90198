/*
 * Gives the process one registry of converter prototypes, where each add or remove first picks the
 * entry of an interface number and then changes that entry's importer or exporter set.
 */
#include "core/spine/converter_registry.h"

namespace zqk {

ConverterRegistry& ConverterRegistry::instance() {
    static ConverterRegistry registry;
    return registry;
}

void ConverterRegistry::addImporter(IImportConverter* prototype, int interfaceNumber, int position) {
    (*this)[interfaceNumber].importers.insert(prototype, position);
}

void ConverterRegistry::addExporter(IExportConverter* prototype, int interfaceNumber, int position) {
    (*this)[interfaceNumber].exporters.insert(prototype, position);
}

// An interface number not used before gets an empty entry here, and the erase finds nothing.
void ConverterRegistry::removeImporter(IImportConverter* prototype, int interfaceNumber) {
    (*this)[interfaceNumber].importers.erase(prototype);
}

void ConverterRegistry::removeExporter(IExportConverter* prototype, int interfaceNumber) {
    (*this)[interfaceNumber].exporters.erase(prototype);
}

}  // namespace zqk
