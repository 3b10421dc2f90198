/*
 * Gives export tests a fixture and the pieces they build with. ExportFolder resets the failure
 * script and the delays, which live outside the test object, before and after a test, and compares
 * the kernel's count of live entities between the two ends. failureAt and scriptFailures prepare
 * calls that fail; bytesOf, referenceWithId and partOf look into what was written. SampleStructure
 * fills a whole product structure in its constructor, from references through misc data and
 * instances to the root.
 */
#pragma once
// What the export side's tests share: a folder with the kernel's modeller on the test's
// thread, clean scripts and delays, the kernel's live entities back at their start, and a
// sample structure handed to the engine as an exporter hands it.
#include "ostrel/quarn/all.h"
#include "ostrel/test_delays.h"
#include "ostrel/test_export_script.h"
#include "quarn_test_support.h"

#include <tesk/kernel_file.h>
#include <tesk/test_builder.h>
#include <tesk/test_hooks.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quarn_test {

namespace om = ostrel::model;

class ExportFolder : public EngineFolder {
protected:
    void SetUp() override {
        EngineFolder::SetUp();
        ostrel::testing::clearExportScript();
        ostrel::testing::clearDelays();
        m_liveAtStart = tesk::testing::liveEntityCount();
    }
    void TearDown() override {
        ostrel::testing::clearExportScript();
        ostrel::testing::clearDelays();
        // The kept boxes are alive until here and would be counted as left behind, so they go
        // before the count is compared. The modeller, a member, still exists at this point because
        // the fixture is destroyed after TearDown.
        m_keep.clear();
        EXPECT_EQ(tesk::testing::liveEntityCount(), m_liveAtStart) << "kernel entities left alive";
        EngineFolder::TearDown();
    }

    // Boxes kept until the test ends, deleted by it.
    ENTITY_LIST boxes(std::initializer_list<double> sizes) {
        // The caller gets a list by value, but the entities stay owned by the entry in m_keep: a
        // test must not delete them, or they would be deleted twice.
        auto kept = std::make_shared<OwnedEntities>();
        for (double size : sizes) kept->list.add(tesk::testing::makeBox(size));
        m_keep.push_back(kept);
        return kept->list;
    }

    fs::path path(const std::string& name) const { return m_folder / name; }
    QOBOstWString target(const std::string& name) const { return QOBOstWString(wide(path(name))); }

    // Names of the folder's entries: what a write left behind.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder)) names.push_back(entry.path().filename().string());
        // directory_iterator gives no fixed order, so the names are sorted before a test compares
        // them. Subfolders are listed by name, not entered.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    struct OwnedEntities {
        ENTITY_LIST list;
        ~OwnedEntities() { api_del_entity_list(list); }
    };
    // Declared ahead of m_keep and so destroyed after it: boxes still kept then are deleted while
    // the modeller exists.
    tesk::testing::ModellerScope m_modeller;
    std::vector<std::shared_ptr<OwnedEntities>> m_keep;
    std::size_t m_liveAtStart = 0;
};

// A scripted failure of the call, with texts that name it.
inline om::ScriptFailure failureAt(const std::string& call, std::int32_t errorId = 3101) {
    om::ScriptFailure failure;
    failure.call = call;
    failure.errorId = errorId;
    failure.request = "Writing the output";
    failure.advice = "Try again";
    failure.diagnostic = "scripted at " + call;
    return failure;
}

inline void scriptFailures(std::vector<om::ScriptFailure> failures) {
    om::Script script;
    script.failures = std::move(failures);
    ostrel::testing::setExportScript(script);
}

inline std::string bytesOf(const fs::path& file) {
    // Binary, so line endings aren't translated. A file that can't be opened yields an empty
    // string, so check that the write succeeded before comparing two files.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The answer refers into model, so the model has to outlive it. An unknown id throws and fails the
// test, where partOf answers null.
inline const om::Reference& referenceWithId(const om::Model& model, std::uint32_t id) {
    for (const om::Reference& reference : model.structure.references) {
        if (reference.id == id) return reference;
    }
    throw std::runtime_error("no reference " + std::to_string(id));
}

inline const om::Part* partOf(const om::Model& model, std::uint32_t id) {
    for (const om::Part& part : model.parts) {
        if (part.reference == id) return &part;
    }
    return nullptr;
}

inline void place(QOBOstOutputPSInstance& instance, double x, double y, double z) {
    // A quarter turn about z. It isn't symmetric, so a writer that swaps rows and columns gives a
    // different matrix.
    const double matrix[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    const double translation[3] = {x, y, z};
    instance.SetInstancePositionMatrix(matrix, translation);
}

// "Top" (7) places "Bolt" (20) twice and "Sub" (9); "Sub" places "Bolt" once; the root
// places "Top". Bolt holds the given entities, a user group and a WCS; Top has a BIM group.
// Calls are made in the order `order` gives the steps (0 references, 1 instances, 2 the
// part, 3 the root) so that tests can change it.
struct SampleStructure {
    // Declared first, so it is destroyed last, after the references made on it.
    QOBOstOutputProductStructure structure;
    std::shared_ptr<QOBOstOutputPSReference> top;
    std::shared_ptr<QOBOstOutputPSReference> sub;
    std::shared_ptr<QOBOstOutputPSReference> bolt;
    QOBOstTeskOutputPart boltPart;

    // referencesBackwards creates the references as 20, 9, 7 instead of 7, 9, 20 and changes
    // nothing else, so a test can see whether the order of creation matters.
    explicit SampleStructure(const ENTITY_LIST& boltEntities, bool referencesBackwards = false) {
        structure.SetProductName(L"Sample");
        const auto make = [&](std::uint32_t id, const wchar_t* name) {
            auto reference = std::make_shared<QOBOstOutputPSReference>(structure, id);
            reference->SetName(name);
            reference->SetDefined(true);
            return reference;
        };
        if (referencesBackwards) {
            bolt = make(20, L"Bolt");
            sub = make(9, L"Sub");
            top = make(7, L"Top");
        } else {
            top = make(7, L"Top");
            sub = make(9, L"Sub");
            bolt = make(20, L"Bolt");
        }
        QOBOstMiscOutputAsmData topMisc;
        QOBOstMiscOutputBimProperties bim = topMisc.AddBimProperties();
        bim.SetName(L"Pset_Top");
        QOBOstMiscOutputBimProperty area = bim.AddBimProperty();
        area.SetName(L"Area");
        area.SetType(static_cast<QOBOstMiscPropertyType>(2));
        area.SetValue(L"12.5");
        top->SetOutputSubAsmLevelMiscData(topMisc);
        top->SetWorldOrientation(static_cast<QOBOstWorldOrientation>(2));

        // The three uses of Bolt each carry something different, colour and alpha here, hidden on
        // the second, suppressed on the third, so that a mix-up shows.
        QOBOstOutputPSInstance left(*bolt);
        left.SetName(L"Bolt_1");
        place(left, 1, 2, 3);
        left.SetRGBColor(65535, 0, 0);
        left.SetAlphaColor(32768);
        top->AddInstance(left);
        QOBOstOutputPSInstance right(*bolt);
        right.SetName(L"Bolt_2");
        right.SetHidden(true);
        top->AddInstance(right);
        QOBOstOutputPSInstance inner(*bolt);
        inner.SetName(L"Washer");
        inner.SetSuppressed(true);
        sub->AddInstance(inner);
        QOBOstOutputPSInstance subUse(*sub);
        subUse.SetName(L"Sub_G7");
        top->AddInstance(subUse);

        boltPart.SetPartEntities(boltEntities);
        QOBOstMiscOutputPartData misc;
        QOBOstMiscOutputUserProperties group = misc.AddUserProperties();
        group.SetName(L"Design");
        QOBOstMiscOutputUserProperty author = group.AddUserProperty();
        author.SetName(L"Author");
        author.SetType(static_cast<QOBOstMiscPropertyType>(1));
        author.SetValue(L"Ana \u00e9");
        QOBOstMiscOutputWCS wcs = misc.AddWCS();
        wcs.SetName(L"Work");
        // The same axes as the rows of the matrix in place: x cross y gives (0, 0, 1), which is z,
        // so the system is right-handed.
        const double origin[3] = {1, 2, 3}, x[3] = {0, 1, 0}, y[3] = {-1, 0, 0}, z[3] = {0, 0, 1};
        wcs.SetAxis(origin, x, y, z);
        wcs.SetColor(1, 2, 3, 4);
        wcs.MakeActive();
        wcs.MakeInvisible();
        wcs.SetLayerNumber(7);
        boltPart.SetOutputMiscData(misc);
        bolt->SetOutputPartData(boltPart);

        QOBOstOutputPSInstance root(*top);
        root.SetName(L"Top_1");
        structure.AddToRoot(root);
    }
};

}  // namespace quarn_test
