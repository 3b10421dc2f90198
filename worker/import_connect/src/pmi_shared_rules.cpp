// What every PMI converter shares: names and ids, display properties, note texts.
#include "import_connect/named_attribute_text.h"
#include "import_connect/pmi_converters.h"
#include "import_connect/pmi_display_plane.h"
#include "ostrel/pmi/pmi_values.h"

namespace zqk::ostrel::connect {

// The number is used before the counter moves on: a counter at 7 gives pmi_7 and is left at 8.
std::wstring nextPmiId(std::uint64_t& counter) { return L"pmi_" + std::to_wstring(counter++); }

// The id falls back on the name, and the name on a generated one, so an object with neither
// attribute gets the same text, such as pmi_7, for both. The counter moves only when the name is
// missing.
void applyNameAndId(std::uint64_t& counter, const ENTITY* source, ExcPMIObject& object) {
    std::wstring name = readNamedAttributeText(source, "ATTRIB_XTESK_NAME");
    if (name.empty()) name = nextPmiId(counter);
    std::wstring id = readNamedAttributeText(source, "ATTRIB_XTESK_ID");
    // This has to come before the name is moved away below, since the id may be a copy of it.
    object.setId(id.empty() ? name : std::move(id));
    object.setName(std::move(name));
}

void applyDisplayProperties(const ENTITY* carrier, ExcPMIAnnotation* annotation) {
    if (!carrier || !annotation) return;
    const QOBXPMI_DISPLAY_PROPERTIES* properties = displayPropertiesOf(carrier);
    if (!properties) return;
    // Position, depth and leader points all go through this one frame, which keeps them aligned
    // with each other.
    const DisplayPlaneFrame frame = displayPlaneFrame(properties);
    const QOBposition point = properties->get_disp_pt();
    annotation->setPosition(frame.project(point));
    annotation->setZDepth(frame.depth(point));
    annotation->setOrientation(ExcPMIAnnotation::EOrientation{0});
    for (const auto& leader : properties->get_leaders()) {
        if (!leader) continue;
        auto exchange = std::make_shared<ExcPMILeader>();
        exchange->addPoint(frame.project(leader->get_head_pt()));
        exchange->addPoint(frame.project(leader->get_tail_pt()));
        annotation->addLeader(std::move(exchange));
    }
}

std::shared_ptr<ExcPMIText> convertNoteText(const QOBXPMI_NOTE* note) {
    if (!note) return nullptr;
    auto text = std::make_shared<ExcPMIText>();
    // Building a wstring from a null pointer is undefined, so a missing note becomes an empty
    // text.
    const auto orEmpty = [](const wchar_t* value) { return std::wstring(value ? value : L""); };
    text->setUpperString(orEmpty(note->GetUpperNote()));
    text->setLowerString(orEmpty(note->GetLowerNote()));
    text->setBeforeString(orEmpty(note->GetBeforeNote()));
    text->setAfterString(orEmpty(note->GetAfterNote()));
    text->setPrefixString(orEmpty(note->GetPrefixNote()));
    text->setSuffixString(orEmpty(note->GetSuffixNote()));
    // Unlike the six texts above, a missing below note leaves the string unset instead of setting
    // it to empty.
    if (const wchar_t* below = note->GetBelowNote()) text->setBelowString(below);
    return text;
}

}  // namespace zqk::ostrel::connect
