// The shared report controls: which preset chip a range selects on the fake clock (first of the month,
// the seventh, New Year's day, a range left open past Dhaka midnight, a custom pick of the last week), the
// period's summary line in both languages, the chips' keys and call-backs, the picker's bounds, the caveat's
// digits, rows without their optional lines, the card of rows and its rules, the empty panel and its action,
// and the error view that can always be dragged.
#include "tavrolinde_mobile/src/widgets/report_controls_p.h"

#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/tavrolinde_mobile/screens/reports/analytics/analytics_test_support.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavro::analytics_test {
namespace report_controls_test {

// Opens the report widgets one at a time through an AnalyticsRig whose clock is fake, clicks them
// by object name and checks what they show and which call-backs they make. A filter is given its
// range and reports a new one through its call-back, so the tests reopen it to see a changed
// range. Calendar days are Dhaka days, and dhaka() turns a Dhaka wall time into the UTC moment six
// hours earlier: midnight on 12 March is 18:00 UTC on 11 March.
QDateTime dhaka(int year, int month, int day, int hour = 10) {
  return QDateTime(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc()).addSecs(-6 * 3600);
}

// The labels of the selected chips of a filter.
QStringList selectedChips(QWidget *filter) {
  QStringList labels;
  for (FilterChip *chip : filter->findChildren<FilterChip *>()) {
    // Collects all selected chips, so that two selected at once, or none, fail the comparison too.
    // The object name is listed, not the text on the chip.
    if (chip->isSelectedChip()) labels << chip->objectName();
  }
  return labels;
}

// Holds the rig and the ranges reported by the filter last opened.
class ReportControls : public ::testing::Test {
 protected:
  // Opens a new filter on the given range and forgets the ranges reported before, so a test may
  // call it again and count from zero.
  ReportDateRangeFilter *filter(const ReportRange &range, bool bengali = false) {
    changes.clear();
    return rig.openWith(
        [&](QWidget *parent) {
          return new ReportDateRangeFilter(range, [this](ReportRange next) { changes.append(next); }, rig.clock, parent);
        },
        bengali);
  }
  // The picker is set on the class and not on one filter, so it would stay in place for the next
  // test. Clearing it also drops a picker that refers to a finished test's locals.
  void TearDown() override { ReportDateRangeFilter::setRangePicker({}); }
  AnalyticsRig rig;
  QList<ReportRange> changes;
};

// The chip is found by comparing the range with what the presets mean now, not by remembering
// which was tapped. Where two presets cover the same days the narrower idea wins: on the 7th, 1 to
// 7 March is both the last 7 days and this month, and the first is selected.
TEST_F(ReportControls, TheActivePresetFollowsTheClockAtEveryBuild) {
  const struct {
    const char *name;
    // When the range is made. It differs from shownAt in the two midnight cases, which leave a
    // range open for an hour.
    QDateTime pickedAt;
    ReportDatePreset picked;
    QDateTime shownAt;
    const char *selected;
  } cases[] = {
      {"the first of a month", dhaka(2026, 3, 1), ReportDatePreset::today, dhaka(2026, 3, 1), "report-preset-Today"},
      {"the seventh", dhaka(2026, 3, 7), ReportDatePreset::last7, dhaka(2026, 3, 7), "report-preset-Last 7 days"},
      {"the seventh's this month", dhaka(2026, 3, 7), ReportDatePreset::thisMonth, dhaka(2026, 3, 7), "report-preset-Last 7 days"},
      {"new year's day", dhaka(2026, 1, 1), ReportDatePreset::thisYear, dhaka(2026, 1, 1), "report-preset-Today"},
      {"today past midnight", dhaka(2026, 3, 11, 23), ReportDatePreset::today, dhaka(2026, 3, 12, 0), "report-preset-Yesterday"},
      {"yesterday past midnight", dhaka(2026, 3, 11, 23), ReportDatePreset::yesterday, dhaka(2026, 3, 12, 0), "report-preset-Custom"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Order matters: the range is fixed under the first time, and the filter is built under the
    // second. Today picked on 11 March reads as Yesterday on the 12th, and the 10th then matches
    // no preset, so Custom is selected.
    rig.clock.setNow(c.pickedAt);
    const ReportRange range = ReportRange::preset(c.picked, rig.clock);
    rig.clock.setNow(c.shownAt);
    EXPECT_EQ(selectedChips(filter(range)), QStringList{QString::fromLatin1(c.selected)});
  }
}

TEST_F(ReportControls, ACustomPickOfTheLastSevenDaysReadsBackAsThatPreset) {
  QDate offeredFirst, offeredLast;
  DateRangePick offeredInitial;
  // Stands in for the dialog and notes what it was offered. It answers without ever suspending, so
  // the new range has already been reported when the click returns.
  ReportDateRangeFilter::setRangePicker([&](QWidget *, DateRangePick initial, QDate first, QDate last) -> QCoro::Task<std::optional<DateRangePick>> {
    offeredInitial = initial;
    offeredFirst = first;
    offeredLast = last;
    co_return DateRangePick{QDate(2026, 3, 6), QDate(2026, 3, 12)};
  });
  const ReportRange shown = ReportRange::preset(ReportDatePreset::yesterday, rig.clock);
  filter(shown);
  rig.click(QStringLiteral("report-preset-Custom"));
  ASSERT_EQ(changes.size(), 1);
  // A range of one day is offered with the same day at both ends, since both ends are included.
  EXPECT_EQ(offeredInitial, (DateRangePick{QDate(2026, 3, 11), QDate(2026, 3, 11)}));
  EXPECT_EQ(offeredFirst, QDate(2020, 1, 1));
  // The last day on offer is the day after the clock's date in the machine's local time zone.
  EXPECT_EQ(offeredLast, rig.clock.nowUtc().toLocalTime().date().addDays(1));
  // 6 to 12 March is seven days with both ends counted, the same as the preset for a clock on the
  // 12th, so the two ranges are equal.
  EXPECT_EQ(changes.at(0), ReportRange::preset(ReportDatePreset::last7, rig.clock));
  EXPECT_EQ(selectedChips(filter(changes.at(0))), QStringList{QStringLiteral("report-preset-Last 7 days")});
}

TEST_F(ReportControls, ACancelledPickChangesNothing) {
  // An empty answer is how the picker reports a cancel. The filter must not take it for a range.
  ReportDateRangeFilter::setRangePicker([](QWidget *, DateRangePick, QDate, QDate) -> QCoro::Task<std::optional<DateRangePick>> { co_return std::nullopt; });
  filter(ReportRange::preset(ReportDatePreset::last30, rig.clock));
  rig.click(QStringLiteral("report-preset-Custom"));
  EXPECT_TRUE(changes.isEmpty());
}

TEST_F(ReportControls, TappingTheSelectedPresetCallsBackAgainAndKeysFollowTheLanguage) {
  const ReportRange week = ReportRange::preset(ReportDatePreset::last7, rig.clock);
  filter(week);
  rig.click(QStringLiteral("report-preset-Last 7 days"));
  // The chip was already selected, and its tap is still passed on, with the same range.
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes.at(0), week);
  filter(week, true);
  // The key is built from the label as shown, so it changes with the language; code that looks up
  // a chip by name must use the label of the language on screen.
  EXPECT_NE(rig.visible(QString::fromUtf8("report-preset-গত ৭ দিন")), nullptr);
  EXPECT_NE(rig.visible(QString::fromUtf8("report-preset-কাস্টম")), nullptr);
  EXPECT_EQ(rig.visible(QStringLiteral("report-preset-Last 7 days")), nullptr);
}

// Days are counted with both ends: 5 to 11 March is 7. A single day is written as one date, not as
// a span from it to itself, and takes the singular "day".
TEST_F(ReportControls, TheSummaryLineCountsDaysInTheLanguage) {
  const ReportRange week = ReportRange::dhakaDays(QDate(2026, 3, 5), QDate(2026, 3, 11));
  const ReportRange day = ReportRange::dhakaDays(QDate(2026, 3, 5), QDate(2026, 3, 5));
  const ReportRange two = ReportRange::dhakaDays(QDate(2026, 3, 5), QDate(2026, 3, 6));
  EXPECT_EQ(ReportDateRangeFilter::summaryText(week, false), QStringLiteral("Mar 5 – Mar 11 · 7 days"));
  EXPECT_EQ(ReportDateRangeFilter::summaryText(day, false), QStringLiteral("Mar 5 · 1 day"));
  EXPECT_EQ(ReportDateRangeFilter::summaryText(two, false), QStringLiteral("Mar 5 – Mar 6 · 2 days"));
  const QString bengali = ReportDateRangeFilter::summaryText(day, true);
  EXPECT_TRUE(bengali.endsWith(QString::fromUtf8(" · ১ দিন"))) << bengali.toStdString();
  // The date before the count must use Bengali digits as well; a date left in English form would
  // show the 5.
  EXPECT_FALSE(bengali.contains(QLatin1Char('5')));
  filter(week);
  EXPECT_EQ(rig.textOf(QStringLiteral("report-range-summary")), QStringLiteral("Mar 5 – Mar 11 · 7 days"));
}

TEST_F(ReportControls, WindowChipsWriteTheirDaysInTheLanguagesDigitsAndCallBackOnTheSelectedOne) {
  QList<int> picked;
  rig.openWith([&](QWidget *parent) {
    return new ReportWindowChips({30, 60, 90}, 90, [&](int days) { picked.append(days); }, QStringLiteral("Within"), QString::fromUtf8("এর মধ্যে"), parent);
  }, true);
  auto *thirty = rig.visible<FilterChip>(QStringLiteral("report-window-30"));
  ASSERT_NE(thirty, nullptr);
  // The text follows the language, but the key keeps plain digits, so "report-window-30" finds the
  // chip in either.
  EXPECT_EQ(thirty->text(), QString::fromUtf8("৩০ দিন"));
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("report-window-90"))->isSelectedChip());
  EXPECT_FALSE(thirty->isSelectedChip());
  rig.click(QStringLiteral("report-window-90"));
  rig.click(QStringLiteral("report-window-30"));
  // The 90 chip was selected from the start and still reports its tap.
  EXPECT_EQ(picked, (QList<int>{90, 30}));
}

// An optional line that is empty gets no label at all, so it takes no height in the row.
TEST_F(ReportControls, SmallPiecesShowWhatTheyAreGivenAndNoEmptyLines) {
  QWidget *box = rig.openWith([&](QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    auto *plain = new ReportListRow({QStringLiteral("Napa"), QString(), QStringLiteral("Tk 10"), QString(), false, std::nullopt}, page);
    plain->setObjectName(QStringLiteral("plain-row"));
    column->addWidget(plain);
    auto *full = new ReportListRow({QStringLiteral("Seclo"), QStringLiteral("sub"), QStringLiteral("Tk 5"), QStringLiteral("cap"), true, ColorToken::danger}, page);
    full->setObjectName(QStringLiteral("full-row"));
    column->addWidget(full);
    column->addWidget(missingCostCaveat(1234, true, page));
    return page;
  }, true);
  ASSERT_NE(box, nullptr);
  auto *plain = rig.visible<ReportListRow>(QStringLiteral("plain-row"));
  auto *full = rig.visible<ReportListRow>(QStringLiteral("full-row"));
  EXPECT_EQ(plain->subtitleLabel(), nullptr);
  EXPECT_EQ(plain->captionLabel(), nullptr);
  EXPECT_NE(full->subtitleLabel(), nullptr);
  EXPECT_NE(full->captionLabel(), nullptr);
  EXPECT_GT(full->sizeHint().height(), plain->sizeHint().height());
  // A subtitle longer than the row is one line ending in an ellipsis, never a cut word.
  auto *narrow = new ReportListRow({QStringLiteral("Cash"), QStringLiteral("Money received — on-account credit excluded, refunds netted out"),
                                    QStringLiteral("Tk 1,234"), QString(), false, std::nullopt});
  narrow->resize(220, 80);
  // This row is never shown, so its layout has to be run by hand before the label knows its width
  // and can shorten its text.
  narrow->layout()->activate();
  const QStringList shown = narrow->subtitleLabel()->shownLines();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown.first().endsWith(QChar(0x2026))) << shown.first().toStdString();
  // It was made without a parent, so no other widget deletes it.
  delete narrow;
  const QString caveat = rig.textOf(QStringLiteral("missing-cost-caveat-text"));
  EXPECT_TRUE(caveat.contains(QString::fromUtf8("১২৩৪"))) << caveat.toStdString();
  // The count is written without a thousands separator, unlike the amounts of money in the rows.
  EXPECT_FALSE(caveat.contains(QString::fromUtf8("১,২৩৪")));
}

TEST_F(ReportControls, ARowsCardKeysItsRowsAndRulesEachButTheLast) {
  // The setups ask for the opposite rules: the card decides them by place.
  const auto row = [](const char *name, bool divider) {
    ReportListRowSetup setup;
    setup.title = QString::fromLatin1(name);
    setup.value = QStringLiteral("Tk 1");
    setup.divider = divider;
    return ReportCardRow{QStringLiteral("card-row-") + QString::fromLatin1(name), setup};
  };
  rig.openWith([&](QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    // Asks for no rule, no rule, rule; the card must show rule, rule, no rule.
    column->addWidget(reportRowsCard(QStringLiteral("three-card"), {row("a", false), row("b", false), row("c", true)}, page));
    // A lone row is also the last one, so it loses the rule it asked for.
    column->addWidget(reportRowsCard(QString(), {row("only", true)}, page));
    return page;
  });
  const struct {
    const char *name;
    bool divider;
  } cases[] = {{"card-row-a", true}, {"card-row-b", true}, {"card-row-c", false}, {"card-row-only", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ReportListRow *shown = rig.row(QString::fromLatin1(c.name));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->setup().divider, c.divider);
  }
  auto *card = rig.visible<ReportCard>(QStringLiteral("three-card"));
  ASSERT_NE(card, nullptr);
  // Rows are direct children of the card, with no widget in between.
  EXPECT_EQ(rig.row(QStringLiteral("card-row-a"))->parentWidget(), card);
  // A card given an empty key keeps an empty object name.
  EXPECT_EQ(rig.row(QStringLiteral("card-row-only"))->parentWidget()->objectName(), QString());
  // Rows stand in the order given.
  EXPECT_LT(rig.row(QStringLiteral("card-row-a"))->y(), rig.row(QStringLiteral("card-row-b"))->y());
  EXPECT_LT(rig.row(QStringLiteral("card-row-b"))->y(), rig.row(QStringLiteral("card-row-c"))->y());
}

TEST_F(ReportControls, TheEmptyPanelIsNeutralAndKeysItsActionOnlyWhenItHasOne) {
  int taps = 0;
  rig.openWith([&](QWidget *parent) {
    auto *page = new QWidget(parent);
    auto *column = new QVBoxLayout(page);
    // The action needs a label and a call-back; this panel has both.
    column->addWidget(reportEmptyPanel({QStringLiteral("tag"), QStringLiteral("Nothing here"), QStringLiteral("Sell something"),
                                        QStringLiteral("Ring up a sale"), [&] { ++taps; }},
                                       page));
    return page;
  });
  auto *panel = rig.visible<EmptyState>(QStringLiteral("report-empty"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->setup().tone, EmptyTone::neutral);
  EXPECT_EQ(panel->setup().message, QStringLiteral("Sell something"));
  rig.click(QStringLiteral("report-empty-action"));
  EXPECT_EQ(taps, 1);
  // Without an action there is no button, whatever the label says.
  rig.openWith([&](QWidget *parent) {
    // The same label with no call-back. A button here could do nothing when pressed, so none is
    // made.
    return reportEmptyPanel({QStringLiteral("tag"), QStringLiteral("Nothing here"), std::nullopt, QStringLiteral("Ring up a sale")}, parent);
  });
  auto *plain = rig.visible<EmptyState>(QStringLiteral("report-empty"));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->actionButton(), nullptr);
  // Opening the second panel has replaced the first, so the button found before must be gone too.
  EXPECT_EQ(rig.visible(QStringLiteral("report-empty-action")), nullptr);
}

TEST_F(ReportControls, TheErrorViewCanAlwaysBeDraggedAndRetries) {
  int retries = 0;
  rig.openWith([&](QWidget *parent) { return new ReportErrorView([&] { ++retries; }, parent); });
  auto *view = rig.visible<ReportErrorView>(QStringLiteral("report-error"));
  ASSERT_NE(view, nullptr);
  // A maximum above zero means there is always some distance to scroll, even though the message is
  // short; with none, the view could not be dragged.
  EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
  rig.click(QStringLiteral("report-error-retry"));
  EXPECT_EQ(retries, 1);
}

// 12.25 and 4.25 are exact in binary, so they are true halves and test the rounding rule itself:
// rounding to even would give 12.2 and -4.2.
TEST(ReportPercent, OneDecimalHalfAwayFromZeroAndNoNegativeZero) {
  EXPECT_EQ(reportPercent(12.345), QStringLiteral("12.3%"));
  EXPECT_EQ(reportPercent(12.25), QStringLiteral("12.3%"));
  EXPECT_EQ(reportPercent(-4.25), QStringLiteral("-4.3%"));
  // Rounds to zero from below, and the minus sign must go with it.
  EXPECT_EQ(reportPercent(-0.04), QStringLiteral("0.0%"));
  EXPECT_EQ(reportPercent(100), QStringLiteral("100.0%"));
}

}  // namespace report_controls_test
}  // namespace tavro::analytics_test
