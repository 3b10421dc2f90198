// Calls whose behaviour is still being written: each raises until it stands.
#include "ostrel/quarn/all.h"
#include "ostrel/test_hooks.h"

namespace {
// Being noreturn, it lets functions with a return type consist of this call alone, with no value
// to return. The name passed in travels in the error, so the caller can tell which call raised it.
[[noreturn]] void notYet(const wchar_t* call) { throw QOBOstTeskError(ostrel::kInvalidRequestId, call); }
}  // namespace

// The texts move into one shared, constant list, so copying an iterator does not copy the strings,
// and no copy can change them for another.
QOBOstWStringIterator::QOBOstWStringIterator(std::vector<QOBOstWString> texts)
    : m_texts(std::make_shared<const std::vector<QOBOstWString>>(std::move(texts))) {}
// The position counts from 1, with 0 standing before the first text. For two texts the calls go
// from 0 to 1 and from 1 to 2, answering true, then to 3, answering false. From there the first
// check answers false without counting on, so further calls are harmless. An empty list answers
// false at the first call.
bool QOBOstWStringIterator::Next() {
    if (!m_texts || m_next > m_texts->size()) return false;
    ++m_next;
    return m_next <= m_texts->size();
}
// Shifts the position, which counts from 1, down to the vector's index. Before the first Next,
// after the last text or without a list it answers an empty string and does not raise.
QOBOstWString QOBOstWStringIterator::Current() const {
    return m_texts && m_next >= 1 && m_next <= m_texts->size() ? (*m_texts)[m_next - 1] : QOBOstWString();
}

// The instance's getters raise whether they answer by value or through an argument, so an argument
// passed in keeps the value it had. Callers cannot take a false as "not set" here, because none is
// returned.
bool QOBOstInputPSInstance::GetGUID(QOBOstWString&) const { notYet(L"GetGUID"); }
bool QOBOstInputPSInstance::GetPID(QOBOstWString&) const { notYet(L"GetPID"); }
bool QOBOstInputPSInstance::GetPersistentName(QOBOstWString&) const { notYet(L"GetPersistentName"); }
QOBOstWString QOBOstInputPSInstance::GetInstanceName() const { notYet(L"GetInstanceName"); }
QOBOstInputPSReference QOBOstInputPSInstance::GetReference() const { notYet(L"GetReference"); }
bool QOBOstInputPSInstance::GetInstancePositionMatrix(double[3][3], double[3]) const { notYet(L"GetInstancePositionMatrix"); }
bool QOBOstInputPSInstance::GetRGBColor(std::uint16_t&, std::uint16_t&, std::uint16_t&) const { notYet(L"GetRGBColor"); }
bool QOBOstInputPSInstance::GetAlphaColor(std::uint16_t&) const { notYet(L"GetAlphaColor"); }
bool QOBOstInputPSInstance::GetHidden(bool&) const { notYet(L"GetHidden"); }
bool QOBOstInputPSInstance::GetSuppressed(bool&) const { notYet(L"GetSuppressed"); }

std::uint32_t QOBOstInputPSReference::GetUniqueID() const { notYet(L"GetUniqueID"); }
bool QOBOstInputPSReference::IsPart() const { notYet(L"IsPart"); }
QOBOstWString QOBOstInputPSReference::GetReferenceName() const { notYet(L"GetReferenceName"); }
QOBOstWString QOBOstInputPSReference::GetStorageName() const { notYet(L"GetStorageName"); }
bool QOBOstInputPSReference::GetWorldOrientation(std::int32_t&) const { notYet(L"GetWorldOrientation"); }
std::size_t QOBOstInputPSReference::GetInstancesCount() const { notYet(L"GetInstancesCount"); }
QOBOstInputPSInstance QOBOstInputPSReference::GetInstance(std::size_t) const { notYet(L"GetInstance"); }
// Answers by reference, so raising also spares it from having to name a document that outlives the
// call.
const QOBOstDocument& QOBOstInputPSReference::GetDocument() const { notYet(L"GetDocument"); }

// The structure's plain getters answer as an empty structure in millimetres does. Both counts are
// 0, so a loop bounded by them never reaches the indexed getters, which raise.
QOBOstWString QOBOstInputProductStructure::GetProductName() const { return {}; }
QOBOstWString QOBOstInputProductStructure::GetProductConfigurationName() const { return {}; }
QOBOstLengthUnitType QOBOstInputProductStructure::GetUnits() const { return QOBOstLengthUnitType::Millimetre; }
// False comes with the argument unwritten, so the caller must test the answer before reading it.
bool QOBOstInputProductStructure::GetWorldOrientation(std::int32_t&) const { return false; }
std::size_t QOBOstInputProductStructure::GetRootInstancesCount() const { return 0; }
QOBOstInputPSInstance QOBOstInputProductStructure::GetRootInstance(std::size_t) const { notYet(L"GetRootInstance"); }
std::size_t QOBOstInputProductStructure::GetUniqueReferencesCount() const { return 0; }
QOBOstInputPSReference QOBOstInputProductStructure::GetUniqueReference(std::size_t) const { notYet(L"GetUniqueReference"); }
QOBOstInputPSReference QOBOstInputProductStructure::GetReferenceFromId(std::uint32_t) const { notYet(L"GetReferenceFromId"); }

QOBOstWStringIterator QOBOstPSImportResult::GetMissingFileIterator() const { return {}; }
std::uint32_t QOBOstVisuImportResult::GetPartReferenceId() const { return 0; }
std::uint32_t QOBOstPartImportResult::GetPartReferenceId() const { return 0; }

// Accepts the values and drops them, so a policy's setters can call it without an effect or an
// error.
void QOBOstPolicy::journalWrite(std::string_view, const std::vector<ostrel::OptionValue>&) {}

// Raises before the document is looked at and before the structure passed in is changed; the other
// importers below leave their arguments untouched in the same way.
QOBOstPSImportResult QOBOstProductStructureImporter::ImportWithPolicy(const QOBOstPolicy&, const QOBOstDocument&,
                                                                      QOBOstInputProductStructure&) {
    notYet(L"ImportWithPolicy");
}
QOBOstVisuPSImportResult QOBOstVisualizationProductStructureImporter::ImportSavedVisualization(
    const QOBOstPolicy&, const QOBOstInputProductStructure&) {
    notYet(L"ImportSavedVisualization");
}
QOBOstPSDataImportResult QOBOstProductStructureDataImporter::ImportWithPolicy(const QOBOstPolicy&,
                                                                              const QOBOstInputProductStructure&) {
    notYet(L"ImportWithPolicy");
}
QOBOstVisuImportResult QOBOstVisualizationImporter::ImportWithPolicy(const QOBOstPolicy&, const QOBOstDocument&) {
    notYet(L"ImportWithPolicy");
}
// Raises under its own name and does not forward to ImportWithPolicy, so the error names the call
// that was really made.
QOBOstVisuImportResult QOBOstVisualizationImporter::Import(const QOBOstDocument&) { notYet(L"Import"); }
QOBOstPartImportResult QOBOstTeskPartImporter::ImportWithPolicy(const QOBOstPolicy&, const QOBOstDocument&,
                                                                ENTITY_LIST&) {
    notYet(L"ImportWithPolicy");
}
QOBOstPartImportResult QOBOstTeskPartImporter::Import(const QOBOstDocument&, ENTITY_LIST&) { notYet(L"Import"); }
// Neither the list nor the entities in it are changed by this call.
void QOBOstTeskSystem::ReleasePartEntities(ENTITY_LIST&) {}

// The four live counts are constant zeros, so comparing them before and after an import shows no
// difference.
std::size_t ostrel::testing::liveStructures() { return 0; }
std::size_t ostrel::testing::liveResults() { return 0; }
std::size_t ostrel::testing::liveReadOuts() { return 0; }
std::size_t ostrel::testing::livePartEntities() { return 0; }
