#pragma once
#include "ostrel/quarn/import_result.h"
#include "ostrel/quarn/wstring_iterator.h"

// What QOBOstProductStructureImporter answers: the files of the structure it did not find.
class QOBOstPSImportResult : public QOBOstImportResult {
public:
    QOBOstPSImportResult() = default;
    QOBOstWStringIterator GetMissingFileIterator() const;
};
