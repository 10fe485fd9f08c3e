// Template bodies of ProviderContainer and Ref; included by provider_container.h only.
#pragma once

#include <exception>
#include <optional>
#include <utility>

#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

namespace state_detail {

// Only a change of the projection counts.
template <class V, class R>
class SelectFilter final : public EdgeFilter {
 public:
  // `seen` is the projection at the time the edge is recorded. Empty means the dependency had no
  // value then, and its next change counts whatever it brings.
  SelectFilter(std::function<R(const V &)> projection, std::optional<R> seen)
      : projection_(std::move(projection)), seen_(std::move(seen)) {}

  // A dependency without a value counts as changed, so that the dependent is rebuilt and meets the
  // failure itself. With a seen projection of 3, a new source value that again projects to 3 gives
  // false and one that projects to 4 gives true. `seen_` is not moved on, since a rebuild records
  // a new edge with its own filter.
  bool changed(NodeBase &dependency) override {
    const auto &value = static_cast<ValueNode<V> &>(dependency).current();
    if (!value) return true;
    const R now = projection_(*value);
    return !(seen_ && stateValuesEqual(*seen_, now));
  }

  const std::optional<R> &seen() const { return seen_; }

 private:
  std::function<R(const V &)> projection_;
  std::optional<R> seen_;
};

// Only a new computation of an asynchronous provider counts, not the arrival of its result.
class RestartFilter final : public EdgeFilter {
 public:
  explicit RestartFilter(std::uint64_t seenBuild) : seenBuild_(seenBuild) {}
  // The arrival of a result bumps the node's version but not its build count. With 2 seen, the
  // arrival leaves 2 and gives false; a new evaluation makes it 3 and gives true.
  bool changed(NodeBase &dependency) override { return dependency.buildCount() != seenBuild_; }

 private:
  std::uint64_t seenBuild_;
};

struct Wakeup;

// One wait for an asynchronous provider to settle: the node (kept alive by the subscription) and what wakes
// the waiting coroutine. Touches only these, never the provider definition, which may have been a temporary
// family member.
struct SettleWait {
  NodeBase *node = nullptr;
  ProviderSubscription keepAlive;
  std::shared_ptr<Wakeup> wakeup;
  QString name;
};

// Subscribes to the provider's node (brought up to date) for the wait.
SettleWait startSettleWait(ProviderGraph &graph, const ProviderBase &provider);
// Ends once the node's current computation has settled; rethrows its error, and throws a StateError when the
// container is destroyed first. The value stays to be read from the node.
QCoro::Task<void> waitSettled(const SettleWait &wait);

// What stays of the wait per value type: reading the settled value.
template <class T>
QCoro::Task<T> awaitSettled(SettleWait wait) {
  // Comes before the value is read, since until then the node may hold an unsettled one. `wait` is
  // taken by value, so the subscription lives in the coroutine frame across the suspension.
  co_await waitSettled(wait);
  // Copied out while the subscription still holds the node; after the close an auto-dispose node
  // may go.
  T value = static_cast<ValueNode<AsyncValue<T>> *>(wait.node)->current()->value();
  wait.keepAlive.close();
  co_return value;
}

}  // namespace state_detail

// --- ProviderContainer ---

template <class V>
state_detail::ValueNode<V> &ProviderContainer::freshNode(const ProviderOf<V> &provider) {
  // The cast relies on the node stored under a provider's key, overridden or not, having that
  // provider's value type. Callers keep a Batch open, so what the refresh queues waits until they
  // are done.
  auto &node = static_cast<state_detail::ValueNode<V> &>(graph_->node(provider));
  graph_->ensureFresh(node);
  return node;
}

template <class V>
V ProviderContainer::read(const ProviderOf<V> &provider) {
  state_detail::ProviderGraph::Batch batch(*graph_);
  auto &node = freshNode(provider);
  // Reading adds no observer whose leaving could trigger this check later. It comes before
  // valueOrThrow() so that a failed auto-dispose provider is dropped as well.
  graph_->scheduleDisposeCheck(node);
  return node.valueOrThrow();
}

template <class V, class R>
R ProviderContainer::read(const Selection<V, R> &selection) {
  return selection.projection()(read(selection.source()));
}

template <class V, class F>
ProviderSubscription ProviderContainer::listen(const ProviderOf<V> &provider, F onChange, bool fireImmediately) {
  state_detail::ProviderGraph::Batch batch(*graph_);
  auto &node = freshNode(provider);
  auto entry = std::make_shared<state_detail::ValueListener<V>>();
  entry->onChange = std::move(onChange);
  ProviderSubscription subscription = graph_->addListener(node, entry);
  if (fireImmediately && node.current()) {
    // A copy, because the callback may set the provider and so replace the value it is being
    // handed.
    const V now = *node.current();
    entry->onChange(std::nullopt, now);
  }
  return subscription;
}

template <class V, class R, class F>
ProviderSubscription ProviderContainer::listen(const Selection<V, R> &selection, F onChange, bool fireImmediately) {
  struct SelectedListener {
    std::function<R(const V &)> projection;
    std::function<void(const std::optional<R> &, const R &)> onChange;
    std::optional<R> last;
  };
  // Shared between this call and the listener below, so that both work on one `last`.
  auto selected =
      std::make_shared<SelectedListener>(SelectedListener{selection.projection(), std::move(onChange), std::nullopt});
  // Held across the build, the first projection and the nested listen(), whose own Batch only goes
  // from depth 2 back to 1 and so flushes nothing in between.
  state_detail::ProviderGraph::Batch batch(*graph_);
  auto &node = freshNode(selection.source());
  // The baseline for later comparisons. It stays empty when the source has no value, and then the
  // first value to arrive is reported with an empty `previous`.
  if (node.current()) selected->last = selected->projection(*node.current());
  ProviderSubscription subscription = listen(selection.source(), [selected](const std::optional<V> &, const V &next) {
    R now = selected->projection(next);
    if (selected->last && state_detail::stateValuesEqual(*selected->last, now)) return;
    // Stored before the callback runs, so one that throws is not told the same value again.
    std::optional<R> previous = std::exchange(selected->last, now);
    selected->onChange(previous, now);
  });
  if (fireImmediately && selected->last) {
    const R now = *selected->last;
    selected->onChange(std::nullopt, now);
  }
  return subscription;
}

template <class T>
void ProviderContainer::set(const StateProvider<T> &provider, std::type_identity_t<T> value) {
  state_detail::ProviderGraph::Batch batch(*graph_);
  // Brought up to date first: a node still marked dirty would be rebuilt at the next read, and
  // that build would overwrite the assigned value.
  auto &node = freshNode(provider);
  node.assign(std::move(value));
  graph_->scheduleDisposeCheck(node);
}

template <class T, class F>
void ProviderContainer::update(const StateProvider<T> &provider, F change) {
  state_detail::ProviderGraph::Batch batch(*graph_);
  auto &node = freshNode(provider);
  // When the provider has failed or `change` throws, the exception leaves here and nothing is
  // assigned.
  T next = change(node.valueOrThrow());
  node.assign(std::move(next));
  graph_->scheduleDisposeCheck(node);
}

template <class N>
N &ProviderContainer::notifier(const StateNotifierProvider<N> &provider) {
  state_detail::ProviderGraph::Batch batch(*graph_);
  auto &node = static_cast<state_detail::NotifierNode<N> &>(graph_->node(provider));
  graph_->ensureFresh(node);
  graph_->scheduleDisposeCheck(node);
  // The reference is good for the current evaluation only: a rebuild, an invalidation or a
  // disposal unmounts the notifier.
  return node.notifier();
}

template <class T>
QCoro::Task<T> ProviderContainer::future(const FutureProvider<T> &provider) {
  // startSettleWait() runs before the coroutine is entered, so the frame holds the node and never
  // a reference to `provider`.
  return state_detail::awaitSettled<T>(state_detail::startSettleWait(*graph_, provider));
}

template <class V>
V ProviderContainer::refresh(const ProviderOf<V> &provider) {
  // If the provider has listeners and no outer batch is open, the flush that ends the invalidation
  // already rebuilds it and read() returns that value; otherwise read() does the build.
  invalidate(provider);
  return read(provider);
}

// --- Ref ---

template <class V>
V Ref::watch(const ProviderOf<V> &provider) {
  ProviderContainer &container = liveContainer();
  auto &graph = container.graph();
  state_detail::ProviderGraph::Batch batch(graph);
  auto &node = static_cast<state_detail::ValueNode<V> &>(graph.node(provider));
  graph.ensureFresh(node);
  // After ensureFresh(), so that the edge notes the version just built and does not count as
  // changed at once. Before valueOrThrow(), so that a failed dependency still leaves an edge and
  // its recovery rebuilds this provider.
  graph.addDependency(*state_->node, node, nullptr);
  return node.valueOrThrow();
}

template <class V, class R>
R Ref::watch(const Selection<V, R> &selection) {
  ProviderContainer &container = liveContainer();
  auto &graph = container.graph();
  state_detail::ProviderGraph::Batch batch(graph);
  auto &node = static_cast<state_detail::ValueNode<V> &>(graph.node(selection.source()));
  graph.ensureFresh(node);
  std::optional<R> seen;
  if (node.current()) seen = selection.projection()(*node.current());
  auto filter = std::make_shared<state_detail::SelectFilter<V, R>>(selection.projection(), seen);
  graph.addDependency(*state_->node, node, filter);
  if (!seen) node.valueOrThrow();  // failed: throws
  return *seen;
}

template <class V>
V Ref::read(const ProviderOf<V> &provider) {
  // Records no edge: a later change of the provider does not rebuild this one.
  return liveContainer().read(provider);
}

template <class V, class R>
R Ref::read(const Selection<V, R> &selection) {
  return liveContainer().read(selection);
}

template <class N>
N &Ref::notifier(const StateNotifierProvider<N> &provider) {
  return liveContainer().notifier(provider);
}

template <class T>
QCoro::Task<T> Ref::future(const FutureProvider<T> &provider) {
  ProviderContainer &container = liveContainer();
  auto &graph = container.graph();
  {
    state_detail::ProviderGraph::Batch batch(graph);
    auto &node = graph.node(provider);
    graph.ensureFresh(node);
    // The build count is taken after ensureFresh(), so the computation awaited below is the one
    // seen; only a later one makes this provider start over.
    graph.addDependency(*state_->node, node, std::make_shared<state_detail::RestartFilter>(node.buildCount()));
  }
  return container.future(provider);
}

template <class V, class F>
void Ref::listen(const ProviderOf<V> &provider, F onChange, bool fireImmediately) {
  ProviderContainer &container = liveContainer();
  ProviderSubscription subscription = container.listen(provider, std::move(onChange), fireImmediately);
  // The callback may have ended this evaluation. tearDown() has then already cleared the list, and
  // nothing would clear a subscription added now.
  if (state_->alive) state_->subscriptions.push_back(std::move(subscription));
}

}  // namespace tavro
