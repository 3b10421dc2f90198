// Registration of the library's kinds with the kernel's file reader.
#include "ostrel/pmi/pmi_attributes.h"
#include "ostrel/pmi/pmi_entities.h"
#include "tesk/entity.h"

namespace ostrel::pmi {
namespace {

// Makes a default-constructed entity whose fields are filled afterwards by restore_data, so a kind
// registered below needs a default constructor.
template <class T>
ENTITY* make() {
    return new T();
}

}  // namespace

// Called from static initialisers in both the attribute and the entity sources, whose relative
// order C++ does not fix. The function-local static lets whichever comes first do the
// registration; later calls just return the stored result.
bool registerPmiKinds() {
    static const bool registered = [] {
        tesk::register_entity_kind("ATTRIB_QOBXPMI_TEXT", &make<ATTRIB_QOBXPMI_TEXT>);
        tesk::register_entity_kind("ATTRIB_QOBXPMI_FLAGNOTE", &make<ATTRIB_QOBXPMI_FLAGNOTE>);
        tesk::register_entity_kind("ATTRIB_QOBXPMI_DATUM", &make<ATTRIB_QOBXPMI_DATUM>);
        tesk::register_entity_kind("ATTRIB_QOBXPMI_DATUM_TARGET", &make<ATTRIB_QOBXPMI_DATUM_TARGET>);
        tesk::register_entity_kind("ATTRIB_QOBXPMI_GEOM_TOL", &make<ATTRIB_QOBXPMI_GEOM_TOL>);
        tesk::register_entity_kind("ATTRIB_QOBXPMI_ROUGHNESS", &make<ATTRIB_QOBXPMI_ROUGHNESS>);
        tesk::register_entity_kind("QOBXPMI_DATUM", &make<QOBXPMI_DATUM>);
        tesk::register_entity_kind("QOBXPMI_DATUMTGT", &make<QOBXPMI_DATUMTGT>);
        tesk::register_entity_kind("QOBXPMI_DIMENSION", &make<QOBXPMI_DIMENSION>);
        tesk::register_entity_kind("QOBXPMI_CAPTURE", &make<QOBXPMI_CAPTURE>);
        return true;
    }();
    return registered;
}

}  // namespace ostrel::pmi
