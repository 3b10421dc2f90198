#pragma once
// What the engine's tests share: a folder of their own, model files written into it, texts.
#include <gtest/gtest.h>

#include "ostrel/model/generator.h"
#include "ostrel/model/model.h"
#include "ostrel/model/model_io.h"
#include "ostrel/quarn/tesk_error.h"
#include "ostrel/quarn/wstring.h"
#include "ostrel/test_hooks.h"

#include <unistd.h>
#include <utf8.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace quarn_test {

namespace fs = std::filesystem;

// Paths travel as UTF-8 whatever the process locale, so the tests convert without it.
inline std::wstring wide(const std::string& bytes) {
    std::wstring out;
    utf8::utf8to32(bytes.begin(), bytes.end(), std::back_inserter(out));
    return out;
}
inline std::wstring wide(const fs::path& path) { return wide(path.string()); }
inline std::string narrow(const QOBOstWString& text) {
    const std::wstring units = text.ToWChar();
    std::string out;
    utf8::utf32to8(units.begin(), units.end(), std::back_inserter(out));
    return out;
}

// Runs the call and answers the engine error it raised; fails the test when it raised none.
inline QOBOstTeskError raisedBy(const std::function<void()>& call) {
    try {
        call();
    } catch (const QOBOstTeskError& error) {
        return error;
    }
    ADD_FAILURE() << "the call raised no engine error";
    return QOBOstTeskError(0);
}

// A fresh folder per test, removed afterwards; the engine's test controls start clean.
class EngineFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ostrel::testing::reset();
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = fs::temp_directory_path() /
                   ("quarn_" + std::to_string(::getpid()) + "_" + test->test_suite_name() + "_" + test->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override {
        fs::remove_all(m_folder);
        ostrel::testing::reset();
    }

    fs::path writeBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_folder / name, std::ios::binary) << bytes;
        return m_folder / name;
    }
    fs::path writeModel(const std::string& name, const ostrel::model::Model& model) const {
        return writeBytes(name, ostrel::model::writeModel(model));
    }
    // Writes every file of the set; answers the main file's path.
    fs::path writeSet(const std::vector<ostrel::model::GeneratedFile>& set) const {
        return ostrel::model::writeSet(set, m_folder).front();
    }

    fs::path m_folder;
};

}  // namespace quarn_test
