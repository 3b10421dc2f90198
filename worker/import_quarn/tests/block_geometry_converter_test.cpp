// A part's geometry step: the save version its buffer is written in, the colour attributes an
// instance colour removes, and a save that fails.
#include "mechanical_parts.h"
#include "core/frame/encoding.h"
#include "tesk/modeller.h"
#include "tesk/test_hooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace zqk::ostrel::quarn {
namespace {

using ::ostrel::model::Instance;
using ::ostrel::model::Model;
using ::ostrel::model::Rgb16;

ImportOptions withSaveVersion(int version) {
    ImportOptions options;
    options.setTeskSaveVersion(version);
    return options;
}

// ---- save versions ----------------------------------------------------------------------

struct SaveVersionCase {
    const char* name;
    int wanted;
    // The version expected in the restored buffer, which differs from the wanted one when that is
    // too high or refused.
    int saved;
    bool refused;  // reported to the parent
};

// Both 40 and 12 end up as 33, but only 12 is reported: a version above the kernel's is lowered
// silently, while a refused one produces a message.
const SaveVersionCase kSaveVersions[] = {
    {"below", 25, 25, false}, {"oldest", 20, 20, false}, {"default", 31, 31, false},
    {"equal", 33, 33, false}, {"above", 40, 33, false},  {"refused", 12, 33, true},
};

class SaveVersion : public ::testing::TestWithParam<SaveVersionCase> {};

// Two parts are converted so that a refusal repeated for each part would show up as a second
// message or log line.
TEST_P(SaveVersion, EveryPartIsSavedInTheVersionAskedForOrTheKernels) {
    const SaveVersionCase& row = GetParam();
    MechanicalParts parts;
    parts.read(2, {}, withSaveVersion(row.wanted));
    // What an earlier command left on this thread must not count.
    ASSERT_TRUE(set_save_file_version(22, 0).ok());
    for (std::size_t i = 0; i < 2; ++i) {
        ImportedPart part = parts.importPart(i);
        parts.convert(part);
    }
    const MechanicalArrivals arrivals = parts.arrivals();
    ASSERT_EQ(arrivals.restored.size(), 2u);
    for (const auto& restored : arrivals.restored) {
        EXPECT_TRUE(restored.restored);
        EXPECT_EQ(restored.saveVersion, row.saved);
    }
    const std::wstring refusal = L"TESK save version " + std::to_wstring(row.wanted) +
                                 L" is refused by the kernel; parts are saved in version 33";
    EXPECT_EQ(arrivals.messages, row.refused ? std::vector<std::wstring>{refusal} : std::vector<std::wstring>{})
        << "reported once per import";
    EXPECT_EQ(parts.run.log.count(2, "is refused by the kernel"), row.refused ? 1u : 0u);
    // The refusal reaches the parent as a message, yet the importer's own collected message stays
    // empty, unlike after a failed save.
    EXPECT_FALSE(parts.importer.message()) << "a refused version is no failure of the command";
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveVersion, ::testing::ValuesIn(kSaveVersions),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- instance colours -------------------------------------------------------------------

// The first part (P) placed at the root, the second (Q) beside it; `shape` decides where the
// colours are. An assembly reference for nesting gets id 9000.
struct ColourCase {
    const char* name;
    // Edits the model after the test has cleared the colour of every root instance, so a case
    // starts with no root colour and adds just what it needs.
    std::function<void(Model&)> shape;
    std::optional<std::string> failingCall;  // its first call raises an engine error
    // True when the restored part must have no colour attributes left.
    bool removed;
};

Instance instanceOf(std::uint32_t target, std::optional<Rgb16> rgb = std::nullopt) {
    Instance instance;
    instance.target = target;
    instance.rgb = rgb;
    return instance;
}

constexpr Rgb16 kRed{65535, 0, 0};

// P sits only inside an assembly that the root places.
void nestP(Model& model, std::optional<Rgb16> rgb) {
    ::ostrel::model::Reference assembly;
    assembly.id = 9000;
    assembly.name = "holder";
    assembly.part = false;
    // The colour sits on the instance inside the assembly, while the root's instance of 9000 has
    // none. A check that looked at root instances alone would miss it.
    assembly.instances.push_back(instanceOf(model.parts[0].reference, rgb));
    model.structure.references.push_back(assembly);
    // Replaces the roots, so that P can be reached only through the assembly; Q stays directly at
    // the root.
    model.structure.roots = {instanceOf(9000), instanceOf(model.parts[1].reference)};
}

// In "colouredAfterUncoloured" P is placed twice, first plain and then red, so the check must go
// on past the first instance. "onlyAnotherBlock" colours Q alone, which must leave P's attributes
// in place. The last two cases do have a red instance of P, but the engine error cuts the check
// short and the attributes stay.
const ColourCase kColours[] = {
    {"noColourAnywhere", [](Model&) {}, std::nullopt, false},
    {"rootInstance", [](Model& m) { m.structure.roots[0].rgb = kRed; }, std::nullopt, true},
    {"nestedInstance", [](Model& m) { nestP(m, kRed); }, std::nullopt, true},
    {"nestedWithoutColour", [](Model& m) { nestP(m, std::nullopt); }, std::nullopt, false},
    {"colouredAfterUncoloured", [](Model& m) { m.structure.roots.push_back(instanceOf(m.parts[0].reference, kRed)); },
     std::nullopt, true},
    {"onlyAnotherBlock", [](Model& m) { m.structure.roots[1].rgb = kRed; }, std::nullopt, false},
    {"engineErrorEndsTheCheck", [](Model& m) { m.structure.roots[0].rgb = kRed; }, "QOBOstInputPSInstance::GetRGBColor",
     false},
    {"referenceLookupFails", [](Model& m) { nestP(m, kRed); }, "QOBOstInputPSReference::GetInstance", false},
};

class InstanceColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(InstanceColour, ColourAttributesGoExactlyWhenAnInstanceOfTheBlockHasRGB) {
    const ColourCase& row = GetParam();
    MechanicalParts parts;
    std::uint32_t p = 0;
    // The id of P's reference is taken from the model here, because the part is later imported by
    // reference and not by index.
    parts.read(2, [&](Model& model) {
        for (auto& instance : model.structure.roots) instance.rgb.reset();
        p = model.parts[0].reference;
        row.shape(model);
    });
    ImportedPart part = parts.importReference(p);
    // Armed only after the structure is read and the part imported, so that the error strikes
    // during the conversion.
    if (row.failingCall) ::ostrel::testing::failCall(*row.failingCall);
    parts.convert(part);

    const MechanicalArrivals arrivals = parts.arrivals();
    ASSERT_EQ(arrivals.restored.size(), 1u);
    // Shows that the part has a body; without faces, a count of zero colour attributes would prove
    // nothing.
    EXPECT_GT(arrivals.restored[0].faces, 0u);
    if (row.removed) EXPECT_EQ(arrivals.restored[0].colourAttributes, 0u);
    else EXPECT_GT(arrivals.restored[0].colourAttributes, 0u);
    if (row.failingCall) {
        ASSERT_EQ(arrivals.messages.size(), 1u);
        // A search with rfind from position 0 matches only at the start, so the text after the
        // error id's label is left open.
        EXPECT_EQ(arrivals.messages[0].rfind(L"Error checking reference/instance colors\nError id: ", 0), 0u)
            << mp::wideToAnsi(arrivals.messages[0]);
    } else {
        EXPECT_TRUE(arrivals.messages.empty());
    }
    // One letter per arrival, in order: M for a message, G for geometry, D for mechanical data.
    // The error puts a message in front but does not hold back the part.
    EXPECT_EQ(arrivals.sequence, row.failingCall ? "MGD" : "GD");
}

INSTANTIATE_TEST_SUITE_P(Cases, InstanceColour, ::testing::ValuesIn(kColours),
                         [](const auto& info) { return std::string(info.param.name); });

// Not an engine error: the check ends with what it found so far, logs it and reports nothing.
TEST(InstanceColourCheck, AStandardExceptionEndsTheCheckKeepingTheColours) {
    MechanicalParts parts;
    std::uint32_t p = 0;
    // Same model as the "rootInstance" case, where the attributes are removed, so their survival
    // here comes from the exception alone.
    parts.read(2, [&](Model& model) {
        for (auto& instance : model.structure.roots) instance.rgb.reset();
        p = model.parts[0].reference;
        model.structure.roots[0].rgb = kRed;
    });
    ImportedPart part = parts.importReference(p);
    ::ostrel::testing::failCallWithStandardError("QOBOstInputPSInstance::GetRGBColor");
    parts.convert(part);

    const MechanicalArrivals arrivals = parts.arrivals();
    ASSERT_EQ(arrivals.restored.size(), 1u);
    EXPECT_GT(arrivals.restored[0].colourAttributes, 0u);
    EXPECT_TRUE(arrivals.messages.empty());
    EXPECT_EQ(arrivals.sequence, "GD");
    // The log entry is the only trace of this exception, and it names the reference by its id.
    EXPECT_EQ(parts.run.log.count(3, "Could not determine instance colors for refId " + std::to_string(p)), 1u);
}

// ---- a save that fails ------------------------------------------------------------------

TEST(FailedSave, TheBlockComesWithoutGeometryButWithItsDataAndTheCommandSaysSo) {
    MechanicalParts parts;
    parts.read(2);
    ImportedPart failing = parts.importPart(0);
    ImportedPart saved = parts.importPart(1);
    // Armed once both parts are imported. The first save uses it up, so the order of the two
    // conversions below decides which part fails.
    tesk::testing::failCall("api_save_entity_list_to_buffer");
    parts.convert(failing);
    parts.convert(saved);

    const MechanicalArrivals arrivals = parts.arrivals();
    const std::wstring text = L"Failed to save TESK ENTITY_LIST into shared memory buffer (block id: " +
                              std::to_wstring(failing.blockId) + L")";
    // The failing part gives M and D with no G between them; the next part then gives the usual G
    // and D, so one failed save does not stop the import.
    EXPECT_EQ(arrivals.sequence, "MDGD");
    EXPECT_EQ(arrivals.messages, std::vector<std::wstring>{text});
    ASSERT_EQ(arrivals.mechanical.size(), 2u);
    EXPECT_EQ(arrivals.mechanical[0]->blockId(), failing.blockId);
    ASSERT_EQ(arrivals.geometries.size(), 1u);
    EXPECT_EQ(arrivals.geometries[0]->blockId(), saved.blockId);
    EXPECT_EQ(parts.run.log.count(2, mp::wideToAnsi(text)), 1u);
    // The command's result carries it: code 2.
    EXPECT_EQ(parts.importer.message(), text + L"\n");
    // Both lists wait for the main thread, the failed one too.
    EXPECT_EQ(parts.importer.queuedEntityLists(), 2u);
    // Releasing the queued lists must bring the live entity count to zero, which shows that the
    // failed part's entities are not leaked.
    parts.importer.releasePendingEntities();
    EXPECT_EQ(::ostrel::testing::livePartEntities(), 0u);
}

}  // namespace
}  // namespace zqk::ostrel::quarn
