#pragma once
// A lone generated part whose PMI and manufacturing data each test writes, read by the engine
// with the part imported, converted over an entity converter of the test's own, each converted
// record checked to read back equal from the text of its envelope.
#include "core/frame/exceptions.h"
#include "core/frame/testing/test_folder.h"
#include "core/spine/testing/in_process_parent.h"
#include "import_quarn/entity_converter.h"
#include "import_quarn/mfg_feature_converter.h"
#include "import_quarn/pmi_converter.h"
#include "import_quarn/testing/test_importer.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/part_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "ostrel/test_hooks.h"
#include "tesk/test_builder.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/exc/mechanical.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace zqk::ostrel::quarn::testing {

// The object's envelope text, read back strictly, writes the same text again.
inline void expectReadsBackEqual(const std::shared_ptr<IExchangeObject>& object) {
    const std::wstring text = envelopeText(object);
    const auto back = readEnvelope(text, true);
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->load());
    EXPECT_EQ(envelopeText(back), text);
}

inline void expectReadsBackEqual(const std::shared_ptr<ExcPMIData>& pmi) {
    auto root = std::make_shared<ExcRootMechanicalData>();
    root->setPMIData(pmi);
    expectReadsBackEqual(std::static_pointer_cast<IExchangeObject>(root));
}

inline void expectReadsBackEqual(const std::shared_ptr<ExcMfgData>& features) {
    auto block = std::make_shared<ExcBlockMechanicalData>();
    block->setManufacturingData(features);
    expectReadsBackEqual(std::static_pointer_cast<IExchangeObject>(block));
}

class MechanicalPart : public ::testing::Test {
protected:
    void SetUp() override {
        ::ostrel::testing::reset();
        ASSERT_TRUE(m_modeller.ok());
        model = ::ostrel::model::generateSet(lonePart()).front().model;
        part().pmi = {};
        part().manufacturing.reset();
    }
    void TearDown() override {
        m_result = QOBOstPartImportResult();
        entities.forgetEntities(m_entities);
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        if (!m_folder.empty()) std::filesystem::remove_all(m_folder);
        ::ostrel::testing::reset();
    }

    // For the next case of a table: the part's entities released, the model generated anew.
    void freshPart() {
        TearDown();
        SetUp();
    }

    ::ostrel::model::Part& part() { return model.parts.front(); }

    // The generator's options of the lone two-body part; a case that wants generated PMI or
    // features takes them, sets its density and generates the model anew.
    static ::ostrel::model::GeneratorOptions lonePart() {
        ::ostrel::model::GeneratorOptions options;
        options.parts = 1;
        options.depth = 1;
        options.bodies = 2;
        options.meshFaces = 0;
        return options;
    }

    // A reference to the part's body of that index, or to one of its faces.
    static ::ostrel::model::EntityRef body(std::uint32_t index) {
        ::ostrel::model::EntityRef ref;
        ref.body = index;
        return ref;
    }
    static ::ostrel::model::EntityRef face(std::uint32_t bodyIndex, std::uint32_t faceIndex) {
        ::ostrel::model::EntityRef ref = body(bodyIndex);
        ref.kernelKind = ::ostrel::model::FaceKernel;
        ref.element = faceIndex;
        return ref;
    }

    // Writes the model, lets the engine read it and import its part; answers the part result.
    const QOBOstPartImportResult& importPart() {
        m_folder = mp::testing::testFolder("mechanical");
        const auto file = m_folder / "part.vlkpart";
        std::ofstream(file, std::ios::binary) << ::ostrel::model::writeModel(model);
        m_importer.importStructure(file);
        m_result = QOBOstTeskPartImporter().Import(
            m_importer.structure().GetReferenceFromId(part().reference).GetDocument(), m_entities);
        return m_result;
    }

    std::shared_ptr<ExcPMIData> convertPMI() {
        auto record = std::make_shared<ExcPMIData>();
        PMIConverter(entities).process(importPart().GetPMIData(), record);
        expectReadsBackEqual(record);
        return record;
    }
    std::shared_ptr<ExcMfgData> convertFeatures() {
        auto record = std::make_shared<ExcMfgData>();
        MfgFeatureConverter(entities).process(importPart().GetManufacturingData(), record);
        expectReadsBackEqual(record);
        return record;
    }

    // With the parent's stop request made after the part's import, `convert` raises at its
    // first step.
    template <class Convert>
    void expectInterruptedAtFirstStep(Convert convert) {
        const QOBOstPartImportResult& result = importPart();
        task.application.requestStop();
        EXPECT_THROW(convert(result), mp::InterruptedException);
        task.application.clearStop();
    }

    zqk::testing::InProcessTask task;
    EntityConverter entities;
    ::ostrel::model::Model model;

private:
    tesk::testing::ModellerScope m_modeller;
    TestImporter m_importer;
    std::filesystem::path m_folder;
    ENTITY_LIST m_entities;
    QOBOstPartImportResult m_result;
};

// An enum of a record by its number, for comparing with the engine's.
template <class Enum>
int number(Enum value) {
    return static_cast<int>(value);
}

}  // namespace zqk::ostrel::quarn::testing
