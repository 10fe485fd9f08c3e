// The custom sales report and velocity and trends opened in English and switched to Bengali while they show,
// over a loopback server as the cloud API: the sales report with its format, a column, a grouping and a
// watermark chosen and a report made, and with its report refused; velocity on a window chosen, its trends
// on a metric chosen, and failed. None of them may keep an English text the page has in Bengali, lose what
// the user chose or typed, or ask the server again.
#include "tavrolinde_mobile/src/screens/reports/sales_report_export_screen_p.h"
#include "tavrolinde_mobile/src/screens/reports/velocity_reports_screen_p.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/reports/reports_area_test_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::reports_test {
namespace reports_pages_language_test {

// Compares a page switched live from English to Bengali with the same page opened afresh in each
// language. Every case opens its page on three rigs, makes the same choices on each and collects
// the texts on show; the third rig is then switched, and its texts are checked against the other
// two sets. The number of requests is taken just before the switch and must not grow. Last, the
// case checks on the switched page that the user's choices are still there.
Json salesAnswer() {
  return Json{{"summary", Json{{"sales_count", 812}, {"voided_count", 4}, {"refunded_count", 2}, {"subtotal_paisa", 98'765'400},
                               {"discount_paisa", 1'200'000}, {"vat_paisa", 4'500'000}, {"net_total_paisa", 97'565'400},
                               {"gross_total_paisa", 102'065'400}, {"from", "2026-03-13"}, {"to", "2026-03-20"},
                               {"generated_at", "2026-03-20 14:05"}}},
              {"csv_b64", base64Of(QByteArrayLiteral("sale_no,total\r\nS-1,1500\r\n"))}};
}

// The second product has no variant and no days of stock, so rows with and without these fields
// are both on the page when its texts are compared.
Json velocityAnswer() {
  return Json{{"order", "fast"},
              {"items", Json::array({Json{{"product_id", "p1"}, {"brand_name", "Napa Extra"}, {"variant_label", "500 mg"}, {"units_sold", 98},
                                          {"units_per_day", 3.26}, {"revenue_paisa", 1'234'500}, {"stock_on_hand", 40}, {"days_of_stock", 12.0}},
                                     Json{{"product_id", "p2"}, {"brand_name", "Seclo 20"}, {"units_sold", 7}, {"units_per_day", 0.25},
                                          {"revenue_paisa", 70'000}, {"stock_on_hand", 3}}})}};
}

// The truncated flag is what brings up the note that the trends case looks for after the switch.
// The middle point is zero, so the series holds a bucket without sales.
Json trendAnswer() {
  Json points = Json::array();
  for (int value : {5, 0, 12}) points.push_back(Json{{"bucket", "2026-03-01"}, {"value", value}});
  return Json{{"metric", "units"}, {"granularity", "day"}, {"series", points},
              {"summary", Json{{"current_period_total", 1'234}, {"previous_period_total", 999}, {"change_pct", 4.5}}}, {"truncated", true}};
}

// One page state to be switched. On each rig open runs first, then the wait for shown, then
// change; kept runs only on the switched rig, after the switch, and may therefore expect Bengali
// texts.
struct PageCase {
  const char *page;
  std::function<void(ReportsAreaRig &rig, bool bengali)> open;
  // What shows once the page is ready.
  const char *shown;
  // Runs on all three rigs, so that their texts differ by language alone. It has to wait for its
  // own result, as the texts are collected right after it.
  std::function<void(ReportsAreaRig &rig)> change;
  std::function<void(ReportsAreaRig &rig)> kept;
};

// The answer to the export is passed in, so the same page can be given a report or a refusal. The
// single branch served here is what the branch count in salesChosen rests on.
void openSales(ReportsAreaRig &rig, bool bengali, const LoopbackHttpResponse &answer) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"),
                   okData(Json{{"items", Json::array({Json{{"id", "brn_1"}, {"name", "Dhanmondi"}, {"is_active", true}}})}}));
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"), answer);
  rig.open<SalesReportExportScreen>(bengali, Brightness::light, {900, 1400});
}

void openVelocity(ReportsAreaRig &rig, bool bengali, const LoopbackHttpResponse &velocity) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/velocity"), velocity);
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/trends"), okData(trendAnswer()));
  rig.open<VelocityReportsScreen>(bengali);
}

// Chooses CSV only, takes a column off, groups by branch and back, and asks for a watermark.
void chooseSales(ReportsAreaRig &rig) {
  rig.chooseIndex(QStringLiteral("sales-export-format"), 1);
  QTest::mouseClick(rig.visible<QCheckBox>(QStringLiteral("sales-export-column-cashier")), Qt::LeftButton);
  rig.visible<QCheckBox>(QStringLiteral("sales-export-watermark-toggle"))->setChecked(true);
  rig.type(QStringLiteral("sales-export-watermark-text"), QStringLiteral("DRAFT"));
  rig.click(QStringLiteral("sales-export-generate"));
}

// The ASSERT returns from this helper only, so the caller's own checks still run after it fails.
void salesChosen(ReportsAreaRig &rig) {
  auto *format = rig.visible<QComboBox>(QStringLiteral("sales-export-format"));
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(format->currentIndex(), 1);
  // The same index with a Bengali text shows that the entries were translated without losing the
  // choice.
  EXPECT_EQ(format->currentText(), QStringLiteral("শুধু CSV"));
  EXPECT_FALSE(rig.visible<QCheckBox>(QStringLiteral("sales-export-column-cashier"))->isChecked());
  EXPECT_TRUE(rig.visible<QCheckBox>(QStringLiteral("sales-export-column-sale_no"))->isChecked());
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("sales-export-watermark-text"))->text(), QStringLiteral("DRAFT"));
  // The one served branch and one further entry: a switch that dropped the loaded branches or
  // added them twice would change the count.
  EXPECT_EQ(rig.visible<QComboBox>(QStringLiteral("sales-export-branch"))->count(), 2);
}

TEST(ReportsPagesLanguageTest, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatWasChosen) {
  // The locale belongs to the whole process, so it is put back by a destructor, which also runs
  // when a check ends the test early.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const PageCase cases[] = {
      {"custom sales report made",
       [](ReportsAreaRig &rig, bool bengali) { openSales(rig, bengali, okData(salesAnswer())); }, "sales-export-generate",
       [](ReportsAreaRig &rig) {
         chooseSales(rig);
         EXPECT_TRUE(rig.waitFor(QStringLiteral("sales-export-result")));
       },
       [](ReportsAreaRig &rig) {
         salesChosen(rig);
         EXPECT_TRUE(rig.shows(QStringLiteral("sales-export-share-csv")));
         EXPECT_TRUE(rig.textOf(QStringLiteral("sales-export-summary-title")).contains(QStringLiteral(" থেকে ")));
       }},
      {"custom sales report refused",
       [](ReportsAreaRig &rig, bool bengali) { openSales(rig, bengali, refusal(500, "server_error", "Database unavailable")); },
       "sales-export-generate",
       [](ReportsAreaRig &rig) {
         chooseSales(rig);
         EXPECT_TRUE(rig.waitFor(QStringLiteral("sales-export-error")));
       },
       [](ReportsAreaRig &rig) {
         salesChosen(rig);
         EXPECT_TRUE(rig.shows(QStringLiteral("sales-export-error")));
       }},
      {"velocity on a window chosen",
       [](ReportsAreaRig &rig, bool bengali) { openVelocity(rig, bengali, okData(velocityAnswer())); }, "velocity-rows",
       [](ReportsAreaRig &rig) {
         rig.click(QStringLiteral("velocity-days-7"));
         // The rows alone could still be those of the earlier window, so the wait also asks for
         // the widget that carries the seven days in its name.
         EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("velocity-fast-7")) && rig.shows(QStringLiteral("velocity-rows")); }));
       },
       [](ReportsAreaRig &rig) {
         EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("velocity-days-7"))->isSelectedChip());
         EXPECT_EQ(rig.visible<FilterChip>(QStringLiteral("velocity-days-7"))->text(), QStringLiteral("৭ দিন"));
         EXPECT_TRUE(rig.visible(QStringLiteral("velocity-fast-7")));
       }},
      {"trends on a metric chosen",
       [](ReportsAreaRig &rig, bool bengali) { openVelocity(rig, bengali, okData(velocityAnswer())); }, "velocity-rows",
       [](ReportsAreaRig &rig) {
         // The trend controls are on the third tab, so it is brought forward before the week chip
         // is clicked.
         rig.visible<QTabBar>(QStringLiteral("velocity-tabs"))->setCurrentIndex(2);
         rig.click(QStringLiteral("trend-gran-week"));
         EXPECT_TRUE(rig.waitFor(QStringLiteral("trend-body")));
       },
       [](ReportsAreaRig &rig) {
         EXPECT_EQ(rig.visible<QTabBar>(QStringLiteral("velocity-tabs"))->currentIndex(), 2);
         EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("trend-gran-week"))->isSelectedChip());
         EXPECT_TRUE(rig.shows(QStringLiteral("trend-truncated-note")));
       }},
      {"velocity that failed",
       [](ReportsAreaRig &rig, bool bengali) { openVelocity(rig, bengali, refusal(500, "server_error", "Database unavailable")); },
       "velocity-error", [](ReportsAreaRig &) {}, [](ReportsAreaRig &rig) { EXPECT_TRUE(rig.shows(QStringLiteral("velocity-error"))); }},
  };
  for (const PageCase &c : cases) {
    SCOPED_TRACE(c.page);
    // Uses EXPECT because the lambda returns a value, which the ASSERT macros do not allow.
    const auto opened = [&](ReportsAreaRig &rig, bool bengali) {
      c.open(rig, bengali);
      EXPECT_TRUE(rig.waitFor(QString::fromLatin1(c.shown))) << c.shown;
      c.change(rig);
      return test::settledTextsIn(rig.window());
    };
    ReportsAreaRig english;
    const QSet<QString> englishTexts = opened(english, false);
    ReportsAreaRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    // This rig has its own server, so the requests made by the two reference pages do not enter
    // its count.
    ReportsAreaRig rig;
    opened(rig, false);
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(rig.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check of the check: the English texts passed off as the switched page must be reported.
    // Otherwise an empty result above would prove nothing, for instance if no texts had been
    // collected.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    c.kept(rig);
    // The next case opens its first page in English, and the saved locale only comes back at the
    // end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace reports_pages_language_test
}  // namespace tavro::reports_test
