/*
 * Builds the knowledge dictionary's entries for point clouds in one pass. DeclareLibrary creates
 * two packages and their types, looks up the types it borrows, then turns each row of kFunctions
 * into a function bound to its evaluator. Rows name their types through KType, and these become
 * dictionary types only inside DeclareLibrary, so the types must exist before the table is walked.
 * The other functions give the class one shared metaclass and let the dictionary create the object
 * and its interface.
 */
#include "VLKCldKnowledgeAddLibrary.h"

#include <atomic>

#include "VLKCldKnowledgeFunctions.h"
#include "cloudeditor/VLKCldGenServices.h"
#include "knowledge/VLKGlobalFunctions.h"
#include "kx0group/VLKAssertion.h"
#include "kx0group/VLKFillDictionary.h"
#include "kx0group/VLKMetaClass.h"
#include "kx0group/VLKMsgCatalog.h"

namespace {

const char* const kReportPath = TRELVANE_REPORT_PATH("VLKCldKnowledgeAddLibrary.cpp");

// Constant-initialized to null, so MetaObject can be called even while other static objects of the
// library are still being built.
std::atomic<VLKMetaClass*> g_meta{nullptr};

void report(int code) { __OmyAssertionFailed(kReportPath, code); }

// Handed to ToCreateBOA by the creator at the end; it supplies no object.
VLKBaseUnknown* noInstance() { return nullptr; }

// The types a function's return value or argument can have.
enum class KType { Geom, PlanarScan, CurveFromScan, Plane, DictionaryInteger, Length, MagnitudeInteger, CurveMode };

struct ArgumentDecl {
    const char* name;
    KType type;
};

// One function to declare. createCode is reported when the factory gives no function, addCode when
// the package refuses it: for SetPlane these are 138 and 142.
struct FunctionDecl {
    const char* name;
    KType returns;
    VLKCkeEvaluator evaluator;
    bool actsOnFeature;  // first argument is the feature: function mode 2
    // Always two slots. A function with one argument leaves the second as {}, whose name is null,
    // so only argumentCount may bound a loop over them.
    ArgumentDecl arguments[2];
    int argumentCount;
    int createCode;
    int addCode;
};

// One row a line reads as the table it is.
// clang-format off
const FunctionDecl kFunctions[] = {
    {"CreateCldPlanarScan", KType::PlanarScan, &EvaluateCreateCldPlanarScan, false,
     {{"Support", KType::Geom}, {"Plane", KType::Plane}}, 2, 123, 126},
    {"SetSupport", KType::DictionaryInteger, &EvaluateSetSupport, true,
     {{"CLDPlanarScan", KType::PlanarScan}, {"Support", KType::Geom}}, 2, 130, 134},
    {"SetPlane", KType::DictionaryInteger, &EvaluateSetPlane, true,
     {{"CLDPlanarScan", KType::PlanarScan}, {"Plane", KType::Plane}}, 2, 138, 142},
    {"SetInfluenceArea", KType::DictionaryInteger, &EvaluateSetInfluenceArea, true,
     {{"CLDPlanarScan", KType::PlanarScan}, {"Distance", KType::Length}}, 2, 146, 150},
    {"CreateCldCurveFromScan", KType::CurveFromScan, &EvaluateCreateCldCurveFromScan, false,
     {{"Scan", KType::Geom}, {}}, 1, 161, 163},
    {"SetScan", KType::DictionaryInteger, &EvaluateSetScan, true,
     {{"CLDCurveFromScan", KType::CurveFromScan}, {"Scan", KType::Geom}}, 2, 167, 171},
    {"SetCurveMode", KType::DictionaryInteger, &EvaluateSetCurveMode, true,
     {{"CLDCurveFromScan", KType::CurveFromScan}, {"Mode", KType::CurveMode}}, 2, 175, 179},
    {"SetTolerance", KType::DictionaryInteger, &EvaluateSetTolerance, true,
     {{"CLDCurveFromScan", KType::CurveFromScan}, {"Tolerance", KType::Length}}, 2, 183, 187},
    {"SetMaxOrder", KType::DictionaryInteger, &EvaluateSetMaxOrder, true,
     {{"CLDCurveFromScan", KType::CurveFromScan}, {"MaxOrder", KType::MagnitudeInteger}}, 2, 191, 195},
    {"SetMaxSegments", KType::DictionaryInteger, &EvaluateSetMaxSegments, true,
     {{"CLDCurveFromScan", KType::CurveFromScan}, {"MaxSegments", KType::MagnitudeInteger}}, 2, 199, 203},
    {"GetMaxDeviation", KType::Length, &EvaluateGetMaxDeviation, true,
     {{"CLDCurveFromScan", KType::CurveFromScan}, {}}, 1, 207, 210},
    {"GetMeanDeviation", KType::Length, &EvaluateGetMeanDeviation, true,
     {{"CLDCurveFromScan", KType::CurveFromScan}, {}}, 1, 214, 217},
};
// clang-format on

}  // namespace

VLKMetaClass* VLKCldKnowledgeAddLibrary::MetaObject() {
    return zvu::internal::om_retrieve_once(g_meta, [] {
        return zvu::internal::fct_RetrieveMetaObject("VLKCldKnowledgeAddLibrary", 1, VLKIAddLibrary::MetaObject(),
                                                     "VLKnull", "VLKCloudEditorFeatures",
                                                     sizeof(VLKCldKnowledgeAddLibrary));
    });
}

VLKMetaClass* VLKCldKnowledgeAddLibrary::GetMetaObject() const { return MetaObject(); }
const char* VLKCldKnowledgeAddLibrary::IsA() const { return MetaObject()->Name(); }
int VLKCldKnowledgeAddLibrary::IsAKindOf(const char* className) const { return MetaObject()->IsAKindOf(className); }

void VLKCldKnowledgeAddLibrary::DeclareLibrary() {
    // Handles are declared in the order they are taken, so leaving releases them in reverse.
    VLKITypeDictionary_var dictionary = VLKGlobalFunctions::GetTypeDictionary();
    // report returns void, so "return report(code)" both reports and leaves. DeclareLibrary uses
    // this form for each failure it checks, which gives at most one report a run.
    if (!dictionary) return report(51);

    // Only an answer equal to True passes. The check stands before the first package, so a failure
    // here leaves nothing declared.
    if (!(dictionary->RequireLibrary("VLKGSMLunvexFunctions") == VLKCke::True)) return report(57);

    VLKListValVLKUnicodeString prerequisites;
    prerequisites.Append(VLKUnicodeString("Standard"));

    const VLKUnicodeString functionsPackage("CLDKnowledgeFunctions");
    const VLKUnicodeString typesPackage("CLDKnowledgeTypes");
    // Results follow the convention that a negative value is a failure; zero and positive values
    // go on.
    if (dictionary->CreatePackage(functionsPackage, prerequisites) < 0) return report(62);
    if (dictionary->CreatePackage(typesPackage, prerequisites) < 0) return report(66);

    VLKUnicodeString displayName;
    const VLKListValVLKAttributeInfos noAttributes;
    const VLKString noDefault;
    VLKIType_var geomType;
    displayName = VLKMsgCatalog::BuildMessage("CloudEditorNLS", "CLDGeom", nullptr, 0, noDefault, nullptr);
    if (dictionary->CreateType("CLDGeom", displayName, VLKIType_var(), geomType, noAttributes, 0) < 0)
        return report(77);
    VLKIType_var planarScanType;
    displayName = VLKMsgCatalog::BuildMessage("CldPlanarScanNLS", "CldPlanarScan", nullptr, 0, noDefault, nullptr);
    // geomType is passed as the parent, so CLDGeom has to be created first. CLDCurveFromScan below
    // gets a null parent instead and is no CLDGeom in the dictionary.
    if (dictionary->CreateType("CLDPlanarScan", displayName, geomType, planarScanType, noAttributes, 0) < 0)
        return report(80);
    VLKIType_var curveType;
    displayName = VLKMsgCatalog::BuildMessage("CloudEditorPhase2NLS", "CldCurveFromScan", nullptr, 0, noDefault,
                                              nullptr);
    if (dictionary->CreateType("CLDCurveFromScan", displayName, VLKIType_var(), curveType, noAttributes, 0) < 0)
        return report(83);

    if (dictionary->AddTypeToPackage(geomType, typesPackage, 1) < 0) return report(85);
    if (dictionary->AddTypeToPackage(planarScanType, typesPackage, 1) < 0) return report(86);
    if (dictionary->AddTypeToPackage(curveType, typesPackage, 1) < 0) return report(87);

    VLKISpecObject_var startUp = VLKCldGenServices::RetrieveStartUp("CldCurveFromScanMode", "CloudEditorPhase2.feat");
    // The handle is null both when there is no start-up object and when the object found is not an
    // enumeration, so code 90 covers the two cases.
    VLKIEnumere_var enumeration(startUp);
    if (!enumeration) return report(90);
    if (dictionary->AddTypeToPackage(VLKIType_var(enumeration), typesPackage, 1) < 0) return report(91);

    VLKIType_var planeType;
    if (dictionary->FindTypeByName("Plane", planeType) < 0) return report(96);
    // A lookup can succeed and still hand back a null type, hence two checks with their own codes:
    // 96 for the failed search, 97 for the null result.
    if (!planeType) return report(97);
    VLKIType_var integerType;
    if (dictionary->FindTypeByName("Integer", integerType) < 0) return report(106);
    VLKICkeType_var integerCkeType(integerType);
    // Null here means that "Integer" was found but does not offer the knowledge type interface.
    if (!integerCkeType) return report(108);
    VLKIType_var curveModeType;
    if (dictionary->FindTypeByName("CldCurveFromScanMode", curveModeType) < 0) return report(111);
    if (!curveModeType) return report(112);

    VLKICkeFunctionFactory_var factory = VLKCkeGlobalFunctions::GetFunctionFactory();
    if (!factory) return report(116);

    VLKICkeType_var planarScanCkeType(planarScanType);
    if (!planarScanCkeType) return report(119);

    // Maps a row's KType to a handle. The two integers are different types: DictionaryInteger is
    // the one found by name above and is what the setters return, MagnitudeInteger comes from
    // VLKParmDictionary and types arguments such as MaxOrder.
    auto typeOf = [&](KType type) -> VLKICkeType_var {
        switch (type) {
            case KType::Geom: return VLKICkeType_var(geomType);
            case KType::PlanarScan: return planarScanCkeType;
            case KType::CurveFromScan: return VLKICkeType_var(curveType);
            case KType::Plane: return VLKICkeType_var(planeType);
            case KType::DictionaryInteger: return integerCkeType;
            case KType::Length: return VLKParmDictionary::LengthType();
            case KType::MagnitudeInteger: return VLKParmDictionary::IntegerType();
            case KType::CurveMode: return VLKICkeType_var(curveModeType);
        }
        // Reached only by a value outside the enumerators; the caller then gets a null handle.
        return {};
    };

    // Rows are declared in table order and a failure stops the walk. If adding the fourth row,
    // SetInfluenceArea, fails, 150 is reported and the three rows before it stay in the package.
    for (const FunctionDecl& decl : kFunctions) {
        VLKICkeFunction_var function = factory->CreateFunction(decl.name, typeOf(decl.returns), decl.evaluator, nullptr,
                                                               1);
        if (!function) return report(decl.createCode);
        // Set before the first argument is added; the tests hold this order. Rows without the flag
        // keep the mode the factory gave them.
        if (decl.actsOnFeature) function->SetMode(2);
        for (int i = 0; i < decl.argumentCount; ++i) {
            VLKICkeArg_var argument = factory->CreateArg(decl.arguments[i].name, typeOf(decl.arguments[i].type), 1);
            function->AddArgument(argument);  // the engine reports its own argument errors
        }
        // Comes after the argument loop, so a function enters the package with its arguments
        // already attached.
        if (dictionary->AddFunctionToPackage(function, functionsPackage) < 0) return report(decl.addCode);
    }
}

VLKBaseUnknown* CreateVLKCldKnowledgeAddLibrary() {
    VLKCldKnowledgeAddLibrary* library = new VLKCldKnowledgeAddLibrary;  // null when the allocation fails
    return library;
}

IUnknown* CreateBOAVLKIAddLibraryVLKCldKnowledgeAddLibrary(VLKBaseUnknown* object, VLKBaseUnknown* outer) {
    return ToCreateBOA(object, outer, VLKCldKnowledgeAddLibrary::MetaObject(), IID_VLKIAddLibrary, &noInstance);
}
