#pragma once
// The assembly structure an import reads first.
#include "ostrel/enums/unit_enums.h"
#include "ostrel/quarn/input_ps_instance.h"
#include "ostrel/quarn/input_ps_reference.h"
#include "ostrel/quarn/misc_data.h"
#include "ostrel/quarn/wstring.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ostrel::quarn::detail {
struct StructureData;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's input product structure: empty until
// QOBOstProductStructureImporter fills it, then a read-only view of the file's structure.
// Copies share what was read; filling one again replaces only its own view. References and
// instances handed out keep the read structure alive. Every getter may fail as scripted
// (call names "QOBOstInputProductStructure::<getter>"); an empty structure answers empty
// texts and counts of 0. Records for tests: the number of read structures alive
// (ostrel::testing::liveStructures).
class QOBOstInputProductStructure {
public:
    QOBOstInputProductStructure() = default;

    QOBOstWString GetProductName() const;
    QOBOstWString GetProductConfigurationName() const;
    QOBOstLengthUnitType GetUnits() const;
    bool GetWorldOrientation(std::int32_t& worldOrientation) const;
    std::size_t GetRootInstancesCount() const;
    // Raises QOBOstTeskError for an index at or past GetRootInstancesCount.
    QOBOstInputPSInstance GetRootInstance(std::size_t index) const;
    // The distinct references reached from the root instances, in first-discovery order
    // (depth first, instances in their order).
    std::size_t GetUniqueReferencesCount() const;
    QOBOstInputPSReference GetUniqueReference(std::size_t index) const;
    // Raises QOBOstTeskError when no reference has the id.
    QOBOstInputPSReference GetReferenceFromId(std::uint32_t uniqueId) const;
    // The structure's own property groups; without any (or never read) HasData is false.
    QOBOstPSReferenceMiscData GetMiscData() const;

    bool IsEmpty() const { return m_data == nullptr; }

private:
    friend class QOBOstProductStructureImporter;
    friend struct ostrel::quarn::detail::StructureData;

    std::shared_ptr<const ostrel::quarn::detail::StructureData> m_data;
};
