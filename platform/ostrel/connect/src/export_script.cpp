#include "export_script.h"

#include "ostrel/connect/test_export_script.h"
#include "ostrel/model/model_io.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace ostrel::connect::detail {
namespace {

struct Scripts {
    std::mutex lock;
    std::shared_ptr<const LegacyScript> fromTest;
    std::size_t testScriptsSet = 0;
    // The environment's file, read once per path it names.
    std::string filePath;
    std::shared_ptr<const LegacyScript> fromFile;
    std::string fileError;
};

Scripts& scripts() {
    static Scripts all;
    return all;
}

std::shared_ptr<const LegacyScript> scriptOf(const model::Script& script, std::string key) {
    auto holder = std::make_shared<model::Model>();
    holder->script = script;
    return std::make_shared<const LegacyScript>(std::move(holder), std::move(key));
}

void readFile(Scripts& all, const std::string& path) {
    all.filePath = path;
    all.fromFile.reset();
    all.fileError.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        all.fileError = std::string(kExportScriptSetting) + ": " + path + ": the file cannot be read";
        return;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    try {
        all.fromFile = scriptOf(model::readScriptFile(bytes).script, "export-script:" + path);
    } catch (const model::ModelError& malformed) {
        all.fileError = std::string(kExportScriptSetting) + ": " + path + ": " + malformed.path() + " at byte " +
                        std::to_string(malformed.offset()) + ": " + malformed.message();
    }
}

}  // namespace

ExportScript exportScript() {
    Scripts& all = scripts();
    const std::lock_guard guard(all.lock);
    ExportScript answer;
    answer.conversion.kind = ConversionKind::Export;
    if (all.fromTest) {
        answer.conversion.script = all.fromTest;
        return answer;
    }
    const char* setting = std::getenv(kExportScriptSetting);
    if (setting == nullptr || *setting == '\0') return answer;
    if (all.filePath != setting) readFile(all, setting);
    answer.conversion.script = all.fromFile;
    answer.error = all.fileError;
    return answer;
}

}  // namespace ostrel::connect::detail

namespace ostrel::testing {

void setExportScript(const ostrel::model::Script& script) {
    auto& all = ostrel::connect::detail::scripts();
    const std::lock_guard guard(all.lock);
    // A key of its own per script set, so that its nth counts start here.
    all.fromTest = ostrel::connect::detail::scriptOf(script,
                                                     "export-script#test" + std::to_string(++all.testScriptsSet));
}

void clearExportScript() {
    auto& all = ostrel::connect::detail::scripts();
    const std::lock_guard guard(all.lock);
    all.fromTest.reset();
}

}  // namespace ostrel::testing
