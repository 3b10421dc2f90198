/*
 * Gives read access to one symmetry record of the model: its transform mode, an optional transform
 * and an optional linked element. Each getter fetches the record through elementOf, passing its
 * own name. The two bool getters return false when the record lacks the value and leave the
 * caller's output as it was.
 */
#include "ostrel/quarn/misc_symmetry.h"

#include "ostrel/model/model_misc.h"
#include "read_out_iterator_impl.h"

using ostrel::quarn::detail::elementOf;

template class QOBOstReadOutIterator<QOBOstMiscSymmetry, ostrel::model::Symmetry>;

// Keeps the address of the symmetry, not a copy, so the record must outlive the use of this
// handle.
QOBOstMiscSymmetry::QOBOstMiscSymmetry(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                                       const ostrel::model::Symmetry& symmetry)
    : m_source(std::move(source)), m_symmetry(&symmetry) {}

QOBOstMiscSymmetryTransformMode QOBOstMiscSymmetry::GetTransformMode() const {
    return static_cast<QOBOstMiscSymmetryTransformMode>(
        elementOf(m_symmetry, "QOBOstMiscSymmetry::GetTransformMode").transformMode);
}

bool QOBOstMiscSymmetry::GetTransform(double matrix[3][3], double translation[3]) const {
    const auto& transform = elementOf(m_symmetry, "QOBOstMiscSymmetry::GetTransform").transform;
    if (!transform) return false;
    for (std::size_t row = 0; row < 3; ++row) {
        // The model holds the matrix flat, row after row: row 1, column 2 comes from index 1 * 3 +
        // 2 = 5.
        for (std::size_t column = 0; column < 3; ++column) matrix[row][column] = transform->matrix[row * 3 + column];
        translation[row] = transform->translation[row];
    }
    return true;
}

bool QOBOstMiscSymmetry::GetLinkedElement(QOBOstEntity& element) const {
    const auto& linked = elementOf(m_symmetry, "QOBOstMiscSymmetry::GetLinkedElement").linkedElement;
    if (!linked) return false;
    element = m_source->entities.entity(*linked);
    return true;
}
