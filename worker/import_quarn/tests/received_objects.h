#pragma once
// What the parent decoded from the out queue, sorted by kind.
#include "zqk_api/exc/control.h"
#include "zqk_api/exc/product_structure.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zqk::ostrel::quarn {

struct ReceivedProgress {
    std::int32_t value;
    std::int32_t maximum;
    std::wstring stage;
    bool operator==(const ReceivedProgress&) const = default;
};

// What reached the parent during one conversion or import.
struct Received {
    std::vector<std::shared_ptr<ExcProductStructure>> structures;
    std::vector<std::wstring> messages;
    std::vector<int> stageEnds;
    std::vector<ReceivedProgress> progress;
    // One letter a record, in arrival order: S structure, E stage end, M message, P progress.
    std::string sequence;
    std::shared_ptr<ExcProductStructure> structure() const { return structures.empty() ? nullptr : structures[0]; }
};

inline Received classify(const std::vector<std::shared_ptr<IExchangeObject>>& objects) {
    Received received;
    for (const auto& object : objects) {
        if (auto structure = std::dynamic_pointer_cast<ExcProductStructure>(object)) {
            received.structures.push_back(structure);
            received.sequence += 'S';
        } else if (auto message = std::dynamic_pointer_cast<ExcMessage>(object)) {
            received.messages.push_back(message->message());
            received.sequence += 'M';
        } else if (auto end = std::dynamic_pointer_cast<ExcStageFinished>(object)) {
            received.stageEnds.push_back(end->stage());
            received.sequence += 'E';
        } else if (auto progress = std::dynamic_pointer_cast<ExcProgress>(object)) {
            received.progress.push_back({progress->progress(), progress->progressMax(), progress->stage()});
            received.sequence += 'P';
        }
    }
    return received;
}

}  // namespace zqk::ostrel::quarn
