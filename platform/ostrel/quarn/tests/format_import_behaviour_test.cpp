/*
 * Writes small model files in many formats, imports them under a policy and checks that the
 * options of the file's own format decide what comes in. Each test is a table: a row holds a
 * function that writes options into a fresh QOBOstPolicy, and the loop imports with that policy
 * and compares ids, flags, paths or entities. modes, both and strategy build those functions, and
 * flaggedAssembly builds the model that two of the tests share. FormatImportBehaviour::import
 * keeps its result in m_result, so missingFiles speaks for the last import only.
 */
#include "ostrel/quarn/format_import_options.h"
#include "ostrel/quarn/input_product_structure.h"
#include "ostrel/quarn/policy.h"
#include "ostrel/quarn/product_structure_importer.h"
#include "ostrel/quarn/ps_import_result.h"
#include "ostrel/quarn/tesk_part_importer.h"
#include "ostrel/quarn/tesk_system.h"
#include "quarn_test_support.h"
#include "tesk/entity.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"
#include "tesk/test_hooks.h"

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace quarn_test;
using ostrel::model::Instance;
using ostrel::model::LineKind;
using ostrel::model::Model;
using ostrel::model::Reference;
using Ids = std::vector<std::uint32_t>;
using WritePolicy = std::function<void(QOBOstPolicy&)>;

template <class E>
E as(int value) {
    return static_cast<E>(value);
}

Instance placing(std::uint32_t target, std::string persistentId, bool hidden = false, bool suppressed = false) {
    Instance instance;
    instance.target = target;
    instance.persistentId = std::move(persistentId);
    instance.hidden = hidden;
    instance.suppressed = suppressed;
    return instance;
}

Reference reference(std::uint32_t id, std::string name, std::vector<Instance> instances = {}) {
    Reference ref;
    ref.id = id;
    ref.name = std::move(name);
    // Has to be read before the next line moves instances away. A reference that places nothing
    // counts as a part.
    ref.part = instances.empty();
    ref.instances = std::move(instances);
    return ref;
}

// The root "r" places assembly 1, which holds a plain part (a: 2), a hidden one (b: 3), a
// suppressed sub-assembly (c: 4, holding d: 5) and a plain part (e: 6). Configuration "Lite"
// hides e and suppresses a; "Deep" hides d, below the suppressed c.
Model flaggedAssembly(LineKind kind) {
    Model model;
    model.signature = ostrel::model::makeSignature(kind);
    ostrel::model::Structure& s = model.structure;
    s.references = {
        reference(1, "Top", {placing(2, "a"), placing(3, "b", true), placing(4, "c", false, true), placing(6, "e")}),
        reference(2, "Bolt"),
        reference(3, "Nut"),
        reference(4, "Sub", {placing(5, "d")}),
        reference(5, "Washer"),
        reference(6, "Pin")};
    s.roots = {placing(1, "r")};
    // Each entry is a name, the paths to hide and the paths to suppress. A path lists persistent
    // ids from the root instance down, so {"r", "c", "d"} goes through Top's c to the Washer in
    // Sub.
    s.configurations = {{"Lite", {{"r", "e"}}, {{"r", "a"}}}, {"Deep", {{"r", "c", "d"}}, {}}};
    return model;
}

// One template serves classes with different setters: each requires test keeps a call out where
// the class lacks that setter. For a class with a hidden mode only, a suppressed argument would be
// dropped silently.
template <class Options>
WritePolicy modes(int hidden, std::optional<int> suppressed = std::nullopt, const wchar_t* configuration = L"") {
    // Captures by value, but configuration is a pointer, so its text must outlive the function;
    // the string literals used here do.
    return [=](QOBOstPolicy& policy) {
        Options options = policy.GetOptions<Options>();
        if constexpr (requires { options.SetTranslateHiddenEntitiesMode({}); }) {
            options.SetTranslateHiddenEntitiesMode(as<QOBOstTranslateHiddenEntitiesModeType>(hidden));
        }
        if constexpr (requires { options.SetTranslateSuppressedEntitiesMode({}); }) {
            // Without a value the setter isn't called and the class's own default stands, which
            // isn't the same as passing 0.
            if (suppressed) {
                options.SetTranslateSuppressedEntitiesMode(as<QOBOstTranslateSuppressedEntitiesModeType>(*suppressed));
            }
        }
        if constexpr (requires { options.SetImportConfiguration(L""); }) {
            if (*configuration != L'\0') options.SetImportConfiguration(configuration);
        }
        policy.SetOptions(options);
    };
}

WritePolicy both(WritePolicy first, WritePolicy second) {
    return [=](QOBOstPolicy& policy) {
        // The order is the point: the rows for a Direct and kernel pair rely on second being
        // written last.
        first(policy);
        second(policy);
    };
}

class FormatImportBehaviour : public EngineFolder {
protected:
    // Answers the structure and leaves the result in m_result, where the next import replaces it.
    QOBOstInputProductStructure import(const fs::path& file, const QOBOstPolicy& policy) {
        QOBOstDocument document(wide(file));
        QOBOstInputProductStructure structure;
        m_result = QOBOstProductStructureImporter().ImportWithPolicy(policy, document, structure);
        return structure;
    }
    // Keeps the engine's order, and the tests compare whole vectors, so a change of order fails as
    // much as a wrong id.
    static Ids uniqueIds(const QOBOstInputProductStructure& structure) {
        Ids ids;
        for (std::size_t i = 0; i < structure.GetUniqueReferencesCount(); ++i)
            ids.push_back(structure.GetUniqueReference(i).GetUniqueID());
        return ids;
    }
    std::vector<std::string> missingFiles() const {
        std::vector<std::string> files;
        // The iterator starts before the first name: Next has to succeed before Current is read.
        for (QOBOstWStringIterator missing = m_result.GetMissingFileIterator(); missing.Next();)
            files.push_back(narrow(missing.Current()));
        return files;
    }

    QOBOstPSImportResult m_result;
};

struct LeaveOutCase {
    const char* name;
    LineKind kind;
    WritePolicy write;
    Ids unique;
};

// Mode 1 translates hidden (suppressed) instances, any other value leaves them out with what
// they place; a file reads the options of its own format only, and of a Direct and kernel pair
// the class written last. Formats whose options have no such mode keep everything.
TEST_F(FormatImportBehaviour, HiddenAndSuppressedInstancesFollowTheModesOfTheFilesFormat) {
    const Ids all{1, 2, 3, 4, 5, 6};
    // With hidden mode 2 instance b goes, and Nut (3) with it: 1, 2, 4, 5, 6 stay. With suppressed
    // mode 2 instance c goes and takes Sub (4) and the Washer inside it (5): 1, 2, 3, 6 stay. With
    // both, 1, 2, 6 are left.
    const LeaveOutCase cases[] = {
        {"no options", LineKind::GriveltAssembly, [](QOBOstPolicy&) {}, all},
        {"both translated", LineKind::GriveltAssembly, modes<QOBOstImportOptionsGrivelt>(1, 1), all},
        {"hidden left out", LineKind::GriveltAssembly, modes<QOBOstImportOptionsGrivelt>(2, 1), {1, 2, 4, 5, 6}},
        {"suppressed left out", LineKind::GriveltAssembly, modes<QOBOstImportOptionsGrivelt>(1, 2), {1, 2, 3, 6}},
        {"both left out", LineKind::GriveltAssembly, modes<QOBOstImportOptionsGrivelt>(3, 2), {1, 2, 6}},
        {"an out-of-table mode", LineKind::GriveltAssembly, modes<QOBOstImportOptionsGrivelt>(0, 0), {1, 2, 6}},
        {"another format's options", LineKind::GriveltAssembly, modes<QOBOstImportOptionsInventor>(2, 2), all},
        {"Direct written last",
         LineKind::GriveltAssembly,
         both(modes<QOBOstImportOptionsGrivelt>(1, 1), modes<QOBOstImportOptionsGriveltDirect>(2, 2)),
         {1, 2, 6}},
        {"kernel written last", LineKind::GriveltAssembly,
         both(modes<QOBOstImportOptionsGriveltDirect>(2, 2), modes<QOBOstImportOptionsGrivelt>(1, 1)), all},
        {"NX kernel", LineKind::Nx, modes<QOBOstImportOptionsNX>(2, 2), {1, 2, 6}},
        {"NX Direct last", LineKind::Nx,
         both(modes<QOBOstImportOptionsNX>(2, 2), modes<QOBOstImportOptionsNXDirect>(1, 1)), all},
        {"VELKOR V5", LineKind::VelkorV5Product, modes<QOBOstImportOptionsVelkorV5>(1, 2), {1, 2, 3, 6}},
        {"Creo", LineKind::CreoAssembly, modes<QOBOstImportOptionsCreo>(2, 2), {1, 2, 6}},
        {"Inventor", LineKind::Inventor, modes<QOBOstImportOptionsInventor>(2, 1), {1, 2, 4, 5, 6}},
        // These classes have a hidden mode only: suppressed instances always stay.
        {"Solid Edge", LineKind::SolidEdge, modes<QOBOstImportOptionsSolidEdgeDirect>(2), {1, 2, 4, 5, 6}},
        {"Parasolid", LineKind::ParasolidText, modes<QOBOstImportOptionsParasolid>(2), {1, 2, 4, 5, 6}},
        {"VELKOR V4", LineKind::VelkorV4, modes<QOBOstImportOptionsVelkorV4>(2), {1, 2, 4, 5, 6}},
        {"IGES", LineKind::Iges, modes<QOBOstImportOptionsIges>(2), {1, 2, 4, 5, 6}},
        {"JT, recorded only", LineKind::Jt, modes<QOBOstImportOptionsJT>(2), all},
    };
    for (const LeaveOutCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        const fs::path file = writeModel("set." + ostrel::model::defaultEnding(entry.kind),
                                         flaggedAssembly(entry.kind));
        QOBOstPolicy policy;
        entry.write(policy);
        const QOBOstInputProductStructure structure = import(file, policy);
        EXPECT_EQ(uniqueIds(structure), entry.unique);
        // The placing assembly lists only the instances that stay; references stay findable.
        std::set<std::uint32_t> placed;
        const QOBOstInputPSReference top = structure.GetReferenceFromId(1);
        for (std::size_t i = 0; i < top.GetInstancesCount(); ++i)
            placed.insert(top.GetInstance(i).GetReference().GetUniqueID());
        // The ids Top places directly. 5 isn't among them because Sub places it, so it is checked
        // on its own below.
        for (std::uint32_t id : {2u, 3u, 4u, 6u}) {
            const bool listed = std::find(entry.unique.begin(), entry.unique.end(), id) != entry.unique.end();
            EXPECT_EQ(placed.count(id) == 1, listed) << id;
        }
        // Washer leaves the unique list when c is left out, yet can still be fetched by its id.
        EXPECT_EQ(structure.GetReferenceFromId(5).GetUniqueID(), 5u);
        fs::remove(file);
    }
}

struct ConfigurationCase {
    const char* name;
    WritePolicy write;
    Ids unique;
    std::vector<std::pair<bool, bool>> topFlags;  // hidden, suppressed of Top's instances in order
};

// The configuration chosen marks the instances at the end of its paths hidden or suppressed;
// then the modes decide what stays. An unknown name leaves the file's own state.
TEST_F(FormatImportBehaviour, TheImportConfigurationChoosesAmongTheModelsConfigurations) {
    // "Lite" suppresses a and hides e, on top of the file's own hidden b and suppressed c. With
    // modes 2 and 2 that empties Top, so only id 1 is left and there are no flags. With 2 and 1
    // only b and e go, which leaves a, c and the Washer below c: 1, 2, 4, 5. "Deep" hides d, so 5
    // goes while the assembly holding it, 4, stays.
    const ConfigurationCase cases[] = {
        {"none",
         modes<QOBOstImportOptionsGrivelt>(1, 1),
         {1, 2, 3, 4, 5, 6},
         {{false, false}, {true, false}, {false, true}, {false, false}}},
        {"Lite, translated",
         modes<QOBOstImportOptionsGrivelt>(1, 1, L"Lite"),
         {1, 2, 3, 4, 5, 6},
         {{false, true}, {true, false}, {false, true}, {true, false}}},
        {"Lite, left out", modes<QOBOstImportOptionsGrivelt>(2, 2, L"Lite"), {1}, {}},
        {"Lite, hidden left out",
         modes<QOBOstImportOptionsGrivelt>(2, 1, L"Lite"),
         {1, 2, 4, 5},
         {{false, true}, {false, true}}},
        {"Deep, hidden left out",
         modes<QOBOstImportOptionsGrivelt>(2, 1, L"Deep"),
         {1, 2, 4, 6},
         {{false, false}, {false, true}, {false, false}}},
        {"unknown",
         modes<QOBOstImportOptionsGrivelt>(1, 1, L"Heavy"),
         {1, 2, 3, 4, 5, 6},
         {{false, false}, {true, false}, {false, true}, {false, false}}},
        {"the Direct class",
         modes<QOBOstImportOptionsGriveltDirect>(2, 1, L"Lite"),
         {1, 2, 4, 5},
         {{false, true}, {false, true}}},
    };
    // One file serves the whole table, so differences between rows come from the policy alone.
    const fs::path file = writeModel("set.grvasm", flaggedAssembly(LineKind::GriveltAssembly));
    for (const ConfigurationCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        QOBOstPolicy policy;
        entry.write(policy);
        const QOBOstInputProductStructure structure = import(file, policy);
        EXPECT_EQ(uniqueIds(structure), entry.unique);
        const QOBOstInputPSReference top = structure.GetRootInstance(0).GetReference();
        std::vector<std::pair<bool, bool>> flags;
        for (std::size_t i = 0; i < top.GetInstancesCount(); ++i) {
            bool hidden = false, suppressed = false;
            top.GetInstance(i).GetHidden(hidden);
            top.GetInstance(i).GetSuppressed(suppressed);
            flags.emplace_back(hidden, suppressed);
        }
        EXPECT_EQ(flags, entry.topFlags);
    }
}

// An assembly whose one part lives in a file of its own, written into the listed folders
// (below the assembly's folder; "" the assembly's own).
struct SearchCase {
    const char* name;
    LineKind kind;
    // A copy of the part file goes into each folder listed, so a row with two entries shows which
    // copy wins.
    std::vector<std::string> pinIn;
    std::function<void(QOBOstPolicy&, const fs::path& folder)> write;
    std::optional<std::string> foundIn;  // none: missing
};

// Rows name folders relative to the assembly because its path isn't known until the test runs; the
// answered function gets it as root.
template <class Options>
std::function<void(QOBOstPolicy&, const fs::path&)> strategy(std::string folders, int preference) {
    return [=](QOBOstPolicy& policy, const fs::path& root) {
        std::string text;  // each relative folder made absolute, empty items kept
        std::size_t begin = 0;
        // Runs while begin is at most the size, so that an empty item at the end is kept. ";;lib;"
        // gives two empty items, lib and a last empty one, so only lib changes and the three
        // separators stay. An empty string passes once and stays empty.
        while (begin <= folders.size()) {
            // find answers npos for the last item; min turns that into the end of the string.
            const std::size_t end = std::min(folders.find(';', begin), folders.size());
            const std::string item = folders.substr(begin, end - begin);
            text += (begin == 0 ? "" : ";") + (item.empty() ? item : (root / item).string());
            begin = end + 1;
        }
        Options options = policy.GetOptions<Options>();
        // A class with this setter takes folders only, so preference is ignored for it; the Creo
        // rows pass 0.
        if constexpr (requires { options.SetAlternatePSSearchPaths(L""); }) {
            options.SetAlternatePSSearchPaths(wide(text));
        } else {
            options.SetAssemblyPathSearchStrategy(wide(text), as<QOBOstAssemblyPathPrefType>(preference));
        }
        policy.SetOptions(options);
    };
}

void nothingWritten(QOBOstPolicy&, const fs::path&) {}

// Without options a part file is looked for beside the assembly only. Preference 1 tries the
// search folders in order, then the assembly's folder; 2 the assembly's folder first; any
// other the assembly's folder alone. Creo's alternate folders come after the assembly's.
TEST_F(FormatImportBehaviour, TheSearchPathAndPreferenceDecideWhereAPartFileIsFoundAndWhatIsMissing) {
    // With a copy beside the assembly and one in lib, preference 1 finds the one in lib and 2 the
    // one beside. With a copy in lib alone, 3 and 0 report it missing, since the folders aren't
    // searched. An empty folder list with 1 comes down to the assembly's folder.
    const SearchCase cases[] = {
        {"no options, beside", LineKind::Inventor, {""}, nothingWritten, ""},
        {"no options, elsewhere", LineKind::Inventor, {"lib"}, nothingWritten, std::nullopt},
        {"1, in both", LineKind::Inventor, {"", "lib"}, strategy<QOBOstImportOptionsInventor>("lib", 1), "lib"},
        {"1, beside only", LineKind::Inventor, {""}, strategy<QOBOstImportOptionsInventor>("lib", 1), ""},
        {"1, folders in order",
         LineKind::Inventor,
         {"lib", "other"},
         strategy<QOBOstImportOptionsInventor>("other;lib", 1),
         "other"},
        {"1, empty items", LineKind::Inventor, {"lib"}, strategy<QOBOstImportOptionsInventor>(";;lib;", 1), "lib"},
        {"2, in both", LineKind::Inventor, {"", "lib"}, strategy<QOBOstImportOptionsInventor>("lib", 2), ""},
        {"2, elsewhere", LineKind::Inventor, {"lib"}, strategy<QOBOstImportOptionsInventor>("lib", 2), "lib"},
        {"3, elsewhere", LineKind::Inventor, {"lib"}, strategy<QOBOstImportOptionsInventor>("lib", 3), std::nullopt},
        {"0, elsewhere", LineKind::Inventor, {"lib"}, strategy<QOBOstImportOptionsInventor>("lib", 0), std::nullopt},
        {"another format's", LineKind::Inventor, {"lib"}, strategy<QOBOstImportOptionsGrivelt>("lib", 1), std::nullopt},
        {"Grivelt", LineKind::GriveltAssembly, {"lib"}, strategy<QOBOstImportOptionsGrivelt>("lib", 1), "lib"},
        {"Solid Edge Direct",
         LineKind::SolidEdge,
         {"lib"},
         strategy<QOBOstImportOptionsSolidEdgeDirect>("lib", 2),
         "lib"},
        {"NX", LineKind::Nx, {"lib"}, strategy<QOBOstImportOptionsNX>("lib", 1), "lib"},
        {"VELKOR V5, no folders",
         LineKind::VelkorV5Product,
         {"lib"},
         strategy<QOBOstImportOptionsVelkorV5>("", 1),
         std::nullopt},
        {"Creo, in both", LineKind::CreoAssembly, {"", "lib"}, strategy<QOBOstImportOptionsCreo>("lib", 0), ""},
        {"Creo, elsewhere", LineKind::CreoAssembly, {"lib"}, strategy<QOBOstImportOptionsCreo>("lib", 0), "lib"},
    };
    for (const SearchCase& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::vector<ostrel::model::GeneratedFile> set = [&] {
            ostrel::model::GeneratorOptions options;
            options.kind = entry.kind;
            options.multiFile = true;
            options.parts = 1;
            options.depth = 2;
            options.sharedUses = 0;
            return ostrel::model::generateSet(options, "top");
        }();
        // The assembly's file is set[0] and the part's set[1]; the code below indexes both, hence
        // ASSERT.
        ASSERT_EQ(set.size(), 2u);
        const fs::path assembly = m_folder / "asm";
        ostrel::model::writeSet({set[0]}, assembly);
        for (const std::string& folder : entry.pinIn) ostrel::model::writeSet({set[1]}, assembly / folder);
        // Made even when the row puts nothing there, so a part is missed because its file is
        // absent, not because the folder is.
        fs::create_directories(assembly / "lib");
        fs::create_directories(assembly / "other");
        QOBOstPolicy policy;
        entry.write(policy, assembly);
        const QOBOstInputProductStructure structure = import(assembly / set[0].name, policy);

        const QOBOstInputPSReference pin = structure.GetUniqueReference(1);
        ASSERT_TRUE(pin.IsPart());
        // A missing part answers the path beside the assembly, hence the empty folder when foundIn
        // has no value.
        const fs::path expected = assembly / entry.foundIn.value_or("") / set[1].name;
        EXPECT_EQ(narrow(pin.GetDocument().GetPath()), expected.lexically_normal().string());
        // The missing list names one path, the one beside the assembly; the search folders that
        // were tried don't appear.
        EXPECT_EQ(missingFiles(), entry.foundIn ? std::vector<std::string>{}
                                                : std::vector<std::string>{(assembly / set[1].name).string()});
        if (entry.foundIn) {
            EXPECT_NO_THROW(pin.GetDocument().LoadedModel());
        } else {
            // The import itself goes through with a part missing; the error is raised only when
            // the part's model is asked for.
            EXPECT_EQ(raisedBy([&] { pin.GetDocument().LoadedModel(); }).GetErrorId(), ostrel::kFileNotFoundId);
        }
        m_result = {};
        // A copy left in lib would be found by a later row that expects it missing.
        fs::remove_all(assembly);
    }
}

// A document the caller makes for a whole file imports the part its first root instance places,
// unless the options of the file's format leave that instance out.
TEST_F(FormatImportBehaviour, APartImportOfAWholeFileLeavesOutAPartWhoseInstanceTheModesLeaveOut) {
    // Has to start before the box is made, and as the first local it ends after the others are
    // destroyed.
    tesk::testing::ModellerScope modeller;
    ASSERT_TRUE(modeller.ok());
    Model model;
    model.signature = ostrel::model::makeSignature(LineKind::ParasolidText);
    model.structure.references = {reference(7, "Block")};
    // The block's one use is hidden, so the hidden mode alone decides whether the part is
    // imported.
    model.structure.roots = {placing(7, "p", true)};
    ENTITY_LIST boxes;
    boxes.add(tesk::testing::makeBox(2.0));
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(api_save_entity_list_to_buffer(boxes, bytes).ok());
    // The bytes hold the box now, so the original can go; what the importer fills in later are
    // entities restored from the file.
    api_del_entity_list(boxes);
    model.parts.push_back({});
    model.parts.back().reference = 7;
    model.parts.back().bodies.push_back({ostrel::model::KernelData{bytes}});
    const QOBOstDocument document(wide(writeModel("block.x_t", model)));

    struct {
        const char* name;
        WritePolicy write;
        bool restored;
    } const cases[] = {
        {"no options", [](QOBOstPolicy&) {}, true},
        {"hidden translated", modes<QOBOstImportOptionsParasolid>(1), true},
        {"hidden left out", modes<QOBOstImportOptionsParasolid>(2), false},
        {"another format's", modes<QOBOstImportOptionsJT>(2), true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        QOBOstPolicy policy;
        entry.write(policy);
        ENTITY_LIST entities;
        const QOBOstPartImportResult result = QOBOstTeskPartImporter().ImportWithPolicy(policy, document, entities);
        EXPECT_EQ(entities.count() > 0, entry.restored);
        // The id is answered even where nothing was restored, so it doesn't show that geometry
        // came in; the entity count does.
        EXPECT_EQ(result.GetPartReferenceId(), 7u);
        // Called in each turn, also for an empty list, so that the count after the loop can be
        // zero.
        QOBOstTeskSystem::ReleasePartEntities(entities);
    }
    EXPECT_EQ(ostrel::testing::livePartEntities(), 0u);
}

}  // namespace
