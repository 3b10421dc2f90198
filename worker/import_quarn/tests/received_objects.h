#pragma once
// What the parent decoded from the out queue, sorted by kind.
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"

#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {

// What reached the parent during one conversion.
struct Received {
    std::vector<std::shared_ptr<ExcProductStructure>> structures;
    std::vector<std::wstring> messages;
    std::shared_ptr<ExcProductStructure> structure() const { return structures.empty() ? nullptr : structures[0]; }
};

inline Received classify(const std::vector<std::shared_ptr<IExchangeObject>>& objects) {
    Received received;
    for (const auto& object : objects) {
        if (auto structure = std::dynamic_pointer_cast<ExcProductStructure>(object))
            received.structures.push_back(structure);
        else if (auto message = std::dynamic_pointer_cast<ExcMessage>(object))
            received.messages.push_back(message->message());
    }
    return received;
}

}  // namespace zqk::ostrel::quarn
