#pragma once
// The manufacturing features of a part: the engine's read-out (holes of five kinds, internal
// and external threads, unclassified features, each possibly patterned) becomes the exchange
// manufacturing data, node by node.
#include "import_quarn/entity_converter.h"
#include "zqk_api/exc/mfg.h"

#include <memory>

class QOBOstMfgData;
class QOBOstMfgObject;
class QOBOstMfgFeature;
class QOBOstMfgFeatureHole;
class QOBOstMfgFeatureSimpleHole;
class QOBOstMfgFeatureTaperHole;
class QOBOstMfgFeatureCounterBoreHole;
class QOBOstMfgFeatureCounterSinkHole;
class QOBOstMfgFeatureCounterDrillHole;
class QOBOstMfgHole;
class QOBOstMfgHoleThread;
class QOBOstMfgThreading;
class QOBOstMfgFeatureThread;
class QOBOstMfgThread;
class QOBOstMfgFeatureInternalThread;
class QOBOstMfgFeatureExternalThread;
class QOBOstMfgFeatureUnclassified;
class QOBOstMfgPatternRectangular;
class QOBOstMfgPatternCircular;
class QOBOstMfgPatternUserDefined;
class QOBOstMfgPatternInstance;

namespace zqk::ostrel::quarn {

// Built over the import's entity converter, which numbers the kernel entities the features
// point to; it refers to it and does not own it.
//
// Nearly every engine value is optional: a field is set only when the engine has it, and
// keeps the record's default otherwise. Each overload fills the record its caller made;
// a derived kind's overload fills its bases' fields first. Every overload starts with the
// step's trace line and interruption check; it sends nothing, catches nothing, and an engine
// error or the interruption leaves through the caller.
class MfgFeatureConverter {
public:
    explicit MfgFeatureConverter(EntityConverter& entities) : m_entities(entities) {}

    // The entry: the has-data flag, then, only with data, the eight feature lists in order.
    void process(const QOBOstMfgData& data, const std::shared_ptr<ExcMfgData>& record);
    // Id and linked elements.
    void process(const QOBOstMfgObject& object, const std::shared_ptr<ExcMfgObject>& record);
    // The object's fields, the name, and the pattern the pattern type names (2 rectangular,
    // 3 circular, 4 user-defined; any other type carries none).
    void process(const QOBOstMfgFeature& feature, const std::shared_ptr<ExcMfgFeature>& record);
    // The feature's fields, limiting and defining geometry.
    void process(const QOBOstMfgFeatureHole& feature, const std::shared_ptr<ExcMfgFeatureHole>& record);
    // The hole feature's fields, then a fresh hole record of the kind with its own fields.
    void process(const QOBOstMfgFeatureSimpleHole& feature,
                 const std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgSimpleHole>>& record);
    void process(const QOBOstMfgFeatureTaperHole& feature,
                 const std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgTaperHole>>& record);
    void process(const QOBOstMfgFeatureCounterBoreHole& feature,
                 const std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgCounterBoreHole>>& record);
    void process(const QOBOstMfgFeatureCounterSinkHole& feature,
                 const std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgCounterSinkHole>>& record);
    void process(const QOBOstMfgFeatureCounterDrillHole& feature,
                 const std::shared_ptr<ExcMfgFeatureHoleType<ExcMfgCounterDrillHole>>& record);
    // The fields every hole kind shares; the bottom-limit extent type always.
    void process(const QOBOstMfgHole& hole, const std::shared_ptr<ExcMfgHole>& record);
    void process(const QOBOstMfgHoleThread& thread, const std::shared_ptr<ExcMfgHoleThread>& record);
    // The fields every thread shares; orientation and designation system always.
    void process(const QOBOstMfgThreading& threading, const std::shared_ptr<ExcMfgThreading>& record);
    // The feature's fields, side, top and bottom faces, and the thread.
    void process(const QOBOstMfgFeatureThread& feature, const std::shared_ptr<ExcMfgFeatureThread>& record);
    // The support diameter and depth and the bottom type only: the threading fields of a
    // thread feature's thread keep their defaults.
    void process(const QOBOstMfgThread& thread, const std::shared_ptr<ExcMfgThread>& record);
    void process(const QOBOstMfgFeatureInternalThread& feature,
                 const std::shared_ptr<ExcMfgFeatureInternalThread>& record);
    void process(const QOBOstMfgFeatureExternalThread& feature,
                 const std::shared_ptr<ExcMfgFeatureExternalThread>& record);
    void process(const QOBOstMfgFeatureUnclassified& feature, const std::shared_ptr<ExcMfgFeatureUnclassified>& record);
    // Anchor, alignment, counts, spacings, base instance, simplified flag; the visible and
    // deactivated index lists only of a simplified pattern.
    void process(const QOBOstMfgPatternRectangular& pattern, const std::shared_ptr<ExcMfgPatternRectangular>& record);
    void process(const QOBOstMfgPatternCircular& pattern, const std::shared_ptr<ExcMfgPatternCircular>& record);
    // Anchor, base instance, then the positions of the instances and of the deactivated ones.
    void process(const QOBOstMfgPatternUserDefined& pattern, const std::shared_ptr<ExcMfgPatternUserDefined>& record);
    // A pattern's base instance: its flag, limiting and defining entities.
    void process(const QOBOstMfgPatternInstance& instance, const std::shared_ptr<ExcMfgPattern::Instance>& record);

private:
    EntityConverter& m_entities;
};

}  // namespace zqk::ostrel::quarn
