#pragma once
// The engine's import and export policy: one options object per options class.
#include <any>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ostrel/option_value.h"

// An options class names itself and lists its values for the journal.
template <class T>
concept QOBOstOptionsClass = std::default_initializable<T> && std::copyable<T> && requires(const T& options) {
    { T::kClassName } -> std::convertible_to<std::string_view>;
    { options.JournalValues() } -> std::same_as<std::vector<ostrel::OptionValue>>;
};

// Stands in for the engine's policy: GetOptions reads the current values of one options class
// into a fresh object (the class's defaults until one was written), SetOptions writes an
// object back. Each write is journaled with the class name and its values. Copies are
// independent.
class QOBOstPolicy {
public:
    QOBOstPolicy() = default;

    template <QOBOstOptionsClass Options>
    Options GetOptions() const {
        const auto found = m_options.find(std::string(Options::kClassName));
        return found == m_options.end() ? Options{} : std::any_cast<Options>(found->second);
    }

    // May fail or wait as scripted (call "QOBOstPolicy::SetOptions"): a test's plan for any
    // class, the writers' script for the export options classes only.
    template <QOBOstOptionsClass Options>
    void SetOptions(const Options& options) {
        beforeWrite(isExportOptions<Options>());
        std::vector<ostrel::OptionValue> values = options.JournalValues();
        journalWrite(Options::kClassName, values);
        m_options[std::string(Options::kClassName)] = options;
        m_values[std::string(Options::kClassName)] = std::move(values);
        m_writeSequence[std::string(Options::kClassName)] = ++m_writes;
    }

    // Whether an object of the class was written.
    bool HasOptions(std::string_view className) const { return m_options.count(std::string(className)) != 0; }
    // When an object of the class was last written, counting this policy's writes from 1; 0: never.
    std::uint64_t WriteSequence(std::string_view className) const {
        const auto found = m_writeSequence.find(std::string(className));
        return found == m_writeSequence.end() ? 0 : found->second;
    }

    // The values of every class written, by class name: what a writer records.
    const std::map<std::string, std::vector<ostrel::OptionValue>>& WrittenValues() const { return m_values; }

private:
    template <class Options>
    static constexpr bool isExportOptions() {
        if constexpr (requires { Options::kExportOptions; }) {
            return Options::kExportOptions;
        } else {
            return false;
        }
    }
    static void beforeWrite(bool exportOptions);
    static void journalWrite(std::string_view className, const std::vector<ostrel::OptionValue>& values);

    std::map<std::string, std::any> m_options;
    std::map<std::string, std::vector<ostrel::OptionValue>> m_values;
    std::map<std::string, std::uint64_t> m_writeSequence;
    std::uint64_t m_writes = 0;
};
