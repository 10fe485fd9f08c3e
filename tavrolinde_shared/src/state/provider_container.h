// State lives in providers: global definitions whose state one ProviderContainer creates on first use and
// caches. Include this header for everything (definitions, Ref, notifiers, AsyncValue).
//
//   inline const StateProvider<int> quantityProvider{"quantityProvider", [](Ref &) { return 1; }};
//   inline const Provider<qint64> lineTotalProvider{"lineTotalProvider", [](Ref &ref) {
//     return ref.watch(quantityProvider) * ref.watch(unitPriceProvider);   // rebuilt when either changes
//   }};
//   inline const FutureProvider<QList<Branch>> branchesProvider{"branchesProvider",
//     [](Ref ref) -> QCoro::Task<QList<Branch>> {                          // Ref by value in async creates
//       const auto client = ref.watch(apiClientProvider);
//       co_return co_await fetchBranches(client);
//     }, Lifetime::autoDispose};
//   inline const FutureProviderFamily<Product, qint64> productProvider{"productProvider",
//     [](Ref ref, qint64 id) -> QCoro::Task<Product> { co_return co_await loadProduct(ref, id); }};
//
//   ProviderContainer container;
//   container.read(lineTotalProvider);                       // evaluates once, then cached
//   container.set(quantityProvider, 3);                      // watchers are told before this returns
//   auto subscription = container.listen(lineTotalProvider,
//       [](const std::optional<qint64> &previous, const qint64 &next) { ... });
//   watch(widget, container, cartProvider.select(&Cart::lineCount),   // provider_watch.h: ends with the widget
//         [=](int n) { badge->setCount(n); });
//   const Product product = co_await container.future(productProvider(42));
//   container.invalidate(branchesProvider);                  // rebuilt now if watched, else on next read
//
// Rules the container keeps:
// - Watchers are told only when a value changed (==); a rebuild giving an equal value stops there.
// - Dependencies are collected anew on each evaluation; changes travel through any depth of providers.
// - When a watched provider changes, the evaluation that read it ends at once (its onDispose callbacks run,
//   its notifier is unmounted, its running computation is dropped); the rebuild comes at once if something
//   watches or listens to it, else on the next read.
// - Notifications are delivered after the rebuilds they come from, in one loop, so listeners may read, set
//   and invalidate providers freely.
// - An auto-dispose provider is dropped on the next event-loop turn after its last watcher or listener
//   left (its onDispose callbacks run then), and is built anew when next used. A plain read does not
//   keep it; an unfinished `future` does.
// - A create that throws makes reads throw ProviderException (cached until invalidated); the observers
//   are told. A provider that watches itself through others fails with CircularDependencyError.
// - An asynchronous computation that ends after its provider was invalidated, rebuilt or disposed is
//   dropped; the provider shows loading (with its previous value) until the current computation ends.
// Everything runs on the one UI thread; nothing here is thread-safe.
#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider.h"
#include "tavrolinde_shared/src/state/provider_errors.h"
#include "tavrolinde_shared/src/state/provider_graph.h"
#include "tavrolinde_shared/src/state/provider_observer.h"
#include "tavrolinde_shared/src/state/provider_subscription.h"
#include "tavrolinde_shared/src/state/ref.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

namespace tavro {

class ProviderContainer;

// A weak handle on a container, safe to keep past its end: `get()` gives the container while it lives and
// null from the moment its destruction begins. Work that waits (a coroutine holding on across a co_await)
// keeps this instead of a reference and asks again after every wait.
class ProviderContainerHandle {
 public:
  ProviderContainerHandle() = default;
  ProviderContainer *get() const;

 private:
  friend class ProviderContainer;
  explicit ProviderContainerHandle(std::weak_ptr<state_detail::GraphLife> life) : life_(std::move(life)) {}
  std::weak_ptr<state_detail::GraphLife> life_;
};

class ProviderContainer {
 public:
  // Overrides replace providers in this container only; observers must outlive it.
  explicit ProviderContainer(std::vector<Override> overrides = {}, std::vector<ProviderObserver *> observers = {});
  // Runs every onDispose callback (dependents before what they depend on); a pending `future` fails.
  ~ProviderContainer();
  ProviderContainer(const ProviderContainer &) = delete;
  ProviderContainer &operator=(const ProviderContainer &) = delete;

  // The current value, built first if needed. Does not keep an auto-dispose provider alive.
  // Throws ProviderException when the provider's create failed.
  template <class V>
  V read(const ProviderOf<V> &provider);
  template <class V, class R>
  R read(const Selection<V, R> &selection);

  // `onChange(previous, next)` after every change, until the subscription is destroyed. `previous` is
  // empty when fired immediately or after a failure. A failed provider notifies no listener (the observers
  // hear of it).
  template <class V, class F>
  [[nodiscard]] ProviderSubscription listen(const ProviderOf<V> &provider, F onChange, bool fireImmediately = false);
  template <class V, class R, class F>
  [[nodiscard]] ProviderSubscription listen(const Selection<V, R> &selection, F onChange, bool fireImmediately = false);

  template <class T>
  void set(const StateProvider<T> &provider, std::type_identity_t<T> value);
  // `change` takes the current value and gives the next one.
  template <class T, class F>
  void update(const StateProvider<T> &provider, F change);

  // The notifier; valid until its provider is rebuilt or disposed.
  template <class N>
  N &notifier(const StateNotifierProvider<N> &provider);

  // The value of the computation in progress (or the settled one); rethrows the computation's own error.
  // Keeps the provider alive while it waits; if the container is destroyed first it throws a StateError.
  template <class T>
  QCoro::Task<T> future(const FutureProvider<T> &provider);

  // Drops the current state: rebuilt at once if something watches or listens to it, else on the next read.
  // Its onDispose callbacks run now. Dependents are told if the new value differs.
  void invalidate(const ProviderBase &provider);
  // Every member of the family that this container holds.
  template <class P, class A>
  void invalidate(const Family<P, A> &family) {
    graph_->invalidateFamily(&family);
  }
  // Invalidates and reads at once.
  template <class V>
  V refresh(const ProviderOf<V> &provider);

  // Whether this container holds a state for the provider now.
  bool exists(const ProviderBase &provider) const;

  // This container's lifetime, for work that may outlive it.
  ProviderContainerHandle handle() const;

  // The machinery, for Ref and the state folder.
  state_detail::ProviderGraph &graph() { return *graph_; }

 private:
  template <class V>
  state_detail::ValueNode<V> &freshNode(const ProviderOf<V> &provider);

  std::unique_ptr<state_detail::ProviderGraph> graph_;
};

}  // namespace tavro

#include "tavrolinde_shared/src/state/provider_container_impl.h"
