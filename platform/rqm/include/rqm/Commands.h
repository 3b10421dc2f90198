#pragma once
// Stand-in for the messaging library's command binder: named pools of messaging nodes over
// a context's bus. The commands object owns its pools, and each pool owns its nodes; they
// live until the commands object is destroyed. For tests, CreateNode can be made to fail
// process-wide (FailCreateNodeCall), since nodes are made inside their users' constructors.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "nimbrel/Context.h"
#include "rqm/Node.h"

namespace Rqm {

// Options of a pool. The stand-in has none to set; the default is what every caller passes.
struct PoolOptions {};

class Pool {
public:
    Pool(std::shared_ptr<NB::detail::ContextCore> context, std::string name);

    // A new node of this pool, or null when a test made the call fail. The argument is kept
    // for the callers' signature and not used.
    Node* CreateNode(void* argument);
    const std::string& GetName() const { return name_; }
    std::size_t NodeCount() const;

    static void FailCreateNodeCall(std::uint64_t nth);
    static void ClearInjectedFailures();

private:
    std::shared_ptr<NB::detail::ContextCore> context_;
    std::string name_;
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Node>> nodes_;
};

class Commands {
public:
    Commands(NB::Context& context, const std::string& name);
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // The pool of that name, made on first request; null for an empty name.
    Pool* GetPool(const std::string& name, PoolOptions options);
    const std::string& GetName() const { return name_; }

private:
    std::shared_ptr<NB::detail::ContextCore> context_;
    std::string name_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Pool>> pools_;
};

}  // namespace Rqm
