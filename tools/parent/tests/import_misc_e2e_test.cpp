// The misc-data wish through the real worker (zqk_ost): with it on, the product structure,
// its blocks and its block references carry their property groups (values decoded, names and
// units as the engine gives them) and the references their configuration names; with it off,
// none of them carries any.
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_runner.h"
#include "import_e2e_support.h"
#include "zqk_api/exc/product_structure.h"

namespace {

using namespace importe2e;
using ostrel::model::StructureMiscData;

// The escaped values the model carries and what the parent reads of them.
const std::map<std::string, std::wstring> kDecodedValues = {
    {"caf\\X\\E9", L"caf\u00e9"},
    {"\\X2\\00C4\\X0\\ 5", L"\u00c4 5"},
};

std::wstring decodedValue(const std::string& value) {
    const auto found = kDecodedValues.find(value);
    return found != kDecodedValues.end() ? found->second : mp::utf8ToWide(value);
}

// Escapes in names and units, which stay as they are: a BIM group of a user group's name
// (the user group comes first), a user group with an escaped name, an escaped property name.
void addEscapedNames(StructureMiscData& misc) {
    misc.bimProperties.push_back({"group-0", {{"Fl\\X\\E4che", 2, "\\X2\\00C4\\X0\\ 5", "m\\X2\\00B2\\X0\\", 1}}});
    misc.userProperties.push_back({"Gr\\X\\FCn", {{"Ma\\X\\DFe", 1, "caf\\X\\E9"}}});
}

// Every node of the structure gets escaped names; each instance a configuration name of its
// own, with an escape that stays.
void shapeMisc(Model& model) {
    ASSERT_TRUE(model.structure.misc);
    addEscapedNames(*model.structure.misc);
    for (auto& reference : model.structure.references) {
        ASSERT_TRUE(reference.misc);
        addEscapedNames(*reference.misc);
        for (auto& instance : reference.instances) {
            ASSERT_TRUE(instance.misc);
            addEscapedNames(*instance.misc);
            instance.misc->configurationName = "Konfig-\\X\\E4-" + instance.persistentId.value_or("");
        }
    }
    for (auto& root : model.structure.roots) {
        ASSERT_TRUE(root.misc);
        addEscapedNames(*root.misc);
        root.misc->configurationName = "Konfig-\\X\\E4-" + root.persistentId.value_or("");
    }
}

struct Property {
    std::wstring name;
    std::wstring value;
    std::wstring unit;
    bool operator==(const Property&) const = default;
};

void PrintTo(const Property& p, std::ostream* out) {
    *out << mp::wideToAnsi(p.name) << "=" << mp::wideToAnsi(p.value) << "[" << mp::wideToAnsi(p.unit) << "]";
}

struct Group {
    std::wstring name;
    bool bim = false;
    std::vector<Property> properties;
    bool operator==(const Group&) const = default;
};

void PrintTo(const Group& group, std::ostream* out) {
    *out << (group.bim ? "BIM " : "user ") << mp::wideToAnsi(group.name) << " {";
    for (const auto& p : group.properties) {
        *out << " ";
        PrintTo(p, out);
    }
    *out << " }";
}

// The groups a node's misc data gives, in the order the parent reads them: by name, a user
// group before a BIM group of the same name, and the properties of each by name.
std::vector<Group> expectedGroups(const StructureMiscData& misc) {
    std::vector<Group> groups;
    for (const auto& user : misc.userProperties) {
        Group group{mp::utf8ToWide(user.name), false, {}};
        for (const auto& p : user.properties)
            group.properties.push_back({mp::utf8ToWide(p.name), decodedValue(p.value), L""});
        groups.push_back(std::move(group));
    }
    for (const auto& bim : misc.bimProperties) {
        Group group{mp::utf8ToWide(bim.name), true, {}};
        for (const auto& p : bim.properties)
            group.properties.push_back({mp::utf8ToWide(p.name), decodedValue(p.value), mp::utf8ToWide(p.unit)});
        groups.push_back(std::move(group));
    }
    for (auto& group : groups)
        std::stable_sort(group.properties.begin(), group.properties.end(),
                         [](const Property& a, const Property& b) { return a.name < b.name; });
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.name != b.name ? a.name < b.name : !a.bim && b.bim;
    });
    return groups;
}

std::vector<Group> receivedGroups(const zqk::ExcMiscData& misc) {
    std::vector<Group> groups;
    for (const auto& received : misc.groups()) {
        Group group{received->name(), received->isBim(), {}};
        for (const auto& p : received->properties()) group.properties.push_back({p.name(), p.value(), p.unit()});
        groups.push_back(std::move(group));
    }
    return groups;
}

class ImportMiscE2e : public ::testing::TestWithParam<bool> {
protected:
    // The structure the one import of a TESK model with every section gave, and that model.
    std::shared_ptr<const zqk::ExcProductStructure> importStructure(bool miscWish, Model& written) {
        auto generator = ostrel::model::withEverySection({});
        generator.kind = LineKind::Tesk;
        generator.missingFiles = 0;
        generator.scriptCalls = 0;
        const auto file = writeModel(folder, generator, [&](Model& model) {
            shapeMisc(model);
            written = model;
        });
        ImportWorker worker(folder);
        auto options = ImportWorker::optionsFor(file);
        options->setMiscData(miscWish);
        const parent::ImportOutcome outcome = worker.import(options, false);
        EXPECT_TRUE(outcome.unreadable.empty());
        if (!outcome.result) {
            ADD_FAILURE() << "no result";
            return nullptr;
        }
        EXPECT_EQ(outcome.result->code, 1) << mp::wideToAnsi(outcome.result->message);
        const auto at = positions(outcome, L"ExcProductStructure");
        if (at.size() != 1) {
            ADD_FAILURE() << at.size() << " product structures";
            return nullptr;
        }
        return outcome.arrivals[at.front()].structure;
    }

    clitest::TestFolder folder{"zqk-import-misc-e2e"};
};

// Visits every block reference with the model instance it comes from: the roots, then each
// block's references.
template <class Visit>
void forEachReference(const zqk::ExcProductStructure& structure, const Model& model, Visit visit) {
    const auto& roots = structure.rootBlockReferences();
    ASSERT_EQ(roots.size(), model.structure.roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) visit(*roots[i], model.structure.roots[i]);
    for (const auto* reference : uniqueReferences(model)) {
        const auto block = structure.getBlockById(reference->id);
        ASSERT_TRUE(block) << "no block " << reference->id;
        const auto& references = block->blockReferences();
        ASSERT_EQ(references.size(), reference->instances.size()) << "block " << reference->id;
        for (std::size_t i = 0; i < references.size(); ++i) visit(*references[i], reference->instances[i]);
    }
}

TEST_P(ImportMiscE2e, TheStructureItsBlocksAndReferencesCarryTheirGroupsOnlyWithTheWish) {
    const bool miscWish = GetParam();
    Model model;
    const auto structure = importStructure(miscWish, model);
    ASSERT_TRUE(structure);
    const auto references = uniqueReferences(model);
    ASSERT_EQ(structure->blocks().size(), references.size());

    const auto expected = [&](const StructureMiscData& misc) {
        return miscWish ? expectedGroups(misc) : std::vector<Group>{};
    };
    EXPECT_EQ(receivedGroups(structure->miscData()), expected(*model.structure.misc)) << "structure";
    if (miscWish) {
        // The structure's groups written out once: name order, the user group before the BIM
        // group of its name, escapes decoded in values only.
        const std::vector<Group> groups = receivedGroups(structure->miscData());
        std::vector<std::pair<std::wstring, bool>> order;
        for (const auto& group : groups) order.emplace_back(group.name, group.bim);
        EXPECT_EQ(
            order,
            (std::vector<std::pair<std::wstring, bool>>{
                {L"Gr\\X\\FCn", false}, {L"bim", true}, {L"group-0", false}, {L"group-0", true}, {L"group-1", false}}));
        ASSERT_EQ(groups.size(), 5u);
        EXPECT_EQ(groups[0].properties, (std::vector<Property>{{L"Ma\\X\\DFe", L"caf\u00e9", L""}}));
        EXPECT_EQ(groups[3].properties, (std::vector<Property>{{L"Fl\\X\\E4che", L"\u00c4 5", L"m\\X2\\00B2\\X0\\"}}));
        ASSERT_FALSE(groups[2].properties.empty());
        EXPECT_EQ(groups[2].properties.front(), (Property{L"prop-0", L"caf\u00e9", L""}));
    }
    for (const auto* reference : references) {
        const auto block = structure->getBlockById(reference->id);
        ASSERT_TRUE(block) << "no block " << reference->id;
        EXPECT_EQ(receivedGroups(block->miscData()), expected(*reference->misc)) << "block " << reference->id;
    }
    std::size_t visited = 0;
    forEachReference(*structure, model, [&](const zqk::ExcBlockReference& received, const auto& instance) {
        ++visited;
        EXPECT_EQ(receivedGroups(received.miscData()), expected(*instance.misc)) << mp::wideToAnsi(received.name());
        EXPECT_EQ(received.configurationName(),
                  miscWish ? mp::utf8ToWide(instance.misc->configurationName) : std::wstring())
            << mp::wideToAnsi(received.name());
    });
    EXPECT_GT(visited, model.structure.roots.size()) << "references below the roots were checked too";
}

INSTANTIATE_TEST_SUITE_P(MiscWish, ImportMiscE2e, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

}  // namespace
