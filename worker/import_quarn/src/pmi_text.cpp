/*
 * Copies the optional texts around a PMI value from the engine into a new record.
 */
#include "pmi_text.h"

#include "ostrel/quarn/pmi_data.h"

namespace zqk::ostrel::quarn {

std::shared_ptr<ExcPMIText> copyPMIText(const QOBOstPMIText& text) {
    auto record = std::make_shared<ExcPMIText>();
    // One buffer serves all the getters in turn. Its content is used only after a getter has
    // answered true, so a missing text does not pick up the previous one.
    QOBOstWString value;
    if (text.GetAfterString(value)) record->setAfterString(value.ToWChar());
    if (text.GetBeforeString(value)) record->setBeforeString(value.ToWChar());
    if (text.GetBelowString(value)) record->setBelowString(value.ToWChar());
    if (text.GetLowerString(value)) record->setLowerString(value.ToWChar());
    if (text.GetPrefixString(value)) record->setPrefixString(value.ToWChar());
    if (text.GetSuffixString(value)) record->setSuffixString(value.ToWChar());
    if (text.GetUpperString(value)) record->setUpperString(value.ToWChar());
    return record;
}

}  // namespace zqk::ostrel::quarn
