// The twelve evaluators, reached through the function objects the declaration made.
#include <functional>

#include "knowledge_world.h"

namespace {

class Evaluators : public KnowledgeWorld {
public:
    void SetUp() override {
        KnowledgeWorld::SetUp();
        Declare();
        // Declaring must leave no codes behind, or the tests that compare Codes() with an exact
        // list would see them as the evaluator's.
        ASSERT_TRUE(Codes().empty());
        // The cloud and the plane live in separate documents so that the creator tests can tell
        // whose factory was asked.
        cloudDocument = std::make_unique<cs::Document>();
        planeDocument = std::make_unique<cs::Document>();
        cloud = cs::Adopt<VLKBaseUnknown_var>(new cs::Cloud("Cloud.1", cloudDocument.get()));
        plane = cs::Adopt<VLKBaseUnknown_var>(new cs::Plane("Plane.1", planeDocument.get()));
        // Passes the cloud geometry check but is no spec object: as a curve's scan it gets past
        // 225 and is reported as 230.
        bareGeometry = cs::Adopt<VLKBaseUnknown_var>(new cs::BareGeometry);
        planarScan = cs::Adopt<VLKBaseUnknown_var>(new cs::PlanarScan("Scan.7"));
        curve = cs::Adopt<VLKBaseUnknown_var>(new cs::CurveFromScan("Curve.7"));
        result = ks::Adopt<VLKICkeParm_var>(new ks::Parm);
        // Comes last so that calls recorded while the world was built do not show up in the exact
        // call lists the tests compare.
        cs::Recorder().Reset();
    }
    void TearDown() override {
        // The cloud and the plane were given raw pointers to the documents, so the handles are let
        // go before the documents are destroyed.
        result = nullptr;
        cloud = plane = bareGeometry = planarScan = curve = nullptr;
        cloudDocument.reset();
        planeDocument.reset();
        KnowledgeWorld::TearDown();
    }

    // A knowledge parameter whose value holds `object`.
    static VLKBaseUnknown_var Holding(const VLKBaseUnknown_var& object) {
        // An empty object still yields a parameter with a value, one that holds nothing. That is a
        // different fault from NoValue(): as argument 1 of SetSupport it gives only 130, where
        // NoValue() gives 42 and then 130.
        return ks::Adopt<VLKBaseUnknown_var>(new ks::Parm(ks::Adopt<VLKICkeValue_var>(new ks::Value(object))));
    }
    // Carries an integer and a real at once, so a test can give them unrelated numbers and see
    // from the outcome which one the evaluator read.
    static VLKBaseUnknown_var Number(int integer, double real) {
        return ks::Adopt<VLKBaseUnknown_var>(new ks::Parm(ks::Adopt<VLKICkeValue_var>(new ks::Value(integer, real))));
    }
    static VLKBaseUnknown_var NoValue() { return ks::Adopt<VLKBaseUnknown_var>(new ks::Parm); }

    // Takes a pointer so that a test can pass nullptr for a missing list. The fatal assertion
    // leaves only this helper when the name is unknown; the calling test goes on.
    void Call(const char* function, VLKListValVLKBaseUnknown_var* arguments) {
        const ks::Function* fn = dictionary->FunctionNamed("CLDKnowledgeFunctions", function);
        ASSERT_NE(fn, nullptr) << function;
        fn->Evaluate(arguments, result);
    }
    // The list lives on this frame and the vector keeps the arguments' handles, so both last just
    // until the evaluator has returned.
    void Call(const char* function, std::vector<VLKBaseUnknown_var> arguments) {
        VLKListValVLKBaseUnknown_var list;
        for (auto& a : arguments) list.Append(a);
        Call(function, &list);
    }
    // The static cast holds because the fixture puts nothing but a ks::Parm into result; a test
    // that replaces result must keep to that.
    ks::Parm& Result() { return *static_cast<ks::Parm*>(result.Get()); }
    cs::PlanarScan& Scan() { return *dynamic_cast<cs::PlanarScan*>(planarScan->GetImpl(0)); }
    cs::CurveFromScan& Curve() { return *dynamic_cast<cs::CurveFromScan*>(curve->GetImpl(0)); }

    std::unique_ptr<cs::Document> cloudDocument, planeDocument;
    VLKBaseUnknown_var cloud, plane, bareGeometry, planarScan, curve;
    VLKICkeParm_var result;
};

enum class Feature { PlanarScan, Curve };
// Geom and Spec inputs are objects held by a parameter, while Integer and Length inputs are
// numbers read from its value. The two groups fail differently, which is why the setter test
// splits them with objectInput.
enum class Arg2 { Geom, Spec, Integer, Length };

// One setter with the code expected for each of its faults. Codes 40 (argument is no parameter)
// and 42 (parameter has no value) are not in the row, because they are the same for every function
// and come before the function's own code.
struct SetterRow {
    const char* function;
    Feature feature;
    Arg2 input;
    // The name under which the recorder is told to fail the feature's own setter.
    const char* setterOperation;
    // The two arg2 codes change meaning with the input. For an object, arg2First means that
    // nothing was obtained and arg2Second that it is of the wrong kind: SetSupport gives 42, 138
    // for a parameter without value and 141 for a plane. For a number, arg2First means no
    // parameter and arg2Second no value: SetTolerance gives 332 for a bare cloud and 334 for a
    // parameter without value.
    int list, result, count, arg1None, arg1Type, arg2First, arg2Second, setter;
};

// One case a line reads as the table it is.
// clang-format off
const SetterRow kSetters[] = {
    {"SetSupport", Feature::PlanarScan, Arg2::Geom, "SetSupport", 121, 122, 125, 130, 133, 138, 141, 144},
    {"SetPlane", Feature::PlanarScan, Arg2::Spec, "SetPlane", 152, 153, 156, 161, 164, 169, 172, 175},
    {"SetInfluenceArea", Feature::PlanarScan, Arg2::Length, "SetInfluenceArea", 183, 184, 187, 192, 195, 199, 201, 205},
    {"SetScan", Feature::Curve, Arg2::Geom, "SetScan", 255, 256, 259, 264, 267, 272, 275, 278},
    {"SetCurveMode", Feature::Curve, Arg2::Integer, "SetCurveMode", 286, 287, 290, 295, 298, 302, 304, 308},
    {"SetTolerance", Feature::Curve, Arg2::Length, "SetTolerance", 316, 317, 320, 325, 328, 332, 334, 338},
    {"SetMaxOrder", Feature::Curve, Arg2::Integer, "SetMaxOrder", 346, 347, 350, 355, 358, 362, 364, 368},
    {"SetMaxSegments", Feature::Curve, Arg2::Integer, "SetMaxSegments", 376, 377, 380, 385, 388, 392, 394, 398},
};
// clang-format on

TEST_F(Evaluators, EverySetterReportsEachFaultWithItsOwnCodeAndNeverSetsTheResult) {
    for (const auto& row : kSetters) {
        SCOPED_TRACE(row.function);
        VLKBaseUnknown_var feature = row.feature == Feature::PlanarScan ? planarScan : curve;
        VLKBaseUnknown_var otherFeature = row.feature == Feature::PlanarScan ? curve : planarScan;
        bool objectInput = row.input == Arg2::Geom || row.input == Arg2::Spec;
        // A cloud serves as geometry and a plane as spec object. The number serves both integer
        // and length setters, since it carries 4 and 0.25 together.
        VLKBaseUnknown_var goodInput = row.input == Arg2::Geom   ? Holding(cloud)
                                       : row.input == Arg2::Spec ? Holding(plane)
                                                                 : Number(4, 0.25);
        // Chosen to be a real object that fails only the kind check: a plane is no cloud geometry,
        // and the bare geometry is no spec object. Number rows do not use it.
        VLKBaseUnknown_var wrongKindInput = row.input == Arg2::Geom ? Holding(plane) : Holding(bareGeometry);

        // One case a line reads as the table it is.
        // clang-format off
        struct Case {
            const char* what;
            // The lambdas capture the row's locals by reference, which holds because they run
            // within the same pass of the outer loop.
            std::function<void()> call;
            std::vector<int> codes;
        } cases[] = {
            {"no list", [&] { Call(row.function, nullptr); }, {row.list}},
            {"no result",
             [&] {
                 // Call hands over the fixture's result every time, so a missing result needs a
                 // direct Evaluate with an empty handle.
                 VLKListValVLKBaseUnknown_var list{Holding(feature), goodInput};
                 const ks::Function* fn = dictionary->FunctionNamed("CLDKnowledgeFunctions", row.function);
                 fn->Evaluate(&list, VLKICkeParm_var());
             },
             {row.result}},
            {"one argument", [&] { Call(row.function, {Holding(feature)}); }, {row.count}},
            {"three arguments", [&] { Call(row.function, {Holding(feature), goodInput, goodInput}); }, {row.count}},
            {"argument 1 is no parameter", [&] { Call(row.function, {feature, goodInput}); }, {40, row.arg1None}},
            {"argument 1 has no value", [&] { Call(row.function, {NoValue(), goodInput}); }, {42, row.arg1None}},
            {"argument 1 holds nothing", [&] { Call(row.function, {Holding({}), goodInput}); }, {row.arg1None}},
            {"argument 1 is the other feature", [&] { Call(row.function, {Holding(otherFeature), goodInput}); },
             {row.arg1Type}},
            {"argument 2 is no parameter", [&] { Call(row.function, {Holding(feature), cloud}); },
             objectInput ? std::vector<int>{40, row.arg2First} : std::vector<int>{row.arg2First}},
            {"argument 2 has no value", [&] { Call(row.function, {Holding(feature), NoValue()}); },
             objectInput ? std::vector<int>{42, row.arg2First} : std::vector<int>{row.arg2Second}},
            {"feature rejects the input",
             [&] {
                 // Armed inside the call, because the loop resets the recorder just before running
                 // it.
                 cs::Recorder().FailNth(row.setterOperation, 1);
                 Call(row.function, {Holding(feature), goodInput});
             },
             {row.setter}},
            {"accepted", [&] { Call(row.function, {Holding(feature), goodInput}); }, {}},
        };
        // clang-format on
        for (auto& c : cases) {
            SCOPED_TRACE(c.what);
            // Both logs are cleared per case, so the codes compared below come from this one call.
            VLKAssertionResetForTests();
            cs::Recorder().Reset();
            // AddRef returns the new count, so taking one off gives the count before it; the
            // Release on the next line restores it. The parameters made inside the call are gone
            // when it returns, so a higher count afterwards means the evaluator kept a handle.
            const uint32_t featureCount = feature->AddRef() - 1;
            feature->Release();
            c.call();
            // Compares the whole list, so an extra code or a changed order fails as well as a
            // missing one.
            EXPECT_EQ(Codes(), c.codes);
            // Holds for the accepted case too: a setter changes the feature and has nothing to
            // hand back.
            EXPECT_EQ(Result().Valuations(), 0);
            EXPECT_EQ(feature->AddRef() - 1, featureCount) << "every handle taken is released";
            feature->Release();
        }
        // Kept out of the table because only object inputs have a wrong kind. The value exists
        // here, so neither 40 nor 42 comes first and the list is the single kind code.
        if (objectInput) {
            VLKAssertionResetForTests();
            Call(row.function, {Holding(feature), wrongKindInput});
            EXPECT_EQ(Codes(), std::vector<int>{row.arg2Second}) << "argument 2 of the wrong kind";
        }
        for (const auto& r : VLKAssertionReportsForTests())
            EXPECT_NE(r.sourcePath.find("/VLKCloudEditorFeatures/Trelvane.m/src/VLKCldKnowledgeFunctions.cpp"),
                      std::string::npos);
    }
}

TEST_F(Evaluators, ValueSettersTakeOnlyTheReadingOfTheirInputsType) {
    for (const auto& row : kSetters) {
        if (row.input != Arg2::Integer && row.input != Arg2::Length) continue;
        SCOPED_TRACE(row.function);
        // The raw pointer is kept to ask for the readings after the call; the handle below keeps
        // the value alive until then.
        auto* value = new ks::Value(4, 0.25);
        VLKICkeValue_var held = ks::Adopt<VLKICkeValue_var>(value);
        VLKBaseUnknown_var feature = row.feature == Feature::PlanarScan ? planarScan : curve;
        VLKAssertionResetForTests();
        Call(row.function, {Holding(feature), ks::Adopt<VLKBaseUnknown_var>(new ks::Parm(held))});
        EXPECT_TRUE(Codes().empty());
        // The list must have exactly one entry, so reading the other type as well, or the right
        // one twice, also fails.
        EXPECT_EQ(value->Readings(), std::vector<std::string>{row.input == Arg2::Integer ? "integer" : "real"});
    }
}

// With one argument instead of two, SetSupport gives its count code, 125. The empty recorder shows
// that no recorded editor operation was reached, although the one argument given was a good
// feature.
TEST_F(Evaluators, WrongArgumentCountReadsNoArgument) {
    Call("SetSupport", {Holding(planarScan)});
    EXPECT_EQ(Codes(), std::vector<int>{125});
    EXPECT_TRUE(cs::Recorder().Calls().empty());
}

// Each number pairs the wanted reading with an unrelated one. SetInfluenceArea must take 0.002 and
// store 0.002 * 1000 = 2.0, and SetTolerance 0.0005 * 1000 = 0.5, with the 9 ignored. SetCurveMode
// must take 2, not 7.5, and store it without the factor.
TEST_F(Evaluators, LengthsAreScaledByAThousandAndIntegersPassedAsTheyAre) {
    Call("SetInfluenceArea", {Holding(planarScan), Number(9, 0.002)});
    Call("SetTolerance", {Holding(curve), Number(9, 0.0005)});
    Call("SetCurveMode", {Holding(curve), Number(2, 7.5)});
    Call("SetMaxOrder", {Holding(curve), Number(5, 0.001)});
    Call("SetMaxSegments", {Holding(curve), Number(12, 3.0)});
    EXPECT_TRUE(Codes().empty());
    EXPECT_DOUBLE_EQ(Scan().influenceArea, 2.0);
    EXPECT_DOUBLE_EQ(Curve().tolerance, 0.5);
    EXPECT_EQ(Curve().curveMode, 2);
    EXPECT_EQ(Curve().maxOrder, 5);
    EXPECT_EQ(Curve().maxSegments, 12);
}

TEST_F(Evaluators, SupportAndScanAcceptAnyCloudGeometry) {
    // A curve from a scan is cloud geometry too, so it can be a support or a scan.
    Call("SetSupport", {Holding(planarScan), Holding(curve)});
    // Together with the call above this makes each feature refer to the other, which is why both
    // links are cut by hand at the end.
    Call("SetScan", {Holding(curve), Holding(planarScan)});
    Call("SetPlane", {Holding(planarScan), Holding(plane)});
    EXPECT_TRUE(Codes().empty());
    EXPECT_EQ(cs::Describe(Scan().support), "Curve.7");
    EXPECT_EQ(cs::Describe(Curve().scan), "Scan.7");
    EXPECT_EQ(cs::Describe(Scan().plane), "Plane.1");
    Scan().support = nullptr;  // the two features hold each other
    Curve().scan = nullptr;
}

// One getter with the code for each fault. A getter takes a single argument, the curve, so there
// are no codes for a second one.
struct GetterRow {
    const char* function;
    // The code noParameter is for a proper curve that has no deviation parameter to read, as
    // opposed to arg1None, where no curve was obtained at all.
    int list, result, count, arg1None, arg1Type, noParameter;
    // Picks the field the test fills: maxDeviation when true, meanDeviation when false.
    bool max;
};

// One case a line reads as the table it is.
// clang-format off
const GetterRow kGetters[] = {
    {"GetMaxDeviation", 406, 407, 410, 415, 418, 423, true},
    {"GetMeanDeviation", 433, 434, 437, 442, 445, 450, false},
};
// clang-format on

TEST_F(Evaluators, GettersHandTheDeviationBackUnscaledOrReportTheirCodes) {
    for (const auto& row : kGetters) {
        SCOPED_TRACE(row.function);
        // Runs one faulty call and compares its codes. It also demands a result that was never
        // valuated, so it must run on an unused result; the end of each row provides one for the
        // next.
        auto check = [&](const char* what, std::function<void()> call, std::vector<int> codes) {
            SCOPED_TRACE(what);
            VLKAssertionResetForTests();
            call();
            EXPECT_EQ(Codes(), codes);
            EXPECT_EQ(Result().Valuations(), 0);
        };
        check("no list", [&] { Call(row.function, nullptr); }, {row.list});
        check("no result",
              [&] {
                  // An empty result handle cannot go through Call, so the function is evaluated
                  // directly.
                  VLKListValVLKBaseUnknown_var list{Holding(curve)};
                  dictionary->FunctionNamed("CLDKnowledgeFunctions", row.function)->Evaluate(&list, VLKICkeParm_var());
              },
              {row.result});
        check("two arguments", [&] { Call(row.function, {Holding(curve), Holding(curve)}); }, {row.count});
        check("argument is no parameter", [&] { Call(row.function, {curve}); }, {40, row.arg1None});
        check("argument holds nothing", [&] { Call(row.function, {Holding({})}); }, {row.arg1None});
        check("argument is a planar scan", [&] { Call(row.function, {Holding(planarScan)}); }, {row.arg1Type});
        // Relies on the curve's deviation fields still being null, as they are after SetUp and
        // again after the clean-up at the end of a row.
        check("no deviation parameter", [&] { Call(row.function, {Holding(curve)}); }, {row.noParameter});

        VLKAssertionResetForTests();
        // The integer is 0 and the real 0.0042, so a getter that went by the integer would show
        // up.
        VLKICkeValue_var deviation = ks::Adopt<VLKICkeValue_var>(new ks::Value(0, 0.0042));
        (row.max ? Curve().maxDeviation : Curve().meanDeviation) = ks::Adopt<VLKICkeParm_var>(new ks::Parm(deviation));
        Call(row.function, {Holding(curve)});
        EXPECT_TRUE(Codes().empty());
        ASSERT_EQ(Result().Valuations(), 1);
        // The same value object must come back, not an equal copy. As lengths set on a feature are
        // multiplied by a thousand, the next line also makes sure that 0.0042 has not become 4.2.
        EXPECT_EQ(Result().ValuatedValue().Get(), deviation.Get());
        EXPECT_DOUBLE_EQ(Result().ValuatedValue()->AsReal(), 0.0042);
        // Puts the curve back to having no deviations, which the next row's missing-parameter
        // check needs.
        Curve().maxDeviation = Curve().meanDeviation = nullptr;
        // The old result has counted one valuation, and the next row's fault checks expect zero.
        result = ks::Adopt<VLKICkeParm_var>(new ks::Parm);
    }
}

TEST_F(Evaluators, CreatePlanarScanMakesTheFeatureFromThePlanesDocument) {
    Call("CreateCldPlanarScan", {Holding(cloud), Holding(plane)});
    EXPECT_TRUE(Codes().empty());
    ASSERT_EQ(Result().Valuations(), 1);
    // This handle is one of the three references counted at the end of the test, beside the
    // result's and the factory's.
    VLKICldPlanarScan_var made(Result().ValuatedObject());
    ASSERT_FALSE(made.IsNull());
    auto* scan = dynamic_cast<cs::PlanarScan*>(made->GetImpl(0));
    EXPECT_EQ(cs::Describe(scan->support), "Cloud.1");
    EXPECT_EQ(cs::Describe(scan->plane), "Plane.1");
    EXPECT_EQ(cs::ProceduralView(), std::vector<std::string>{"PlanarScan.1"});
    // The order matters as much as the calls. The factory comes from the plane's document, not the
    // cloud's, and the feature enters the procedural view before its inputs are set, so a rejected
    // input leaves it in the view.
    EXPECT_EQ(cs::Recorder().Calls(), (std::vector<std::string>{
                                          "GetCldFactory(Plane.1)",
                                          "CreatePlanarScan",
                                          "InsertInProceduralView(PlanarScan.1;null;1;null;1)",
                                          "SetSupport(PlanarScan.1;Cloud.1)",
                                          "SetPlane(PlanarScan.1;Plane.1)",
                                      }));
    // Nothing is held after the call but the result's reference and the factory's record.
    EXPECT_EQ(static_cast<cs::PlanarScan*>(scan)->Count(), 3u);
}

// The one argument plays two parts here: its document supplies the factory, and it becomes the new
// curve's scan.
TEST_F(Evaluators, CreateCurveFromScanMakesTheFeatureFromTheScansDocument) {
    Call("CreateCldCurveFromScan", {Holding(cloud)});
    EXPECT_TRUE(Codes().empty());
    ASSERT_EQ(Result().Valuations(), 1);
    VLKICldCurveFromScan_var made(Result().ValuatedObject());
    ASSERT_FALSE(made.IsNull());
    EXPECT_EQ(cs::Describe(dynamic_cast<cs::CurveFromScan*>(made->GetImpl(0))->scan), "Cloud.1");
    // As with the planar scan, insertion in the view comes before the input is set.
    EXPECT_EQ(cs::Recorder().Calls(), (std::vector<std::string>{
                                          "GetCldFactory(Cloud.1)",
                                          "CreateCurveFromScan",
                                          "InsertInProceduralView(CurveFromScan.1;null;1;null;1)",
                                          "SetScan(CurveFromScan.1;Cloud.1)",
                                      }));
}

// One creator call in a world of its own. The preparation and the arguments are functions of the
// fixture rather than ready objects, because each case rebuilds the fixture and objects made with
// the table would belong to a world already torn down.
struct CreatorCase {
    const char* what;
    const char* function;
    // Runs after SetUp and before the arguments are built, to drop a factory or arm a failure.
    std::function<void(Evaluators&)> arrange;
    std::function<std::vector<VLKBaseUnknown_var>(Evaluators&)> arguments;
    std::vector<int> codes;
    // Empty when the creator stops before inserting the feature, and holding the feature when a
    // setter is rejected after that.
    std::vector<std::string> view;  // procedural view after the call
};

TEST_F(Evaluators, CreatorsReportEachFaultAndLeaveTheResultUnset) {
    auto nothing = [](Evaluators&) {};
    // These lambdas reach the fixture through an Evaluators reference, so they can use only its
    // public members; the protected ones of KnowledgeWorld are out of reach this way.
    auto planar = [](Evaluators& t) { return std::vector<VLKBaseUnknown_var>{t.Holding(t.cloud), t.Holding(t.plane)}; };
    auto curveArgs = [](Evaluators& t) { return std::vector<VLKBaseUnknown_var>{t.Holding(t.cloud)}; };
    const std::vector<CreatorCase> cases = {
        {"planar: one argument",
         "CreateCldPlanarScan",
         nothing,
         [](Evaluators& t) { return std::vector<VLKBaseUnknown_var>{t.Holding(t.cloud)}; },
         {78},
         {}},
        {"planar: support no parameter",
         "CreateCldPlanarScan",
         nothing,
         [](Evaluators& t) {
             // The cloud is passed bare, not inside a parameter, so 40 comes before the creator's
             // own 83.
             return std::vector<VLKBaseUnknown_var>{t.cloud, t.Holding(t.plane)};
         },
         {40, 83},
         {}},
        {"planar: support no cloud geometry",
         "CreateCldPlanarScan",
         nothing,
         [](Evaluators& t) {
             return std::vector<VLKBaseUnknown_var>{t.Holding(t.plane), t.Holding(t.plane)};
         },
         {86},
         {}},
        {"planar: plane holds nothing",
         "CreateCldPlanarScan",
         nothing,
         [](Evaluators& t) {
             // The parameter has a value, though an empty one, so 91 stands alone without a 42
             // before it.
             return std::vector<VLKBaseUnknown_var>{t.Holding(t.cloud), t.Holding({})};
         },
         {91},
         {}},
        {"planar: plane no spec object",
         "CreateCldPlanarScan",
         nothing,
         [](Evaluators& t) {
             // An object is there but it is no spec object, which has its own code, 95, apart from
             // the 91 for no object.
             return std::vector<VLKBaseUnknown_var>{t.Holding(t.cloud), t.Holding(t.bareGeometry)};
         },
         {95},
         {}},
        {"planar: plane's document has no factory",
         "CreateCldPlanarScan",
         [](Evaluators& t) { t.planeDocument->DropFactory(); },
         planar,
         {106},
         {}},
        {"planar: factory gives no feature",
         "CreateCldPlanarScan",
         [](Evaluators&) { cs::Recorder().FailNth("CreatePlanarScan", 1); },
         planar,
         {106},
         {}},
        {"planar: factory gives another kind",
         "CreateCldPlanarScan",
         [](Evaluators& t) { t.planeDocument->factory()->giveWrongKind = true; },
         planar,
         {106},
         {}},
        {"planar: support rejected",
         "CreateCldPlanarScan",
         [](Evaluators&) { cs::Recorder().FailNth("SetSupport", 1); },
         planar,
         {109},
         {"PlanarScan.1"}},
        {"planar: plane rejected",
         "CreateCldPlanarScan",
         [](Evaluators&) { cs::Recorder().FailNth("SetPlane", 1); },
         planar,
         {110},
         {"PlanarScan.1"}},
        {"curve: two arguments",
         "CreateCldCurveFromScan",
         nothing,
         [](Evaluators& t) {
             return std::vector<VLKBaseUnknown_var>{t.Holding(t.cloud), t.Holding(t.cloud)};
         },
         {217},
         {}},
        {"curve: scan has no value",
         "CreateCldCurveFromScan",
         nothing,
         [](Evaluators& t) { return std::vector<VLKBaseUnknown_var>{t.NoValue()}; },
         {42, 222},
         {}},
        {"curve: scan no cloud geometry",
         "CreateCldCurveFromScan",
         nothing,
         [](Evaluators& t) { return std::vector<VLKBaseUnknown_var>{t.Holding(t.plane)}; },
         {225},
         {}},
        {"curve: scan no spec object",
         "CreateCldCurveFromScan",
         nothing,
         [](Evaluators& t) { return std::vector<VLKBaseUnknown_var>{t.Holding(t.bareGeometry)}; },
         {230},
         {}},
        {"curve: scan's document has no factory",
         "CreateCldCurveFromScan",
         [](Evaluators& t) { t.cloudDocument->DropFactory(); },
         curveArgs,
         {241},
         {}},
        {"curve: factory gives no feature",
         "CreateCldCurveFromScan",
         [](Evaluators&) { cs::Recorder().FailNth("CreateCurveFromScan", 1); },
         curveArgs,
         {241},
         {}},
        {"curve: scan rejected",
         "CreateCldCurveFromScan",
         [](Evaluators&) { cs::Recorder().FailNth("SetScan", 1); },
         curveArgs,
         {244},
         {"CurveFromScan.1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already run SetUp for this test, so that world is closed before a new
        // one is built; the last one is closed by the framework's own TearDown. Each case needs a
        // fresh world because dropped factories, armed failures and features left in the view
        // would carry over.
        TearDown();
        SetUp();
        // Must follow SetUp, which resets the recorder and makes the documents that the
        // preparation changes.
        c.arrange(*this);
        Call(c.function, c.arguments(*this));
        EXPECT_EQ(Codes(), c.codes);
        EXPECT_EQ(Result().Valuations(), 0);
        // Tells early faults from late ones: codes 106 and 241 leave the view empty, while 109,
        // 110 and 244 leave the new feature in it.
        EXPECT_EQ(cs::ProceduralView(), c.view);
    }
}

TEST_F(Evaluators, PlanarScanWhoseSupportIsRejectedKeepsItsPlaneUnset) {
    cs::Recorder().FailNth("SetSupport", 1);
    Call("CreateCldPlanarScan", {Holding(cloud), Holding(plane)});
    // The result stays unset on this path, so the factory's record is the way to get at the
    // feature. The size check guards the index below.
    ASSERT_EQ(planeDocument->factory()->made.size(), 1u);
    auto* made = dynamic_cast<cs::PlanarScan*>(planeDocument->factory()->made[0]->GetImpl(0));
    EXPECT_TRUE(made->plane.IsNull());
    // A null plane alone could also mean that SetPlane was tried and failed; the zero count shows
    // that the creator stopped at the rejected support.
    EXPECT_EQ(cs::Recorder().CallCount("SetPlane"), 0);
}

}  // namespace
