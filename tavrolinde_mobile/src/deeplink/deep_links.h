// Recognising the application links a user may open from a mail: an e-mail verification result and a
// magic sign-in link. Pure functions of the address; nothing is navigated here.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tavro {

enum class VerifyStatus { ok, expired, error };

// None unless the host, or one of the path segments, is "verify-email" (any scheme). Then "status":
// "ok" and "expired" give those; anything else, or no status, gives error.
std::optional<VerifyStatus> parseVerifyDeepLink(const QUrl &uri);

struct MagicLoginLink {
  QString token;
  bool operator==(const MagicLoginLink &) const = default;
};

// A magic sign-in link: https on one of the editions' web-app hosts with the path exactly "/login/magic",
// or an edition's own scheme with the host or a path segment "magic-login"; its trimmed "token" must be
// 16 to 512 of A-Z, a-z, 0-9, "_" and "-".
std::optional<MagicLoginLink> parseMagicLoginDeepLink(const QUrl &uri);

}  // namespace tavro
