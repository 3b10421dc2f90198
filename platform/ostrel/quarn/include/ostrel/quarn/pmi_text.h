#pragma once
// The texts around a note of a GD&T, a dimension or a datum reference.
#include "ostrel/quarn/wstring.h"

#include <memory>

namespace ostrel::model {
struct PmiText;
}  // namespace ostrel::model
namespace ostrel::quarn::detail {
struct ReadOutSource;
}  // namespace ostrel::quarn::detail

// Stands in for the engine's PMI text: seven optional strings. Each getter fills the text and
// answers true when the file has it; otherwise it leaves the text alone. Records nothing for
// tests; an empty handle answers false everywhere.
class QOBOstPMIText {
public:
    QOBOstPMIText() = default;
    QOBOstPMIText(std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> source,
                  const ostrel::model::PmiText& text);

    bool GetAfterString(QOBOstWString& text) const;
    bool GetBeforeString(QOBOstWString& text) const;
    bool GetBelowString(QOBOstWString& text) const;
    bool GetLowerString(QOBOstWString& text) const;
    bool GetPrefixString(QOBOstWString& text) const;
    bool GetSuffixString(QOBOstWString& text) const;
    bool GetUpperString(QOBOstWString& text) const;

private:
    std::shared_ptr<const ostrel::quarn::detail::ReadOutSource> m_source;
    const ostrel::model::PmiText* m_text = nullptr;
};
