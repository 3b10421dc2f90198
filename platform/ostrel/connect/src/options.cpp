/*
 * Keeps options in the order they are added; a repeated name adds another entry, and the lookup
 * from the back finds the latest.
 */
#include "ostrel/connect/options.h"

QOBIResult QOBIOptions::Add(const QOBIOptionName& name, const QOBIValue& value) {
    m_entries.push_back({name.GetName(), value});
    return QOBIResult::Success();
}

const QOBIValue* QOBIOptions::Find(std::string_view name) const {
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->name == name) return &entry->value;
    }
    return nullptr;
}
