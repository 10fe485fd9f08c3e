// Human verification through the browser: the web app's check page is opened with the port of a loopback
// server and a random state; after the check the browser calls back "/turnstile" with that state and the
// token, which the caller then sends with its one repeated request.
#pragma once

#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tavro {

struct TurnstileSuccess {
  QString token;
  bool operator==(const TurnstileSuccess &) const = default;
};
// `reason` is for diagnostics only ("browser_launch_failed", "loopback_bind_failed: ..."); none when a
// caller made the failure only to word a refusal.
struct TurnstileFailure {
  std::optional<QString> reason;
  bool operator==(const TurnstileFailure &) const = default;
};
struct TurnstileCancelled {
  bool operator==(const TurnstileCancelled &) const = default;
};
using TurnstileResult = std::variant<TurnstileSuccess, TurnstileFailure, TurnstileCancelled>;

class TurnstileChallenger {
 public:
  virtual ~TurnstileChallenger() = default;
  virtual QCoro::Task<TurnstileResult> challenge(bool bengali, QString webAppOrigin) = 0;
};

class LoopbackTurnstileChallenger final : public TurnstileChallenger {
 public:
  static constexpr std::chrono::seconds kDefaultTimeout{180};

  using OpenInBrowser = std::function<bool(const QUrl &)>;
  LoopbackTurnstileChallenger(OpenInBrowser open, TimerFactory &timers,
                              std::chrono::milliseconds timeout = kDefaultTimeout);

  QCoro::Task<TurnstileResult> challenge(bool bengali, QString webAppOrigin) override;

 private:
  OpenInBrowser open_;
  TimerFactory &timers_;
  std::chrono::milliseconds timeout_;
};

// 32 characters of A-Z, a-z, 0-9, "-" and "_", from the system's secure random source.
QString randomTurnstileState();

// The web app's origin for a vertical ("https://" and its domain).
QString webAppOriginFor(BusinessVertical vertical);

// The loopback challenger over the URL launcher, waiting 180 seconds on the injected timers.
extern const Provider<std::shared_ptr<TurnstileChallenger>> turnstileChallengerProvider;

// Runs one challenge for the vertical's web app, with the pages in Bengali when `bengali`.
QCoro::Task<TurnstileResult> runTurnstileChallenge(ProviderContainer &container, bool bengali, BusinessVertical vertical);

// What a screen shows for an unsuccessful result, in Bengali when `bengali`; empty for a success.
QString turnstileFailureMessage(bool bengali, const TurnstileResult &result);

}  // namespace tavro
