// The notice for a server that refused because the workspace sends too many requests ("rate_limited"): a
// warning snack bar saying how long to wait, so the user waits instead of pressing again at once.
#pragma once

#include "tavrolinde_mobile/src/net/auth_api_error.h"

#include <QString>

class QWidget;

namespace tavro {

// How long the rate-limit notice stays.
inline constexpr int kRateLimitSnackMs = 6000;

// The notice's text for the refusal's details: "retry_after_seconds" when it is a number (any fraction
// dropped) and at least 1, in seconds below 120 and in whole minutes rounded up from there; the general
// wording otherwise.
QString rateLimitSnackText(const AuthApiError &refusal, bool bengali);

// For a "rate_limited" refusal: replaces the notice showing in `context`'s window with the rate-limit notice
// (key "rate-limited-snackbar") and answers true. Any other refusal answers false and shows nothing.
bool maybeShowRateLimitSnack(QWidget *context, const AuthApiError &refusal);

}  // namespace tavro
