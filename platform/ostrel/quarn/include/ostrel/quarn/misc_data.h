#pragma once
// The misc read-out: a part's misc data (GetMiscData of a part result), and the property
// groups of the product structure, its references (QOBOstPSReferenceMiscData) and its
// instances (QOBOstPSInstanceMiscData).
#include "ostrel/quarn/misc_display_set.h"
#include "ostrel/quarn/misc_layer.h"
#include "ostrel/quarn/misc_layer_filter.h"
#include "ostrel/quarn/misc_material.h"
#include "ostrel/quarn/misc_note_parameters.h"
#include "ostrel/quarn/misc_property.h"
#include "ostrel/quarn/misc_symmetry.h"
#include "ostrel/quarn/misc_wcs.h"
#include "ostrel/quarn/wstring.h"

#include <memory>
#include <vector>

namespace ostrel::model {
struct MiscData;
struct StructureMiscData;
}  // namespace ostrel::model

namespace ostrel::quarn::detail {

// What every misc data answers: whether there is any, and its two kinds of property group.
// Empty (HasData false) when the file gives the node no misc data; its iterators are empty too.
class PropertyGroupsReadOut {
public:
    bool HasData() const { return m_source != nullptr; }
    QOBOstMiscUserPropertiesIterator GetUserPropertiesIterator() const;
    QOBOstMiscBimPropertiesIterator GetBimPropertiesIterator() const;

protected:
    PropertyGroupsReadOut() = default;
    PropertyGroupsReadOut(std::shared_ptr<const ReadOutSource> source,
                          const std::vector<ostrel::model::PropertyGroup>& user,
                          const std::vector<ostrel::model::BimPropertyGroup>& bim);

    std::shared_ptr<const ReadOutSource> m_source;

private:
    const std::vector<ostrel::model::PropertyGroup>* m_user = nullptr;
    const std::vector<ostrel::model::BimPropertyGroup>* m_bim = nullptr;
};

}  // namespace ostrel::quarn::detail

// Stands in for a part's misc data. Records for tests: each misc data handed out counts as
// one read-out (ostrel::testing::liveReadOuts) while it or anything it handed out lives.
class QOBOstMiscData : public ostrel::quarn::detail::PropertyGroupsReadOut {
public:
    QOBOstMiscData() = default;
    QOBOstMiscData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                   const ostrel::model::MiscData& misc);

    QOBOstMiscWCSIterator GetWCSIterator() const;
    QOBOstMiscLayerIterator GetLayerIterator() const;
    QOBOstMiscLayerFilterIterator GetLayerFilterIterator() const;
    QOBOstMiscMaterialIterator GetMaterialsIterator() const;
    QOBOstMiscNoteParametersIterator GetNoteParametersIterator() const;
    QOBOstMiscSymmetryIterator GetSymmetryIterator() const;
    QOBOstMiscDisplaySetIterator GetDisplaySetIterator() const;

private:
    const ostrel::model::MiscData* m_misc = nullptr;
};

// Stands in for the misc data of the product structure or one of its references.
class QOBOstPSReferenceMiscData : public ostrel::quarn::detail::PropertyGroupsReadOut {
public:
    QOBOstPSReferenceMiscData() = default;
    QOBOstPSReferenceMiscData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                              const ostrel::model::StructureMiscData& misc);
};

// Stands in for the misc data of an instance: its groups and its configuration name.
class QOBOstPSInstanceMiscData : public ostrel::quarn::detail::PropertyGroupsReadOut {
public:
    QOBOstPSInstanceMiscData() = default;
    QOBOstPSInstanceMiscData(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::StructureMiscData& misc);

    // Empty without misc data.
    QOBOstWString GetConfigurationName() const;

private:
    const ostrel::model::StructureMiscData* m_misc = nullptr;
};
