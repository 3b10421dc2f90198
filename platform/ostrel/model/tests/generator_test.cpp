/*
 * Generates models from small sets of options and checks what comes out, mostly after a trip
 * through the writer and reader, so that the reader's limits apply to generated data as well. The
 * largest machinery is a census: it walks the model's types to learn which members can exist,
 * walks generated models to learn which do, and reports the gap. Both walks use the structs' own
 * member listing, so a member added there is asked for without a change here. The workplane test
 * also needs the kernel modeller running before it generates or restores bodies.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "tesk/attributes.h"
#include "tesk/kernel_file.h"
#include "tesk/test_builder.h"

namespace ostrel::model {
namespace {

// Counts levels along the longest chain below the first root: a reference with no instances is 1,
// an assembly one more than its highest target. For example, a root target that places an assembly
// that places a part gives 3. The structure must be free of cycles, since in a cycle the heights
// would grow on each pass and the loop would not end.
std::size_t depthOf(const Structure& s) {
    std::unordered_map<std::uint32_t, std::size_t> height;
    // References are listed before the assemblies that place them only for parts, so walk
    // until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (const Reference& ref : s.references) {
            std::size_t h = 1;
            for (const Instance& in : ref.instances) h = std::max(h, height[in.target] + 1);
            // A height not yet worked out reads as 0, so a target listed later first counts too
            // low; the change it makes when its own turn comes forces another pass that corrects
            // the assemblies above it.
            if (height[ref.id] != h) {
                height[ref.id] = h;
                changed = true;
            }
        }
    }
    return height[s.roots.at(0).target];
}

// The members of every struct of the model, each by its struct and name, with the first
// path that leads to it.
template <class T>
struct Unwrapped {
    using Type = T;
};
// Each specialization inherits from the one for its element type, so nested wrappers peel off
// together: an optional vector of structs ends at the struct.
template <class T>
struct Unwrapped<std::optional<T>> : Unwrapped<T> {};
template <class T>
struct Unwrapped<std::vector<T>> : Unwrapped<T> {};
template <class T, std::size_t N>
struct Unwrapped<std::array<T, N>> : Unwrapped<T> {};
// A visitor that accepts a member of any type, with or without bounds, used to ask at compile time
// whether a type has a member listing that can be called.
struct AnyMember {
    template <class M>
    void operator()(std::string_view, const M&, std::optional<Bounds> = std::nullopt) const {}
};
template <class T>
concept HasMembers = requires(const T& t, AnyMember& v) {
    T::members(t, v);
};
using MemberKey = std::pair<std::type_index, std::string>;

// Keys are the struct's type plus the member's name, so a struct reached by several paths is
// counted once, and emplace keeps the path found first for the failure text.
class MemberCensus {
public:
    std::map<MemberKey, std::string> members;

    // Every member the types can hold.
    template <class T>
    void declared(const std::string& path) {
        using U = typename Unwrapped<T>::Type;
        if constexpr (HasMembers<U>) {
            // Structs can contain themselves, as a scene node does through its children. Stopping
            // at a type already walked is what ends the recursion.
            if (!m_walked.insert(typeid(U)).second) return;
            // The empty probe is enough because the walk goes on by the type of each member, not
            // its value: an absent optional or an empty list is still entered.
            const U probe{};
            auto visit = [&](std::string_view name, const auto& member, std::optional<Bounds> = std::nullopt) {
                const std::string at = path + "." + std::string(name);
                members.emplace(MemberKey{typeid(U), std::string(name)}, at);
                declared<std::remove_cvref_t<decltype(member)>>(at);
            };
            U::members(probe, visit);
        }
    }

    // The members a model holds: optionals present, lists not empty.
    template <class T>
    void held(const T& value, const std::string& path) {
        // The order of these branches matters. Optionals are opened first, then lists, with
        // strings kept out because they too have begin and size and would be walked character by
        // character. Numbers, strings and enums fall through all the branches and end the walk.
        if constexpr (requires { value.has_value(); }) {
            if (value) held(*value, path);
        } else if constexpr (requires {
                                 value.begin();
                                 value.size();
                             } &&
                             !std::is_same_v<T, std::string>) {
            for (const auto& element : value) held(element, path);
        } else if constexpr (HasMembers<T>) {
            auto visit = [&](std::string_view name, const auto& member, std::optional<Bounds> = std::nullopt) {
                using M = std::remove_cvref_t<decltype(member)>;
                // A plain member counts as held whatever its value, an empty string included; an
                // optional has to be set, and a list needs at least one element.
                bool present = true;
                if constexpr (requires { member.has_value(); }) present = member.has_value();
                if constexpr (requires { member.empty(); } && !std::is_same_v<M, std::string>)
                    present = !member.empty();
                const std::string at = path + "." + std::string(name);
                if (present) members.emplace(MemberKey{typeid(T), std::string(name)}, at);
                // Going on into an absent optional or an empty list adds nothing, so no check of
                // present is needed here.
                held(member, at);
            };
            T::members(value, visit);
        }
    }

private:
    std::set<std::type_index> m_walked;
};

TEST(Generator, MakesTenThousandPartsTwentyLevelsDeepWithSharedPartsWithinTheLimits) {
    GeneratorOptions options;
    options.parts = 10'000;
    options.depth = 20;
    options.sharedUses = 500;
    options.meshFaces = 0;
    const Model model = generateSet(options).front().model;
    // Reading the text back puts the full-size model under the reader's checks of depth, ids and
    // targets, which looking at the generated model alone would skip.
    const Model back = readModel(writeModel(model));
    EXPECT_EQ(back.parts.size(), 10'000u);
    EXPECT_EQ(depthOf(back.structure), 20u);
    std::unordered_map<std::uint32_t, int> uses;
    for (const Reference& ref : back.structure.references) {
        for (const Instance& in : ref.instances) ++uses[in.target];
    }
    std::size_t shared = 0;
    // A part is shared when assemblies place its reference more than once. Root instances are left
    // out of the count.
    for (const Part& part : back.parts) shared += uses[part.reference] > 1 ? 1 : 0;
    EXPECT_GT(shared, 0u);
}

TEST(Generator, OneSeedGivesTheSameBytesAndAnotherSeedOthers) {
    GeneratorOptions options;
    options.parts = 20;
    options.depth = 5;
    options.pmi = options.misc = options.features = 1;
    const std::string first = writeModel(generateSet(options).front().model);
    // The second model comes from a separate call with the same options, so a generator that kept
    // random state from one call to the next would fail here.
    EXPECT_EQ(writeModel(generateSet(options).front().model), first);
    options.seed = 2;
    EXPECT_NE(writeModel(generateSet(options).front().model), first);
}

TEST(Generator, MultiFileSetNamesOnlyFilesItWroteEachOfTheRightKind) {
    // The process id keeps two runs at the same time from deleting each other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("ostrel_model_set_" + std::to_string(::getpid()));
    for (int k = 0; k < kLineKindCount; ++k) {
        const auto kind = static_cast<LineKind>(k);
        if (!hasPartFiles(kind)) continue;
        GeneratorOptions options;
        options.kind = kind;
        options.multiFile = true;
        options.parts = 5;
        // The folder is emptied for each kind, so a part file left by the kind before cannot stand
        // in for one this set failed to write.
        std::filesystem::remove_all(folder);
        const auto set = generateSet(options);
        const auto paths = writeSet(set, folder);
        std::set<std::string> written;
        // The first path is the main file, which is read below for the names it refers to; the
        // rest are the part files.
        for (std::size_t i = 1; i < paths.size(); ++i) written.insert(paths[i].filename().string());
        std::set<std::string> named;
        const Model main = readModelFile(paths.front());
        for (const Reference& ref : main.structure.references) {
            if (ref.file) named.insert(ref.file->text);
        }
        // Equal sets rule out both a name without a file and a file nobody names. Since a set
        // drops repeats, the count of 5 also shows that the five parts have different names.
        EXPECT_EQ(named, written) << lineKindName(kind);
        EXPECT_EQ(named.size(), 5u) << lineKindName(kind);
        for (const std::string& name : named) {
            const Model part = readModelFile(folder / name);
            EXPECT_EQ(part.signature.kind, partFileKind(kind));
            EXPECT_TRUE(acceptsFileName(formatOf(kind), name)) << name;
            EXPECT_EQ(std::filesystem::path(name).extension().string(), "." + partFileEnding(kind));
            EXPECT_EQ(part.parts.size(), 1u);
        }
    }
    std::filesystem::remove_all(folder);
}

TEST(Generator, LonePartIsWrappedUnderTheDummyNameTheModelPicks) {
    GeneratorOptions options;
    options.kind = LineKind::Step;
    // Depth 1 leaves the part with no assembly above it, which is the case that needs a wrapping
    // name.
    options.depth = 1;
    Model byProduct = generateSet(options).front().model;
    EXPECT_EQ(byProduct.structure.productName, kDummyProductName);
    ASSERT_EQ(byProduct.structure.roots.size(), 1u);
    // The dummy name moves from the product to the root instance, and the product name must then
    // be something else, so the two ways of wrapping can be told apart.
    options.wrapByInstanceName = true;
    Model byInstance = generateSet(options).front().model;
    EXPECT_EQ(byInstance.structure.roots.at(0).name, kDummyInstanceName);
    EXPECT_NE(byInstance.structure.productName, kDummyProductName);
}

// The bodies of a part's kernel data whose integer attribute "QOBATTRIB_WORKPLANE" is 1, the
// mark the worker's workplane filter reads; a look-alike mark counts as none.
int markedWorkplanes(const Part& part) {
    int marked = 0;
    for (const Body& body : part.bodies) {
        ENTITY_LIST list;
        // This has to be an EXPECT, because the fatal ASSERT forms return without a value and do
        // not compile in a function that returns int.
        EXPECT_TRUE(api_restore_entity_list_from_buffer(body.kernel.bytes.data(), body.kernel.bytes.size(), list).ok());
        for (ENTITY* entity = list.first(); entity; entity = list.next()) {
            ATTRIB_GEN_NAME* attribute = nullptr;
            if (api_find_named_attribute(entity, "QOBATTRIB_WORKPLANE", attribute).ok() && attribute) {
                // The cast gives null for an attribute that has the right name but another type,
                // and such a body adds 0 to the count.
                const auto* integer = dynamic_cast<const ATTRIB_GEN_INTEGER*>(attribute);
                marked += integer && integer->value() == 1;
            }
            api_del_entity(entity);
        }
    }
    return marked;
}

TEST(Generator, WithFourBodiesEveryPartHasOneWorkplaneMarkedAsTheEngineMarksIt) {
    // The modeller must be started before the first body is generated and stay up until the last
    // one is restored, so the scope object lives for the whole test.
    tesk::testing::ModellerScope modeller;
    ASSERT_TRUE(modeller.ok());
    GeneratorOptions options;
    options.kind = LineKind::SolidEdge;
    options.parts = 3;
    options.depth = 2;
    options.bodies = 4;
    const Model model = generateSet(options).front().model;
    ASSERT_EQ(model.parts.size(), 3u);
    for (const Part& part : model.parts) EXPECT_EQ(markedWorkplanes(part), 1) << "part of " << part.reference;
}

TEST(Generator, RootVisualizationHasNodesAtDepthFiveBelowADepthTwoTransformation) {
    GeneratorOptions options;
    options.rootVisualization = true;
    const Model model = generateSet(options).front().model;
    ASSERT_TRUE(model.rootVisualization.has_value());
    // Counts the children of depth-four nodes over all branches, with the nodes directly in the
    // scene taken as depth one.
    std::size_t depthFive = 0;
    for (const VisuNode& d1 : model.rootVisualization->scene)
        for (const VisuNode& d2 : d1.children)
            for (const VisuNode& d3 : d2.children)
                for (const VisuNode& d4 : d3.children) depthFive += d4.children.size();
    EXPECT_EQ(depthFive, 2u);
    // The second node at the same depth has no transformation, so both the moved and the unmoved
    // case are present in one scene.
    EXPECT_TRUE(model.rootVisualization->scene[0].children[0].transform.has_value());
    EXPECT_FALSE(model.rootVisualization->scene[0].children[1].transform.has_value());
}

// Each optional member of every struct present and each list filled somewhere, so the round
// trips and the fuzz seeds made from such models exercise every member of the description.
TEST(Generator, EverySectionHoldsEveryMemberOfTheDescription) {
    GeneratorOptions options;
    options.parts = 3;
    options.depth = 3;
    MemberCensus declared;
    declared.declared<Model>("$");
    // Shows that the walk reached a member of a nested struct. Without this, a walk that found
    // nothing would leave the loop below empty and the test would pass.
    ASSERT_TRUE(declared.members.count({typeid(MfgHoleThread), "threadPitch"}));
    MemberCensus held;
    // Both forms feed one census, so a member that occurs in just one of them still counts as
    // made.
    for (bool multiFile : {false, true}) {
        options.multiFile = multiFile;
        for (const GeneratedFile& file : generateSet(withEverySection(options))) held.held(file.model, "$");
    }
    for (const auto& [key, path] : declared.members) {
        // The loop goes on after a failure, so one run names all the missing members.
        if (!held.members.count(key)) ADD_FAILURE() << "never made: " << path;
    }
}

}  // namespace
}  // namespace ostrel::model
