#pragma once
// The older API's converter: a model file into kernel data or an E-BOM, kernel data into a
// model file, steered by text options.
#include "ostrel/connect/options.h"
#include "ostrel/connect/result.h"

class QOBIDocument;
class QOBITeskDocument;

// Called on the converting thread with the progress fraction; setting the flag stops the
// conversion.
using QOBIProgressCallback = void (*)(double fraction, bool& abort);

class QOBIConverter {
public:
    QOBIResult SetOptions(const QOBIOptions& options);
    QOBIResult SetProgressCallback(QOBIProgressCallback callback);
    QOBIResult Convert(QOBIDocument& source, QOBITeskDocument& target);
    // Writes the kernel data into the model file of the target path's format, whole or not at all.
    QOBIResult Convert(QOBITeskDocument& source, QOBIDocument& target);
    // Writes the source's structure as an E-BOM at the target (a path ending in "ebom.xml")
    // with one kernel file per part beside it, all of them or none.
    QOBIResult Convert(QOBIDocument& source, QOBIDocument& target);

private:
    QOBIOptions m_options;
    bool m_optionsSet = false;
    QOBIProgressCallback m_callback = nullptr;
};
