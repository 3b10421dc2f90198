#pragma once
// A generated lone part whose visualization a test shapes, read by the engine as a part
// visualization import reads it, and converted by the visualization converter over the
// importer's entity converter.
#include "core/frame/testing/test_folder.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/testing/test_importer.h"
#include "import_quarn/visu_data_converter.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/visu_data.h"
#include "ostrel/quarn/visualization_importer.h"
#include "ostrel/test_hooks.h"
#include "tesk/test_builder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn::testing {

namespace visu = ::ostrel::model;

// One part straight under the root, every kind of leaf once, a view and a capture.
inline visu::GeneratorOptions visuPartOptions() {
    visu::GeneratorOptions options;
    options.parts = 1;
    options.depth = 2;
    options.sharedUses = 0;
    options.meshFaces = 2;
    options.wires = 1;
    options.pointSets = 1;
    options.pmiLeaves = 1;
    options.viewsAndCaptures = 1;
    return options;
}

// A plain node of the given engine type with the attributes a test sets.
inline visu::VisuNode plainNode(std::int32_t type = 1, const std::string& name = "node") {
    visu::VisuNode node;
    node.type = type;
    node.groupName = name;
    return node;
}

inline visu::VisuNode leafNode(std::int32_t type, const std::string& name = "leaf") {
    visu::VisuNode node = plainNode(type, name);
    node.leaf.emplace();
    node.leaf->displayName = name;
    return node;
}

class VisuPart : public ::testing::Test {
protected:
    void SetUp() override {
        ::ostrel::testing::reset();
        ASSERT_TRUE(m_modeller.ok());
        model = visu::generateSet(visuPartOptions()).front().model;
    }
    void TearDown() override {
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
        ::ostrel::testing::reset();
    }

    // The part's visualization as the model now describes it.
    visu::VisuData& visualization() { return model.parts.front().visualization; }
    // Replaces the part's scene by one root holding the given nodes.
    void sceneOf(std::vector<visu::VisuNode> nodes) {
        visualization().scene.clear();
        visu::VisuNode root = plainNode(1, "root");
        root.children = std::move(nodes);
        visualization().scene.push_back(std::move(root));
    }

    // Writes the model, reads its structure and the part's visualization as the part import does.
    const QOBOstVisuData& importVisualization() {
        if (m_folder.empty()) m_folder = mp::testing::testFolder("visu");
        const auto file = m_folder / ("part-" + std::to_string(++m_files) + ".vlkproduct");
        std::ofstream(file, std::ios::binary) << visu::writeModel(model);
        importer.importStructure(file);
        m_result = QOBOstVisualizationImporter().Import(
            importer.structure().GetReferenceFromId(model.parts.front().reference).GetDocument());
        m_data = std::make_unique<QOBOstVisuData>(m_result.GetVisualizationData());
        return *m_data;
    }
    std::shared_ptr<ExcVisualizationData> convert(EVisualizationType type = EVisualizationType::Everything) {
        const QOBOstVisuData& data = importVisualization();
        return QOBOstVisuDataConverter(importer.entities()).convert(data, type);
    }
    // The first child of the scene root, converted.
    std::shared_ptr<ExcVisuNode> convertFirstNode(EVisualizationType type = EVisualizationType::Everything) {
        const auto tree = convert(type);
        if (!tree || tree->sceneRootNodes().empty() || tree->sceneRootNodes()[0]->childNodes().empty()) {
            ADD_FAILURE() << "no first node";
            return std::make_shared<ExcVisuNode>();
        }
        return tree->sceneRootNodes()[0]->childNodes()[0];
    }

    zqk::testing::InProcessTask task;
    tesk::testing::ModellerScope m_modeller;
    visu::Model model;
    TestImporter importer;

private:
    std::filesystem::path m_folder;
    int m_files = 0;
    QOBOstVisuImportResult m_result;
    std::unique_ptr<QOBOstVisuData> m_data;
};

}  // namespace zqk::ostrel::quarn::testing
