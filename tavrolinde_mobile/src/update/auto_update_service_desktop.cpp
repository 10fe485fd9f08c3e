#include "tavrolinde_mobile/src/update/auto_update_service_desktop.h"

#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QPointer>

#include <coroutine>
#include <exception>
#include <optional>
#include <vector>

namespace tavro {

using namespace std::chrono_literals;

namespace {

// The display version, else the version, else "unknown".
QString appcastVersionOf(const AppcastItem &item) {
  for (const std::optional<QString> &candidate : {item.displayVersion, item.version}) {
    if (candidate && !trimText(*candidate).isEmpty()) return *candidate;
  }
  return QStringLiteral("unknown");
}

}  // namespace

// A manual check waiting for its result: completed once, by the library's report, a failed request, the
// probe or the watchdog, whichever comes first; every awaiter then resumes with that result.
struct AutoUpdateServiceDesktop::InFlightCheck {
  std::optional<UpdateCheckResult> result;
  std::vector<std::coroutine_handle<>> waiters;

  void complete(UpdateCheckResult value) {
    if (result) return;
    result = value;
    for (const std::coroutine_handle<> waiter : std::exchange(waiters, {})) waiter.resume();
  }

  struct Awaiter {
    InFlightCheck &check;
    bool await_ready() const noexcept { return check.result.has_value(); }
    void await_suspend(std::coroutine_handle<> waiting) { check.waiters.push_back(waiting); }
    UpdateCheckResult await_resume() const { return *check.result; }
  };
  Awaiter operator co_await() { return Awaiter{*this}; }
};

// What the library reports, turned into events and the in-flight check's result.
class AutoUpdateServiceDesktop::Listener final : public DesktopUpdaterListener {
 public:
  explicit Listener(AutoUpdateServiceDesktop &service) : service_(service) {}

  void onUpdaterError(const std::optional<QString> &message) override {
    if (message && isNoUpdateStatus(*message)) {
      service_.completeInFlight(UpdateCheckResult::upToDate);
      return;
    }
    service_.report(UpdateEvent::error(message.value_or(QStringLiteral("unknown updater error"))));
    service_.completeInFlight(UpdateCheckResult::checkFailed);
  }
  void onCheckingForUpdate() override { service_.report(UpdateEvent::checkStarted()); }
  void onUpdateAvailable(const AppcastItem &item) override {
    service_.report(UpdateEvent::available(appcastVersionOf(item), item.description));
    service_.completeInFlight(UpdateCheckResult::available);
  }
  void onUpdateNotAvailable(const std::optional<QString> &error) override {
    if (error && !isNoUpdateStatus(*error)) {
      service_.report(UpdateEvent::error(*error));
      service_.completeInFlight(UpdateCheckResult::checkFailed);
      return;
    }
    service_.completeInFlight(UpdateCheckResult::upToDate);
  }
  void onUpdateDownloaded(const AppcastItem &item) override {
    service_.report(UpdateEvent::downloaded(appcastVersionOf(item)));
  }
  void onBeforeQuitForUpdate() override { service_.report(UpdateEvent::installReady()); }

 private:
  AutoUpdateServiceDesktop &service_;
};

QCoro::Task<FeedReachability> httpFeedReachable(TimerFactory *timers, QUrl url) {
  // A transport of its own, dropped at the end: its connections close with it.
  HttpTransport transport(*timers);
  HttpRequest request;
  request.url = std::move(url);
  request.timeouts.connect = 6s;
  request.timeouts.send = 6s;
  request.timeouts.receive = 8s;
  request.maxBodyBytes = 16 * 1024 * 1024;
  const HttpResult answer = co_await transport.send(std::move(request));
  if (answer.isErr()) co_return FeedReachability::unknown;
  const int status = answer.value().status;
  co_return status >= 200 && status <= 299 ? FeedReachability::reachable : FeedReachability::notReachable;
}

AutoUpdateServiceDesktop::AutoUpdateServiceDesktop(std::shared_ptr<DesktopUpdaterLibrary> library, QString updateOrigin,
                                                   TimerFactory *timers, FeedProbe probe)
    : library_(std::move(library)), updateOrigin_(std::move(updateOrigin)), timers_(timers), probe_(std::move(probe)) {
  if (!probe_) {
    probe_ = [timers = timers_](QUrl url) { return httpFeedReachable(timers, std::move(url)); };
  }
}

AutoUpdateServiceDesktop::~AutoUpdateServiceDesktop() { dispose(); }

QString AutoUpdateServiceDesktop::feedUrl() const {
  QString origin = updateOrigin_;
  while (origin.endsWith(QLatin1Char('/'))) origin.chop(1);
  return origin + QStringLiteral("/virarozi/windows/") + channel_ + QStringLiteral("/appcast.xml?integrity=v1");
}

QCoro::Task<void> AutoUpdateServiceDesktop::init(QString) {
  if (disposed_) throw StateError("AutoUpdateServiceDesktop.init called after dispose().");
  if (initialised_) co_return;
  channel_ = QStringLiteral("stable");
  library_->setFeedUrl(feedUrl());
  library_->setScheduledCheckInterval(kCheckIntervalSeconds);
  listener_ = std::make_unique<Listener>(*this);
  library_->addListener(listener_.get());
  initialised_ = true;
  launchTimer_ = timers_->createTimer(TimerKind::SingleShot, [this] { launchCheck(); });
  launchTimer_->start(kLaunchDelay);
}

void AutoUpdateServiceDesktop::launchCheck() {
  if (disposed_ || !initialised_) return;
  const QPointer<AutoUpdateServiceDesktop> alive(this);
  const std::shared_ptr<DesktopUpdaterLibrary> library = library_;
  fireAndForget([](QPointer<AutoUpdateServiceDesktop> service, std::shared_ptr<DesktopUpdaterLibrary> lib) -> QCoro::Task<void> {
    std::exception_ptr failure;
    try {
      co_await lib->checkForUpdates(true);
    } catch (...) {
      failure = std::current_exception();
    }
    if (failure && service) service->report(UpdateEvent::error(describeException(failure)));
  }(alive, library), QStringLiteral("auto_update.launch_check"));
}

QCoro::Task<UpdateCheckResult> AutoUpdateServiceDesktop::checkNow() {
  if (disposed_ || !initialised_) co_return UpdateCheckResult::notSupported;
  co_return co_await check_.run([this] { return runCheck(); });
}

QCoro::Task<UpdateCheckResult> AutoUpdateServiceDesktop::runCheck() {
  const QPointer<AutoUpdateServiceDesktop> alive(this);
  const auto check = std::make_shared<InFlightCheck>();
  inFlight_ = check;
  report(UpdateEvent::checkStarted());
  const FeedProbe probe = probe_;
  const FeedReachability reach = co_await probe(QUrl(feedUrl()));
  if (!alive) co_return UpdateCheckResult::checkFailed;
  if (reach != FeedReachability::reachable) {
    if (inFlight_ == check) inFlight_.reset();
    if (reach == FeedReachability::unknown) report(UpdateEvent::error(QStringLiteral("update feed unreachable (offline?)")));
    check->complete(reach == FeedReachability::notReachable ? UpdateCheckResult::feedUnavailable
                                                            : UpdateCheckResult::checkFailed);
    co_return *check->result;
  }
  std::exception_ptr failure;
  try {
    const std::shared_ptr<DesktopUpdaterLibrary> library = library_;
    co_await library->checkForUpdates(false);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return check->result.value_or(UpdateCheckResult::checkFailed);
  if (failure) {
    report(UpdateEvent::error(describeException(failure)));
    if (inFlight_ == check) inFlight_.reset();
    check->complete(UpdateCheckResult::checkFailed);
    co_return *check->result;
  }
  if (!check->result) {
    // The watchdog outlives dispose: a check in flight then still ends.
    const std::weak_ptr<InFlightCheck> weak = check;
    watchdog_ = timers_->createTimer(TimerKind::SingleShot, [this, weak] {
      const std::shared_ptr<InFlightCheck> waiting = weak.lock();
      if (!waiting || waiting->result) return;
      if (inFlight_ == waiting) inFlight_.reset();
      waiting->complete(UpdateCheckResult::checkFailed);
    });
    watchdog_->start(kManualCheckLimit);
  }
  // Held here, so that the check outlives its slot until it completes.
  co_return co_await *check;
}

void AutoUpdateServiceDesktop::completeInFlight(UpdateCheckResult result) {
  const std::shared_ptr<InFlightCheck> check = std::exchange(inFlight_, nullptr);
  if (check) check->complete(result);
}

void AutoUpdateServiceDesktop::report(UpdateEvent event) {
  if (!disposed_) publish(std::move(event));
}

void AutoUpdateServiceDesktop::dispose() {
  if (disposed_) return;
  disposed_ = true;
  if (listener_) {
    library_->removeListener(listener_.get());
    listener_.reset();
  }
  launchTimer_.reset();
}

}  // namespace tavro
