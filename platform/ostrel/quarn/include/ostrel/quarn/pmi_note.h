#pragma once
// A note annotation with its text runs.
#include "ostrel/quarn/pmi_annotation.h"

#include <cstdint>
#include <memory>

namespace ostrel::model {
struct PmiNote;
struct PmiNoteText;
}  // namespace ostrel::model

// Stands in for the engine's note. Records nothing for tests.
class QOBOstPMINote : public QOBOstPMIAnnotation {
public:
    // One run of the note's text, copied from the file; the font type is the engine's number.
    struct Text {
        Text() = default;
        Text(const std::shared_ptr<const ostrel::quarn::detail::ReadOutSource>& source,
             const ostrel::model::PmiNoteText& run);

        QOBOstWString text;
        QOBOstWString fontName;
        std::int32_t fontType = 0;
        bool fixedPitch = false;
        float height = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeThrough = false;
        bool overline = false;
        float ratio = 0;
        float slant = 0;
        double red = 0;
        double green = 0;
        double blue = 0;
        double alpha = 0;
    };
    using TextIterator = QOBOstReadOutIterator<Text, ostrel::model::PmiNoteText>;

    QOBOstPMINote() = default;
    QOBOstPMINote(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                  const ostrel::model::PmiNote& note);

    bool IsFlagNote() const;
    bool IsNOA() const;
    TextIterator GetTextIterator() const;

private:
    const ostrel::model::PmiNote* m_note = nullptr;
};

using QOBOstPMINoteTextIterator = QOBOstPMINote::TextIterator;
using QOBOstPMINoteIterator = QOBOstReadOutIterator<QOBOstPMINote, ostrel::model::PmiNote>;
