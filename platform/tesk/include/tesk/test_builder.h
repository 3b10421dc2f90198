#pragma once
// Small builders of kernel data for tests (of this library and of its users).
#include <string>

#include "tesk/assembly.h"
#include "tesk/attributes.h"
#include "tesk/entity.h"
#include "tesk/topology.h"

namespace tesk::testing {

// Starts the calling thread's modeller for its lifetime.
class ModellerScope {
public:
    ModellerScope();
    ~ModellerScope();
    ModellerScope(const ModellerScope&) = delete;
    ModellerScope& operator=(const ModellerScope&) = delete;
    bool ok() const { return m_started; }

private:
    bool m_started;
};

// An axis-aligned cube: 8 vertices, 12 edges, 6 faces of 4 edges each.
BODY* makeBox(double size = 1.0, const QOBposition& corner = QOBposition());
// A body of `faces` faces without edges or vertices.
BODY* makeFaces(int faces);
// ATTRIB_RGB, ATTRIB_COL (index 1) and ATTRIB_RENDER (0.5) on the entity.
void addAllColourKinds(ENTITY* entity);
// addAllColourKinds on the body and on each of its faces.
void colourBodyAndFaces(BODY* body);
// ATTRIB_RGB, ATTRIB_COL and ATTRIB_RENDER attributes on the entity itself.
int colourAttributeCount(const ENTITY* entity);
// Attributes in the entity's chain.
int attributeCount(const ENTITY* entity);
QOBCOLLECTION* makeCollection(const ENTITY_LIST& members);
QOBGROUP* makeGroup(const ENTITY_LIST& members);
// A model made through asmi_model_create; raises tesk_exception when the kernel fails.
asm_model* makeModel(const std::wstring& name, bool assembly);
// A part model holding the bodies.
asm_model* makePartModel(const std::wstring& name, const ENTITY_LIST& bodies);
// A reference of `child` under `parent`; raises tesk_exception when the kernel fails.
ASM_MODEL_REF* addReference(asm_model* parent, asm_model* child, const QOBtransf& placement = QOBtransf());

}  // namespace tesk::testing
