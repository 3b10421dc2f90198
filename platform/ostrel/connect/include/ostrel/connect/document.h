#pragma once
// A model file as the older API sees it: a conversion's source, with its units and header.
#include "ostrel/connect/header_info.h"
#include "ostrel/connect/result.h"
#include "ostrel/connect/unit.h"

#include <memory>
#include <string>

namespace ostrel::connect::detail {
class SourceFile;
}

class QOBIDocument {
public:
    explicit QOBIDocument(const wchar_t* path);
    explicit QOBIDocument(const char* path);  // UTF-8
    ~QOBIDocument();
    QOBIDocument(const QOBIDocument&) = delete;
    QOBIDocument& operator=(const QOBIDocument&) = delete;

    const std::wstring& GetPath() const { return m_path; }
    // The model's units, until SetUnit gives others; reading the file may fail.
    QOBIResult GetUnit(QOBIUnit& unit);
    QOBIResult SetUnit(const QOBIUnit& unit);
    QOBIResult GetHeaderInfo(QOBIDocumentHeaderInfo& info);

    ostrel::connect::detail::SourceFile& Source() { return *m_source; }

private:
    std::wstring m_path;
    std::unique_ptr<ostrel::connect::detail::SourceFile> m_source;
};
