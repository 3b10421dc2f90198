// A part visualization of one million triangles converted, beside copying the same vertex,
// normal and index arrays into fresh vectors; and 10,000 root-assembly chunks sent by four
// senders beside one.
#include "core/frame/testing/in_process_application.h"
#include "import_quarn/testing/test_importer.h"
#include "import_quarn/visu_data_converter.h"
#include "import_quarn/visualization_results.h"
#include "ostrel/model/generator.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/visu_data.h"
#include "ostrel/quarn/visualization_importer.h"
#include "support/out_queue_drainer.h"
#include "tesk/test_builder.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace model = ostrel::model;
using zqk::ostrel::quarn::testing::TestImporter;

// 1,000 faces of 1,002 vertices, each one fan of 1,000 triangles.
model::GeneratorOptions millionTriangles() {
    // A fan of n vertices has n - 2 triangles, so 1,002 vertices give 1,000 triangles, or 3,000
    // indices, per face. Over 1,000 faces that makes the million; changing either number changes
    // the triangles counter.
    model::GeneratorOptions options;
    options.parts = 1;
    options.depth = 2;
    options.sharedUses = 0;
    options.meshFaces = 1000;
    options.verticesPerFace = 1002;
    return options;
}

// One running application for the whole process: a second one would replace it.
mp::testing::InProcessApplication& application() {
    static mp::testing::InProcessApplication instance({}, {1 << 14, 64 * 1024});
    return instance;
}

// The part written, read by the engine and its visualization imported, once per process.
struct MillionTrianglePart {
    MillionTrianglePart() {
        // Called for its effect alone. The application's static is finished inside this
        // constructor, so it is destroyed after the part, which may then still use it while being
        // torn down.
        application();
        model = model::generateSet(millionTriangles()).front().model;
        folder = std::filesystem::temp_directory_path() /
                 ("import_quarn_visualization_bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        const auto file = folder / "part.vlkproduct";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // importStructure reads it.
        std::ofstream(file, std::ios::binary) << model::writeModel(model);
        importer.importStructure(file);
        result = QOBOstVisualizationImporter().Import(
            importer.structure().GetReferenceFromId(model.parts.front().reference).GetDocument());
        // The pointer starts empty and is filled here, because the data can be taken only once the
        // import has produced its result.
        data = std::make_unique<QOBOstVisuData>(result.GetVisualizationData());
    }
    ~MillionTrianglePart() { std::filesystem::remove_all(folder); }
    const model::VisuLeaf& mesh() const {
        // Follows the first child of the first scene node, the same position the conversion
        // benchmark reads in the converted tree, so both work on the same mesh. Nothing is checked
        // on the way: the generated model must have that leaf.
        return *model.parts.front().visualization.scene.front().children.front().leaf;
    }

    tesk::testing::ModellerScope modeller;
    model::Model model;
    std::filesystem::path folder;
    TestImporter importer;
    QOBOstVisuImportResult result;
    std::unique_ptr<QOBOstVisuData> data;
};

MillionTrianglePart& part() {
    static MillionTrianglePart instance;
    return instance;
}

void BM_ConvertMillionTrianglePart(benchmark::State& state) {
    auto& p = part();
    std::size_t triangles = 0;
    for (auto _ : state) {
        auto tree = zqk::ostrel::QOBOstVisuDataConverter(p.importer.entities())
                        .convert(*p.data, zqk::EVisualizationType::Everything);
        const auto& mesh = tree->sceneRootNodes().at(0)->childNodes().at(0)->mesh();
        if (!mesh) throw std::runtime_error("no mesh converted");
        // Reset in each iteration, so the counter reports one conversion and not the sum of them.
        triangles = 0;
        // Counts the first polygon of each face, three indices to a triangle: 3,000 / 3 = 1,000
        // per face. The walk is inside the timed loop but reads only sizes, not the indices
        // themselves.
        for (const auto& face : mesh->faces()) triangles += face->polygons().front().indices().size() / 3;
        benchmark::DoNotOptimize(tree);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
}
BENCHMARK(BM_ConvertMillionTrianglePart)->Unit(benchmark::kMillisecond);

// The floor: the same arrays, each copied into a fresh vector of its size.
void BM_CopyMillionTriangleArrays(benchmark::State& state) {
    const model::VisuLeaf& mesh = part().mesh();
    for (auto _ : state) {
        // The outer vectors grow without a reserve, but growing moves the inner vectors, so no
        // array's elements are copied a second time. Freeing them all is part of the timed
        // iteration.
        std::vector<std::vector<float>> vertices, normals;
        std::vector<std::vector<std::int32_t>> indices;
        for (const auto& face : mesh.faces) {
            vertices.emplace_back(face.vertices.begin(), face.vertices.end());
            normals.emplace_back(face.normals.begin(), face.normals.end());
            for (const auto& polygon : face.polygons)
                indices.emplace_back(polygon.indices.begin(), polygon.indices.end());
        }
        benchmark::DoNotOptimize(vertices);
        benchmark::DoNotOptimize(normals);
        benchmark::DoNotOptimize(indices);
    }
}
BENCHMARK(BM_CopyMillionTriangleArrays)->Unit(benchmark::kMillisecond);

// A converted tree of 10,000 depth-5 nodes, each a small mesh leaf.
std::shared_ptr<zqk::ExcVisualizationData> tenThousandChunkTree() {
    auto tree = std::make_shared<zqk::ExcVisualizationData>();
    tree->setUnits(static_cast<zqk::ELengthUnitType>(4));
    // Puts a new parent above the given node; a null child would give a node without children.
    auto level = [](std::shared_ptr<zqk::ExcVisuNode> child) {
        auto node = std::make_shared<zqk::ExcVisuNode>();
        if (child) node->addChildNode(std::move(child));
        return node;
    };
    auto depth4 = std::make_shared<zqk::ExcVisuNode>();
    for (int i = 0; i < 10000; ++i) {
        auto leaf = std::make_shared<zqk::ExcVisuNode>();
        leaf->setLeaf(true);
        leaf->setGroupName(L"part-" + std::to_wstring(i));
        auto mesh = std::make_shared<zqk::ExcVisuMesh>();
        auto face = std::make_shared<zqk::ExcVisuFace>();
        // Vertices and normals have the same length, 36 floats each, which keeps a chunk small, so
        // the cost per chunk weighs more than its data.
        face->setVertices(std::vector<float>(36, 1.5f));
        face->setNormals(std::vector<float>(36, 0.5f));
        mesh->addFace(std::move(face));
        leaf->setMesh(std::move(mesh));
        depth4->addChildNode(std::move(leaf));
    }
    // Three wrappers above depth4 make depths 3, 2 and 1, the last being the scene root, which
    // leaves the mesh leaves at depth 5.
    tree->addSceneRootNode(level(level(level(depth4))));
    return tree;
}

void BM_SendRootChunks(benchmark::State& state) {
    // Must outlive the loop: it empties the queue while the senders fill it. Its destructor joins
    // the reading thread on return.
    OutQueueDrainer drainer(application().out());
    const auto tree = tenThousandChunkTree();
    for (auto _ : state) {
        // Splitting is kept out of the timing, so the one-sender and four-sender runs compare
        // sending alone.
        state.PauseTiming();
        zqk::ostrel::quarn::VisualizationChunks chunks;
        zqk::ostrel::quarn::splitRootVisualization(*tree, chunks);
        state.ResumeTiming();
        zqk::ostrel::quarn::sendRootVisualizationConcurrently(chunks, static_cast<int>(state.range(0)));
    }
    // Written by hand to match the loop in tenThousandChunkTree, so the two have to change
    // together.
    state.counters["chunks"] = 10000;
}
// The argument is the number of senders. Real time is used because the main thread's CPU time
// would miss work done on other threads.
BENCHMARK(BM_SendRootChunks)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
