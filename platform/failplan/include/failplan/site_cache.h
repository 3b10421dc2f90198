#pragma once
// Finds a plan's call records by name without the plan's mutex: each thread keeps the records
// it has found, so a checkpoint by name passed on many threads at once costs a hash lookup and
// one atomic count while nothing is planned, instead of a lock every thread queues on.
// For a plan that outlives every thread using the cache (a stand-in's one plan per process).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "failplan/failure_plan.h"

namespace failplan {

class SiteCache {
public:
    explicit SiteCache(FailurePlan& plan) : plan_(plan) {}

    FailurePlan::Site& site(std::string_view call) {
        if (auto it = sites_.find(call); it != sites_.end()) return *it->second;
        FailurePlan::Site& found = plan_.site(call);
        sites_.emplace(std::string(call), &found);
        return found;
    }

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };

    FailurePlan& plan_;
    std::unordered_map<std::string, FailurePlan::Site*, NameHash, std::equal_to<>> sites_;
};

}  // namespace failplan
