#pragma once
// The header of an older-API document: the model's file name and active configuration.
#include "ostrel/connect/result.h"
#include "ostrel/connect/value.h"

#include <memory>

namespace ostrel::connect::detail {
struct HeaderFields;
}

class QOBIDocumentHeaderInfo {
public:
    QOBIDocumentHeaderInfo();
    ~QOBIDocumentHeaderInfo();
    QOBIDocumentHeaderInfo(const QOBIDocumentHeaderInfo&);
    QOBIDocumentHeaderInfo& operator=(const QOBIDocumentHeaderInfo&);

    // Narrow text (type 3); an empty value when the header has none.
    QOBIResult GetFileName(QOBIValue& value) const;
    QOBIResult GetActiveConfiguration(QOBIValue& value) const;

    // Filled by the document.
    ostrel::connect::detail::HeaderFields& Fields() { return *m_fields; }

private:
    std::unique_ptr<ostrel::connect::detail::HeaderFields> m_fields;
};
