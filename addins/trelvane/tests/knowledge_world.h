#pragma once
// A knowledge engine and cloud editor as the add-in finds them once the framework has loaded it:
// an installed type dictionary and function factory, the display-name catalogs, the curve-mode
// enumeration in its feature catalog, and the add-in's registration entries run.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "cloudeditor/StandInCloudEditor.h"
#include "knowledge/StandInKnowledge.h"
#include "knowledge/VLKIAddLibrary.h"
#include "kx0group/VLKAssertion.h"
#include "kx0group/VLKFillDictionary.h"
#include "kx0group/VLKMsgCatalog.h"
#include "kx0group/VLKOMModule.h"

namespace ks = knowledge_standin;
namespace cs = cloudeditor_standin;

class KnowledgeWorld : public ::testing::Test {
protected:
    void SetUp() override {
        VLKAssertionResetForTests();
        VLKDictionary::ResetForTests();
        VLKMsgCatalog::ResetForTests();
        ks::Recorder().Reset();
        cs::Reset();
        VLKMsgCatalog::DefineForTests("CloudEditorNLS", "CLDGeom", L"Point cloud geometry");
        VLKMsgCatalog::DefineForTests("CldPlanarScanNLS", "CldPlanarScan", L"Planar scan");
        VLKMsgCatalog::DefineForTests("CloudEditorPhase2NLS", "CldCurveFromScan", L"Curve from scan");
        dictionary = new ks::TypeDictionary;
        factory = new ks::FunctionFactory;
        ks::Install(dictionary, factory);
        cs::DefineStartUp("CldCurveFromScanMode", "CloudEditorPhase2.feat",
                          cs::Adopt<VLKISpecObject_var>(new cs::Enumeration("CldCurveFromScanMode", 3)));
        // Loaded once and kept, as the framework keeps its modules.
        static void* library = dlopen(TRELVANE_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        ASSERT_NE(library, nullptr) << dlerror();
        module = VLKOMFramework::FindModule("Trelvane");
        ASSERT_NE(module, nullptr);
        entryRuns = VLKOMFramework::RunEntries(*module);
    }

    void TearDown() override {
        ks::Install();
        dictionary->Release();
        factory->Release();
        cs::Reset();
        VLKAssertionResetForTests();
    }

    // Makes the library object by its class name, as the knowledge engine does, and declares.
    void Declare() {
        VLKBaseUnknown_var object;
        object.Attach(VLKDictionary::CreateInstance("VLKCldKnowledgeAddLibrary"));
        VLKIAddLibrary_var library(object);
        ASSERT_FALSE(library.IsNull());
        library->DeclareLibrary();
    }

    static std::vector<int> Codes() { return VLKAssertionCodesForTests(); }

    ks::TypeDictionary* dictionary = nullptr;
    ks::FunctionFactory* factory = nullptr;
    VLKOMModule* module = nullptr;
    std::vector<VLKOMFramework::EntryRun> entryRuns;
};
