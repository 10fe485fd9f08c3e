/*
 * Checks which sentence an authentication error code turns into and that each lookup leaves a
 * trace. A table of codes goes through authErrorCopy in English, with the shared breadcrumbs
 * cleared before each one, and a Bengali sentence is then read through authErrorCopyForCode.
 */
#include "tavrolinde_mobile/src/auth/auth_error_copy.h"
#include "tavrolinde_mobile/src/services/breadcrumbs.h"

#include <gtest/gtest.h>

namespace tavro {
namespace {

TEST(AuthErrorCopy, CodesReadAsTheirSentenceInBothLanguagesAndLeaveABreadcrumb) {
  const QString fallback =
      QStringLiteral("Something went wrong. Please try again — and check that your app is up to date.");
  // Codes match by exact case: rate_limited has a sentence of its own, while RATE_LIMITED gets the
  // fallback, as does a missing code.
  const struct {
    std::optional<QString> code;
    QString en;
  } cases[] = {
      {QStringLiteral("rate_limited"), QStringLiteral("Too many attempts. Please wait a moment and try again.")},
      {QStringLiteral("RATE_LIMITED"), fallback},
      {QStringLiteral("invalid_password"), QStringLiteral("Incorrect email or password. Please try again.")},
      {QStringLiteral("bad_json"), QStringLiteral("Your app is out of date, so the server could not accept this. Please update to the latest version, then try again.")},
      {QStringLiteral("network"), QStringLiteral("Could not reach the server. Check your internet connection and try again.")},
      {QStringLiteral("state_mismatch"), fallback},
      {QStringLiteral("oauth_no_account"), fallback},
      {std::nullopt, fallback},
  };
  for (const auto &c : cases) {
    // Breadcrumbs outlive a single call, so without this the count of one below would fail from
    // the second case on.
    Breadcrumbs::clear();
    EXPECT_EQ(authErrorCopy(false, c.code), c.en) << c.code.value_or(QStringLiteral("<none>")).toStdString();
    ASSERT_EQ(Breadcrumbs::snapshot().size(), 1);
    // With no code the entry must end in "auth_error " with its trailing space.
    EXPECT_TRUE(Breadcrumbs::snapshot().front().endsWith(QStringLiteral("auth_error ") + c.code.value_or(QString())));
  }
  EXPECT_EQ(authErrorCopyForCode(true, QStringLiteral("tenant_closed")),
            QStringLiteral("এই ওয়ার্কস্পেসটি বন্ধ আছে। এটি আবার চালু করতে সাপোর্টে যোগাযোগ করুন।"));
}

}  // namespace
}  // namespace tavro
