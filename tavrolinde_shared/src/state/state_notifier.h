// A class that holds one piece of state; setting it tells everything that watches its provider.
//
//   class CounterNotifier : public StateNotifier<int> {
//    public:
//     explicit CounterNotifier(Ref ref) : StateNotifier(0), ref_(std::move(ref)) {}
//     void increment() { setState(state() + 1); }
//     QCoro::Task<void> load() {
//       const auto alive = keepAlive();      // this object outlives the wait
//       const int stored = co_await fetch();
//       if (!mounted()) co_return;           // disposed meanwhile: leave the state alone
//       setState(stored);
//     }
//    private:
//     Ref ref_;
//   };
//
// The notifier is unmounted when its provider is rebuilt or disposed. Setting state after that is a
// programming fault and throws a StateError, so an async method must check `mounted()` after every wait.
#pragma once

#include <QString>
#include <memory>
#include <utility>

#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

namespace state_detail {
template <class N>
class NotifierNode;

template <class S>
class NotifierSink {
 public:
  virtual void notifierStateChanged(const S &state) = 0;

 protected:
  ~NotifierSink() = default;
};
}  // namespace state_detail

class StateNotifierBase : public std::enable_shared_from_this<StateNotifierBase> {
 public:
  virtual ~StateNotifierBase() = default;
  StateNotifierBase(const StateNotifierBase &) = delete;
  StateNotifierBase &operator=(const StateNotifierBase &) = delete;

  // False once the provider that made this notifier was rebuilt or disposed.
  bool mounted() const { return mounted_; }

 protected:
  StateNotifierBase() = default;

  // Shares ownership of this notifier, so that an async method can still look at `mounted()` after its
  // provider dropped it.
  std::shared_ptr<const StateNotifierBase> keepAlive() const { return shared_from_this(); }

  void ensureMounted() const {
    if (!mounted_) {
      throw StateError(QStringLiteral("%1: state set after the notifier was disposed")
                           .arg(providerName_.isEmpty() ? QStringLiteral("StateNotifier") : providerName_));
    }
  }

 private:
  template <class N>
  friend class state_detail::NotifierNode;

  bool mounted_ = true;
  QString providerName_;
};

template <class S>
class StateNotifier : public StateNotifierBase {
 public:
  using State = S;

  const S &state() const { return state_; }

 protected:
  explicit StateNotifier(S initial) : state_(std::move(initial)) {}

  // Watchers are told when the new state differs (==) from the one they saw.
  void setState(S next) {
    ensureMounted();
    state_ = std::move(next);
    if (sink_) sink_->notifierStateChanged(state_);
  }

 private:
  template <class N>
  friend class state_detail::NotifierNode;

  state_detail::NotifierSink<S> *sink_ = nullptr;
  S state_;
};

}  // namespace tavro
