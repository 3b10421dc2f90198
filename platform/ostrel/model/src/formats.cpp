/*
 * Maps between file names, formats and the first line of a model file. One table gives a format
 * its file endings, the other gives a line kind its format and, where there is one, a fixed start.
 * signatureForTarget goes from a name to a line, which signatureLine writes, and recognizeLine
 * goes back from a line to its kind. The two directions have to agree: a marker changed on the
 * writing side must still be found by the reading side. Both tables are indexed by enum value, so
 * their rows follow the order of the enums.
 */
#include "ostrel/model/formats.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ostrel::model {
namespace {

// Shared start of the Solid Edge and Inventor lines; only the marker after it tells the two apart.
constexpr std::string_view kCompoundMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// The last 8 of the 80 columns of an IGES record: the section letter S and the sequence number 1,
// right-justified in 7 columns.
constexpr std::string_view kIgesStartColumns = "S      1";
constexpr std::size_t kIgesWidth = 80;

struct FormatRow {
    std::string_view name;
    std::array<std::string_view, 4> endings;
    // How many of the four slots are filled. Too high a count would bring in an empty ending,
    // which acceptsFileName would match to a name ending in a dot.
    std::size_t endingCount;
};

// Endings are in lower case and without the dot, as acceptsFileName compares them. The row order
// also settles shared endings in signatureForTarget: prt stands under Creo and NX, asm under Creo
// and Solid Edge, and Creo comes first.
constexpr std::array<FormatRow, kFormatCount> kFormats{{
    {"TESK", {"kvt", "kvb", "akvt", "akvb"}, 4},
    {"VELKOR V4", {"vlk4", "vlk4exp"}, 2},
    {"VELKOR V5", {"vlkpart", "vlkproduct", "qvr"}, 3},
    {"Creo", {"prt", "asm"}, 2},
    {"NX", {"prt"}, 1},
    {"Solid Edge", {"par", "psm", "asm"}, 3},
    {"Inventor", {"ipt", "iam"}, 2},
    {"IGES", {"igs", "iges"}, 2},
    {"JT", {"jt"}, 1},
    {"Parasolid", {"x_t", "xmt_txt", "x_b", "xmt_bin"}, 4},
    {"Grivelt", {"grvpart", "grvasm"}, 2},
    {"STEP", {"stp", "step", "stpz"}, 3},
    {"STL", {"stl"}, 1},
    {"VDA-FS", {"vda"}, 1},
    {"XQRM", {"xqrm"}, 1},
    {"3D PDF", {"pdf"}, 1},
}};

struct LineRow {
    std::string_view name;
    Format format;
    std::string_view prefix;  // the fixed start of the line, for the kinds that have one
};

// The explicit lengths keep control characters in the view: without the 3, the Parasolid binary
// start would end at its NUL after 2 characters. An empty start means the line is built in
// signatureLine and found by marker or column instead.
constexpr std::array<LineRow, kLineKindCount> kLines{{
    {"TESK", Format::Tesk, std::string_view("TESKKVB\x1A", 8)},
    {"VELKOR V4", Format::VelkorV4, "VELKOR-V4"},
    {"VELKOR V5 part", Format::VelkorV5, "VELKOR-V5 PART"},
    {"VELKOR V5 product", Format::VelkorV5, "VELKOR-V5 PRODUCT"},
    {"VELKOR V5 visualization", Format::VelkorV5, "VELKOR-V5 VISU"},
    {"Creo part", Format::Creo, {}},
    {"Creo assembly", Format::Creo, {}},
    {"NX", Format::Nx, {}},
    {"Solid Edge", Format::SolidEdge, {}},
    {"Inventor", Format::Inventor, {}},
    {"IGES", Format::Iges, {}},
    {"JT", Format::Jt, "Version 10.0 JT"},
    {"Parasolid text", Format::Parasolid, "**ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"Parasolid binary", Format::Parasolid, std::string_view("PS\0", 3)},
    {"Grivelt part", Format::Grivelt, "GRIVELT PART"},
    {"Grivelt assembly", Format::Grivelt, "GRIVELT ASSEMBLY"},
    {"STEP", Format::Step, "ISO-10303-21;"},
    {"STL", Format::Stl, "solid "},
    {"VDA-FS", Format::VdaFs, "VDAFS"},
    {"XQRM", Format::Xqrm, "XQRM"},
    {"3D PDF", Format::Pdf3d, "%PDF-1.7 3D"},
}};

const LineRow& row(LineKind kind) { return kLines[static_cast<std::size_t>(kind)]; }

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool endsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Creo's versioned names: name.prt.3, name.asm.12.
bool isNumberedCreoName(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // The test for a trailing dot is needed because all_of below is true for no digits at all,
    // which would let "name.prt." through.
    if (dot == std::string_view::npos || dot + 1 == name.size()) {
        return false;
    }
    const std::string_view digits = name.substr(dot + 1);
    if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return false;
    }
    const std::string_view stem = name.substr(0, dot);
    return endsWith(stem, ".prt") || endsWith(stem, ".asm");
}

// Puts spaces before the head so that the marker inside it starts at markerAt. For #UGC:2 PART the
// marker has offset 7, so markerAt 20 gives 13 spaces; a markerAt of 7 or less adds none and the
// marker stays at 7.
std::string padded(std::string_view head, std::size_t markerOffsetInHead, std::size_t markerAt) {
    std::string line;
    if (markerAt > markerOffsetInHead) {
        line.assign(markerAt - markerOffsetInHead, ' ');
    }
    line.append(head);
    return line;
}

}  // namespace

std::string_view formatName(Format format) { return kFormats[static_cast<std::size_t>(format)].name; }
std::string_view lineKindName(LineKind kind) { return row(kind).name; }
Format formatOf(LineKind kind) { return row(kind).format; }

std::span<const std::string_view> endingsOf(Format format) {
    const FormatRow& r = kFormats[static_cast<std::size_t>(format)];
    return {r.endings.data(), r.endingCount};
}

bool acceptsFileName(Format format, std::string_view fileName) {
    const std::string name = lower(fileName);
    if (format == Format::Creo && isNumberedCreoName(name)) {
        return true;
    }
    for (std::string_view ending : endingsOf(format)) {
        // The name must have something before the dot: .stl has 4 characters, not more than 3 + 1,
        // and is refused. The check for the dot keeps boxstl from passing as an stl file.
        if (name.size() > ending.size() + 1 && endsWith(name, ending) && name[name.size() - ending.size() - 1] == '.') {
            return true;
        }
    }
    return false;
}

std::string signatureLine(LineKind kind, std::size_t markerAt, std::string_view name) {
    switch (kind) {
        case LineKind::CreoPart: return padded("#UGC:2 PART", 7, markerAt);
        case LineKind::CreoAssembly: return padded("#UGC:2 ASSEMBLY", 7, markerAt);
        case LineKind::Nx: return padded("SPLMSSTR", 0, markerAt);
        case LineKind::SolidEdge:
        case LineKind::Inventor: {
            std::string line(kCompoundMagic);
            if (markerAt > line.size()) {
                line.append(markerAt - line.size(), ' ');
            }
            line.append(kind == LineKind::SolidEdge ? "SOLIDEDGE" : "INVENTOR");
            return line;
        }
        case LineKind::Iges: {
            std::string line = "stand-in model file";
            // Filled with spaces to 72 columns, so that the 8 columns added next bring the line to
            // the 80 that recognizeLine asks for.
            line.resize(kIgesWidth - kIgesStartColumns.size(), ' ');
            line.append(kIgesStartColumns);
            return line;
        }
        case LineKind::Stl: return std::string("solid ").append(name.empty() ? std::string_view("model") : name);
        default: return std::string(row(kind).prefix);
    }
}

Signature makeSignature(LineKind kind, std::size_t markerAt, std::string_view name) {
    return Signature{kind, signatureLine(kind, markerAt, name)};
}

// The first format that accepts the name wins, so box.prt gives a Creo part and box.asm a Creo
// assembly. No match gives nullopt. The lower-case copy is for comparing endings.
std::optional<Signature> signatureForTarget(std::string_view fileName) {
    const std::string name = lower(fileName);
    for (int f = 0; f < kFormatCount; ++f) {
        const auto format = static_cast<Format>(f);
        if (!acceptsFileName(format, fileName)) continue;
        switch (format) {
            case Format::Tesk: return makeSignature(LineKind::Tesk);
            case Format::VelkorV4: return makeSignature(LineKind::VelkorV4);
            case Format::VelkorV5:
                if (endsWith(name, ".vlkproduct")) return makeSignature(LineKind::VelkorV5Product);
                if (endsWith(name, ".qvr")) return makeSignature(LineKind::VelkorV5Visu);
                return makeSignature(LineKind::VelkorV5Part);
            case Format::Creo:
                // Searched anywhere in the name because a numbered one such as box.asm.12 does not
                // end in .asm.
                return makeSignature(name.find(".asm") != std::string::npos ? LineKind::CreoAssembly
                                                                            : LineKind::CreoPart);
            case Format::Nx: return makeSignature(LineKind::Nx);
            case Format::SolidEdge: return makeSignature(LineKind::SolidEdge);
            case Format::Inventor: return makeSignature(LineKind::Inventor);
            case Format::Iges: return makeSignature(LineKind::Iges);
            case Format::Jt: return makeSignature(LineKind::Jt);
            case Format::Parasolid:
                return makeSignature(endsWith(name, ".x_b") || endsWith(name, ".xmt_bin") ? LineKind::ParasolidBinary
                                                                                          : LineKind::ParasolidText);
            case Format::Grivelt:
                return makeSignature(endsWith(name, ".grvasm") ? LineKind::GriveltAssembly : LineKind::GriveltPart);
            case Format::Step: return makeSignature(LineKind::Step);
            case Format::Stl: return makeSignature(LineKind::Stl, 0, fileName.substr(0, fileName.rfind('.')));
            case Format::VdaFs: return makeSignature(LineKind::VdaFs);
            case Format::Xqrm: return makeSignature(LineKind::Xqrm);
            case Format::Pdf3d: return makeSignature(LineKind::Pdf3d);
        }
    }
    return std::nullopt;
}

std::optional<LineKind> recognizeLine(std::string_view line) {
    // A line with this start is decided here; without a marker it is refused rather than tried
    // against the text markers below.
    if (line.substr(0, kCompoundMagic.size()) == kCompoundMagic) {
        const std::string_view rest = line.substr(kCompoundMagic.size());
        if (rest.find("SOLIDEDGE") != std::string_view::npos) {
            return LineKind::SolidEdge;
        }
        if (rest.find("INVENTOR") != std::string_view::npos) {
            return LineKind::Inventor;
        }
        return std::nullopt;
    }
    // The longest fixed start wins: "VELKOR-V5 PRODUCT" before "VELKOR-V5 PART" cannot clash,
    // but "GRIVELT ASSEMBLY" and "GRIVELT PART" must both be tried before the Creo markers.
    std::optional<LineKind> best;
    std::size_t bestLength = 0;
    for (int k = 0; k < kLineKindCount; ++k) {
        const LineRow& r = kLines[static_cast<std::size_t>(k)];
        if (!r.prefix.empty() && r.prefix.size() > bestLength && line.substr(0, r.prefix.size()) == r.prefix) {
            best = static_cast<LineKind>(k);
            bestLength = r.prefix.size();
        }
    }
    if (best == LineKind::Stl && line.size() == bestLength) {
        return std::nullopt;  // "solid " needs a name after it
    }
    if (best) {
        return best;
    }
    // Tried before the Creo markers, since the free text of an IGES start line may contain PART.
    if (line.size() == kIgesWidth && line.substr(kIgesWidth - kIgesStartColumns.size()) == kIgesStartColumns) {
        return LineKind::Iges;
    }
    // ASSEMBLY is tried before PART, so a line with both words is an assembly.
    if (line.find("ASSEMBLY") != std::string_view::npos) {
        return LineKind::CreoAssembly;
    }
    if (line.find("PART") != std::string_view::npos) {
        return LineKind::CreoPart;
    }
    if (line.find("SPLMSSTR") != std::string_view::npos) {
        return LineKind::Nx;
    }
    return std::nullopt;
}

}  // namespace ostrel::model
