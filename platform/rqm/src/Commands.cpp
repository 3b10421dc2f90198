/*
 * Hands out pools by name and nodes from those pools as plain pointers, while ownership stays in
 * the vectors behind them. One failure plan shared by all pools is consulted before a node is
 * made.
 */
#include "rqm/Commands.h"

#include <algorithm>

#include "failplan/failure_plan.h"

namespace Rqm {
namespace {

constexpr const char* kCreateNodeCall = "CreateNode";

// Process-wide: nodes are made inside their users' constructors, out of the tests' reach.
failplan::FailurePlan& CreateNodeFailures() {
    static failplan::FailurePlan plan;
    return plan;
}

}  // namespace

Pool::Pool(std::shared_ptr<NB::detail::ContextCore> context, std::string name)
    : context_(std::move(context)), name_(std::move(name)) {}

Node* Pool::CreateNode(void*) {
    // Asked before the lock and the insertion, so a failed call leaves NodeCount unchanged.
    if (CreateNodeFailures().checkpoint(kCreateNodeCall)) {
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // Held through unique_ptr so that pointers given out earlier stay valid when the vector grows.
    nodes_.push_back(std::make_unique<Node>(context_, name_));
    return nodes_.back().get();
}

std::size_t Pool::NodeCount() const {
    std::lock_guard lock(mutex_);
    return nodes_.size();
}

void Pool::FailCreateNodeCall(std::uint64_t nth) { CreateNodeFailures().failCall(kCreateNodeCall, nth); }

void Pool::ClearInjectedFailures() { CreateNodeFailures().cancelAll(); }

Commands::Commands(NB::Context& context, const std::string& name) : context_(context.Core()), name_(name) {}

Pool* Commands::GetPool(const std::string& name, PoolOptions) {
    if (name.empty()) {
        return nullptr;
    }
    // Covers both search and insertion; otherwise two threads asking for the same new name could
    // each add a pool.
    std::lock_guard lock(mutex_);
    auto it = std::find_if(pools_.begin(), pools_.end(), [&](const auto& p) { return p->GetName() == name; });
    if (it != pools_.end()) {
        return it->get();
    }
    pools_.push_back(std::make_unique<Pool>(context_, name));
    return pools_.back().get();
}

}  // namespace Rqm
