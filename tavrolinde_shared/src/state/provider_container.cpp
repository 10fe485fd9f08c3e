/*
 * Carries subscriptions, waits for asynchronous providers, Ref checks and the container's plain
 * calls, leaving the building of nodes to the graph. Subscriptions and handles hold the graph's
 * life weakly, so they can tell that the container has ended. To await a provider, startSettleWait
 * adds a listener that shares a Wakeup with the waiter; waitSettled then checks the node and
 * sleeps until the listener or the container's end fires that Wakeup.
 */
#include "tavrolinde_shared/src/state/provider_container.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace tavro {

// --- errors ---

ProviderException::ProviderException(QString providerName, std::exception_ptr original)
    : providerName_(std::move(providerName)), original_(std::move(original)) {
  // The two-argument arg() fills both places in one pass, so a "%2" inside a provider name stays
  // plain text.
  message_ = QStringLiteral("%1 failed: %2").arg(providerName_, describeException(original_)).toStdString();
}

// --- subscriptions ---

ProviderSubscription::ProviderSubscription(std::weak_ptr<state_detail::GraphLife> life, state_detail::NodeBase *node,
                                           std::shared_ptr<state_detail::ListenerEntry> entry)
    : life_(std::move(life)), node_(node), entry_(std::move(entry)) {}

ProviderSubscription::ProviderSubscription(ProviderSubscription &&other) noexcept
    : life_(std::move(other.life_)), node_(std::exchange(other.node_, nullptr)), entry_(std::move(other.entry_)) {}

ProviderSubscription &ProviderSubscription::operator=(ProviderSubscription &&other) noexcept {
  if (this != &other) {
    close();
    life_ = std::move(other.life_);
    node_ = std::exchange(other.node_, nullptr);
    entry_ = std::move(other.entry_);
  }
  return *this;
}

ProviderSubscription::~ProviderSubscription() { close(); }

void ProviderSubscription::close() {
  if (!entry_) return;
  // Moving the entry out first makes a second close() return early, and the local copy keeps the
  // entry alive while removeListener works with its raw pointer.
  std::shared_ptr<state_detail::ListenerEntry> entry = std::move(entry_);
  entry->active = false;
  // A node with a listener is never disposed, so `node_` is valid while the container lives.
  if (const auto life = life_.lock(); life && life->graph) life->graph->removeListener(*node_, entry.get());
  node_ = nullptr;
  life_.reset();
}

bool ProviderSubscription::isActive() const { return entry_ && entry_->active && !life_.expired(); }

// --- providers ---

Override ProviderBase::overriddenWithCreate(std::shared_ptr<const void> create) const {
  // Copies the fields instead of capturing `this`: a family member's provider is often a
  // temporary, gone before the container builds the node.
  return Override(key_, [key = key_, name = name_, lifetime = lifetime_, makeNode = makeNode_,
                         create = std::move(create)](state_detail::ProviderGraph &graph) {
    return makeNode(graph, key, name, lifetime, create);
  });
}

// --- waiting for an asynchronous provider ---

namespace state_detail {

// One coroutine waiting for a provider to settle.
struct Wakeup {
  std::coroutine_handle<> waiting;
  bool fired = false;
  bool containerGone = false;

  void fire() {
    fired = true;
    // The handle is cleared before resuming, because the resumed coroutine may wait again at once
    // and store a new handle here; clearing afterwards would lose it.
    if (waiting) std::exchange(waiting, {}).resume();
  }

  struct Awaiter {
    Wakeup *wakeup;
    bool await_ready() const noexcept { return wakeup->fired; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { wakeup->waiting = handle; }
    // Resets the flag for the next round; a fire that came before the wait has made await_ready
    // true, so it is not missed.
    void await_resume() const noexcept { wakeup->fired = false; }
  };
  Awaiter wait() { return Awaiter{this}; }
};

namespace {

// Wakes the waiting coroutine whenever the node's computation ends.
struct SettleListener final : ListenerEntry {
  const NodeBase *node = nullptr;
  std::shared_ptr<Wakeup> wakeup;
  void changed(const void *, const void *next) override {
    if (node->settledValue(next)) wakeup->fire();
  }
};

}  // namespace

SettleWait startSettleWait(ProviderGraph &graph, const ProviderBase &provider) {
  SettleWait wait;
  wait.wakeup = std::make_shared<Wakeup>();
  wait.name = provider.name();
  auto entry = std::make_shared<SettleListener>();
  entry->wakeup = wait.wakeup;
  entry->containerDisposed = [wakeup = wait.wakeup] {
    // Set before fire(), which resumes the waiter on the spot: its loop must see this flag before
    // it touches the node.
    wakeup->containerGone = true;
    wakeup->fire();
  };
  ProviderGraph::Batch batch(graph);
  wait.node = &graph.node(provider);
  entry->node = wait.node;
  graph.ensureFresh(*wait.node);
  // The entry's node is set by now, as changed() reads it. The subscription kept in `wait` also
  // keeps the node from being disposed.
  wait.keepAlive = graph.addListener(*wait.node, std::move(entry));
  return wait;
}

// A wake only prompts another check, so an unsettled node means another wait. `wait` is held by
// reference and must outlive the task.
QCoro::Task<void> waitSettled(const SettleWait &wait) {
  for (;;) {
    if (wait.wakeup->containerGone) {
      throw StateError(QStringLiteral("%1: the container was destroyed while its result was awaited").arg(wait.name));
    }
    std::exception_ptr error;
    if (wait.node->settled(error)) {
      if (error) std::rethrow_exception(error);
      co_return;
    }
    co_await wait.wakeup->wait();
  }
}

}  // namespace state_detail

// --- Ref ---

ProviderContainer &Ref::liveContainer() const {
  if (!mounted()) {
    const QString name = state_ ? state_->providerName : QStringLiteral("provider");
    throw StateError(QStringLiteral("%1: its Ref was used after the provider was rebuilt or disposed").arg(name));
  }
  return *state_->container;
}

ProviderContainer &Ref::container() const { return liveContainer(); }

void Ref::onDispose(std::function<void()> callback) {
  // Called only for its throw: an ended evaluation takes no more callbacks.
  liveContainer();
  state_->disposers.push_back(std::move(callback));
}

void Ref::invalidate(const ProviderBase &provider) { liveContainer().invalidate(provider); }

void Ref::invalidateSelf() {
  ProviderContainer &container = liveContainer();
  container.graph().invalidate(*state_->node);
}

// --- container ---

ProviderContainer::ProviderContainer(std::vector<Override> overrides, std::vector<ProviderObserver *> observers)
    : graph_(std::make_unique<state_detail::ProviderGraph>(this, std::move(overrides), std::move(observers))) {}

// Shutdown runs in the body, while graph_ is still whole; the member is destroyed afterwards.
ProviderContainer::~ProviderContainer() { graph_->shutdown(); }

void ProviderContainer::invalidate(const ProviderBase &provider) {
  graph_->checkUsable();
  // Uses find() so that a provider without state is left alone, not built just to be dropped.
  if (state_detail::NodeBase *node = graph_->find(provider.key())) graph_->invalidate(*node);
}

bool ProviderContainer::exists(const ProviderBase &provider) const { return graph_->find(provider.key()) != nullptr; }

ProviderContainerHandle ProviderContainer::handle() const { return ProviderContainerHandle(graph_->life()); }

ProviderContainer *ProviderContainerHandle::get() const {
  const std::shared_ptr<state_detail::GraphLife> life = life_.lock();
  // Someone else may still hold the life object when the container is ending, so its pointer can
  // be null too.
  return life ? life->container : nullptr;
}

}  // namespace tavro
