/*
 * Turns the text options into ConversionSettings, then fills a TeskContent from a source as those
 * settings ask. A kernel file is restored from its bytes, while any other source goes through
 * ModelConversion. Failed kernel calls become KernelFailure here, and convertSource undoes partial
 * output before it lets an exception through.
 */
#include "conversion.h"

#include "model_conversion.h"
#include "ostrel/model/model.h"

#include <tesk/assembly.h>
#include <tesk/attributes.h>
#include <tesk/entity.h>
#include <tesk/geometry.h>
#include <tesk/kernel_file.h>
#include <tesk/topology.h>

#include <utf8.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace ostrel::connect::detail {
namespace {

// Empty words are dropped, so "BRep++PMI" gives "BRep" and "PMI". Blanks are kept: "BRep + PMI"
// gives "BRep " and " PMI", which match no known word.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> words;
    std::stringstream in(text);
    std::string word;
    while (std::getline(in, word, separator)) {
        if (!word.empty()) words.push_back(word);
    }
    return words;
}

std::string wideToUtf8(const std::wstring& text) {
    std::string out;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(out));
    return out;
}

// Only a bool counts; the text "true" yields the fallback, as a missing option does.
bool flag(const QOBIOptions& options, std::string_view name, bool fallback) {
    const QOBIValue* value = options.Find(name);
    return value != nullptr && value->GetType() == QOBIValue::kTypeBool ? value->GetBool() : fallback;
}

// A value that is neither kind of text comes out empty, and so splits into no words.
std::string text(const QOBIValue& value) {
    return value.GetType() == QOBIValue::kTypeWString ? wideToUtf8(value.GetWString()) : value.GetString();
}

void check(const outcome& result) {
    if (!result.ok()) throw KernelFailure(result.get_error_info()->error_message());
}

void restoreKernelFile(const SourceFile& source, std::vector<ENTITY*>& out) {
    ENTITY_LIST restored;
    const std::vector<unsigned char>& bytes = source.kernelBytes();
    const outcome result = api_restore_entity_list_from_buffer(bytes.data(), bytes.size(), restored);
    if (!result.ok()) {
        throw KernelFailure(source.path().filename().string() + ": " + result.get_error_info()->error_message());
    }
    // Reached only after a successful restore, so a failed one adds nothing to the caller's list.
    for (ENTITY* entity : restored) out.push_back(entity);
}

// What a kernel file holds, as one part model named after the file.
asm_model* kernelFileModel(const SourceFile& source, std::vector<asm_model*>& made) {
    const std::string stem = source.path().stem().string();
    std::wstring name;
    utf8::utf8to32(stem.begin(), stem.end(), std::back_inserter(name));
    asm_model* model = nullptr;
    check(asmi_model_create(asm_model_info(name.c_str(), false), model));
    // Noted before the restore below can throw, so that the caller's clean-up reaches this model.
    made.push_back(model);
    std::vector<ENTITY*> entities;
    restoreKernelFile(source, entities);
    fillPartModel(*model, entities);
    return model;
}

void cleanUp(std::vector<asm_model*>& made) {
    asm_model_list all;
    for (asm_model* model : made) all.add(model);
    asmi_model_cleanup_tree(all, 1);
    made.clear();
}

}  // namespace

ConversionSettings settingsFrom(const QOBIOptions& options) {
    ConversionSettings settings;
    if (const QOBIValue* representation = options.Find("Representation")) {
        // Words may come in any order, and unknown ones are ignored: "BRep+PMI" sets brep and pmi.
        for (const std::string& word : split(text(*representation), '+')) {
            if (word == "BRep") settings.brep = true;
            if (word == "Assembly") settings.assembly = true;
            if (word == "Visualization") settings.visualization = true;
            if (word == "PMI") settings.pmi = true;
        }
    }
    settings.flatten = flag(options, "Flatten", false);
    settings.translateHidden = flag(options, "TranslateHiddenEntities", true);
    settings.translateSuppressed = flag(options, "TranslateSuppressedEntities", true);
    if (const QOBIValue* searchPath = options.Find("AssemblySearchPath")) {
        for (const std::string& folder : split(text(*searchPath), ';')) settings.searchPath.emplace_back(folder);
    }
    return settings;
}

ConversionSettings defaultSettings() {
    ConversionSettings settings;
    settings.brep = true;
    return settings;
}

void convertSource(const SourceFile& source, const ConversionSettings& settings, TeskContent& content) {
    // Stands before the try: if it throws, no entity or model has been made yet.
    if (settings.visualization) content.visualization = documentVisualization(source.model());
    std::vector<asm_model*> made;
    try {
        if (source.isKernelFile()) {
            // Entities are restored whatever settings.brep says. With assembly set,
            // kernelFileModel restores the bytes a second time, so the model is filled from its
            // own restore and not from content.entities.
            restoreKernelFile(source, content.entities);
            if (settings.assembly) content.rootModels.push_back(kernelFileModel(source, made));
            return;
        }
        if (settings.brep) ModelConversion(source, settings).entities(content.entities);
        // made is handed over apart from the root models, so that the handler can clean up from
        // it. On success it is simply dropped, and the models stay.
        if (settings.assembly) ModelConversion(source, settings).models(made, content.rootModels);
    } catch (...) {
        content.visualization.reset();
        deleteAll(content.entities);
        // The root list is emptied before cleanUp, so content keeps no pointer to a model that is
        // cleaned up.
        content.rootModels.clear();
        cleanUp(made);
        throw;
    }
}

}  // namespace ostrel::connect::detail
