#pragma once
// The older API's ordered list of text options.
#include "ostrel/connect/option_name.h"
#include "ostrel/connect/result.h"
#include "ostrel/connect/value.h"

#include <string_view>
#include <utility>
#include <vector>

class QOBIOptions {
public:
    struct Entry {
        std::string name;
        QOBIValue value;
    };

    // Appends the entry; a name given twice stays twice, and the later entry counts.
    QOBIResult Add(const QOBIOptionName& name, const QOBIValue& value);
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The entry that counts for the name, or null.
    const QOBIValue* Find(std::string_view name) const;

private:
    std::vector<Entry> m_entries;
};
