#pragma once
// The registry of converter prototypes by interface number, and the registration objects.
#include "core/spine/converter.h"
#include "zqk_api/command_types.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zqk {

// Prototypes of one kind, without duplicates, walked in order of their registration
// position and, for equal positions, of their registration sequence. Positions make the
// walk order explicit: static initialisation order across files is unspecified.
template <class Prototype>
class PrototypeSet {
    struct Slot {
        int position;
        std::uint64_t sequence;
        Prototype* prototype;
    };

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Prototype*;
        using difference_type = std::ptrdiff_t;
        using pointer = Prototype* const*;
        using reference = Prototype* const&;
        const_iterator() = default;
        explicit const_iterator(typename std::vector<Slot>::const_iterator it) : m_it(it) {}
        reference operator*() const { return m_it->prototype; }
        const_iterator& operator++() {
            ++m_it;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++m_it;
            return old;
        }
        bool operator==(const const_iterator& other) const { return m_it == other.m_it; }

    private:
        typename std::vector<Slot>::const_iterator m_it;
    };

    // False (nothing changes) for a null pointer or one already present.
    bool insert(Prototype* prototype, int position) {
        if (!prototype || contains(prototype)) return false;
        Slot slot{position, m_nextSequence++, prototype};
        auto it = m_slots.begin();
        while (it != m_slots.end() &&
               (it->position < position || (it->position == position && it->sequence < slot.sequence)))
            ++it;
        m_slots.insert(it, slot);
        return true;
    }
    // False when the pointer is absent.
    bool erase(Prototype* prototype) {
        for (auto it = m_slots.begin(); it != m_slots.end(); ++it) {
            if (it->prototype == prototype) {
                m_slots.erase(it);
                return true;
            }
        }
        return false;
    }
    bool contains(const Prototype* prototype) const {
        for (const Slot& slot : m_slots)
            if (slot.prototype == prototype) return true;
        return false;
    }
    std::size_t size() const { return m_slots.size(); }
    bool empty() const { return m_slots.empty(); }
    const_iterator begin() const { return const_iterator(m_slots.begin()); }
    const_iterator end() const { return const_iterator(m_slots.end()); }

private:
    std::vector<Slot> m_slots;
    std::uint64_t m_nextSequence = 0;
};

class ConverterRegistry {
public:
    struct Entry {
        PrototypeSet<IImportConverter> importers;
        PrototypeSet<IExportConverter> exporters;
    };

    // Position of a registration that gives none: after every positioned one.
    static constexpr int kLastPosition = 1 << 30;

    // The process-wide registry, built on first use and destroyed at exit after the last
    // registration object (which was built after it).
    static ConverterRegistry& instance();

    // The entry of an interface number, created empty when absent; entries are never removed.
    Entry& operator[](int interfaceNumber) { return m_entries[interfaceNumber]; }

    void addImporter(IImportConverter* prototype, int interfaceNumber, int position = kLastPosition);
    void addExporter(IExportConverter* prototype, int interfaceNumber, int position = kLastPosition);
    void removeImporter(IImportConverter* prototype, int interfaceNumber);
    void removeExporter(IExportConverter* prototype, int interfaceNumber);

    // A fresh instance of the first prototype (walk order) with a format that accepts the
    // path, or an empty pointer. Availability is not asked: INFO reports it, the lookup does
    // not. Null prototypes and null formats are skipped.
    template <class Prototype>
    static std::shared_ptr<Prototype> findConverter(const PrototypeSet<Prototype>& set, const std::wstring& path) {
        for (Prototype* prototype : set) {
            if (!prototype) continue;
            for (const FormatPtr& format : prototype->formats()) {
                if (format && format->is(path)) return std::dynamic_pointer_cast<Prototype>(prototype->create());
            }
        }
        return nullptr;
    }

private:
    ConverterRegistry() = default;
    std::map<int, Entry> m_entries;
};

// Registration objects: global objects, one per converter class and interface number. The
// converter base is built first, then the object registers itself at its position; on
// destruction it removes itself before the base goes. Only the destructor is overridden, so
// create() still makes instances of the converter class itself.
template <class Converter, int Interface, int Position = ConverterRegistry::kLastPosition>
class StaticImporter : public Converter {
public:
    StaticImporter() { ConverterRegistry::instance().addImporter(this, Interface, Position); }
    ~StaticImporter() override { ConverterRegistry::instance().removeImporter(this, Interface); }
    StaticImporter(const StaticImporter&) = delete;
    StaticImporter& operator=(const StaticImporter&) = delete;
};

template <class Converter, int Interface, int Position = ConverterRegistry::kLastPosition>
class StaticExporter : public Converter {
public:
    StaticExporter() { ConverterRegistry::instance().addExporter(this, Interface, Position); }
    ~StaticExporter() override { ConverterRegistry::instance().removeExporter(this, Interface); }
    StaticExporter(const StaticExporter&) = delete;
    StaticExporter& operator=(const StaticExporter&) = delete;
};

}  // namespace zqk
