#pragma once
// What the older API's tests share: a folder of their own with the kernel running, and a
// model of three levels with a shared part, materials, a hidden and a suppressed instance.
#include <gtest/gtest.h>

#include "ostrel/connect/all.h"
#include "ostrel/model/model.h"
#include "ostrel/model/model_io.h"
#include "ostrel/test_hooks.h"

#include <tesk/assembly.h>
#include <tesk/entity.h>
#include <tesk/kernel_file.h>
#include <tesk/test_builder.h>
#include <tesk/test_hooks.h>
#include <tesk/topology.h>

#include <unistd.h>
#include <utf8.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace connect_test {

namespace fs = std::filesystem;
namespace om = ostrel::model;

inline std::wstring wide(const std::string& bytes) {
    std::wstring out;
    utf8::utf8to32(bytes.begin(), bytes.end(), std::back_inserter(out));
    return out;
}
inline std::wstring wide(const fs::path& path) { return wide(path.string()); }

// One kernel file holding one box.
inline om::Body boxBody(double size) {
    ENTITY_LIST list;
    list.add(tesk::testing::makeBox(size));
    om::Body body;
    api_save_entity_list_to_buffer(list, body.kernel.bytes);
    api_del_entity_list(list);
    return body;
}

inline om::Instance placed(std::uint32_t target, double x, double y, double z) {
    om::Instance instance;
    instance.target = target;
    instance.name = "use of " + std::to_string(target);
    instance.translation = {x, y, z};
    return instance;
}

// A model of one part reference, placed once at the origin, with one box body.
inline om::Model lonePartModel(std::uint32_t id, const std::string& name, double size) {
    om::Model model;
    om::Reference reference;
    reference.id = id;
    reference.name = name;
    model.structure.references = {reference};
    model.structure.roots = {placed(id, 0, 0, 0)};
    om::Part part;
    part.reference = id;
    part.bodies = {boxBody(size)};
    model.parts = {part};
    return model;
}

// References: 1 "Top" (assembly) places 2 "Sub" (at 10,0,0, coloured), 3 "Bolt" (hidden) and
// 4 "Plate" (suppressed); "Sub" places "Bolt" twice (the first red). "Bolt" has two bodies
// and the material "Steel" (density, Poisson's ratio), "Plate" one body.
inline om::Model sampleModel() {
    om::Model model;
    model.units = 7;
    model.document.fileName = "C:\\models\\top.kvt";
    model.document.activeConfiguration = "Default";
    om::Reference top;
    top.id = 1;
    top.name = "Top";
    top.part = false;
    om::Instance sub = placed(2, 10, 0, 0);
    sub.rgb = om::Rgb16{0, 65535, 0};
    om::Instance hiddenBolt = placed(3, 0, 5, 0);
    hiddenBolt.hidden = true;
    om::Instance suppressedPlate = placed(4, 0, 0, 7);
    suppressedPlate.suppressed = true;
    top.instances = {sub, hiddenBolt, suppressedPlate};
    om::Reference subReference;
    subReference.id = 2;
    subReference.name = "Sub";
    subReference.part = false;
    om::Instance redBolt = placed(3, 1, 0, 0);
    redBolt.rgb = om::Rgb16{65535, 0, 0};
    subReference.instances = {redBolt, placed(3, 2, 0, 0)};
    om::Reference bolt;
    bolt.id = 3;
    bolt.name = "Bolt";
    om::Reference plate;
    plate.id = 4;
    plate.name = "Plate";
    model.structure.references = {top, subReference, bolt, plate};
    model.structure.roots = {placed(1, 0, 0, 0)};
    om::Part boltPart;
    boltPart.reference = 3;
    boltPart.bodies = {boxBody(1), boxBody(2)};
    om::Material steel;
    steel.name = "Stähl";
    steel.density = om::MaterialProperty<om::MechanicalUnit>{7850, {"kg/m3", {}, {}, {}}};
    steel.poissonsRatio = om::MaterialProperty<om::DimensionlessUnit>{0.3, {}};
    boltPart.misc.emplace();
    boltPart.misc->materials = {steel};
    om::Part platePart;
    platePart.reference = 4;
    platePart.bodies = {boxBody(3)};
    model.parts = {boltPart, platePart};
    return model;
}

// A fresh folder per test, removed afterwards, with the kernel running; test controls and
// planned delays start clean.
class ConnectFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ostrel::testing::reset();
        ostrel::testing::clearDelays();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() /
                   ("connect_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        fs::remove_all(m_folder);
        ostrel::testing::reset();
        ostrel::testing::clearDelays();
    }

    fs::path writeBytes(const fs::path& path, const std::string& bytes) const {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    fs::path writeModel(const std::string& name, const om::Model& model) const {
        return writeBytes(m_folder / name, om::writeModel(model));
    }

    tesk::testing::ModellerScope m_modeller;
    fs::path m_folder;
};

inline QOBIOptions optionsOf(const std::string& representation) {
    QOBIOptions options;
    options.Add(QOBIOptionName("Representation"), QOBIValue(representation.c_str()));
    return options;
}

// Converts the file with the options; the target holds the result.
inline QOBIResult convert(const fs::path& file, const QOBIOptions& options, QOBITeskDocument& target) {
    QOBIDocument source(wide(file).c_str());
    QOBIConverter converter;
    converter.SetOptions(options);
    return converter.Convert(source, target);
}

// The entity list a conversion hands out, owned by the caller; deleted at the end of scope.
struct HandedEntities {
    ENTITY_LIST* list = nullptr;
    ~HandedEntities() {
        if (list == nullptr) return;
        api_del_entity_list(*list);
        delete list;
    }
};

struct HandedModels {
    asm_model_list* list = nullptr;
    ~HandedModels() {
        if (list == nullptr) return;
        asmi_model_cleanup_tree(*list, 1);
        delete list;
    }
};

}  // namespace connect_test
