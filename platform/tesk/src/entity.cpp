/*
 * Manages the life of entities: construction registers each one in a striped live set, and lose()
 * unlinks it from everything that knows it before deleting it. Attributes hang on their owner as a
 * doubly linked chain that is changed under a striped lock and read without one. References
 * between entities are tracked from the target's side, so that a dying target can tell its
 * referrers. The file also holds ENTITY_LIST, an ordered list without duplicates, the deletion
 * calls, and counters for tests. Live-set locks and chain locks are separate families, and
 * is_alive depends only on the first.
 */
#include "tesk/entity.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

#include "tesk/kernel_file.h"
#include "tesk/modeller.h"

namespace {

// The live set is split by entity address, so that threads making and losing entities of their
// own at once rarely take the same lock.
constexpr std::size_t kStripes = 64;

// By 64 KiB region of memory: a thread's allocator hands it entities from regions of its own,
// so threads working on entities of their own rarely share a stripe, nor its cache lines.
std::size_t stripeOf(const void* address) {
    // Dropping 16 bits puts addresses such as 0x12340000 and 0x1234FFFF in the same region,
    // 0x1234. The multiplication mixes the region number and the shift by 58 keeps its top six
    // bits, which already gives 0 to 63.
    const auto region = reinterpret_cast<std::uintptr_t>(address) >> 16;
    return static_cast<std::size_t>((region * 0x9E3779B97F4A7C15ull) >> 58) % kStripes;
}

// One mutex guards both containers. `deletions` counts by the thread that called lose(), not the
// one that made the entity.
struct alignas(64) LiveStripe {
    std::mutex mutex;
    std::unordered_set<const ENTITY*> live;
    std::map<std::thread::id, std::size_t> deletions;
};

struct LiveRegistry {
    std::array<LiveStripe, kStripes> stripes;
    // Starting at 1 means the first blocks never hand out serial 0.
    std::atomic<std::size_t> nextSerial{1};
    std::atomic<bool> recordEach{false};
    std::mutex eachMutex;  // guards `each`, written only while recordEach is on
    std::vector<tesk::testing::DeletionRecord> each;

    LiveStripe& stripe(const ENTITY* entity) { return stripes[stripeOf(entity)]; }
};

LiveRegistry& liveRegistry() {
    // Built on first use, so an entity constructed during static initialisation elsewhere still
    // finds a registry.
    static LiveRegistry registry;
    return registry;
}

// Guard every change of an attribute chain (the stripe of the chain's owner) and of a referrer
// list (the stripe of the entity listing them); chains are read through atomics, so a reader on
// another thread sees a consistent chain while attributes are added. No path holds two.
std::mutex& chainMutex(const ENTITY* entity) {
    // Unrelated entities can map to the same stripe and std::mutex is not recursive, so code
    // holding one of these locks must not ask for another, even for a different entity.
    struct alignas(64) Stripe {
        std::mutex mutex;
    };
    static std::array<Stripe, kStripes> stripes;
    return stripes[stripeOf(entity)].mutex;
}

}  // namespace

namespace tesk::detail {
// Defined with the assembly models: a lost entity leaves its model.
void forgetModelEntity(asm_model* model, ENTITY* entity);
}  // namespace tesk::detail

ENTITY::ENTITY() {
    auto& reg = liveRegistry();
    // Serials come in blocks per thread, so making entities on many threads at once does not
    // pass one counter between them; a thread's serials still rise in the order it makes them.
    constexpr std::size_t kSerialBlock = 1024;
    thread_local std::size_t nextSerial = 0;
    thread_local std::size_t blockEnd = 0;
    // Both counters start at 0, so a thread's first entity fetches a block. The first thread gets
    // 1 to 1024 and the next 1025 to 2048, so serials from different threads say nothing about
    // which entity is older. Relaxed order is enough because only uniqueness is needed.
    if (nextSerial == blockEnd) {
        nextSerial = reg.nextSerial.fetch_add(kSerialBlock, std::memory_order_relaxed);
        blockEnd = nextSerial + kSerialBlock;
    }
    m_serial = nextSerial++;
    LiveStripe& stripe = reg.stripe(this);
    std::lock_guard lock(stripe.mutex);
    stripe.live.insert(this);
}

// Does not touch the live set. Entities must end through lose() or discard(), or their address
// would stay listed as alive.
ENTITY::~ENTITY() = default;

// Gives the entity itself when it has no owner. The owner links must not form a loop.
ENTITY* ENTITY::top_owner() {
    ENTITY* top = this;
    while (top->m_owner) {
        top = top->m_owner;
    }
    return top;
}

// Ends with `delete this`, so the entity must be on the heap and neither the caller nor a subclass
// may use it afterwards. The links are cut first, while the object is still whole and its virtual
// methods still work.
void ENTITY::lose() {
    lose_owned();
    {
        // Takes this entity off the referrer list of each target. Otherwise a target lost later
        // would call forget_referenced on freed memory.
        std::vector<ENTITY*> targets;
        referenced_entities(targets);
        for (ENTITY* target : targets) {
            if (target) {
                remove_referrer(target, this);
            }
        }
    }
    std::vector<ENTITY*> referrers;
    {
        // The list is swapped out under the lock and walked after releasing it, because a
        // forget_referenced that takes a chain lock of its own could otherwise deadlock.
        std::lock_guard lock(chainMutex(this));
        referrers.swap(m_referrers);
    }
    for (ENTITY* referrer : referrers) {
        referrer->forget_referenced(this);
    }
    if (m_owner) {
        // The owner is cleared only after this call, since detach() needs it to find the chain and
        // its lock.
        m_owner->forget_owned(this);
        m_owner = nullptr;
    }
    if (m_model) {
        tesk::detail::forgetModelEntity(m_model, this);
        m_model = nullptr;
    }
    {
        auto& reg = liveRegistry();
        {
            // The address must leave the live set before the memory is freed. Once freed, it could
            // be given to a new entity, and a late erase would remove that one instead.
            LiveStripe& stripe = reg.stripe(this);
            std::lock_guard lock(stripe.mutex);
            stripe.live.erase(this);
            ++stripe.deletions[std::this_thread::get_id()];
        }
        if (reg.recordEach.load(std::memory_order_relaxed)) {
            std::lock_guard lock(reg.eachMutex);
            reg.each.push_back({m_serial, type_name(), std::this_thread::get_id()});
        }
    }
    delete this;
}

void ENTITY::lose_owned() {
    // Rereads the head on each pass, as every pass removes it. detach() leaves the owner set, so
    // it is cleared here to stop the attribute's own lose() from calling back into this entity.
    while (ATTRIB* first = attrib()) {
        first->detach();
        first->set_owner(nullptr);
        first->lose();
    }
}

void ENTITY::forget_owned(ENTITY* child) {
    if (auto* attribute = dynamic_cast<ATTRIB*>(child)) {
        attribute->detach();
    }
}

void ENTITY::forget_referenced(ENTITY*) {}

void ENTITY::add_referrer(ENTITY* target, ENTITY* referrer) {
    std::lock_guard lock(chainMutex(target));
    auto& referrers = target->m_referrers;
    // A referrer is listed once however often it points at the target, so a single remove_referrer
    // drops it completely.
    if (std::find(referrers.begin(), referrers.end(), referrer) == referrers.end()) {
        referrers.push_back(referrer);
    }
}

void ENTITY::remove_referrer(ENTITY* target, ENTITY* referrer) {
    std::lock_guard lock(chainMutex(target));
    auto& referrers = target->m_referrers;
    referrers.erase(std::remove(referrers.begin(), referrers.end(), referrer), referrers.end());
}

int ENTITY::identity(int level) const { return level == 0 ? ENTITY_TYPE : tesk::no_type; }

void ENTITY::save_data(tesk::record_writer&) const {}
void ENTITY::restore_data(tesk::record_reader&) {}
void ENTITY::owned_entities(std::vector<ENTITY*>& out) const {
    for (ATTRIB* a = attrib(); a; a = a->next()) {
        out.push_back(a);
    }
}
void ENTITY::referenced_entities(std::vector<ENTITY*>&) const {}
void ENTITY::finish_restore() {}

// Deletes without the unlinking that lose() does and without counting a deletion, so it suits only
// an entity that nothing else points to.
void ENTITY::discard(ENTITY* entity) {
    {
        LiveStripe& stripe = liveRegistry().stripe(entity);
        std::lock_guard lock(stripe.mutex);
        stripe.live.erase(entity);
    }
    delete entity;
}

ATTRIB::ATTRIB(ENTITY* owner) {
    if (owner) {
        attach(owner);
    }
}

ATTRIB::~ATTRIB() = default;

// Appends at the tail, so chain order is the order of attachment. The attribute must not be in a
// chain already.
void ATTRIB::attach(ENTITY* owner) {
    if (!owner) {
        return;
    }
    std::lock_guard lock(chainMutex(owner));
    set_owner(owner);
    ATTRIB* last = owner->m_firstAttrib.load(std::memory_order_relaxed);
    if (!last) {
        owner->m_firstAttrib.store(this, std::memory_order_release);
        return;
    }
    while (ATTRIB* next = last->m_next.load(std::memory_order_relaxed)) {
        last = next;
    }
    // Set before the release store below makes the attribute reachable, so the link is complete by
    // the time a reader can get to it.
    m_previous = last;
    last->m_next.store(this, std::memory_order_release);
}

void ATTRIB::detach() {
    // attach sets the owner before the attribute can be reached, so it is read here unlocked.
    ENTITY* owner = this->owner();
    if (!owner) {
        return;
    }
    std::lock_guard lock(chainMutex(owner));
    ATTRIB* next = m_next.load(std::memory_order_relaxed);
    if (m_previous) {
        m_previous->m_next.store(next, std::memory_order_release);
    } else if (owner->m_firstAttrib.load(std::memory_order_relaxed) == this) {
        owner->m_firstAttrib.store(next, std::memory_order_release);
    }
    if (next) {
        next->m_previous = m_previous;
    }
    m_previous = nullptr;
    m_next.store(nullptr, std::memory_order_relaxed);
}

int ENTITY_LIST::add(ENTITY* entity) {
    if (!entity) {
        return -1;
    }
    // The size before the push is the index of the new item. For a duplicate, emplace changes
    // nothing and the existing position is returned.
    auto [it, inserted] = m_index.emplace(entity, static_cast<int>(m_items.size()));
    if (inserted) {
        m_items.push_back(entity);
    }
    return it->second;
}

void ENTITY_LIST::add(const ENTITY_LIST& other) {
    for (ENTITY* entity : other.m_items) {
        add(entity);
    }
}

int ENTITY_LIST::remove(const ENTITY* entity) {
    auto it = m_index.find(entity);
    if (it == m_index.end()) {
        return -1;
    }
    const int index = it->second;
    m_index.erase(it);
    m_items.erase(m_items.begin() + index);
    // Later items move down by one, so their stored indexes are rewritten. Removing B from A, B, C
    // puts C at 1; a cursor at 2 drops to 1, so next() still gives C.
    for (std::size_t i = static_cast<std::size_t>(index); i < m_items.size(); ++i) {
        m_index[m_items[i]] = static_cast<int>(i);
    }
    if (m_cursor > static_cast<std::size_t>(index)) {
        --m_cursor;
    }
    return index;
}

int ENTITY_LIST::lookup(const ENTITY* entity) const {
    auto it = m_index.find(entity);
    return it == m_index.end() ? -1 : it->second;
}

ENTITY* ENTITY_LIST::operator[](int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return m_items[static_cast<std::size_t>(index)];
}

void ENTITY_LIST::clear() {
    m_items.clear();
    m_index.clear();
    m_cursor = 0;
}

// Although const, first() and next() share the list's one cursor, so nested walks of the same list
// disturb each other.
ENTITY* ENTITY_LIST::first() const {
    init();
    return next();
}

ENTITY* ENTITY_LIST::next() const {
    if (m_cursor >= m_items.size()) {
        return nullptr;
    }
    return m_items[m_cursor++];
}

namespace tesk {

// Looks up the address without reading the entity, so a pointer to a deleted one may be passed.
bool is_alive(const ENTITY* entity) {
    if (!entity) {
        return false;
    }
    LiveStripe& stripe = liveRegistry().stripe(entity);
    std::lock_guard lock(stripe.mutex);
    return stripe.live.count(entity) != 0;
}

}  // namespace tesk

outcome api_del_entity(ENTITY* entity) {
    if (outcome gate = tesk::detail::enterCall("api_del_entity"); !gate.ok()) {
        return gate;
    }
    if (!entity) {
        return tesk::failure(tesk::bad_argument, "api_del_entity: null entity");
    }
    if (!tesk::is_alive(entity)) {
        return tesk::failure(tesk::entity_deleted, "api_del_entity");
    }
    entity->lose();
    return outcome();
}

outcome api_del_entity_list(ENTITY_LIST& list) {
    if (outcome gate = tesk::detail::enterCall("api_del_entity_list"); !gate.ok()) {
        return gate;
    }
    for (ENTITY* entity : list) {
        // Losing one entry can take later ones with it, such as its own attributes, so each is
        // tested just before use.
        if (tesk::is_alive(entity)) {
            entity->lose();
        }
    }
    list.clear();
    return outcome();
}

namespace tesk::testing {

// Locks one stripe at a time, so the total is no exact snapshot while other threads make or lose
// entities.
std::size_t liveEntityCount() {
    std::size_t count = 0;
    for (LiveStripe& stripe : liveRegistry().stripes) {
        std::lock_guard lock(stripe.mutex);
        count += stripe.live.size();
    }
    return count;
}

std::map<std::thread::id, std::size_t> deletionsByThread() {
    std::map<std::thread::id, std::size_t> merged;
    for (LiveStripe& stripe : liveRegistry().stripes) {
        std::lock_guard lock(stripe.mutex);
        // A thread has counts in several stripes, as the entity's address picks the stripe, so
        // they are added up.
        for (const auto& [thread, count] : stripe.deletions) merged[thread] += count;
    }
    return merged;
}

void recordEachDeletion(bool on) { liveRegistry().recordEach.store(on, std::memory_order_relaxed); }

std::vector<DeletionRecord> deletions() {
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.eachMutex);
    return reg.each;
}

void resetDeletionRecord() {
    auto& reg = liveRegistry();
    for (LiveStripe& stripe : reg.stripes) {
        std::lock_guard lock(stripe.mutex);
        stripe.deletions.clear();
    }
    std::lock_guard lock(reg.eachMutex);
    reg.each.clear();
}

}  // namespace tesk::testing
