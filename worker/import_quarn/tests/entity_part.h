/*
 * Writes a test model to disk, imports its product structure and then its part, and hands tests
 * both references to the resulting entities and the kernel objects behind them. A reference begins
 * as a plain description from describedEntity or kernelEntity, and entity() ties it to the
 * imported part. body() goes straight to the kernel side, so a test can compare a conversion with
 * the attributes it left. The structure must be read before the part, which is looked up in it.
 */
#pragma once
// The engine's entity test model with its part imported: entity references to it as the
// part's read-outs hand them out, and its kernel entities.
#include "core/frame/testing/test_folder.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/document.h"
#include "ostrel/quarn/entity_test_factory.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "tesk/attrib_transvoy_id.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace zqk::ostrel::testing {

// The path lists instances from the outermost inward; left empty, it means part level.
inline ::ostrel::model::EntityRef describedEntity(std::int32_t type, std::vector<std::string> path = {}) {
    ::ostrel::model::EntityRef ref;
    ref.type = type;
    ref.instancePath = std::move(path);
    return ref;
}

// Body and element count from 0, and the element counts within its kind: face 3 and edge 3 of one
// body are separate entities.
inline ::ostrel::model::EntityRef kernelEntity(std::int32_t kind, std::uint32_t body, std::uint32_t element = 0,
                                               std::vector<std::string> path = {}) {
    ::ostrel::model::EntityRef ref = describedEntity(::ostrel::model::KernelEntity, std::move(path));
    ref.kernelKind = kind;
    ref.body = body;
    // Bodies and transforms have no element index, so one passed for them is ignored and the field
    // stays as constructed.
    if (kind != ::ostrel::model::BodyKernel && kind != ::ostrel::model::TransformKernel) ref.element = element;
    return ref;
}

// How many exchange-number attributes the entity carries.
inline int numberAttributes(const ENTITY* entity) {
    // Walks the whole chain without stopping at the first match, since repeated conversions leave
    // several attributes on one entity.
    int count = 0;
    for (ATTRIB* a = entity->attrib(); a != nullptr; a = a->next()) count += is_ATTRIB_TRANSVOY_ID(a) ? 1 : 0;
    return count;
}

// Test files give this class an alias, which then serves as the name of their suite.
class EntityPart : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_modeller.ok());
        m_folder = mp::testing::testFolder("entity");
        m_file = m_folder / "assembly.vlkproduct";
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the document below refers to it.
        std::ofstream(m_file, std::ios::binary) << ::ostrel::model::writeModel(::ostrel::testing::entityTestModel());
        QOBOstDocument document(QOBOstWString(m_file.wstring()));
        QOBOstProductStructureImporter().ImportWithPolicy(QOBOstPolicy(), document, m_structure);
        m_part = importPart(m_entities);
    }
    void TearDown() override {
        QOBOstTeskSystem::ReleasePartEntities(m_entities);
        std::filesystem::remove_all(m_folder);
    }

    // The part imported once more, into fresh entities.
    QOBOstPartImportResult importPart(ENTITY_LIST& into) const {
        // Needs m_structure filled. The caller owns what lands in the list and has to release it.
        return QOBOstTeskPartImporter().Import(m_structure.GetReferenceFromId(3).GetDocument(), into);
    }
    // Bound to the fixture's own import; references into a list from another importPart need that
    // call's result instead.
    QOBOstEntity entity(::ostrel::model::EntityRef ref) const { return ::ostrel::testing::entityOf(m_part, ref); }
    // The cast is unchecked, so the index must be that of a body in the list.
    BODY* body(int index) const { return static_cast<BODY*>(m_entities[index]); }

    // Declared first, so it is constructed before the kernel data below and destroyed after it.
    tesk::testing::ModellerScope m_modeller;
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
    QOBOstInputProductStructure m_structure;
    ENTITY_LIST m_entities;
    QOBOstPartImportResult m_part;
};

}  // namespace zqk::ostrel::testing
