// Asks the server to send a workspace owner's verification e-mail again, before anyone is signed in. The
// answer carries the resend budget (how many the server allows, how many are left); a refusal for sending
// too often carries how long to wait, which the caller uses to hold its button back.
#pragma once

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace tavro {

struct ResendVerificationResponse {
  qint64 limit = 0;
  qint64 remaining = 0;
  bool operator==(const ResendVerificationResponse &) const = default;
};

enum class ResendVerificationErrorKind { rateLimited, notFound, server, network };

struct ResendVerificationError {
  ResendVerificationErrorKind kind = ResendVerificationErrorKind::network;
  QString message;
  // Rate-limited only.
  qint64 retryAfterSeconds = 0;
  qint64 limit = 0;
  qint64 remaining = 0;

  QString typeName() const;
  bool operator==(const ResendVerificationError &) const = default;
};

using ResendVerificationResult = Result<ResendVerificationResponse, ResendVerificationError>;

class ResendVerificationClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{8000};

  // For a slug `workerUrlForSlug` accepts; its refusal otherwise. Every workspace is served by the one API
  // origin, so the client sends to `origin` (the build's setting) once the slug has passed.
  static Result<std::shared_ptr<ResendVerificationClient>, InvalidArgument> create(
      const QString &slug, QString origin = apiOrigin(), TimerFactory &timers = systemTimerFactory());

  const QString &slug() const { return slug_; }

  // POST "/api/auth/resend-verification" with "virarozi", the slug trimmed and in lower case. A 2xx answer
  // carries the budget, 429 the wait, another 4xx is an unknown workspace; a redirect (never followed) or a
  // 5xx is a server error. Never throws.
  QCoro::Task<ResendVerificationResult> resend() const;

 private:
  ResendVerificationClient(QString slug, QString origin, TimerFactory &timers)
      : slug_(std::move(slug)), origin_(std::move(origin)), timers_(&timers) {}

  QString slug_;
  QString origin_;
  TimerFactory *timers_;
};

// One client per slug, kept for the life of the program; none for a slug the slug rule refuses.
extern const ProviderFamily<std::shared_ptr<ResendVerificationClient>, QString> resendVerificationClientProvider;

}  // namespace tavro
