// The signed-in user proves, to the server, that they are who the session says: their account password
// (and, for an account with two-factor, the authenticator code) through the sign-in check. Nothing of the
// session changes: no token is stored, no state is set, a refusal signs nobody out, and the session the
// check itself opened at the server is signed out once its answer is read. For what must not yield to a PIN
// the device cannot check (leaving inspector mode).
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

enum class PasswordCheckOutcome {
  confirmed,      // the server took the password (and code) of the signed-in user
  wrongPassword,  // refused: wrong password
  codeNeeded,     // the password is not enough: the account asks for its authenticator code
  wrongCode,      // the authenticator code was refused
  offline,        // the server could not be reached (or took too long): nothing was checked
  failed,         // anything else: no user signed in, no workspace, a server fault, another user's answer
};

struct PasswordCheck {
  PasswordCheckOutcome outcome = PasswordCheckOutcome::failed;
  QString serverMessage;  // the server's own words, when it refused
};

// The answer's text for the person, in English or Bengali.
QString passwordCheckText(const PasswordCheck &check, bool bengali);

QCoro::Task<PasswordCheck> checkOwnPassword(ProviderContainer &container, QString password,
                                            std::optional<QString> code = std::nullopt);

}  // namespace tavro
