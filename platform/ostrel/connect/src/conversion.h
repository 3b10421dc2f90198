#pragma once
// Turning a read source into kernel entities or assembly models, as the options say.
#include "ostrel/connect/options.h"
#include "source_file.h"
#include "tesk_content.h"

#include <filesystem>
#include <vector>

namespace ostrel::connect::detail {

struct ConversionSettings {
    bool brep = false;
    bool assembly = false;
    bool visualization = false;
    bool pmi = false;  // the parts' PMI on their entities
    bool flatten = false;
    bool translateHidden = true;
    bool translateSuppressed = true;
    std::vector<std::filesystem::path> searchPath;  // folders before the input's own
};

ConversionSettings settingsFrom(const QOBIOptions& options);
// A converter never given options converts as the engine does by default: "BRep".
ConversionSettings defaultSettings();

// Fills `content` (which holds nothing yet); raises ReadFailure or KernelFailure, leaving
// nothing behind.
void convertSource(const SourceFile& source, const ConversionSettings& settings, TeskContent& content);

class KernelFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace ostrel::connect::detail
