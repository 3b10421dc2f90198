#pragma once
// Stand-in for the framework's message catalogs: texts looked up by catalog name and key.
// Tests define the texts; every lookup is recorded.
#include <string>
#include <vector>

#include "kx0group/VLKUnicodeString.h"

class VLKMsgCatalog {
public:
    // The catalog's text for `key` with "/p1".. replaced by the parameters; the default text when
    // the key is not defined and a default is given; otherwise "[catalog.key]".
    static VLKUnicodeString BuildMessage(const VLKString& catalog, const VLKString& key, const VLKString* params,
                                         int paramCount, const VLKString& defaultText, void* reserved);

    static void DefineForTests(const std::string& catalog, const std::string& key, const std::wstring& text);
    struct Lookup {
        std::string catalog;
        std::string key;
    };
    static std::vector<Lookup> LookupsForTests();
    static void ResetForTests();
};
