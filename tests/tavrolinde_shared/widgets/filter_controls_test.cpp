#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/tavrolinde_shared/widgets/controls_test_support.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QGuiApplication>
#include <QPushButton>
#include <QStyleHints>
#include <QTextCharFormat>
#include <QTest>
#include <QTimer>
#include <QTimeZone>
#include <gtest/gtest.h>

#include <ctime>

namespace tavro {
namespace {

using controls_test::TokenPage;

// 7 March 2025 00:00:00 UTC.
constexpr qint64 kMarch7Utc = 1741305600;

class FixedFilterClock final : public Clock {
 public:
  explicit FixedFilterClock(qint64 micros) : micros_(micros) {}
  qint64 nowMicros() const override { return micros_; }

 private:
  qint64 micros_;
};

// Runs a block with the process's zone set to `zone`, restoring the old one afterwards.
template <class F>
void underZone(const char *zone, F body) {
  const QByteArray old = qgetenv("TZ");
  const bool had = qEnvironmentVariableIsSet("TZ");
  qputenv("TZ", zone);
  tzset();
  body();
  if (had) {
    qputenv("TZ", old);
  } else {
    qunsetenv("TZ");
  }
  tzset();
}

// A drop-down put under its caption: the caption stands right above it, names it (a click on the caption
// focuses it, a screen reader hears it) and follows a change of words; a field made elsewhere has none.
TEST(FilterCaptionTest, StandsAboveItsFieldNamesItAndFollowsNewWords) {
  TokenPage page;
  auto *field = new QComboBox;
  field->setObjectName(QStringLiteral("activity-filter-severity"));
  field->addItem(QStringLiteral("All severities"));
  QWidget *holder = captionedFilterField(QStringLiteral("Severity"), field, page.page());
  holder->resize(240, holder->sizeHint().height());
  page.page()->show();
  ASSERT_TRUE(test::processEventsUntil([&] { return field->isVisible(); }));

  QLabel *caption = filterCaptionOf(field);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->objectName(), QStringLiteral("activity-filter-severity-caption"));
  EXPECT_EQ(caption->text(), QStringLiteral("Severity"));
  EXPECT_EQ(caption->buddy(), field);
  EXPECT_EQ(field->accessibleName(), QStringLiteral("Severity"));
  EXPECT_TRUE(caption->isVisible());
  EXPECT_LE(caption->geometry().bottom(), field->geometry().top()) << "the caption stands above the field";
  EXPECT_LE(field->geometry().top() - caption->geometry().bottom(), 8) << "the caption stands right above the field";

  setFilterCaption(field, QStringLiteral("গুরুত্ব"));
  EXPECT_EQ(caption->text(), QStringLiteral("গুরুত্ব"));
  EXPECT_EQ(field->accessibleName(), QStringLiteral("গুরুত্ব"));

  QComboBox plain(page.page());
  EXPECT_EQ(filterCaptionOf(&plain), nullptr);
}

TEST(FilterChipTest, SelectedAndPlainLooksAndTap) {
  TokenPage tokens;
  int taps = 0;
  auto *chip = new FilterChip(QStringLiteral("Sales"), true, [&taps] { ++taps; }, tokens.page());
  EXPECT_GE(chip->sizeHint().width(), 44);
  EXPECT_GE(chip->sizeHint().height(), 36);
  chip->resize(chip->sizeHint());
  EXPECT_EQ(chip->font().weight(), QFont::DemiBold);
  const QImage selected = controls_test::grabImage(chip);
  EXPECT_EQ(selected.pixelColor(chip->width() / 2, 3), tokens.color(ColorToken::accentSubtle));
  QTest::mouseClick(chip, Qt::LeftButton);
  EXPECT_EQ(taps, 1);

  chip->setSelectedChip(false);
  EXPECT_EQ(chip->font().weight(), QFont::Medium);
  const QImage plain = controls_test::grabImage(chip);
  EXPECT_EQ(plain.pixelColor(chip->width() / 2, 3), tokens.color(ColorToken::bg));
  // A one-letter chip still offers the whole target.
  EXPECT_EQ(FilterChip(QStringLiteral("A"), false, {}).sizeHint().width(), 44);
}

// The shop rests on Friday and Saturday: those two read as rest days on a calendar of any locale's weekend,
// and Sunday reads as a working day.
TEST(DateFilterFieldTest, TheCalendarMarksFridayAndSaturdayAsRestDays) {
  for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::Bengali, QLocale::Bangladesh),
                               QLocale(QLocale::Arabic, QLocale::SaudiArabia)}) {
    SCOPED_TRACE(locale.name().toStdString());
    QCalendarWidget calendar;
    calendar.setLocale(locale);
    const QTextCharFormat workBefore = calendar.weekdayTextFormat(Qt::Wednesday);
    markShopRestDays(&calendar);
    const QTextCharFormat rest = calendar.weekdayTextFormat(Qt::Friday);
    EXPECT_NE(rest.foreground(), workBefore.foreground()) << "Friday stands out";
    EXPECT_EQ(calendar.weekdayTextFormat(Qt::Saturday), rest);
    for (const Qt::DayOfWeek day : {Qt::Sunday, Qt::Monday, Qt::Thursday}) EXPECT_EQ(calendar.weekdayTextFormat(day), workBefore) << day;
  }
}

TEST(DateFilterFieldTest, DayConversionsAreUtcCalendarDays) {
  EXPECT_EQ(dateFilterSeconds(QDate(2025, 3, 7)), kMarch7Utc);
  EXPECT_EQ(dateFilterDay(kMarch7Utc), QDate(2025, 3, 7));
  EXPECT_EQ(dateFilterDay(kMarch7Utc + 86399), QDate(2025, 3, 7));
  EXPECT_EQ(dateFilterText(QDate(2025, 3, 7)), QStringLiteral("2025-03-07"));
  EXPECT_EQ(dateFilterText(QDate(987, 1, 2)), QStringLiteral("0987-01-02"));
}

TEST(DateFilterFieldTest, ShowsThePickedDayOnMachinesEastAndWestOfUtc) {
  // The value is midnight UTC of the picked day; west of UTC that instant is still the evening before,
  // which must not be what the field shows.
  struct Zone {
    const char *name;
    QDate localDayOfTheInstant;
  };
  for (const Zone zone : {Zone{"Asia/Dhaka", QDate(2025, 3, 7)}, Zone{"America/New_York", QDate(2025, 3, 6)},
                          Zone{"Pacific/Honolulu", QDate(2025, 3, 6)}, Zone{"UTC", QDate(2025, 3, 7)}}) {
    underZone(zone.name, [&] {
      // The zone is really in force: the machine's own calendar puts the instant on this day.
      ASSERT_EQ(QDateTime::fromSecsSinceEpoch(kMarch7Utc).date(), zone.localDayOfTheInstant) << zone.name;
      TokenPage tokens;
      auto *field = new DateFilterField(QStringLiteral("From"), kMarch7Utc, {}, tokens.page());
      EXPECT_EQ(field->shownText(), QStringLiteral("2025-03-07")) << zone.name;
      EXPECT_FALSE(field->showsPlaceholder());
    });
  }
}

TEST(DateFilterFieldTest, PickingReportsMidnightUtcOfThePickedDay) {
  underZone("America/New_York", [&] {
    TokenPage tokens;
    std::vector<std::optional<qint64>> reported;
    auto *field = new DateFilterField(QStringLiteral("From"), std::nullopt,
                                      [&](std::optional<qint64> v) { reported.push_back(v); }, tokens.page());
    EXPECT_TRUE(field->showsPlaceholder());
    EXPECT_EQ(field->shownText(), QStringLiteral("From"));
    const FixedFilterClock clock((kMarch7Utc + 20 * 3600) * 1000000);  // 7 March, 20:00 UTC
    field->setClock(&clock);
    QDate shownInitial, shownFirst, shownLast;
    field->setDatePicker([&](QWidget *, QDate initial, QDate first, QDate last) -> QCoro::Task<std::optional<QDate>> {
      shownInitial = initial;
      shownFirst = first;
      shownLast = last;
      co_return QDate(2025, 3, 7);
    });
    test::awaitTask(field->openPicker());
    // Today is the business day (UTC+6): 8 March; the range runs from 1 January two years back to 1 January
    // of next year.
    EXPECT_EQ(shownInitial, QDate(2025, 3, 8));
    EXPECT_EQ(shownFirst, QDate(2023, 1, 1));
    EXPECT_EQ(shownLast, QDate(2026, 1, 1));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], std::optional<qint64>(kMarch7Utc));
    // The owner stores it; the field shows the same day.
    field->setValue(reported[0]);
    EXPECT_EQ(field->shownText(), QStringLiteral("2025-03-07"));
  });
}

TEST(DateFilterFieldTest, DismissedPickerChangesNothingAndOpensAtTheShownDay) {
  TokenPage tokens;
  int changes = 0;
  const FixedFilterClock clock((kMarch7Utc + 86400) * 1000000);  // 8 March 2025
  QList<QDate> initials;
  auto openAt = [&](std::optional<qint64> value) {
    auto *field = new DateFilterField(QStringLiteral("From"), value, [&](std::optional<qint64>) { ++changes; },
                                      tokens.page());
    field->setClock(&clock);
    field->setDatePicker([&](QWidget *, QDate day, QDate, QDate) -> QCoro::Task<std::optional<QDate>> {
      initials << day;
      co_return std::nullopt;
    });
    test::awaitTask(field->openPicker());
  };
  openAt(kMarch7Utc);
  openAt(dateFilterSeconds(QDate(2019, 5, 1)));  // before the first selectable day
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(initials, (QList<QDate>{QDate(2025, 3, 7), QDate(2023, 1, 1)}));
}

TEST(DateFilterFieldTest, LongPressClearsOnlyAFilledField) {
  TokenPage tokens;
  std::vector<std::optional<qint64>> reported;
  auto *empty = new DateFilterField(QStringLiteral("From"), std::nullopt,
                                    [&](std::optional<qint64> v) { reported.push_back(v); }, tokens.page());
  auto *filled = new DateFilterField(QStringLiteral("To"), kMarch7Utc,
                                     [&](std::optional<qint64> v) { reported.push_back(v); }, tokens.page());
  int pickerOpened = 0;
  for (DateFilterField *field : {empty, filled}) {
    field->resize(200, DateFilterField::kHeight);
    field->setDatePicker([&](QWidget *, QDate, QDate, QDate) -> QCoro::Task<std::optional<QDate>> {
      ++pickerOpened;
      co_return std::nullopt;
    });
  }
  for (DateFilterField *field : {empty, filled}) {
    // A real press held past the press-and-hold interval, then released.
    QTest::mousePress(field, Qt::LeftButton, {}, QPoint(50, 20));
    // Released once the field's press-and-hold timer has fired, however late a busy machine runs it.
    auto *hold = field->findChild<QTimer *>();
    ASSERT_TRUE(hold && hold->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hold->isActive(); }, test::waitDeadlineMs()));
    QTest::mouseRelease(field, Qt::LeftButton, {}, QPoint(50, 20));
  }
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], std::nullopt);
  EXPECT_EQ(pickerOpened, 0);  // a long press is not a tap
  // A short tap opens the picker.
  QTest::mouseClick(filled, Qt::LeftButton, {}, QPoint(50, 20));
  test::processEventsUntil([&] { return pickerOpened == 1; });
  EXPECT_EQ(pickerOpened, 1);
}

TEST(DateFilterFieldTest, CalendarPanelPicksADayWithinItsRange) {
  controls_test::ModalWindow window(1200, 800);
  QCoro::Task<std::optional<QDate>> picking =
      showDatePickerPanel(window.window(), QDate(2025, 3, 7), QDate(2023, 1, 1), QDate(2026, 1, 1));
  auto *calendar = window.window()->findChild<QCalendarWidget *>(QStringLiteral("date-filter-calendar"));
  ASSERT_NE(calendar, nullptr);
  EXPECT_EQ(calendar->selectedDate(), QDate(2025, 3, 7));
  EXPECT_EQ(calendar->minimumDate(), QDate(2023, 1, 1));
  EXPECT_EQ(calendar->maximumDate(), QDate(2026, 1, 1));
  calendar->setSelectedDate(QDate(2025, 3, 9));
  window.window()->findChild<QPushButton *>(QStringLiteral("date-filter-ok"))->click();
  EXPECT_EQ(test::awaitTask(std::move(picking)), std::optional<QDate>(QDate(2025, 3, 9)));
  controls_test::ModalWindow::settle();

  QCoro::Task<std::optional<QDate>> cancelled =
      showDatePickerPanel(window.window(), QDate(2025, 3, 7), QDate(2023, 1, 1), QDate(2026, 1, 1));
  auto *cancel = window.overlay()->findChild<QPushButton *>(QStringLiteral("date-filter-cancel"));
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  EXPECT_EQ(test::awaitTask(std::move(cancelled)), std::nullopt);
}

}  // namespace
}  // namespace tavro
