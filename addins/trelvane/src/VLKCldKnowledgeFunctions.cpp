/*
 * Runs the knowledge functions: each evaluator checks its call, unpacks the argument parameters
 * into feature interfaces or numbers, and acts on the feature. Setters and getters differ only in
 * their codes, their input kind and one lambda, and share runSetter and runGetter; the two
 * creators spell their steps out. All go through checkCall first, because the later reads use the
 * argument list without testing it for null. An argument that cannot be read as an object may give
 * two reports, one from GetArgumentObject and one from the evaluator.
 */
#include "VLKCldKnowledgeFunctions.h"

#include "TrelvaneExport.h"
#include "cloudeditor/VLKCldGenServices.h"
#include "kx0group/VLKAssertion.h"

namespace {

const char* const kReportPath = TRELVANE_REPORT_PATH("VLKCldKnowledgeFunctions.cpp");

// Lengths cross from the knowledge language in metres and reach the features in millimetres.
constexpr double kLengthScale = 1000.0;

void report(int code) { __OmyAssertionFailed(kReportPath, code); }

// Codes in the order the checks run. The last two are used by readFeature alone, so the creators,
// which report argument 1 themselves, pass 0 for them.
struct EntryCodes {
    int list, result, count, argument1None, argument1Type;
};

// The three checks every evaluator starts with; false after reporting the first that fails.
bool checkCall(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result, int expectedCount,
               const EntryCodes& codes) {
    // The comma runs report, which returns void, and then yields false for the return. This check
    // must come before the Size call below, which goes through the pointer.
    if (!arguments) return report(codes.list), false;
    if (!result) return report(codes.result), false;
    if (arguments->Size() != expectedCount) return report(codes.count), false;
    return true;
}

// Checks the call and reads argument 1 as the feature interface the evaluator needs.
template <class FeatureVar>
bool readFeature(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result, int expectedCount,
                 const EntryCodes& codes, FeatureVar& feature) {
    if (!checkCall(arguments, result, expectedCount, codes)) return false;
    VLKBaseUnknown_var object;
    GetArgumentObject(arguments, 1, object);
    // Null either because GetArgumentObject could not read the argument and has already reported,
    // or because the value holds no object. For SetPlane, an argument 1 without a value gives 42
    // and then 161.
    if (!object) return report(codes.argument1None), false;
    // Assigning asks the object for the interface FeatureVar stands for; a null handle afterwards
    // means the object lacks it.
    feature = object;
    if (!feature) return report(codes.argument1Type), false;
    return true;
}

// The two argument 2 codes depend on the Input kind. For numbers, First means no parameter and
// Second no value; for objects, First means no object and Second the wrong interface.
struct SetterCodes {
    EntryCodes entry;
    int argument2First, argument2Second, setter;
};

// How argument 2 of a setter is read. A value hands over only the reading its setter takes.
enum class Input { GeomObject, SpecObject, Integer, Length };

// readInput fills only the member that belongs to the kind; the others keep null or zero.
struct InputValue {
    VLKISpecObject_var object;
    int integer = 0;
    double length = 0.0;  // already scaled
};

bool readInput(VLKListValVLKBaseUnknown_var* arguments, Input kind, const SetterCodes& codes, InputValue& input) {
    // Numbers are read straight from the parameter, not through GetArgumentObject. Index 2 is in
    // range because readFeature has already required exactly two arguments. A length of 0.25 is
    // stored as 250.
    if (kind == Input::Integer || kind == Input::Length) {
        VLKICkeParm_var parm((*arguments)[2]);
        if (!parm) return report(codes.argument2First), false;
        VLKICkeValue_var value = parm->Value();
        if (!value) return report(codes.argument2Second), false;
        if (kind == Input::Integer) input.integer = value->AsInteger();
        else input.length = value->AsReal() * kLengthScale;
        return true;
    }
    VLKBaseUnknown_var object;
    GetArgumentObject(arguments, 2, object);
    if (!object) return report(codes.argument2First), false;
    // The geometry handle serves only as a test; what the setter receives is the same object as a
    // VLKISpecObject.
    if (kind == Input::GeomObject) {
        VLKICLDGeom_var geom(object);
        if (!geom) return report(codes.argument2Second), false;
    }
    input.object = object;
    if (kind == Input::SpecObject && !input.object) return report(codes.argument2Second), false;
    return true;
}

// Runs a setter evaluator: feature from argument 1, input from argument 2, then `apply`.
template <class FeatureVar, class Apply>
void runSetter(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result, const SetterCodes& codes,
               Input kind, Apply apply) {
    FeatureVar feature;
    // The feature is read before the input, so when both arguments are bad only the fault in
    // argument 1 is reported.
    if (!readFeature(arguments, result, 2, codes.entry, feature)) return;
    InputValue input;
    if (!readInput(arguments, kind, codes, input)) return;
    if (apply(feature, input) < 0) report(codes.setter);
}

// Runs a deviation getter: hands the parameter's value back unscaled.
template <class GetParm>
void runGetter(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result, const EntryCodes& codes,
               int noParameterCode, GetParm getParm) {
    VLKICldCurveFromScan_var curve;
    if (!readFeature(arguments, result, 1, codes, curve)) return;
    // The lambda picks which deviation parameter is read, the one step in which the two getters
    // differ.
    VLKICkeParm_var deviation = getParm(curve);
    if (!deviation) return report(noParameterCode);
    VLKICkeValue_var value = deviation->Value();
    result->Valuate(value);
}

}  // namespace

// Returns nothing, so callers pass a fresh null handle and test it afterwards. With two arguments,
// indexes 1 and 2 are valid, while 0 and 3 report 38. A value that holds a null object leaves the
// handle null without a report from here.
void GetArgumentObject(VLKListValVLKBaseUnknown_var* arguments, int index, VLKBaseUnknown_var& object) {
    if (index < 1 || index > arguments->Size()) return report(38);
    VLKICkeParm_var parm((*arguments)[index]);
    if (!parm) return report(40);
    VLKICkeValue_var value = parm->Value();
    if (!value) return report(42);
    object = value->AsObject();
}

// All arguments are checked before the factory is asked for a feature, so a bad argument creates
// nothing.
void EvaluateCreateCldPlanarScan(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    if (!checkCall(arguments, result, 2, {74, 75, 78, 0, 0})) return;
    VLKBaseUnknown_var support;
    GetArgumentObject(arguments, 1, support);
    if (!support) return report(83);
    VLKICLDGeom_var supportGeom(support);
    if (!supportGeom) return report(86);
    VLKBaseUnknown_var planeObject;
    GetArgumentObject(arguments, 2, planeObject);
    if (!planeObject) return report(91);
    VLKISpecObject_var plane(planeObject);
    if (!plane) return report(95);

    // The feature comes from the plane's document.
    VLKICldPlanarScan_var feature;
    // The factory is a raw pointer that this code must release. Nothing returns between here and
    // Release, so the reference is given back whether or not a feature was made.
    if (VLKICldFactory* factory = VLKCldGenServices::GetCldFactory(plane)) {
        feature = factory->CreatePlanarScan();
        // Only a feature that was made goes into the procedural view.
        if (feature)
            VLKGmoInsertProceduralView::InsertInProceduralView(VLKISpecObject_var(feature), VLKIDescendants_var(), 1,
                                                               VLKISpecObject_var(), 1);
        factory->Release();
    }
    // Covers both a missing factory and a factory that made no feature.
    if (!feature) return report(106);
    // The feature is already in the procedural view at this point. The result receives it only
    // after both setters have succeeded.
    if (feature->SetSupport(VLKISpecObject_var(support)) < 0) return report(109);
    if (feature->SetPlane(plane) < 0) return report(110);
    result->ValuateObject(feature);
}

void EvaluateCreateCldCurveFromScan(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    if (!checkCall(arguments, result, 1, {213, 214, 217, 0, 0})) return;
    VLKBaseUnknown_var scanObject;
    GetArgumentObject(arguments, 1, scanObject);
    if (!scanObject) return report(222);
    // The scan needs two interfaces: geometry, tested here with code 225, and VLKISpecObject below
    // with code 230, which is used to find the factory and to set the scan.
    VLKICLDGeom_var scanGeom(scanObject);
    if (!scanGeom) return report(225);
    VLKISpecObject_var scan(scanObject);
    if (!scan) return report(230);

    // The feature comes from the scan's document.
    VLKICldCurveFromScan_var feature;
    if (VLKICldFactory* factory = VLKCldGenServices::GetCldFactory(scan)) {
        feature = factory->CreateCurveFromScan();
        if (feature)
            VLKGmoInsertProceduralView::InsertInProceduralView(VLKISpecObject_var(feature), VLKIDescendants_var(), 1,
                                                               VLKISpecObject_var(), 1);
        factory->Release();
    }
    if (!feature) return report(241);
    if (feature->SetScan(scan) < 0) return report(244);
    result->ValuateObject(feature);
}

// The codes read in order: 121 to 125 for the call, 130 and 133 for the feature, 138 for no
// support object, 141 for a support that is no VLKICLDGeom, 144 when the feature refuses it.
void EvaluateSetSupport(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldPlanarScan_var>(arguments, result, {{121, 122, 125, 130, 133}, 138, 141, 144}, Input::GeomObject,
                                     [](auto& f, const InputValue& in) { return f->SetSupport(in.object); });
}

// The plane needs only to be a VLKISpecObject; no geometry interface is asked for, unlike the
// support.
void EvaluateSetPlane(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldPlanarScan_var>(arguments, result, {{152, 153, 156, 161, 164}, 169, 172, 175}, Input::SpecObject,
                                     [](auto& f, const InputValue& in) { return f->SetPlane(in.object); });
}

// The feature gets the address of a length held in runSetter's frame, valid only during the call.
// A distance of 0.002 arrives as 2.
void EvaluateSetInfluenceArea(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldPlanarScan_var>(arguments, result, {{183, 184, 187, 192, 195}, 199, 201, 205}, Input::Length,
                                     [](auto& f, const InputValue& in) { return f->SetInfluenceArea(&in.length); });
}

void EvaluateSetScan(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldCurveFromScan_var>(arguments, result, {{255, 256, 259, 264, 267}, 272, 275, 278},
                                        Input::GeomObject,
                                        [](auto& f, const InputValue& in) { return f->SetScan(in.object); });
}

// The mode is read as a plain integer and not range-checked here; a negative result from the
// feature is reported as 308.
void EvaluateSetCurveMode(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldCurveFromScan_var>(arguments, result, {{286, 287, 290, 295, 298}, 302, 304, 308}, Input::Integer,
                                        [](auto& f, const InputValue& in) { return f->SetCurveMode(in.integer); });
}

void EvaluateSetTolerance(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldCurveFromScan_var>(arguments, result, {{316, 317, 320, 325, 328}, 332, 334, 338}, Input::Length,
                                        [](auto& f, const InputValue& in) { return f->SetTolerance(&in.length); });
}

// Counts pass unscaled, as Input::Integer skips the length factor.
void EvaluateSetMaxOrder(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldCurveFromScan_var>(arguments, result, {{346, 347, 350, 355, 358}, 362, 364, 368}, Input::Integer,
                                        [](auto& f, const InputValue& in) { return f->SetMaxOrder(in.integer); });
}

void EvaluateSetMaxSegments(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runSetter<VLKICldCurveFromScan_var>(arguments, result, {{376, 377, 380, 385, 388}, 392, 394, 398}, Input::Integer,
                                        [](auto& f, const InputValue& in) { return f->SetMaxSegments(in.integer); });
}

void EvaluateGetMaxDeviation(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runGetter(arguments, result, {406, 407, 410, 415, 418}, 423,
              [](VLKICldCurveFromScan_var& c) { return c->GetMaxDeviationParm(); });
}

// Code 450 means the curve gave no mean deviation parameter.
void EvaluateGetMeanDeviation(VLKListValVLKBaseUnknown_var* arguments, const VLKICkeParm_var& result) {
    runGetter(arguments, result, {433, 434, 437, 442, 445}, 450,
              [](VLKICldCurveFromScan_var& c) { return c->GetMeanDeviationParm(); });
}
