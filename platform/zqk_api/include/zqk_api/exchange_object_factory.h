#pragma once
#include "zqk_api/exchange_object.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zqk {

// Makes a fresh, default-constructed exchange object from its class name (the objectName()
// of the class). The envelope uses it to read what arrives on a queue.
//
// The library's own records are registered by one explicit list, registerExchangeRecords
// (src/exchange_records.cpp), which the factory runs when it is built on first use: the
// list does not depend on link or initialisation order, and a linker cannot drop a record
// from it. Programs that define records of their own (tests) register them with
// registerRecord or ZQK_REGISTER_EXCHANGE_OBJECT.
class ExchangeObjectFactory {
public:
    using Creator = std::function<std::shared_ptr<IExchangeObject>()>;

    static ExchangeObjectFactory& instance();

    // Returns false, and keeps the first creator, when the name is taken already.
    bool registerCreator(const std::wstring& className, Creator creator);
    // Registers a default-constructible record class under its objectName().
    template <class Record>
    bool registerRecord() {
        return registerCreator(Record().objectName(), [] { return std::make_shared<Record>(); });
    }
    // An empty pointer for a name nobody registered.
    std::shared_ptr<IExchangeObject> create(const std::wstring& className) const;
    bool knows(const std::wstring& className) const;
    // Registered names in lexical order (for tests that walk every record).
    std::vector<std::wstring> classNames() const;

private:
    ExchangeObjectFactory() = default;
    mutable std::mutex m_mutex;
    std::map<std::wstring, Creator, std::less<>> m_creators;
};

// The explicit list of the library's records (one registerRecord line per class).
void registerExchangeRecords(ExchangeObjectFactory& factory);

namespace detail {
template <class Record>
struct ExchangeObjectRegistration {
    ExchangeObjectRegistration() { ExchangeObjectFactory::instance().registerRecord<Record>(); }
};
}  // namespace detail

}  // namespace zqk

// For records defined in a program itself (namespace scope, outside any namespace):
//     ZQK_REGISTER_EXCHANGE_OBJECT(zqk::ExcProgress)
#define ZQK_EXCHANGE_OBJECT_CONCAT2(a, b) a##b
#define ZQK_EXCHANGE_OBJECT_CONCAT(a, b) ZQK_EXCHANGE_OBJECT_CONCAT2(a, b)
#define ZQK_REGISTER_EXCHANGE_OBJECT(Record)                                                                           \
    namespace {                                                                                                        \
    const ::zqk::detail::ExchangeObjectRegistration<Record> ZQK_EXCHANGE_OBJECT_CONCAT(zqkExchangeObjectRegistration_, \
                                                                                       __LINE__);                      \
    }
