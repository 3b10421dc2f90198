#include "options_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <stdexcept>

#include "core/frame/encoding.h"
#include "parent/worker_client.h"
#include "zqk_api/json.h"

namespace cli {
namespace {

template <class Options>
std::shared_ptr<Options> optionsOf(const Step& step, std::shared_ptr<Options> (*read)(std::wstring_view),
                                   const char* kind) {
    auto options = std::make_shared<Options>();
    if (!step.optionsFile.empty()) {
        std::ifstream in(step.optionsFile, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read the options file " + step.optionsFile);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            options = read(mp::utf8ToWide(text));
        } catch (const zqk::JsonReadError& error) {
            throw std::runtime_error("the options file " + step.optionsFile + " holds no " + kind +
                                     " options: " + error.what());
        }
    }
    // The worker runs in a folder of its own choosing: it gets the file's whole path.
    options->setPath(mp::utf8ToWide(std::filesystem::absolute(step.path).string()));
    return options;
}

}  // namespace

zqk::ImportOptionsPtr importOptionsOf(const Step& step) {
    return optionsOf<zqk::ImportOptions>(step, &parent::readImportOptions, "import");
}

zqk::ExportOptionsPtr exportOptionsOf(const Step& step) {
    return optionsOf<zqk::ExportOptions>(step, &parent::readExportOptions, "export");
}

}  // namespace cli
