#include "tesk/entity.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

#include "tesk/kernel_file.h"
#include "tesk/modeller.h"

namespace {

struct LiveRegistry {
    std::mutex mutex;
    std::unordered_set<const ENTITY*> live;
    std::size_t nextSerial = 1;
    std::map<std::thread::id, std::size_t> deletions;
    bool recordEach = false;
    std::vector<tesk::testing::DeletionRecord> each;
};

LiveRegistry& liveRegistry() {
    static LiveRegistry registry;
    return registry;
}

// Guards every change of an attribute chain and of referrer lists; chains are read through
// atomics, so a reader on another thread sees a consistent chain while attributes are added.
std::mutex& chainMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

namespace tesk::detail {
// Defined with the assembly models: a lost entity leaves its model.
void forgetModelEntity(asm_model* model, ENTITY* entity);
}  // namespace tesk::detail

ENTITY::ENTITY() {
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.mutex);
    m_serial = reg.nextSerial++;
    reg.live.insert(this);
}

ENTITY::~ENTITY() = default;

ENTITY* ENTITY::top_owner() {
    ENTITY* top = this;
    while (top->m_owner) {
        top = top->m_owner;
    }
    return top;
}

void ENTITY::lose() {
    lose_owned();
    {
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
        std::lock_guard lock(chainMutex());
        referrers.swap(m_referrers);
    }
    for (ENTITY* referrer : referrers) {
        referrer->forget_referenced(this);
    }
    if (m_owner) {
        m_owner->forget_owned(this);
        m_owner = nullptr;
    }
    if (m_model) {
        tesk::detail::forgetModelEntity(m_model, this);
        m_model = nullptr;
    }
    {
        auto& reg = liveRegistry();
        std::lock_guard lock(reg.mutex);
        reg.live.erase(this);
        ++reg.deletions[std::this_thread::get_id()];
        if (reg.recordEach) {
            reg.each.push_back({m_serial, type_name(), std::this_thread::get_id()});
        }
    }
    delete this;
}

void ENTITY::lose_owned() {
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
    std::lock_guard lock(chainMutex());
    auto& referrers = target->m_referrers;
    if (std::find(referrers.begin(), referrers.end(), referrer) == referrers.end()) {
        referrers.push_back(referrer);
    }
}

void ENTITY::remove_referrer(ENTITY* target, ENTITY* referrer) {
    std::lock_guard lock(chainMutex());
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

void ENTITY::discard(ENTITY* entity) {
    {
        auto& reg = liveRegistry();
        std::lock_guard lock(reg.mutex);
        reg.live.erase(entity);
    }
    delete entity;
}

ATTRIB::ATTRIB(ENTITY* owner) {
    if (owner) {
        attach(owner);
    }
}

ATTRIB::~ATTRIB() = default;

void ATTRIB::attach(ENTITY* owner) {
    if (!owner) {
        return;
    }
    std::lock_guard lock(chainMutex());
    set_owner(owner);
    ATTRIB* last = owner->m_firstAttrib.load(std::memory_order_relaxed);
    if (!last) {
        owner->m_firstAttrib.store(this, std::memory_order_release);
        return;
    }
    while (ATTRIB* next = last->m_next.load(std::memory_order_relaxed)) {
        last = next;
    }
    m_previous = last;
    last->m_next.store(this, std::memory_order_release);
}

void ATTRIB::detach() {
    std::lock_guard lock(chainMutex());
    ENTITY* owner = this->owner();
    if (!owner) {
        return;
    }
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

bool is_alive(const ENTITY* entity) {
    if (!entity) {
        return false;
    }
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.mutex);
    return reg.live.count(entity) != 0;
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
        if (tesk::is_alive(entity)) {
            entity->lose();
        }
    }
    list.clear();
    return outcome();
}

namespace tesk::testing {

std::size_t liveEntityCount() {
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.mutex);
    return reg.live.size();
}

std::map<std::thread::id, std::size_t> deletionsByThread() {
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.mutex);
    return reg.deletions;
}

void recordEachDeletion(bool on) {
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.mutex);
    reg.recordEach = on;
}

std::vector<DeletionRecord> deletions() {
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.mutex);
    return reg.each;
}

void resetDeletionRecord() {
    auto& reg = liveRegistry();
    std::lock_guard lock(reg.mutex);
    reg.deletions.clear();
    reg.each.clear();
}

}  // namespace tesk::testing
