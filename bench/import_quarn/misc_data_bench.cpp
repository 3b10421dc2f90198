// A part's misc data converted (10,000 properties, 1,000 layers, 100 materials) beside
// building the same exchange records directly from the model: what the engine's read-out
// and the converter's steps add to making the records.
#include "core/frame/testing/in_process_application.h"
#include "core/utils/step_escapes.h"
#include "import_quarn/testing/test_importer.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "zqk_api/exc/mechanical.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <utf8.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace model = ostrel::model;

// Turns on the inherited miscData flag while the importer is constructed, so the flag is already
// set when Fixture runs its structure import and when the benchmark calls process.
class BenchImporter : public zqk::ostrel::quarn::testing::TestImporter {
public:
    BenchImporter() { miscData = true; }
};

// The three components are the same whatever text is passed, so mechanical properties differ only
// in value and text. Temperature has no place here, which is why put copies it for ThermalUnit
// alone.
model::MechanicalUnit mechanicalUnit(const char* text) {
    model::MechanicalUnit unit;
    unit.text = text;
    unit.mass = model::UnitComponent{1, 2};
    unit.length = model::UnitComponent{-3, 6};
    unit.time = model::UnitComponent{-2, 1};
    return unit;
}

// Same scheme as mechanicalUnit with a fourth component, so a thermal property costs one more
// component record on conversion.
model::ThermalUnit thermalUnit(const char* text) {
    model::ThermalUnit unit;
    unit.text = text;
    unit.mass = model::UnitComponent{1, 2};
    unit.length = model::UnitComponent{1, 6};
    unit.time = model::UnitComponent{-3, 1};
    unit.temperature = model::UnitComponent{-1, 1};
    return unit;
}

// 100 user groups of 100 properties, 1,000 layers and 100 materials with every property.
model::MiscData largeMisc() {
    // The counts multiply out to 100 x 100 = 10,000 properties. Names repeat from group to group,
    // since p restarts at 0 in each one.
    model::MiscData misc;
    for (int g = 0; g < 100; ++g) {
        model::PropertyGroup group{"group-" + std::to_string(g), {}};
        for (int p = 0; p < 100; ++p) {
            // The type cycles through 1 to 5, so p = 7 gives 1 + 7 % 5 = 3. Values with p = 0, 10,
            // ... 90 carry a STEP escape, ten in each group and 1,000 in all, so that decoding has
            // real work to do and not just plain text to scan.
            group.properties.push_back(
                {"property-" + std::to_string(p), 1 + p % 5,
                 p % 10 == 0 ? "caf\\X\\E9 " + std::to_string(p) : "value-" + std::to_string(p)});
        }
        misc.userProperties.push_back(std::move(group));
    }
    for (int l = 0; l < 1000; ++l) {
        model::Layer layer;
        layer.id = l;
        layer.name = "Layer " + std::to_string(l);
        layer.rgb = model::Rgb16{1, 2, 3};
        // Exactly one layer, the one with id 0, is marked current.
        layer.current = l == 0;
        misc.layers.push_back(std::move(layer));
    }
    for (int m = 0; m < 100; ++m) {
        model::Material material;
        material.name = "Material " + std::to_string(m);
        material.density = {7850, mechanicalUnit("kg/m3")};
        material.youngsModulus = {2.1e11, mechanicalUnit("Pa")};
        // Poisson's ratio is dimensionless, so its unit stays empty and put builds no unit records
        // for it.
        material.poissonsRatio = {0.3, {}};
        material.yieldStrength = {2.5e8, mechanicalUnit("Pa")};
        material.thermalConductivity = {50, thermalUnit("W/(m K)")};
        material.thermalExpansionCoefficient = {1.2e-5, thermalUnit("1/K")};
        material.specificHeat = {460, thermalUnit("J/(kg K)")};
        material.shearModulus = {8.1e10, mechanicalUnit("Pa")};
        misc.materials.push_back(std::move(material));
    }
    return misc;
}

// Turns UTF-8 into one wide character per code point, which relies on a wchar_t of 32 bits as on
// Linux. A code point takes at least one byte, so reserving text.size() is enough and the appends
// never reallocate. Malformed UTF-8 makes utf8to32 throw.
std::wstring wide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    utf8::utf8to32(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

// An absent component becomes a null pointer, which put hands to the setter as it is. Enum must be
// named by the caller, because it can't be deduced from the argument; the model's number is cast
// to it without a range check.
template <class Enum>
std::shared_ptr<zqk::ExcUnitComponent<Enum>> componentOf(const std::optional<model::UnitComponent>& from) {
    if (!from) return nullptr;
    auto component = std::make_shared<zqk::ExcUnitComponent<Enum>>();
    component->setDimension(from->dimension);
    component->setUnit(static_cast<Enum>(from->unit));
    return component;
}

// Unit is deduced from the model member, so one template serves mechanical, thermal and
// dimensionless properties. An absent property returns early and leaves its key unset in the
// record.
template <class Unit>
void put(zqk::ExcMiscMaterial& record, zqk::ExcMiscMaterial::EProperty key,
         const std::optional<model::MaterialProperty<Unit>>& from) {
    if (!from) return;
    auto property = std::make_shared<zqk::ExcMiscMaterialProperty>();
    property->setValue(from->value);
    // Decided at compile time, so for DimensionlessUnit the code that reads unit members is not
    // instantiated at all.
    if constexpr (!std::is_same_v<Unit, model::DimensionlessUnit>) {
        auto text = std::make_shared<zqk::ExcMiscMaterialPropertyUnit>();
        // A unit without text still gets a text record, holding an empty string.
        text->setUnits(from->unit.text ? wide(*from->unit.text) : std::wstring());
        property->unit().setText(std::move(text));
        property->unit().setMass(componentOf<zqk::EMassUnitType>(from->unit.mass));
        property->unit().setLength(componentOf<zqk::ELengthUnitType>(from->unit.length));
        property->unit().setTime(componentOf<zqk::ETimeUnitType>(from->unit.time));
        if constexpr (std::is_same_v<Unit, model::ThermalUnit>)
            property->unit().setTemperature(componentOf<zqk::ETemperatureUnitType>(from->unit.temperature));
    }
    record.set(key, std::move(property));
}

// The baseline: the same records made straight from the model's members.
std::shared_ptr<zqk::ExcMechanicalMiscData> directRecords(const model::MiscData& misc) {
    using Key = zqk::ExcMiscMaterial::EProperty;
    auto record = std::make_shared<zqk::ExcMechanicalMiscData>();
    for (const model::PropertyGroup& from : misc.userProperties) {
        auto group = std::make_shared<zqk::ExcMiscPropertiesGroup>();
        group->setName(wide(from.name));
        for (const model::Property& p : from.properties) {
            zqk::ExcMiscProperty property;
            property.setName(wide(p.name));
            property.setType(static_cast<zqk::ExcMiscProperty::EType>(p.type));
            // The text is widened first and its escapes decoded after, as decodeStepEscapes is
            // given a wide string. Group and property names are only widened.
            property.setValue(zqk::decodeStepEscapes(wide(p.value)));
            group->addProperty(std::move(property));
        }
        record->miscData().addGroup(std::move(group));
    }
    for (const model::Layer& from : misc.layers) {
        auto layer = std::make_shared<zqk::ExcMiscLayer>();
        layer->setId(from.id);
        if (from.name) layer->setName(wide(*from.name));
        // The colour is set on the layer even when the model has none; hasRGB is then simply not
        // switched on here.
        zqk::ExcColor color;
        if (from.rgb) {
            color.setHasRGB(true);
            for (std::size_t i = 0; i < 3; ++i) color[i] = (*from.rgb)[i];
        }
        layer->setColor(std::move(color));
        layer->setCurrent(from.current);
        record->addLayer(std::move(layer));
    }
    for (const model::Material& from : misc.materials) {
        auto material = std::make_shared<zqk::ExcMiscMaterial>();
        if (from.name) material->setName(wide(*from.name));
        put(*material, Key::Density, from.density);
        put(*material, Key::YoungsModulus, from.youngsModulus);
        put(*material, Key::PoissonsRatio, from.poissonsRatio);
        put(*material, Key::YieldStrength, from.yieldStrength);
        put(*material, Key::ThermalConductivity, from.thermalConductivity);
        put(*material, Key::ThermalExpansionCoefficient, from.thermalExpansionCoefficient);
        put(*material, Key::SpecificHeat, from.specificHeat);
        put(*material, Key::ShearModulus, from.shearModulus);
        material->setPartLevelMaterial(from.partLevel);
        record->addMaterial(std::move(material));
    }
    return record;
}

// A lone part without bodies whose misc data is the large one, read by the engine once.
struct Fixture {
    // The order matters: the misc data must be in the model before the file is written, and the
    // structure must be imported before the part's document can be looked up in it.
    Fixture() {
        model::GeneratorOptions options;
        options.parts = 1;
        options.depth = 1;
        options.bodies = 0;
        options.meshFaces = 0;
        options.misc = 1;
        modelData = model::generateSet(options).front().model;
        if (modelData.parts.empty()) throw std::runtime_error("the generator made no part");
        // Replaces whatever misc data the generator made, so the file and the baseline's model
        // hold the same content.
        modelData.parts.front().misc = largeMisc();
        folder = std::filesystem::temp_directory_path() / ("import_quarn_misc_bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "part.vlkproduct";
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before the importer opens it.
        std::ofstream(file, std::ios::binary) << model::writeModel(modelData);
        importer.importStructure(file);
        part = QOBOstTeskPartImporter().Import(
            importer.structure().GetReferenceFromId(modelData.parts.front().reference).GetDocument(), entities);
        misc = part.GetMiscData();
        // Stops the run here, since otherwise the conversion would be timed on an empty input.
        if (!misc.HasData()) throw std::runtime_error("the part has no misc data");
    }
    ~Fixture() { std::filesystem::remove_all(folder); }

    // Declared first, so the application exists before the importer and the engine results and is
    // destroyed after them.
    mp::testing::InProcessApplication application;
    model::Model modelData;
    std::filesystem::path folder;
    BenchImporter importer;
    ENTITY_LIST entities;
    QOBOstPartImportResult part;
    QOBOstMiscData misc;
};

// Built on the first call and shared by both benchmarks. Each calls it ahead of its loop, so
// generating, writing and importing stay out of the timings.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_ConvertPartMiscData(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // Each iteration fills a new record and also frees it within the timed loop. The baseline
        // does the same, so the two times stay comparable.
        auto record = std::make_shared<zqk::ExcMechanicalMiscData>();
        f.importer.process(f.misc, record);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_ConvertPartMiscData)->Unit(benchmark::kMillisecond);

void BM_BuildMiscRecordsFromModel(benchmark::State& state) {
    // The reference stays valid throughout because the fixture is static, and its constructor has
    // already filled the optional.
    const model::MiscData& misc = *fixture().modelData.parts.front().misc;
    for (auto _ : state) {
        auto record = directRecords(misc);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_BuildMiscRecordsFromModel)->Unit(benchmark::kMillisecond);

}  // namespace
