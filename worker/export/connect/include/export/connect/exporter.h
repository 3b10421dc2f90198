#pragma once
// The base of the exporters that write files through the engine's older API (interface 1):
// it gathers the engine's text options, takes the parent's exchange objects until a stage
// ends, rebuilds the structure and geometry as kernel models or entities, and has the
// engine's converter write them.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/spine/converter.h"
#include "ostrel/connect/options.h"
#include "ostrel/enums/legacy_unit_value.h"
#include "tesk/assembly.h"
#include "tesk/entity.h"
#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exchange_object.h"

namespace zqk::ostrel::connect {

class IExporter : public IExportConverter {
public:
    // Frees the kernel model tree and the part entities, whatever the run left.
    ~IExporter() override;
    IExporter(const IExporter&) = delete;
    IExporter& operator=(const IExporter&) = delete;

    // Answers the notes of the last run (geometry that could not be read, a structure that
    // was ignored), so the handler reports them with code 2.
    std::optional<std::wstring> message() const override;
    void run(const ExportOptions& options) override;
    // The modeler options, then the format's own.
    virtual void applyOptions(const ExportOptions& options);
    virtual void applyFormatOptions(const ExportOptions& options) = 0;

    // What the run built, for tests and benchmarks.
    const QOBIOptions& textOptions() const { return m_textOptions; }
    const std::optional<asm_model_list>& rootModels() const { return m_rootModels; }
    const std::optional<ENTITY_LIST>& partEntities() const { return m_partEntities; }
    QOBIUnitValue unit() const { return m_unit; }

    // Receiving and model building without the engine's write, for benchmarks: the loop of
    // run up to the closing stage-finished object.
    void receiveAndBuild(const ExportOptions& options);

protected:
    IExporter();
    void addTextOption(const char* name, const QOBIValue& value);

private:
    // Logs "Application interrupted" and raises mp::InterruptedException once the parent has
    // set the stop flag.
    static void checkStop();
    void receiveObjects(const ExportOptions& options);
    void receiveLoop();
    void processObject(const std::shared_ptr<IExchangeObject>& object);
    void dispatchObject(const std::shared_ptr<IExchangeObject>& object);
    void convertToFile(const ExportOptions& options);
    void applyModelerOptions(const ExportOptions& options);

    // Kernel assembly building (assembly_building.cpp).
    void processProductStructure(const std::shared_ptr<ExcProductStructure>& structure);
    asm_model* createModel(const std::wstring& name, bool assembly);
    void addBlockReference(asm_model* parent, const ExcBlockReference& reference);
    void placeReference(asm_model* parent, asm_model* model, const ExcBlockReference& reference);
    void nameComponents(asm_model* parent);
    void processBlockGeometry(const std::shared_ptr<ExcBlockGeometry>& geometry);
    void replacePartEntities(ENTITY_LIST entities);

    void note(const std::wstring& text);

    QOBIOptions m_textOptions;
    std::wstring m_message;
    std::shared_ptr<ExcProductStructure> m_structure;
    std::vector<std::shared_ptr<IExchangeObject>> m_pendingObjects;
    std::optional<asm_model_list> m_rootModels;
    std::optional<ENTITY_LIST> m_partEntities;
    std::map<std::uint64_t, asm_model*> m_blockModels;
    std::unordered_map<std::uint64_t, const ExcBlock*> m_blockIndex;
    // Model references still to be named, by parent model, until the parent is complete.
    std::unordered_map<asm_model*, std::vector<std::pair<ENTITY*, const std::wstring*>>> m_pendingNames;
    QOBIUnitValue m_unit = QOBIUnitValue::Millimetre;
    std::size_t m_unreadableGeometries = 0;
};

}  // namespace zqk::ostrel::connect
