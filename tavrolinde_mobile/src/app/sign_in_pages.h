// The pages before sign-in that open from a link or the sign-in card: each takes what its screen needs from
// the location.
#pragma once

#include "tavrolinde_mobile/src/router/router.h"

namespace tavro {

QWidget *magicLoginPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);
// The slug of the query parameter "slug", when given.
QWidget *forgotPasswordPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);

QWidget *welcomePage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);
QWidget *signupPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent);

}  // namespace tavro
