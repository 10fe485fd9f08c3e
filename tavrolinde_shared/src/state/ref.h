// What a provider's create function (and a notifier made by it) uses to reach other providers.
// A Ref belongs to one evaluation of its provider: once the provider is rebuilt, invalidated or disposed the
// Ref is no longer mounted and every call on it throws a StateError (an asynchronous create checks
// `mounted()` after each co_await before it uses it). Copying a Ref is cheap and keeps that same binding.
#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "tavrolinde_shared/src/state/provider_graph.h"

namespace tavro {

template <class V>
class ProviderOf;
template <class V, class R>
class Selection;
template <class T>
class FutureProvider;
template <class N>
class StateNotifierProvider;

class Ref {
 public:
  explicit Ref(std::shared_ptr<state_detail::RefState> state) : state_(std::move(state)) {}

  // The value, and this provider is rebuilt whenever it changes. The set of watched providers is collected
  // anew on every evaluation. Throws ProviderException when the watched provider failed. Meant for create
  // functions (also after a co_await in one); a notifier method reads instead.
  template <class V>
  V watch(const ProviderOf<V> &provider);
  // Only a change of the projection rebuilds this provider.
  template <class V, class R>
  R watch(const Selection<V, R> &selection);

  // The value, without depending on it.
  template <class V>
  V read(const ProviderOf<V> &provider);
  template <class V, class R>
  R read(const Selection<V, R> &selection);

  // The notifier of a state-notifier provider, without depending on it.
  template <class N>
  N &notifier(const StateNotifierProvider<N> &provider);

  // The result of an asynchronous provider (rethrowing its error). This provider depends on it and is
  // rebuilt when that provider starts over, not when its result merely arrives.
  template <class T>
  QCoro::Task<T> future(const FutureProvider<T> &provider);

  // Calls `onChange(previous, next)` on every change until this evaluation ends.
  template <class V, class F>
  void listen(const ProviderOf<V> &provider, F onChange, bool fireImmediately = false);

  // Runs when this evaluation ends: on rebuild, invalidation, disposal or the container's destruction.
  void onDispose(std::function<void()> callback);

  void invalidate(const ProviderBase &provider);
  // Throws a StateError while the provider is being built; fine afterwards (after a co_await, say).
  void invalidateSelf();

  bool mounted() const { return state_ && state_->alive; }
  ProviderContainer &container() const;

  // For the state folder's own machinery.
  const std::shared_ptr<state_detail::RefState> &internalState() const { return state_; }

 private:
  // The container, after checking that this evaluation is still current.
  ProviderContainer &liveContainer() const;

  std::shared_ptr<state_detail::RefState> state_;
};

}  // namespace tavro
