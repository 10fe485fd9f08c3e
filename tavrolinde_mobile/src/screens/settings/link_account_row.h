// Outside sign-in accounts (Google, Apple) linked to the signed-in user: which are linked, with their
// e-mails as the server reports them, and the browser flow that links one more. Only the providers this
// platform can sign in with get a row; a linked row has no action (there is no unlinking here).
#pragma once

#include "tavrolinde_mobile/src/state/oauth_service.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QMap>
#include <QString>

#include <optional>

namespace tavro {

// The linked identities of the answer's "identities": "google" and "apple" objects only, the last of a
// provider winning; an e-mail that is not text is none.
QMap<OAuthProvider, std::optional<QString>> linkedIdentitiesFrom(const Json &answer);

}  // namespace tavro
