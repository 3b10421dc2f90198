/*
 * Reads a dimension from its model record: its type, value, tolerances, texts and drawn line.
 * Values the record always has are written straight to the arguments, while optional ones are
 * reported by a bool that the caller must test first. Enumerations are stored in the model in a
 * form of their own and are converted by number on the way out.
 */
#include "ostrel/quarn/pmi_dimension.h"

#include "ostrel/model/model.h"
#include "read_out_iterator_impl.h"
#include "read_out_values.h"

using ostrel::quarn::detail::answer;
using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstPMIDimension, ostrel::model::PmiDimension>;

// The record is passed to the base as an annotation and kept here as a dimension, so both views
// need it to stay alive.
QOBOstPMIDimension::QOBOstPMIDimension(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                       const ostrel::model::PmiDimension& dimension)
    : QOBOstPMIAnnotation(std::move(source), dimension), m_dimension(&dimension) {}

// None of the three numbers is checked against its enum, so a value without an enumerator reaches
// the caller unchanged.
void QOBOstPMIDimension::GetType(QOBOstPMIDimensionMainType& mainType, QOBOstPMIDimensionSubType& subType,
                                 QOBOstPMICalloutFeatureAnnotationType& calloutFeatureAnnotationType) const {
    const ostrel::model::PmiDimension& dimension = elementOf(m_dimension, "QOBOstPMIDimension::GetType");
    mainType = static_cast<QOBOstPMIDimensionMainType>(dimension.mainType);
    subType = static_cast<QOBOstPMIDimensionSubType>(dimension.subType);
    calloutFeatureAnnotationType = static_cast<QOBOstPMICalloutFeatureAnnotationType>(
        dimension.calloutFeatureAnnotationType);
}

void QOBOstPMIDimension::GetCoordValue(double& x, double& y, double& z) const {
    const auto& coord = elementOf(m_dimension, "QOBOstPMIDimension::GetCoordValue").coord;
    x = coord[0];
    y = coord[1];
    z = coord[2];
}

// The value is handed out as stored, in the unit written beside it; no conversion or rounding to
// the precision happens here, so the caller applies both.
void QOBOstPMIDimension::GetValue(double& value, QOBOstPMIUnit& unit, std::int32_t& valuePrecision) const {
    const ostrel::model::PmiDimension& dimension = elementOf(m_dimension, "QOBOstPMIDimension::GetValue");
    value = dimension.value;
    unit = static_cast<QOBOstPMIUnit>(dimension.unit);
    valuePrecision = dimension.valuePrecision;
}

void QOBOstPMIDimension::GetTolerancePrecisionValue(std::int32_t& precision) const {
    precision = elementOf(m_dimension, "QOBOstPMIDimension::GetTolerancePrecisionValue").tolerancePrecision;
}

// Numerical and alphanumerical tolerances are separate optional fields, so a false here does not
// rule out the other kind. Upper and lower come together: either both arguments are written or
// neither is.
bool QOBOstPMIDimension::GetNumericalTolerances(double& upper, double& lower) const {
    const auto& tolerances = elementOf(m_dimension, "QOBOstPMIDimension::GetNumericalTolerances").numericalTolerances;
    if (!tolerances) return false;
    upper = tolerances->upper;
    lower = tolerances->lower;
    return true;
}

// The textual counterpart, with the same rule that both texts are written or none; they are
// widened from UTF-8 on each call.
bool QOBOstPMIDimension::GetAlphanumericalTolerances(QOBOstWString& upper, QOBOstWString& lower) const {
    const auto& tolerances =
        elementOf(m_dimension, "QOBOstPMIDimension::GetAlphanumericalTolerances").alphanumericalTolerances;
    if (!tolerances) return false;
    upper = ostrel::quarn::utf8ToWide(tolerances->upper);
    lower = ostrel::quarn::utf8ToWide(tolerances->lower);
    return true;
}

// The note is returned as a text object built with the shared source, not as a plain string, so it
// is read through its own getters.
QOBOstPMIText QOBOstPMIDimension::GetNote() const {
    return QOBOstPMIText(m_source, elementOf(m_dimension, "QOBOstPMIDimension::GetNote").note);
}

bool QOBOstPMIDimension::GetHoleCalloutAlphanumericalValue(QOBOstWString& value) const {
    // The stored value and the caller's argument both go to the shared helper answer, whose result
    // is returned, in place of the test and copy written out for the tolerances.
    return answer(elementOf(m_dimension, "QOBOstPMIDimension::GetHoleCalloutAlphanumericalValue").holeCalloutValue,
                  value);
}

// Kept apart from GetValue, which does not consult this field, so a caller that wants to show the
// substitute has to ask for it as well.
bool QOBOstPMIDimension::GetFakeNumericalValue(double& value) const {
    return answer(elementOf(m_dimension, "QOBOstPMIDimension::GetFakeNumericalValue").fakeNumericalValue, value);
}

bool QOBOstPMIDimension::GetFakeAlphanumericalValue(QOBOstWString& value) const {
    return answer(elementOf(m_dimension, "QOBOstPMIDimension::GetFakeAlphanumericalValue").fakeAlphanumericalValue,
                  value);
}

bool QOBOstPMIDimension::IsDriving() const { return elementOf(m_dimension, "QOBOstPMIDimension::IsDriving").driving; }

// The ends are two-dimensional, unlike the three numbers of GetCoordValue. Each end has its own
// arrow symbol, while one flag covers both.
void QOBOstPMIDimension::GetDimensionLine(float start[2], float end[2], QOBOstPMIArrowSymbol& arrowStart,
                                          QOBOstPMIArrowSymbol& arrowEnd, bool& symbolOutside) const {
    const auto& line = elementOf(m_dimension, "QOBOstPMIDimension::GetDimensionLine").dimensionLine;
    ostrel::quarn::detail::copyTo(line.start, start);
    ostrel::quarn::detail::copyTo(line.end, end);
    arrowStart = static_cast<QOBOstPMIArrowSymbol>(line.arrowStart);
    arrowEnd = static_cast<QOBOstPMIArrowSymbol>(line.arrowEnd);
    symbolOutside = line.symbolOutside;
}
