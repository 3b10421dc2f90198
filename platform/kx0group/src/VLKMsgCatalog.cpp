/*
 * Builds a message from the text stored under a catalog and key, replacing the marks /p1, /p2 and
 * so on with parameters. Every lookup is recorded, found or not. A missing text falls back to the
 * default text and then to the form [catalog.key].
 */
#include "kx0group/VLKMsgCatalog.h"

#include <map>
#include <mutex>

namespace {

struct CatalogState {
    std::mutex mutex;
    std::map<std::pair<std::string, std::string>, std::wstring> texts;
    std::vector<VLKMsgCatalog::Lookup> lookups;
};

CatalogState& state() {
    static CatalogState* s = new CatalogState;
    return *s;
}

}  // namespace

VLKUnicodeString VLKMsgCatalog::BuildMessage(const VLKString& catalog, const VLKString& key, const VLKString* params,
                                             int paramCount, const VLKString& defaultText, void*) {
    std::wstring text;
    bool found = false;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        s.lookups.push_back({catalog.Str(), key.Str()});
        auto it = s.texts.find({catalog.Str(), key.Str()});
        if (it != s.texts.end()) {
            // Copied so that the replacement below can run without the lock and leave the stored
            // text unchanged.
            text = it->second;
            found = true;
        }
    }
    if (!found) {
        // The default text is returned as it stands, with its marks not replaced.
        if (!defaultText.IsEmpty()) return VLKUnicodeString(defaultText.Str());
        return VLKUnicodeString("[" + catalog.Str() + "." + key.Str() + "]");
    }
    for (int i = paramCount; params && i >= 1; --i) {  // from the highest, so /p1 does not eat /p10
        std::wstring mark = L"/p" + std::to_wstring(i);
        std::wstring value = VLKUnicodeString(params[i - 1].Str()).Wide();
        // The search resumes behind the inserted value. Otherwise a value that contains its own
        // mark, such as "x/p1" for /p1, would be replaced without end.
        for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return VLKUnicodeString(text);
}

void VLKMsgCatalog::DefineForTests(const std::string& catalog, const std::string& key, const std::wstring& text) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Defining the same catalog and key again overwrites the text.
    s.texts[{catalog, key}] = text;
}

std::vector<VLKMsgCatalog::Lookup> VLKMsgCatalog::LookupsForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.lookups;
}

void VLKMsgCatalog::ResetForTests() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.texts.clear();
    s.lookups.clear();
}
