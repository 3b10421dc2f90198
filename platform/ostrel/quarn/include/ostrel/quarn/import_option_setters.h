/*
 * Lets a format's options class be put together from a list of small setter classes, each holding
 * its value in a RecordedValue. A set call stores the value and, the first time, takes a number
 * from nextSetterStamp. JournalValues has each base append its stamped values to one local list,
 * sorts that list by number and returns the name and text pairs. The stamps thus carry the call
 * order across bases that know nothing of each other. No setter has to be called before another,
 * and reading the journal changes nothing in the object.
 */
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

// A journal entry still paired with its sort key; JournalValues drops the stamp once the order is
// settled.
struct StampedValue {
    std::uint64_t stamp = 0;
    OptionValue value;
};

// Turns a stored value into its journal text. RecordedValue::append picks the overload by the
// value's type, so a setting of a new type needs an overload here before it can be journaled.
std::string setterText(const QOBOstWString& text);
inline std::string setterText(std::uint16_t word) { return std::to_string(word); }
// The constraint keeps this overload to enums; words and texts have no underlying type to cast to
// and go to the overloads above.
template <class Enum>
requires std::is_enum_v<Enum> std::string setterText(Enum value) {
    // Writes the number rather than an enumerator's name, so a value outside the enum's range
    // still gets a text: 99 cast to the enum is journaled as "99".
    return std::to_string(static_cast<std::underlying_type_t<Enum>>(value));
}

// One setter's value, the engine default until set (an enum's first value, 0, an empty text),
// and when the setter was first called on the object or the one it was copied from.
template <class T>
class RecordedValue {
public:
    void set(const T& value) {
        // The value is assigned before the stamp is taken, so if copying a text throws on the
        // first call, the setting stays unstamped and out of the journal.
        m_value = value;
        // Only the first call takes a stamp. If setting A gets 5, setting B gets 6 and A is then
        // set again, A keeps 5 and is still listed before B, with its new value. This relies on
        // nextSetterStamp not returning 0, which here means never set.
        if (m_stamp == 0) m_stamp = nextSetterStamp();
    }
    // Gives the default when nothing was set, so a caller cannot tell from this alone whether the
    // setter ran; the stamp holds that difference.
    const T& get() const { return m_value; }
    void append(std::vector<StampedValue>& calls, std::string_view name) const {
        // The test is on the stamp, not on the value: a setter called with the default value is
        // still listed, while one that was not called adds nothing.
        if (m_stamp != 0) calls.push_back({m_stamp, {std::string(name), setterText(m_value)}});
    }

private:
    static T engineDefault() {
        // The branch has to be chosen at compile time, since T::First would not compile for a
        // plain integer or a text class. An enum used with RecordedValue must therefore have an
        // enumerator named First.
        if constexpr (std::is_enum_v<T>) {
            return T::First;
        } else {
            return T{};
        }
    }

    T m_value = engineDefault();
    // Copied along with the value, so a copied object keeps the order of the calls made on its
    // source.
    std::uint64_t m_stamp = 0;
};

// The journal lists the values whose setters were called, in the order of each setter's first
// call (a setter called again updates its value in place): a fresh object lists nothing, one
// filled from the policy what the policy's object was given.
template <class... Setters>
class ImportOptionSetters : public Setters... {
public:
    // Builds the list anew at each call, with at most one entry per RecordedValue however often
    // its setter ran. The call to appendCalls is qualified with each base's name because every
    // base has a member of that name and a plain call would be ambiguous.
    std::vector<OptionValue> JournalValues() const {
        std::vector<StampedValue> calls;
        (this->Setters::appendCalls(calls), ...);
        // The fold above collects values in the order of the template arguments, which says
        // nothing about the calls, so they are sorted by stamp. With stamps 9, 4 and 7 collected,
        // the journal lists 4, 7, 9.
        std::stable_sort(calls.begin(), calls.end(),
                         [](const StampedValue& a, const StampedValue& b) { return a.stamp < b.stamp; });
        std::vector<OptionValue> values;
        // The entries can be moved from because the list is local and is not read again.
        for (StampedValue& call : calls) values.push_back(std::move(call.value));
        return values;
    }
};

// The pattern the setter classes below follow: a public setter and getter over a private
// RecordedValue, and a protected appendCalls that gives the value its journal name. A new setting
// needs all of these, and its class may appear only once in a format's list, as C++ forbids
// repeating a direct base.
class FileVersionSupportModeSetter {
public:
    void SetFileVersionSupportMode(QOBOstFileVersionSupportModeType value) { m_value.set(value); }
    QOBOstFileVersionSupportModeType GetFileVersionSupportMode() const { return m_value.get(); }

protected:
    // Protected, so users of an options class cannot call it, while ImportOptionSetters can as a
    // derived class. The journal name is the setter's name without "Set" and with a small first
    // letter.
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "fileVersionSupportMode"); }

private:
    RecordedValue<QOBOstFileVersionSupportModeType> m_value;
};

// Shared by many of the format classes, which all journal it under the same name; an entry by
// itself does not tell which format's options it came from.
class TranslateHiddenEntitiesModeSetter {
public:
    void SetTranslateHiddenEntitiesMode(QOBOstTranslateHiddenEntitiesModeType value) { m_value.set(value); }
    QOBOstTranslateHiddenEntitiesModeType GetTranslateHiddenEntitiesMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "translateHiddenEntitiesMode"); }

private:
    RecordedValue<QOBOstTranslateHiddenEntitiesModeType> m_value;
};

class TranslateSuppressedEntitiesModeSetter {
public:
    void SetTranslateSuppressedEntitiesMode(QOBOstTranslateSuppressedEntitiesModeType value) { m_value.set(value); }
    QOBOstTranslateSuppressedEntitiesModeType GetTranslateSuppressedEntitiesMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_value.append(calls, "translateSuppressedEntitiesMode");
    }

private:
    RecordedValue<QOBOstTranslateSuppressedEntitiesModeType> m_value;
};

class ProcessInWorkObjectSetter {
public:
    void SetProcessInWorkObject(QOBOstProcessInWorkObjectModeType value) { m_value.set(value); }
    QOBOstProcessInWorkObjectModeType GetProcessInWorkObject() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "processInWorkObject"); }

private:
    RecordedValue<QOBOstProcessInWorkObjectModeType> m_value;
};

class AssemblyUnfoldedViewModeSetter {
public:
    void SetAssemblyUnfoldedViewMode(QOBOstOptionAssemblyUnfoldedViewMode value) { m_value.set(value); }
    QOBOstOptionAssemblyUnfoldedViewMode GetAssemblyUnfoldedViewMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "assemblyUnfoldedViewMode"); }

private:
    RecordedValue<QOBOstOptionAssemblyUnfoldedViewMode> m_value;
};

class VisuPMIProcessingModeSetter {
public:
    void SetVisuPMIProcessingMode(QOBOstVisuPMIProcessingMode value) { m_value.set(value); }
    QOBOstVisuPMIProcessingMode GetVisuPMIProcessingMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "visuPMIProcessingMode"); }

private:
    RecordedValue<QOBOstVisuPMIProcessingMode> m_value;
};

class ProcessMfgDataModeSetter {
public:
    void SetProcessMfgDataMode(QOBOstProcessMfgDataModeType value) { m_value.set(value); }
    QOBOstProcessMfgDataModeType GetProcessMfgDataMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "processMfgDataMode"); }

private:
    RecordedValue<QOBOstProcessMfgDataModeType> m_value;
};

class NameProcessingModeSetter {
public:
    void SetNameProcessingMode(QOBOstNameProcessingModeType value) { m_value.set(value); }
    QOBOstNameProcessingModeType GetNameProcessingMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "nameProcessingMode"); }

private:
    RecordedValue<QOBOstNameProcessingModeType> m_value;
};

class EdgeAttributesModeSetter {
public:
    void SetEdgeAttributesMode(QOBOstEdgeAttributeModeType value) { m_value.set(value); }
    QOBOstEdgeAttributeModeType GetEdgeAttributesMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "edgeAttributesMode"); }

private:
    RecordedValue<QOBOstEdgeAttributeModeType> m_value;
};

// Takes a plain 16-bit number instead of an enum, so the default is 0 and there are no named
// values to check against. An explicit 0 is journaled as "0"; an unset mode is left out.
class PersistentNameProcessingModeSetter {
public:
    void SetPersistentNameProcessingMode(std::uint16_t value) { m_value.set(value); }
    std::uint16_t GetPersistentNameProcessingMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "persistentNameProcessingMode"); }

private:
    RecordedValue<std::uint16_t> m_value;
};

// The filter text is stored whole, without being split or checked here. The getter returns a
// reference into this object, so a later set call changes what the reference shows.
class ImportLayerFilterSetter {
public:
    void SetImportLayerFilter(const QOBOstWString& value) { m_value.set(value); }
    const QOBOstWString& GetImportLayerFilter() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "importLayerFilter"); }

private:
    RecordedValue<QOBOstWString> m_value;
};

class ImportEntitiesSetter {
public:
    // Answers true whatever the number, so the result does not tell whether the value lies in the
    // enum's range.
    bool SetImportEntities(QOBOstOptionImportEntities value) {
        m_value.set(value);
        return true;
    }
    QOBOstOptionImportEntities GetImportEntities() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "importEntities"); }

private:
    RecordedValue<QOBOstOptionImportEntities> m_value;
};

class CopiousDataModeSetter {
public:
    void SetCopiousDataMode(QOBOstCopiousDataModeType value) { m_value.set(value); }
    QOBOstCopiousDataModeType GetCopiousDataMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "copiousDataMode"); }

private:
    RecordedValue<QOBOstCopiousDataModeType> m_value;
};

class TrimCurvePreferenceModeSetter {
public:
    void SetTrimCurvePreferenceMode(QOBOstTrimCurveImportPreferenceModeType value) { m_value.set(value); }
    QOBOstTrimCurveImportPreferenceModeType GetTrimCurvePreferenceMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "trimCurvePreferenceMode"); }

private:
    RecordedValue<QOBOstTrimCurveImportPreferenceModeType> m_value;
};

class ActiveStateProcessingModeSetter {
public:
    void SetActiveStateProcessingMode(QOBOstActiveStateProcessingModeType value) { m_value.set(value); }
    QOBOstActiveStateProcessingModeType GetActiveStateProcessingMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "activeStateProcessingMode"); }

private:
    RecordedValue<QOBOstActiveStateProcessingModeType> m_value;
};

class ImportEdgesModeSetter {
public:
    void SetImportEdgesMode(QOBOstImportEdgesModeType value) { m_value.set(value); }
    QOBOstImportEdgesModeType GetImportEdgesMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "importEdgesMode"); }

private:
    RecordedValue<QOBOstImportEdgesModeType> m_value;
};

// The level of detail is held as text, not as a number or enum, and is neither parsed nor checked
// when set.
class ImportVisuLODSetter {
public:
    void SetImportVisuLOD(const QOBOstWString& value) { m_value.set(value); }
    const QOBOstWString& GetImportVisuLOD() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "importVisuLOD"); }

private:
    RecordedValue<QOBOstWString> m_value;
};

class UserPropertiesModeSetter {
public:
    void SetUserPropertiesMode(QOBOstUserPropertiesModeType value) { m_value.set(value); }
    QOBOstUserPropertiesModeType GetUserPropertiesMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "userPropertiesMode"); }

private:
    RecordedValue<QOBOstUserPropertiesModeType> m_value;
};

class TranslateConstructionGeometriesModeSetter {
public:
    void SetTranslateConstructionGeometriesMode(QOBOstTranslateConstructionGeometriesModeType value) {
        m_value.set(value);
    }
    QOBOstTranslateConstructionGeometriesModeType GetTranslateConstructionGeometriesMode() const {
        return m_value.get();
    }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_value.append(calls, "translateConstructionGeometriesMode");
    }

private:
    RecordedValue<QOBOstTranslateConstructionGeometriesModeType> m_value;
};

// A single text, journaled as one entry; unlike AssemblyPathSearchStrategySetter, it has no
// preference stored beside it.
class AlternatePSSearchPathsSetter {
public:
    void SetAlternatePSSearchPaths(const QOBOstWString& value) { m_value.set(value); }
    const QOBOstWString& GetAlternatePSSearchPaths() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "alternatePSSearchPaths"); }

private:
    RecordedValue<QOBOstWString> m_value;
};

class ImportConfigurationSetter {
public:
    void SetImportConfiguration(const QOBOstWString& value) { m_value.set(value); }
    const QOBOstWString& GetImportConfiguration() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "importConfiguration"); }

private:
    RecordedValue<QOBOstWString> m_value;
};

class TranslateFreeCurvesModeSetter {
public:
    void SetTranslateFreeCurvesMode(QOBOstTranslateFreeCurvesModeType value) { m_value.set(value); }
    QOBOstTranslateFreeCurvesModeType GetTranslateFreeCurvesMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "translateFreeCurvesMode"); }

private:
    RecordedValue<QOBOstTranslateFreeCurvesModeType> m_value;
};

class TranslateFreePointsModeSetter {
public:
    void SetTranslateFreePointsMode(QOBOstTranslateFreePointsModeType value) { m_value.set(value); }
    QOBOstTranslateFreePointsModeType GetTranslateFreePointsMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "translateFreePointsMode"); }

private:
    RecordedValue<QOBOstTranslateFreePointsModeType> m_value;
};

class ImportProductStructureModeSetter {
public:
    // Returns true unconditionally, like SetImportEntities, while the other setters here return
    // nothing; callers that handle setters uniformly must allow for both forms.
    bool SetImportProductStructureMode(QOBOstImportProductStructureMode value) {
        m_value.set(value);
        return true;
    }
    QOBOstImportProductStructureMode GetImportProductStructureMode() const { return m_value.get(); }

protected:
    void appendCalls(std::vector<StampedValue>& calls) const { m_value.append(calls, "importProductStructureMode"); }

private:
    RecordedValue<QOBOstImportProductStructureMode> m_value;
};

// Where the parts of a multi-file assembly are looked for: the ";"-separated folders and the
// preference that orders them against the assembly's own folder. The journal shows both
// arguments under the setter's name.
class AssemblyPathSearchStrategySetter {
public:
    // Both values are replaced on every call; there is no way to change one and keep the other
    // except by passing the current one back in.
    void SetAssemblyPathSearchStrategy(const QOBOstWString& searchPaths, QOBOstAssemblyPathPrefType preference) {
        // The paths are set first so that they take the lower stamp on the first call, for example
        // 3 against 4 for the preference. Swapping the two lines would swap their order in the
        // journal.
        m_searchPaths.set(searchPaths);
        m_preference.set(preference);
    }
    const QOBOstWString& GetAssemblyPathSearchPaths() const { return m_searchPaths.get(); }
    QOBOstAssemblyPathPrefType GetAssemblyPathPreference() const { return m_preference.get(); }

protected:
    // One setter call yields two entries, told apart by the suffix after the dot. Their order here
    // does not decide the journal's order, since JournalValues sorts by stamp.
    void appendCalls(std::vector<StampedValue>& calls) const {
        m_searchPaths.append(calls, "assemblyPathSearchStrategy.searchPaths");
        m_preference.append(calls, "assemblyPathSearchStrategy.preference");
    }

private:
    // Two separate records, each with its own stamp, because a RecordedValue holds one value and
    // is journaled as one entry.
    RecordedValue<QOBOstWString> m_searchPaths;
    RecordedValue<QOBOstAssemblyPathPrefType> m_preference;
};

}  // namespace ostrel::quarn::detail
