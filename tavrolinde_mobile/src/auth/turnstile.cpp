/*
 * Verifies a person by having a browser page call back a server on this device. The server's
 * handler and a timer share one PendingResult, and the first of them to fill it decides what
 * challenge() returns. The server has to listen before the page's address is built, because that
 * address carries its port. A failed bind or browser launch returns at once, without waiting.
 */
#include "tavrolinde_mobile/src/auth/turnstile.h"

#include "tavrolinde_mobile/src/auth/loopback_redirect_server.h"
#include "tavrolinde_mobile/src/auth/pending_result.h"
#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_shared/src/tokens/app_language.h"

#include <QRandomGenerator>
#include <QUrlQuery>

namespace tavro {

LoopbackTurnstileChallenger::LoopbackTurnstileChallenger(OpenInBrowser open, TimerFactory &timers,
                                                         std::chrono::milliseconds timeout)
    : open_(std::move(open)), timers_(timers), timeout_(timeout) {}

QCoro::Task<TurnstileResult> LoopbackTurnstileChallenger::challenge(bool bengali, QString webAppOrigin) {
  // Copies share one state, so what the handler or the timer fills through its own copy is what
  // this coroutine awaits.
  const PendingResult<TurnstileResult> pending;
  const QString state = randomTurnstileState();
  auto server = std::make_unique<LoopbackRedirectServer>([pending, state, bengali](const LoopbackRequest &request) {
    const QString token = request.queryValue(QStringLiteral("token"));
    // A request that fails one of these tests gets a 400 and leaves the result open, so a stray
    // request does not end the wait.
    const bool valid = request.path == QLatin1String("/turnstile") && request.hasQuery(QStringLiteral("state")) &&
                       request.queryValue(QStringLiteral("state")) == state && !token.isEmpty();
    if (!valid) return LoopbackAnswer{400, QByteArrayLiteral("<html><body>Invalid request.</body></html>")};
    pending.complete(TurnstileSuccess{token});
    const QString page = bengali ? QStringLiteral("<html><body>যাচাই সম্পন্ন — অ্যাপে ফিরে যান। এই ট্যাবটি বন্ধ করতে পারেন।</body></html>")
                                 : QStringLiteral("<html><body>Verified — return to the app. You can close this tab.</body></html>");
    return LoopbackAnswer{200, page.toUtf8()};
  });
  if (!server->listen()) {
    co_return TurnstileFailure{QStringLiteral("loopback_bind_failed: ") + server->errorString()};
  }
  QUrl page(webAppOrigin + QStringLiteral("/turnstile-desktop"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("port"), QString::number(server->port()));
  query.addQueryItem(QStringLiteral("state"), state);
  page.setQuery(query);
  if (!open_(page)) {
    server->close();
    co_return TurnstileFailure{QStringLiteral("browser_launch_failed")};
  }
  // Started only after open_ returned true, so the launch itself is not counted. Running out of
  // time counts as cancelled, not as a failure; after a valid callback the timer changes nothing.
  timers_.singleShot(timeout_, server.get(), [pending] { pending.complete(TurnstileCancelled{}); });
  TurnstileResult result = co_await pending;
  // The handler has returned its page by now, as the coroutine resumes outside it, so the server
  // is not closed from within its own callback.
  server->close();
  co_return result;
}

QString randomTurnstileState() {
  static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_");
  QString out;
  // 64 divides the generator's 2^32 values evenly, so each character is equally likely; 32 of them
  // at 6 bits each make 192 random bits.
  for (int i = 0; i < 32; ++i) out += alphabet.at(int(QRandomGenerator::system()->generate() % 64));
  return out;
}

QString webAppOriginFor(BusinessVertical vertical) {
  return QStringLiteral("https://") + webAppDomainFor(businessVerticalWireName(vertical));
}

const Provider<std::shared_ptr<TurnstileChallenger>> turnstileChallengerProvider{
    QStringLiteral("turnstileChallengerProvider"), [](Ref &ref) -> std::shared_ptr<TurnstileChallenger> {
      std::shared_ptr<UrlLauncher> launcher = ref.watch(urlLauncherProvider);
      return std::make_shared<LoopbackTurnstileChallenger>(
          [launcher](const QUrl &url) { return launcher->launch(url); }, *ref.watch(timerFactoryProvider));
    }};

QCoro::Task<TurnstileResult> runTurnstileChallenge(ProviderContainer &container, bool bengali, BusinessVertical vertical) {
  // Held in the coroutine's frame, so the challenger outlives the wait even if the container lets
  // go of it meanwhile.
  std::shared_ptr<TurnstileChallenger> challenger = container.read(turnstileChallengerProvider);
  co_return co_await challenger->challenge(bengali, webAppOriginFor(vertical));
}

QString turnstileFailureMessage(bool bengali, const TurnstileResult &result) {
  if (std::holds_alternative<TurnstileFailure>(result)) {
    return trEnBn(bengali, QStringLiteral("Couldn't complete human verification. Check your connection and try again."),
                  QStringLiteral("মানব যাচাই সম্পন্ন করা যায়নি। আপনার সংযোগ দেখে আবার চেষ্টা করুন।"));
  }
  if (std::holds_alternative<TurnstileCancelled>(result)) {
    return trEnBn(bengali, QStringLiteral("Human verification was cancelled. Tap Sign in to try again."),
                  QStringLiteral("মানব যাচাই বাতিল হয়েছে। আবার চেষ্টা করতে সাইন ইন চাপুন।"));
  }
  return QString();
}

}  // namespace tavro
