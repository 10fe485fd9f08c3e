/*
 * Runs timers on simulated time, so callbacks run only inside advance(). The factory and its
 * timers share one Core, where each timer registers itself on construction and removes itself on
 * destruction. advance() repeatedly picks the earliest due timer, moves the time line and the
 * clock to its due time, updates its state and then runs its callback.
 */
#include "tests/support/fake_clock.h"

#include "tavrolinde_shared/src/utils/state_error.h"

#include <algorithm>
#include <vector>

namespace tavro::test {

namespace fake_timer_detail {

class FakeTimer;

struct Core {
  explicit Core(FakeClock &fakeClock) : clock(&fakeClock) {}

  // Not owned: the clock must outlive every call that advances time or asks for the next due
  // reading.
  FakeClock *clock;
  qint64 elapsedMicros = 0;  // the timers' own time line
  quint64 advanceRound = 0;
  bool advancing = false;
  std::vector<FakeTimer *> timers;  // every live timer, oldest first
};

class FakeTimer final : public Timer {
 public:
  FakeTimer(std::shared_ptr<Core> core, TimerKind kind, Callback callback)
      : core_(std::move(core)), kind_(kind), callback_(std::make_shared<Callback>(std::move(callback))) {
    core_->timers.push_back(this);
  }

  // Keeps the raw pointers in the list valid, also when a callback destroys a timer; the shared
  // Core is still there if the factory went first.
  ~FakeTimer() override { std::erase(core_->timers, this); }

  void start(std::chrono::milliseconds interval) override {
    // A negative interval counts as zero.
    intervalMicros_ = std::max<qint64>(0, std::chrono::microseconds(interval).count());
    dueMicros_ = core_->elapsedMicros + intervalMicros_;
    // Rounds are counted from 1, so 0 means not held back in any round.
    heldForRound_ = 0;
    active_ = true;
  }
  void stop() override { active_ = false; }
  bool isActive() const override { return active_; }

  bool dueWithin(qint64 targetMicros, quint64 round) const {
    return active_ && heldForRound_ != round && dueMicros_ <= targetMicros;
  }
  qint64 dueMicros() const { return dueMicros_; }

  // Marks the firing before the callback runs, so the callback sees the timer's next state and may stop,
  // restart or destroy it. Returns the callable, kept alive for the length of the call.
  std::shared_ptr<Callback> beginFiring(quint64 round) {
    if (kind_ == TimerKind::SingleShot) {
      active_ = false;
    } else if (intervalMicros_ == 0) {
      heldForRound_ = round;  // it would fire forever at this instant
    } else {
      // Counted from the due time, not from the end of the advance: a 300 ms timer started at 0
      // and advanced by 1000 ms fires at 300, 600 and 900, and is next due at 1200.
      dueMicros_ += intervalMicros_;
    }
    return callback_;
  }

 private:
  std::shared_ptr<Core> core_;
  TimerKind kind_;
  std::shared_ptr<Callback> callback_;
  qint64 intervalMicros_ = 0;
  qint64 dueMicros_ = 0;
  quint64 heldForRound_ = 0;
  bool active_ = false;
};

namespace {

void moveFakeTimeTo(Core &core, qint64 elapsedMicros) {
  if (elapsedMicros <= core.elapsedMicros) return;
  // The clock moves by the difference and is not set to the time line's value, so a reading the
  // test set keeps its offset.
  core.clock->advance(std::chrono::microseconds(elapsedMicros - core.elapsedMicros));
  core.elapsedMicros = elapsedMicros;
}

FakeTimer *earliestDueTimer(const Core &core, qint64 targetMicros, quint64 round) {
  FakeTimer *earliest = nullptr;
  for (FakeTimer *timer : core.timers) {
    if (!timer->dueWithin(targetMicros, round)) continue;
    // Strictly earlier only: on a tie the older timer, met first, wins.
    if (!earliest || timer->dueMicros() < earliest->dueMicros()) earliest = timer;
  }
  return earliest;
}

// Clears the flag also when a callback throws, so a later advance() is not refused.
struct AdvancingScope {
  explicit AdvancingScope(Core &c) : core(c) { core.advancing = true; }
  ~AdvancingScope() { core.advancing = false; }
  Core &core;
};

}  // namespace

}  // namespace fake_timer_detail

FakeTimerFactory::FakeTimerFactory(FakeClock &clock) : core_(std::make_shared<fake_timer_detail::Core>(clock)) {}

FakeTimerFactory::~FakeTimerFactory() = default;

std::unique_ptr<Timer> FakeTimerFactory::createTimer(TimerKind kind, Timer::Callback callback) {
  return std::make_unique<fake_timer_detail::FakeTimer>(core_, kind, std::move(callback));
}

void FakeTimerFactory::advance(std::chrono::microseconds duration) {
  using namespace fake_timer_detail;
  if (core_->advancing) throw StateError("FakeTimerFactory::advance called from inside a timer callback");
  if (duration.count() < 0) throw StateError("FakeTimerFactory::advance called with a negative duration");
  const AdvancingScope scope(*core_);
  const quint64 round = ++core_->advanceRound;
  const qint64 target = core_->elapsedMicros + duration.count();
  // Searches the list afresh each turn, because the callback may have added, restarted, stopped or
  // destroyed timers.
  while (FakeTimer *timer = earliestDueTimer(*core_, target, round)) {
    moveFakeTimeTo(*core_, timer->dueMicros());
    const auto callback = timer->beginFiring(round);
    (*callback)();  // `timer` may be gone from here on
  }
  // Covers the time left after the last firing, or the whole duration when nothing was due.
  moveFakeTimeTo(*core_, target);
}

int FakeTimerFactory::pendingTimerCount() const {
  return static_cast<int>(std::count_if(core_->timers.begin(), core_->timers.end(),
                                        [](const fake_timer_detail::FakeTimer *t) { return t->isActive(); }));
}

std::optional<qint64> FakeTimerFactory::nextDueMicros() const {
  std::optional<qint64> earliest;
  for (const auto *timer : core_->timers) {
    if (!timer->isActive()) continue;
    if (!earliest || timer->dueMicros() < *earliest) earliest = timer->dueMicros();
  }
  if (!earliest) return std::nullopt;
  // Turns a due time into a clock reading: with 900 ms elapsed and a timer due at 1200, the answer
  // is the clock's present reading plus 300 ms.
  return core_->clock->nowMicros() + (*earliest - core_->elapsedMicros);
}

}  // namespace tavro::test
