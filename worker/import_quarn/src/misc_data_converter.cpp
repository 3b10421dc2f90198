/*
 * Copies the engine's property groups into the target, user groups first and BIM groups after
 * them, and marks each group with its bim flag. One template serves the three engine sources of
 * such data; it makes a group record per engine group and leaves the properties to
 * processUserProperties or processBimProperties. Both build a property with propertyOf, and the
 * BIM path then adds unit and value type. Without data the target is left unchanged.
 */
#include "import_quarn/misc_data_converter.h"

#include "core/utils/step_escapes.h"
#include "import_quarn/step_prologue.h"
#include "model/enums/result_translations.h"

#include <memory>

namespace zqk::ostrel::quarn {

template <class EngineMiscData>
void processMiscData(const EngineMiscData& misc, ExcMiscData& target) {
    ZQK_QUARN_STEP();
    if (!misc.HasData()) return;
    auto userGroups = misc.GetUserPropertiesIterator();
    while (userGroups.Next()) {
        auto group = std::make_shared<ExcMiscPropertiesGroup>();
        group->setBim(false);
        processUserProperties(userGroups.Current(), *group);
        target.addGroup(std::move(group));
    }
    auto bimGroups = misc.GetBimPropertiesIterator();
    while (bimGroups.Next()) {
        auto group = std::make_shared<ExcMiscPropertiesGroup>();
        group->setBim(true);
        processBimProperties(bimGroups.CurrentBim(), *group);
        target.addGroup(std::move(group));
    }
}

// The template body is in this source file, so other source files can link only against the types
// instantiated here; a further engine type needs its own line.
template void processMiscData<QOBOstMiscData>(const QOBOstMiscData&, ExcMiscData&);
template void processMiscData<QOBOstPSReferenceMiscData>(const QOBOstPSReferenceMiscData&, ExcMiscData&);
template void processMiscData<QOBOstPSInstanceMiscData>(const QOBOstPSInstanceMiscData&, ExcMiscData&);

namespace {

// What user and BIM properties share: the name and the type as given, the value decoded.
ExcMiscProperty propertyOf(const QOBOstMiscProperty& engineProperty) {
    ExcMiscProperty property;
    property.setName(engineProperty.GetName().ToWChar());
    property.setType(toZqkMiscPropertyType(engineProperty.GetType()));
    property.setValue(decodeStepEscapes(engineProperty.GetValue().ToWChar()));
    return property;
}

}  // namespace

void processUserProperties(const QOBOstMiscUserProperties& group, ExcMiscPropertiesGroup& target) {
    target.setName(group.GetName().ToWChar());
    auto properties = group.GetPropertyIterator();
    while (properties.Next()) target.addProperty(propertyOf(properties.Current()));
}

void processBimProperties(const QOBOstMiscBimProperties& group, ExcMiscPropertiesGroup& target) {
    target.setName(group.GetName().ToWChar());
    auto properties = group.GetBimPropertyIterator();
    while (properties.Next()) {
        const QOBOstMiscBimProperty engineProperty = properties.Current();
        // The BIM property is passed as its base, which yields name, type and decoded value; unit
        // and value type are not part of that and are set afterwards.
        ExcMiscProperty property = propertyOf(engineProperty);
        property.setUnit(engineProperty.GetUnit().ToWChar());
        property.setValueType(toZqkMiscPropertyValueType(engineProperty.GetValueType()));
        target.addProperty(std::move(property));
    }
}

}  // namespace zqk::ostrel::quarn
