// The script's failures of older-API calls, each in its own conversion, as zqk::checkResult
// judges them; test-planned failures of the calls a script cannot reach.
#include "connect_test_support.h"

#include "core/spine/engine_module.h"

#include <functional>
#include <stdexcept>
#include <thread>

namespace connect_test {
namespace {

class ScriptedCall : public ConnectFolder {
protected:
    // Each call writes the same file name again, so within a test the newest script replaces the
    // one before.
    fs::path writeWithFailures(const std::vector<om::ScriptFailure>& failures) {
        om::Model model = sampleModel();
        model.script.emplace();
        model.script->failures = failures;
        return writeModel("top.kvt", model);
    }
};

// The message is always the call's name followed by "scripted", which the tests of raised errors
// compare literally. The answer picks a special behaviour, such as "absent", "otherType" or
// "throw"; left empty, the call simply returns the failure. Tests set the conversion and the nth
// call on the returned object where they need them.
om::ScriptFailure failureOf(const char* call, std::uint32_t code, std::uint32_t criticity, const char* answer = "") {
    om::ScriptFailure failure;
    failure.call = call;
    failure.legacyResult = om::LegacyResult{code, criticity, std::string(call) + " scripted"};
    failure.legacyAnswer = answer;
    return failure;
}

constexpr std::uint32_t kCritical = QOBIResult::kCriticityCritical;
constexpr std::uint32_t kFatal = QOBIResult::kCriticityFatal;

// What one call of a converted document answers.
struct Answer {
    QOBIResult result;
    // The default is true so that runs which ask for no list agree with the true in their cases.
    bool gaveList = true;  // GetEntities / GetModels
    // A value of -1 means that the run read no header value.
    int valueType = -1;    // header getters
};

using CallRun = std::function<Answer(QOBIDocument&, QOBITeskDocument&)>;

Answer entities(QOBIDocument&, QOBITeskDocument& target) {
    HandedEntities handed;
    // Only the result is given here; the other members keep their defaults until the next line
    // sets gaveList.
    Answer answer{target.GetEntities(handed.list)};
    answer.gaveList = handed.list != nullptr;
    return answer;
}
Answer models(QOBIDocument&, QOBITeskDocument& target) {
    HandedModels handed;
    Answer answer{target.GetModels(handed.list)};
    answer.gaveList = handed.list != nullptr;
    return answer;
}
Answer unit(QOBIDocument& source, QOBITeskDocument&) {
    QOBIUnit value;
    return {source.GetUnit(value)};
}
Answer header(QOBIDocument& source, QOBITeskDocument&) {
    QOBIDocumentHeaderInfo info;
    return {source.GetHeaderInfo(info)};
}
// With the getter as a template argument, each instance is a plain function of the same signature
// as the runs above and fits into CallRun.
template <QOBIResult (QOBIDocumentHeaderInfo::*Getter)(QOBIValue&) const>
Answer headerValue(QOBIDocument& source, QOBITeskDocument&) {
    QOBIDocumentHeaderInfo info;
    // The script fails only the getter, so fetching the header itself must work before the getter
    // is tried.
    EXPECT_TRUE(source.GetHeaderInfo(info).IsSuccess());
    // The value starts as a string so that its type afterwards tells the cases apart: it is still
    // a string after a plain failure, has no type when the answer is "absent", and is an integer
    // when it is "otherType".
    QOBIValue value("before");
    Answer answer{(info.*Getter)(value)};
    answer.valueType = value.GetType();
    return answer;
}

// A case pairs one scripted failure with the run that triggers it. The run and the failure must
// name the same call, or nothing fails.
struct Case {
    const char* name;
    om::ScriptFailure failure;
    CallRun run;
    bool accepted;  // what zqk::checkResult answers
    bool gaveList;
    int valueType;
};

// An accepted result does not promise an answer. With the code 0x1000011, GetModels passes
// checkResult although it is critical, and still gives no list, so callers have to look at the
// list as well as at the result.
TEST_F(ScriptedCall, EachGetterFailsAsScriptedAndCheckResultJudgesIt) {
    const Case cases[] = {
        {"entities fail", failureOf("QOBITeskDocument::GetEntities", 7, kCritical), entities, false, false, -1},
        {"entities give no list", failureOf("QOBITeskDocument::GetEntities", 7, kCritical, "absent"), entities, true,
         false, -1},
        {"models fail fatally", failureOf("QOBITeskDocument::GetModels", 7, kFatal), models, false, false, -1},
        {"models give no list", failureOf("QOBITeskDocument::GetModels", 7, kCritical, "absent"), models, true, false,
         -1},
        {"models outside the valid box", failureOf("QOBITeskDocument::GetModels", 0x1000011, kCritical), models, true,
         false, -1},
        {"unit fails", failureOf("QOBIDocument::GetUnit", 9, kCritical), unit, false, true, -1},
        {"header fails", failureOf("QOBIDocument::GetHeaderInfo", 9, kCritical), header, false, true, -1},
        {"file name fails", failureOf("QOBIDocumentHeaderInfo::GetFileName", 9, kCritical),
         headerValue<&QOBIDocumentHeaderInfo::GetFileName>, false, true, QOBIValue::kTypeString},
        {"file name absent", failureOf("QOBIDocumentHeaderInfo::GetFileName", 9, kCritical, "absent"),
         headerValue<&QOBIDocumentHeaderInfo::GetFileName>, true, true, QOBIValue::kTypeNone},
        {"configuration of another type",
         failureOf("QOBIDocumentHeaderInfo::GetActiveConfiguration", 9, kCritical, "otherType"),
         headerValue<&QOBIDocumentHeaderInfo::GetActiveConfiguration>, true, true, QOBIValue::kTypeInt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path file = writeWithFailures({test.failure});
        QOBIDocument source(wide(file).c_str());
        QOBITeskDocument target;
        QOBIConverter converter;
        converter.SetOptions(optionsOf("BRep+Assembly"));
        // The failure is tied to a getter, so the conversion before it must succeed; otherwise the
        // getter would be judged on an unconverted document.
        ASSERT_TRUE(converter.Convert(source, target).IsSuccess());
        const Answer answer = test.run(source, target);
        // With false as its last argument checkResult returns its verdict; with true, as further
        // down, it throws for the same result.
        EXPECT_EQ(zqk::checkResult(answer.result, "scripted: ", false), test.accepted);
        EXPECT_EQ(answer.gaveList, test.gaveList);
        // Cases with -1 read no header value, so there is no type to compare.
        if (test.valueType >= 0) {
            EXPECT_EQ(answer.valueType, test.valueType);
        }
        if (!test.accepted) {
            EXPECT_EQ(answer.result.GetCriticity(), test.failure.legacyResult->criticity);
            EXPECT_THROW(zqk::checkResult(answer.result, "scripted: ", true), std::runtime_error);
        }
    }
}

// The code decides whether the conversion counts, not the criticity: 0x1000012 is accepted and
// leaves a filled target even when it is fatal, while 0x42 is refused when merely critical.
TEST_F(ScriptedCall, ConvertFailsWithAnyCodeRaisesOrOnlyWarnsOfTheValidBox) {
    struct ConvertCase {
        const char* name;
        om::ScriptFailure failure;
        bool accepted;
        bool filled;
    };
    const ConvertCase cases[] = {
        {"a failure", failureOf("QOBIConverter::Convert", 0x42, kCritical), false, false},
        {"a fatal failure", failureOf("QOBIConverter::Convert", 0x43, kFatal), false, false},
        {"too big a box", failureOf("QOBIConverter::Convert", 0x1000011, kCritical), true, true},
        {"too small a box", failureOf("QOBIConverter::Convert", 0x1000012, kFatal), true, true},
    };
    for (const ConvertCase& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path file = writeWithFailures({test.failure});
        QOBITeskDocument target;
        const QOBIResult result = convert(file, optionsOf("BRep"), target);
        EXPECT_EQ(result.GetErrorCode(), test.failure.legacyResult->code);
        EXPECT_EQ(result.GetCriticity(), test.failure.legacyResult->criticity);
        EXPECT_EQ(zqk::checkResult(result, "QOBIConverter (TESK doc) finished with error: ", false), test.accepted);
        HandedEntities handed;
        target.GetEntities(handed.list);
        // A refused conversion still hands out a list, only an empty one, so the count can be read
        // in every case.
        EXPECT_EQ(handed.list->count() > 0, test.filled);
    }
    // The answer "throw" turns the failure into an exception that carries the scripted message, so
    // no result comes back to be judged.
    const fs::path file = writeWithFailures({failureOf("QOBIConverter::Convert", 1, kCritical, "throw")});
    QOBITeskDocument target;
    try {
        convert(file, optionsOf("BRep"), target);
        // If the call returns, the next line reports it; without that the test would pass although
        // nothing was raised.
        ADD_FAILURE() << "nothing raised";
    } catch (const QOBISystemError& raised) {
        EXPECT_STREQ(raised.GetMessage(), "QOBIConverter::Convert scripted");
    }
}

// All three failures are in one file, and the options of each conversion decide which one applies.
// The codes 7, 8 and 9 differ so that the result shows which failure was met.
TEST_F(ScriptedCall, AFailureBelongsToItsConversionOnly) {
    om::ScriptFailure inVisualization = failureOf("QOBIConverter::Convert", 7, kCritical);
    inVisualization.conversion = "visualization";
    om::ScriptFailure inFallback = failureOf("QOBIConverter::Convert", 8, kCritical);
    inFallback.conversion = "fallback";
    om::ScriptFailure secondMain = failureOf("QOBITeskDocument::GetModels", 9, kCritical);
    secondMain.conversion = "main";
    // The failure waits for the second matching call of GetModels, which the loop at the end of
    // the test reaches in its second round.
    secondMain.nth = 2;
    const fs::path file = writeWithFailures({inVisualization, inFallback, secondMain});

    const auto convertAs = [&](const char* representation) {
        QOBITeskDocument target;
        return convert(file, optionsOf(representation), target);
    };
    EXPECT_EQ(convertAs("BRep").GetErrorCode(), QOBIResult::kCodeOk);
    EXPECT_EQ(convertAs("Visualization").GetErrorCode(), 7u);
    QOBIOptions wideVisualization;
    // The representation is given as wide text this time and must be recognised just like the
    // narrow one.
    wideVisualization.Add(QOBIOptionName("Representation"), QOBIValue(L"Visualization"));
    QOBITeskDocument wideTarget;
    EXPECT_EQ(convert(file, wideVisualization, wideTarget).GetErrorCode(), 7u);

    QOBIDocument source(wide(file).c_str());
    QOBITeskDocument fallbackTarget;
    // A converter that was given no options runs the "fallback" conversion.
    EXPECT_EQ(QOBIConverter().Convert(source, fallbackTarget).GetErrorCode(), 8u);

    std::vector<std::uint32_t> codes;
    for (int conversion = 0; conversion < 3; ++conversion) {
        QOBITeskDocument target;
        EXPECT_TRUE(convert(file, optionsOf("Assembly"), target).IsSuccess());
        HandedModels handed;
        codes.push_back(target.GetModels(handed.list).GetErrorCode());
    }
    // The calls are counted across conversions, although each round converts the file again into a
    // target of its own: the first passes, the second gives 9, and the third passes again.
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{0, 9, 0}));
}

// The importers make the source document before they set up the converter; its script
// steers SetOptions and SetProgressCallback.
TEST_F(ScriptedCall, SettingUpTheConverterFailsAsScriptedInItsConversionOnly) {
    // The two accepted flags differ because the second judges the merged result. Refused options
    // therefore make both false, while a refused callback leaves the first true.
    struct SetUpCase {
        const char* name;
        om::ScriptFailure failure;
        const char* representation;
        bool optionsAccepted;   // by zqk::checkResult
        bool callbackAccepted;  // the merged result, as the importers judge it
        bool optionsTaken;      // the conversion then sees them
    };
    om::ScriptFailure forVisualization = failureOf("QOBIConverter::SetOptions", 5, kCritical);
    // Each of these two failures is used in two cases, once with a representation it applies to
    // and once with one it does not, where everything must be accepted.
    forVisualization.conversion = "visualization";
    om::ScriptFailure forMain = failureOf("QOBIConverter::SetProgressCallback", 6, kFatal);
    forMain.conversion = "main";
    const SetUpCase cases[] = {
        {"options refused", failureOf("QOBIConverter::SetOptions", 5, kCritical), "Assembly", false, false, false},
        {"options refused fatally", failureOf("QOBIConverter::SetOptions", 5, kFatal), "Assembly", false, false, false},
        {"options outside the valid box", failureOf("QOBIConverter::SetOptions", 0x1000012, kCritical), "Assembly",
         true, true, true},
        {"callback refused", failureOf("QOBIConverter::SetProgressCallback", 6, kCritical), "Assembly", true, false,
         true},
        {"options refused in the visualization conversion", forVisualization, "Visualization", false, false, false},
        {"not in the main one", forVisualization, "BRep+Assembly", true, true, true},
        {"callback refused in the main conversion", forMain, "Assembly", true, false, true},
        {"not in the visualization one", forMain, "Visualization", true, true, true},
    };
    for (const SetUpCase& test : cases) {
        SCOPED_TRACE(test.name);
        const fs::path file = writeWithFailures({test.failure});
        // The document has to stand before the converter is set up, and it must live until Convert
        // has used it.
        QOBIDocument source(wide(file).c_str());
        QOBIConverter converter;
        QOBIResult result = converter.SetOptions(optionsOf(test.representation));
        EXPECT_EQ(zqk::checkResult(result, "Cannot set options to QOBIConverter: ", false), test.optionsAccepted);
        // Merging keeps the first failure, so options refused with code 5 still fail the check
        // below although this call succeeds. The box code 0x1000012 is kept in the same way but is
        // accepted both times.
        result &= converter.SetProgressCallback([](double, bool&) {});
        EXPECT_EQ(zqk::checkResult(result, "Cannot set progress callback to QOBIConverter: ", false),
                  test.callbackAccepted);
        if (!test.callbackAccepted) {
            EXPECT_THROW(zqk::checkResult(result, "Cannot set progress callback to QOBIConverter: ", true),
                         std::runtime_error);
        }
        QOBITeskDocument target;
        // The result is not checked, since the test asks only whether the conversion saw the
        // options, and the models show that.
        converter.Convert(source, target);
        HandedModels handed;
        target.GetModels(handed.list);
        const bool modelsMade = handed.list != nullptr && handed.list->count() > 0;
        // Models appear only if the options were taken and ask for "Assembly". In the last case
        // the options are taken, but "Visualization" asks for no assembly, so no models are
        // expected.
        EXPECT_EQ(modelsMade,
                  test.optionsTaken && std::string(test.representation).find("Assembly") != std::string::npos);
    }
}

// The two failures are independent: one counts calls of SetOptions whatever the conversion, the
// other waits for a visualization conversion and raises.
TEST_F(ScriptedCall, SettingUpTheConverterCountsItsNthCallOrRaises) {
    om::ScriptFailure second = failureOf("QOBIConverter::SetOptions", 5, kCritical);
    second.nth = 2;
    om::ScriptFailure raised = failureOf("QOBIConverter::SetProgressCallback", 6, kCritical, "throw");
    raised.conversion = "visualization";
    const fs::path file = writeWithFailures({second, raised});
    QOBIDocument source(wide(file).c_str());
    std::vector<bool> accepted;
    for (int conversion = 0; conversion < 3; ++conversion) {
        // Each round uses a new converter, yet the second is refused: the count goes on from
        // converter to converter while the source document lives.
        accepted.push_back(QOBIConverter().SetOptions(optionsOf("BRep")).IsSuccess());
    }
    EXPECT_EQ(accepted, (std::vector<bool>{true, false, true}));

    QOBIConverter visualization;
    // This is the fourth call of SetOptions, past the scripted second one, so it is accepted. It
    // has to come before the callback, because the options make this the visualization conversion
    // that the failure is bound to.
    visualization.SetOptions(optionsOf("Visualization"));
    try {
        visualization.SetProgressCallback(nullptr);
        ADD_FAILURE() << "nothing raised";
    } catch (const QOBISystemError& error) {
        EXPECT_STREQ(error.GetMessage(), "QOBIConverter::SetProgressCallback scripted");
    }
}

TEST_F(ScriptedCall, WithoutASourceDocumentNoScriptSteersTheSetUp) {
    const fs::path file = writeWithFailures({failureOf("QOBIConverter::SetOptions", 5, kCritical)});
    { QOBIDocument gone(wide(file).c_str()); }
    // The document was destroyed at the end of its block, and with it the influence of its script,
    // so the same options are now accepted.
    EXPECT_TRUE(QOBIConverter().SetOptions(optionsOf("BRep")).IsSuccess());

    // A document made on another thread steers that thread's converters only.
    bool otherAccepted = true;
    // The thread makes both the document and the converter itself, so its call must be refused
    // while this thread's converters stay unaffected.
    std::thread other([&] {
        QOBIDocument source(wide(file).c_str());
        otherAccepted = QOBIConverter().SetOptions(optionsOf("BRep")).IsSuccess();
    });
    // The flag is read only after join, so the write in the thread is complete.
    other.join();
    EXPECT_FALSE(otherAccepted);
    EXPECT_TRUE(QOBIConverter().SetOptions(optionsOf("BRep")).IsSuccess());
}

// These failures are planned in the test itself and need neither a script nor a source document.
// Without a number the first call fails, as the two calls of SetOptions show; a 2 makes it the
// second.
TEST_F(ScriptedCall, TestsFailTheCallsNoScriptReaches) {
    ostrel::testing::failCall("QOBIConverter::SetOptions");
    ostrel::testing::failCall("QOBIConverter::SetProgressCallback");
    ostrel::testing::failCall("OpenFile", 2);
    QOBIConverter converter;
    EXPECT_FALSE(zqk::checkResult(converter.SetOptions(optionsOf("BRep")), nullptr, false));
    EXPECT_TRUE(converter.SetOptions(optionsOf("BRep")).IsSuccess());
    EXPECT_TRUE(converter.SetProgressCallback(nullptr).IsDeterminedFailure());

    const fs::path file = writeModel("top.kvt", sampleModel());
    std::FILE* first = OpenFile(wide(file).c_str(), true);
    EXPECT_NE(first, nullptr);
    CloseFile(first);
    // The file exists and was opened a moment ago, so the null handle comes from the plan alone.
    EXPECT_EQ(OpenFile(wide(file).c_str(), true), nullptr);
    // This third call is past the planned one; it gives null because the file does not exist.
    EXPECT_EQ(OpenFile(wide(m_folder / "absent.kvb").c_str(), true), nullptr);
}

}  // namespace
}  // namespace connect_test
