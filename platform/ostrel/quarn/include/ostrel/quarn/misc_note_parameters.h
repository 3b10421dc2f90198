#pragma once
// Note parameters of a part's misc data: a name and its parameters.
#include "ostrel/quarn/misc_property.h"
#include "ostrel/quarn/read_out_iterator.h"
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct NoteParameters;
}  // namespace ostrel::model

// Stands in for the engine's note parameters: a name and its parameters as properties.
// Records nothing for tests.
class QOBOstMiscNoteParameters {
public:
    QOBOstMiscNoteParameters() = default;
    QOBOstMiscNoteParameters(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                             const ostrel::model::NoteParameters& notes);

    QOBOstWString GetName() const;
    QOBOstMiscPropertyIterator GetParameterIterator() const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::NoteParameters* m_notes = nullptr;
};

using QOBOstMiscNoteParametersIterator = QOBOstReadOutIterator<QOBOstMiscNoteParameters, ostrel::model::NoteParameters>;
