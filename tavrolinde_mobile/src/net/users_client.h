// The users endpoints: the workspace's staff accounts, invitation resends, the managers who may approve a
// cashier's override, the signed-in operator's own manager PIN and another user's PIN reset. Every failure
// comes back as a UsersError; nothing falls back to the sample users (users_mock.h) while signed in.
#pragma once

#include "tavrolinde_mobile/src/net/users_error.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/net/users_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class UsersClient {
 public:
  explicit UsersClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/users" with "page" 1, "limit" and, when given, "status" and "role" (their wire names).
  QCoro::Task<Result<UsersPage, UsersError>> listUsers(int limit, std::optional<UserStatus> status = std::nullopt,
                                                       std::optional<UserRole> role = std::nullopt);
  // GET "/api/users/<id>", the id as one encoded path segment (an id that cannot be one is refused before
  // any request, as validation "invalid_id").
  QCoro::Task<Result<User, UsersError>> getUser(QString id);
  // POST "/api/users/<id>/invite/resend" with {}, one attempt only: the server may have sent the e-mail.
  QCoro::Task<Result<InviteResendResult, UsersError>> resendInvite(QString id);

  // POST "/api/users/me/pin" with "pin" and, only when given, "current_pin". Not retried.
  QCoro::Task<Result<bool, UsersError>> setOwnPin(QString pin, std::optional<QString> currentPin = std::nullopt);
  // GET "/api/users/override-managers": the objects of the answer's "managers" list, in order.
  QCoro::Task<Result<QList<OverrideManager>, UsersError>> listOverrideManagers();
  // POST "/api/users/<id>/pin/reset" without a body: the new PIN, for the caller to show once.
  QCoro::Task<Result<QString, UsersError>> resetPin(QString id);

  // GET "/api/users/pharmacists": the shop's active members who hold the pharmacist role with a grade, as the
  // counter may read them (a cashier cannot read the staff records themselves).
  QCoro::Task<Result<QList<User>, UsersError>> listPharmacists();
  // POST "/api/users/pharmacists/check-pin" with "user_id" and "manager_pin_hash" (the attestation of their
  // PIN): their record with its grade when the PIN is theirs; refused otherwise ("invalid_pin",
  // "pin_not_set", "not_a_pharmacist", "user_inactive", "too_many_attempts"). One attempt: never retried.
  QCoro::Task<Result<User, UsersError>> checkPharmacistPin(QString userId, QString pinHash);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None while there is no API client (nobody signed in).
extern const Provider<std::shared_ptr<UsersClient>> usersClientProvider;

}  // namespace tavro
