#pragma once
// Kernel entities, attribute chains and entity lists.
//
// Stands in for the kernel's entity model. Every entity is made with `new` (kernel memory,
// TESK_OBJECT) and ends through lose() or api_del_entity / api_del_entity_list, never through
// `delete`: losing an entity also loses what it owns (sub-entities, attributes) and unlinks it
// from its owner and from the collections that list it.
// Records for tests (tesk::testing): the number of live entities, and for every entity lost
// the thread that lost it.
#include <atomic>
#include <cstddef>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "tesk/kind_identity.h"
#include "tesk/outcome.h"
#include "tesk/tesk_object.h"

namespace tesk {
class record_writer;
class record_reader;
class kernel_file_reader;
}  // namespace tesk

class ATTRIB;
class asm_model;

class ENTITY : public TESK_OBJECT {
public:
    ENTITY(const ENTITY&) = delete;
    ENTITY& operator=(const ENTITY&) = delete;

    // The kind's name as it appears in kernel files ("BODY", "FACE", "ATTRIB_RGB", ...).
    virtual const char* type_name() const = 0;
    // The kind's type identifier at derivation `level` (tesk/kind_identity.h): 0 the
    // entity's own kind, n the kind n steps below ENTITY, tesk::no_type past the kind.
    virtual int identity(int level = 0) const;

    // The first attribute of the chain, or null. Walk it with ATTRIB::next().
    ATTRIB* attrib() const { return m_firstAttrib.load(std::memory_order_acquire); }
    // The entity that owns this one (a face's body, an attribute's entity), or null.
    ENTITY* owner() const { return m_owner; }
    // The outermost owner (itself when it has none).
    ENTITY* top_owner();

    // Deletes this entity with everything it owns, on the calling thread.
    void lose();

    // The assembly model the entity was added to, or null.
    asm_model* owning_asm_model() const { return m_model; }

    // Serial number, unique for the process (1 upward); it identifies entities in logs.
    std::size_t serial() const { return m_serial; }

    // Kernel-file hooks of a kind. save_data writes the kind's own fields; restore_data reads
    // them back in the same order (raise tesk::file_corrupt on contradictions). The owned and
    // referenced entities a kind names must be listed by owned_entities / referenced_entities
    // so that the file holds them too.
    virtual void save_data(tesk::record_writer& out) const;
    virtual void restore_data(tesk::record_reader& in);
    virtual void owned_entities(std::vector<ENTITY*>& out) const;
    virtual void referenced_entities(std::vector<ENTITY*>& out) const;
    // Called once every record of a file has been read: check links across records (raise
    // tesk::file_corrupt when they contradict each other).
    virtual void finish_restore();

protected:
    ENTITY();
    virtual ~ENTITY();

    // Called by lose() before deletion: lose what this entity owns.
    virtual void lose_owned();
    // An owned entity is being lost: forget it.
    virtual void forget_owned(ENTITY* child);
    // A referenced entity is being lost: forget the reference.
    virtual void forget_referenced(ENTITY* target);

    void set_owner(ENTITY* owner) { m_owner = owner; }
    static void link_owner(ENTITY* child, ENTITY* owner) { child->m_owner = owner; }
    // Entities that refer to this one without owning it (collections); told when it goes.
    static void add_referrer(ENTITY* target, ENTITY* referrer);
    static void remove_referrer(ENTITY* target, ENTITY* referrer);

private:
    friend class ATTRIB;
    friend class tesk::record_reader;
    friend class tesk::kernel_file_reader;
    // Frees an entity of a kernel file that could not be read, without the cascade of lose().
    static void discard(ENTITY* entity);

    std::atomic<ATTRIB*> m_firstAttrib{nullptr};
    ENTITY* m_owner = nullptr;
    std::vector<ENTITY*> m_referrers;
    asm_model* m_model = nullptr;
    std::size_t m_serial;
    friend class entity_mgr;
};

// Base of every attribute. An attribute belongs to one entity and sits in its chain, in the
// order the attributes were attached. Being an entity, an attribute has a chain of its own
// (a name on an annotation attribute, say), lost with it.
class ATTRIB : public ENTITY {
public:
    const char* type_name() const override { return "ATTRIB"; }
    int identity(int level = 0) const override {
        return tesk::identity_in_chain<ENTITY>(this, level, ATTRIB_TYPE, ATTRIB_LEVEL);
    }
    ATTRIB* next() const { return m_next.load(std::memory_order_acquire); }
    ATTRIB* previous() const { return m_previous; }
    ENTITY* entity() const { return owner(); }

protected:
    // Appends the attribute to the owner's chain at once (null: not attached). A kind whose
    // chain other threads may read while it is attached passes null and calls attach_to at
    // the end of its own constructor, so that it is published only when complete.
    explicit ATTRIB(ENTITY* owner);
    ~ATTRIB() override;
    void attach_to(ENTITY* owner) { attach(owner); }

private:
    friend class ENTITY;
    friend class tesk::record_reader;
    friend class tesk::kernel_file_reader;
    void attach(ENTITY* owner);
    void detach();

    std::atomic<ATTRIB*> m_next{nullptr};
    ATTRIB* m_previous = nullptr;
};

// An ordered list of entities without duplicates. It never owns them: destroying or clearing
// a list leaves the entities alive.
class ENTITY_LIST {
public:
    ENTITY_LIST() = default;
    ENTITY_LIST(const ENTITY_LIST&) = default;
    ENTITY_LIST& operator=(const ENTITY_LIST&) = default;
    ENTITY_LIST(ENTITY_LIST&&) noexcept = default;
    ENTITY_LIST& operator=(ENTITY_LIST&&) noexcept = default;
    ~ENTITY_LIST() = default;

    // Appends the entity unless it is null or already listed; answers its index (-1 for null).
    int add(ENTITY* entity);
    void add(const ENTITY_LIST& other);
    // Removes the entity; later entries move up. Answers its former index, or -1.
    int remove(const ENTITY* entity);
    // Index of the entity, or -1.
    int lookup(const ENTITY* entity) const;
    int count() const { return static_cast<int>(m_items.size()); }
    int iteration_count() const { return count(); }
    // The entry at `index`, or null outside 0 .. count() - 1.
    ENTITY* operator[](int index) const;
    void clear();

    // Cursor walk in insertion order: init(), then next() until it answers null.
    void init() const { m_cursor = 0; }
    ENTITY* first() const;
    ENTITY* next() const;

    std::vector<ENTITY*>::const_iterator begin() const { return m_items.begin(); }
    std::vector<ENTITY*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<ENTITY*> m_items;
    std::unordered_map<const ENTITY*, int> m_index;
    mutable std::size_t m_cursor = 0;
};

// Deletes one entity (with what it owns). A null entity, or one that no longer lives, fails
// with tesk::bad_argument / tesk::entity_deleted.
outcome api_del_entity(ENTITY* entity);
// Deletes every listed entity that still lives (entries owned by an earlier entry go with
// it) and empties the list.
outcome api_del_entity_list(ENTITY_LIST& list);

namespace tesk {
// True while the entity lives (it was made and not yet lost).
bool is_alive(const ENTITY* entity);

// Kinds readable from kernel files: a factory per type name. The kernel's own kinds are
// registered at start; a library that defines more kinds registers them once before their
// files are read. Answers false when the name is taken.
using entity_factory = ENTITY* (*)();
bool register_entity_kind(const char* type_name, entity_factory make);
entity_factory find_entity_kind(const char* type_name);
}  // namespace tesk

namespace tesk::testing {
std::size_t liveEntityCount();
// How many entities each thread has lost since the last resetDeletionRecord().
std::map<std::thread::id, std::size_t> deletionsByThread();
// With recordEachDeletion(true), every lost entity is also recorded one by one (off by
// default, so that long runs do not grow a record).
struct DeletionRecord {
    std::size_t serial;
    std::string typeName;
    std::thread::id thread;
};
void recordEachDeletion(bool on);
std::vector<DeletionRecord> deletions();
void resetDeletionRecord();
}  // namespace tesk::testing
