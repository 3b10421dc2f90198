#pragma once
// What every engine importer shares: the progress callback.

// The engine calls it on the importing thread with its progress fraction; setting the flag
// to true asks the engine to stop at its next step.
using QOBOstProgressCallBack = void (*)(double fraction, bool& abort);

// Stands in for the progress part the engine's importers have in common.
class QOBOstImporter {
public:
    void SetProgressCallBack(QOBOstProgressCallBack callback) { m_progressCallBack = callback; }
    QOBOstProgressCallBack GetProgressCallBack() const { return m_progressCallBack; }

protected:
    QOBOstImporter() = default;
    ~QOBOstImporter() = default;
    QOBOstImporter(const QOBOstImporter&) = default;
    QOBOstImporter& operator=(const QOBOstImporter&) = default;

private:
    QOBOstProgressCallBack m_progressCallBack = nullptr;
};
