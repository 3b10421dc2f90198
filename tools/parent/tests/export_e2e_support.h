#pragma once
// Checks the export end-to-end tests of both interfaces share.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "core/frame/encoding.h"
#include "parent/export_run.h"

namespace e2e {

// A target in a folder that does not exist: the command ends with code 3 and the system's
// text, and the folder is not made.
inline void expectMissingFolderRefused(const parent::ExportOutcome& outcome, const std::filesystem::path& folder) {
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->code, 3);
    EXPECT_NE(mp::wideToAnsi(outcome.result->message).find("cannot be written"), std::string::npos)
        << mp::wideToAnsi(outcome.result->message);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace e2e
