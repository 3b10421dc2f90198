// Reading an E-BOM of 20,000 Child elements with positions, colours and attributes, beside a
// bare tinyxml2 LoadFile of the same file: the reader's own work is what lies between.
#include "core/frame/testing/in_process_application.h"
#include "import_connect/xml_structure_importer.h"

#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Builds one synthetic E-BOM as text, writes it to a temporary file and times two ways of reading
// that file. writeEbom() puts the documents, the tree and the references together with child() and
// number(). ebomPath() writes the file on its first call and keeps it until the process ends, so
// both benchmarks read the same bytes and the writing stays outside their timed loops. Both count
// 20,000 items per iteration, which makes their rates directly comparable.
constexpr int kSubAssemblies = 200;
constexpr int kChildrenEach = 99;  // with the sub-assemblies' own: 20,000 Child elements
constexpr int kParts = 500;

// Seventeen significant digits bring a double back unchanged when parsed. The longest such text,
// as in -1.2345678901234567e-308, has 24 characters and a terminator, so 32 are enough.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Nesting is done in text: inner goes after this element's own data and before its closing tag, so
// a sub-assembly needs its children's text complete beforehand. Nothing is escaped here, so
// refLinkId and inner must already be valid XML.
std::string child(const std::string& refLinkId, int index, const std::string& inner) {
    std::string xml = "<Child Name=\"inst" + std::to_string(index) + "\" Identifier=\"guid-" + std::to_string(index) +
                      "\" Color=\"#" + (index % 2 ? "FF8000" : "00A0FF") + "\"><RefLink Id=\"" + refLinkId +
                      "\"/><Position>";
    // A rotation about Z by index thousandths of a radian, with a shift that differs for each
    // index. Index 4 shifts by 5, -3 and 1.3333333333333333.
    const double angle = index * 0.001;
    const double values[12] = {
        std::cos(angle), -std::sin(angle), 0,          std::sin(angle), std::cos(angle), 0, 0, 0, 1,
        index * 1.25,    index * -0.75,    index / 3.0};
    static const char* names[12] = {"V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "V9", "T1", "T2", "T3"};
    for (int i = 0; i < 12; ++i) xml += std::string("<") + names[i] + ">" + number(values[i]) + "</" + names[i] + ">";
    xml +=
        "</Position><UserDefinedAttributes><UserDefinedAttribute Name=\"Instance\">"
        "<Param Name=\"Index\" Value=\"" +
        std::to_string(index) +
        "\" ValueType=\"2\"/>"
        "<Param Name=\"Note\" Value=\"placed\" ValueType=\"1\"/></UserDefinedAttribute></UserDefinedAttributes>";
    return xml + inner + "</Child>\n";
}

std::filesystem::path writeEbom() {
    const auto path = std::filesystem::temp_directory_path() /
                      ("zqk-ebom-reader-bench-" + std::to_string(::getpid()) + ".xml");
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<E-BOM>\n";
    for (int p = 0; p < kParts; ++p)
        xml += "<Document Identifier=\"p" + std::to_string(p) + "\" Type=\"Part\" FilePath=\"/tmp/ebom/p" +
               std::to_string(p) +
               ".kvb\"><UserDefinedAttributes><UserDefinedAttribute Name=\"Part\"><Param Name=\"Material\" "
               "Value=\"Steel\" ValueType=\"1\"/></UserDefinedAttribute></UserDefinedAttributes></Document>\n";
    xml +=
        "<Document Identifier=\"asm\" Type=\"Assembly\"><Exposition><Structure>\n<Root Name=\"Plant\" "
        "Unit=\"MILLIMETER\">\n";
    // One counter serves both levels, so names and identifiers do not repeat. The children of
    // sub-assembly s take s * 100 to s * 100 + 98; the sub-assembly, made after them, takes s *
    // 100 + 99.
    int index = 0;
    for (int s = 0; s < kSubAssemblies; ++s) {
        std::string components;
        // The 19,800 leaves cycle through the 500 parts: p0 to p299 are placed 40 times, p300 to
        // p499 39 times.
        for (int c = 0; c < kChildrenEach; ++c)
            components += child("p" + std::to_string((s * kChildrenEach + c) % kParts), index++, "");
        xml += child("s" + std::to_string(s), index++, components);
    }
    xml += "</Root>\n";
    for (int s = 0; s < kSubAssemblies; ++s)
        xml += "<Reference Identifier=\"s" + std::to_string(s) + "\" Name=\"Sub" + std::to_string(s) + "\"/>\n";
    for (int p = 0; p < kParts; ++p)
        xml += "<Reference Identifier=\"p" + std::to_string(p) + "\" Name=\"Part" + std::to_string(p) +
               "\"><Rep/></Reference>\n";
    xml += "</Structure></Exposition></Document>\n</E-BOM>\n";
    // The unnamed stream closes at the end of this statement, so the text is flushed before a
    // caller opens the path.
    std::ofstream(path, std::ios::binary) << xml;
    return path;
}

struct EbomFile {
    std::filesystem::path path = writeEbom();
    ~EbomFile() { std::filesystem::remove(path); }
};

const std::string& ebomPath() {
    static EbomFile file;
    static const std::string path = file.path.string();
    return path;
}

void BM_ImportEbom(benchmark::State& state) {
    mp::testing::InProcessApplication application;  // the reader's interruption points ask it
    const std::string& path = ebomPath();
    for (auto _ : state) {
        // A fresh reader per iteration keeps results from piling up; its construction and
        // destruction are timed too.
        zqk::ostrel::connect::XMLStructureImporter reader;
        reader.import(path);
        benchmark::DoNotOptimize(reader.result());
    }
    state.SetItemsProcessed(state.iterations() * kSubAssemblies * (kChildrenEach + 1));
}
BENCHMARK(BM_ImportEbom)->Unit(benchmark::kMillisecond);

void BM_BareLoadFile(benchmark::State& state) {
    const std::string& path = ebomPath();
    for (auto _ : state) {
        tinyxml2::XMLDocument xml;
        if (xml.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(xml.RootElement());
    }
    state.SetItemsProcessed(state.iterations() * kSubAssemblies * (kChildrenEach + 1));
}
BENCHMARK(BM_BareLoadFile)->Unit(benchmark::kMillisecond);

}  // namespace
