/*
 * Shows one install notice at a time and takes it down again by timer. show replaces the state and
 * starts a single-shot timer; that timer or dismiss puts the empty state back. The ready signal
 * runs apart from this: the provider calls hydrate right after building the controller, which
 * completes it, and the destructor completes it for a controller that was never hydrated.
 */
#include "tavrolinde_mobile/src/state/install_notice.h"

#include "tavrolinde_mobile/src/services/app_services.h"

#include <QCoreApplication>

namespace tavro {

InstallLocation detectInstallLocation() { return InstallLocation::unknown; }

InstallNoticeController::InstallNoticeController(std::shared_ptr<SecureStore> store, TimerFactory *timers,
                                                 VersionReader packageVersion)
    : StateNotifier(InstallNoticeState{}),
      store_(std::move(store)),
      timers_(timers ? timers : &systemTimerFactory()),
      packageVersion_(std::move(packageVersion)) {
  readyFuture_ = readyPromise_.future();
  readyPromise_.start();
  // Detected, but nothing is decided from it yet: every location is treated as unknown.
  (void)detectInstallLocation();
  installLocation_ = InstallLocation::unknown;
}

InstallNoticeController::~InstallNoticeController() {
  cancelTimer();
  markReady();
}

std::optional<QString> InstallNoticeController::packageVersion() const {
  const QString version = packageVersion_ ? packageVersion_().value_or(QString())
                                          : QCoreApplication::applicationVersion();
  // Trimming serves the blank test only: " 2.1" is returned with its space.
  if (version.trimmed().isEmpty()) return std::nullopt;
  return version;
}

void InstallNoticeController::hydrate() { markReady(); }

void InstallNoticeController::markReady() {
  // hydrate and the destructor both come through here, and the flag lets only the first of them
  // finish the promise.
  if (readyMarked_) return;
  readyMarked_ = true;
  readyPromise_.finish();
}

void InstallNoticeController::show(InstallNoticeKind kind, std::optional<QString> value) {
  if (!mounted()) return;
  // The old timer goes first, or it would hide the new notice early: with notices shown at 0 s and
  // 5 s, the second would vanish at 8 s instead of 13 s.
  cancelTimer();
  setState(InstallNoticeState{kind, std::move(value)});
  if (kind == InstallNoticeKind::none) return;
  autoHide_ = timers_->createTimer(TimerKind::SingleShot, [this] {
    if (mounted() && state().kind != InstallNoticeKind::none) setState(InstallNoticeState{});
  });
  autoHide_->start(autoHideDelay_);
}

void InstallNoticeController::dismiss() {
  cancelTimer();
  if (mounted() && state().kind != InstallNoticeKind::none) setState(InstallNoticeState{});
}

void InstallNoticeController::dispose() { cancelTimer(); }

void InstallNoticeController::cancelTimer() {
  if (!autoHide_) return;
  autoHide_->stop();
  autoHide_.reset();
}

const StateNotifierProvider<InstallNoticeController> installNoticeControllerProvider{
    QStringLiteral("installNoticeControllerProvider"), [](Ref &ref) {
      auto controller =
          std::make_shared<InstallNoticeController>(ref.watch(secureStoreProvider), ref.watch(timerFactoryProvider));
      // The callback holds a weak pointer so that registering it does not itself keep the
      // controller alive.
      ref.onDispose([weak = std::weak_ptr<InstallNoticeController>(controller)] {
        if (const auto live = weak.lock()) live->dispose();
      });
      controller->hydrate();
      return controller;
    }};

}  // namespace tavro
