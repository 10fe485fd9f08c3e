#include "tavrolinde_shared/src/state/provider_container.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

// --- errors ---

ProviderException::ProviderException(QString providerName, std::exception_ptr original)
    : providerName_(std::move(providerName)), original_(std::move(original)) {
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
  std::shared_ptr<state_detail::ListenerEntry> entry = std::move(entry_);
  entry->active = false;
  // A node with a listener is never disposed, so `node_` is valid while the container lives.
  if (const auto life = life_.lock(); life && life->graph) life->graph->removeListener(*node_, entry.get());
  node_ = nullptr;
  life_.reset();
}

bool ProviderSubscription::isActive() const { return entry_ && entry_->active && !life_.expired(); }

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

ProviderContainer::~ProviderContainer() { graph_->shutdown(); }

void ProviderContainer::invalidate(const ProviderBase &provider) {
  graph_->checkUsable();
  if (state_detail::NodeBase *node = graph_->find(provider.key())) graph_->invalidate(*node);
}

bool ProviderContainer::exists(const ProviderBase &provider) const { return graph_->find(provider.key()) != nullptr; }

ProviderContainerHandle ProviderContainer::handle() const { return ProviderContainerHandle(graph_->life()); }

ProviderContainer *ProviderContainerHandle::get() const {
  const std::shared_ptr<state_detail::GraphLife> life = life_.lock();
  return life ? life->container : nullptr;
}

}  // namespace tavro
