#pragma once
// The model information a VELKOR V4 file carries.
#include "ostrel/option_value.h"
#include "ostrel/quarn/wstring.h"

#include <vector>

// Stands in for the engine's VELKOR V4 model information: the author's and the model's name.
// Setters keep any text, answer true and may fail or wait as scripted (call
// "QOBOstExportVelkorV4ModelInfo::<setter>"). Defaults: empty texts.
class QOBOstExportVelkorV4ModelInfo {
public:
    bool SetAuthorName(const QOBOstWString& name);
    const QOBOstWString& GetAuthorName() const { return m_authorName; }
    bool SetModelName(const QOBOstWString& name);
    const QOBOstWString& GetModelName() const { return m_modelName; }

    // Each value, prefixed "modelInfo.".
    std::vector<ostrel::OptionValue> JournalValues() const;

private:
    QOBOstWString m_authorName;
    QOBOstWString m_modelName;
};
