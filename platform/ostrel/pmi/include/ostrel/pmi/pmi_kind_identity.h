#pragma once
// Type identifiers of the PMI library's kinds. The six annotation attributes derive from
// ATTRIB_QOBXPMI (level 2, under ATTRIB) at level 3; the library's own entities stand at
// level 1, under ENTITY. "Exactly of kind K" is identity(0) == K_TYPE; "of kind K or derived
// from it" is identity(K_LEVEL) == K_TYPE.
#include "tesk/kind_identity.h"

inline const int ATTRIB_QOBXPMI_TYPE = tesk::type_identifier("ATTRIB_QOBXPMI");
inline constexpr int ATTRIB_QOBXPMI_LEVEL = 2;

inline const int ATTRIB_QOBXPMI_TEXT_TYPE = tesk::type_identifier("ATTRIB_QOBXPMI_TEXT");
inline const int ATTRIB_QOBXPMI_FLAGNOTE_TYPE = tesk::type_identifier("ATTRIB_QOBXPMI_FLAGNOTE");
inline const int ATTRIB_QOBXPMI_DATUM_TYPE = tesk::type_identifier("ATTRIB_QOBXPMI_DATUM");
inline const int ATTRIB_QOBXPMI_DATUM_TARGET_TYPE = tesk::type_identifier("ATTRIB_QOBXPMI_DATUM_TARGET");
inline const int ATTRIB_QOBXPMI_GEOM_TOL_TYPE = tesk::type_identifier("ATTRIB_QOBXPMI_GEOM_TOL");
inline const int ATTRIB_QOBXPMI_ROUGHNESS_TYPE = tesk::type_identifier("ATTRIB_QOBXPMI_ROUGHNESS");
inline constexpr int ATTRIB_QOBXPMI_TEXT_LEVEL = 3;
inline constexpr int ATTRIB_QOBXPMI_FLAGNOTE_LEVEL = 3;
inline constexpr int ATTRIB_QOBXPMI_DATUM_LEVEL = 3;
inline constexpr int ATTRIB_QOBXPMI_DATUM_TARGET_LEVEL = 3;
inline constexpr int ATTRIB_QOBXPMI_GEOM_TOL_LEVEL = 3;
inline constexpr int ATTRIB_QOBXPMI_ROUGHNESS_LEVEL = 3;

inline const int QOBXPMI_DATUM_TYPE = tesk::type_identifier("QOBXPMI_DATUM");
inline const int QOBXPMI_DATUMTGT_TYPE = tesk::type_identifier("QOBXPMI_DATUMTGT");
inline const int QOBXPMI_DIMENSION_TYPE = tesk::type_identifier("QOBXPMI_DIMENSION");
inline const int QOBXPMI_CAPTURE_TYPE = tesk::type_identifier("QOBXPMI_CAPTURE");
inline constexpr int QOBXPMI_DATUM_LEVEL = 1;
inline constexpr int QOBXPMI_DATUMTGT_LEVEL = 1;
inline constexpr int QOBXPMI_DIMENSION_LEVEL = 1;
inline constexpr int QOBXPMI_CAPTURE_LEVEL = 1;
