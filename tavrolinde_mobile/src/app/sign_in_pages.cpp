/*
 * Each of these page functions hands the container, router and parent on to a screen maker and
 * returns the widget it gets back, keeping nothing itself.
 */
#include "tavrolinde_mobile/src/app/sign_in_pages.h"

#include "tavrolinde_mobile/src/screens/auth/forgot_password_screen.h"
#include "tavrolinde_mobile/src/screens/auth/magic_login_screen.h"
#include "tavrolinde_mobile/src/screens/marketing/marketing_screen.h"
#include "tavrolinde_mobile/src/screens/signup/signup_screen.h"

namespace tavro {

// The location goes unused here, yet stays a parameter so that the four functions share one
// signature and can stand in the same place.
QWidget *magicLoginPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return makeMagicLoginScreen(container, router, parent);
}

// The slug is read when the page is built and passed on just as queryParameter() gave it, with no
// check here.
QWidget *forgotPasswordPage(const RouterState &state, ProviderContainer &container, Router &router, QWidget *parent) {
  return makeForgotPasswordScreen(container, router, state.queryParameter(QStringLiteral("slug")), parent);
}

QWidget *welcomePage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return makeMarketingScreen(container, router, parent);
}

QWidget *signupPage(const RouterState &, ProviderContainer &container, Router &router, QWidget *parent) {
  return makeSignupScreen(container, router, parent);
}

}  // namespace tavro
