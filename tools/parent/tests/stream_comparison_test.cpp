// The round-trip comparison of two import streams: one row per kind of field, each damaging
// that field in the second of two equal streams, must be reported at its path with both
// values; what no road keeps (block ids, arrival order, units by their scale, a block's groups
// repeated in its part's) and what the road masks must not be.
#include "parent/stream_comparison.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"

namespace {

using parent::RoadCarriage;

// A stream of a root assembly with a sub-assembly that places two parts, the first of them
// once more at the root: every record kind the comparison looks at, made fresh per call so a
// row can damage one of two equal streams.
struct SampleStream {
    // These are pointers to changeable objects, and a copied SampleStream would share them with
    // its source. Damaging the copy would then damage both, so the tests construct a new stream
    // instead.
    std::shared_ptr<zqk::ExcProductStructure> structure = std::make_shared<zqk::ExcProductStructure>();
    std::shared_ptr<zqk::ExcBlockMechanicalData> mechanical = std::make_shared<zqk::ExcBlockMechanicalData>();
    std::shared_ptr<zqk::ExcVisualizationData> visualization = std::make_shared<zqk::ExcVisualizationData>();
    parent::RestoredGeometry geometry;
    // Consecutive ids from firstId: 1, 2 and 3 by default, or 1000, 1001 and 1002 when a test
    // wants different ids for the same model.
    std::uint64_t bolt, washer, sub;
    double lengthScale = 1;  // 25.4: the same model in inches
    bool geometryFirst = false;

    explicit SampleStream(std::uint64_t firstId = 1, bool inches = false) {
        // In inches, lengths are multiplied by 1/25.4, so a translation of 5 is stored as about
        // 0.197. The unit set on the structure below changes with it, and both together describe
        // the same size.
        lengthScale = inches ? 1 / 25.4 : 1;
        bolt = firstId;
        washer = firstId + 1;
        sub = firstId + 2;
        structure->setProductName(L"product");
        structure->setUnits(zqk::ELengthUnitType(inches ? 8 : 4));
        structure->setWorldOrientation(zqk::EWorldOrientation(3));
        structure->addBlock(block(bolt, L"Bolt", true));
        structure->addBlock(block(washer, L"Washer", true));
        // The sub-assembly holds the bolt as reference 0 and the washer as reference 1. The damage
        // rows and subReference count on this order.
        auto subBlock = block(sub, L"sub", false);
        subBlock->addBlockReference(reference(bolt, L"Bolt", 5));
        subBlock->addBlockReference(reference(washer, L"Washer", 7));
        structure->addBlock(subBlock);
        // The order of the root references shapes the expected paths. The sub-assembly comes first
        // and is block 0, its bolt is 0.0 and its washer 0.1. The bolt's second use at the root
        // does not give it another path.
        structure->addRootBlockReference(reference(sub, L"sub 1", 10));
        structure->addRootBlockReference(reference(bolt, L"Bolt-1", 20));
        zqk::ExcMiscData misc;
        misc.addGroup(group(L"structure group", false));
        structure->setMiscData(misc);

        // Mechanical data, geometry and visualization belong to the bolt, so their paths carry its
        // position 0.0. The washer has none of them.
        mechanical->setBlockId(bolt);
        // The part's misc data holds two things that are compared separately, property groups and
        // coordinate systems. Setting it to null removes both.
        auto partMisc = std::make_shared<zqk::ExcMechanicalMiscData>();
        zqk::ExcMiscData groups;
        groups.addGroup(group(L"bolt group", true));
        partMisc->setMiscData(groups);
        auto wcs = std::make_shared<zqk::ExcMiscWCS>();
        wcs->setName(L"machining");
        wcs->setOrigin(zqk::ExcVector3d(1, 2, 3));
        wcs->setActive(true);
        partMisc->addWorldCoordinateSystem(wcs);
        mechanical->setMiscData(partMisc);

        geometry.restored = true;
        geometry.saveVersion = 33;
        parent::RestoredEntity body;
        body.kind = "BODY";
        body.faces = 6;
        body.edges = 12;
        body.vertices = 8;
        body.attributes = {"ATTRIB_GEN_STRING QOBATTRIB_NAME=shaft"};
        // The loops give the eight corners of a 2 by 1 by 1 box, in line with the vertex count
        // above. The comparison reports them as placedBox [0,0,0,2,1,1], lowest corner first.
        for (double x : {0.0, 2.0})
            for (double y : {0.0, 1.0})
                for (double z : {0.0, 1.0})
                    body.placedVertices.push_back({x * lengthScale, y * lengthScale, z * lengthScale});
        geometry.entities.push_back(body);

        // The unit here stays the same for an inch stream, and the face vertices are not scaled
        // either, so the visualization is equal in both variants.
        visualization->setUnits(zqk::ELengthUnitType(4));
        auto root = std::make_shared<zqk::ExcVisuNode>();
        root->setType(zqk::ExcVisuNode::EType(1));
        // The mesh becomes child 0 of the root node and the PMI child 1; the tests reach both by
        // these indexes.
        auto mesh = std::make_shared<zqk::ExcVisuNode>();
        mesh->setType(zqk::ExcVisuNode::EType(5));
        mesh->setLeaf(true);
        auto visuMesh = std::make_shared<zqk::ExcVisuMesh>();
        auto face = std::make_shared<zqk::ExcVisuFace>();
        // Nine numbers are three points of x, y and z, so index 7 is the y of the third point.
        face->setVertices({0, 0, 0, 1, 0, 0, 0, 1, 0});
        visuMesh->setFaces({face});
        mesh->setMesh(visuMesh);
        root->addChildNode(mesh);
        auto pmi = std::make_shared<zqk::ExcVisuNode>();
        pmi->setType(zqk::ExcVisuNode::EType(10));
        pmi->setLeaf(true);
        auto visuPmi = std::make_shared<zqk::ExcVisuPMI>();
        visuPmi->setDisplayName(L"note 1");
        pmi->setPMI(visuPmi);
        root->addChildNode(pmi);
        visualization->setSceneRootNodes({root});
    }

    std::shared_ptr<zqk::ExcBlock> block(std::uint64_t id, const std::wstring& name, bool part) const {
        auto made = std::make_shared<zqk::ExcBlock>();
        made->setId(id);
        made->setName(name);
        made->setPart(part);
        // The storage name follows from the block's name, Bolt.prt for the bolt, and not from its
        // id, so streams with other ids still agree in it.
        made->setStorageName(name + L".prt");
        return made;
    }
    std::shared_ptr<zqk::ExcBlockReference> reference(std::uint64_t blockId, const std::wstring& name, double x) const {
        auto made = std::make_shared<zqk::ExcBlockReference>();
        made->setBlockId(blockId);
        made->setName(name);
        // The GUID is derived from the name, so the bolt's reference has Bolt-guid. The test of
        // names given by rule expects this text inside the exporter's name.
        made->setGuid(name + L"-guid");
        zqk::ExcTransformation transformation;
        // The z translation is 1 for each reference made here, whatever x is. A test that needs a
        // reference without an offset has to reset it afterwards.
        transformation.setTranslation(zqk::ExcVector3d(x * lengthScale, 0, 1 * lengthScale));
        made->setTransformation(transformation);
        // Channels 0 to 2 are the colour and channel 3 is the alpha. Channel 2 is left alone and
        // shows up as 0 in the expected values.
        zqk::ExcColor color;
        color.setHasRGB(true);
        color[0] = 200;
        color[1] = 40;
        color.setHasAlpha(true);
        color[3] = 128;
        made->setColor(color);
        return made;
    }
    // Static, so a row can build a replacement group without a stream at hand. The property is the
    // same for all groups made here; they differ by name and by the bim flag alone.
    static std::shared_ptr<zqk::ExcMiscPropertiesGroup> group(const std::wstring& name, bool bim) {
        auto made = std::make_shared<zqk::ExcMiscPropertiesGroup>();
        made->setName(name);
        made->setBim(bim);
        zqk::ExcMiscProperty property;
        property.setName(L"grade");
        property.setValue(L"8.8");
        made->addProperty(std::move(property));
        return made;
    }

    // Returns the object inside the structure and not a copy, so a setter called on it changes
    // this stream. Index 0 is the bolt, 1 the washer.
    zqk::ExcBlockReference& subReference(std::size_t i) { return *structure->getBlockById(sub)->blockReferences()[i]; }

    // Describes the objects as they are at this moment, so damage has to be done before this is
    // called.
    std::vector<parent::Arrival> arrivals() const {
        std::vector<parent::Arrival> stream;
        const auto add = [&](std::shared_ptr<const zqk::IExchangeObject> object) {
            stream.push_back(parent::describeObject(object));
        };
        zqk::ExcProgress progress;
        // The progress value changes with the order of arrival, so the test of equal models also
        // shows that progress is not compared.
        progress.setProgress(geometryFirst ? 40 : 10);
        stream.push_back(parent::describeObject(progress));
        // The geometry arrival is filled by hand from the geometry member instead of going through
        // describeObject, which lets rows change body counts and vertices without a real geometry
        // buffer.
        parent::Arrival geometryArrival;
        geometryArrival.className = L"ExcBlockGeometry";
        geometryArrival.blockId = bolt;
        geometryArrival.geometry = geometry;
        // The geometry arrives ahead of the structure that defines its block, or else after the
        // visualization. The comparison has to match it to the bolt by block id in both cases.
        if (geometryFirst) stream.push_back(geometryArrival);
        add(structure);
        stream.push_back(parent::describeObject(zqk::ExcStageFinished(1)));
        auto visualizationRecord = std::make_shared<zqk::ExcBlockVisualization>();
        visualizationRecord->setBlockId(bolt);
        visualizationRecord->setVisualizationData(visualization);
        add(visualizationRecord);
        if (!geometryFirst) stream.push_back(geometryArrival);
        // A copy takes the log file's path, so that building the arrivals does not change the
        // mechanical record a test may still edit.
        auto logged = std::make_shared<zqk::ExcBlockMechanicalData>(*mechanical);
        logged->setLogFile(geometryFirst ? L"/tmp/second.log" : L"/tmp/first.log");
        add(logged);
        stream.push_back(parent::describeObject(zqk::ExcStageFinished(5)));
        return stream;
    }
};

// A road that carries everything the comparison looks at.
RoadCarriage everything() {
    // Fields not set here keep their defaults. The tests for flattening, wrapping, body sets,
    // names by rule and colour conversion start from a default road and switch on just the field
    // they are about.
    RoadCarriage road;
    road.hiddenAndSuppressed = true;
    road.worldOrientation = true;
    road.propertyGroups = true;
    road.coordinateSystems = true;
    road.visualization = true;
    road.graphicPmi = true;
    return road;
}

// One row of the table. The damage is applied to the second stream only, so first holds the
// sample's own value. A side that lacks the field is written as (absent).
struct DamageCase {
    const char* field;
    std::function<void(SampleStream&)> damage;
    std::string path;   // where the difference must be reported
    std::string first;  // both values as reported
    std::string second;
};

// GoogleTest finds this by argument lookup and prints the field's name for a failing row; without
// it the row would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.field; }

class DamagedField : public ::testing::TestWithParam<DamageCase> {};

// One field differs per row, so the path shows that the right place was found. Where the damage
// changes several values, the row expects the one reported first.
TEST_P(DamagedField, IsReportedAtItsPathWithBothValues) {
    const DamageCase& c = GetParam();
    SampleStream damaged;
    c.damage(damaged);
    const auto difference = parent::compareStreams(SampleStream().arrivals(), damaged.arrivals(), everything());
    // Stops the test here if nothing was found, because the checks below dereference the result.
    ASSERT_TRUE(difference) << c.field << " went unnoticed";
    EXPECT_EQ(difference->path, c.path) << parent::describeDifference(*difference);
    EXPECT_EQ(difference->first, c.first);
    EXPECT_EQ(difference->second, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    StreamComparison, DamagedField,
    ::testing::Values(
        DamageCase{"product name", [](SampleStream& s) { s.structure->setProductName(L"other"); },
                   "structure.productName", "\"product\"", "\"other\""},
        DamageCase{"block name", [](SampleStream& s) { s.structure->getBlockById(s.washer)->setName(L"Nut"); },
                   "structure.blocks.0.1.name", "\"Washer\"", "\"Nut\""},
        DamageCase{"part flag", [](SampleStream& s) { s.structure->getBlockById(s.washer)->setPart(false); },
                   "structure.blocks.0.1.part", "true", "false"},
        DamageCase{"reference name", [](SampleStream& s) { s.subReference(1).setName(L"Nut"); },
                   "structure.blocks.0.blockReferences[1].name", "\"Washer\"", "\"Nut\""},
        DamageCase{"referenced block",
                   [](SampleStream& s) { s.structure->getBlockById(s.sub)->blockReferences()[1]->setBlockId(s.bolt); },
                   "structure.blocks.0.blockReferences[1].block", "\"0.1\"", "\"0.0\""},
        DamageCase{
            "a reference too many",
            [](SampleStream& s) { s.structure->getBlockById(s.sub)->addBlockReference(s.reference(s.bolt, L"x", 1)); },
            "structure.blocks.0.blockReferences[2]", "(absent)",
            "{block:\"0.0\",name:\"x\",transformation:{affine:[[1,0,0],[0,1,0],[0,0,1]],translation:[1,0,1]},color:{rgb:[200,40,0],"
            "alpha:128},hidden:false,suppressed:false}"},
        DamageCase{"translation",
                   [](SampleStream& s) {
                       // The transformation is copied, changed and set back, since editing the
                       // copy alone would leave the stream as it was. The step from 5 to 5.001
                       // shows that a deviation of a thousandth is still reported.
                       auto t = s.subReference(0).transformation();
                       t.setTranslation(zqk::ExcVector3d(5.001, 0, 1));
                       s.subReference(0).setTransformation(t);
                   },
                   "structure.blocks.0.blockReferences[0].transformation.translation[0]", "5", "5.001"},
        DamageCase{"rotation",
                   [](SampleStream& s) {
                       auto t = s.subReference(0).transformation();
                       // A quarter turn about z changes four entries of the matrix. The row
                       // expects the first of them, [0][0], going from 1 to 0.
                       zqk::ExcMatrix3d turned;
                       turned[0] = zqk::ExcVector3d(0, 1, 0);
                       turned[1] = zqk::ExcVector3d(-1, 0, 0);
                       t.setAffine(turned);
                       s.subReference(0).setTransformation(t);
                   },
                   "structure.blocks.0.blockReferences[0].transformation.affine[0][0]", "1", "0"},
        DamageCase{"RGB channel",
                   [](SampleStream& s) {
                       // Only channel 1 moves, from 40 to 41, so one step in a single channel has
                       // to be enough.
                       auto color = s.subReference(0).color();
                       color[1] = 41;
                       s.subReference(0).setColor(color);
                   },
                   "structure.blocks.0.blockReferences[0].color.rgb[1]", "40", "41"},
        DamageCase{"alpha",
                   [](SampleStream& s) {
                       // The stored alpha stays at 128 and only its flag is cleared. The value
                       // must then be reported as (absent) and not as equal.
                       auto color = s.subReference(0).color();
                       color.setHasAlpha(false);
                       s.subReference(0).setColor(color);
                   },
                   "structure.blocks.0.blockReferences[0].color.alpha", "128", "(absent)"},
        DamageCase{"hidden", [](SampleStream& s) { s.subReference(0).setHidden(true); },
                   "structure.blocks.0.blockReferences[0].hidden", "false", "true"},
        DamageCase{"suppressed", [](SampleStream& s) { s.subReference(1).setSuppressed(true); },
                   "structure.blocks.0.blockReferences[1].suppressed", "false", "true"},
        DamageCase{"world orientation",
                   [](SampleStream& s) { s.structure->setWorldOrientation(zqk::EWorldOrientation(2)); },
                   "structure.worldOrientation", "3", "2"},
        DamageCase{"structure property group",
                   [](SampleStream& s) {
                       // Replaces the whole misc data by one group with the same property and bim
                       // flag, so the name is what is left to differ.
                       zqk::ExcMiscData misc;
                       misc.addGroup(SampleStream::group(L"renamed", false));
                       s.structure->setMiscData(misc);
                   },
                   "structure.miscData.groups[0].name", "\"structure group\"", "\"renamed\""},
        DamageCase{"part property group", [](SampleStream& s) { s.mechanical->miscData()->setMiscData({}); },
                   "mechanical.0.0.miscData",
                   "{groups:[{name:\"bolt group\",bim:true,properties:[{name:\"grade\",type:0,value:\"8.8\"}]}]}",
                   "(absent)"},
        DamageCase{"coordinate system",
                   [](SampleStream& s) { s.mechanical->miscData()->worldCoordinateSystems()[0]->setShown(true); },
                   "mechanical.0.0.worldCoordinateSystems[0].shown", "false", "true"},
        DamageCase{
            "body count", [](SampleStream& s) { s.geometry.entities.push_back(s.geometry.entities[0]); },
            "geometry.0.0[0].entities[1]", "(absent)",
            "{kind:\"BODY\",faces:6,edges:12,vertices:8,attributes:[\"ATTRIB_GEN_STRING QOBATTRIB_NAME=shaft\"],placedBox:[0,0,0,2,1,1]}"},
        // Other kernel entities of a part (collections of materials, PMI groups) are not compared.
        DamageCase{
            "body kind", [](SampleStream& s) { s.geometry.entities[0].kind = "QOBCOLLECTION"; },
            "geometry.0.0[0].entities",
            "[{kind:\"BODY\",faces:6,edges:12,vertices:8,attributes:[\"ATTRIB_GEN_STRING QOBATTRIB_NAME=shaft\"],"
            "placedBox:[0,0,0,2,1,1]}]",
            "(absent)"},
        DamageCase{"body faces", [](SampleStream& s) { s.geometry.entities[0].faces = 5; },
                   "geometry.0.0[0].entities[0].faces", "6", "5"},
        DamageCase{
            "body attribute",
            [](SampleStream& s) { s.geometry.entities[0].attributes[0] = "ATTRIB_GEN_STRING QOBATTRIB_NAME=pin"; },
            "geometry.0.0[0].entities[0].attributes[0]", "\"ATTRIB_GEN_STRING QOBATTRIB_NAME=shaft\"",
            "\"ATTRIB_GEN_STRING QOBATTRIB_NAME=pin\""},
        DamageCase{"body placement",
                   [](SampleStream& s) {
                       // Moving all vertices up by 0.5 keeps the body's shape and counts. The box
                       // changes at its lowest z, index 2, and at its highest, index 5; the first
                       // of the two is reported.
                       for (auto& vertex : s.geometry.entities[0].placedVertices) vertex[2] += 0.5;
                   },
                   "geometry.0.0[0].entities[0].placedBox[2]", "0", "0.5"},
        DamageCase{"visualization face",
                   [](SampleStream& s) {
                       // Only the y of the third point goes from 1 to 2, which is index 7 of the
                       // nine numbers.
                       s.visualization->sceneRootNodes()[0]->childNodes()[0]->mesh()->faces()[0]->setVertices(
                           {0, 0, 0, 1, 0, 0, 0, 2, 0});
                   },
                   "visualization.0.0.sceneRootNodes[0].childNodes[0].mesh.faces[0].vertices[7]", "1", "2"},
        DamageCase{"graphic PMI",
                   [](SampleStream& s) {
                       s.visualization->sceneRootNodes()[0]->childNodes()[1]->pmi()->setDisplayName(L"note 2");
                   },
                   "visualization.0.0.sceneRootNodes[0].childNodes[1].pmi.displayName", "\"note 1\"", "\"note 2\""}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "RGB channel"
        // becomes RGB_channel. Two fields must not turn into the same name. The cast is needed
        // because isalnum is undefined for negative char values.
        std::string name = info.param.field;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Ground for the damage rows: two streams built separately must show no difference, or a row could
// pass on a difference that was there without its damage. The objects are distinct, so equality is
// by content.
TEST(StreamComparison, EqualStreamsCompareEqual) {
    EXPECT_FALSE(parent::compareStreams(SampleStream().arrivals(), SampleStream().arrivals(), everything()));
}

TEST(StreamComparison, BlockIdsArrivalOrderLogFilesAndUnitsByTheirScaleAreNoDifference) {
    // Ids from 1000 and lengths in inches. The next line changes the order of arrival, and with it
    // the log file's path and the progress value.
    SampleStream second(1000, true);
    second.geometryFirst = true;
    const auto difference = parent::compareStreams(SampleStream().arrivals(), second.arrivals(), everything());
    // The message is only built when the check fails, that is when a difference exists, so
    // dereferencing the result here is valid.
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);
}

TEST(StreamComparison, WhatTheRoadDoesNotCarryIsMasked) {
    // The fields of a road that carries models, references, transforms, names and colours only.
    RoadCarriage road;
    // The changes are made together in one stream and compared once; a single field that is not
    // masked is enough to fail the test.
    SampleStream damaged;
    damaged.subReference(0).setHidden(true);
    damaged.subReference(1).setSuppressed(true);
    // GUID, persistent id and storage name have no flag in everything(); here they are changed
    // along with the fields that do.
    damaged.subReference(1).setGuid(L"other");
    damaged.subReference(1).setPersistentId(L"17");
    damaged.structure->getBlockById(damaged.washer)->setStorageName(L"other.prt");
    damaged.structure->setWorldOrientation(zqk::EWorldOrientation(1));
    damaged.structure->setMiscData({});
    // Takes away the property groups and the coordinate system in one step, so both flags have to
    // be off for the streams to be equal.
    damaged.mechanical->setMiscData(nullptr);
    damaged.visualization->setSceneRootNodes({});
    auto difference = parent::compareStreams(SampleStream().arrivals(), damaged.arrivals(), road);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);

    // Without graphic PMI, a PMI leaf is no difference, a mesh still is.
    RoadCarriage withoutPmi = everything();
    // Only this flag is off, so the change to the PMI's name below is masked by it and by nothing
    // else.
    withoutPmi.graphicPmi = false;
    SampleStream noPmi;
    noPmi.visualization->sceneRootNodes()[0]->childNodes()[1]->pmi()->setDisplayName(L"note 2");
    difference = parent::compareStreams(SampleStream().arrivals(), noPmi.arrivals(), withoutPmi);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);

    // No road writes a node's line attribute, a mesh's geometry type, a view's names and
    // hidden flag, or a PMI's linked element but for its id: what only the first stream has of
    // them is no difference, whatever else the road carries; the node's colour still is.
    const auto attributed = [](bool lined, std::uint16_t red) {
        // Builds a stream with or without the fields that no road writes, chosen by lined, while
        // red sets the node's colour in either case.
        SampleStream stream;
        auto attributes = std::make_shared<zqk::ExcVisuAttributes>();
        if (lined) {
            auto line = std::make_shared<zqk::ExcVisuLineAttribute>();
            line->setLineWeight(0.25);
            attributes->setLineAttribute(line);
        }
        auto color = std::make_shared<zqk::ExcColor>();
        color->setHasRGB(true);
        (*color)[0] = red;
        attributes->setColor(color);
        stream.visualization->sceneRootNodes()[0]->setAttributes(attributes);
        if (lined)
            stream.visualization->sceneRootNodes()[0]->childNodes()[0]->mesh()->setGeometryType(
                zqk::EVisuGeometryType(3));
        // Both streams get a view with the same annotation id, so only its name and hidden flag
        // can tell them apart.
        auto view = std::make_shared<zqk::ExcVisuView>();
        view->setAnnotationIds({L"pmi-0"});
        if (lined) {
            view->setDisplayName(L"View-0");
            view->setHidden(true);
        }
        stream.visualization->setViews({view});
        // The linked element exists in both streams with the same id; the type and the path are
        // added to one of them alone.
        auto element = std::make_shared<zqk::ExcEntity>();
        element->setId(L"visu-1");
        if (lined) {
            element->setType(zqk::ExcEntity::EType::Path);
            auto path = std::make_shared<zqk::ExcFullSubentPath>();
            path->setSubentId(5);
            element->setFsp(path);
        }
        stream.visualization->sceneRootNodes()[0]->childNodes()[1]->pmi()->setLinkedElements({element});
        return stream.arrivals();
    };
    // The order of the arguments matters: the stream with the additional fields is the first one,
    // the side on which they may be surplus.
    difference = parent::compareStreams(attributed(true, 7), attributed(false, 7), everything());
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);
    // The same pair with red 7 against 8 has to differ. This shows that masking the line attribute
    // does not drop the colour held in the same attributes object.
    EXPECT_TRUE(parent::compareStreams(attributed(true, 7), attributed(false, 8), everything()));
}

TEST(StreamComparison, AReferenceChannelGoesThroughTheRoadsConversionBeforeComparing) {
    RoadCarriage road;
    // The first stream's channels clamped as the road clamps them, the second's read in a
    // scale of its own.
    road.firstChannel = [](double channel) { return std::min(channel, 100.0); };
    // With both conversions set, the sample's 200, 40 and alpha 128 become 100, 40 and 100. The
    // second stream's 200, 80 and 200 are halved to the same three values, and the untouched
    // channel is 0 on both sides.
    road.secondChannel = [](double channel) { return channel / 2; };
    SampleStream clamped;
    // The four references of the stream need the new colour. One left at the sample's values would
    // be halved to 100, 20 and 64 and reported.
    for (auto* reference :
         {&clamped.subReference(0), &clamped.subReference(1), clamped.structure->rootBlockReferences()[0].get(),
          clamped.structure->rootBlockReferences()[1].get()}) {
        auto color = reference->color();
        color[0] = 200;
        color[1] = 80;
        color[3] = 200;
        reference->setColor(color);
    }
    auto difference = parent::compareStreams(SampleStream().arrivals(), clamped.arrivals(), road);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);
    // The first stream is still clamped, so its red of 100 now meets an unconverted 200. The other
    // references differ as well; the path shows that the root's first reference is reported before
    // those in the blocks.
    road.secondChannel = nullptr;
    difference = parent::compareStreams(SampleStream().arrivals(), clamped.arrivals(), road);
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->path, "structure.rootBlockReferences[0].color.rgb[0]");
}

TEST(StreamComparison, AnUnnamedReferenceTakesTheExportersNameByRule) {
    RoadCarriage road;
    road.instanceNamesByRule = true;
    SampleStream unnamed;
    // The name is empty but the GUID stays, so the expected name joins the block's name and the
    // GUID: Bolt_Bolt-guid.
    unnamed.subReference(0).setName(L"");
    unnamed.subReference(1).setName(L"");
    // With the GUID gone as well, the expected name is the block's name with a number, Washer_1.
    unnamed.subReference(1).setGuid(L"");
    SampleStream named;
    named.subReference(0).setName(L"Bolt_Bolt-guid");
    named.subReference(1).setName(L"Washer_1");
    auto difference = parent::compareStreams(unnamed.arrivals(), named.arrivals(), road);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);
}

TEST(StreamComparison, AFlattenedRoadComparesTheBodiesPlacedByTheirInstances) {
    RoadCarriage road;
    road.flattened = true;
    // One part holding the bolt's two placed bodies: at the root (20, 0, 1) and in the
    // sub-assembly (5 + 10, 0, 1 + 1).
    SampleStream flat;
    // A new structure replaces the sample's, while the bolt's id is kept for the single part,
    // because arrivals() sends the geometry under that id.
    flat.structure = std::make_shared<zqk::ExcProductStructure>();
    flat.structure->setUnits(zqk::ELengthUnitType(4));
    flat.structure->addBlock(flat.block(flat.bolt, L"flat", true));
    flat.structure->addRootBlockReference(flat.reference(flat.bolt, L"flat", 0));
    // The reference helper puts z at 1 even for x = 0. Without this reset both bodies would sit 1
    // too high and the comparison would fail.
    auto t = flat.structure->rootBlockReferences()[0]->transformation();
    t.setTranslation(zqk::ExcVector3d(0, 0, 0));
    flat.structure->rootBlockReferences()[0]->setTransformation(t);
    const auto original = flat.geometry.entities[0];
    flat.geometry.entities.clear();
    // The box ends up at [20,0,1,22,1,2] for the root placement and at [15,0,2,17,1,3] for the one
    // in the sub-assembly. The washer carries no geometry, so two bodies are the full set.
    for (const auto offset : {std::array<double, 3>{20, 0, 1}, std::array<double, 3>{15, 0, 2}}) {
        auto placed = original;
        for (auto& vertex : placed.placedVertices)
            for (int i = 0; i < 3; ++i) vertex[i] += offset[i];
        flat.geometry.entities.push_back(placed);
    }
    auto difference = parent::compareStreams(SampleStream().arrivals(), flat.arrivals(), road);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);

    // One of the two bodies is moved by 1 in y, so body counts and shapes still agree and only the
    // placement can give it away.
    for (auto& vertex : flat.geometry.entities[1].placedVertices) vertex[1] += 1;
    difference = parent::compareStreams(SampleStream().arrivals(), flat.arrivals(), road);
    ASSERT_TRUE(difference);
    // rfind with position 0 matches only at the start of the path. The index is left open, so the
    // test does not depend on the order in which placed bodies are listed.
    EXPECT_EQ(difference->path.rfind("placedBodies[", 0), 0u) << difference->path;
}

TEST(StreamComparison, AStructureUnderOneProductReferenceIsUnwrappedWhenTheRoadBuildsOne) {
    RoadCarriage road;
    road.wrappedInProduct = true;
    SampleStream wrapped;
    // Id 99 lies outside the sample's ids 1 to 3, so the added block cannot be taken for one of
    // them.
    auto product = wrapped.block(99, L"product", false);
    // The product block has to take over the root references before the root's list is replaced
    // below; afterwards they would no longer be found there.
    product->setBlockReferences(wrapped.structure->rootBlockReferences());
    wrapped.structure->addBlock(product);
    wrapped.structure->setRootBlockReferences({wrapped.reference(99, L"product", 0)});
    auto t = wrapped.structure->rootBlockReferences()[0]->transformation();
    // The wrapping reference must not move anything, so the z of 1 from the helper is set back to
    // 0.
    t.setTranslation(zqk::ExcVector3d(0, 0, 0));
    wrapped.structure->rootBlockReferences()[0]->setTransformation(t);
    auto difference = parent::compareStreams(SampleStream().arrivals(), wrapped.arrivals(), road);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);
    // Without unwrapping, the root's first reference is named product in one stream and sub 1 in
    // the other. The roots also differ in the number of references, but the name is what is
    // reported.
    road.wrappedInProduct = false;
    difference = parent::compareStreams(SampleStream().arrivals(), wrapped.arrivals(), road);
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->path, "structure.rootBlockReferences[0].name");
}

TEST(StreamComparison, APartsGroupsAreComparedWithoutThoseOfItsBlock) {
    RoadCarriage road = everything();
    SampleStream first;
    SampleStream second;
    // Both bolts' blocks get the same group, so the structures stay equal and only the part's
    // groups can differ.
    for (SampleStream* stream : {&first, &second}) {
        zqk::ExcMiscData blockGroups;
        blockGroups.addGroup(SampleStream::group(L"bolt block group", false));
        stream->structure->getBlockById(stream->bolt)->setMiscData(blockGroups);
    }
    // The second import added the block's group to the part's once more.
    zqk::ExcMiscData partGroups = second.mechanical->miscData()->miscData();
    // The block's group is added twice. Leaving out just one copy would keep a surplus group in
    // the second stream; with both left out, only the bolt group remains on either side.
    partGroups.addGroup(SampleStream::group(L"bolt block group", false));
    partGroups.addGroup(SampleStream::group(L"bolt block group", false));
    second.mechanical->miscData()->setMiscData(partGroups);
    auto difference = parent::compareStreams(first.arrivals(), second.arrivals(), road);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);
}

TEST(StreamComparison, ABodySetComparesBodiesWithoutPlacementRepeatsOrColours) {
    RoadCarriage road;
    road.bodySetOnly = true;
    SampleStream placedTwice;
    // The copy differs from the body in the two ways this road must ignore: it is moved by 40 in x
    // and has a colour attribute. The body then counts as a repeat and the set is the same as the
    // sample's.
    auto copy = placedTwice.geometry.entities[0];
    for (auto& vertex : copy.placedVertices) vertex[0] += 40;
    copy.attributes.push_back("ATTRIB_RGB 1,0,0");
    placedTwice.geometry.entities.push_back(copy);
    auto difference = parent::compareStreams(SampleStream().arrivals(), placedTwice.arrivals(), road);
    EXPECT_FALSE(difference) << parent::describeDifference(*difference);
    // With 5 faces the copy is a body of its own and no repeat any more. It was entity 1, yet the
    // difference is expected at bodySet[0], so the index counts places in the set and not entities
    // of the part.
    placedTwice.geometry.entities[1].faces = 5;
    difference = parent::compareStreams(SampleStream().arrivals(), placedTwice.arrivals(), road);
    ASSERT_TRUE(difference);
    EXPECT_EQ(difference->path, "bodySet[0].faces");
}

}  // namespace
