#pragma once
// One distinct reference (part or assembly) of the input product structure.
#include "ostrel/quarn/wstring.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace ostrel::quarn::detail {
struct StructureData;
}  // namespace ostrel::quarn::detail

class QOBOstDocument;
class QOBOstInputPSInstance;
class QOBOstPSReferenceMiscData;

// Stands in for the engine's product-structure reference: a light handle that keeps its
// structure's data alive. Every getter may fail as scripted (call names
// "QOBOstInputPSReference::<getter>", with this reference's id).
class QOBOstInputPSReference {
public:
    QOBOstInputPSReference() = default;

    std::uint32_t GetUniqueID() const;
    bool IsPart() const;
    QOBOstWString GetReferenceName() const;
    QOBOstWString GetStorageName() const;
    bool GetWorldOrientation(std::int32_t& worldOrientation) const;
    std::size_t GetInstancesCount() const;
    // Raises QOBOstTeskError for an index at or past GetInstancesCount.
    QOBOstInputPSInstance GetInstance(std::size_t index) const;
    // The document a part importer reads this reference's content from: the assembly's own
    // file, or for a reference kept in a file of its own that file in the assembly's folder
    // (reading it fails with ostrel::kFileNotFoundId when it is not there). Valid while this
    // handle or another of the same structure lives.
    const QOBOstDocument& GetDocument() const;
    // The reference's property groups; without any HasData is false.
    QOBOstPSReferenceMiscData GetMiscData() const;

    // False for a default-constructed handle.
    bool IsValid() const { return m_data != nullptr; }

private:
    friend struct ostrel::quarn::detail::StructureData;
    QOBOstInputPSReference(std::shared_ptr<const ostrel::quarn::detail::StructureData> data, std::size_t index);

    std::shared_ptr<const ostrel::quarn::detail::StructureData> m_data;
    std::size_t m_index = 0;  // into the model's references
};
