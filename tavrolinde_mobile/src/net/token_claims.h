// The few claims the program reads from its own bearer tokens (JSON Web Tokens) to decide things locally:
// whether a stored session can be restored, which tenant a token belongs to, when a device token expires.
// The signature is not checked here; the server checks every token it receives.
#pragma once

#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>

#include <optional>

namespace tavro {

struct JwtClaims {
  std::optional<QString> sub;         // "sub": the user id
  std::optional<QString> viraroziId;  // "virarozi_id": the tenant (workspace) id
  std::optional<QString> role;        // "role"
  std::optional<QString> email;       // "email"
  std::optional<qint64> exp;          // "exp": seconds since the epoch

  // Both the user and the tenant are known.
  bool isUsable() const { return sub.has_value() && viraroziId.has_value(); }
  // Without "exp" a token counts as expired; otherwise from the second `exp` on (whole seconds, UTC).
  bool isExpired(const Clock &clock = systemClock()) const;

  bool operator==(const JwtClaims &) const = default;
};

// The token's payload object: exactly three parts separated by ".", the second one base64url (padding
// optional) holding UTF-8 JSON text of an object. Anything else gives nothing.
std::optional<Json> decodeJwtPayload(const QString &token);

// "exp" of a payload: an integer as it is, a real truncated toward zero, a text of a whole number parsed;
// anything else gives nothing.
std::optional<qint64> jwtExpSeconds(const Json &payload);

// The claims of a token, or nothing when its payload cannot be decoded. A text claim is kept only when it is
// a non-empty text.
std::optional<JwtClaims> decodeJwtClaims(const QString &token);

}  // namespace tavro
