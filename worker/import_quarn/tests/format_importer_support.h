#pragma once
// What the format importers' tests share: an importer with its choice opened, the Parasolid
// mode for one test, records filled through their setters, the engine journal's option
// writes, and the log.
#include "core/frame/encoding.h"
#include "core/frame/testing/test_folder.h"
#include "tesk/entity.h"
#include "zqk_api/format_options.h"
#include "zqk_api/options/import_records.h"
#include "zqk_api/parasolid_format_support.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zqk::quarn::testing {

// A format importer whose choice of representation and flags, policy and queued entity
// lists the tests read.
template <class Importer>
class Opened : public Importer {
public:
    using Importer::applyFormatOptions;
    using Importer::inputProductStructure;
    using Importer::multiProcess;
    using Importer::pendingEntityLists;
    using Importer::policy;
    using Importer::previewGraphics;
    using Importer::representation;
    using Importer::rootVisualization;
    using Importer::visuPMI;

    std::size_t queuedEntityLists() {
        std::lock_guard lock(this->pendingEntityListsMutex);
        return this->pendingEntityLists.size();
    }
    void queueEntities(ENTITY_LIST entities) {
        std::lock_guard lock(this->pendingEntityListsMutex);
        this->pendingEntityLists.push(std::move(entities));
    }
};

// What the base's members hold after applyFormatOptions.
struct Choice {
    int representation = 2;
    bool previewGraphics = false;
    bool rootVisualization = false;
    bool visuPMI = false;
    bool multiProcess = false;
    bool operator==(const Choice&) const = default;
};

inline void PrintTo(const Choice& c, std::ostream* out) {
    *out << "{representation " << c.representation << ", preview " << c.previewGraphics << ", root "
         << c.rootVisualization << ", visuPMI " << c.visuPMI << ", multiProcess " << c.multiProcess << "}";
}

template <class Importer>
Choice choiceOf(const Opened<Importer>& importer) {
    return {importer.representation, importer.previewGraphics, importer.rootVisualization, importer.visuPMI,
            importer.multiProcess};
}

// The Parasolid support mode for one test; the Direct mode again afterwards.
class ParasolidModeScope {
public:
    explicit ParasolidModeScope(EParasolidMode mode) { ParasolidFormatSupport::setParasolidMode(mode); }
    ~ParasolidModeScope() { ParasolidFormatSupport::setParasolidMode(eParasolidDirect); }
    ParasolidModeScope(const ParasolidModeScope&) = delete;
    ParasolidModeScope& operator=(const ParasolidModeScope&) = delete;
};

// Import options of a path and records.
inline ImportOptions importOptions(const std::wstring& path, std::vector<FormatOptionsPtr> records = {}) {
    ImportOptions options;
    options.setPath(path);
    for (auto& record : records) options.setFormatOptions(std::move(record));
    return options;
}

template <class Record>
std::shared_ptr<Record> record(const std::function<void(Record&)>& fill = {}) {
    auto made = std::make_shared<Record>();
    if (fill) fill(*made);
    return made;
}

// One write of an options object into a policy, as the engine journals it.
struct OptionWrite {
    std::string className;
    std::vector<std::pair<std::string, std::string>> values;  // in the order the setters were called
    const std::string* value(const std::string& name) const {
        for (const auto& [n, v] : values)
            if (n == name) return &v;
        return nullptr;
    }
};

// Points the engine's journal into a fresh file for the fixture's life.
class EngineJournal {
public:
    EngineJournal() {
        m_folder = mp::testing::testFolder("import_quarn_formats");
        m_file = m_folder / "journal.jsonl";
        ::setenv("OSTREL_JOURNAL", m_file.c_str(), 1);
    }
    ~EngineJournal() { ::unsetenv("OSTREL_JOURNAL"); }
    EngineJournal(const EngineJournal&) = delete;
    EngineJournal& operator=(const EngineJournal&) = delete;

    std::vector<OptionWrite> optionWrites() const {
        std::vector<OptionWrite> writes;
        std::ifstream in(m_file);
        for (std::string line; std::getline(in, line);) {
            rapidjson::Document document;
            document.Parse(line.c_str());
            if (document.HasParseError() || !document.IsObject() || !document.HasMember("kind") ||
                std::string(document["kind"].GetString()) != "option")
                continue;
            OptionWrite write{document["class"].GetString(), {}};
            for (const auto& member : document["values"].GetObject())
                write.values.emplace_back(member.name.GetString(), member.value.GetString());
            writes.push_back(std::move(write));
        }
        return writes;
    }
    const std::filesystem::path& folder() const { return m_folder; }
    std::vector<std::string> classesWritten() const {
        std::vector<std::string> classes;
        for (const auto& write : optionWrites()) classes.push_back(write.className);
        return classes;
    }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

}  // namespace zqk::quarn::testing
