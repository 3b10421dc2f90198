// Fuzz target of the entity references: arbitrary bytes, as an input file, either fail with
// the engine's own error or give a structure whose parts import; every entity reference the
// file holds, through the structure and, for each part, through the part's result,
// walks its instance path and resolves (or not) without fault, leaving nothing alive; so do
// those the part results' and the root data result's PMI and manufacturing read-outs hand out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "fuzz_input.h"
#include "mechanical_walk.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/all.h"
#include "ostrel/quarn/entity_test_factory.h"
#include "tesk/entity.h"

namespace {

using ostrel::model::EntityRef;

// Every entity reference inside `value`, through the model's member lists.
template <class T>
void collect(const T& value, std::vector<EntityRef>& out) {
    if constexpr (std::is_same_v<T, EntityRef>) {
        out.push_back(value);
    } else if constexpr (requires { value.has_value(); }) {
        if (value) collect(*value, out);
    } else if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, ostrel::model::FileName> || std::is_same_v<T, ostrel::model::KernelData>) {
        // no references inside
    } else if constexpr (requires {
                             value.begin();
                             value.size();
                         }) {
        for (const auto& element : value) collect(element, out);
    } else {
        auto visit = [&](std::string_view, const auto& member, std::optional<ostrel::model::Bounds> = std::nullopt) {
            collect(member, out);
        };
        T::members(value, visit);
    }
}

void walk(QOBOstEntity entity) {
    entity.GetEntityType();
    QOBOstInstanceEntity step;
    QOBOstWString text;
    while (entity.GetInstanceEntity(step)) {
        step.GetInstance().GetPID(text);
        entity = step.GetEntity();
    }
    QOBOstTeskEntity kernel;
    QOBOstVisuEntity visu;
    QOBOstMfgFeatureEntity feature;
    if (entity.GetPartEntity(kernel)) {
        if (ENTITY* target = kernel.GetTeskEntity(); target != nullptr && !tesk::is_alive(target)) std::abort();
    }
    if (entity.GetPartEntity(visu)) visu.GetID(text);
    if (entity.GetPartEntity(feature)) feature.GetID(text);
}

void convertEverything(const ostrel_fuzz::InputFile& file) {
    const ostrel::model::Model model = ostrel::model::readModelFile(file.path());
    QOBOstDocument document(file.widePath());
    QOBOstInputProductStructure structure;
    QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, structure);
    std::vector<EntityRef> refs;
    collect(model, refs);
    for (const EntityRef& ref : refs) walk(ostrel::testing::entityOf(structure, ref));
    for (const ostrel::model::Part& part : model.parts) {
        ENTITY_LIST entities;
        QOBOstPartImportResult result;
        try {
            result = QOBOstTeskPartImporter().Import(structure.GetReferenceFromId(part.reference).GetDocument(),
                                                     entities);
        } catch (const QOBOstTeskError&) {
            continue;
        }
        refs.clear();
        collect(part, refs);
        for (const EntityRef& ref : refs) walk(ostrel::testing::entityOf(result, ref));
        ostrel_fuzz::readOut([&] { ostrel_fuzz::walkPmi(result.GetPMIData(), walk); });
        ostrel_fuzz::readOut([&] { ostrel_fuzz::walkMfg(result.GetManufacturingData(), walk); });
        QOBOstTeskSystem::ReleasePartEntities(entities);
    }
    ostrel_fuzz::readOut([&] {
        ostrel_fuzz::walkPmi(
            QOBOstProductStructureDataImporter().ImportWithPolicy(QOBOstPolicy(), structure).GetPMIData(), walk);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ostrel_fuzz::runInput(data, size, "ostrel_quarn_entity_fuzz_",
                          [](const ostrel_fuzz::InputFile& file) { convertEverything(file); });
    return 0;
}
