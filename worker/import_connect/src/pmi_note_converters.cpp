/*
 * Converts text attributes and flag note attributes into exchange notes in the caller's view. Both
 * public functions use one template and differ only in the attribute kind they match and in the
 * flag they set.
 */
#include "import_connect/pmi_converters.h"
#include "ostrel/pmi/pmi_attributes.h"
#include "pmi_attribute_walk.h"

namespace zqk::ostrel::connect {
namespace {

template <class Kind>
void convertNoteKind(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view, int type,
                     bool (*kindTest)(const ENTITY*), bool flagNote) {
    // The match on the exact type keeps an attribute to one of the two functions, so it does not
    // become two notes.
    detail::forEachExactly<Kind>(carrier, type, kindTest, [&](const Kind& attribute) {
        auto note = std::make_shared<ExcPMINote>();
        if (flagNote) note->setFlagNote(true);
        applyNameAndId(counter, &attribute, *note);
        // A note without text is still added, with its name, id and display properties but no text
        // run.
        if (const wchar_t* text = attribute.get_wtext()) {
            ExcPMINote::Text run;
            run.setLabel(text);
            note->addText(std::move(run));
        }
        applyDisplayProperties(&attribute, note.get());
        // The note is moved into the view, so everything has to be set on it before this step.
        view.addNote(std::move(note));
    });
}

}  // namespace

void convertNotes(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view) {
    convertNoteKind<ATTRIB_QOBXPMI_TEXT>(counter, carrier, view, ATTRIB_QOBXPMI_TEXT_TYPE, is_ATTRIB_QOBXPMI_TEXT,
                                         false);
}

void convertFlagNotes(std::uint64_t& counter, const ENTITY* carrier, ExcPMIAnnotationView& view) {
    convertNoteKind<ATTRIB_QOBXPMI_FLAGNOTE>(counter, carrier, view, ATTRIB_QOBXPMI_FLAGNOTE_TYPE,
                                             is_ATTRIB_QOBXPMI_FLAGNOTE, true);
}

}  // namespace zqk::ostrel::connect
