// Registration of the library object and the declaration of the point-cloud knowledge packages.
#include <functional>

#include "knowledge_world.h"
#include "kx0group/VLKMetaClass.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    // The size test has to come first: with a text shorter than the tail, the unsigned subtraction
    // would wrap to a huge position and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The fixture has already run the registration entries. Checking the log by position pins their
// order: the implementation first, then the creation function.
TEST_F(KnowledgeWorld, EntriesRegisterTheBOAImplementationThenTheCreationAndReturnTheModule) {
    ASSERT_EQ(entryRuns.size(), 2u);
    // Both entries must hand back the same module object, not merely one that is not null.
    for (const auto& run : entryRuns) EXPECT_EQ(run.returned, module);
    auto log = VLKDictionary::Registrations();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, VLKDictionary::Registration::Implementation);
    EXPECT_EQ(log[0].className, "VLKCldKnowledgeAddLibrary");
    EXPECT_EQ(log[0].interfaceName, "VLKIAddLibrary");
    EXPECT_EQ(log[0].iid, IID_VLKIAddLibrary);
    EXPECT_NE(log[0].creator, nullptr);
    EXPECT_EQ(log[0].second, nullptr);
    EXPECT_EQ(log[0].flag, 1);
    EXPECT_EQ(log[1].kind, VLKDictionary::Registration::Creation);
    EXPECT_EQ(log[1].className, "VLKCldKnowledgeAddLibrary");
}

TEST_F(KnowledgeWorld, LibraryObjectAnswersItsClassAndReachesItsInterfaceThroughTheBOA) {
    VLKBaseUnknown_var object;
    object.Attach(VLKDictionary::CreateInstance("VLKCldKnowledgeAddLibrary"));
    ASSERT_FALSE(object.IsNull());
    EXPECT_STREQ(object->IsA(), "VLKCldKnowledgeAddLibrary");
    EXPECT_TRUE(object->IsAKindOf("VLKIAddLibrary"));
    EXPECT_TRUE(object->IsAKindOf("VLKBaseUnknown"));
    // An unrelated interface must be denied, which shows that the two answers above are not simply
    // always true.
    EXPECT_FALSE(object->IsAKindOf("VLKITypeDictionary"));

    VLKMetaClass* meta = object->GetMetaObject();
    EXPECT_STREQ(meta->Name(), "VLKCldKnowledgeAddLibrary");
    EXPECT_EQ(meta->Kind(), 1);
    EXPECT_EQ(meta->Base(), VLKIAddLibrary::MetaObject());
    EXPECT_EQ(meta->Text(), "VLKnull");
    EXPECT_EQ(meta->FrameworkName(), "VLKCloudEditorFeatures");
    // Only a lower bound is checked, since the exact object size depends on the platform; an
    // object with virtual methods needs at least room for a pointer.
    EXPECT_GE(meta->Size(), sizeof(void*));
    // IsA, IsAKindOf and GetMetaObject each go through MetaObject. A count of 1 after all these
    // calls shows that the metaclass is made once and then reused.
    EXPECT_EQ(zvu::internal::MetaObjectsCreated("VLKCldKnowledgeAddLibrary"), 1);

    // Turning the object into its interface handle is what calls the registered BOA creator.
    // Exactly one request must be logged, for this class and interface, with the object itself as
    // the outer.
    VLKIAddLibrary_var library(object);
    ASSERT_FALSE(library.IsNull());
    auto requests = VLKBOARequestsForTests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].className, "VLKCldKnowledgeAddLibrary");
    EXPECT_EQ(requests[0].iid, IID_VLKIAddLibrary);
    EXPECT_TRUE(requests[0].outerIsObject);
    EXPECT_TRUE(requests[0].answered);
}

TEST_F(KnowledgeWorld, CreationGivesNullWhenTheAllocationGivesNull) {
    // Makes the next allocation fail, so a null result shows that the failure comes through the
    // creation function as null and not as an exception.
    VLKBaseUnknownFailAllocationsForTests(1);
    EXPECT_EQ(VLKDictionary::CreateInstance("VLKCldKnowledgeAddLibrary"), nullptr);
}

TEST_F(KnowledgeWorld, CompleteDeclarationBuildsBothPackagesInOrder) {
    // Reference counts are taken before the run and compared after it; any handle the declaration
    // still held would show as a higher count.
    const uint32_t dictionaryCount = dictionary->Count(), factoryCount = factory->Count();
    Declare();
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(dictionary->Count(), dictionaryCount) << "no handle kept after the declaration";
    EXPECT_EQ(factory->Count(), factoryCount);

    auto calls = ks::Recorder().Calls();
    // The first 14 calls are 1 library requirement, 2 packages, 3 types, 4 additions to the types
    // package, 3 lookups and the first function. The list is compared whole, so a swapped step
    // fails as well as a missing one.
    std::vector<std::string> head(calls.begin(), calls.begin() + 14);
    EXPECT_EQ(head, (std::vector<std::string>{
                        "RequireLibrary(VLKGSMLunvexFunctions)",
                        "CreatePackage(CLDKnowledgeFunctions;Standard)",
                        "CreatePackage(CLDKnowledgeTypes;Standard)",
                        "CreateType(CLDGeom;Point cloud geometry;null;0;0)",
                        "CreateType(CLDPlanarScan;Planar scan;CLDGeom;0;0)",
                        "CreateType(CLDCurveFromScan;Curve from scan;null;0;0)",
                        "AddTypeToPackage(CLDGeom;CLDKnowledgeTypes;1)",
                        "AddTypeToPackage(CLDPlanarScan;CLDKnowledgeTypes;1)",
                        "AddTypeToPackage(CLDCurveFromScan;CLDKnowledgeTypes;1)",
                        "AddTypeToPackage(CldCurveFromScanMode;CLDKnowledgeTypes;1)",
                        "FindTypeByName(Plane)",
                        "FindTypeByName(Integer)",
                        "FindTypeByName(CldCurveFromScanMode)",
                        "CreateFunction(CreateCldPlanarScan;CLDPlanarScan;evaluator;null;1)",
                    }));
    // Starts at index 13, the last call of the list above, and takes six: the function, two pairs
    // of argument creation and attachment, and the addition to the package.
    std::vector<std::string> firstFunction(calls.begin() + 13, calls.begin() + 19);
    EXPECT_EQ(firstFunction, (std::vector<std::string>{
                                 "CreateFunction(CreateCldPlanarScan;CLDPlanarScan;evaluator;null;1)",
                                 "CreateArg(Support;CLDGeom;1)",
                                 "AddArgument(CreateCldPlanarScan;Support)",
                                 "CreateArg(Plane;Plane;1)",
                                 "AddArgument(CreateCldPlanarScan;Plane)",
                                 "AddFunctionToPackage(CreateCldPlanarScan;CLDKnowledgeFunctions)",
                             }));

    const auto* types = dictionary->FindPackage("CLDKnowledgeTypes");
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->prerequisites, std::vector<std::string>{"Standard"});
    std::vector<std::string> typeNames;
    for (const auto& t : types->types) typeNames.push_back(t->Name().ToUtf8());
    EXPECT_EQ(typeNames,
              (std::vector<std::string>{"CLDGeom", "CLDPlanarScan", "CLDCurveFromScan", "CldCurveFromScanMode"}));

    // The dictionary hands out interface handles; the cast to the test's own type class gives
    // access to the parent and the display name.
    auto* planar = dynamic_cast<ks::Type*>(dictionary->TypeNamed("CLDPlanarScan")->GetImpl(0));
    auto* curve = dynamic_cast<ks::Type*>(dictionary->TypeNamed("CLDCurveFromScan")->GetImpl(0));
    ASSERT_TRUE(planar && curve);
    // Compares addresses, so the parent must be the very CLDGeom object of the dictionary and not
    // another type of the same name.
    EXPECT_EQ(planar->Parent().Get(), dictionary->TypeNamed("CLDGeom").Get());
    EXPECT_TRUE(curve->Parent().IsNull());
    EXPECT_EQ(planar->DisplayName(), VLKUnicodeString("Planar scan"));
}

// An expected function. Mode 0 is what a function has when the declaration does not call SetMode.
struct FunctionRow {
    const char* name;
    const char* returns;
    std::vector<std::string> arguments;  // "name:type"
    int mode;
};

TEST_F(KnowledgeWorld, TwelveFunctionsWithTheirTypesArgumentsAndModes) {
    Declare();
    // Written out by hand and not taken from the declaration's own table, so a wrong entry there
    // shows up here. Rows are matched by index, which also fixes the order of the functions.
    const std::vector<FunctionRow> rows = {
        {"CreateCldPlanarScan", "CLDPlanarScan", {"Support:CLDGeom", "Plane:Plane"}, 0},
        {"SetSupport", "Integer", {"CLDPlanarScan:CLDPlanarScan", "Support:CLDGeom"}, 2},
        {"SetPlane", "Integer", {"CLDPlanarScan:CLDPlanarScan", "Plane:Plane"}, 2},
        {"SetInfluenceArea", "Integer", {"CLDPlanarScan:CLDPlanarScan", "Distance:Length(magnitude)"}, 2},
        {"CreateCldCurveFromScan", "CLDCurveFromScan", {"Scan:CLDGeom"}, 0},
        {"SetScan", "Integer", {"CLDCurveFromScan:CLDCurveFromScan", "Scan:CLDGeom"}, 2},
        {"SetCurveMode", "Integer", {"CLDCurveFromScan:CLDCurveFromScan", "Mode:CldCurveFromScanMode"}, 2},
        {"SetTolerance", "Integer", {"CLDCurveFromScan:CLDCurveFromScan", "Tolerance:Length(magnitude)"}, 2},
        {"SetMaxOrder", "Integer", {"CLDCurveFromScan:CLDCurveFromScan", "MaxOrder:Integer(magnitude)"}, 2},
        {"SetMaxSegments", "Integer", {"CLDCurveFromScan:CLDCurveFromScan", "MaxSegments:Integer(magnitude)"}, 2},
        {"GetMaxDeviation", "Length(magnitude)", {"CLDCurveFromScan:CLDCurveFromScan"}, 2},
        {"GetMeanDeviation", "Length(magnitude)", {"CLDCurveFromScan:CLDCurveFromScan"}, 2},
    };
    const auto* package = dictionary->FindPackage("CLDKnowledgeFunctions");
    ASSERT_NE(package, nullptr);
    // Must stop the test on a mismatch, because the loop below indexes the package by the number
    // of rows.
    ASSERT_EQ(package->functions.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        SCOPED_TRACE(row.name);
        auto* fn = dynamic_cast<ks::Function*>(package->functions[i]->GetImpl(0));
        ASSERT_NE(fn, nullptr);
        EXPECT_EQ(fn->NameText(), row.name);
        EXPECT_EQ(ks::Describe(fn->ReturnType()), row.returns);
        EXPECT_NE(fn->Evaluator(), nullptr);
        EXPECT_EQ(fn->Check(), nullptr);
        EXPECT_EQ(fn->Mode(), row.mode);
        // For mode 2 the mode must have been set before any argument was added; for the creators,
        // which keep mode 0, the same query must answer false.
        EXPECT_EQ(fn->ModeSetBeforeFirstArgument(), row.mode == 2);
        std::vector<std::string> arguments;
        // Rebuilds each argument as "name:type", so one comparison covers the names, the types,
        // their order and their count.
        for (const auto& a : fn->Arguments()) {
            auto* arg = dynamic_cast<ks::Arg*>(a->GetImpl(0));
            arguments.push_back(arg->NameText() + ":" + ks::Describe(arg->ArgType()));
        }
        EXPECT_EQ(arguments, row.arguments);
    }
    // The dictionary's Integer and the magnitude Integer are different types.
    EXPECT_NE(package->functions[1]->GetImpl(0), nullptr);
    // Index 1 is SetSupport. Its return type is compared by address with the dictionary's Integer,
    // so the magnitude type would not pass.
    auto* setSupport = dynamic_cast<ks::Function*>(package->functions[1]->GetImpl(0));
    EXPECT_EQ(setSupport->ReturnType().Get(), VLKICkeType_var(dictionary->TypeNamed("Integer")).Get());
}

// What a declaration left behind: packages, declared types, functions in the functions package.
std::string declared(const ks::TypeDictionary& d) {
    // A missing package gives null, which the text below shows as "-" with a count of 0.
    const auto* functions = d.FindPackage("CLDKnowledgeFunctions");
    const auto* types = d.FindPackage("CLDKnowledgeTypes");
    // With both packages, four types and three functions the text is "FT types=4 functions=3";
    // with only the functions package made it is "F- types=0 functions=0".
    return std::string(functions ? "F" : "-") + (types ? "T" : "-") +
           " types=" + std::to_string(types ? types->types.size() : 0) +
           " functions=" + std::to_string(functions ? functions->functions.size() : 0);
}

// One broken step: arrange prepares the failure in a fresh world, code is the single report
// expected, and left is the text declared() must give afterwards.
struct StepFailure {
    std::string what;
    std::function<void(ks::TypeDictionary&)> arrange;
    int code;
    std::string left;
};

std::vector<StepFailure> stepFailures() {
    // The inner lambda runs after failNth has returned, so it captures the operation and the count
    // by value. It ignores the dictionary, since the failure is set on the shared recorder.
    auto failNth = [](const char* op, int n) { return [=](ks::TypeDictionary&) { ks::Recorder().FailNth(op, n); }; };
    // Rows follow the order of the declaration. A created type counts only once it is in the
    // package, so failing the first addition leaves types=0 although all three types exist, and
    // failing the second leaves types=1.
    std::vector<StepFailure> rows = {
        {"no dictionary", [](ks::TypeDictionary&) { ks::Install(nullptr, nullptr); }, 51, "-- types=0 functions=0"},
        {"library not true", [](ks::TypeDictionary& d) { d.ForgetLibrary("VLKGSMLunvexFunctions"); }, 57,
         "-- types=0 functions=0"},
        {"functions package", failNth("CreatePackage", 1), 62, "-- types=0 functions=0"},
        {"types package", failNth("CreatePackage", 2), 66, "F- types=0 functions=0"},
        {"CLDGeom type", failNth("CreateType", 1), 77, "FT types=0 functions=0"},
        {"CLDPlanarScan type", failNth("CreateType", 2), 80, "FT types=0 functions=0"},
        {"CLDCurveFromScan type", failNth("CreateType", 3), 83, "FT types=0 functions=0"},
        {"add CLDGeom", failNth("AddTypeToPackage", 1), 85, "FT types=0 functions=0"},
        {"add CLDPlanarScan", failNth("AddTypeToPackage", 2), 86, "FT types=1 functions=0"},
        {"add CLDCurveFromScan", failNth("AddTypeToPackage", 3), 87, "FT types=2 functions=0"},
        {"no enumeration",
         [](ks::TypeDictionary&) { cs::DefineStartUp("CldCurveFromScanMode", "CloudEditorPhase2.feat", {}); }, 90,
         "FT types=3 functions=0"},
        {"start-up is no enumeration",
         [](ks::TypeDictionary&) {
             // A start-up object that exists but is a plane must give the same code 90 as a
             // missing one, because the conversion to an enumeration is null in both cases.
             cs::DefineStartUp("CldCurveFromScanMode", "CloudEditorPhase2.feat",
                               cs::Adopt<VLKISpecObject_var>(new cs::Plane("NotAnEnum", nullptr)));
         },
         90, "FT types=3 functions=0"},
        {"add enumeration", failNth("AddTypeToPackage", 4), 91, "FT types=3 functions=0"},
        {"find Plane", failNth("FindTypeByName", 1), 96, "FT types=4 functions=0"},
        {"Plane is null", [](ks::TypeDictionary& d) { d.DefineType("Plane", {}); }, 97, "FT types=4 functions=0"},
        {"find Integer", failNth("FindTypeByName", 2), 106, "FT types=4 functions=0"},
        {"Integer is no knowledge type",
         [](ks::TypeDictionary& d) { d.DefineType("Integer", ks::Adopt<VLKIType_var>(new ks::PlainType("Integer"))); },
         108, "FT types=4 functions=0"},
        {"find curve mode", failNth("FindTypeByName", 3), 111, "FT types=4 functions=0"},
        {"curve mode is null", [](ks::TypeDictionary& d) { d.DefineType("CldCurveFromScanMode", {}); }, 112,
         "FT types=4 functions=0"},
        {"no function factory", [](ks::TypeDictionary& d) { ks::Install(&d, nullptr); }, 116, "FT types=4 functions=0"},
        {"planar scan is no knowledge type", [](ks::TypeDictionary& d) { d.MakePlainOnCreate("CLDPlanarScan"); }, 119,
         "FT types=4 functions=0"},
    };
    // Both arrays are in the order of the function table, so entry i belongs to the function
    // numbered i + 1.
    const int createCodes[] = {123, 130, 138, 146, 161, 167, 175, 183, 191, 199, 207, 214};
    const int addCodes[] = {126, 134, 142, 150, 163, 171, 179, 187, 195, 203, 210, 217};
    for (int i = 0; i < 12; ++i) {
        // The same text serves both failures of a function, since one that was created but not
        // added is not in the package. For i = 3 the codes are 146 and 150, and each leaves three
        // functions.
        std::string before = "FT types=4 functions=" + std::to_string(i);
        rows.push_back(
            {"create function " + std::to_string(i + 1), failNth("CreateFunction", i + 1), createCodes[i], before});
        rows.push_back(
            {"add function " + std::to_string(i + 1), failNth("AddFunctionToPackage", i + 1), addCodes[i], before});
    }
    return rows;
}

TEST_F(KnowledgeWorld, EachFailedStepReportsItsCodeAndKeepsWhatWasDeclaredBefore) {
    for (const auto& row : stepFailures()) {
        SCOPED_TRACE(row.what);
        // All rows share one test body, so the world is rebuilt by hand for each. The teardown
        // comes first because the framework has already set up a world before the first row.
        TearDown();
        SetUp();
        row.arrange(*dictionary);
        // Read after arrange, so that handles taken or dropped by the arrangement itself do not
        // count against the declaration.
        const uint32_t dictionaryCount = dictionary->Count();
        Declare();
        EXPECT_EQ(dictionary->Count(), dictionaryCount) << "handles released on the way out";
        auto reports = VLKAssertionReportsForTests();
        // Exactly one report is required, which also guards the index used below: a failed step
        // must end the run without causing a second report.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, row.code);
        // Only the end of the path is compared, because its beginning is the build root, which a
        // macro can set.
        EXPECT_TRUE(
            endsWith(reports[0].sourcePath, "/VLKCloudEditorFeatures/Trelvane.m/src/VLKCldKnowledgeAddLibrary.cpp"))
            << reports[0].sourcePath;
        // Checks that a failure undoes nothing: what was added before the broken step must still
        // be there.
        EXPECT_EQ(declared(*dictionary), row.left);
    }
}

TEST_F(KnowledgeWorld, FailedLibraryRequirementCreatesNoPackageAndFailedFunctionsPackageStopsTypes) {
    dictionary->ForgetLibrary("VLKGSMLunvexFunctions");
    Declare();
    // Counts calls, not results: with the library missing, the declaration must not even try to
    // create a package.
    EXPECT_EQ(ks::Recorder().CallCount("CreatePackage"), 0);
    TearDown();
    SetUp();
    ks::Recorder().FailNth("CreatePackage", 1);
    Declare();
    // The refused attempt is itself counted, hence 1. A second call would mean that the types
    // package was tried after the functions package failed.
    EXPECT_EQ(ks::Recorder().CallCount("CreatePackage"), 1);
    EXPECT_EQ(ks::Recorder().CallCount("CreateType"), 0);
}

TEST_F(KnowledgeWorld, FailureAtTheFourthAdditionLeavesFourPlanarScanFunctionsMade) {
    // The fourth function is SetInfluenceArea. It is created and then refused by the package, so
    // four functions are made while three are held, and its add code 150 is the only report.
    ks::Recorder().FailNth("AddFunctionToPackage", 4);
    Declare();
    EXPECT_EQ(Codes(), std::vector<int>{150});
    EXPECT_EQ(ks::Recorder().CallCount("CreateFunction"), 4);
    EXPECT_EQ(declared(*dictionary), "FT types=4 functions=3");
}

TEST_F(KnowledgeWorld, IgnoresRejectedArguments) {
    // One argument is refused, yet no code is reported and all twelve functions are added, because
    // the declaration does not look at the result of AddArgument.
    ks::Recorder().FailNth("AddArgument", 1);
    Declare();
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(declared(*dictionary), "FT types=4 functions=12");
}

}  // namespace
