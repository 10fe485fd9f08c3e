// "Delete account": the owner schedules the deletion of the whole business account. The page warns, asks
// for the shop's slug and the password, asks once more, sends one request and on success says what happens
// next and signs out. Only the owner gets the form. Leaving while the request runs drops its outcome.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"

#include <QString>

namespace tavro {

// The text shown under the password field for a refused request.
QString deleteAccountErrorText(const AuthApiError &error, bool bn);

}  // namespace tavro
