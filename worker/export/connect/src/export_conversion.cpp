// The engine's part of an export: the modeler text options and the write of the kernel data
// into the target file.
#include <stdexcept>

#include "core/frame/interruption.h"
#include "core/spine/engine_module.h"
#include "export/connect/exporter.h"
#include "export/connect/format_option_rules.h"
#include "ostrel/connect/converter.h"
#include "ostrel/connect/document.h"
#include "ostrel/connect/tesk_document.h"
#include "ostrel/connect/unit.h"
#include "zqk_api/log_line.h"
#include "zqk_api/options/option_groups.h"

namespace zqk::ostrel::connect {
namespace {

// The engine asks while it writes; a long write stops as soon as the parent interrupts.
void abortWhenInterrupted(double, bool& abort) {
    if (mp::isInterrupted()) abort = true;
}

}  // namespace

void IExporter::convertToFile(const ExportOptions& options) {
    std::unique_ptr<QOBITeskDocument> source;
    if (m_rootModels) source = std::make_unique<QOBITeskDocument>(*m_rootModels);
    else if (m_partEntities) source = std::make_unique<QOBITeskDocument>(*m_partEntities);
    else throw std::runtime_error("No data provided for export");
    source->SetUnit(QOBIUnit(m_unit));
    QOBIDocument target(options.path().c_str());
    // The Parasolid options ask for metres whichever exporter runs.
    const QOBIUnitValue targetUnit = holdsParasolidOptions(options) ? QOBIUnitValue::Metre : m_unit;
    target.SetUnit(QOBIUnit(targetUnit));
    QOBIConverter converter;
    QOBIResult result = converter.SetOptions(m_textOptions);
    checkResult(result, "Cannot set options to QOBIConverter: ", true);
    result &= converter.SetProgressCallback(&abortWhenInterrupted);
    checkResult(result, "Cannot set progress callback to QOBIConverter: ", true);
    result &= converter.Convert(*source, target);
    // A write the parent interrupted ends as interrupted, not as the engine's aborted conversion.
    checkStop();
    checkResult(result, "QOBIConverter finished with error: ", true);
}

void IExporter::applyModelerOptions(const ExportOptions& options) {
    LogLine(4) << "Setting modeler Ostrel options";
    auto modeler = options.formatOptionsAs<OptionsModeler>(eOptionsModeler);
    if (!modeler) {
        LogLine(2) << "Modeler options are absent";
        return;
    }
    const std::uint8_t flags = options.conversionFlags();
    addTextOption("DoSplineResurface", static_cast<int>(modeler->teskSplineResurfacingMode()) != 1);
    if (modeler->splineResurfacingTolerance() > 0)
        addTextOption("DoSplineResurfaceTolerance", modeler->splineResurfacingTolerance());
    addTextOption("TranslateAttributes", static_cast<int>(modeler->attributeProcessingMode()) != 2);
    addTextOption("Healing", static_cast<int>(modeler->teskHealType()) != 1);
    addTextOption("ConvertAnalyticalCurvesToSpline", (flags & 0x1) != 0);
    addTextOption("ConvertAnalyticalSurfacesToSpline", (flags & 0x2) != 0);
    addTextOption("SplitAtG1Disc", (flags & 0x4) != 0);
    addTextOption("SplitPeriodic", (flags & 0x8) != 0);
}

}  // namespace zqk::ostrel::connect
