#pragma once
// A symmetry of a part's misc data.
#include "ostrel/enums/misc_enums.h"
#include "ostrel/quarn/entity.h"
#include "ostrel/quarn/read_out_iterator.h"

#include <memory>

namespace ostrel::model {
struct Symmetry;
}  // namespace ostrel::model

// Stands in for the engine's symmetry: mode, transform and linked element as the file gives
// them. Records nothing for tests.
class QOBOstMiscSymmetry {
public:
    QOBOstMiscSymmetry() = default;
    QOBOstMiscSymmetry(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                       const ostrel::model::Symmetry& symmetry);

    // The file's number, also outside the enum's values.
    QOBOstMiscSymmetryTransformMode GetTransformMode() const;
    // Fills the matrix's rows and the translation and answers true when the symmetry has a
    // transform; otherwise leaves them alone.
    bool GetTransform(double matrix[3][3], double translation[3]) const;
    // False, leaving the handle alone, when the symmetry links no element.
    bool GetLinkedElement(QOBOstEntity& element) const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::Symmetry* m_symmetry = nullptr;
};

using QOBOstMiscSymmetryIterator = QOBOstReadOutIterator<QOBOstMiscSymmetry, ostrel::model::Symmetry>;
