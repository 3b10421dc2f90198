/*
 * Builds the PMI section as two annotation sets, one filled with views and captures and one hidden
 * and without either. Each view holds groups of six annotations, one of each kind, and each
 * annotation gets its shared fields before those of its kind. Ids are made from the view number
 * and the group number, and other places rebuild the same strings to refer to an annotation, so
 * both sides must change together. Every entity reference here carries the caller's instance path.
 */
#include "generator_sections.h"

namespace ostrel::model::detail {

// Some of the seven texts, a different few each time.
PmiText SectionMaker::text(std::size_t serial) {
    PmiText t;
    // Pointers to the seven optional members let one loop fill them by number; they point into the
    // local t and are used only while it lives.
    std::optional<std::string>* slots[] = {&t.after, &t.before, &t.below, &t.lower, &t.prefix, &t.suffix, &t.upper};
    for (std::size_t k = 0; k < 7; ++k) {
        // Serial 0 leaves out slots 0, 3 and 6 (after, lower, upper), serial 1 leaves out 2 and 5,
        // serial 2 leaves out 1 and 4, and serial 3 starts over. Three serials in a row therefore
        // show each text both present and absent.
        if ((serial + k) % 3 == 0) continue;
        std::string& value = slots[k]->emplace(std::to_string(k));
        value += "\\X2\\00B1\\X0\\";
    }
    return t;
}

// Fills the fields that all annotation kinds share and takes exactly one entity reference. The id
// must be unique within the section, since captures and datums refer to annotations by it.
void SectionMaker::annotation(PmiAnnotation& a, const std::string& id, const std::vector<std::string>& path) {
    a.id = id;
    a.name = "Annotation " + id;
    a.hidden = m_random.chance(10);
    // When positioning is left out, its three draws are skipped too, so the random numbers of
    // everything built later depend on this outcome.
    if (m_random.chance(70)) {
        a.positioning = PmiPositioning{
            {m_random.coordinate(), m_random.coordinate()}, m_random.between(0, 5), 45, -1.5f};
    }
    a.linkedElements.push_back(entity(path));
    a.leaders.push_back(
        {{{m_random.coordinate(), m_random.coordinate()}, {m_random.coordinate(), m_random.coordinate()}}});
}

PmiGdtRow SectionMaker::gdtRow(std::size_t serial) {
    PmiGdtRow row;
    row.zoneModifiers = {{m_random.between(0, 41), 0.05}, {m_random.between(0, 41), std::nullopt}};
    row.modDiaType = m_random.between(0, 5);
    row.rateUnit1 = 25;
    row.rateUnit2 = 100;
    row.toleranceMagnitude = 0.1 + static_cast<double>(serial);
    row.refinementTolerance = 0.01;
    // The label names the two datum references added below, A and B; keep them in step.
    row.refFrame.label = "A|B";
    PmiDatumRef ref;
    ref.label = "A";
    ref.text = text(serial);
    ref.modifiedDatums.push_back(
        {"datum-0", {{m_random.between(0, 41), 0.2}, {m_random.between(0, 41), std::nullopt}}});
    ref.modifiedDatums.push_back({"datum-1", {}});  // one without zone modifiers
    row.refFrame.datumRefs.push_back(std::move(ref));
    // The second reference has only its label, against the first with texts and modified datums.
    row.refFrame.datumRefs.push_back({"B", {}, {}});
    return row;
}

// Even views are shown and have an axis; odd ones are hidden and have none. A count of 0 gives a
// view without annotations.
PmiView SectionMaker::view(std::size_t v, std::size_t count, const std::vector<std::string>& path) {
    PmiView view;
    view.name = "View " + std::to_string(v);
    view.id = "pmi-view-" + std::to_string(v);
    view.hidden = v % 2 == 1;
    if (v % 2 == 0) view.axis = ViewAxis{{1, 2, 3}, {0, 1, 0}, {0, 0, 1}};
    for (std::size_t a = 0; a < count; ++a) {
        const std::string serial = std::to_string(v) + "-" + std::to_string(a);

        PmiNote note;
        annotation(note, "note-" + serial, path);
        note.flagNote = a % 2 == 0;
        note.noa = a % 2 == 1;
        for (int run = 0; run < 2; ++run) {
            // These values are matched to the members by position. Several neighbours are
            // booleans, so a member added or moved in the struct could shift them without a
            // compile error. The two runs take opposite values for the flags that depend on run.
            note.texts.push_back({"run \\X2\\2300\\X0\\" + std::to_string(run),
                                  "Arial",
                                  m_random.between(0, 9),
                                  run == 1,
                                  3.5f,
                                  run == 0,
                                  run == 1,
                                  a % 2 == 0,
                                  false,
                                  run == 1,
                                  1,
                                  0.25f,
                                  {0.5, 0.25, 0, 1}});
        }
        view.notes.push_back(std::move(note));

        PmiDatum datum;
        annotation(datum, "datum-" + serial, path);
        // Labels run from A to Z and then repeat: a of 26 gives A again.
        datum.label = std::string(1, static_cast<char>('A' + a % 26));
        // This is the id that the datum target of the same group receives just below.
        datum.datumTargetIds = {"target-" + serial};
        view.datums.push_back(std::move(datum));

        PmiDatumTarget target;
        annotation(target, "target-" + serial, path);
        target.label = "A1";
        target.targetType = m_random.between(0, 8);
        target.hasDiameter = a % 2 == 0;
        target.upperText = "\\X2\\2300\\X0\\5";
        target.lowerText = a % 2 == 0 ? "" : "A1";
        target.zonePoint1 = {m_random.coordinate(), 0, 0};
        target.zonePoint2 = {0, m_random.coordinate(), 0};
        view.datumTargets.push_back(std::move(target));

        PmiGdt gdt;
        annotation(gdt, "gdt-" + serial, path);
        gdt.toleranceType = m_random.between(0, 18);
        gdt.allAround = a % 2 == 0;
        // The note and the datum reference inside the row use the same serial, so they have the
        // same texts. The dimension's note uses a + 1 and so has a different selection: for a of
        // 0, this one lacks after, lower and upper, and that one lacks below and suffix.
        gdt.note = text(a);
        gdt.rows.push_back(gdtRow(a));
        view.gdts.push_back(std::move(gdt));

        PmiDimension dimension;
        annotation(dimension, "dimension-" + serial, path);
        // Even groups get a numerical dimension and odd ones an alphanumerical one, so no
        // dimension has both kinds of tolerance. Only the even branch draws random numbers.
        if (a % 2 == 0) {
            dimension.mainType = m_random.between(0, 6);
            dimension.subType = m_random.between(0, 27);
            // The range includes -1: between() takes below(20), which is 0 to 19, and adds -1.
            dimension.calloutFeatureAnnotationType = m_random.between(-1, 18);
            dimension.numericalTolerances = PmiPair<double>{0.1, -0.05};
            dimension.holeCalloutValue = "\\X2\\2300\\X0\\6 THRU";
            dimension.fakeNumericalValue = 12.5;
        } else {
            dimension.alphanumericalTolerances = PmiPair<std::string>{"H7", "g6"};
            dimension.fakeAlphanumericalValue = "REF";
        }
        dimension.coord = {m_random.real(), m_random.real(), 0};
        dimension.value = m_random.real();
        dimension.unit = m_random.between(0, 15);
        dimension.valuePrecision = 3;
        dimension.tolerancePrecision = 2;
        dimension.note = text(a + 1);
        dimension.driving = a % 2 == 0;
        dimension.dimensionLine = {
            {0, 0}, {m_random.coordinate(), 0}, m_random.between(0, 32), m_random.between(0, 32), a % 2 == 1};
        view.dimensions.push_back(std::move(dimension));

        PmiRoughness roughness;
        annotation(roughness, "roughness-" + serial, path);
        roughness.obtention = m_random.between(0, 4);
        roughness.applicability = m_random.between(0, 4);
        roughness.fields = {"Ra 1.6", "", "\\X\\B5m"};
        view.roughnesses.push_back(std::move(roughness));
    }
    return view;
}

PmiCapture SectionMaker::capture(std::size_t c, const std::vector<std::string>& path) {
    PmiCapture capture;
    capture.name = "Capture " + std::to_string(c);
    capture.id = "pmi-capture-" + std::to_string(c);
    capture.hidden = c % 2 == 0;
    capture.attributes = {c % 2 == 1, c == 0, "state " + std::to_string(c)};
    capture.camera.name = "Camera " + std::to_string(c);
    capture.camera.type = static_cast<std::int32_t>(1 + c % 3);
    // The eye looks along z at the origin, and up is y, at right angles to that, so the camera's
    // orientation is well defined.
    capture.camera.eye = {0, 0, 100};
    capture.camera.target = {0, 0, 0};
    capture.camera.up = {0, 1, 0};
    capture.camera.perspectiveViewAngle = 30;
    capture.camera.orthographicZoomFactor = 1.5f;
    if (c % 2 == 0) capture.clippingPlane = PmiClippingPlane{{0, 0, 5}, {0, 0, 1}};
    // These are the ids view() gives the first note and gdt of view 0, so they resolve only when
    // pmi() is called with a count of at least 1.
    capture.annotationIds = {"note-0-0", "gdt-0-0"};
    capture.constructedGeometry.push_back(entity(path));
    capture.bodies.push_back(entity(path));
    if (c % 2 == 0) capture.manageHideShow = true;
    return capture;
}

PmiData SectionMaker::pmi(std::size_t count, std::uint32_t reference, const std::vector<std::string>& path) {
    PmiData data;
    PmiAnnotationSet set;
    set.name = "Annotation set";
    set.standard = "ISO";
    set.reference = reference;
    // View 0 takes the requested count and view 1 a single group. With six references a group, two
    // a capture and one for the set, a count of 2 takes 12 + 6 + 4 + 1 = 23 references from the
    // cycle.
    set.views.push_back(view(0, count, path));
    set.views.push_back(view(1, 1, path));
    set.captures.push_back(capture(0, path));
    set.captures.push_back(capture(1, path));
    set.constructedGeometry.push_back(entity(path));
    data.sets.push_back(std::move(set));
    // A set with no views or captures, sharing the first set's reference, so readers meet empty
    // lists and a repeated reference.
    PmiAnnotationSet empty;
    empty.name = "Hidden set";
    empty.hidden = true;
    empty.reference = reference;
    data.sets.push_back(std::move(empty));
    return data;
}

}  // namespace ostrel::model::detail
