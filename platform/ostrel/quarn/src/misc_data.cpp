/*
 * Hands out iterators over the miscellaneous data of a part, a structure reference or an instance.
 * PropertyGroupsReadOut is the shared base: it keeps the source and the addresses of the user and
 * BIM property lists, which the derived classes take from their model element. QOBOstMiscData adds
 * iterators for lists such as layers and materials, and the instance class adds a configuration
 * name. These added getters also work without model data, answering with a default-built iterator
 * or string.
 */
#include "ostrel/quarn/misc_data.h"

#include "ostrel/model/model_misc.h"
#include "read_out_source.h"
#include "wide_text.h"

namespace ostrel::quarn::detail {

// Both lists are kept by address, so they must stay in place for as long as the source is held;
// the iterators made below get a share of it too.
PropertyGroupsReadOut::PropertyGroupsReadOut(std::shared_ptr<const ReadOutSource> source,
                                             const std::vector<model::PropertyGroup>& user,
                                             const std::vector<model::BimPropertyGroup>& bim)
    : m_source(std::move(source)), m_user(&user), m_bim(&bim) {}

QOBOstMiscUserPropertiesIterator PropertyGroupsReadOut::GetUserPropertiesIterator() const { return {m_source, m_user}; }

QOBOstMiscBimPropertiesIterator PropertyGroupsReadOut::GetBimPropertiesIterator() const { return {m_source, m_bim}; }

}  // namespace ostrel::quarn::detail

// The base takes over source, and the getters below reach it as the inherited m_source. m_misc is
// kept as well because the base knows only the two property lists.
QOBOstMiscData::QOBOstMiscData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                               const ostrel::model::MiscData& misc)
    : PropertyGroupsReadOut(std::move(source), misc.userProperties, misc.bimProperties), m_misc(&misc) {}

// m_misc is tested first because forming the address of a member through a null pointer is
// undefined behaviour; the getters below follow the same pattern.
QOBOstMiscWCSIterator QOBOstMiscData::GetWCSIterator() const {
    return m_misc ? QOBOstMiscWCSIterator(m_source, &m_misc->coordinateSystems) : QOBOstMiscWCSIterator();
}

QOBOstMiscLayerIterator QOBOstMiscData::GetLayerIterator() const {
    return m_misc ? QOBOstMiscLayerIterator(m_source, &m_misc->layers) : QOBOstMiscLayerIterator();
}

QOBOstMiscLayerFilterIterator QOBOstMiscData::GetLayerFilterIterator() const {
    return m_misc ? QOBOstMiscLayerFilterIterator(m_source, &m_misc->layerFilters) : QOBOstMiscLayerFilterIterator();
}

QOBOstMiscMaterialIterator QOBOstMiscData::GetMaterialsIterator() const {
    return m_misc ? QOBOstMiscMaterialIterator(m_source, &m_misc->materials) : QOBOstMiscMaterialIterator();
}

QOBOstMiscNoteParametersIterator QOBOstMiscData::GetNoteParametersIterator() const {
    return m_misc ? QOBOstMiscNoteParametersIterator(m_source, &m_misc->noteParameters)
                  : QOBOstMiscNoteParametersIterator();
}

QOBOstMiscSymmetryIterator QOBOstMiscData::GetSymmetryIterator() const {
    return m_misc ? QOBOstMiscSymmetryIterator(m_source, &m_misc->symmetries) : QOBOstMiscSymmetryIterator();
}

QOBOstMiscDisplaySetIterator QOBOstMiscData::GetDisplaySetIterator() const {
    return m_misc ? QOBOstMiscDisplaySetIterator(m_source, &m_misc->displaySets) : QOBOstMiscDisplaySetIterator();
}

QOBOstPSReferenceMiscData::QOBOstPSReferenceMiscData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                     const ostrel::model::StructureMiscData& misc)
    : PropertyGroupsReadOut(std::move(source), misc.userProperties, misc.bimProperties) {}

QOBOstPSInstanceMiscData::QOBOstPSInstanceMiscData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                                   const ostrel::model::StructureMiscData& misc)
    : PropertyGroupsReadOut(std::move(source), misc.userProperties, misc.bimProperties), m_misc(&misc) {}

// An empty string can mean either that there is no misc data or that the stored name is empty; the
// caller cannot tell the two apart here.
QOBOstWString QOBOstPSInstanceMiscData::GetConfigurationName() const {
    return m_misc ? ostrel::quarn::utf8ToWide(m_misc->configurationName) : QOBOstWString();
}
