#pragma once
// The setters that the per-format import options classes share, one small class per setting,
// and `ImportOptionSetters`, which a format's class is made of. Every setter keeps its value as
// given (numbers outside an enum's range too) and marks when it was first called.
#include "ostrel/enums/import_option_enums.h"
#include "ostrel/option_value.h"
#include "ostrel/quarn/wstring.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostrel::quarn::detail {

// Process-wide, so the setters of one object order among themselves whatever their class.
std::uint64_t nextSetterStamp();

struct StampedValue {
    std::uint64_t stamp = 0;
    OptionValue value;
};

// When a setter was first called on an object (or on the object it was copied from); 0: never.
class SetterCall {
public:
    void mark() {
        if (m_stamp == 0) m_stamp = nextSetterStamp();
    }
    void append(std::vector<StampedValue>& calls, std::string_view name, std::string text) const {
        if (m_stamp != 0) calls.push_back({m_stamp, {std::string(name), std::move(text)}});
    }

private:
    std::uint64_t m_stamp = 0;
};

std::string setterText(const QOBOstWString& text);
inline std::string setterText(std::uint16_t word) { return std::to_string(word); }
template <class Enum>
requires std::is_enum_v<Enum> std::string setterText(Enum value) {
    return std::to_string(static_cast<std::underlying_type_t<Enum>>(value));
}

// The journal lists the values whose setters were called, in the order of each setter's first
// call (a setter called again updates its value in place): a fresh object lists nothing, one
// filled from the policy what the policy's object was given.
template <class... Setters>
class ImportOptionSetters : public Setters... {
public:
    std::vector<OptionValue> JournalValues() const {
        std::vector<StampedValue> calls;
        (this->Setters::appendCalls(calls), ...);
        std::stable_sort(calls.begin(), calls.end(),
                         [](const StampedValue& a, const StampedValue& b) { return a.stamp < b.stamp; });
        std::vector<OptionValue> values;
        for (StampedValue& call : calls) values.push_back(std::move(call.value));
        return values;
    }
};

class FileVersionSupportModeSetter {
public:
    void SetFileVersionSupportMode(QOBOstFileVersionSupportModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstFileVersionSupportModeType GetFileVersionSupportMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "fileVersionSupportMode", setterText(m_value));
    }

private:
    QOBOstFileVersionSupportModeType m_value = QOBOstFileVersionSupportModeType::First;
    SetterCall m_call;
};

class TranslateHiddenEntitiesModeSetter {
public:
    void SetTranslateHiddenEntitiesMode(QOBOstTranslateHiddenEntitiesModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstTranslateHiddenEntitiesModeType GetTranslateHiddenEntitiesMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "translateHiddenEntitiesMode", setterText(m_value));
    }

private:
    QOBOstTranslateHiddenEntitiesModeType m_value = QOBOstTranslateHiddenEntitiesModeType::First;
    SetterCall m_call;
};

class TranslateSuppressedEntitiesModeSetter {
public:
    void SetTranslateSuppressedEntitiesMode(QOBOstTranslateSuppressedEntitiesModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstTranslateSuppressedEntitiesModeType GetTranslateSuppressedEntitiesMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "translateSuppressedEntitiesMode", setterText(m_value));
    }

private:
    QOBOstTranslateSuppressedEntitiesModeType m_value = QOBOstTranslateSuppressedEntitiesModeType::First;
    SetterCall m_call;
};

class ProcessInWorkObjectSetter {
public:
    void SetProcessInWorkObject(QOBOstProcessInWorkObjectModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstProcessInWorkObjectModeType GetProcessInWorkObject() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "processInWorkObject", setterText(m_value));
    }

private:
    QOBOstProcessInWorkObjectModeType m_value = QOBOstProcessInWorkObjectModeType::First;
    SetterCall m_call;
};

class AssemblyUnfoldedViewModeSetter {
public:
    void SetAssemblyUnfoldedViewMode(QOBOstOptionAssemblyUnfoldedViewMode value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstOptionAssemblyUnfoldedViewMode GetAssemblyUnfoldedViewMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "assemblyUnfoldedViewMode", setterText(m_value));
    }

private:
    QOBOstOptionAssemblyUnfoldedViewMode m_value = QOBOstOptionAssemblyUnfoldedViewMode::First;
    SetterCall m_call;
};

class VisuPMIProcessingModeSetter {
public:
    void SetVisuPMIProcessingMode(QOBOstVisuPMIProcessingMode value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstVisuPMIProcessingMode GetVisuPMIProcessingMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "visuPMIProcessingMode", setterText(m_value));
    }

private:
    QOBOstVisuPMIProcessingMode m_value = QOBOstVisuPMIProcessingMode::First;
    SetterCall m_call;
};

class ProcessMfgDataModeSetter {
public:
    void SetProcessMfgDataMode(QOBOstProcessMfgDataModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstProcessMfgDataModeType GetProcessMfgDataMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "processMfgDataMode", setterText(m_value));
    }

private:
    QOBOstProcessMfgDataModeType m_value = QOBOstProcessMfgDataModeType::First;
    SetterCall m_call;
};

class NameProcessingModeSetter {
public:
    void SetNameProcessingMode(QOBOstNameProcessingModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstNameProcessingModeType GetNameProcessingMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "nameProcessingMode", setterText(m_value));
    }

private:
    QOBOstNameProcessingModeType m_value = QOBOstNameProcessingModeType::First;
    SetterCall m_call;
};

class EdgeAttributesModeSetter {
public:
    void SetEdgeAttributesMode(QOBOstEdgeAttributeModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstEdgeAttributeModeType GetEdgeAttributesMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "edgeAttributesMode", setterText(m_value));
    }

private:
    QOBOstEdgeAttributeModeType m_value = QOBOstEdgeAttributeModeType::First;
    SetterCall m_call;
};

class PersistentNameProcessingModeSetter {
public:
    void SetPersistentNameProcessingMode(std::uint16_t value) {
        m_value = value;
        m_call.mark();
    }
    std::uint16_t GetPersistentNameProcessingMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "persistentNameProcessingMode", setterText(m_value));
    }

private:
    std::uint16_t m_value = 0;
    SetterCall m_call;
};

class ImportLayerFilterSetter {
public:
    void SetImportLayerFilter(const QOBOstWString& value) {
        m_value = value;
        m_call.mark();
    }
    const QOBOstWString& GetImportLayerFilter() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "importLayerFilter", setterText(m_value));
    }

private:
    QOBOstWString m_value;
    SetterCall m_call;
};

class ImportEntitiesSetter {
public:
    bool SetImportEntities(QOBOstOptionImportEntities value) {
        m_value = value;
        m_call.mark();
        return true;
    }
    QOBOstOptionImportEntities GetImportEntities() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "importEntities", setterText(m_value));
    }

private:
    QOBOstOptionImportEntities m_value = QOBOstOptionImportEntities::First;
    SetterCall m_call;
};

class CopiousDataModeSetter {
public:
    void SetCopiousDataMode(QOBOstCopiousDataModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstCopiousDataModeType GetCopiousDataMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "copiousDataMode", setterText(m_value));
    }

private:
    QOBOstCopiousDataModeType m_value = QOBOstCopiousDataModeType::First;
    SetterCall m_call;
};

class TrimCurvePreferenceModeSetter {
public:
    void SetTrimCurvePreferenceMode(QOBOstTrimCurveImportPreferenceModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstTrimCurveImportPreferenceModeType GetTrimCurvePreferenceMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "trimCurvePreferenceMode", setterText(m_value));
    }

private:
    QOBOstTrimCurveImportPreferenceModeType m_value = QOBOstTrimCurveImportPreferenceModeType::First;
    SetterCall m_call;
};

class ActiveStateProcessingModeSetter {
public:
    void SetActiveStateProcessingMode(QOBOstActiveStateProcessingModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstActiveStateProcessingModeType GetActiveStateProcessingMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "activeStateProcessingMode", setterText(m_value));
    }

private:
    QOBOstActiveStateProcessingModeType m_value = QOBOstActiveStateProcessingModeType::First;
    SetterCall m_call;
};

class ImportEdgesModeSetter {
public:
    void SetImportEdgesMode(QOBOstImportEdgesModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstImportEdgesModeType GetImportEdgesMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "importEdgesMode", setterText(m_value));
    }

private:
    QOBOstImportEdgesModeType m_value = QOBOstImportEdgesModeType::First;
    SetterCall m_call;
};

class ImportVisuLODSetter {
public:
    void SetImportVisuLOD(const QOBOstWString& value) {
        m_value = value;
        m_call.mark();
    }
    const QOBOstWString& GetImportVisuLOD() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "importVisuLOD", setterText(m_value));
    }

private:
    QOBOstWString m_value;
    SetterCall m_call;
};

class UserPropertiesModeSetter {
public:
    void SetUserPropertiesMode(QOBOstUserPropertiesModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstUserPropertiesModeType GetUserPropertiesMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "userPropertiesMode", setterText(m_value));
    }

private:
    QOBOstUserPropertiesModeType m_value = QOBOstUserPropertiesModeType::First;
    SetterCall m_call;
};

class TranslateConstructionGeometriesModeSetter {
public:
    void SetTranslateConstructionGeometriesMode(QOBOstTranslateConstructionGeometriesModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstTranslateConstructionGeometriesModeType GetTranslateConstructionGeometriesMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "translateConstructionGeometriesMode", setterText(m_value));
    }

private:
    QOBOstTranslateConstructionGeometriesModeType m_value = QOBOstTranslateConstructionGeometriesModeType::First;
    SetterCall m_call;
};

class AlternatePSSearchPathsSetter {
public:
    void SetAlternatePSSearchPaths(const QOBOstWString& value) {
        m_value = value;
        m_call.mark();
    }
    const QOBOstWString& GetAlternatePSSearchPaths() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "alternatePSSearchPaths", setterText(m_value));
    }

private:
    QOBOstWString m_value;
    SetterCall m_call;
};

class ImportConfigurationSetter {
public:
    void SetImportConfiguration(const QOBOstWString& value) {
        m_value = value;
        m_call.mark();
    }
    const QOBOstWString& GetImportConfiguration() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "importConfiguration", setterText(m_value));
    }

private:
    QOBOstWString m_value;
    SetterCall m_call;
};

class TranslateFreeCurvesModeSetter {
public:
    void SetTranslateFreeCurvesMode(QOBOstTranslateFreeCurvesModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstTranslateFreeCurvesModeType GetTranslateFreeCurvesMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "translateFreeCurvesMode", setterText(m_value));
    }

private:
    QOBOstTranslateFreeCurvesModeType m_value = QOBOstTranslateFreeCurvesModeType::First;
    SetterCall m_call;
};

class TranslateFreePointsModeSetter {
public:
    void SetTranslateFreePointsMode(QOBOstTranslateFreePointsModeType value) {
        m_value = value;
        m_call.mark();
    }
    QOBOstTranslateFreePointsModeType GetTranslateFreePointsMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "translateFreePointsMode", setterText(m_value));
    }

private:
    QOBOstTranslateFreePointsModeType m_value = QOBOstTranslateFreePointsModeType::First;
    SetterCall m_call;
};

class ImportProductStructureModeSetter {
public:
    bool SetImportProductStructureMode(QOBOstImportProductStructureMode value) {
        m_value = value;
        m_call.mark();
        return true;
    }
    QOBOstImportProductStructureMode GetImportProductStructureMode() const { return m_value; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "importProductStructureMode", setterText(m_value));
    }

private:
    QOBOstImportProductStructureMode m_value = QOBOstImportProductStructureMode::First;
    SetterCall m_call;
};

// Where the parts of a multi-file assembly are looked for: the ";"-separated folders and the
// preference that orders them against the assembly's own folder. The journal shows both
// arguments under the setter's name.
class AssemblyPathSearchStrategySetter {
public:
    void SetAssemblyPathSearchStrategy(const QOBOstWString& searchPaths, QOBOstAssemblyPathPrefType preference) {
        m_searchPaths = searchPaths;
        m_preference = preference;
        m_call.mark();
    }
    const QOBOstWString& GetAssemblyPathSearchPaths() const { return m_searchPaths; }
    QOBOstAssemblyPathPrefType GetAssemblyPathPreference() const { return m_preference; }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_call.append(calls, "assemblyPathSearchStrategy.searchPaths", setterText(m_searchPaths));
        m_call.append(calls, "assemblyPathSearchStrategy.preference", setterText(m_preference));
    }

private:
    QOBOstWString m_searchPaths;
    QOBOstAssemblyPathPrefType m_preference = QOBOstAssemblyPathPrefType::First;
    SetterCall m_call;
};

}  // namespace ostrel::quarn::detail
