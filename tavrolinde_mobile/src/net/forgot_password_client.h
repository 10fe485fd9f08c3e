// Asking for a password-reset e-mail without a sign-in. The answer may carry the reset budget (how many
// e-mails the server allows, how many are left). No bearer token; nothing is retried.
#pragma once

#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

struct ForgotPasswordResponse {
  std::optional<qint64> limit;
  std::optional<qint64> remaining;
  bool operator==(const ForgotPasswordResponse &) const = default;
};

enum class ForgotPasswordErrorKind { notFound, server, network };

struct ForgotPasswordError {
  ForgotPasswordErrorKind kind = ForgotPasswordErrorKind::network;
  QString message;
  // The HTTP status of a refusal by status; none otherwise. A 429 asks to wait, it does not say that the
  // workspace is unknown.
  std::optional<int> status;

  QString typeName() const;
  bool operator==(const ForgotPasswordError &) const = default;
};

using ForgotPasswordResult = Result<ForgotPasswordResponse, ForgotPasswordError>;

class ForgotPasswordClient {
 public:
  static constexpr std::chrono::milliseconds kTimeout{8000};

  // For a slug `workerUrlForSlug` accepts; its refusal otherwise. Every workspace is served by the one API
  // origin, so the client sends to `origin` (the build's setting) once the slug has passed.
  static Result<std::shared_ptr<ForgotPasswordClient>, InvalidArgument> create(
      const QString &slug, QString origin = apiOrigin(), TimerFactory &timers = systemTimerFactory());

  // POST "/api/auth/forgot-password" with "slug" and "email", each trimmed and in lower case. Never throws.
  QCoro::Task<ForgotPasswordResult> requestReset(QString email, QString slug) const;

 private:
  ForgotPasswordClient(QString origin, TimerFactory &timers) : origin_(std::move(origin)), timers_(&timers) {}

  QString origin_;
  TimerFactory *timers_;
};

// One client per slug, kept for the life of the program; none for a slug the slug rule refuses.
extern const ProviderFamily<std::shared_ptr<ForgotPasswordClient>, QString> forgotPasswordClientProvider;

}  // namespace tavro
