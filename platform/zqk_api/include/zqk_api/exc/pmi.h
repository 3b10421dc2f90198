/*
 * Models product and manufacturing information as a tree of JSON objects. ExcPMIData holds
 * annotation sets, a set holds views and captures, and a view holds its annotations in one list
 * per kind. The annotation kinds derive from ExcPMIAnnotation, which adds position, leaders and
 * linked elements to the name, id and hidden flag of ExcPMIObject, and report their kind through
 * type. Captures do not own annotations but name them by id. Objects in the upper levels are
 * shared and can be filled in after they are added, while the small parts inside an annotation,
 * such as GD&T rows and note texts, are stored by value and must be complete first.
 */
#pragma once
// Product and manufacturing information: annotation sets with their views, captures and
// annotations (notes, datums, datum targets, GD&T, dimensions, roughnesses).
#include "zqk_api/exc/common.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zqk {

// The seven texts around a PMI value.
class ExcPMIText : public IJsonObject {
// The JSON keys are the member names without "String". The classes that use this type hold it by
// pointer, so a null there means no text object at all, which differs from one with seven empty
// texts.
#define ZQK_FIELDS(F)                                                         \
    F(std::wstring, m_afterString, afterString, setAfterString, L"after")     \
    F(std::wstring, m_beforeString, beforeString, setBeforeString, L"before") \
    F(std::wstring, m_belowString, belowString, setBelowString, L"below")     \
    F(std::wstring, m_lowerString, lowerString, setLowerString, L"lower")     \
    F(std::wstring, m_prefixString, prefixString, setPrefixString, L"prefix") \
    F(std::wstring, m_suffixString, suffixString, setSuffixString, L"suffix") \
    F(std::wstring, m_upperString, upperString, setUpperString, L"upper")
    ZQK_EXC_FIELDS(ExcPMIText, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The common base of annotations, views and captures. The id is a string that the creator sets;
// nothing here generates it or checks that it is unique, although captures refer to annotations by
// id.
class ExcPMIObject : public IJsonObject {
#define ZQK_FIELDS(F)                               \
    F(std::wstring, m_name, name, setName, L"name") \
    F(std::wstring, m_id, id, setId, L"id")         \
    F(bool, m_hidden, isHidden, setHidden, L"hidden")
    ZQK_EXC_FIELDS(ExcPMIObject, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// One leader line as a list of 2D points. An annotation can have several leaders, each with its
// own list.
class ExcPMILeader : public IJsonObject {
#define ZQK_FIELDS(F) F(std::vector<ExcVector2d>, m_points, points, setPoints, L"points")
    ZQK_EXC_FIELDS(ExcPMILeader, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Points stay in call order, which is the order along the line. There is no lower limit, so a
    // leader with no point or a single one can exist.
    void addPoint(const ExcVector2d& point) { m_points.push_back(point); }
};

// The part shared by every annotation kind; `type` gives the kind number.
class ExcPMIAnnotation : public ExcPMIObject {
public:
    using EOrientation = EPMIOrientation;
    // Pure virtual, so only the concrete kinds can be created. The numbers in use are 1 datum, 2
    // datum target, 3 note, 6 roughness, 7 GD&T and 8 dimension; a new kind needs a number that is
    // not among them.
    virtual std::int32_t type() const = 0;

private:
// The position is 2D, unlike the 3D origin and axis vectors of the view that holds the annotation;
// zDepth is a separate number beside it.
#define ZQK_FIELDS(F)                                                                        \
    F(ExcVector2d, m_position, position, setPosition, L"position")                           \
    F(EOrientation, m_orientation, orientation, setOrientation, L"orientation")              \
    F(double, m_angle, angle, setAngle, L"angle")                                            \
    F(double, m_zDepth, zDepth, setZDepth, L"zDepth")                                        \
    F(ExcEntityList, m_linkedElements, linkedElements, setLinkedElements, L"linkedElements") \
    F(std::vector<std::shared_ptr<ExcPMILeader>>, m_leaders, leaders, setLeaders, L"leaders")
    ZQK_EXC_FIELDS(ExcPMIAnnotation, ExcPMIObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Linked entities are shared, not copied. Nulls and repeated entities are stored as they come.
    void addLinkedElement(std::shared_ptr<ExcEntity> entity) { m_linkedElements.push_back(std::move(entity)); }
    // The leader is shared, so points added to it after this call still show up in the annotation.
    void addLeader(std::shared_ptr<ExcPMILeader> leader) { m_leaders.push_back(std::move(leader)); }
};

class ExcPMINote : public ExcPMIAnnotation {
public:
    // One run of the note's text.
    class Text : public IJsonObject {
    public:
        using EFontType = ExcPMIFontType;
        using Rgba = std::array<double, 4>;

    private:
// Rgba has to be an alias because the comma in std::array<double, 4> would split the macro
// argument. Its setter takes the whole array and is named setRgbaValues, beside setRGBA below with
// four separate numbers.
#define ZQK_FIELDS(F)                                                             \
    F(std::wstring, m_label, label, setLabel, L"label")                           \
    F(std::wstring, m_fontName, fontName, setFontName, L"fontName")               \
    F(EFontType, m_fontType, fontType, setFontType, L"fontType")                  \
    F(bool, m_fixedPitch, isFixedPitch, setFixedPitch, L"fixedPitch")             \
    F(double, m_height, height, setHeight, L"height")                             \
    F(bool, m_bold, isBold, setBold, L"bold")                                     \
    F(bool, m_italic, isItalic, setItalic, L"italic")                             \
    F(bool, m_underline, isUnderline, setUnderline, L"underline")                 \
    F(bool, m_strikeThrough, isStrikeThrough, setStrikeThrough, L"strikeThrough") \
    F(bool, m_overline, isOverline, setOverline, L"overline")                     \
    F(double, m_ratio, ratio, setRatio, L"ratio")                                 \
    F(double, m_slant, slant, setSlant, L"slant")                                 \
    F(Rgba, m_rgba, rgba, setRgbaValues, L"rgba")
        ZQK_EXC_FIELDS(Text, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    public:
        // A new text starts as opaque white, with all four components at 1.0. Without this the
        // array would not start out as a visible color.
        Text() : m_rgba{1.0, 1.0, 1.0, 1.0} {}
        // The components are doubles on the scale where 1.0 is full, as in the constructor. Values
        // are stored without clamping, so a color in 0 to 255 has to be divided by 255 first: 51
        // becomes 0.2.
        void setRGBA(double red, double green, double blue, double alpha) { m_rgba = {red, green, blue, alpha}; }
    };

    std::int32_t type() const override { return 3; }

private:
// The note's content is the list of text runs, each with its own font and color; there is no font
// setting for the note as a whole.
#define ZQK_FIELDS(F)                                         \
    F(bool, m_flagNote, isFlagNote, setFlagNote, L"flagNote") \
    F(bool, m_noa, isNOA, setNOA, L"noa")                     \
    F(std::vector<Text>, m_texts, texts, setTexts, L"texts")
    ZQK_EXC_FIELDS(ExcPMINote, ExcPMIAnnotation, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // The run is copied or moved into the note, so set its font and color before this call; later
    // changes to the caller's object have no effect. The runs keep call order.
    void addText(Text text) { m_texts.push_back(std::move(text)); }
};

// A datum with its label and the ids of its targets.
class ExcPMIDatum : public ExcPMIAnnotation {
public:
    std::int32_t type() const override { return 1; }

private:
// Targets are held as strings, not as pointers to ExcPMIDatumTarget objects, so the two can be
// created in either order, but renaming an id means changing it here as well.
#define ZQK_FIELDS(F)                                   \
    F(std::wstring, m_label, label, setLabel, L"label") \
    F(std::vector<std::wstring>, m_targetIds, targetIds, setTargetIds, L"targetIds")
    ZQK_EXC_FIELDS(ExcPMIDatum, ExcPMIAnnotation, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Does not look for duplicates or check that a target with this id exists.
    void addTargetId(std::wstring id) { m_targetIds.push_back(std::move(id)); }
};

// A datum target with its type, two texts and up to two zone points.
class ExcPMIDatumTarget : public ExcPMIAnnotation {
public:
    using EType = ExcPMIDatumTargetType;
    std::int32_t type() const override { return 2; }

private:
// The target's own type is called targetType because type already returns the annotation kind. The
// two zone points are always present, and no flag tells whether they were set.
#define ZQK_FIELDS(F)                                                      \
    F(std::wstring, m_label, label, setLabel, L"label")                    \
    F(EType, m_targetType, targetType, setTargetType, L"targetType")       \
    F(bool, m_hasDiameter, hasDiameter, setHasDiameter, L"hasDiameter")    \
    F(std::wstring, m_upperText, upperText, setUpperText, L"upperText")    \
    F(std::wstring, m_lowerText, lowerText, setLowerText, L"lowerText")    \
    F(ExcVector3d, m_zonePoint1, zonePoint1, setZonePoint1, L"zonePoint1") \
    F(ExcVector3d, m_zonePoint2, zonePoint2, setZonePoint2, L"zonePoint2")
    ZQK_EXC_FIELDS(ExcPMIDatumTarget, ExcPMIAnnotation, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// A geometric tolerance as nested parts: the annotation has rows, a row may point to a reference
// frame, a frame lists datum references, a reference lists modified datums, and both rows and
// modified datums carry zone modifiers. Build it from the inside out, since most of these parts
// are stored by value.
class ExcPMIGDT : public ExcPMIAnnotation {
public:
    using EToleranceType = ExcPMIToleranceType;
    using EToleranceValueType = ExcPMIToleranceValueType;
    using EToleranceModifier = ExcPMIToleranceModifier;

    // A zone modifier, with its magnitude when it has one.
    class ZoneModifier : public IJsonObject {
// The flag is needed because 0.0 is also a possible magnitude. Read the magnitude only when
// hasMagnitude is true; the setters do not keep the two in step.
#define ZQK_FIELDS(F)                                                       \
    F(EToleranceModifier, m_type, type, setType, L"type")                   \
    F(bool, m_hasMagnitude, hasMagnitude, setHasMagnitude, L"hasMagnitude") \
    F(double, m_magnitude, magnitude, setMagnitude, L"magnitude")
        ZQK_EXC_FIELDS(ZoneModifier, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    };
    using ZoneModifierList = std::vector<ZoneModifier>;

    // One datum, named by its id, with the modifiers that apply to it. The id is a string and is
    // not checked against the datums of the view.
    class ModifiedDatum : public IJsonObject {
#define ZQK_FIELDS(F)                                           \
    F(std::wstring, m_datumId, datumId, setDatumId, L"datumId") \
    F(ZoneModifierList, m_zoneModifiers, zoneModifiers, setZoneModifiers, L"zoneModifiers")
        ZQK_EXC_FIELDS(ModifiedDatum, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    public:
        // Stores the type with hasMagnitude false and 0.0 as a filler, for modifiers that carry no
        // number.
        void addZoneModifier(EToleranceModifier type) { m_zoneModifiers.push_back(makeModifier(type, false, 0.0)); }
        // Passing a number always sets the flag, even for zero: a magnitude of 0.0 is stored as
        // true and 0.0, whereas the overload above stores false and 0.0.
        void addZoneModifier(EToleranceModifier type, double magnitude) {
            m_zoneModifiers.push_back(makeModifier(type, true, magnitude));
        }
    };

    // One entry of a reference frame. It holds a list of modified datums, so a single entry can
    // refer to several datums at once.
    class DatumRef : public IJsonObject {
#define ZQK_FIELDS(F)                                              \
    F(std::wstring, m_label, label, setLabel, L"label")            \
    F(std::shared_ptr<ExcPMIText>, m_text, text, setText, L"text") \
    F(std::vector<ModifiedDatum>, m_modifiedDatums, modifiedDatums, setModifiedDatums, L"modifiedDatums")
        ZQK_EXC_FIELDS(DatumRef, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    public:
        // Stores its own copy, so add the zone modifiers to the datum before this call.
        void addModifiedDatum(ModifiedDatum datum) { m_modifiedDatums.push_back(std::move(datum)); }
    };

    // The ordered datum references of a tolerance row.
    class Frame : public IJsonObject {
#define ZQK_FIELDS(F)                                   \
    F(std::wstring, m_label, label, setLabel, L"label") \
    F(std::vector<DatumRef>, m_datumRefs, datumRefs, setDatumRefs, L"datumRefs")
        ZQK_EXC_FIELDS(Frame, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    public:
        // The position in the list is the order of the references, so call this in the order in
        // which they are to be read.
        void addDatumRef(DatumRef ref) { m_datumRefs.push_back(std::move(ref)); }
    };

    // One line of the tolerance, with its value, zone modifiers and optional reference frame.
    class Row : public IJsonObject {
// The frame is held by pointer so that a row without datums can leave it null. Rows that are given
// the same pointer share one frame, and a change to it shows in all of them.
#define ZQK_FIELDS(F)                                                                                              \
    F(ZoneModifierList, m_zoneModifiers, zoneModifiers, setZoneModifiers, L"zoneModifiers")                        \
    F(EToleranceValueType, m_toleranceValueType, toleranceValueType, setToleranceValueType, L"toleranceValueType") \
    F(double, m_rateUnit1, rateUnit1, setRateUnit1, L"rateUnit1")                                                  \
    F(double, m_rateUnit2, rateUnit2, setRateUnit2, L"rateUnit2")                                                  \
    F(double, m_toleranceValue, toleranceValue, setToleranceValue, L"toleranceValue")                              \
    F(double, m_refineTolerance, refineTolerance, setRefineTolerance, L"refineTolerance")                          \
    F(std::shared_ptr<Frame>, m_referenceFrame, referenceFrame, setReferenceFrame, L"referenceFrame")
        ZQK_EXC_FIELDS(Row, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    public:
        // Sets both numbers together so that a row is not left with one old and one new value.
        // They are stored as given, without a check for zero or sign.
        void setRateUnit(double first, double second) {
            m_rateUnit1 = first;
            m_rateUnit2 = second;
        }
        // Works like the overloads of ModifiedDatum, but the modifier applies to the tolerance
        // value of this row rather than to a datum.
        void addZoneModifier(EToleranceModifier type) { m_zoneModifiers.push_back(makeModifier(type, false, 0.0)); }
        void addZoneModifier(EToleranceModifier type, double magnitude) {
            m_zoneModifiers.push_back(makeModifier(type, true, magnitude));
        }
    };

    std::int32_t type() const override { return 7; }

private:
    // Shared by Row and ModifiedDatum. They may call it although it is private and declared
    // further down, because nested classes have access to the private members of the enclosing
    // class and their inline bodies are compiled once that class is complete.
    static ZoneModifier makeModifier(EToleranceModifier type, bool hasMagnitude, double magnitude) {
        ZoneModifier modifier;
        // All three fields are set here, so the result does not depend on the defaults of
        // ZoneModifier.
        modifier.setType(type);
        modifier.setHasMagnitude(hasMagnitude);
        modifier.setMagnitude(magnitude);
        return modifier;
    }

// The tolerance type applies to the whole annotation, while the values are in the rows. The note
// is null when there are no texts around the tolerance.
#define ZQK_FIELDS(F)                                                                     \
    F(EToleranceType, m_toleranceType, toleranceType, setToleranceType, L"toleranceType") \
    F(double, m_allAround, allAround, setAllAround, L"allAround")                         \
    F(std::shared_ptr<ExcPMIText>, m_note, note, setNote, L"note")                        \
    F(std::vector<Row>, m_rows, rows, setRows, L"rows")
    ZQK_EXC_FIELDS(ExcPMIGDT, ExcPMIAnnotation, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Rows keep call order and are stored by value: finish the row, including its modifiers,
    // before adding it.
    void addGdtRow(Row row) { m_rows.push_back(std::move(row)); }
};

// A dimension with its value, tolerances, display texts and line ends. Its many fields are
// independent; no setter derives one from another.
class ExcPMIDimension : public ExcPMIAnnotation {
public:
    using EMainType = ExcPMIDimensionMainType;
    using ESubType = ExcPMIDimensionSubType;
    using ECalloutFeatureAnnotationType = ExcPMICalloutFeatureAnnotationType;
    using EDimUnit = ExcPMIDimensionUnit;
    using EArrowSymbol = ExcPMIArrowSymbol;
    std::int32_t type() const override { return 8; }

private:
// Tolerances exist both as numbers and as texts, and the replacement values each have a flag of
// their own. Setting fakeNumericalValue does not set hasFakeNumericalValue, so set both; the same
// goes for the alphanumerical pair. Upper and lower limits are not compared with each other.
#define ZQK_FIELDS(F)                                                                                              \
    F(EMainType, m_mainType, mainType, setMainType, L"mainType")                                                   \
    F(ESubType, m_subType, subType, setSubType, L"subType")                                                        \
    F(ECalloutFeatureAnnotationType, m_calloutFeatureAnnotationType, calloutFeatureAnnotationType,                 \
      setCalloutFeatureAnnotationType, L"calloutFeatureAnnotationType")                                            \
    F(ExcVector3d, m_coord, coord, setCoord, L"coord")                                                             \
    F(double, m_value, value, setValue, L"value")                                                                  \
    F(EDimUnit, m_unit, unit, setUnit, L"unit")                                                                    \
    F(std::int32_t, m_valuePrecision, valuePrecision, setValuePrecision, L"valuePrecision")                        \
    F(std::int32_t, m_tolerancePrecisionValue, tolerancePrecisionValue, setTolerancePrecisionValue,                \
      L"tolerancePrecisionValue")                                                                                  \
    F(double, m_numericalToleranceUpper, numericalToleranceUpper, setNumericalToleranceUpper,                      \
      L"numericalToleranceUpper")                                                                                  \
    F(double, m_numericalToleranceLower, numericalToleranceLower, setNumericalToleranceLower,                      \
      L"numericalToleranceLower")                                                                                  \
    F(std::wstring, m_alphanumericalToleranceUpper, alphanumericalToleranceUpper, setAlphanumericalToleranceUpper, \
      L"alphanumericalToleranceUpper")                                                                             \
    F(std::wstring, m_alphanumericalToleranceLower, alphanumericalToleranceLower, setAlphanumericalToleranceLower, \
      L"alphanumericalToleranceLower")                                                                             \
    F(std::shared_ptr<ExcPMIText>, m_note, note, setNote, L"note")                                                 \
    F(std::wstring, m_calloutText, calloutText, setCalloutText, L"calloutText")                                    \
    F(bool, m_hasFakeNumericalValue, hasFakeNumericalValue, setHasFakeNumericalValue, L"hasFakeNumericalValue")    \
    F(double, m_fakeNumericalValue, fakeNumericalValue, setFakeNumericalValue, L"fakeNumericalValue")              \
    F(bool, m_hasFakeAlphanumericalValue, hasFakeAlphanumericalValue, setHasFakeAlphanumericalValue,               \
      L"hasFakeAlphanumericalValue")                                                                               \
    F(std::wstring, m_fakeAlphanumericalValue, fakeAlphanumericalValue, setFakeAlphanumericalValue,                \
      L"fakeAlphanumericalValue")                                                                                  \
    F(bool, m_driving, isDriving, setDriving, L"driving")                                                          \
    F(ExcVector2d, m_lineStart, lineStart, setLineStart, L"lineStart")                                             \
    F(ExcVector2d, m_lineEnd, lineEnd, setLineEnd, L"lineEnd")                                                     \
    F(EArrowSymbol, m_arrowSymbolStart, arrowSymbolStart, setArrowSymbolStart, L"arrowSymbolStart")                \
    F(EArrowSymbol, m_arrowSymbolEnd, arrowSymbolEnd, setArrowSymbolEnd, L"arrowSymbolEnd")                        \
    F(bool, m_symbolOutside, isSymbolOutside, setSymbolOutside, L"symbolOutside")
    ZQK_EXC_FIELDS(ExcPMIDimension, ExcPMIAnnotation, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Gives these two enums start values of their own. The casts compile for any number, so if the
    // numbering of either enum changes, 21 and 1 must be adjusted here by hand; the compiler will
    // not point it out.
    ExcPMIDimension()
        : m_subType(static_cast<ESubType>(21)),
          m_calloutFeatureAnnotationType(static_cast<ECalloutFeatureAnnotationType>(1)) {}
};

// A surface roughness symbol: two enums for its form and a list of texts.
class ExcPMIRoughness : public ExcPMIAnnotation {
public:
    using EObtentionType = ExcPMIRoughnessObtentionType;
    using EApplicabilityType = ExcPMIRoughnessApplicabilityType;
    std::int32_t type() const override { return 6; }

private:
// The texts have no names of their own, so their index is the only thing that tells them apart.
#define ZQK_FIELDS(F)                                                                                         \
    F(EObtentionType, m_obtentionType, obtentionType, setObtentionType, L"obtentionType")                     \
    F(EApplicabilityType, m_applicabilityType, applicabilityType, setApplicabilityType, L"applicabilityType") \
    F(std::vector<std::wstring>, m_fields, fields, setFields, L"fields")
    ZQK_EXC_FIELDS(ExcPMIRoughness, ExcPMIAnnotation, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Appends at the next index. To leave a place blank, add an empty string; skipping the call
    // would shift the later texts by one.
    void addField(std::wstring field) { m_fields.push_back(std::move(field)); }
};

// A plane with the annotations on it, given by an origin and two direction vectors. No normal is
// stored, and nothing checks that the vectors are of unit length or not parallel.
class ExcPMIAnnotationView : public ExcPMIObject {
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;
    using NoteList = List<ExcPMINote>;
    using DatumList = List<ExcPMIDatum>;
    using DatumTargetList = List<ExcPMIDatumTarget>;
    using GdtList = List<ExcPMIGDT>;
    using DimensionList = List<ExcPMIDimension>;
    using RoughnessList = List<ExcPMIRoughness>;
// Each kind has its own list, so the order between, say, a note and a dimension is not recorded. A
// new annotation kind needs a list and an add method here as well as its own type number.
#define ZQK_FIELDS(F)                                                                  \
    F(ExcVector3d, m_origin, origin, setOrigin, L"origin")                             \
    F(ExcVector3d, m_vectorU, vectorU, setVectorU, L"vectorU")                         \
    F(ExcVector3d, m_vectorV, vectorV, setVectorV, L"vectorV")                         \
    F(NoteList, m_notes, notes, setNotes, L"notes")                                    \
    F(DatumList, m_datums, datums, setDatums, L"datums")                               \
    F(DatumTargetList, m_datumTargets, datumTargets, setDatumTargets, L"datumTargets") \
    F(GdtList, m_gdts, gdts, setGdts, L"gdts")                                         \
    F(DimensionList, m_dimensions, dimensions, setDimensions, L"dimensions")           \
    F(RoughnessList, m_roughnesses, roughnesses, setRoughnesses, L"roughnesses")
    ZQK_EXC_FIELDS(ExcPMIAnnotationView, ExcPMIObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // This and the add methods below append the pointer without a null test, so code that walks
    // the lists must allow for nulls.
    void addNote(std::shared_ptr<ExcPMINote> note) { m_notes.push_back(std::move(note)); }
    void addDatum(std::shared_ptr<ExcPMIDatum> datum) { m_datums.push_back(std::move(datum)); }
    void addDatumTarget(std::shared_ptr<ExcPMIDatumTarget> target) { m_datumTargets.push_back(std::move(target)); }
    void addGdt(std::shared_ptr<ExcPMIGDT> gdt) { m_gdts.push_back(std::move(gdt)); }
    void addDimension(std::shared_ptr<ExcPMIDimension> dimension) { m_dimensions.push_back(std::move(dimension)); }
    void addRoughness(std::shared_ptr<ExcPMIRoughness> roughness) { m_roughnesses.push_back(std::move(roughness)); }
};

// A saved state of the display: a camera, an optional clipping plane, the ids of annotations, and
// lists of bodies and constructed geometry.
class ExcPMICapture : public ExcPMIObject {
// captureHidden is separate from the hidden flag inherited from ExcPMIObject; setting one leaves
// the other alone. The clipping plane is a pointer and is null when the capture has none, while
// the camera is always present.
#define ZQK_FIELDS(F)                                                                                            \
    F(bool, m_captureHidden, isCaptureHidden, setCaptureHidden, L"captureHidden")                                \
    F(bool, m_current, isCurrent, setCurrent, L"current")                                                        \
    F(ExcCamera, m_camera, camera, setCamera, L"camera")                                                         \
    F(std::shared_ptr<ExcClippingPlane>, m_clippingPlane, clippingPlane, setClippingPlane, L"clippingPlane")     \
    F(std::vector<std::wstring>, m_annotationIds, annotationIds, setAnnotationIds, L"annotationIds")             \
    F(ExcEntityList, m_constructedGeometry, constructedGeometry, setConstructedGeometry, L"constructedGeometry") \
    F(ExcEntityList, m_bodies, bodies, setBodies, L"bodies")                                                     \
    F(bool, m_manageHideShow, manageHideShow, setManageHideShow, L"manageHideShow")
    ZQK_EXC_FIELDS(ExcPMICapture, ExcPMIObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Expects the id of an annotation, not its name. The capture does not look it up, so an
    // annotation may be added to its view later, but an id that matches nothing goes unnoticed.
    void addAnnotationId(std::wstring id) { m_annotationIds.push_back(std::move(id)); }
    // This list belongs to the capture; the annotation set has one of the same name, and adding to
    // one does not add to the other.
    void addConstructedGeometry(std::shared_ptr<ExcEntity> entity) {
        m_constructedGeometry.push_back(std::move(entity));
    }
    void addBody(std::shared_ptr<ExcEntity> entity) { m_bodies.push_back(std::move(entity)); }
};

// An annotation set is no PMI object: its name and hidden flag are its own.
class ExcPMIAnnotationSet : public IJsonObject {
    using ViewList = std::vector<std::shared_ptr<ExcPMIAnnotationView>>;
    using CaptureList = std::vector<std::shared_ptr<ExcPMICapture>>;
// Views and captures are parallel lists with no direct link between them; the ids in the captures
// are what connects them to the annotations in the views. The accessors spell standart, but the
// JSON key is "standard", so renaming the accessors must leave the key as it is.
#define ZQK_FIELDS(F)                                                                                            \
    F(ViewList, m_views, views, setViews, L"views")                                                              \
    F(CaptureList, m_captures, captures, setCaptures, L"captures")                                               \
    F(ExcEntityList, m_constructedGeometry, constructedGeometry, setConstructedGeometry, L"constructedGeometry") \
    F(std::wstring, m_standart, standart, setStandart, L"standard")                                              \
    F(bool, m_hidden, isHidden, setHidden, L"hidden")                                                            \
    F(std::wstring, m_name, name, setName, L"name")                                                              \
    F(std::uint64_t, m_blockId, blockId, setBlockId, L"blockId")
    ZQK_EXC_FIELDS(ExcPMIAnnotationSet, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // The set shares the view with the caller, so annotations can still be added to the view after
    // this call.
    void addView(std::shared_ptr<ExcPMIAnnotationView> view) { m_views.push_back(std::move(view)); }
    void addCapture(std::shared_ptr<ExcPMICapture> capture) { m_captures.push_back(std::move(capture)); }
    void addConstructedGeometry(std::shared_ptr<ExcEntity> entity) {
        m_constructedGeometry.push_back(std::move(entity));
    }
};

// The root of the tree. It may hold several annotation sets, in the order in which they were
// added.
class ExcPMIData : public IJsonObject {
    using SetList = std::vector<std::shared_ptr<ExcPMIAnnotationSet>>;
#define ZQK_FIELDS(F) F(SetList, m_annotationSets, annotationSets, setAnnotationSets, L"annotationSets")
    ZQK_EXC_FIELDS(ExcPMIData, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Neither nulls nor sets with a name already in use are turned away here.
    void addAnnotationSet(std::shared_ptr<ExcPMIAnnotationSet> set) { m_annotationSets.push_back(std::move(set)); }
};

}  // namespace zqk
