/*
 * Decides which script steers the writers and hands it out as a shared model with a key. A script
 * set by a test wins; otherwise the environment is looked up on each call, and the file it names
 * is parsed when its path differs from the last one read. Test script, file cache and error text
 * live in one object under one mutex.
 */
#include "export_script_source.h"

#include "ostrel/model/model_io.h"
#include "ostrel/test_export_script.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace ostrel::detail {
namespace {

struct Scripts {
    std::mutex lock;
    std::shared_ptr<const model::Model> fromTest;
    std::string testKey;
    std::size_t testScriptsSet = 0;
    // The environment's file, read once per path it names.
    std::string filePath;
    std::shared_ptr<const model::Model> fromFile;
    std::string fileError;
};

Scripts& scripts() {
    static Scripts all;
    return all;
}

// The source hands out a whole Model, so the script is copied into one that is otherwise default.
std::shared_ptr<const model::Model> holderOf(const model::Script& script) {
    auto holder = std::make_shared<model::Model>();
    holder->script = script;
    return holder;
}

void readFile(Scripts& all, const std::string& path) {
    // Kept even when the read fails, so a bad file is not read again while the setting stays the
    // same; its stored error is answered each time.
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
        all.fromFile = holderOf(model::readScriptFile(bytes).script);
    } catch (const model::ModelError& malformed) {
        all.fileError = std::string(kExportScriptSetting) + ": " + path + ": " + malformed.path() + " at byte " +
                        std::to_string(malformed.offset()) + ": " + malformed.message();
    }
}

}  // namespace

ExportScriptSource currentExportScript() {
    Scripts& all = scripts();
    const std::lock_guard guard(all.lock);
    // The caller shares ownership of the holder, so clearing or replacing the script does not
    // destroy one still in use.
    if (all.fromTest) return {all.fromTest, all.testKey, {}};
    const char* setting = std::getenv(kExportScriptSetting);
    if (setting == nullptr || *setting == '\0') return {};
    if (all.filePath != setting) readFile(all, setting);
    return {all.fromFile, "export-script:" + all.filePath, all.fileError};
}

}  // namespace ostrel::detail

namespace ostrel::testing {

void setExportScript(const ostrel::model::Script& script) {
    auto& all = ostrel::detail::scripts();
    const std::lock_guard guard(all.lock);
    all.fromTest = ostrel::detail::holderOf(script);
    // A key of its own per script set, so that its nth counts start here.
    all.testKey = "export-script#test" + std::to_string(++all.testScriptsSet);
}

void clearExportScript() {
    auto& all = ostrel::detail::scripts();
    const std::lock_guard guard(all.lock);
    // The counter stays, so a script set later gets a new key: "#test2" after "#test1".
    all.fromTest.reset();
}

}  // namespace ostrel::testing
