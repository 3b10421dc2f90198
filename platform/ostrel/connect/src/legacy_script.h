#pragma once
// What a model file's script and a test's plan make the older API's calls do.
#include "ostrel/connect/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel::model {
struct Model;
struct ScriptCall;
}  // namespace ostrel::model

namespace ostrel::connect::detail {

// Which conversion of a file a call belongs to: the one given text options, the one asking
// only for "Visualization", one without options (a part file's fallback), or a writer's.
enum class ConversionKind { Main, Visualization, Fallback, Export };

// The script of one model file. A failure's `nth` counts the calls it matched in this
// process for the file's path, so it can pick one conversion among several of one file.
class LegacyScript {
public:
    LegacyScript(std::shared_ptr<const model::Model> model, std::string fileKey);
    const model::ScriptCall* callFor(std::string_view call) const;

    // How a planned failure wants the call to answer.
    enum class Answer { Result, Absent, OtherType };
    struct Failure {
        Answer answer = Answer::Result;
        QOBIResult result;
    };
    // Counts the call for every failure it matches; the one it meets, if any.
    std::optional<Failure> failureFor(std::string_view call, ConversionKind kind) const;

private:
    std::shared_ptr<const model::Model> m_model;
    std::string m_fileKey;
};

// The script and kind of the conversion a document's getters belong to.
struct ScriptedConversion {
    std::shared_ptr<const LegacyScript> script;
    ConversionKind kind = ConversionKind::Main;
};

// A test's planned failure of the call (a failed result), then the script's, if any.
// Raises QOBISystemError when the script asks for a raised error.
std::optional<LegacyScript::Failure> plannedFailure(const char* call, const ScriptedConversion* conversion);

}  // namespace ostrel::connect::detail
