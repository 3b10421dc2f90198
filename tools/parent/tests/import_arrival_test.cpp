// What the parent keeps of an import stream: the arrival of each record, the lines a person
// sees, and the summary by class and block.
#include "parent/import_arrival.h"

#include <gtest/gtest.h>

#include "zqk_api/exc/block_geometry.h"
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/mechanical.h"
#include "zqk_api/exc/product_structure.h"
#include "zqk_api/exc/visualization.h"

namespace {

// Describes a block record that carries nothing but its block id. It goes in by reference, not as
// a shared pointer, and a geometry made this way has no buffer, which the summary test relies on.
template <class Record>
parent::Arrival blockArrival(std::uint64_t blockId) {
    Record record;
    record.setBlockId(blockId);
    return parent::describeObject(record);
}

// Checks the line for each control record. Text leaves as UTF-8, so the u with umlaut becomes the
// bytes c3 bc.
TEST(ImportArrival, ControlRecordsShowAsTheyCome) {
    zqk::ExcProgress progress;
    progress.setProgress(150);
    progress.setProgressMax(300);
    progress.setStage(L"Importing geometry: Gr\u00fcn");
    EXPECT_EQ(parent::arrivalLine(parent::describeObject(progress)),
              "progress 150 of 300: Importing geometry: Gr\xc3\xbcn");

    // With no maximum set the line shows 100, and with no stage set the colon and the text after
    // it are left out.
    zqk::ExcProgress empty;
    empty.setProgress(0);
    EXPECT_EQ(parent::arrivalLine(parent::describeObject(empty)), "progress 0 of 100");

    EXPECT_EQ(parent::arrivalLine(parent::describeObject(zqk::ExcStageFinished(3))), "stage 3 finished");
    // The line break inside the message stays in the output as it is, so one arrival can fill more
    // than one line.
    EXPECT_EQ(parent::arrivalLine(parent::describeObject(zqk::ExcMessage(L"Fehler\n\u6f22"))),
              "message: Fehler\n\xe6\xbc\xa2");

    zqk::ExcProductStructure structure;
    structure.setProductName(L"bracket");
    // Only the number of blocks reaches the line, so two blank ones are enough.
    structure.setBlocks({std::make_shared<zqk::ExcBlock>(), std::make_shared<zqk::ExcBlock>()});
    EXPECT_EQ(parent::arrivalLine(parent::describeObject(structure)), "product structure \"bracket\" with 2 blocks");

    // Block records only count.
    EXPECT_FALSE(parent::arrivalLine(blockArrival<zqk::ExcBlockVisualization>(4)));
}

// Here the records go in as shared pointers, so an arrival can hold on to the object itself. The
// comparisons are between pointers: the very same structure or tree has to be kept, not an equal
// copy.
TEST(ImportArrival, AProductStructureAndVisualizationTreesAreKeptWholeAGeometryIsNot) {
    auto structure = std::make_shared<zqk::ExcProductStructure>();
    structure->setProductName(L"bracket");
    const parent::Arrival kept = parent::describeObject(std::shared_ptr<const zqk::IExchangeObject>(structure));
    EXPECT_EQ(kept.structure, structure);
    EXPECT_EQ(kept.text, L"bracket");

    auto geometry = std::make_shared<zqk::ExcBlockGeometry>();
    geometry->setBlockId(3);
    // The geometry leaves only its block id behind; neither of the two kept pointers may be set.
    const parent::Arrival described = parent::describeObject(std::shared_ptr<const zqk::IExchangeObject>(geometry));
    EXPECT_FALSE(described.structure);
    EXPECT_FALSE(described.visualization);
    EXPECT_EQ(described.blockId, 3u);

    auto tree = std::make_shared<zqk::ExcVisualizationData>();
    auto block = std::make_shared<zqk::ExcBlockVisualization>();
    block->setBlockId(5);
    block->setVisualizationData(tree);
    const parent::Arrival blockVisualization = parent::describeObject(
        std::shared_ptr<const zqk::IExchangeObject>(block));
    EXPECT_EQ(blockVisualization.visualization, tree);
    EXPECT_EQ(blockVisualization.blockId, 5u);

    auto chunk = std::make_shared<zqk::ExcRootAssemblyVisualization>();
    chunk->setVisualizationData(tree);
    const parent::Arrival rootChunk = parent::describeObject(std::shared_ptr<const zqk::IExchangeObject>(chunk));
    EXPECT_EQ(rootChunk.visualization, tree);
    // A chunk of the root assembly belongs to no block, so the id stays empty. A chunk without a
    // tree is accepted and simply leaves the visualization unset.
    EXPECT_FALSE(rootChunk.blockId);
    EXPECT_FALSE(parent::describeObject(
                     std::shared_ptr<const zqk::IExchangeObject>(std::make_shared<zqk::ExcRootAssemblyVisualization>()))
                     .visualization);
}

TEST(ImportArrival, SummaryCountsByClassAndByBlockAndKeepsTheStageOrder) {
    // Nine arrivals: one structure, four stage ends and four block records. Stage 5 ends before
    // stage 4 on purpose, so that sorted stage ends would be noticed.
    std::vector<parent::Arrival> arrivals = {
        parent::describeObject(zqk::ExcProductStructure()),
        parent::describeObject(zqk::ExcStageFinished(1)),
        blockArrival<zqk::ExcBlockVisualization>(7),
        parent::describeObject(zqk::ExcStageFinished(3)),
        blockArrival<zqk::ExcBlockGeometry>(7),
        blockArrival<zqk::ExcBlockGeometry>(7),
        blockArrival<zqk::ExcBlockMechanicalData>(9),
        parent::describeObject(zqk::ExcStageFinished(5)),
        parent::describeObject(zqk::ExcStageFinished(4)),
    };
    const parent::ImportSummary summary = parent::summarize(arrivals);
    EXPECT_EQ(summary.stageEnds, (std::vector<std::int32_t>{1, 3, 5, 4}));
    EXPECT_EQ(summary.byClass.at(L"ExcStageFinished"), 4u);
    EXPECT_EQ(summary.byClass.at(L"ExcBlockGeometry"), 2u);
    // Only records with a block id enter this table, which leaves blocks 7 and 9. Block 7 has two
    // geometries and one visualization; for block 9 the size counts classes, of which there is
    // one.
    ASSERT_EQ(summary.byBlock.size(), 2u);
    EXPECT_EQ(summary.byBlock.at(7).at(L"ExcBlockGeometry"), 2u);
    EXPECT_EQ(summary.byBlock.at(7).at(L"ExcBlockVisualization"), 1u);
    EXPECT_EQ(summary.byBlock.at(9).size(), 1u);
    // A geometry described without its buffer counts as one that did not arrive whole.
    EXPECT_EQ(summary.geometryBuffersNotWhole, 2u);

    // Within a block the classes stand in alphabetical order, not in order of arrival: the
    // visualization came first but is written after the geometry. A count is added only from two
    // upwards.
    const std::string text = parent::describeSummary(summary);
    EXPECT_NE(text.find("  block 7: ExcBlockGeometry x2, ExcBlockVisualization\n"), std::string::npos) << text;
    EXPECT_NE(text.find("stages finished: 1 3 5 4\n"), std::string::npos) << text;
    EXPECT_NE(text.find("block geometries whose buffer was missing or damaged: 2\n"), std::string::npos) << text;
}

// The whole text is compared, so this also shows that the line about damaged buffers is left out
// when there are none.
TEST(ImportArrival, AnEmptyStreamSaysSo) {
    const std::string text = parent::describeSummary(parent::summarize({}));
    EXPECT_EQ(text, "received:\n  nothing\nstages finished: none\n");
}

}  // namespace
