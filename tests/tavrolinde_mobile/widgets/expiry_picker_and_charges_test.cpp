// The expiry picker's months on the fake clock.
#include "tavrolinde_mobile/src/widgets/expiry_picker_sheet.h"

#include "tavrolinde_shared/src/tokens/app_theme.h"
#include "tavrolinde_shared/src/tokens/preset.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace tavro::expiry_picker_and_charges_test {

// Gives 10:00 at a fixed UTC+6 offset, in microseconds since the epoch: the milliseconds are
// multiplied by 1000. For 14 December 2026 that is 04:00 UTC, the same instant the fake clock is
// set to below.
qint64 dhakaMorning(int year, int month, int day) {
  return QDateTime(QDate(year, month, day), QTime(10, 0), QTimeZone(6 * 3600)).toMSecsSinceEpoch() * 1000;
}

TEST(ExpiryPickerTest, MonthsThatEndedMoreThanThirtyDaysAgoAreClosed) {
  struct Case {
    int year, month;
    qint64 now;
    bool allowed;
  };
  // Days count from the month's last day. On 14 December 2026, November ended 14 days ago and is
  // open, October 44 days ago and is closed. On 10 January 2027, December is 10 days past and
  // November 41.
  const QList<Case> cases = {
      {2026, 10, dhakaMorning(2026, 12, 14), false}, {2026, 11, dhakaMorning(2026, 12, 14), true},
      {2026, 12, dhakaMorning(2026, 12, 14), true},  {2025, 12, dhakaMorning(2026, 12, 14), false},
      {2026, 12, dhakaMorning(2027, 1, 10), true},   {2026, 11, dhakaMorning(2027, 1, 10), false},
  };
  for (const Case &c : cases) EXPECT_EQ(expiryMonthAllowed(c.year, c.month, c.now), c.allowed) << c.year << "-" << c.month;

  test::FakeClock clock;
  clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(4, 0), Qt::UTC));
  // The outer optional tells whether the callback ran, the inner one whether it brought a date.
  std::optional<std::optional<QDate>> picked;
  QWidget window;
  applyThemeTo(&window, buildTheme(presetBySlug(QStringLiteral("emerald-trust")), Brightness::light));
  ExpiryPickerContent &picker = *new ExpiryPickerContent(clock, std::nullopt, [&](std::optional<QDate> date) { picked = date; }, &window);
  window.show();
  // 14 December 2026 plus 90 days is 14 March 2027. The year is preselected but no month is, so
  // confirm starts disabled.
  EXPECT_EQ(picker.selectedYear(), 2027) << "90 days ahead";
  EXPECT_FALSE(picker.findChild<QPushButton *>(QStringLiteral("expiry-picker-confirm"))->isEnabled());
  EXPECT_NE(picker.findChild<QPushButton *>(QStringLiteral("expiry-picker-year-2025")), nullptr);
  EXPECT_NE(picker.findChild<QPushButton *>(QStringLiteral("expiry-picker-year-2036")), nullptr);
  EXPECT_EQ(picker.findChild<QPushButton *>(QStringLiteral("expiry-picker-year-2037")), nullptr);
  // February is picked in a common year and then a leap year, so the month's end must follow the
  // year.
  for (const auto &[year, day] : std::vector<std::pair<int, int>>{{2027, 28}, {2028, 29}}) {
    QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("expiry-picker-year-%1").arg(year)), Qt::LeftButton);
    // The month is clicked only after the year has changed, so February is counted in the new
    // year.
    ASSERT_TRUE(test::processEventsUntil([&] { return picker.selectedYear() == year; }));
    QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("expiry-picker-month-2")), Qt::LeftButton);
    EXPECT_TRUE(test::processEventsUntil([&] { return picker.monthEnd() == QDate(year, 2, day); }));
    EXPECT_EQ(picker.monthEnd(), QDate(year, 2, day));
  }
  QTest::mouseClick(picker.findChild<QPushButton *>(QStringLiteral("expiry-picker-confirm")), Qt::LeftButton);
  ASSERT_TRUE(picked.has_value());
  // The loop ended on 2028, so its choice is the one reported, not the earlier 28 February 2027.
  EXPECT_EQ(*picked, QDate(2028, 2, 29));
}

}  // namespace tavro::expiry_picker_and_charges_test
