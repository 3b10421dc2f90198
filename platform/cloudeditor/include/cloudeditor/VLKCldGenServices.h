#pragma once
// Services of the cloud editor: feature factories, start-up objects of feature catalogs, and
// insertion into the procedural view.
#include "cloudeditor/VLKCloudEditorInterfaces.h"

class VLKCldGenServices {
public:
    // The factory for the document of `object`, with a reference for the caller; null when none.
    static VLKICldFactory* GetCldFactory(const VLKISpecObject_var& object);
    // The start-up object `name` of the feature catalog `catalog`; null when not defined.
    static VLKISpecObject_var RetrieveStartUp(const VLKUnicodeString& name, const VLKUnicodeString& catalog);
};

class VLKGmoInsertProceduralView {
public:
    static int InsertInProceduralView(const VLKISpecObject_var& feature, const VLKIDescendants_var& descendants,
                                      int flag1, const VLKISpecObject_var& after, int flag2);
};
