#pragma once
// The thirteen import formats and the 3D PDF that exporters write, their file endings and the signature lines of stand-in model
// files: every byte before the first line feed is what a file of that format begins with, so
// sniffing and the engines' format checks see what they would see.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ostrel::model {

// Creo, NX and Solid Edge share one importer but are told apart here, as are Solid Edge and
// Inventor, which share a signature family.
enum class Format {
    Tesk,
    VelkorV4,
    VelkorV5,
    Creo,
    Nx,
    SolidEdge,
    Inventor,
    Iges,
    Jt,
    Parasolid,
    Grivelt,
    Step,
    Stl,
    VdaFs,
    Xqrm,
    Pdf3d
};
inline constexpr int kFormatCount = 16;

// The kinds of signature line; several formats have more than one.
enum class LineKind {
    Tesk,
    VelkorV4,
    VelkorV5Part,
    VelkorV5Product,
    VelkorV5Visu,
    CreoPart,
    CreoAssembly,
    Nx,
    SolidEdge,
    Inventor,
    Iges,
    Jt,
    ParasolidText,
    ParasolidBinary,
    GriveltPart,
    GriveltAssembly,
    Step,
    Stl,
    VdaFs,
    Xqrm,
    Pdf3d
};
inline constexpr int kLineKindCount = 21;

struct Signature {
    LineKind kind = LineKind::Tesk;
    std::string line = std::string("TESKKVB\x1A", 8);
    bool operator==(const Signature&) const = default;
};

std::string_view formatName(Format format);
std::string_view lineKindName(LineKind kind);
Format formatOf(LineKind kind);
// Endings without the dot, lower case; Creo's numbered endings (.prt.3) are matched apart.
std::span<const std::string_view> endingsOf(Format format);
// Whether a file name (not a path) has an ending of the format, in any letter case.
bool acceptsFileName(Format format, std::string_view fileName);

// The line a writer puts first. `markerAt` pads with spaces so that the marker ("PART",
// "ASSEMBLY", "SPLMSSTR", "SOLIDEDGE", "INVENTOR") starts at that byte; a value before the
// earliest possible place is ignored. `name` is the STL solid's name (default "model").
std::string signatureLine(LineKind kind, std::size_t markerAt = 0, std::string_view name = {});
Signature makeSignature(LineKind kind, std::size_t markerAt = 0, std::string_view name = {});
// The signature a writer gives a file of this name (not a path): the first format, in the
// order above, whose endings the name has, with the line kind its ending asks for (the STL
// solid is named after the name's stem); none for a name of no format.
std::optional<Signature> signatureForTarget(std::string_view fileName);
// The kind a line announces, or none. The line excludes the line feed.
std::optional<LineKind> recognizeLine(std::string_view line);

// The line of a script standing alone in a file.
inline constexpr std::string_view kScriptFileLine = "OSTREL-SCRIPT";

}  // namespace ostrel::model
