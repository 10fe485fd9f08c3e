// The errors of the staff accounts' endpoints, for the pages that only show them.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"

#include <QString>

#include <optional>

namespace tavro {

enum class UsersErrorKind {
  unauthorized,
  notFound,
  forbidden,
  validation,
  server,
  inviteRateLimited,
  inviteUserInactive,
  inviteAlreadyAccepted,
  inviteTimeout,
};

struct UsersError {
  UsersErrorKind kind = UsersErrorKind::server;
  QString message;
  QString code;  // validation refusals ("weak_pin", ...)
  // inviteRateLimited: whole seconds to wait, when the server said.
  std::optional<qint64> retryAfterSeconds = std::nullopt;
  // The API client's error this one was made from, with its details (a refusal names the permission it
  // wanted there); none for the client's own refusals.
  std::optional<AuthApiError> cause = std::nullopt;

  // "UsersUnauthorizedError", "UsersNotFoundError", ..., "UsersInviteTimeoutError".
  QString typeName() const;
  bool operator==(const UsersError &) const = default;
};
using UsersClientError = UsersError;

}  // namespace tavro
