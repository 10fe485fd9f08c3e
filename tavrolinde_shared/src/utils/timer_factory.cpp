#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <coroutine>

namespace tavro {

namespace timer_detail {

class SystemTimer final : public Timer {
 public:
  SystemTimer(TimerKind kind, Callback callback)
      : callback_(std::make_shared<Callback>(std::move(callback))), timer_(new QTimer) {
    timer_->setTimerType(Qt::PreciseTimer);
    timer_->setSingleShot(kind == TimerKind::SingleShot);
    QObject::connect(timer_, &QTimer::timeout, timer_, [this] { fire(); });
  }

  ~SystemTimer() override {
    timer_->stop();
    QObject::disconnect(timer_, nullptr, nullptr, nullptr);
    if (destroyedWhileFiring_) {
      // Destroyed from inside its own callback: the QTimer is still emitting, so it goes once control is
      // back in the event loop.
      *destroyedWhileFiring_ = true;
      timer_->deleteLater();
    } else {
      delete timer_;
    }
  }

  void start(std::chrono::milliseconds interval) override {
    timer_->start(std::max(interval, std::chrono::milliseconds(0)));
  }
  void stop() override { timer_->stop(); }
  bool isActive() const override { return timer_->isActive(); }

 private:
  void fire() {
    // The callback may destroy this timer: keep the callable alive and learn of the destruction through a
    // flag on the stack. A nested event loop inside the callback may fire the timer again, hence the chain.
    const auto callback = callback_;
    bool destroyed = false;
    bool *const outer = std::exchange(destroyedWhileFiring_, &destroyed);
    (*callback)();
    if (destroyed) {
      if (outer) *outer = true;
      return;
    }
    destroyedWhileFiring_ = outer;
  }

  std::shared_ptr<Callback> callback_;
  QTimer *timer_;
  bool *destroyedWhileFiring_ = nullptr;
};

class DelayAwaiter {
 public:
  DelayAwaiter(TimerFactory &factory, std::chrono::milliseconds duration)
      : factory_(factory), duration_(duration) {}

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting) {
    timer_ = factory_.createTimer(TimerKind::SingleShot, [awaiting] { awaiting.resume(); });
    timer_->start(duration_);
  }
  void await_resume() const noexcept {}

 private:
  TimerFactory &factory_;
  std::chrono::milliseconds duration_;
  std::unique_ptr<Timer> timer_;
};

// Owns a context-bound single-shot timer; as a child of the context it dies with it, and the timer with it.
class ContextTimerHolder final : public QObject {
 public:
  explicit ContextTimerHolder(QObject *context) : QObject(context) {}
  std::unique_ptr<Timer> timer;
};

}  // namespace timer_detail

QCoro::Task<void> TimerFactory::delay(std::chrono::milliseconds duration) {
  co_await timer_detail::DelayAwaiter(*this, duration);
}

void TimerFactory::singleShot(std::chrono::milliseconds duration, QObject *context, Timer::Callback callback) {
  auto *holder = new timer_detail::ContextTimerHolder(context);
  holder->timer = createTimer(TimerKind::SingleShot,
                              [guard = QPointer<timer_detail::ContextTimerHolder>(holder),
                               callback = std::move(callback)] {
                                // The callback may itself destroy the context, and the holder with it.
                                const QPointer<timer_detail::ContextTimerHolder> self = guard;
                                callback();
                                delete self.data();
                              });
  holder->timer->start(duration);
}

std::unique_ptr<Timer> SystemTimerFactory::createTimer(TimerKind kind, Timer::Callback callback) {
  return std::make_unique<timer_detail::SystemTimer>(kind, std::move(callback));
}

TimerFactory &systemTimerFactory() {
  static SystemTimerFactory factory;
  return factory;
}

}  // namespace tavro
