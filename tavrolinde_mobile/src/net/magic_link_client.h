// Signing in by a one-time link sent by e-mail: asking for the link, and redeeming the link's token (with
// the authenticator code when the account has a second factor). Neither operation fails: every error of the
// API client becomes an outcome the sign-in screens act on.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class MagicRequestOutcome { accepted, turnstileRequired, failed };

enum class MagicConsumeKind { success, twoFactorRequired, invalid2fa, invalidToken, tenantClosed, error };

struct MagicConsumeOutcome {
  MagicConsumeKind kind = MagicConsumeKind::error;
  Json data;        // success: the sign-in answer the session adopts
  QString message;  // invalid2fa, tenantClosed and error

  static MagicConsumeOutcome success(Json data) { return {MagicConsumeKind::success, std::move(data), {}}; }
  static MagicConsumeOutcome of(MagicConsumeKind kind, QString message = {}) { return {kind, Json(), std::move(message)}; }

  // "MagicConsumeSuccess", "MagicConsume2faRequired", ...
  QString typeName() const;
  bool operator==(const MagicConsumeOutcome &) const = default;
};

// The outcome of a failed redemption, by the API client's error and its code (compared exactly).
MagicConsumeOutcome magicConsumeOutcomeFor(const AuthApiError &error);

class MagicLinkClient {
 public:
  // An empty slug: no workspace is named (the signed-out client).
  MagicLinkClient(std::shared_ptr<ApiClient> api, QString slug) : api_(std::move(api)), slug_(std::move(slug)) {}

  const std::shared_ptr<ApiClient> &api() const { return api_; }
  const QString &slug() const { return slug_; }

  // POST "/api/auth/magic-link/request" with "email", "virarozi" (when a slug is set), "source" "app" and
  // "turnstile_token" (when a non-empty token is given).
  QCoro::Task<MagicRequestOutcome> request(QString email, std::optional<QString> turnstileToken = std::nullopt) const;
  // POST "/api/auth/magic-link/consume" with "token", "virarozi" (when a slug is set), "totp" (when a
  // non-empty code is given) and "app_vertical".
  QCoro::Task<MagicConsumeOutcome> consume(QString token, std::optional<QString> totp = std::nullopt) const;

 private:
  std::shared_ptr<ApiClient> api_;
  QString slug_;
};

}  // namespace tavro
