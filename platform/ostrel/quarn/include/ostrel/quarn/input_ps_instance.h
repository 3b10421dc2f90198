#pragma once
// One placement of a reference in the input product structure.
#include "ostrel/quarn/wstring.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct Instance;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct StructureData;
}  // namespace ostrel::quarn::detail

class QOBOstInputPSReference;
class QOBOstPSInstanceMiscData;

// Stands in for the engine's product-structure instance: a light handle that keeps its
// structure's data alive. Optional getters fill their out-values and answer true only when
// the file gives the value; every getter may fail as scripted (call names
// "QOBOstInputPSInstance::<getter>", with the reference placed).
class QOBOstInputPSInstance {
public:
    QOBOstInputPSInstance() = default;

    bool GetGUID(QOBOstWString& guid) const;
    bool GetPID(QOBOstWString& persistentId) const;
    bool GetPersistentName(QOBOstWString& persistentName) const;
    QOBOstWString GetInstanceName() const;
    QOBOstInputPSReference GetReference() const;
    // Writes the rows of the placement's matrix and its translation.
    bool GetInstancePositionMatrix(double matrix[3][3], double translation[3]) const;
    bool GetRGBColor(std::uint16_t& red, std::uint16_t& green, std::uint16_t& blue) const;
    bool GetAlphaColor(std::uint16_t& alpha) const;
    bool GetHidden(bool& hidden) const;
    bool GetSuppressed(bool& suppressed) const;
    // The instance's property groups and configuration name; without any HasData is false.
    QOBOstPSInstanceMiscData GetMiscData() const;

    // False for a default-constructed handle.
    bool IsValid() const { return m_instance != nullptr; }

private:
    friend struct ostrel::quarn::detail::StructureData;
    QOBOstInputPSInstance(std::shared_ptr<const ostrel::quarn::detail::StructureData> data,
                          const ostrel::model::Instance* instance);

    std::shared_ptr<const ostrel::quarn::detail::StructureData> m_data;
    const ostrel::model::Instance* m_instance = nullptr;
};
