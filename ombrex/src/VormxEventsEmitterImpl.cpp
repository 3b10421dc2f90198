#include "ombrex/VormxEventsEmitterImpl.h"

#include <algorithm>
#include <exception>
#include <shared_mutex>
#include <utility>

#include "kx0group/VLKErrorContext.h"
#include "ombrex/VormxBuild.h"
#include "ombrex/VormxReportError.h"

namespace Vormx::detail {

// Shared by an emitter and the remove callbacks of its tokens. A token's Unsubscribe holds
// the lock shared while it runs the emitter's removal; the emitter's destructor clears the
// pointer under the exclusive lock before anything else, so it waits for removals under way
// and later ones find no emitter.
struct EmitterLiveness {
  std::shared_mutex lock;
  VormxEventsEmitterImpl* emitter;
};

}  // namespace Vormx::detail

namespace {

// An empty set of event names kept per thread, so that a publication does not build a new
// one for its emitter's entry each time: the entry takes it over and gives it back when its
// last name goes. It behaves exactly as a fresh copy of the module's empty set.
Vormx::EventNamesSet& SpareEventNames() {
  thread_local Vormx::EventNamesSet spare = Vormx::EmptyEventNames();
  return spare;
}

// The copy of an event's tokens that one publication works on. Its storage comes from a
// per-thread pool, so a publication does not allocate it each time; nested publications
// each take their own. The copied handles are released when the publication ends.
class PublicationTokens {
 public:
  using List = std::vector<VormxEventSubTokenImpl_sp>;
  PublicationTokens() {
    std::vector<List>& pool = Pool();
    if (!pool.empty()) {
      m_list = std::move(pool.back());
      pool.pop_back();
    }
  }
  PublicationTokens(const PublicationTokens&) = delete;
  PublicationTokens& operator=(const PublicationTokens&) = delete;
  ~PublicationTokens() {
    m_list.clear();
    Pool().push_back(std::move(m_list));
  }
  List& Get() noexcept { return m_list; }

 private:
  static std::vector<List>& Pool() {
    thread_local std::vector<List> pool;
    return pool;
  }
  List m_list;
};

// Takes the event name out of this thread's publication table on every way out of Publish;
// the emitter's entry goes with its last name. The entry is looked up again because nested
// publications may have moved the table's entries.
class PublicationGuard {
 public:
  PublicationGuard(Vormx::PublishedEventsTable& table, const void* emitter, const std::string& event)
      : m_table(table), m_emitter(emitter), m_event(event) {}
  PublicationGuard(const PublicationGuard&) = delete;
  PublicationGuard& operator=(const PublicationGuard&) = delete;
  ~PublicationGuard() {
    Vormx::PublishedEventsTable& table = m_table;
    auto entry = table.find(m_emitter);
    if (entry == table.end()) return;
    entry->second.erase(m_event);
    if (!entry->second.empty()) return;
    SpareEventNames().swap(entry->second);
    table.erase(entry);
  }

 private:
  Vormx::PublishedEventsTable& m_table;
  const void* m_emitter;
  const std::string& m_event;
};

// Releases a framework error taken by the catch-block prolog, also when the report throws.
struct FlushOnExit {
  VLKError* error;
  ~FlushOnExit() { Flush(error); }
};

std::string PublicationErrorText(const std::string& event) {
  return "UNEXPECTED ERROR during event \"" + event + "\" publication!";
}

}  // namespace

VormxEventsEmitterImpl::VormxEventsEmitterImpl() : m_liveness(std::make_shared<Vormx::detail::EmitterLiveness>()) {
  m_liveness->emitter = this;
}

VormxEventsEmitterImpl::~VormxEventsEmitterImpl() {
  {
    std::unique_lock<std::shared_mutex> lock(m_liveness->lock);
    m_liveness->emitter = nullptr;
  }
  Vormx::HashTable<std::string, TokenList> subscriptions;
  {
    std::lock_guard<std::mutex> lock(m_subscriptionLock);
    for (auto& entry : m_subscriptions)
      for (const VormxEventSubTokenImpl_sp& token : entry.second)
        if (token) token->_Expire();
    subscriptions.swap(m_subscriptions);
  }
}

VormxEventSubTokenImpl_sp VormxEventsEmitterImpl::Subscribe(const std::string& event, Vormx::EventCallback callback) {
  return _SubscribeInternal(event, std::move(callback), false);
}

VormxEventSubTokenImpl_sp VormxEventsEmitterImpl::SubscribeOnce(const std::string& event,
                                                                Vormx::EventCallback callback) {
  return _SubscribeInternal(event, std::move(callback), true);
}

VormxEventSubTokenImpl_sp VormxEventsEmitterImpl::_SubscribeInternal(const std::string& event,
                                                                     Vormx::EventCallback callback, bool once) {
  const unsigned long index = m_subscriptionCounter.fetch_add(1);
  Vormx::RemoveTokenCallback remove = [liveness = m_liveness](const std::string& name, unsigned long tokenIndex) {
    std::shared_lock<std::shared_mutex> lock(liveness->lock);
    if (liveness->emitter) liveness->emitter->_RemoveToken(name, tokenIndex);
  };
  VormxEventSubTokenImpl_sp token =
      Vormx::BuildSharedPtr<VormxEventSubTokenImpl>(event, index, std::move(callback), std::move(remove), once);
  if (!token) return {};
  std::lock_guard<std::mutex> lock(m_subscriptionLock);
  m_subscriptions.try_emplace(event).push_back(token);
  return token;
}

void VormxEventsEmitterImpl::_RemoveToken(const std::string& event, unsigned long index) {
  VormxEventSubTokenImpl_sp removed;  // released after the lock
  std::lock_guard<std::mutex> lock(m_subscriptionLock);
  auto entry = m_subscriptions.find(event);
  if (entry == m_subscriptions.end()) return;
  TokenList& tokens = entry->second;
  auto match = std::find_if(tokens.begin(), tokens.end(), [index](const VormxEventSubTokenImpl_sp& token) {
    return token && token->GetIndex() == index;
  });
  if (match != tokens.end()) {
    (*match)->_Expire();
    removed = std::move(*match);
    tokens.erase(match);
  }
  if (tokens.empty()) m_subscriptions.erase(entry);
}

bool VormxEventsEmitterImpl::IsListened(const std::string& event) {
  std::lock_guard<std::mutex> lock(m_subscriptionLock);
  auto entry = m_subscriptions.find(event);
  if (entry == m_subscriptions.end()) return false;
  return std::any_of(entry->second.begin(), entry->second.end(),
                     [](const VormxEventSubTokenImpl_sp& token) { return token && !token->_IsExpired(); });
}

Vormx::PublishedEventsTable& VormxEventsEmitterImpl::_GetCurrentlyPublishedEvents() {
  return Vormx::CurrentThreadPublishedEvents();
}

void VormxEventsEmitterImpl::Publish(const std::string& event, const VormxEventPayloadImpl_sp& payload) {
  if (IsDestroying()) return;
  // Declared first so it goes last: a callback that drops the emitter's last count must not
  // free it under the running loop.
  const VormxEventsEmitterImpl_sp keepAlive = Vormx::SharedPtrFromBase(this);

  Vormx::PublishedEventsTable& published = _GetCurrentlyPublishedEvents();
  if (!published.try_emplace(static_cast<const void*>(this), std::move(SpareEventNames())).insert(event).second) return;
  const PublicationGuard guard(published, this, event);

  PublicationTokens copied;
  TokenList& tokens = copied.Get();
  {
    std::lock_guard<std::mutex> lock(m_subscriptionLock);
    auto entry = m_subscriptions.find(event);
    if (entry != m_subscriptions.end()) tokens.assign(entry->second.begin(), entry->second.end());
  }
  if (tokens.empty()) return;

  VormxEventPayloadImpl_sp held = payload;
  if (!held)
    held = Vormx::BuildSharedPtr<VormxEventPayloadImpl>(this);
  else if (!held->GetEventEmitter())
    held->_SetEventEmitter(this);

  bool destroyed = false;
  for (const VormxEventSubTokenImpl_sp& token : tokens) {
    if (!token) continue;
    Vormx::EventCallback callback;
    if (!token->TryGetCallbackCopy(callback)) continue;
    QRMTkCompatCtx context;
    if (!_CallSubscriber(event, callback, held)) continue;
    token->ExpireIfOnce();
    if (IsDestroying()) {
      destroyed = true;
      break;
    }
  }
  if (destroyed || IsDestroying()) return;

  std::lock_guard<std::mutex> lock(m_subscriptionLock);
  auto entry = m_subscriptions.find(event);
  if (entry == m_subscriptions.end()) return;
  TokenList& current = entry->second;
  current.erase(std::remove_if(current.begin(), current.end(),
                               [](const VormxEventSubTokenImpl_sp& token) { return !token || token->_IsExpired(); }),
                current.end());
  if (current.empty()) m_subscriptions.erase(entry);
}

bool VormxEventsEmitterImpl::_CallSubscriber(const std::string& event, const Vormx::EventCallback& callback,
                                             const VormxEventPayloadImpl_sp& payload) {
  try {
    try {
      try {
        callback(payload);
        return true;
      } catch (VLKError::ThrowSmartPtr& thrown) {
        const FlushOnExit release{VLKXHContextCxx::CatchBlockProlog(nullptr, 0, thrown)};
        Vormx::ReportError(PublicationErrorText(event));
      }
    } catch (VLKError::ThrowSmartPtr& raisedWhileHandling) {
      QRMTkCompatCtx::Rethrow(raisedWhileHandling);
    }
  } catch (const std::exception& error) {
    Vormx::ReportError("UNEXPECTED ERROR during event \"" + event + "\" publication => " + error.what());
  } catch (...) {
    Vormx::ReportError(PublicationErrorText(event));
  }
  return false;
}
