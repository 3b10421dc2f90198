#pragma once
// A dimension annotation.
#include "ostrel/quarn/pmi_annotation.h"
#include "ostrel/quarn/pmi_text.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct PmiDimension;
}  // namespace ostrel::model

// Stands in for the engine's dimension. The getters without an answer write every value; the
// optional ones fill their values and answer true when the file has them, otherwise leave
// them alone. Records nothing for tests.
class QOBOstPMIDimension : public QOBOstPMIAnnotation {
public:
    QOBOstPMIDimension() = default;
    QOBOstPMIDimension(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::PmiDimension& dimension);

    void GetType(QOBOstPMIDimensionMainType& mainType, QOBOstPMIDimensionSubType& subType,
                 QOBOstPMICalloutFeatureAnnotationType& calloutFeatureAnnotationType) const;
    void GetCoordValue(double& x, double& y, double& z) const;
    void GetValue(double& value, QOBOstPMIUnit& unit, std::int32_t& valuePrecision) const;
    void GetTolerancePrecisionValue(std::int32_t& precision) const;
    bool GetNumericalTolerances(double& upper, double& lower) const;
    bool GetAlphanumericalTolerances(QOBOstWString& upper, QOBOstWString& lower) const;
    QOBOstPMIText GetNote() const;
    bool GetHoleCalloutAlphanumericalValue(QOBOstWString& value) const;
    bool GetFakeNumericalValue(double& value) const;
    bool GetFakeAlphanumericalValue(QOBOstWString& value) const;
    bool IsDriving() const;
    void GetDimensionLine(float start[2], float end[2], QOBOstPMIArrowSymbol& arrowStart,
                          QOBOstPMIArrowSymbol& arrowEnd, bool& symbolOutside) const;

private:
    const ostrel::model::PmiDimension* m_dimension = nullptr;
};

using QOBOstPMIDimensionIterator = QOBOstReadOutIterator<QOBOstPMIDimension, ostrel::model::PmiDimension>;
