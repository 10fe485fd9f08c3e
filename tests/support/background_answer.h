// The answer of a task a test starts and leaves running while it drives the screen: a dialog waiting for its
// button, a request on its way.
//
//   const auto opened = test::answerInBackground(showOpenShiftPrompt(rig.screen, *rig.container));
//   rig.click(QStringLiteral("pos-open-shift-submit"));
//   ASSERT_TRUE(rig.settleUntil([&] { return opened.has_value(); }));
//   EXPECT_TRUE(*opened);
//
// Such a wait may outlive the test's locals: a panel still open when its rig goes (the test ended there, or an
// assertion returned early) ends its wait with no answer on a later turn of the event loop, in whatever test
// runs then. So the answer lives on the heap, held by the wait as well as by the test, and a late answer lands
// there instead of in a stack frame that is gone.
#pragma once

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavro::test {

template <class T>
class BackgroundAnswer {
 public:
  // What a task of no value answers: only that it ended.
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  explicit BackgroundAnswer(std::shared_ptr<std::optional<Value>> slot) : slot_(std::move(slot)) {}

  bool has_value() const { return slot_->has_value(); }
  const Value &operator*() const { return **slot_; }
  const Value *operator->() const { return &**slot_; }
  // The answer so far: none while the task runs.
  const std::optional<Value> &sofar() const { return *slot_; }

 private:
  std::shared_ptr<std::optional<Value>> slot_;
};

namespace background_detail {

template <class T>
QCoro::Task<void> answerInto(QCoro::Task<T> task, std::shared_ptr<std::optional<typename BackgroundAnswer<T>::Value>> slot) {
  if constexpr (std::is_void_v<T>) {
    co_await std::move(task);
    slot->emplace();
  } else {
    slot->emplace(co_await std::move(task));
  }
}

}  // namespace background_detail

// Starts `task` (its exception, if any, is reported as the crash log would have it) and gives its answer.
template <class T>
BackgroundAnswer<T> answerInBackground(QCoro::Task<T> task) {
  auto slot = std::make_shared<std::optional<typename BackgroundAnswer<T>::Value>>();
  fireAndForget(background_detail::answerInto<T>(std::move(task), slot), QStringLiteral("test.background"));
  return BackgroundAnswer<T>(std::move(slot));
}

}  // namespace tavro::test
