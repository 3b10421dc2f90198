#pragma once
// What the writer's tests share: kernel trees built in the test, a write through the older
// API, and reading a written body's place back.
#include "connect_test_support.h"
#include "ostrel/connect/test_export_script.h"

#include <tesk/attributes.h>
#include <tesk/geometry.h>

#include <algorithm>
#include <optional>
#include <set>

namespace connect_test {

// The roots of a kernel tree made in a test, freed with it.
struct KernelTree {
    asm_model_list roots{1};
    KernelTree() = default;
    KernelTree(const KernelTree&) = delete;
    KernelTree& operator=(const KernelTree&) = delete;
    ~KernelTree() { asmi_model_cleanup_tree(roots, 1); }
};

inline asm_model* boxPart(const std::wstring& name, std::initializer_list<double> sizes) {
    ENTITY_LIST bodies;
    for (double size : sizes) bodies.add(tesk::testing::makeBox(size));
    return tesk::testing::makePartModel(name, bodies);
}

inline QOBtransf moved(double x, double y, double z) { return translate_transf(QOBvector(x, y, z)); }

// "Top" places "Sub" twice (at x 10 and 20; the first named "left", red and half clear) and
// "Plate" (at z 5); "Sub" places "Bolt" (box 1) at y 1. "Plate" holds a box 3.
struct SampleTree : KernelTree {
    asm_model* top;
    asm_model* sub;
    asm_model* bolt;
    asm_model* plate;
    ASM_MODEL_REF* left;
    SampleTree() {
        top = tesk::testing::makeModel(L"Top", true);
        sub = tesk::testing::makeModel(L"Sub", true);
        bolt = boxPart(L"Bolt", {1});
        plate = boxPart(L"Plate", {3});
        tesk::testing::addReference(sub, bolt, moved(0, 1, 0));
        left = tesk::testing::addReference(top, sub, moved(10, 0, 0));
        tesk::testing::addReference(top, sub, moved(20, 0, 0));
        tesk::testing::addReference(top, plate, moved(0, 0, 5));
        api_rh_set_entity_rgb(left, rgb_color(1, 0, 0));
        ENTITY_LIST reference;
        reference.add(left);
        api_rh_set_material_transp(reference, 0.5);
        component_handle_list components;
        asmi_model_get_components(top, components);
        for (component_handle* component : components) {
            if (component->get_path() == std::vector<ASM_MODEL_REF*>{left}) asmi_component_set_name(component, L"left");
        }
        roots.add(top);
    }
};

struct WriteSetting {
    QOBIUnitValue sourceUnit = QOBIUnitValue::Millimetre;
    std::optional<QOBIUnitValue> targetUnit;
};

// Writes through a converter set up as an exporter sets it up: source document, target
// document, options, conversion.
template <class Kernel>
QOBIResult writeKernel(const Kernel& kernel, const fs::path& target, const QOBIOptions* options,
                       const WriteSetting& setting = {}) {
    QOBITeskDocument source(kernel);
    source.SetUnit(QOBIUnit(setting.sourceUnit));
    QOBIDocument document(wide(target).c_str());
    if (setting.targetUnit) document.SetUnit(QOBIUnit(*setting.targetUnit));
    QOBIConverter converter;
    if (options != nullptr) {
        const QOBIResult set = converter.SetOptions(*options);
        if (!set.IsSuccess()) return set;
    }
    return converter.Convert(source, document);
}

// The farthest corner of the restored kernel data, bodies placed by their own transforms.
inline QOBposition farthestCorner(const om::Body& body) {
    ENTITY_LIST restored;
    EXPECT_TRUE(api_restore_entity_list_from_buffer(body.kernel.bytes.data(), body.kernel.bytes.size(), restored).ok());
    QOBposition corner(-1e300, -1e300, -1e300);
    for (ENTITY* entity : restored) {
        if (!is_BODY(entity)) continue;
        const auto* box = static_cast<BODY*>(entity);
        const QOBtransf placement = box->transform() != nullptr ? box->transform()->transform() : QOBtransf();
        for (const VERTEX* vertex : box->vertices()) {
            const QOBposition p = vertex->position() * placement;
            corner = QOBposition(std::max(corner.x(), p.x()), std::max(corner.y(), p.y()), std::max(corner.z(), p.z()));
        }
    }
    api_del_entity_list(restored);
    return corner;
}

inline const om::Reference& referenceNamed(const om::Model& model, const std::string& name) {
    const auto& references = model.structure.references;
    const auto found = std::find_if(references.begin(), references.end(),
                                    [&](const om::Reference& r) { return r.name == name; });
    if (found == references.end()) throw std::runtime_error("no reference " + name);
    return *found;
}

inline const om::Part& partOf(const om::Model& model, std::uint32_t reference) {
    for (const om::Part& part : model.parts) {
        if (part.reference == reference) return part;
    }
    throw std::runtime_error("no part for " + std::to_string(reference));
}

// Kernel entities and models alive at the start are alive at the end, and nothing else; the
// writer's script starts unset.
class WriterFolder : public ConnectFolder {
protected:
    void SetUp() override {
        ConnectFolder::SetUp();
        ostrel::testing::clearExportScript();
        m_entities = tesk::testing::liveEntityCount();
        m_models = tesk::testing::liveModelCount();
    }
    void TearDown() override {
        EXPECT_EQ(tesk::testing::liveEntityCount(), m_entities);
        EXPECT_EQ(tesk::testing::liveModelCount(), m_models);
        ostrel::testing::clearExportScript();
        ConnectFolder::TearDown();
    }
    // The folder's files, by name.
    std::set<std::string> filesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) names.insert(entry.path().filename().string());
        return names;
    }

    std::size_t m_entities = 0;
    std::size_t m_models = 0;
};

}  // namespace connect_test
