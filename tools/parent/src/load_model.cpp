/*
 * Builds a synthetic product of a chosen size in an ExportStreamBuilder: a tree of assemblies,
 * parts dealt out over its deepest level, and geometry, mechanical and visualization data for
 * them. Names, colours and positions are computed from indices and tags, with nothing random, so
 * one shape describes one content. If duplicates are wanted, a middle part, the last assembly and
 * the root get a second set of data tagged "second" after the "first" one, and the ids of that
 * part and assembly are returned with the model.
 */
#include "parent/load_model.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "parent/visualization_records.h"

namespace parent {
namespace {

constexpr zqk::ELengthUnitType kMillimetre = zqk::ELengthUnitType(4);

// Spreads an index over the 16-bit channel range: index 600 with factor 131 gives 78600 % 65536 =
// 13064. The product is formed in int and must fit there.
std::uint16_t channel(int index, int factor) { return static_cast<std::uint16_t>((index * factor) % 65536); }

// A tessellated square with a coloured face, placed beside the other parts.
std::shared_ptr<zqk::ExcVisualizationData> partVisualization(int part, int cells, const std::wstring& tag) {
    // The tag is part of the name and of both ids, so the first and second tessellation of one
    // part can be told apart.
    const std::wstring name = L"part " + std::to_wstring(part) + L" " + tag;
    const double size = cells * 0.5;  // steps of 0.5: exact in floats
    auto mesh = visu::grid({name + L" mech", name + L" id", name}, cells, size, 0, 0,
                           visu::color(visu::Rgb{channel(part, 131), channel(part, 257), channel(part, 521)}));
    auto node = visu::group(2, {visu::leaf(std::move(mesh))},
                            visu::attributes({}, visu::color(visu::Rgb{channel(part, 7), 0, 0}, 60000), false),
                            visu::transformation({1, 0, 0, 0, 1, 0, 0, 0, 1}, {static_cast<double>(part), 0, 0}));
    return visu::data(kMillimetre, {node});
}

// An outline of the assembly's place, with its name as a note.
std::shared_ptr<zqk::ExcVisualizationData> assemblyVisualization(std::size_t assembly, const std::wstring& tag) {
    const std::wstring name = L"assembly " + std::to_wstring(assembly) + L" " + tag;
    const auto at = static_cast<float>(assembly);
    // Four corners but five indices: the last one returns to corner 0 and closes the unit square.
    // Assembly 2 spans x = 2 to 3.
    auto outline = visu::wire(
        {name + L" mech", name + L" id", name},
        {visu::edge(name + L" edge", {at, 0, 0, at + 1, 0, 0, at + 1, 1, 0, at, 1, 0}, 1, {0, 1, 2, 3, 0})});
    // The link at the end repeats the id text given to the outline above, so the two have to
    // change together.
    auto note = visu::pmi({name + L" note mech", name + L" note id", name + L" note"},
                          {visu::text(name, zqk::ExcVector3d(at, 0, 0), zqk::ExcVector3d(1, 0, 0),
                                      zqk::ExcVector3d(0, 0, 1), *visu::font(L"Sans", 2, 2))},
                          {}, {visu::linkedElement(name + L" id")});
    return visu::data(
        kMillimetre, {visu::group(1, {visu::leaf(std::move(outline)), visu::leaf(std::move(note))},
                                  visu::attributes(visu::font(L"Sans", 2, 1), visu::color(std::nullopt, 100), false))});
}

std::shared_ptr<zqk::ExcMechanicalMiscData> partMisc(int part, const std::wstring& tag) {
    auto misc = std::make_shared<zqk::ExcMechanicalMiscData>();
    auto group = std::make_shared<zqk::ExcMiscPropertiesGroup>();
    group->setName(L"load " + tag);
    const auto addProperty = [&group](const std::wstring& name, const std::wstring& value) {
        zqk::ExcMiscProperty property;
        property.setName(name);
        property.setType(zqk::ExcMiscPropertyType(1));
        property.setValue(value);
        group->addProperty(std::move(property));
    };
    addProperty(L"index", std::to_wstring(part));
    addProperty(L"grade", tag);
    zqk::ExcMiscData groups;
    groups.addGroup(group);
    misc->setMiscData(std::move(groups));
    auto wcs = std::make_shared<zqk::ExcMiscWCS>();
    wcs->setName(L"wcs " + std::to_wstring(part) + L" " + tag);
    wcs->setOrigin(zqk::ExcVector3d(part, 0, 0));
    // Layer ids cycle through 0 to 7: part 9 gets layer 1.
    wcs->setLayerId(part % 8);
    misc->addWorldCoordinateSystem(wcs);
    return misc;
}

}  // namespace

LoadModel loadModel(const LoadModelShape& shape) {
    // Without branching the deepest level would be empty, and the modulo that picks a part's
    // assembly would divide by zero.
    if (shape.parts < 1 || shape.levels < 1 || shape.branching < 1 || shape.gridCells < 1)
        throw std::invalid_argument("a load model needs parts, levels, branching and cells");
    LoadModel model{ExportStreamBuilder(L"load model", false, kMillimetre), {}, 0, 0};
    ExportStreamBuilder& builder = model.builder;

    // Holds the assemblies of the level above, beginning with the root. Two levels with a
    // branching of 3 give 3 and then 9 assemblies, 12 in all.
    std::vector<std::uint64_t> level{ExportStreamBuilder::kRoot};
    for (int depth = 1; depth <= shape.levels; ++depth) {
        std::vector<std::uint64_t> next;
        for (std::uint64_t parentId : level)
            for (int b = 0; b < shape.branching; ++b) {
                // next.size() numbers the assemblies across the whole level, while b starts again
                // under each parent.
                const std::uint64_t assembly = builder.addAssembly(L"level " + std::to_wstring(depth) + L" sub " +
                                                                   std::to_wstring(next.size()));
                Placement placement;
                placement.y = static_cast<double>(b);
                placement.name = L"sub instance " + std::to_wstring(b);
                builder.addReference(parentId, assembly, placement);
                next.push_back(assembly);
                model.assemblies.push_back(assembly);
            }
        level = std::move(next);
    }

    for (int p = 0; p < shape.parts; ++p) {
        const std::uint64_t part = builder.addPart(L"part " + std::to_wstring(p), {1.0 + (p % 4) * 0.5});
        Placement placement;
        placement.x = p;
        placement.name = L"part instance " + std::to_wstring(p);
        placement.hasRGB = p % 3 == 0;
        placement.green = channel(p, 97);
        // Parts are dealt to the deepest assemblies in turn: with 4 of them, part 5 goes to
        // level[1].
        builder.addReference(level[static_cast<std::size_t>(p) % level.size()], part, placement);
        builder.addMechanicalData(part, partMisc(p, L"first"));
        builder.addBlockVisualization(part, partVisualization(p, shape.gridCells, L"first"));
    }
    for (std::size_t a = 0; a < model.assemblies.size(); ++a)
        builder.addBlockVisualization(model.assemblies[a], assemblyVisualization(a, L"first"));
    builder.addRootVisualization(visu::everyKind(L"root first", kMillimetre));

    if (shape.duplicates) {
        // Integer division picks the middle: 5 parts give index 2, a single part gives index 0.
        const int part = shape.parts / 2;
        model.duplicatedPart = builder.partIds()[static_cast<std::size_t>(part)];
        model.duplicatedAssembly = model.assemblies.back();
        builder.addGeometry(model.duplicatedPart, {3.0, 4.0});
        builder.addMechanicalData(model.duplicatedPart, partMisc(part, L"second"));
        // Twice the cells also means twice the edge length, because partVisualization derives the
        // size from the cell count.
        builder.addBlockVisualization(model.duplicatedPart, partVisualization(part, shape.gridCells * 2, L"second"));
        builder.addBlockVisualization(model.duplicatedAssembly,
                                      assemblyVisualization(model.assemblies.size() - 1, L"second"));
        builder.addRootVisualization(visu::everyKind(L"root second", kMillimetre));
    }
    return model;
}

}  // namespace parent
