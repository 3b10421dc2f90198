/*
 * Makes exchange objects from their class names. The one shared factory is filled with the known
 * records on first use, and a mutex guards the table of creators afterwards.
 */
#include "zqk_api/exchange_object_factory.h"

namespace zqk {

ExchangeObjectFactory& ExchangeObjectFactory::instance() {
    // Registration runs inside the initialiser, so no thread gets the factory half filled. It
    // receives the factory as an argument because calling instance() from there would re-enter
    // this initialisation.
    static ExchangeObjectFactory& factory = []() -> ExchangeObjectFactory& {
        static ExchangeObjectFactory built;
        registerExchangeRecords(built);
        return built;
    }();
    return factory;
}

bool ExchangeObjectFactory::registerCreator(const std::wstring& className, Creator creator) {
    std::lock_guard lock(m_mutex);
    // emplace keeps the existing creator for a name already registered, and the result is then
    // false.
    return m_creators.emplace(className, std::move(creator)).second;
}

std::shared_ptr<IExchangeObject> ExchangeObjectFactory::create(const std::wstring& className) const {
    Creator creator;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_creators.find(className);
        if (it == m_creators.end()) return nullptr;
        creator = it->second;
    }
    // Runs on a copy after the lock is released, so a creator may use the factory itself.
    return creator();
}

bool ExchangeObjectFactory::knows(const std::wstring& className) const {
    std::lock_guard lock(m_mutex);
    return m_creators.count(className) != 0;
}

std::vector<std::wstring> ExchangeObjectFactory::classNames() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::wstring> names;
    names.reserve(m_creators.size());
    for (const auto& [name, creator] : m_creators) names.push_back(name);
    return names;
}

}  // namespace zqk
