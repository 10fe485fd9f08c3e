// The typed nodes behind each kind of provider: a computed value, a value holder, a state notifier and an
// asynchronous computation. Internal to the state folder.
#pragma once

#include <qcoro/qcorotask.h>

#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_errors.h"
#include "tavrolinde_shared/src/state/provider_graph.h"
#include "tavrolinde_shared/src/state/ref.h"
#include "tavrolinde_shared/src/state/state_notifier.h"

namespace tavro::state_detail {

// Values without == count as changed on every assignment.
template <class T>
bool stateValuesEqual(const T &a, const T &b) {
  if constexpr (std::equality_comparable<T>) {
    return a == b;
  } else {
    return false;
  }
}

template <class V>
struct ValueListener final : ListenerEntry {
  std::function<void(const std::optional<V> &, const V &)> onChange;
  void changed(const void *previous, const void *next) override {
    onChange(*static_cast<const std::optional<V> *>(previous), *static_cast<const V *>(next));
  }
};

template <class V>
class ValueNode : public NodeBase {
 public:
  using NodeBase::NodeBase;

  // Absent before the first evaluation and while the provider is failed.
  const std::optional<V> &current() const { return value_; }

  const V &valueOrThrow() const {
    if (!value_) {
      throw ProviderException(name(),
                              failure() ? failure() : std::make_exception_ptr(StateError("provider has no value")));
    }
    return *value_;
  }

  // Stores `next`; when it differs from the value held, listeners are told (after the current flush step)
  // and everything downstream is marked for checking.
  void assign(V next) {
    if (value_ && stateValuesEqual(*value_, next)) return;
    std::optional<V> previous = std::exchange(value_, std::move(next));
    setFailed(nullptr);
    if (!listeners().empty()) {
      struct Change {
        std::optional<V> previous;
        V next;
      };
      auto change = std::make_shared<const Change>(Change{std::move(previous), *value_});
      for (const auto &entry : listeners()) {
        graph().queueNotification([entry, change] {
          if (entry->active) entry->changed(&change->previous, &change->next);
        });
      }
    }
    graph().changed(*this);
  }

  void fail(std::exception_ptr error) override {
    value_.reset();
    setFailed(error);
    graph().changed(*this);
    graph().failed(*this, error);
  }

 private:
  std::optional<V> value_;
};

// Provider<T> and StateProvider<T>: the value of the create function. A state provider is then set from
// outside; a rebuild (a watched provider changed, or an invalidation) starts it over at the create
// function's value.
template <class T>
class ComputedNode final : public ValueNode<T> {
 public:
  using Create = std::function<T(Ref &)>;
  ComputedNode(ProviderGraph &graph, ProviderKey key, QString name, Lifetime lifetime,
               std::shared_ptr<const Create> create)
      : ValueNode<T>(graph, std::move(key), std::move(name), lifetime), create_(std::move(create)) {}

  void build(Ref &ref) override { this->assign((*create_)(ref)); }

 private:
  std::shared_ptr<const Create> create_;
};

// StateNotifierProvider<N>: owns the notifier of the current evaluation; its value is the notifier's state.
template <class N>
class NotifierNode final : public ValueNode<typename N::State>, public NotifierSink<typename N::State> {
 public:
  using S = typename N::State;
  using Create = std::function<std::shared_ptr<N>(Ref &)>;
  NotifierNode(ProviderGraph &graph, ProviderKey key, QString name, Lifetime lifetime,
               std::shared_ptr<const Create> create)
      : ValueNode<S>(graph, std::move(key), std::move(name), lifetime), create_(std::move(create)) {}
  ~NotifierNode() override { NotifierNode::releaseEvaluation(); }

  void build(Ref &ref) override {
    std::shared_ptr<N> made = (*create_)(ref);
    if (!made) throw StateError(QStringLiteral("%1: the create function gave no notifier").arg(this->name()));
    notifier_ = std::move(made);
    notifier_->sink_ = this;
    notifier_->providerName_ = this->name();
    this->assign(notifier_->state());
  }

  void releaseEvaluation() override {
    if (!notifier_) return;
    notifier_->sink_ = nullptr;
    notifier_->mounted_ = false;
    // One of its own methods may be what led here (a listener reacting to its setState rebuilt this
    // provider): it is freed on the next event-loop turn, never under its own feet.
    this->graph().retire(std::move(notifier_));
  }

  void notifierStateChanged(const S &state) override {
    ProviderGraph::Batch batch(this->graph());
    this->assign(state);
  }

  N &notifier() {
    if (!notifier_) this->valueOrThrow();  // failed: throws the ProviderException
    if (!notifier_) throw StateError(QStringLiteral("%1: no notifier").arg(this->name()));
    return *notifier_;
  }

 private:
  std::shared_ptr<const Create> create_;
  std::shared_ptr<N> notifier_;
};

template <class T>
class AsyncNode;

// Awaits one computation of an asynchronous provider and hands its outcome to the node, unless that
// evaluation is over by then (the provider was invalidated, rebuilt or disposed): a late result is dropped
// and never overwrites a newer one. Holds the create function so that a capturing lambda stays valid.
template <class T>
QCoro::Task<void> runAsyncComputation(QCoro::Task<T> task, Ref ref, std::shared_ptr<const void> create) {
  std::optional<AsyncValue<T>> outcome;
  try {
    T value = co_await std::move(task);
    outcome.emplace(AsyncValue<T>::data(std::move(value)));
  } catch (...) {
    outcome.emplace(AsyncValue<T>::failure(std::current_exception()));
  }
  create.reset();
  if (!ref.mounted()) co_return;
  static_cast<AsyncNode<T> *>(ref.internalState()->node)->settle(std::move(*outcome));
}

// FutureProvider<T>: an AsyncValue that is loading (keeping the previous value) until the computation of
// the current evaluation ends in data or an error.
template <class T>
class AsyncNode final : public ValueNode<AsyncValue<T>> {
 public:
  using Create = std::function<QCoro::Task<T>(Ref)>;
  AsyncNode(ProviderGraph &graph, ProviderKey key, QString name, Lifetime lifetime,
            std::shared_ptr<const Create> create)
      : ValueNode<AsyncValue<T>>(graph, std::move(key), std::move(name), lifetime), create_(std::move(create)) {}

  void build(Ref &ref) override {
    building_ = true;
    settledInBuild_.reset();
    const auto &before = this->current();
    AsyncValue<T> loading = before ? before->reloading() : AsyncValue<T>::loading();
    try {
      QCoro::Task<T> task = (*create_)(ref);
      // Eager: a computation that never suspends settles before this returns.
      [[maybe_unused]] auto runner = runAsyncComputation<T>(std::move(task), ref, create_);
    } catch (...) {
      settledInBuild_.emplace(AsyncValue<T>::failure(std::current_exception()));
    }
    building_ = false;
    if (settledInBuild_) {
      apply(std::move(*settledInBuild_));
      settledInBuild_.reset();
    } else {
      this->assign(std::move(loading));
    }
  }

  bool settled(std::exception_ptr &error) const override {
    const auto &current = this->current();
    if (current && !current->isLoading()) {
      error = current->error();
      return true;
    }
    error = current ? nullptr : this->failure();
    return error != nullptr;
  }
  bool settledValue(const void *value) const override {
    return !static_cast<const AsyncValue<T> *>(value)->isLoading();
  }

  void settle(AsyncValue<T> outcome) {
    if (building_) {
      settledInBuild_.emplace(std::move(outcome));
      return;
    }
    ProviderGraph::Batch batch(this->graph());
    apply(std::move(outcome));
  }

 private:
  void apply(AsyncValue<T> outcome) {
    const std::exception_ptr error = outcome.error();
    this->assign(std::move(outcome));
    if (error) this->graph().failed(*this, error);
  }

  std::shared_ptr<const Create> create_;
  bool building_ = false;
  std::optional<AsyncValue<T>> settledInBuild_;
};

}  // namespace tavro::state_detail
