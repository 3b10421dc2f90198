// importPmi over 20,000 annotations on 200 display planes, beside a bare walk that reads the
// same attributes through the same getters into plain structs. No application runs, so
// importPmi builds the record and its envelope text but no queue takes it.
#include "import_connect/pmi_converters.h"
#include "import_connect/pmi_import.h"
#include "ostrel/pmi/pmi_test_builder.h"
#include "tesk/attributes.h"
#include "tesk/test_builder.h"
#include "zqk_api/envelope_text.h"
#include "zqk_api/exc/mechanical.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace ostrel::pmi::testing;

// Times the PMI import and its parts over one shared scene, which scene() builds once and keeps
// until the process ends. collectAndConvert() does the reading and converting for one benchmark
// and also supplies the views from which sentRecord() builds the record for the text-only
// benchmark. The bare walk goes over the same entities without the converters. Each benchmark
// counts 20,000 annotations per iteration, so the rates can be set side by side.
constexpr int kPlanes = 200;
constexpr int kAnnotations = 20000;

// One body whose faces carry the notes, a plane per hundred of them.
struct Scene {
    // Declared first so that the modeller is up before the body is made. It is also still up in
    // the destructor, whose body deletes the entities before any member goes.
    tesk::testing::ModellerScope modeller;
    ENTITY_LIST list;
    Scene() {
        BODY* body = tesk::testing::makeFaces(kAnnotations);
        for (int i = 0; i < kAnnotations; ++i) {
            // Annotations with the same i % kPlanes get bit-equal vectors, in steps of 1.8
            // degrees. So i = 0 and i = 200 share (1, 0, 0), although their points are (0, 1, 2)
            // and (200, 201, 202). The second vector, (0, 0, 1), is perpendicular to all of them.
            const double angle = 2.0 * 3.14159265358979 * (i % kPlanes) / kPlanes;
            auto* text = addText(body->faces()[static_cast<std::size_t>(i)], L"annotation text");
            text->data().display = displayAt(QOBposition(i, i + 1, i + 2),
                                             QOBvector(std::cos(angle), std::sin(angle), 0), QOBvector(0, 0, 1));
            nameWide(text, L"note", L"id");
        }
        list.add(body);
    }
    ~Scene() { api_del_entity_list(list); }
};

Scene& scene() {
    static Scene s;
    return s;
}

// The bare walk fills this by brace initialisation, so the order of the members must match the
// order of the values there.
struct PlainNote {
    std::wstring text;
    double point[3];
    double normal[3];
    double direction[3];
    std::size_t leaders;
};

void BM_ImportPmi(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // Starts again at 1 in each iteration, so every import begins from the same count.
        std::uint64_t counter = 1;
        zqk::ostrel::connect::importPmi(counter, &s.list, 1);
    }
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_ImportPmi)->Unit(benchmark::kMillisecond);

// importPmi's reading and converting without the record's envelope text: what the sending
// adds is the difference to BM_ImportPmi.
zqk::ostrel::connect::PmiViewTable collectAndConvert() {
    // The counter, the view count and the table are new in each call, so repeated calls start from
    // the same state.
    std::uint64_t counter = 1;
    ENTITY_LIST carriers;
    zqk::ostrel::connect::collectPmiEntities(scene().list, carriers);
    zqk::ostrel::connect::PmiViewTable table;
    std::int32_t views = 0;
    for (ENTITY* carrier : carriers) {
        // The view is picked from the carrier's attribute chain and dereferenced at once, so each
        // carrier must yield one.
        auto view = zqk::ostrel::connect::viewForDisplayPlane(table, views, carrier->attrib());
        zqk::ostrel::connect::convertNotes(counter, carrier, *view);
    }
    return table;
}

void BM_CollectAndConvert(benchmark::State& state) {
    // Builds the scene before the timed loop; otherwise the first iteration would pay for it when
    // this benchmark runs alone.
    scene();
    for (auto _ : state) {
        const zqk::ostrel::connect::PmiViewTable table = collectAndConvert();
        benchmark::DoNotOptimize(table.size());
    }
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_CollectAndConvert)->Unit(benchmark::kMillisecond);

void BM_BareWalk(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        // Grows from empty without a reserve, so its reallocations are part of the measured time.
        std::vector<PlainNote> notes;
        for (ENTITY* entity : s.list) {
            ENTITY_LIST faces;
            api_get_entities(entity, faces, 0x800402, 0);
            for (ENTITY* face : faces) {
                for (ATTRIB* a = face->attrib(); a; a = a->next()) {
                    // A face's chain may hold attributes of other kinds; this check is what makes
                    // the static_cast below valid.
                    if (!is_ATTRIB_QOBXPMI_TEXT(a)) continue;
                    const auto* text = static_cast<const ATTRIB_QOBXPMI_TEXT*>(a);
                    ATTRIB_GEN_NAME* name = nullptr;
                    ATTRIB_GEN_NAME* id = nullptr;
                    api_find_named_attribute(text, "ATTRIB_XTESK_NAME", name);
                    api_find_named_attribute(text, "ATTRIB_XTESK_ID", id);
                    // The two lookups do not go into the note, so these calls keep the compiler
                    // from treating their results as unused.
                    benchmark::DoNotOptimize(name);
                    benchmark::DoNotOptimize(id);
                    // Dereferenced without a check: the walk relies on Scene() having given each
                    // text its display data.
                    const QOBXPMI_DISPLAY_PROPERTIES* display = text->get_display_properties();
                    const QOBposition p = display->get_disp_pt();
                    const QOBvector n = display->get_disp_plane_normal();
                    const QOBvector d = display->get_primary_direction();
                    notes.push_back({text->get_wtext(),
                                     {p.x(), p.y(), p.z()},
                                     {n.x(), n.y(), n.z()},
                                     {d.x(), d.y(), d.z()},
                                     display->get_leaders().size()});
                }
            }
        }
        benchmark::DoNotOptimize(notes.data());
    }
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);

// The envelope text alone of the record importPmi sends, built once from the same views: what
// the sending costs at the least, whatever the record's text is written with.
std::shared_ptr<zqk::ExcBlockMechanicalData> sentRecord() {
    // The record is put together from the inside out: views into the set, the set into the PMI
    // data, the data into the record.
    const zqk::ostrel::connect::PmiViewTable table = collectAndConvert();
    auto set = std::make_shared<zqk::ExcPMIAnnotationSet>();
    set->setBlockId(1);
    set->setName(L"Default");
    for (const auto& [key, view] : table.views()) set->addView(view);
    auto data = std::make_shared<zqk::ExcPMIData>();
    data->addAnnotationSet(set);
    auto record = std::make_shared<zqk::ExcBlockMechanicalData>();
    record->setBlockId(1);
    record->setPMIData(data);
    return record;
}

void BM_SentRecordTextAlone(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the record is built once, outside the loop.
    static const auto record = sentRecord();
    std::size_t characters = 0;
    for (auto _ : state) {
        const std::wstring text = zqk::envelopeText(record);
        // Overwritten rather than summed, so the counter gives the size of one text in millions of
        // characters: 2,500,000 would show as 2.5.
        characters = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_mchars"] = static_cast<double>(characters) / 1e6;
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_SentRecordTextAlone)->Unit(benchmark::kMillisecond);

}  // namespace
