/*
 * Builds the lists of file formats for import and export, each with its name and endings. Every
 * call makes a new Format, so two lists of the same format hold different objects and must be
 * compared by content, not by pointer.
 */
#include "zqk_api/format_lists.h"

namespace zqk {
namespace {

// The default for versionSuffix leaves a name such as "a.jt.2" unmatched; pass true only where a
// number may follow the ending.
FormatList one(std::wstring name, std::vector<std::wstring> extensions, bool versionSuffix = false) {
    return {std::make_shared<Format>(std::move(name), std::move(extensions), versionSuffix)};
}

}  // namespace

// Kernel files: text and byte form of parts; the "a" forms hold assemblies.
FormatList ImporterFormats::tesk() { return one(L"TESK", {L"kvt", L"kvb", L"akvt", L"akvb"}); }
FormatList ImporterFormats::velkorV4() { return one(L"VELKOR V4", {L"vlk4", L"vlk4exp"}); }
FormatList ImporterFormats::velkorV5() { return one(L"VELKOR V5", {L"vlkpart", L"vlkproduct", L"qvr"}); }
// Creo keeps numbered versions of its files.
FormatList ImporterFormats::creo() { return one(L"Creo Elements/Pro", {L"prt", L"asm"}, true); }
// "bolt.prt" fits both this list and the Creo one, so the name alone cannot tell them apart;
// "bolt.prt.3" fits Creo only.
FormatList ImporterFormats::nx() { return one(L"NX", {L"prt"}); }
// "asm" is a Creo ending too.
FormatList ImporterFormats::solidEdge() { return one(L"Solid Edge", {L"par", L"psm", L"asm"}); }
FormatList ImporterFormats::iges() { return one(L"IGES", {L"igs", L"iges"}); }
FormatList ImporterFormats::inventor() { return one(L"Inventor", {L"ipt", L"iam"}); }
FormatList ImporterFormats::jt() { return one(L"JT", {L"jt"}); }
FormatList ImporterFormats::parasolid() { return one(L"Parasolid", {L"x_t", L"x_b", L"xmt_txt", L"xmt_bin"}); }
FormatList ImporterFormats::grivelt() { return one(L"Grivelt", {L"grvpart", L"grvasm"}); }
FormatList ImporterFormats::step() { return one(L"STEP", {L"stp", L"step", L"stpz"}); }
FormatList ImporterFormats::stl() { return one(L"STL", {L"stl"}); }
FormatList ImporterFormats::vda() { return one(L"VDA-FS", {L"vda"}); }
FormatList ImporterFormats::xqrm() { return one(L"XQRM", {L"xqrm"}); }

// The "a" forms and "vlkproduct" take assemblies; both exporter generations test the path for them.
FormatList ExporterFormats::tesk() { return one(L"TESK", {L"kvt", L"kvb", L"akvt", L"akvb"}); }
// Narrower than the importer's list: "vlk4exp" is an import ending only. The same holds for "qvr",
// "xmt_txt", "xmt_bin" and "stpz" in the lists below.
FormatList ExporterFormats::velkorV4() { return one(L"VELKOR V4", {L"vlk4"}); }
FormatList ExporterFormats::velkorV5() { return one(L"VELKOR V5", {L"vlkpart", L"vlkproduct"}); }
FormatList ExporterFormats::iges() { return one(L"IGES", {L"igs", L"iges"}); }
FormatList ExporterFormats::parasolid() { return one(L"Parasolid", {L"x_t", L"x_b"}); }
FormatList ExporterFormats::step() { return one(L"STEP", {L"stp", L"step"}); }
FormatList ExporterFormats::vda() { return one(L"VDA-FS", {L"vda"}); }
FormatList ExporterFormats::xqrm() { return one(L"XQRM", {L"xqrm"}); }
FormatList ExporterFormats::pdf() { return one(L"3D PDF", {L"pdf"}); }

}  // namespace zqk
