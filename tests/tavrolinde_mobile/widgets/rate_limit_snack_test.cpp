/*
 * Checks the notice shown when a request is refused for coming too often: first its wording as a
 * plain function of the error, then its place on a screen. rateLimited builds the refusal for both
 * halves. The screen tests open a page in a ScreenRig, raise the notice through
 * maybeShowRateLimitSnack and read it back from the window's messenger. That call returns true
 * when it has dealt with the error and false when the caller must still report it.
 */
#include "tavrolinde_mobile/src/widgets/rate_limit_snack.h"

#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tests/support/screen_rig.h"

#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using Json = nlohmann::ordered_json;

// Passing std::nullopt gives an error with no details at all, which is a different input from
// details that lack the key.
AuthApiError rateLimited(std::optional<Json> details) {
  return AuthApiError::validation(QStringLiteral("rate_limited"), QStringLiteral("Too many"), std::move(details));
}

// The wait is cut to whole seconds first, then told in seconds below 120 and in minutes rounded up
// from there. So 90.9 reads as 90s, 119 stays in seconds, and 121 / 60 is just over 2 and reads as
// 3 min. Rounding up keeps the user from being told to come back too early.
TEST(RateLimitSnack, TheWaitIsToldInSecondsThenWholeMinutesRoundedUp) {
  const QString general = QStringLiteral("Too many requests — please slow down and try again shortly.");
  struct Case {
    std::optional<Json> details;
    QString text;
  };
  // The general text stands in whenever no positive whole number of seconds can be had: 0.5 is cut
  // to 0, zero and negatives are no wait, "30" is a string and not a number, and the key or the
  // details may be absent.
  const QList<Case> cases = {
      {Json{{"retry_after_seconds", 45}}, QStringLiteral("Too many requests — try again in about 45s.")},
      {Json{{"retry_after_seconds", 1}}, QStringLiteral("Too many requests — try again in about 1s.")},
      {Json{{"retry_after_seconds", 119}}, QStringLiteral("Too many requests — try again in about 119s.")},
      {Json{{"retry_after_seconds", 120}}, QStringLiteral("Too many requests — try again in about 2 min.")},
      {Json{{"retry_after_seconds", 121}}, QStringLiteral("Too many requests — try again in about 3 min.")},
      {Json{{"retry_after_seconds", 3600}}, QStringLiteral("Too many requests — try again in about 60 min.")},
      {Json{{"retry_after_seconds", 90.9}}, QStringLiteral("Too many requests — try again in about 90s.")},
      {Json{{"retry_after_seconds", 0.5}}, general},
      {Json{{"retry_after_seconds", 0}}, general},
      {Json{{"retry_after_seconds", -5}}, general},
      {Json{{"retry_after_seconds", "30"}}, general},
      {Json{{"other", 30}}, general},
      {std::nullopt, general},
  };
  for (const Case &row : cases) {
    // Names the failing row by its JSON, since all rows share one expectation.
    SCOPED_TRACE(row.details ? row.details->dump() : std::string("no details"));
    EXPECT_EQ(rateLimitSnackText(rateLimited(row.details), false), row.text);
  }
  // Bengali follows the same split into seconds and minutes, with the number in Bengali digits.
  EXPECT_EQ(rateLimitSnackText(rateLimited(Json{{"retry_after_seconds", 45}}), true),
            QString::fromUtf8("অনেক বেশি অনুরোধ — প্রায় ৪৫ সেকেন্ড পরে আবার চেষ্টা করুন।"));
  EXPECT_EQ(rateLimitSnackText(rateLimited(Json{{"retry_after_seconds", 121}}), true),
            QString::fromUtf8("অনেক বেশি অনুরোধ — প্রায় ৩ মিনিট পরে আবার চেষ্টা করুন।"));
}

class RateLimitSnackScreen : public ::testing::Test {
 protected:
  QWidget *open(bool bengali = false, Brightness brightness = Brightness::light) {
    return rig.show([](QWidget *parent) { return new QWidget(parent); }, {640, 360}, bengali, brightness);
  }
  // Null both before a window is open and when its messenger shows nothing.
  QWidget *notice() const { return rig.window() ? AppSnackBarMessenger::of(rig.window()).currentNotice() : nullptr; }
  test::ScreenRig rig;
};

TEST_F(RateLimitSnackScreen, ARateLimitReplacesTheShowingNoticeForSixSeconds) {
  QWidget *page = open();
  // Another notice has to be on show first, or the replacement below would not be tested.
  showAppSnackBarVia(AppSnackBarMessenger::of(page), ViraroziColors::of(page), QStringLiteral("Saved"));
  QWidget *earlier = notice();
  ASSERT_NE(earlier, nullptr);

  EXPECT_TRUE(maybeShowRateLimitSnack(page, rateLimited(Json{{"retry_after_seconds", 45}})));
  QWidget *shown = notice();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(shown, earlier);
  EXPECT_EQ(shown->objectName(), QStringLiteral("rate-limited-snackbar"));
  EXPECT_EQ(shown->property("displayMs").toInt(), 6000);
  EXPECT_EQ(shown->property("tone").toString(), QStringLiteral("warning"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Too many requests — try again in about 45s."));
  // Lets pending work such as the earlier notice's removal run, to make sure that it does not take
  // the new notice along.
  rig.settle();
  EXPECT_EQ(rig.find(QStringLiteral("rate-limited-snackbar")), shown) << "the earlier notice is gone";
}

// The code must match exactly: the upper-case spelling and the empty code are both turned down. A
// refusal that is turned down must leave the messenger alone, so the same widget is expected after
// each try.
TEST_F(RateLimitSnackScreen, AnyOtherRefusalIsLeftToTheCallerAndTheShowingNoticeStays) {
  QWidget *page = open();
  showAppSnackBarVia(AppSnackBarMessenger::of(page), ViraroziColors::of(page), QStringLiteral("Saved"));
  QWidget *earlier = notice();
  for (const char *code : {"validation_failed", "RATE_LIMITED", ""}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(maybeShowRateLimitSnack(page, AuthApiError::validation(QString::fromLatin1(code), QStringLiteral("No"))));
    EXPECT_EQ(notice(), earlier);
  }
  // An error of the network kind is turned down as well, not just validation errors with another
  // code.
  EXPECT_FALSE(maybeShowRateLimitSnack(page, AuthApiError::network(QStringLiteral("offline"))));
  EXPECT_EQ(rig.snackText(), QStringLiteral("Saved"));
}

TEST_F(RateLimitSnackScreen, Gallery) {
  for (const bool bengali : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      QWidget *page = open(bengali, brightness);
      // 150 seconds is 2.5 minutes, so these pictures show the minute wording with 3.
      maybeShowRateLimitSnack(page, rateLimited(Json{{"retry_after_seconds", 150}}));
      EXPECT_TRUE(rig.shoot(QStringLiteral("rate-limit-snack"), bengali, brightness));
    }
  }
}

}  // namespace
}  // namespace tavro
