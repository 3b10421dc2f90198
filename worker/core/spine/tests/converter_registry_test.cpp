/*
 * Checks how converter prototypes are ordered, registered and found. The first tests use a local
 * PrototypeSet or the process-wide registry directly, and the last one registers through
 * StaticImporter objects whose lifetime decides what the registry holds. NamedImporter serves them
 * all as a converter with a chosen name and extension.
 */
#include "core/spine/converter_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zqk {
namespace {

// A converter whose formats and name come from its construction; instances count themselves.
class NamedImporter : public IImportConverter {
public:
    NamedImporter(std::wstring name = L"default", std::wstring extension = L"dflt")
        : m_name(std::move(name)), m_extension(std::move(extension)) {}
    std::wstring name() const override { return m_name; }
    FormatList formats() const override {
        // The null at the front of both lists makes a lookup step over missing formats. With an
        // empty extension the list holds nothing else.
        if (m_extension.empty()) return {nullptr};
        return {nullptr, std::make_shared<Format>(m_name, std::vector<std::wstring>{m_extension})};
    }
    std::optional<std::wstring> message() const override { return std::nullopt; }
    std::shared_ptr<IConverter> create() const override { return std::make_shared<NamedImporter>(m_name, m_extension); }
    void run(const ImportOptions&) override {}

private:
    std::wstring m_name;
    std::wstring m_extension;
};

// Turns the iteration order into names, so that one comparison checks both order and content.
std::vector<std::wstring> walk(const PrototypeSet<IImportConverter>& set) {
    std::vector<std::wstring> names;
    for (IImportConverter* prototype : set) names.push_back(prototype->name());
    return names;
}

TEST(PrototypeSet, WalksByPositionThenRegistrationAndKeepsNoDuplicates) {
    NamedImporter a(L"a"), b(L"b"), c(L"c"), d(L"d");
    PrototypeSet<IImportConverter> set;
    EXPECT_TRUE(set.insert(&c, 3));
    EXPECT_TRUE(set.insert(&a, 1));
    // Shares position 3 with c but is inserted after it, so it has to come after c in the walk.
    EXPECT_TRUE(set.insert(&d, 3));
    EXPECT_TRUE(set.insert(&b, 2));
    // The refused insert must not move a either: at position 7 it would be last in the walk below.
    EXPECT_FALSE(set.insert(&a, 7));
    EXPECT_FALSE(set.insert(nullptr, 0));
    EXPECT_EQ(walk(set), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
    EXPECT_TRUE(set.erase(&b));
    EXPECT_FALSE(set.erase(&b));
    EXPECT_EQ(walk(set), (std::vector<std::wstring>{L"a", L"c", L"d"}));
}

TEST(ConverterRegistry, EntriesAreCreatedOnFirstAccessAndAddRemoveAreIdempotent) {
    auto& registry = ConverterRegistry::instance();
    // The registry lives as long as the process, so each test that uses it takes interface numbers
    // of its own.
    constexpr int kInterface = 4101;
    EXPECT_TRUE(registry[kInterface].importers.empty());
    NamedImporter one(L"one", L"one");
    registry.addImporter(&one, kInterface, 1);
    registry.addImporter(&one, kInterface, 1);
    EXPECT_EQ(registry[kInterface].importers.size(), 1u);
    NamedImporter absent;
    // This importer was never added, so removing it must leave the other one in place.
    registry.removeImporter(&absent, kInterface);
    EXPECT_EQ(registry[kInterface].importers.size(), 1u);
    registry.removeImporter(&one, kInterface);
    EXPECT_TRUE(registry[kInterface].importers.empty());
    EXPECT_TRUE(registry[kInterface + 1].exporters.empty());
}

TEST(ConverterRegistry, FindConverterGivesAFreshInstanceOfTheFirstMatchInWalkOrder) {
    NamedImporter late(L"late", L"both"), early(L"early", L"both"), other(L"other", L"oth"), noFormats(L"none", L"");
    PrototypeSet<IImportConverter> set;
    set.insert(&late, 5);
    // Comes first in the walk but has only a null format, so the lookup has to go on past it.
    set.insert(&noFormats, 0);
    set.insert(&early, 1);
    set.insert(&other, 2);
    // The extension differs in case from the registered "both". Two importers match, and early
    // wins with position 1 over 5 although it was inserted later.
    auto found = ConverterRegistry::findConverter(set, L"C:\\x\\model.BOTH");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), L"early");
    // The result must be a new object, since the prototype itself is a local that the shared
    // pointer must not own.
    EXPECT_NE(found.get(), static_cast<IImportConverter*>(&early));
    auto again = ConverterRegistry::findConverter(set, L"model.both");
    EXPECT_NE(found, again);
    EXPECT_EQ(ConverterRegistry::findConverter(set, L"model.oth")->name(), L"other");
    EXPECT_EQ(ConverterRegistry::findConverter(set, L"model.unknown"), nullptr);
    EXPECT_EQ(ConverterRegistry::findConverter(set, L""), nullptr);
    EXPECT_EQ(ConverterRegistry::findConverter(PrototypeSet<IImportConverter>{}, L"model.both"), nullptr);
}

TEST(StaticImporter, RegistersAtItsPositionAndLeavesNoDanglingPointer) {
    constexpr int kInterface = 4201;
    // A reference taken outside the block, so the last check sees what the destructors left
    // behind.
    auto& importers = ConverterRegistry::instance()[kInterface].importers;
    {
        // Built first but at position 2, so the order below can only come from the positions and
        // not from the construction.
        StaticImporter<NamedImporter, kInterface, 2> second;
        StaticImporter<NamedImporter, kInterface, 1> first;
        ASSERT_EQ(importers.size(), 2u);
        EXPECT_EQ(*importers.begin(), static_cast<IImportConverter*>(&first));
        // create() makes the converter class itself, not the registration template.
        auto made = first.create();
        EXPECT_TRUE(dynamic_cast<NamedImporter*>(made.get()));
        EXPECT_FALSE((dynamic_cast<StaticImporter<NamedImporter, kInterface, 1>*>(made.get())));
    }
    EXPECT_TRUE(importers.empty());
}

}  // namespace
}  // namespace zqk
