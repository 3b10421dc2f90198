/*
 * Declares, for each converter and direction, the file formats it handles; a caller can run each
 * entry's is() on a path to match it by name alone.
 */
#pragma once
// The format lists of the converters. Every call builds a fresh list.
#include "zqk_api/format.h"

namespace zqk {

struct ImporterFormats {
    static FormatList tesk();
    static FormatList velkorV4();
    static FormatList velkorV5();
    static FormatList creo();
    static FormatList nx();
    static FormatList solidEdge();
    static FormatList iges();
    static FormatList inventor();
    static FormatList jt();
    static FormatList parasolid();
    static FormatList grivelt();
    static FormatList step();
    static FormatList stl();
    static FormatList vda();
    static FormatList xqrm();
};

// Not a mirror of ImporterFormats: pdf exists only here, while creo, nx, solidEdge, inventor, jt,
// grivelt and stl exist only there.
struct ExporterFormats {
    static FormatList tesk();
    static FormatList velkorV4();
    static FormatList velkorV5();
    static FormatList iges();
    static FormatList parasolid();
    static FormatList step();
    static FormatList vda();
    static FormatList xqrm();
    static FormatList pdf();
};

}  // namespace zqk
