/*
 * Provides shared constant values and one published-events table for each thread. The constants
 * are function-local statics handed out by reference, and the namespace-scope references bind some
 * of them while the module loads. The per-thread tables are wrapped in a counter, so the number of
 * live tables can be read from any thread.
 */
#include "ombrex/VormxModuleObjects.h"

#include <atomic>

#include "ombrex/VormxPublishedEvents.h"

namespace Vormx {

// Each object is built on first use; the references below make that happen at load.
const VormxJSONArray& EmptyJSONArray() noexcept {
  static const VormxJSONArray value;
  return value;
}
const VormxJSONObject& EmptyJSONObject() noexcept {
  static const VormxJSONObject value;
  return value;
}
const VormxJSONValue& NullJSONValue() noexcept {
  static const VormxJSONValue value;
  return value;
}
const NB::Binary& EmptyBinary() noexcept {
  static const NB::Binary value;
  return value;
}
const bool& FalseValue() noexcept {
  static constexpr bool value = false;
  return value;
}
const std::string& EmptyString() noexcept {
  static const std::string value;
  return value;
}
const std::string& WebSocketPortRange() noexcept {
  static const std::string value = "50000-51000";
  return value;
}
const EventNamesSet& EmptyEventNames() noexcept {
  static const EventNamesSet value;
  return value;
}

namespace {

[[maybe_unused]] const VormxJSONArray& g_emptyArrayAtLoad = EmptyJSONArray();
[[maybe_unused]] const VormxJSONObject& g_emptyObjectAtLoad = EmptyJSONObject();
[[maybe_unused]] const VormxJSONValue& g_nullValueAtLoad = NullJSONValue();
[[maybe_unused]] const std::string& g_portRangeAtLoad = WebSocketPortRange();
[[maybe_unused]] const EventNamesSet& g_eventNamesAtLoad = EmptyEventNames();

std::atomic<std::size_t> g_publishedTablesAlive{0};

// The table member is built before the constructor body and destroyed after the destructor body,
// so the count rises once a table exists and falls just before it goes.
struct CountedPublishedEvents {
  CountedPublishedEvents() { g_publishedTablesAlive.fetch_add(1); }
  ~CountedPublishedEvents() { g_publishedTablesAlive.fetch_sub(1); }
  PublishedEventsTable table;
};

}  // namespace

// The table is built on a thread's first call and destroyed when that thread ends, so the returned
// reference must not outlive the thread.
PublishedEventsTable& CurrentThreadPublishedEvents() {
  thread_local CountedPublishedEvents perThread;
  return perThread.table;
}

std::size_t PublishedEventsTablesAlive() noexcept { return g_publishedTablesAlive.load(); }

}  // namespace Vormx
