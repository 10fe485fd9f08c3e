// The signed-in user's authenticator-app second factor: whether it is on, enrolling a new secret, turning it
// on with a first code and off again. Errors are the API client's, handed on unchanged.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

struct TwoFactorInit {
  QString secret;      // never empty
  QString otpauthUrl;  // the enrolment link an authenticator app reads
  bool operator==(const TwoFactorInit &) const = default;
};

template <class T>
using TwoFactorResult = Result<T, AuthApiError>;

class TwoFactorClient {
 public:
  explicit TwoFactorClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/auth/me": whether "two_factor_enabled" is true.
  QCoro::Task<TwoFactorResult<bool>> fetchStatus() const;
  // POST "/api/auth/2fa/init". An answer without a secret and link is a server error (500).
  QCoro::Task<TwoFactorResult<TwoFactorInit>> init() const;
  // POST "/api/auth/2fa/enable" with "secret", "code" and, when not empty, "password".
  QCoro::Task<TwoFactorResult<void>> enable(QString code, QString password, QString secret) const;
  // POST "/api/auth/2fa/disable" with "code".
  QCoro::Task<TwoFactorResult<void>> disable(QString code) const;

 private:
  std::shared_ptr<ApiClient> api_;
};

// A wrong code ("invalid_2fa") or no factor to remove ("not_enrolled"): the page says so and stays.
bool isExpectedTwoFactorRejection(const AuthApiError &error);
// The server wants the password again before the change ("reauth_required").
bool isTwoFactorReauthRequired(const AuthApiError &error);

// The active workspace's client, or none without an API client.
extern const Provider<std::shared_ptr<TwoFactorClient>> twoFactorClientProvider;

}  // namespace tavro
