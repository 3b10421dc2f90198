#pragma once
// The plain parts of the PMI library's kernel objects: display properties with their
// leaders, note texts, GD&T rows with zone modifiers and datum reference frames, and the
// capture's camera. They live inside the entity that holds them and are saved in its record.
// Every optional part answers null (or false) when absent, as the library's getters do.
#include <optional>
#include <string>
#include <vector>

#include "tesk/geometry.h"

class QOBXPMI_DATUM;

namespace ostrel::pmi::detail {
inline const wchar_t* textOrNull(const std::optional<std::wstring>& text) { return text ? text->c_str() : nullptr; }
template <class T>
const T* entryOrNull(const std::vector<std::optional<T>>& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size() || !list[static_cast<std::size_t>(index)]) {
        return nullptr;
    }
    return &*list[static_cast<std::size_t>(index)];
}
}  // namespace ostrel::pmi::detail

class QOBXPMI_LEADER_GEN {
public:
    QOBposition head;
    QOBposition tail;
    QOBposition get_head_pt() const { return head; }
    QOBposition get_tail_pt() const { return tail; }
};

// Where an annotation is shown: its point, the plane's normal, the text's primary direction
// and its leaders (entries may be null).
class QOBXPMI_DISPLAY_PROPERTIES {
public:
    QOBposition point;
    QOBvector normal;
    QOBvector primaryDirection;
    std::vector<std::optional<QOBXPMI_LEADER_GEN>> leaders;
    QOBposition get_disp_pt() const { return point; }
    QOBvector get_disp_plane_normal() const { return normal; }
    QOBvector get_primary_direction() const { return primaryDirection; }
    const std::vector<std::optional<QOBXPMI_LEADER_GEN>>& get_leaders() const { return leaders; }
};

// The texts around a value; each answers null when absent.
class QOBXPMI_NOTE {
public:
    std::optional<std::wstring> upper, lower, before, after, prefix, suffix, below;
    const wchar_t* GetUpperNote() const { return ostrel::pmi::detail::textOrNull(upper); }
    const wchar_t* GetLowerNote() const { return ostrel::pmi::detail::textOrNull(lower); }
    const wchar_t* GetBeforeNote() const { return ostrel::pmi::detail::textOrNull(before); }
    const wchar_t* GetAfterNote() const { return ostrel::pmi::detail::textOrNull(after); }
    const wchar_t* GetPrefixNote() const { return ostrel::pmi::detail::textOrNull(prefix); }
    const wchar_t* GetSuffixNote() const { return ostrel::pmi::detail::textOrNull(suffix); }
    const wchar_t* GetBelowNote() const { return ostrel::pmi::detail::textOrNull(below); }
};

class QOBXPMI_ZONE_MODIFIER {
public:
    int type = 0;
    std::optional<double> magnitude;
    int GetZoneModifierType() const { return type; }
    // False, leaving `value` alone, when the modifier has no magnitude.
    bool GetZoneModifierMagnitude(double& value) const {
        if (!magnitude) return false;
        value = *magnitude;
        return true;
    }
};
using QOBXPMI_ZONE_MODIFIERS = std::vector<std::optional<QOBXPMI_ZONE_MODIFIER>>;

// A datum of a reference frame with its modifiers. The datum is an entity of the same file
// (null when none, or once it is lost).
class QOBXPMI_MODIFIED_DATUM {
public:
    QOBXPMI_DATUM* datum = nullptr;
    QOBXPMI_ZONE_MODIFIERS modifiers;
    QOBXPMI_DATUM* GetDatum() const { return datum; }
    int GetModifierCount() const { return static_cast<int>(modifiers.size()); }
    const QOBXPMI_ZONE_MODIFIER* GetZoneModifierAt(int index) const {
        return ostrel::pmi::detail::entryOrNull(modifiers, index);
    }
};

// One datum reference of a frame: its modified datums (entries may be null).
class QOBXPMI_DATUM_REF {
public:
    std::vector<std::optional<QOBXPMI_MODIFIED_DATUM>> modifiedDatums;
    int GetModifiedDatumCount() const { return static_cast<int>(modifiedDatums.size()); }
    // False past the end; true with null for a null entry.
    bool GetDatumAt(int index, const QOBXPMI_MODIFIED_DATUM*& datum) const {
        if (index < 0 || index >= GetModifiedDatumCount()) return false;
        datum = ostrel::pmi::detail::entryOrNull(modifiedDatums, index);
        return true;
    }
};

// A datum reference frame (entries may be null).
class QOBXPMI_DRF {
public:
    std::vector<std::optional<QOBXPMI_DATUM_REF>> refs;
    int get_dref_count() const { return static_cast<int>(refs.size()); }
    const QOBXPMI_DATUM_REF* get_dref_at(int index) const { return ostrel::pmi::detail::entryOrNull(refs, index); }
};

class QOBXPMI_GEOM_TOL_ROW {
public:
    int modDiaType = 0;
    double toleranceMagnitude = 0.0;
    double refinementTolerance = 0.0;
    double rateUnit1 = 0.0;
    double rateUnit2 = 0.0;
    QOBXPMI_ZONE_MODIFIERS zoneModifiers;
    std::optional<QOBXPMI_DRF> drf;
    int GetModDiaType() const { return modDiaType; }
    double GetToleranceMagnitude() const { return toleranceMagnitude; }
    double GetRefinementTol() const { return refinementTolerance; }
    double GetRateUnit1() const { return rateUnit1; }
    double GetRateUnit2() const { return rateUnit2; }
    int GetZoneModifierCount() const { return static_cast<int>(zoneModifiers.size()); }
    const QOBXPMI_ZONE_MODIFIER* GetZoneModifierAt(int index) const {
        return ostrel::pmi::detail::entryOrNull(zoneModifiers, index);
    }
    const QOBXPMI_DRF* GetDRF() const { return drf ? &*drf : nullptr; }
};

class QOBXPMI_CAMERA {
public:
    std::optional<std::wstring> name;
    int type = 0;  // 1 perspective; others orthographic
    QOBposition origin;
    QOBposition target;
    QOBvector up;
    std::optional<double> viewAngle;
    std::optional<double> zoom;
    const wchar_t* GetName() const { return ostrel::pmi::detail::textOrNull(name); }
    int GetType() const { return type; }
    QOBposition GetOrigin() const { return origin; }
    QOBposition GetTargetPosition() const { return target; }
    QOBvector GetViewDirectionNormal() const { return up; }
    // False, leaving `value` alone, when the camera has none.
    bool GetViewAngle(double& value) const {
        if (!viewAngle) return false;
        value = *viewAngle;
        return true;
    }
    bool GetZoom(double& value) const {
        if (!zoom) return false;
        value = *zoom;
        return true;
    }
};
