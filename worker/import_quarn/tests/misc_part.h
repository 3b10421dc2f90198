#pragma once
// A generated assembly whose parts carry misc data of every kind, read by the engine with its
// first part imported, and an importer that converts it with or without the misc-data wish.
#include "core/frame/exceptions.h"
#include "core/frame/testing/test_folder.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/testing/test_importer.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "ostrel/test_hooks.h"
#include "tesk/test_builder.h"
#include "zqk_api/exc/mechanical.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace zqk::ostrel::quarn::testing {

class MiscImporter : public TestImporter {
public:
    void setMiscData(bool on) { miscData = on; }
};

inline ::ostrel::model::GeneratorOptions miscPartOptions() {
    ::ostrel::model::GeneratorOptions options;
    options.parts = 2;
    options.depth = 2;
    options.misc = 4;
    options.properties = 2;
    options.meshFaces = 0;
    return options;
}

class MiscPart : public ::testing::Test {
protected:
    void SetUp() override {
        ::ostrel::testing::reset();
        ASSERT_TRUE(m_modeller.ok());
        model = ::ostrel::model::generateSet(miscPartOptions()).front().model;
        importer.setMiscData(true);
    }
    void TearDown() override {
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
        ::ostrel::testing::reset();
    }

    // The first part's misc data as the model now describes it.
    ::ostrel::model::MiscData& partMisc() { return *model.parts.front().misc; }

    // Writes the model and lets the engine read it and import its first part; answers that
    // part's misc data.
    QOBOstMiscData importMisc() {
        m_folder = mp::testing::testFolder("misc");
        const auto file = m_folder / "assembly.vlkproduct";
        std::ofstream(file, std::ios::binary) << ::ostrel::model::writeModel(model);
        importer.importStructure(file);
        m_part = QOBOstTeskPartImporter().Import(
            importer.structure().GetReferenceFromId(model.parts.front().reference).GetDocument(), m_entities);
        return m_part.GetMiscData();
    }
    // The part's misc data converted; null when the converter released the record.
    std::shared_ptr<ExcMechanicalMiscData> convert() { return convert(importMisc()); }
    std::shared_ptr<ExcMechanicalMiscData> convert(const QOBOstMiscData& misc) {
        auto record = std::make_shared<ExcMechanicalMiscData>();
        importer.process(misc, record);
        return record;
    }

    zqk::testing::InProcessTask task;
    tesk::testing::ModellerScope m_modeller;
    ::ostrel::model::Model model;
    MiscImporter importer;

private:
    std::filesystem::path m_folder;
    ENTITY_LIST m_entities;
    QOBOstPartImportResult m_part;
};

}  // namespace zqk::ostrel::quarn::testing
