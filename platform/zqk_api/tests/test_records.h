#pragma once
// Two small exchange records for the tests of the envelope: one that delays its loading and
// one that does not.
#include "zqk_api/exchange_object.h"

#include <string>

namespace zqk::test {

class ProbeRecord : public IExchangeObject {
public:
    std::wstring label;
    int count = 0;
    static std::wstring objName() { return L"ProbeRecord"; }
    std::wstring objectName() const override { return objName(); }
    std::shared_ptr<IExchangeObject> clone() const override { return std::make_shared<ProbeRecord>(*this); }
    bool supportsDelayedLoading() const override { return true; }
    bool carriesModelData() const override { return true; }
    void readObject(const JsonValue& value) override {
        if (auto text = readString(value, L"label")) label = *text;
        if (auto number = readInt(value, L"count")) count = static_cast<int>(*number);
    }
    void writeObject(JsonValue& value, JsonAllocator& allocator) const override {
        value.SetObject();
        addString(value, L"label", label, allocator);
        value.AddMember(L"count", count, allocator);
    }
};

class EagerRecord : public ProbeRecord {
public:
    static std::wstring objName() { return L"EagerRecord"; }
    std::wstring objectName() const override { return objName(); }
    std::shared_ptr<IExchangeObject> clone() const override { return std::make_shared<EagerRecord>(*this); }
    bool supportsDelayedLoading() const override { return false; }
    bool carriesModelData() const override { return false; }
};

}  // namespace zqk::test
