// The program's self-update over the desktop updater library (platform/desktop_updater.h): the library is
// pointed at the "stable" appcast feed of the update origin and checks every 6 hours on its own; one check
// runs 8 seconds after `init`; a manual check first probes the feed, then asks the library and answers
// with a definite result (or `checkFailed` after 30 seconds of silence). Everything the library reports
// becomes one stream of UpdateEvent.
#pragma once

#include "platform/auto_update.h"
#include "platform/desktop_updater.h"
#include "tavrolinde_shared/src/utils/shared_task.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>

namespace tavro {

enum class FeedReachability { reachable, notReachable, unknown };

// GET `url` within a 6-second connect and an 8-second wait for the answer, on `timers`: a 2xx status is
// reachable, any other status not reachable, a failure or a time-out unknown. The body is dropped.
QCoro::Task<FeedReachability> httpFeedReachable(TimerFactory *timers, QUrl url);

class AutoUpdateServiceDesktop final : public AutoUpdateService {
  Q_OBJECT
 public:
  static constexpr int kCheckIntervalSeconds = 21600;
  static constexpr std::chrono::seconds kLaunchDelay{8};
  static constexpr std::chrono::seconds kManualCheckLimit{30};

  using FeedProbe = std::function<QCoro::Task<FeedReachability>(QUrl)>;

  // `updateOrigin` is the feed's host ("https://updates.example"); an empty `probe` uses httpFeedReachable.
  AutoUpdateServiceDesktop(std::shared_ptr<DesktopUpdaterLibrary> library, QString updateOrigin, TimerFactory *timers,
                           FeedProbe probe = {});
  ~AutoUpdateServiceDesktop() override;

  bool isSupported() const override { return true; }
  // Always the "stable" channel. Throws StateError after dispose.
  QCoro::Task<void> init(QString channel) override;
  QCoro::Task<UpdateCheckResult> checkNow() override;
  void dispose() override;

  // The update origin, "/virarozi/windows/stable/appcast.xml?integrity=v1".
  QString feedUrl() const;
  bool initialised() const { return initialised_; }

  struct InFlightCheck;
  class Listener;

 private:
  QCoro::Task<UpdateCheckResult> runCheck();
  void launchCheck();
  // Emits `event` while the stream is open.
  void report(UpdateEvent event);
  // Takes the in-flight check and completes it with `result` unless it is complete already.
  void completeInFlight(UpdateCheckResult result);

  std::shared_ptr<DesktopUpdaterLibrary> library_;
  QString updateOrigin_;
  TimerFactory *timers_;
  FeedProbe probe_;
  QString channel_ = QStringLiteral("stable");
  bool initialised_ = false;
  std::unique_ptr<Listener> listener_;
  std::shared_ptr<InFlightCheck> inFlight_;
  SharedTask<UpdateCheckResult> check_;
  std::unique_ptr<Timer> launchTimer_;
  std::unique_ptr<Timer> watchdog_;
};

}  // namespace tavro
