/*
 * Gathers the PMI of one block's entities, converts it and sends it as a single mechanical data
 * object. collectPmiEntities picks the carriers, viewForDisplayPlane supplies a view for each
 * dimension or attribute carrier, and the converters fill that view, while captures go straight
 * into the annotation set. Views are added to the set only after all carriers are converted, when
 * it is known which stayed empty. The counter belongs to the caller, so its count can run on from
 * one block to the next.
 */
#include "import_connect/pmi_import.h"

#include "core/spine/handler.h"
#include "import_connect/pmi_converters.h"
#include "ostrel/pmi/pmi_attributes.h"
#include "ostrel/pmi/pmi_entities.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/log_line.h"

namespace zqk::ostrel::connect {
namespace {

// All six annotation lists have to be tested: a view holding only a kind left out here would be
// dropped before sending.
bool isEmpty(const ExcPMIAnnotationView& view) {
    return view.notes().empty() && view.datums().empty() && view.datumTargets().empty() && view.gdts().empty() &&
           view.dimensions().empty() && view.roughnesses().empty();
}

// Lies at the origin with u along x and v along y, and serves carriers for which no PMI attribute
// is found.
std::shared_ptr<ExcPMIAnnotationView> makeDefaultView() {
    auto view = std::make_shared<ExcPMIAnnotationView>();
    view->setName(L"Default View");
    view->setId(L"default_view");
    view->setOrigin(ExcVector3d(0, 0, 0));
    view->setVectorU(ExcVector3d(1, 0, 0));
    view->setVectorV(ExcVector3d(0, 1, 0));
    return view;
}

// Tests the same six kinds as hasPmiAttribute. The two lists have to agree, or a carrier collected
// there would find no attribute here and land in the default view.
const ATTRIB* firstPmiAttribute(const ENTITY* carrier) {
    for (const ATTRIB* a = carrier->attrib(); a; a = a->next()) {
        if (is_ATTRIB_QOBXPMI_TEXT(a) || is_ATTRIB_QOBXPMI_ROUGHNESS(a) || is_ATTRIB_QOBXPMI_DATUM(a) ||
            is_ATTRIB_QOBXPMI_DATUM_TARGET(a) || is_ATTRIB_QOBXPMI_GEOM_TOL(a) || is_ATTRIB_QOBXPMI_FLAGNOTE(a)) {
            return a;
        }
    }
    return nullptr;
}

}  // namespace

void importPmi(std::uint64_t& counter, ENTITY_LIST* entities, std::uint64_t blockId) {
    if (!entities) return;
    ENTITY_LIST carriers;
    collectPmiEntities(*entities, carriers);
    if (carriers.count() == 0) {
        LogLine(4) << "No PMI attributes found in entity list for block " << blockId;
        return;
    }
    LogLine(4) << "Found " << carriers.count() << " entities with PMI data for block " << blockId;

    auto data = std::make_shared<ExcPMIData>();
    auto set = std::make_shared<ExcPMIAnnotationSet>();
    set->setBlockId(blockId);
    set->setName(L"Default");
    set->setHidden(false);
    // Table and view counter are new for each call, so carriers share views only within one block.
    PmiViewTable table;
    std::int32_t viewCounter = 0;
    const auto defaultView = makeDefaultView();

    for (const ENTITY* carrier : carriers) {
        if (is_QOBXPMI_DIMENSION(carrier)) {
            // A dimension is an entity with display properties of its own, so it selects its view
            // itself.
            convertDimension(counter, carrier, *viewForDisplayPlane(table, viewCounter, carrier));
        } else if (is_QOBXPMI_CAPTURE(carrier)) {
            convertCapture(counter, carrier, *set);
        } else {
            // Every annotation of a carrier lands in the view of its first PMI attribute.
            const ATTRIB* first = firstPmiAttribute(carrier);
            ExcPMIAnnotationView& view = first ? *viewForDisplayPlane(table, viewCounter, first) : *defaultView;
            convertNotes(counter, carrier, view);
            convertFlagNotes(counter, carrier, view);
            convertDatums(counter, carrier, view);
            convertDatumTargets(counter, carrier, view);
            convertGdts(counter, carrier, view);
            convertRoughness(counter, carrier, view);
        }
    }

    // A view is requested before its converters run, so it can be left without annotations; such
    // views are not sent.
    for (const auto& [key, view] : table.views()) {
        if (!isEmpty(*view)) set->addView(view);
    }
    if (!isEmpty(*defaultView)) set->addView(defaultView);
    // Captures alone are enough for sending; only a set with neither views nor captures is
    // dropped.
    if (set->views().empty() && set->captures().empty()) return;

    data->addAnnotationSet(set);
    auto mechanical = std::make_shared<ExcBlockMechanicalData>();
    mechanical->setBlockId(blockId);
    mechanical->setPMIData(data);
    Handler::sendObject(mechanical);
    LogLine(4) << "Sent PMI data for block " << blockId << " (" << table.size() << " views, " << set->captures().size()
               << " captures)";
}

}  // namespace zqk::ostrel::connect
