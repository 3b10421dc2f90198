/*
 * Decides whether two sets of arrivals describe the same model as far as a road can carry it. Each
 * set becomes a Stream, which finds the product structure, gives the blocks it reaches a key by
 * path, and builds a value tree from them. On the way, content the road does not carry is left
 * out, lengths of structure and bodies become millimetres, and some lists are sorted so that their
 * order does not count. compareStreams then reports the first difference between the two trees.
 */
#include "parent/stream_comparison.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>

#include "comparison_tree.h"
#include "core/frame/encoding.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"
#include "zqk_api/units_scale.h"

namespace parent {
namespace {

using comparison::Value;
using Point = std::array<double, 3>;

constexpr zqk::ELengthUnitType kMillimetre = zqk::ELengthUnitType(4);
constexpr int kPmiNode = 10;
constexpr const char* kBody = "BODY";

// A length after a unit conversion: equal within the conversion's rounding.
Value length(double value) { return Value::ofNumber(value, 1e-9 * (1 + std::abs(value))); }

// One placement of a reference: p' = p * affine + translation (in millimetres).
struct InstancePlacement {
    // The identity by default. Row i is where the i-th axis goes, which fits the row-vector
    // product in apply().
    std::array<Point, 3> rows{Point{1, 0, 0}, Point{0, 1, 0}, Point{0, 0, 1}};
    Point translation{0, 0, 0};

    // Starting from the translation adds it to the rotated point. With rows (0,1,0), (-1,0,0),
    // (0,0,1) and translation (10,0,0), the point (1,0,0) becomes (10,1,0).
    Point apply(const Point& p) const {
        Point out = translation;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) out[j] += p[i] * rows[i][j];
        return out;
    }
};

// The blocks of one stream by the path at which a walk from the root references first reaches
// them ("0.2": the third reference of the first root reference's block), so that two imports'
// block ids need not agree.
class Stream {
public:
    // Keeps references to the arrivals and the road and a raw pointer into an arrival, so both
    // arguments have to outlive the stream.
    Stream(const std::vector<Arrival>& arrivals, const RoadCarriage& road, bool second)
        : m_arrivals(arrivals), m_road(road), m_channel(second ? road.secondChannel : road.firstChannel) {
        // The first structure found is used; any later one is ignored.
        for (const Arrival& arrival : arrivals)
            if (arrival.structure && !m_structure) m_structure = arrival.structure.get();
        // Without a structure the scale stays 1 and no block gets a path, so key() falls back to
        // the block ids.
        if (!m_structure) return;
        // The factor from the structure's unit to millimetres: 1000 for a structure in metres.
        m_scale = zqk::unitsScale(m_structure->units(), kMillimetre);
        m_roots = m_structure->rootBlockReferences();
        // A road may wrap the product in one more assembly on its way to the second stream. If the
        // single root reference leads to a block that is no part, that block's references take the
        // place of the roots, so that path "0" can mean the same block on both sides. The
        // placement and colour of the wrapping reference are not compared.
        if (second && road.wrappedInProduct && m_roots.size() == 1 && m_roots[0]) {
            if (const auto product = m_structure->getBlockById(m_roots[0]->blockId()); product && !product->isPart()) {
                m_productBlock = product->id();
                m_roots = product->blockReferences();
            }
        }
        for (std::size_t i = 0; i < m_roots.size(); ++i) walk(m_roots[i].get(), std::to_string(i));
    }

    // bodySetOnly goes before flattened, and under either of them structure, per-block geometry
    // and mechanical data stay out of the comparison. Visualization is chosen independently of
    // both.
    Value normalised() const {
        Value root = Value::object();
        if (m_road.bodySetOnly) {
            root.set("bodySet", bodySet());
        } else if (m_road.flattened) {
            root.set("placedBodies", placedBodies());
        } else {
            if (m_structure && m_road.structure) root.set("structure", structure());
            if (m_road.bodies) root.set("geometry", geometry());
            root.set("mechanical", mechanical());
        }
        if (m_road.visualization) {
            root.set("visualization", blockVisualization());
            root.set("rootVisualization", rootVisualization());
        }
        comparison::prune(root);
        return root;
    }

private:
    // Goes depth first, and the first path to reach a block stays its key: a block used by root
    // references 0 and 2 is "0", and the second visit ends at once. The key is stored before the
    // descent, so a reference back to an outer block ends there too.
    void walk(const zqk::ExcBlockReference* reference, const std::string& path) {
        if (!reference || m_keys.count(reference->blockId())) return;
        m_keys[reference->blockId()] = path;
        const auto block = m_structure->getBlockById(reference->blockId());
        if (!block) return;
        for (std::size_t i = 0; i < block->blockReferences().size(); ++i)
            walk(block->blockReferences()[i].get(), path + "." + std::to_string(i));
    }

    // A block that no root leads to is named by its id, so it matches the other stream only if the
    // ids agree.
    std::string key(std::uint64_t blockId) const {
        const auto found = m_keys.find(blockId);
        return found != m_keys.end() ? found->second : "unreached " + std::to_string(blockId);
    }

    // For a reference, the road decides whether RGB and alpha count, and its channel function
    // converts each value, alpha included. An empty function leaves the values as they are.
    Value colour(const zqk::ExcColor& color, bool reference) const {
        Value value = Value::object();
        const auto channel = [&](std::size_t i) {
            const double raw = color[i];
            return Value::ofNumber(reference && m_channel ? m_channel(raw) : raw);
        };
        if (color.hasRGB() && (!reference || m_road.colours)) {
            Value rgb = Value::array();
            for (std::size_t i = 0; i < 3; ++i) rgb.push(channel(i));
            value.set("rgb", std::move(rgb));
        }
        if (color.hasAlpha() && (!reference || m_road.transparency)) value.set("alpha", channel(3));
        return value;
    }

    Value miscGroups(const zqk::ExcMiscData& misc) const {
        // The empty value has no "groups" member, which partGroups relies on to return early.
        if (!m_road.propertyGroups) return Value{};
        Value groups = comparison::fromRecord(misc);
        if (Value* list = groups.find("groups"))
            for (Value& group : list->items)
                if (Value* properties = group.find("properties"))
                    for (Value& property : properties->items) {
                        // Unit and value type are removed from each property, so a difference in
                        // them alone is not reported.
                        property.erase("unit");
                        property.erase("valueType");
                    }
        return groups;
    }

    // A part's groups without those of its block: an import adds the block's groups to the
    // part's, so a re-import would have them twice.
    Value partGroups(const zqk::ExcMiscData& misc, std::uint64_t blockId) const {
        Value groups = miscGroups(misc);
        const auto block = m_structure ? m_structure->getBlockById(blockId) : nullptr;
        Value* list = groups.find("groups");
        if (!block || !list) return groups;
        const Value own = miscGroups(block->miscData());
        const Value* ownList = own.find("groups");
        if (!ownList) return groups;
        // A group goes only if it equals one of the block's groups in full. Where a part has
        // groups A and B and its block has A, B is left; a group with A's name but another value
        // stays.
        std::erase_if(list->items, [&](const Value& group) {
            return std::any_of(ownList->items.begin(), ownList->items.end(), [&](const Value& blockGroup) {
                return !comparison::firstDifference(group, blockGroup, "");
            });
        });
        return groups;
    }

    // The name the exporter's rule gives a reference without one.
    std::string referenceName(const zqk::ExcBlockReference& reference, std::map<std::uint64_t, int>& counters) const {
        const std::string name = mp::wideToAnsi(reference.name());
        // A given name is used as it is, and so is an empty one unless the road names instances by
        // rule.
        if (!name.empty() || !m_road.instanceNamesByRule) return name;
        const auto block = m_structure->getBlockById(reference.blockId());
        const std::string blockName = block ? mp::wideToAnsi(block->name()) : std::string();
        const std::string guid = mp::wideToAnsi(reference.guid());
        if (!guid.empty()) return blockName + "_" + guid;
        // Counts the references to one block that have neither name nor guid: for a block "bolt"
        // they become "bolt_1", "bolt_2" and so on. A reference with a name or guid does not
        // advance the count.
        return blockName + "_" + std::to_string(++counters[reference.blockId()]);
    }

    Value reference(const zqk::ExcBlockReference& reference, std::map<std::uint64_t, int>& counters) const {
        Value value = Value::object();
        // The path key stands in for the block id, which may differ between two imports.
        value.set("block", Value::ofText(key(reference.blockId())));
        value.set("name", Value::ofText(referenceName(reference, counters)));
        Value transformation = Value::object();
        Value affine = Value::array();
        for (std::size_t i = 0; i < 3; ++i) affine.push(comparison::fromRecord(reference.transformation().affine()[i]));
        transformation.set("affine", std::move(affine));
        Value translation = Value::array();
        const auto& t = reference.transformation().translation();
        // Only the translation has a unit. A value of 2 at scale 1000 is compared as 2000, within
        // about 2e-6; the affine rows above go in unscaled.
        for (double c : {t.x(), t.y(), t.z()}) translation.push(length(c * m_scale));
        transformation.set("translation", std::move(translation));
        value.set("transformation", std::move(transformation));
        value.set("color", colour(reference.color(), true));
        if (m_road.hiddenAndSuppressed) {
            value.set("hidden", Value::ofBool(reference.isHidden()));
            value.set("suppressed", Value::ofBool(reference.isSuppressed()));
        }
        return value;
    }

    Value structure() const {
        // One map for the whole structure, so numbering runs on from the root references into
        // those of the blocks.
        std::map<std::uint64_t, int> counters;
        Value value = Value::object();
        value.set("productName", Value::ofText(mp::wideToAnsi(m_structure->productName())));
        value.set("part", Value::ofBool(m_structure->isPart()));
        if (m_road.worldOrientation)
            value.set("worldOrientation", Value::ofNumber(static_cast<double>(m_structure->worldOrientation())));
        value.set("miscData", miscGroups(m_structure->miscData()));
        Value roots = Value::array();
        for (const auto& root : m_roots)
            if (root) roots.push(reference(*root, counters));
        value.set("rootBlockReferences", std::move(roots));
        // Blocks in walk order, so that a road may list them in any order.
        std::map<std::string, Value> blocks;
        for (const auto& block : m_structure->blocks()) {
            // The wrapping product's references already stand as the roots; listing the block too
            // would show as an extra one.
            if (!block || (m_productBlock && block->id() == *m_productBlock)) continue;
            Value entry = Value::object();
            entry.set("name", Value::ofText(mp::wideToAnsi(block->name())));
            entry.set("part", Value::ofBool(block->isPart()));
            if (m_road.worldOrientation)
                entry.set("worldOrientation", Value::ofNumber(static_cast<double>(block->worldOrientation())));
            entry.set("miscData", miscGroups(block->miscData()));
            Value references = Value::array();
            for (const auto& child : block->blockReferences())
                if (child) references.push(reference(*child, counters));
            entry.set("blockReferences", std::move(references));
            // If two blocks had the same key, the first would be kept. Keys sort as text, "0.10"
            // before "0.2", which is the same on both sides.
            blocks.emplace(key(block->id()), std::move(entry));
        }
        Value byKey = Value::object();
        for (auto& [path, entry] : blocks) byKey.set(path, std::move(entry));
        value.set("blocks", std::move(byKey));
        return value;
    }

    Value entity(const RestoredEntity& restored) const {
        Value value = Value::object();
        value.set("kind", Value::ofText(restored.kind));
        value.set("faces", Value::ofNumber(static_cast<double>(restored.faces)));
        value.set("edges", Value::ofNumber(static_cast<double>(restored.edges)));
        value.set("vertices", Value::ofNumber(static_cast<double>(restored.vertices)));
        if (m_road.bodyAttributes) {
            Value attributes = Value::array();
            for (const std::string& text : restored.attributes) attributes.push(Value::ofText(text));
            value.set("attributes", std::move(attributes));
        }
        // The vertices are reduced to their bounding box, which does not depend on their order:
        // three minima, then three maxima, in millimetres. Vertices (0,0,0) and (2,1,0) at scale 1
        // give 0, 0, 0, 2, 1, 0.
        if (!restored.placedVertices.empty()) {
            Point low{}, high{};
            // From infinite limits the first vertex sets both corners. The check above keeps the
            // infinities out of the result for a body without vertices.
            low.fill(std::numeric_limits<double>::infinity());
            high.fill(-std::numeric_limits<double>::infinity());
            for (const Point& vertex : restored.placedVertices) {
                const Point p{vertex[0] * m_scale, vertex[1] * m_scale, vertex[2] * m_scale};
                for (int i = 0; i < 3; ++i) {
                    low[i] = std::min(low[i], p[i]);
                    high[i] = std::max(high[i], p[i]);
                }
            }
            Value box = Value::array();
            for (double c : low) box.push(length(c));
            for (double c : high) box.push(length(c));
            value.set("placedBox", std::move(box));
        }
        return value;
    }

    // Compares which bodies exist, not where they are or which block they belong to.
    Value bodySet() const {
        Value bodies = Value::array();
        for (const Arrival& arrival : m_arrivals) {
            if (arrival.className != L"ExcBlockGeometry") continue;
            // A copy, because positions and colour attributes are removed from it while the
            // arrival has to stay as received.
            for (RestoredEntity restored : arrival.geometry.entities) {
                if (restored.kind != kBody) continue;
                // Without vertices entity() writes no box, so equal bodies at different places
                // become equal values.
                restored.placedVertices.clear();
                // Whether an older import keeps a part's colours depends on its import mode.
                std::erase_if(restored.attributes, [](const std::string& text) {
                    return text.starts_with("ATTRIB_RGB") || text.starts_with("ATTRIB_COL") ||
                           text.starts_with("ATTRIB_RENDER");
                });
                bodies.push(entity(restored));
            }
        }
        comparison::sortItems(bodies);
        // std::unique removes neighbours only, hence the sort before it. Bodies A, B, A become A,
        // A, B and then A, B, so a body sent for two blocks counts once.
        bodies.items.erase(
            std::unique(bodies.items.begin(), bodies.items.end(),
                        [](const Value& a, const Value& b) { return !comparison::firstDifference(a, b, ""); }),
            bodies.items.end());
        return bodies;
    }

    Value geometry() const {
        Value value = Value::object();
        for (const Arrival& arrival : m_arrivals) {
            if (arrival.className != L"ExcBlockGeometry" || !arrival.blockId) continue;
            Value entry = Value::object();
            entry.set("restored", Value::ofBool(arrival.geometry.restored));
            Value entities = Value::array();
            for (const RestoredEntity& restored : arrival.geometry.entities)
                if (restored.kind == kBody) entities.push(entity(restored));
            entry.set("entities", std::move(entities));
            const std::string at = key(*arrival.blockId);
            // A block can have several geometry arrivals. They are collected under one key in the
            // order they came, so a missing or additional one shows as a difference.
            if (!value.find(at)) value.set(at, Value::array());
            value.find(at)->push(std::move(entry));
        }
        return value;
    }

    InstancePlacement placementOf(const zqk::ExcBlockReference& reference) const {
        InstancePlacement placement;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& row = reference.transformation().affine()[i];
            placement.rows[i] = {row.x(), row.y(), row.z()};
        }
        const auto& t = reference.transformation().translation();
        // The affine rows have no unit; scaling the translation alone makes the placement work on
        // points in millimetres.
        placement.translation = {t.x() * m_scale, t.y() * m_scale, t.z() * m_scale};
        return placement;
    }

    // Every body of every part once per instance path, placed by the instances' transforms.
    Value placedBodies() const {
        Value bodies = Value::array();
        if (!m_structure) return bodies;
        std::function<void(const zqk::ExcBlockReference&, const std::vector<InstancePlacement>&)> place =
            [&](const zqk::ExcBlockReference& reference, const std::vector<InstancePlacement>& outer) {
                // The chain runs from the innermost placement to the outermost, the order in which
                // they apply. At scale 1, a vertex at x = 2 in a part moved by 1 inside an
                // assembly moved by 10 goes to 3 and then to 13.
                std::vector<InstancePlacement> chain{placementOf(reference)};
                chain.insert(chain.end(), outer.begin(), outer.end());
                const auto block = m_structure->getBlockById(reference.blockId());
                if (!block) return;
                // Unlike walk(), this descends again each time a block is referenced, so a part
                // used twice yields its bodies twice.
                for (const auto& child : block->blockReferences())
                    if (child) place(*child, chain);
                for (const Arrival& arrival : m_arrivals) {
                    // An arrival without a block id never equals an id, so it is passed over.
                    if (arrival.className != L"ExcBlockGeometry" || arrival.blockId != block->id()) continue;
                    for (const RestoredEntity& restored : arrival.geometry.entities) {
                        if (restored.kind != kBody) continue;
                        RestoredEntity placed = restored;
                        for (Point& vertex : placed.placedVertices) {
                            Point p{vertex[0] * m_scale, vertex[1] * m_scale, vertex[2] * m_scale};
                            for (const InstancePlacement& step : chain) p = step.apply(p);
                            // entity() scales the vertices itself, so the placed point goes back
                            // to the structure's unit first. At scale 1000 an unmoved 2 becomes
                            // 2000 for the chain, is stored as 2 and enters the box as 2000.
                            vertex = {p[0] / m_scale, p[1] / m_scale, p[2] / m_scale};
                        }
                        bodies.push(entity(placed));
                    }
                }
            };
        for (const auto& root : m_roots)
            if (root) place(*root, {});
        // Sorted because the order of instances does not count here. Equal bodies are kept, so the
        // number of instances does.
        comparison::sortItems(bodies);
        return bodies;
    }

    Value mechanical() const {
        Value value = Value::object();
        for (const Arrival& arrival : m_arrivals) {
            // An entry needs mechanical data, its misc part and a block id to stand under; other
            // arrivals are skipped.
            if (!arrival.mechanical || !arrival.blockId || !arrival.mechanical->miscData()) continue;
            const auto& misc = *arrival.mechanical->miscData();
            Value entry = Value::object();
            entry.set("miscData", partGroups(misc.miscData(), *arrival.blockId));
            if (m_road.coordinateSystems) {
                Value systems = Value::array();
                for (const auto& wcs : misc.worldCoordinateSystems())
                    if (wcs) {
                        // The systems go to the engine without their ids.
                        Value system = comparison::fromRecord(*wcs);
                        system.erase("id");
                        systems.push(std::move(system));
                    }
                entry.set("worldCoordinateSystems", std::move(systems));
            }
            value.set(key(*arrival.blockId), std::move(entry));
        }
        return value;
    }

    // The visualization tree as the road carries it: no captures, materials or textures; views
    // with their annotation ids and axis alone; no line attributes of the nodes and no
    // geometry types of meshes, wires and point sets (the newer export passes neither on; the
    // engine writes its own type); linked elements of graphic PMI as their ids; and graphic
    // PMI only where the road writes it.
    Value visualizationTree(const zqk::ExcVisualizationData& data) const {
        Value value = comparison::fromRecord(data);
        value.erase("captures");
        // A view goes on with its annotation ids and axis alone.
        if (Value* views = value.find("views"))
            for (Value& view : views->items)
                for (const char* name : {"displayName", "id", "mechanicalId", "hidden"}) view.erase(name);
        // Visits members and list items at every depth, so a name erased here disappears wherever
        // it occurs in the tree, not just in nodes of one kind.
        std::function<void(Value&)> strip = [&](Value& node) {
            for (auto& member : node.members) strip(member.second);
            for (auto& item : node.items) strip(item);
            node.erase("materials");
            node.erase("groupName");
            node.erase("lineAttribute");
            node.erase("geometryType");
            // A graphic PMI's linked element goes on as its id alone.
            if (Value* linked = node.find("linkedElements"))
                for (Value& element : linked->items) {
                    element.erase("type");
                    element.erase("fsp");
                }
            // The filter works on the parent's list, since a node cannot take itself out of it. A
            // child without a numeric type stays.
            if (Value* children = node.find("childNodes"); children && !m_road.graphicPmi)
                std::erase_if(children->items, [](const Value& child) {
                    const Value* type = child.find("type");
                    return type && type->kind == Value::Kind::Number && type->number == kPmiNode;
                });
        };
        strip(value);
        return value;
    }

    Value blockVisualization() const {
        Value value = Value::object();
        for (const Arrival& arrival : m_arrivals) {
            if (arrival.className != L"ExcBlockVisualization" || !arrival.blockId || !arrival.visualization) continue;
            value.set(key(*arrival.blockId), visualizationTree(*arrival.visualization));
        }
        return value;
    }

    Value rootVisualization() const {
        Value chunks = Value::array();
        for (const Arrival& arrival : m_arrivals)
            if (arrival.className == L"ExcRootAssemblyVisualization" && arrival.visualization)
                chunks.push(visualizationTree(*arrival.visualization));
        // Root chunks have no block id to serve as a key, so they are sorted to make their order
        // of arrival irrelevant. Equal chunks are all kept.
        comparison::sortItems(chunks);
        return chunks;
    }

    const std::vector<Arrival>& m_arrivals;
    const RoadCarriage& m_road;
    // Bound to one of the road's two functions, and possibly empty, so it is tested before each
    // call.
    const std::function<double(double)>& m_channel;
    const zqk::ExcProductStructure* m_structure = nullptr;
    // Millimetres per unit of the structure.
    double m_scale = 1;
    // Block id to path, filled by walk() during construction and only read afterwards.
    std::map<std::uint64_t, std::string> m_keys;
    // The structure's own root references, or those of the wrapping product once it has been taken
    // off.
    zqk::ExcBlockReferenceList m_roots;
    // Set only in a second stream whose wrapping product was taken off.
    std::optional<std::uint64_t> m_productBlock;
};

}  // namespace

std::string describeDifference(const StreamDifference& difference) {
    return difference.path + ": " + difference.first + " vs " + difference.second;
}

// An empty result means equality in everything the road carries. The arguments cannot be swapped
// freely: each side has its own channel function, and only the second may be unwrapped.
std::optional<StreamDifference> compareStreams(const std::vector<Arrival>& first, const std::vector<Arrival>& second,
                                               const RoadCarriage& road) {
    return comparison::firstDifference(Stream(first, road, false).normalised(), Stream(second, road, true).normalised(),
                                       "");
}

}  // namespace parent
