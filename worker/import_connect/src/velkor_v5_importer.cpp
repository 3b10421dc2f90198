/*
 * Prepares a VELKOR V5 import from two sources, the ending of the path and the option record. The
 * path tells saved visualizations and products from other files; the record supplies the modes for
 * suppressed and hidden entities, edge attributes and assembly paths. Without a record nothing is
 * set.
 */
#include "import_connect/velkor_v5_importer.h"

#include "format_option_rules.h"
#include "option_entries.h"
#include "zqk_api/format_lists.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/import_records.h"

#include <cstdint>
#include <string>

namespace zqk::ostrel::connect {
namespace {

// The engine's numbers for the record's edge attribute modes 1 to 4; none for other values.
void addEdgeAttributes(QOBIOptions& options, EEdgeAttributeModeType mode) {
    std::int32_t value = 0;
    // The two numberings differ in order, so the mode cannot simply be reduced by one: 2 becomes 3
    // and 4 becomes 1. An unknown mode returns before the option is added.
    switch (static_cast<int>(mode)) {
        case 1: value = 0; break;
        case 4: value = 1; break;
        case 3: value = 2; break;
        case 2: value = 3; break;
        default: return;
    }
    options.Add(QOBIOptionName("ImportEdgeAttributes"), QOBIValue(value));
}

}  // namespace

std::wstring VelkorV5Importer::name() const { return L"VELKOR V5 importer (Connect)"; }
FormatList VelkorV5Importer::formats() const { return ImporterFormats::velkorV5(); }
std::shared_ptr<IConverter> VelkorV5Importer::create() const { return std::make_shared<VelkorV5Importer>(); }

void VelkorV5Importer::applyFormatOptions(const ImportOptions& options) {
    LogLine(4) << "VELKOR V5 importer started (Connect)";
    const bool savedVisualization = endsWithLowered(options.path(), L"qvr");
    const bool product = endsWithLowered(options.path(), L"vlkproduct");
    const auto record = options.formatOptionsAs<imp::OptionsVelkorV5>(imp::OptionsVelkorV5::kNumber);
    if (!record) {
        LogLine(2) << "VELKOR V5 format options are absent";
        return;
    }
    // Either the record or a "qvr" path is enough to choose visualization in place of BRep. PMI is
    // requested in each case, so a product without visualization gives "BRep+Assembly+PMI".
    std::string representation = record->importVisualization() || savedVisualization ? "Visualization" : "BRep";
    if (product) representation += "+Assembly";
    representation += "+PMI";
    addRepresentation(textOptions, representation);
    textOptions.Add(QOBIOptionName("Flatten"), QOBIValue(!product));
    textOptions.Add(QOBIOptionName("TranslateLayersAndFilters"), QOBIValue(true));
    addModeFlag(textOptions, "TranslateSuppressedEntities", record->suppressedEntitiesMode(), 1);
    addModeFlag(textOptions, "TranslateHiddenEntities", record->hiddenEntitiesMode(), 1);
    addEdgeAttributes(textOptions, record->edgeAttributeMode());
    addAssemblyPathPreference(textOptions, record->assemblyPathPreference());
    addFileVersionSupportMode(textOptions);
    // The same product test drives the representation, the flattening and this mode, so the three
    // must change together.
    importMode = product ? kEbom : kEntities;
}

}  // namespace zqk::ostrel::connect
