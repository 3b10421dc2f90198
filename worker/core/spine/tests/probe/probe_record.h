#pragma once
// An exchange record of the tests: a sender's number, a sequence number and a text. Its
// writer can be told to fail, which makes a send fail the way a broken record would.
#include "zqk_api/exchange_object.h"

#include <stdexcept>
#include <string>

namespace zqk::probe {

class ProbeRecord : public IExchangeObject {
public:
    int sender = 0;
    int sequence = 0;
    std::wstring text;
    bool failWriting = false;

    static std::wstring objName() { return L"ProbeRecord"; }
    std::wstring objectName() const override { return objName(); }
    std::shared_ptr<IExchangeObject> clone() const override { return std::make_shared<ProbeRecord>(*this); }
    bool supportsDelayedLoading() const override { return true; }
    bool carriesModelData() const override { return true; }
    void readObject(const JsonValue& value) override {
        if (auto number = readInt(value, L"sender")) sender = static_cast<int>(*number);
        if (auto number = readInt(value, L"sequence")) sequence = static_cast<int>(*number);
        if (auto words = readString(value, L"text")) text = *words;
    }
    void writeObject(JsonValue& value, JsonAllocator& allocator) const override {
        if (failWriting) throw std::runtime_error("probe record refuses to be written");
        value.SetObject();
        value.AddMember(L"sender", sender, allocator);
        value.AddMember(L"sequence", sequence, allocator);
        addString(value, L"text", text, allocator);
    }
};

// The text of record (sender, sequence): long ones now and then, so that some envelopes
// travel in pieces.
std::wstring probeText(int sender, int sequence);

}  // namespace zqk::probe
