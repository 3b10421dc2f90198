/*
 * Models manufacturing data as a tree of JSON records rooted at ExcMfgData, which keeps one list
 * for each feature type. A feature carries its linked entities, a name and an optional pattern; a
 * hole feature adds a typed hole record, and a thread feature adds faces and a thread record. Most
 * classes only list their fields in a table, from which members, accessors and JSON form come. Two
 * places go beyond the table: patterns add a kind number so that the right class can be made on
 * reading, and hole features write and read their hole record by hand.
 */
#pragma once
// Manufacturing features: holes of five kinds, internal and external threads, unclassified
// features, and the patterns that repeat them.
#include "zqk_api/exc/common.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zqk {

// Root of the feature classes: an id and the entities the feature is linked to. Patterns, threads
// and hole records do not derive from it and so carry no id.
class ExcMfgObject : public IJsonObject {
// One row for each field: type, member, getter, setter, JSON key. The JSON text follows the order
// of the rows, so moving a row moves its member in the output, and changing a key changes the
// format. The macro is undefined after use so that the next class can define its own table under
// the same name.
#define ZQK_FIELDS(F)                       \
    F(std::wstring, m_id, id, setId, L"id") \
    F(ExcEntityList, m_linkedElements, linkedElements, setLinkedElements, L"linkedElements")
    ZQK_EXC_FIELDS(ExcMfgObject, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Takes the pointer by value and moves it into the list, so the feature shares ownership of
    // the entity. Neither an empty pointer nor a duplicate is filtered out.
    void addLinkedElement(std::shared_ptr<ExcEntity> entity) { m_linkedElements.push_back(std::move(entity)); }
};

// A pattern's kind: `type` (2 rectangular, 3 circular, 4 user-defined), written as "kind".
class ExcMfgPattern : public IJsonObject {
public:
    // Found by name in writeRecordText, which then adds "kind" after the table's fields. It must
    // stay public and true: a private or missing flag would not fail to compile there, the kind
    // would just be left out. The concrete patterns inherit it.
    static constexpr bool kWritesKindNumber = true;

    // One occurrence of the pattern, with its own limiting and defining entities. The key
    // "baseInstance" is a bool in here, but in the enclosing pattern the same key holds a whole
    // Instance.
    class Instance : public IJsonObject {
#define ZQK_FIELDS(F)                                                         \
    F(bool, m_baseInstance, isBaseInstance, setBaseInstance, L"baseInstance") \
    F(ExcEntityList, m_limiting, limiting, setLimiting, L"limiting")          \
    F(ExcEntityList, m_defining, defining, setDefining, L"defining")
        ZQK_EXC_FIELDS(Instance, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
    public:
        // Appends in call order and shares ownership of the entity, as does addDefining; the two
        // lists are kept apart and are not compared.
        void addLimiting(std::shared_ptr<ExcEntity> entity) { m_limiting.push_back(std::move(entity)); }
        void addDefining(std::shared_ptr<ExcEntity> entity) { m_defining.push_back(std::move(entity)); }
    };

    // Being pure, it makes ExcMfgPattern abstract, so a reader cannot simply create one and fill
    // it, but has to pick the concrete class first through createFromJson. The number is part of
    // the file format: a rectangular pattern returns 2 and is written with "kind" 2. A new pattern
    // class needs a number of its own and a case in createFromJson.
    virtual std::int32_t type() const = 0;
    // A fresh pattern of the kind the value names; empty for an unknown kind.
    static std::shared_ptr<ExcMfgPattern> createFromJson(const JsonValue& value);

private:
// Fields common to the pattern kinds. An empty baseInstance link is written as null.
#define ZQK_FIELDS(F)                                                          \
    F(ExcVector3d, m_anchorPoint, anchorPoint, setAnchorPoint, L"anchorPoint") \
    F(std::shared_ptr<Instance>, m_baseInstance, baseInstance, setBaseInstance, L"baseInstance")
    ZQK_EXC_FIELDS(ExcMfgPattern, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Index pair (first, second) of a pattern instance.
class ExcMfgPatternIndex : public IJsonObject {
// Both numbers are signed 32-bit values, and the table sets no range for them.
#define ZQK_FIELDS(F)                                   \
    F(std::int32_t, m_first, first, setFirst, L"first") \
    F(std::int32_t, m_second, second, setSecond, L"second")
    ZQK_EXC_FIELDS(ExcMfgPatternIndex, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Declared because the two-number constructor below would otherwise suppress the default one,
    // which code that creates an empty index and then fills it relies on.
    ExcMfgPatternIndex() = default;
    // Lets the patterns build an index in place from two numbers. The pair (1, 2) is written as an
    // object with "first" 1 and "second" 2, not as an array.
    ExcMfgPatternIndex(std::int32_t first, std::int32_t second) : m_first(first), m_second(second) {}
};
using ExcMfgPatternIndexList = std::vector<ExcMfgPatternIndex>;

// A grid pattern described by two directions, with an instance count and a spacing for each, plus
// lists that name single instances by index pair.
class ExcMfgPatternRectangular : public ExcMfgPattern {
public:
    // Must agree with the kind number createFromJson maps to this class, or written patterns would
    // not come back as the same type.
    std::int32_t type() const override { return 2; }

private:
// The counts and the two instance lists are independent fields: setting a count does not resize or
// trim a list.
#define ZQK_FIELDS(F)                                                                                               \
    F(ExcVector3d, m_alignmentPrimaryDirection, alignmentPrimaryDirection, setAlignmentPrimaryDirection,            \
      L"alignmentPrimaryDirection")                                                                                 \
    F(ExcVector3d, m_alignmentSecondaryDirection, alignmentSecondaryDirection, setAlignmentSecondaryDirection,      \
      L"alignmentSecondaryDirection")                                                                               \
    F(std::int32_t, m_primaryInstanceCount, primaryInstanceCount, setPrimaryInstanceCount, L"primaryInstanceCount") \
    F(std::int32_t, m_secondaryInstanceCount, secondaryInstanceCount, setSecondaryInstanceCount,                    \
      L"secondaryInstanceCount")                                                                                    \
    F(double, m_primarySpacing, primarySpacing, setPrimarySpacing, L"primarySpacing")                               \
    F(double, m_secondarySpacing, secondarySpacing, setSecondarySpacing, L"secondarySpacing")                       \
    F(bool, m_simplified, isSimplified, setSimplified, L"simplified")                                               \
    F(ExcMfgPatternIndexList, m_visibleInstances, visibleInstances, setVisibleInstances, L"visibleInstances")       \
    F(ExcMfgPatternIndexList, m_deactivatedInstances, deactivatedInstances, setDeactivatedInstances,                \
      L"deactivatedInstances")
    ZQK_EXC_FIELDS(ExcMfgPatternRectangular, ExcMfgPattern, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Appends an index pair as given. It is not checked against the instance counts, against pairs
    // already present or against the deactivated list, so the caller keeps these consistent.
    void addVisibleInstance(std::int32_t first, std::int32_t second) { m_visibleInstances.emplace_back(first, second); }
    void addDeactivatedInstance(std::int32_t first, std::int32_t second) {
        m_deactivatedInstances.emplace_back(first, second);
    }
};

// The circular counterpart: a centre and an axis of rotation, with axial and radial counts and
// distances. It repeats the simplified flag and both index lists of the rectangular pattern,
// because the common base does not have them.
class ExcMfgPatternCircular : public ExcMfgPattern {
public:
    std::int32_t type() const override { return 3; }

private:
// The axial distance is an angle in degrees, as its name and key say, so a caller holding radians
// has to convert first: a quarter turn is stored as 90, not 1.5708.
#define ZQK_FIELDS(F)                                                                                           \
    F(ExcVector3d, m_centerOfRotation, centerOfRotation, setCenterOfRotation, L"centerOfRotation")              \
    F(ExcVector3d, m_axisOfRotation, axisOfRotation, setAxisOfRotation, L"axisOfRotation")                      \
    F(std::int32_t, m_axialInstanceCount, axialInstanceCount, setAxialInstanceCount, L"axialInstanceCount")     \
    F(std::int32_t, m_radialInstanceCount, radialInstanceCount, setRadialInstanceCount, L"radialInstanceCount") \
    F(double, m_axialDistanceDegrees, axialDistanceDegrees, setAxialDistanceDegrees, L"axialDistanceDegrees")   \
    F(double, m_radialDistance, radialDistance, setRadialDistance, L"radialDistance")                           \
    F(bool, m_fixedRotationOrientation, isFixedRotationOrientation, setFixedRotationOrientation,                \
      L"fixedRotationOrientation")                                                                              \
    F(bool, m_simplified, isSimplified, setSimplified, L"simplified")                                           \
    F(ExcMfgPatternIndexList, m_visibleInstances, visibleInstances, setVisibleInstances, L"visibleInstances")   \
    F(ExcMfgPatternIndexList, m_deactivatedInstances, deactivatedInstances, setDeactivatedInstances,            \
      L"deactivatedInstances")
    ZQK_EXC_FIELDS(ExcMfgPatternCircular, ExcMfgPattern, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Same contract as in the rectangular pattern: the pair is appended unchecked, and the
    // deactivated list is not touched.
    void addVisibleInstance(std::int32_t first, std::int32_t second) { m_visibleInstances.emplace_back(first, second); }
    void addDeactivatedInstance(std::int32_t first, std::int32_t second) {
        m_deactivatedInstances.emplace_back(first, second);
    }
};

// A pattern without a regular grid: it lists positions outright, so it has no counts, spacings or
// index pairs, and a deactivated instance is given by its position too.
class ExcMfgPatternUserDefined : public ExcMfgPattern {
public:
    std::int32_t type() const override { return 4; }

private:
#define ZQK_FIELDS(F)                                                                                               \
    F(std::vector<ExcVector3d>, m_instancePositions, instancePositions, setInstancePositions, L"instancePositions") \
    F(std::vector<ExcVector3d>, m_deactivatedPositions, deactivatedPositions, setDeactivatedPositions,              \
      L"deactivatedPositions")
    ZQK_EXC_FIELDS(ExcMfgPatternUserDefined, ExcMfgPattern, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Copies the position into the list; later changes to the caller's vector have no effect here.
    // Adding a position to one list does not remove it from the other.
    void addInstancePosition(const ExcVector3d& position) { m_instancePositions.push_back(position); }
    void addDeactivatedPosition(const ExcVector3d& position) { m_deactivatedPositions.push_back(position); }
};

// Adds the name and the optional pattern to the linked object. As ExcMfgPattern is abstract, a
// pattern held here is of a derived type, so writeText finds a different typeid and writes it
// through its JSON value, which keeps the derived fields and the kind. An empty link is written as
// null.
class ExcMfgFeature : public ExcMfgObject {
#define ZQK_FIELDS(F)                               \
    F(std::wstring, m_name, name, setName, L"name") \
    F(std::shared_ptr<ExcMfgPattern>, m_pattern, pattern, setPattern, L"pattern")
    ZQK_EXC_FIELDS(ExcMfgFeature, ExcMfgObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The part of a hole feature that does not depend on the hole's type. The dimensions are in the
// typed hole record that ExcMfgFeatureHoleType adds.
class ExcMfgFeatureHole : public ExcMfgFeature {
#define ZQK_FIELDS(F)                                                                                \
    F(ExcEntityList, m_limitingGeometry, limitingGeometry, setLimitingGeometry, L"limitingGeometry") \
    F(ExcEntityList, m_definingGeometry, definingGeometry, setDefiningGeometry, L"definingGeometry")
    ZQK_EXC_FIELDS(ExcMfgFeatureHole, ExcMfgFeature, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Shares ownership of the entity and appends it to this feature's own list, which is separate
    // from the linked elements and from the limiting lists of pattern instances.
    void addLimitingGeometry(std::shared_ptr<ExcEntity> entity) { m_limitingGeometry.push_back(std::move(entity)); }
    void addDefiningGeometry(std::shared_ptr<ExcEntity> entity) { m_definingGeometry.push_back(std::move(entity)); }
};

// Thread dimensions common to ExcMfgHoleThread, which a hole record holds, and ExcMfgThread, which
// a thread feature holds.
class ExcMfgThreading : public IJsonObject {
public:
    using EOrientation = ExcMfgThreadingOrientation;
    using EDesignationSystemType = ExcMfgThreadingDesignationSystemType;

private:
// The enum fields are written as their underlying numbers, so renumbering an enumerator changes
// the meaning of existing files. A NaN or infinite dimension can be stored but is refused when the
// text is written.
#define ZQK_FIELDS(F)                                                                                   \
    F(double, m_diameter, diameter, setDiameter, L"diameter")                                           \
    F(double, m_depth, depth, setDepth, L"depth")                                                       \
    F(double, m_pitch, pitch, setPitch, L"pitch")                                                       \
    F(EOrientation, m_orientation, orientation, setOrientation, L"orientation")                         \
    F(std::wstring, m_designation, designation, setDesignation, L"designation")                         \
    F(EDesignationSystemType, m_designationSystemType, designationSystemType, setDesignationSystemType, \
      L"designationSystemType")
    ZQK_EXC_FIELDS(ExcMfgThreading, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The thread of a hole, reached through ExcMfgHole's holeThread link, with the standard's name and
// tolerances added.
class ExcMfgHoleThread : public ExcMfgThreading {
// Members and accessors are spelled standart, while the JSON key is "standard"; the key is what
// other readers of the format depend on.
#define ZQK_FIELDS(F)                                                                         \
    F(std::wstring, m_standart, standart, setStandart, L"standard")                           \
    F(double, m_maximalTolerance, maximalTolerance, setMaximalTolerance, L"maximalTolerance") \
    F(double, m_minimalTolerance, minimalTolerance, setMinimalTolerance, L"minimalTolerance")
    ZQK_EXC_FIELDS(ExcMfgHoleThread, ExcMfgThreading, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The thread of a thread feature, with the dimensions of the support and the bottom type added. It
// is not interchangeable with ExcMfgHoleThread: the two share only the threading base.
class ExcMfgThread : public ExcMfgThreading {
public:
    using EBottomType = ExcMfgThreadBottomType;

private:
#define ZQK_FIELDS(F)                                                                     \
    F(double, m_supportDiameter, supportDiameter, setSupportDiameter, L"supportDiameter") \
    F(double, m_supportDepth, supportDepth, setSupportDepth, L"supportDepth")             \
    F(EBottomType, m_bottomType, bottomType, setBottomType, L"bottomType")
    ZQK_EXC_FIELDS(ExcMfgThread, ExcMfgThreading, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// The common fields of every hole record.
class ExcMfgHole : public IJsonObject {
public:
    using EBottomLimitExtentType = ExcMfgHoleBottomLimitExtentType;

private:
// The tolerances here use the keys "primaryDiameterMaxTol" and "primaryDiameterMinTol", unlike the
// sized holes below, which use "maximumTolerance" and "minimumTolerance" for their second
// diameter. A hole without a thread has an empty holeThread, written as null.
#define ZQK_FIELDS(F)                                                                                             \
    F(std::wstring, m_name, name, setName, L"name")                                                               \
    F(double, m_primaryDiameter, primaryDiameter, setPrimaryDiameter, L"primaryDiameter")                         \
    F(double, m_primaryDiameterMaxTol, primaryDiameterMaxTol, setPrimaryDiameterMaxTol, L"primaryDiameterMaxTol") \
    F(double, m_primaryDiameterMinTol, primaryDiameterMinTol, setPrimaryDiameterMinTol, L"primaryDiameterMinTol") \
    F(double, m_primaryDepth, primaryDepth, setPrimaryDepth, L"primaryDepth")                                     \
    F(double, m_tipAngleDegrees, tipAngleDegrees, setTipAngleDegrees, L"tipAngleDegrees")                         \
    F(EBottomLimitExtentType, m_bottomLimitExtentType, bottomLimitExtentType, setBottomLimitExtentType,           \
      L"bottomLimitExtentType")                                                                                   \
    F(ExcVector3d, m_center, center, setCenter, L"center")                                                        \
    F(ExcVector3d, m_direction, direction, setDirection, L"direction")                                            \
    F(std::shared_ptr<ExcMfgHoleThread>, m_holeThread, holeThread, setHoleThread, L"holeThread")
    ZQK_EXC_FIELDS(ExcMfgHole, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Adds no fields, yet has to be a type of its own, because the type selects the feature template
// instance and with it the list in ExcMfgData.
class ExcMfgSimpleHole : public ExcMfgHole {
    ZQK_EXC_FIELDS(ExcMfgSimpleHole, ExcMfgHole, ZQK_EXC_NO_FIELDS)
};

class ExcMfgTaperHole : public ExcMfgHole {
#define ZQK_FIELDS(F) F(double, m_angle, angle, setAngle, L"angle")
    ZQK_EXC_FIELDS(ExcMfgTaperHole, ExcMfgHole, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Rows shared by the counterbore, countersink and counterdrill tables. It takes the same F as the
// table that uses it, so the rows expand as if typed there and each class gets its own three
// members. They come in addition to the primary diameter and its tolerances from ExcMfgHole.
#define ZQK_EXC_SIZED_HOLE_FIELDS(F)                                                          \
    F(double, m_diameter, diameter, setDiameter, L"diameter")                                 \
    F(double, m_maximumTolerance, maximumTolerance, setMaximumTolerance, L"maximumTolerance") \
    F(double, m_minimumTolerance, minimumTolerance, setMinimumTolerance, L"minimumTolerance")

class ExcMfgCounterBoreHole : public ExcMfgHole {
// The shared rows come first, so depth follows the tolerances in the table order.
#define ZQK_FIELDS(F) ZQK_EXC_SIZED_HOLE_FIELDS(F) F(double, m_depth, depth, setDepth, L"depth")
    ZQK_EXC_FIELDS(ExcMfgCounterBoreHole, ExcMfgHole, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Has a taper angle where the counterbore has a depth.
class ExcMfgCounterSinkHole : public ExcMfgHole {
#define ZQK_FIELDS(F) ZQK_EXC_SIZED_HOLE_FIELDS(F) F(double, m_taperAngle, taperAngle, setTaperAngle, L"taperAngle")
    ZQK_EXC_FIELDS(ExcMfgCounterSinkHole, ExcMfgHole, ZQK_FIELDS)
#undef ZQK_FIELDS
};

// Combines the counterbore's depth with the countersink's taper angle and adds a sink diameter of
// its own.
class ExcMfgCounterDrillHole : public ExcMfgHole {
#define ZQK_FIELDS(F)                                                         \
    ZQK_EXC_SIZED_HOLE_FIELDS(F)                                              \
    F(double, m_depth, depth, setDepth, L"depth")                             \
    F(double, m_sinkDiameter, sinkDiameter, setSinkDiameter, L"sinkDiameter") \
    F(double, m_taperAngle, taperAngle, setTaperAngle, L"taperAngle")
    ZQK_EXC_FIELDS(ExcMfgCounterDrillHole, ExcMfgHole, ZQK_FIELDS)
#undef ZQK_FIELDS
};

#undef ZQK_EXC_SIZED_HOLE_FIELDS

namespace detail {
// Only declared here, and not a template, so the hole feature template below can log without
// pulling logging code into this header.
void reportHoleFeatureNotObject();
}  // namespace detail

// A hole feature with its typed hole record, written under "hole_data" after the feature's
// own members (absent while no hole record is attached).
template <class T>
class ExcMfgFeatureHoleType : public ExcMfgFeatureHole {
public:
    // Returns a reference to the member, so it shows later changes by setHole or readObject; copy
    // the pointer to keep the present record. The record itself is not const and can be edited
    // through it.
    const std::shared_ptr<T>& hole() const { return m_hole; }
    // Replaces the link and shares ownership of the record. Passing an empty pointer detaches the
    // hole, after which "hole_data" is no longer written.
    void setHole(std::shared_ptr<T> hole) { m_hole = std::move(hole); }

    // Written by hand because the class has no field table of its own. The text writer therefore
    // does not use the inherited table, which knows nothing of the hole, but goes through the JSON
    // value built here.
    void writeObject(JsonValue& value, JsonAllocator& allocator) const override {
        // Drops whatever the value held before, so that no old member survives beside the new
        // ones.
        value.SetObject();
        // The qualified name calls the base version; an unqualified call would come back to this
        // override without end.
        ExcMfgFeatureHole::writeObject(value, allocator);
        if (m_hole) {
            JsonValue holeData;
            // Uses the caller's allocator, since the hole's values become part of the caller's
            // document and must live as long as it does.
            m_hole->writeObject(holeData, allocator);
            // AddMember moves holeData into the object and leaves the local value null, so it must
            // be filled before this call. The key is a literal and is referenced, not copied.
            value.AddMember(L"hole_data", holeData, allocator);
        }
    }

    // A value that is no object is logged and changes nothing. Otherwise the feature's own
    // members are read, and a present "hole_data" replaces the hole record by a fresh one
    // that reads itself from that member, whatever its type.
    void readObject(const JsonValue& value) override {
        // FindMember below may only be called on an object, so the check has to come first.
        if (!value.IsObject()) {
            detail::reportHoleFeatureNotObject();
            return;
        }
        ExcMfgFeatureHole::readObject(value);
        auto holeData = value.FindMember(L"hole_data");
        // Without the member the present hole record stays attached, so reading into a used
        // feature can keep an older hole; a new feature simply stays without one.
        if (holeData == value.MemberEnd()) return;
        // A fresh record rather than the old one, so that fields missing from the input do not
        // keep earlier values, and anyone still holding the old pointer sees no change. A
        // "hole_data" of null also gets here and leaves a record attached. T must be default
        // constructible.
        m_hole = std::make_shared<T>();
        m_hole->readObject(holeData->value);
    }

private:
    std::shared_ptr<T> m_hole;
};

// Sorts the faces of a thread into side, top and bottom lists and links the thread's dimensions.
// The internal and external threads below share this form.
class ExcMfgFeatureThread : public ExcMfgFeature {
#define ZQK_FIELDS(F)                                                            \
    F(ExcEntityList, m_sideFaces, sideFaces, setSideFaces, L"sideFaces")         \
    F(ExcEntityList, m_topFaces, topFaces, setTopFaces, L"topFaces")             \
    F(ExcEntityList, m_bottomFaces, bottomFaces, setBottomFaces, L"bottomFaces") \
    F(std::shared_ptr<ExcMfgThread>, m_thread, thread, setThread, L"thread")
    ZQK_EXC_FIELDS(ExcMfgFeatureThread, ExcMfgFeature, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Like the two methods after it, appends to its own list only; a face is not added to
    // linkedElements as well.
    void addSideFace(std::shared_ptr<ExcEntity> entity) { m_sideFaces.push_back(std::move(entity)); }
    void addTopFace(std::shared_ptr<ExcEntity> entity) { m_topFaces.push_back(std::move(entity)); }
    void addBottomFace(std::shared_ptr<ExcEntity> entity) { m_bottomFaces.push_back(std::move(entity)); }
};

// Same fields as the external thread; the two differ only by type and by the list of ExcMfgData
// they are kept in.
class ExcMfgFeatureInternalThread : public ExcMfgFeatureThread {
    ZQK_EXC_FIELDS(ExcMfgFeatureInternalThread, ExcMfgFeatureThread, ZQK_EXC_NO_FIELDS)
};

class ExcMfgFeatureExternalThread : public ExcMfgFeatureThread {
    ZQK_EXC_FIELDS(ExcMfgFeatureExternalThread, ExcMfgFeatureThread, ZQK_EXC_NO_FIELDS)
};

// Holds only the id, linked elements, name and pattern inherited from ExcMfgFeature.
class ExcMfgFeatureUnclassified : public ExcMfgFeature {
    ZQK_EXC_FIELDS(ExcMfgFeatureUnclassified, ExcMfgFeature, ZQK_EXC_NO_FIELDS)
};

// The list a feature stands in tells its type: hole and thread features have no kind number,
// unlike patterns. A new feature type therefore needs its own list and key here.
class ExcMfgData : public IJsonObject {
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;
    using SimpleHoles = List<ExcMfgFeatureHoleType<ExcMfgSimpleHole>>;
    using TaperHoles = List<ExcMfgFeatureHoleType<ExcMfgTaperHole>>;
    using CounterBoreHoles = List<ExcMfgFeatureHoleType<ExcMfgCounterBoreHole>>;
    using CounterSinkHoles = List<ExcMfgFeatureHoleType<ExcMfgCounterSinkHole>>;
    using CounterDrillHoles = List<ExcMfgFeatureHoleType<ExcMfgCounterDrillHole>>;
    using InternalThreads = List<ExcMfgFeatureInternalThread>;
    using ExternalThreads = List<ExcMfgFeatureExternalThread>;
    using Unclassified = List<ExcMfgFeatureUnclassified>;
// hasData is a stored flag, not worked out from the lists: neither the add methods nor the list
// setters shown in this table are tied to it, so whoever fills the lists sets it too.
#define ZQK_FIELDS(F)                                                                                        \
    F(bool, m_hasData, hasData, setHasData, L"hasData")                                                      \
    F(SimpleHoles, m_simpleHoles, simpleHoles, setSimpleHoles, L"simpleHoles")                               \
    F(TaperHoles, m_taperHoles, taperHoles, setTaperHoles, L"taperHoles")                                    \
    F(CounterBoreHoles, m_counterBoreHoles, counterBoreHoles, setCounterBoreHoles, L"counterBoreHoles")      \
    F(CounterSinkHoles, m_counterSinkHoles, counterSinkHoles, setCounterSinkHoles, L"counterSinkHoles")      \
    F(CounterDrillHoles, m_counterDrillHoles, counterDrillHoles, setCounterDrillHoles, L"counterDrillHoles") \
    F(InternalThreads, m_internalThreads, internalThreads, setInternalThreads, L"internalThreads")           \
    F(ExternalThreads, m_externalThreads, externalThreads, setExternalThreads, L"externalThreads")           \
    F(Unclassified, m_unclassifiedFeatures, unclassifiedFeatures, setUnclassifiedFeatures, L"unclassifiedFeatures")
    ZQK_EXC_FIELDS(ExcMfgData, IJsonObject, ZQK_FIELDS)
#undef ZQK_FIELDS
public:
    // Takes shared ownership and appends in call order, like the other add methods. An empty
    // pointer is kept and is written as null in the array.
    void addSimpleHole(std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgSimpleHole>> f) {
        m_simpleHoles.push_back(std::move(f));
    }
    void addTaperHole(std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgTaperHole>> f) {
        m_taperHoles.push_back(std::move(f));
    }
    void addCounterBoreHole(std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgCounterBoreHole>> f) {
        m_counterBoreHoles.push_back(std::move(f));
    }
    void addCounterSinkHole(std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgCounterSinkHole>> f) {
        m_counterSinkHoles.push_back(std::move(f));
    }
    void addCounterDrillHole(std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgCounterDrillHole>> f) {
        m_counterDrillHoles.push_back(std::move(f));
    }
    // The parameter type keeps internal and external threads apart at compile time, although their
    // fields are the same.
    void addInternalThread(std::shared_ptr<ExcMfgFeatureInternalThread> f) {
        m_internalThreads.push_back(std::move(f));
    }
    void addExternalThread(std::shared_ptr<ExcMfgFeatureExternalThread> f) {
        m_externalThreads.push_back(std::move(f));
    }
    void addUnclassifiedFeature(std::shared_ptr<ExcMfgFeatureUnclassified> f) {
        m_unclassifiedFeatures.push_back(std::move(f));
    }
};

}  // namespace zqk
