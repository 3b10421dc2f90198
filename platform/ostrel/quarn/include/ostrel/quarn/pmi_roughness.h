#pragma once
// A surface-roughness annotation.
#include "ostrel/quarn/pmi_annotation.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct PmiRoughness;
}  // namespace ostrel::model

// Stands in for the engine's roughness: its two types and its text fields, empty ones too.
// Records nothing for tests.
class QOBOstPMIRoughness : public QOBOstPMIAnnotation {
public:
    QOBOstPMIRoughness() = default;
    QOBOstPMIRoughness(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::PmiRoughness& roughness);

    QOBOstPMIRoughnessObtentionType GetRoughnessObtention() const;
    QOBOstPMIRoughnessApplicabilityType GetRoughnessApplicability() const;
    std::int32_t GetRoughnessFieldCount() const;
    // Raises the invalid-request error (2006) for an index outside the fields.
    QOBOstWString GetRoughnessFieldAt(std::int32_t index) const;

private:
    const ostrel::model::PmiRoughness* m_roughness = nullptr;
};

using QOBOstPMIRoughnessIterator = QOBOstReadOutIterator<QOBOstPMIRoughness, ostrel::model::PmiRoughness>;
