// The state behind the install-notice banner: whether to tell the user something about how the program
// was installed (a fresh install, or a copy run from where updates cannot write), and the value shown with it. Where the program runs from is
// not known on this platform, so no notice is raised; the controller still keeps the whole mechanism a
// notice needs (the auto-hide timer, dismissal, the ready signal once restoring has ended).
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QFuture>
#include <QPromise>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tavro {

// Where the running program was installed from; `unknown` when the platform cannot tell.
enum class InstallLocation { unknown, perUser, perMachine, portable };

// Always `unknown` on this platform.
InstallLocation detectInstallLocation();

// `none` shows nothing; every other kind is shown by the banner. `runningFromDiskImage` and
// `runningFromTemporaryCopy` warn that the program sits where its updates cannot install.
enum class InstallNoticeKind { none, installed, runningFromDiskImage, runningFromTemporaryCopy };

struct InstallNoticeState {
  InstallNoticeKind kind = InstallNoticeKind::none;
  // Shown with the notice (a version, say).
  std::optional<QString> value;

  bool operator==(const InstallNoticeState &) const = default;
};

class InstallNoticeController final : public StateNotifier<InstallNoticeState> {
 public:
  using VersionReader = std::function<std::optional<QString>()>;

  // An empty version reader reads the running build's version (QCoreApplication::applicationVersion).
  InstallNoticeController(std::shared_ptr<SecureStore> store, TimerFactory *timers, VersionReader packageVersion = {});
  ~InstallNoticeController() override;

  // Completed once restoring has ended.
  QFuture<void> ready() const { return readyFuture_; }
  bool isReady() const { return readyFuture_.isFinished(); }

  std::chrono::milliseconds autoHideDelay() const { return autoHideDelay_; }
  InstallLocation installLocation() const { return installLocation_; }
  // The running build's version; none when it is empty or cannot be read.
  std::optional<QString> packageVersion() const;

  // Raises a notice that hides itself after the auto-hide delay unless dismissed first.
  void show(InstallNoticeKind kind, std::optional<QString> value = std::nullopt);
  // Hides the notice and cancels a pending auto-hide; on a hidden notice it only cancels the timer.
  void dismiss();
  // Cancels the timer; the provider calls it when it lets the controller go.
  void dispose();
  bool autoHidePending() const { return autoHide_ && autoHide_->isActive(); }

  // Restores what there is to restore (nothing yet on this platform) and completes the ready signal. The
  // provider starts it once.
  void hydrate();

 private:
  void markReady();
  void cancelTimer();

  QPromise<void> readyPromise_;
  QFuture<void> readyFuture_;
  bool readyMarked_ = false;
  std::chrono::milliseconds autoHideDelay_{8000};
  InstallLocation installLocation_ = InstallLocation::unknown;
  std::shared_ptr<SecureStore> store_;
  TimerFactory *timers_;
  VersionReader packageVersion_;
  std::unique_ptr<Timer> autoHide_;
};

// Never disposed.
extern const StateNotifierProvider<InstallNoticeController> installNoticeControllerProvider;

}  // namespace tavro
