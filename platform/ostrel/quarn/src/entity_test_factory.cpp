/*
 * Gives tests entity handles over a part result or a structure, and a small model to resolve them
 * in. The handles own their references, so a test can make up paths and ids that no file holds.
 */
#include "ostrel/quarn/entity_test_factory.h"

#include "entity_scope.h"
#include "ostrel/quarn/part_import_result.h"
#include "result_data.h"
#include "structure_data.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/topology.h"

#include <stdexcept>

namespace ostrel::testing {

using quarn::detail::EntityScope;

// An empty result has no data to scope by, so its handle gets an empty scope and instance steps
// answer false.
QOBOstEntity entityOf(const QOBOstPartImportResult& part, model::EntityRef ref) {
    const quarn::detail::ResultData* data = quarn::detail::ResultData::of(part);
    if (data == nullptr) return EntityScope::ofStructure(nullptr).ownEntity(std::move(ref));
    return EntityScope::ofPart(*data).ownEntity(std::move(ref));
}

QOBOstEntity entityOf(const QOBOstInputProductStructure& structure, model::EntityRef ref) {
    return EntityScope::ofStructure(quarn::detail::StructureData::of(structure)).ownEntity(std::move(ref));
}

namespace {

// Saves a box to bytes, moved by 10 along x when `placed`. The box is deleted before the outcome
// is checked, so a failed save does not leave it behind in the kernel.
std::vector<unsigned char> savedBox(bool placed) {
    BODY* box = tesk::testing::makeBox();
    if (placed) {
        const QOBtransf shift = restore_transf(QOBmatrix(), QOBvector(10, 0, 0));
        box->set_transform(&shift);
    }
    ENTITY_LIST list;
    list.add(box);
    std::vector<unsigned char> bytes;
    const bool saved = api_save_entity_list_to_buffer(list, bytes).ok();
    api_del_entity(box);
    if (!saved) throw std::runtime_error("the kernel did not save the test box");
    return bytes;
}

model::Instance placing(std::uint32_t target, const char* persistentId) {
    model::Instance instance;
    instance.target = target;
    instance.persistentId = persistentId;
    instance.name = persistentId;
    return instance;
}

}  // namespace

// Nests three references through one instance each: root "outer" places 1, which places 2 as
// "inner", which places 3 as "leaf". Only reference 3 is a part, with two bodies: first the
// shifted box, then the unshifted one.
model::Model entityTestModel() {
    model::Model model;
    model.signature = model::makeSignature(model::LineKind::VelkorV5Product);
    std::vector<model::Reference>& references = model.structure.references;
    references.resize(3);
    // Ids run from 1 while indexes run from 0, so a mixed-up id and index shows in a test.
    for (std::uint32_t i = 0; i < 3; ++i) references[i].id = i + 1;
    references[0].part = false;
    references[0].instances.push_back(placing(2, "inner"));
    references[1].part = false;
    references[1].instances.push_back(placing(3, "leaf"));
    model.structure.roots.push_back(placing(1, "outer"));
    model::Part part;
    part.reference = 3;
    part.bodies.push_back({model::KernelData{savedBox(true)}});
    part.bodies.push_back({model::KernelData{savedBox(false)}});
    model.parts.push_back(std::move(part));
    return model;
}

}  // namespace ostrel::testing
