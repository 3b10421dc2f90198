#pragma once
// The byte layouts of the signal and flag objects, over Boost.Interprocess's spin primitives
// (a zeroed spin mutex is unlocked, a zeroed spin condition has nobody waiting).
#include <cstddef>
#include <cstdint>

#include <boost/interprocess/sync/spin/condition.hpp>
#include <boost/interprocess/sync/spin/mutex.hpp>

#include "core/frame/task_protocol.h"

namespace mp::detail {

using SpinMutex = boost::interprocess::ipcdetail::spin_mutex;
using SpinCondition = boost::interprocess::ipcdetail::spin_condition;

static_assert(sizeof(SpinMutex) == 4, "the spin mutex takes 4 bytes of the layout");
static_assert(sizeof(SpinCondition) == 12, "the spin condition takes 12 bytes of the layout");

// Signal: signalled byte, 3 reserved, spin mutex at 4, spin condition at 8; 20 bytes.
struct SignalView {
    static constexpr std::size_t kSize = task_protocol::kSignalBytes;
    explicit SignalView(void* base) : bytes(static_cast<unsigned char*>(base)) {}
    unsigned char& signalled() const { return bytes[0]; }
    SpinMutex& mutex() const { return *reinterpret_cast<SpinMutex*>(bytes + 4); }
    SpinCondition& condition() const { return *reinterpret_cast<SpinCondition*>(bytes + 8); }
    unsigned char* bytes;
};

// Flag: value byte, 3 reserved, spin mutex at 4; 8 bytes.
struct FlagView {
    static constexpr std::size_t kSize = task_protocol::kFlagBytes;
    explicit FlagView(void* base) : bytes(static_cast<unsigned char*>(base)) {}
    unsigned char& value() const { return bytes[0]; }
    SpinMutex& mutex() const { return *reinterpret_cast<SpinMutex*>(bytes + 4); }
    unsigned char* bytes;
};

}  // namespace mp::detail
