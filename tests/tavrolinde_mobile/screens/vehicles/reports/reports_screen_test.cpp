// The dealer's report page driven as staff use it, over a loopback server: the tab bar and the jumps,
// each tab's figures, states, windows, filters, pages and shared CSV, the answers that come late or out of
// order, signed out and outside the motors vertical.
#include "tests/tavrolinde_mobile/screens/vehicles/reports/reports_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/reports/deposits_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/documents_expiring_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/lead_conversion_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/stock_aging_tab_p.h"
#include "tavrolinde_mobile/src/screens/vehicles/reports/summary_tab_p.h"
#include "tavrolinde_mobile/src/util/csv.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tests/support/find_named.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavro::vehicle_reports_test {
namespace {

// Builds a summary answer the page can show in full. `extra` replaces whole top-level keys and
// merges nothing: passing `by_salesman` drops both default sellers, and passing null leaves the
// key present with a null value. The second seller has no `cashier_name` and no `margin_paisa`;
// the deleted-user title and the blank CSV cells checked further down depend on that gap.
Json summaryData(qint64 windowDays, const Json &extra = Json::object()) {
  Json data{{"window_days", windowDays},
            {"counts", {{"available", 4}, {"booked", 1}, {"sold", 3}, {"listed", 2}}},
            {"units_sold", 3},
            {"gross_margin_paisa", 100001},
            {"by_salesman", Json::array({Json{{"cashier_user_id", "usr_1"}, {"cashier_name", "Rahim, Jr."}, {"units_sold", 3}, {"margin_paisa", 100001}},
                                         Json{{"cashier_user_id", "usr_7"}, {"units_sold", 1}}})}};
  for (const auto &item : extra.items()) data[item.key()] = item.value();
  return data;
}

// `total` and `count` are independent, so a count of 1 and a count of 2 both come with 5000000
// paisa, shown as Tk 50,000. The item list is empty, which is enough for the summary's deposits
// tile but gives the deposits tab no rows.
Json depositsData(qint64 count, qint64 total = 5000000) { return Json{{"total_deposit_paisa", total}, {"count", count}, {"items", Json::array()}}; }

// Turns the `from` and `to` seconds of a request back into whole days, so a handler can answer
// according to the window asked for: 604800 / 86400 = 7. A parameter that is missing reads as 0,
// and integer division drops any part of a day.
qint64 windowOf(const test::LoopbackHttpRequest &request) {
  const qint64 from = request.query.queryItemValue(QStringLiteral("from")).toLongLong();
  const qint64 to = request.query.queryItemValue(QStringLiteral("to")).toLongLong();
  return (to - from) / 86400;
}

// These three lookups give null while the widget is not on screen, which is why tests use them as
// the condition of a wait before they read a value. Read through one without such a wait and a
// page still loading becomes a null dereference.
ReportJumpTile *tile(ReportsRig &rig, const QString &key) { return rig.visible<ReportJumpTile>(key); }
ReportSummaryTile *summaryTile(ReportsRig &rig, const QString &key) { return rig.visible<ReportSummaryTile>(key); }
// Row names are the tab's prefix, "-row-" and the position in the list, for example
// "vehicle-stock-aging-tab-row-0". Stock ageing makes its rows as the view reaches them, so null
// can mean a row that is held but not yet made.
ReportListRow *row(ReportsRig &rig, const QString &tab, int index) { return rig.visible<ReportListRow>(tab + QStringLiteral("-row-") + QString::number(index)); }

// True once the tab on screen is a `Tab` and has no load running. While another tab is current the
// cast gives null and the answer is false, so a wait on this cannot be met by the tab being left.
template <class Tab>
bool loaded(ReportsRig &rig) {
  auto *tab = qobject_cast<Tab *>(rig.screen ? rig.screen->currentTab() : nullptr);
  return tab && !tab->isLoading();
}

// --- The page ----------------------------------------------------------------------------------------------

TEST(VehicleReportsScreen, OpensOnTheSummaryAndTheFiguresJumpToTheirTabs) {
  // Summary and deposits are both routed because the summary tab asks for both; the stock-ageing
  // route serves the first jump. Its empty list is enough, since the test looks at which tab is
  // current and not at its figures.
  ReportsRig rig;
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(2)));
  rig.server.route(QStringLiteral("GET"), kStockAging, okData(Json{{"items", Json::array()}}));
  rig.showReports();
  for (const char *key : {"vehicle-reports-tab-summary", "vehicle-reports-tab-stock-aging", "vehicle-reports-tab-deposits",
                          "vehicle-reports-tab-lead-conversion", "vehicle-reports-tab-documents"}) {
    EXPECT_TRUE(rig.visible(QString::fromLatin1(key))) << key;
  }
  // The figures appear once the summary has been answered, so the wait comes before any jump. From
  // here on the tab is at rest and a change of index can come from the jump alone.
  ASSERT_TRUE(rig.settleUntil([&] { return tile(rig, QStringLiteral("vehicle-kpi-lot")); }));
  // Five tabs take the indexes 0 to 4, so 5 is one past the end and -1 is before the start. Both
  // must leave the page on tab 0 and not clamp to the last tab or clear the current one.
  for (const int index : {5, -1}) {
    rig.screen->jumpTo(index);
    EXPECT_EQ(rig.screen->currentIndex(), 0) << index;
  }
  rig.click(QStringLiteral("vehicle-kpi-lot"));
  ASSERT_TRUE(rig.settleUntil([&] { return qobject_cast<VehicleStockAgingTab *>(rig.screen->currentTab()); }));
  EXPECT_EQ(rig.screen->currentIndex(), 1);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-stock-aging-empty")); }));
  // The tiles belong to the summary tab, so the test has to return there before it can use the
  // second one. It waits for the tile again, as the summary has to be on screen with its figures
  // once more.
  rig.click(QStringLiteral("vehicle-reports-tab-summary"));
  ASSERT_TRUE(rig.settleUntil([&] { return tile(rig, QStringLiteral("vehicle-kpi-deposits")); }));
  rig.click(QStringLiteral("vehicle-kpi-deposits"));
  EXPECT_TRUE(rig.settleUntil([&] { return qobject_cast<VehicleDepositsTab *>(rig.screen->currentTab()); }));
  EXPECT_EQ(rig.screen->currentIndex(), 2);
}

TEST(VehicleReportsScreen, OutsideMotorsShowsOnlyTheNoticeAndAsksNothing) {
  // Still signed in: the one option given is the vertical, and it reaches the page through the
  // workspace's business type. An API client is therefore at hand, and the zero request count at
  // the end shows that the page chose not to ask.
  ReportsRig rig({BusinessVertical::supermarket});
  rig.showReports();
  // Leaves time for a request to go out and arrive. Counted straight after the page is shown, the
  // requests would be zero even if the page had started a load.
  rig.settle(200);
  auto *notice = rig.visible<EmptyState>(QStringLiteral("vehicle-reports-not-motors"));
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->setup().title, QStringLiteral("Motors-vertical feature"));
  EXPECT_EQ(notice->setup().message, std::optional<QString>(QStringLiteral("Vehicle reports are motors-vertical only.")));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-reports-tab-summary")));
  EXPECT_EQ(rig.server.requestCount(), 0);
}

TEST(VehicleReportsScreen, SignedOutPagedTabsShowZeroAndTheOthersTheErrorView) {
  // With no workspace to hold it, the vertical comes from the provider override in the rig. That
  // lets the page past its motors check, so what the tabs show here is due to the missing API
  // client and not to the notice.
  ReportsRig rig({BusinessVertical::motors, true});
  rig.showReports();
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("report-error")); })) << "summary";
  rig.openTab<VehicleStockAgingTab>(QStringLiteral("vehicle-reports-tab-stock-aging"));
  ASSERT_TRUE(rig.settleUntil([&] { return summaryTile(rig, QStringLiteral("vehicle-aging-total")); }));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-aging-total"))->value(), QStringLiteral("0"));
  // Just "0%", without the "oldest" part that follows the share when units are held.
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-aging-stale-share"))->value(), QStringLiteral("0%"));
  rig.openTab<VehicleDepositsTab>(QStringLiteral("vehicle-reports-tab-deposits"));
  ASSERT_TRUE(rig.settleUntil([&] { return summaryTile(rig, QStringLiteral("vehicle-deposits-count")); }));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-deposits-count"))->value(), QStringLiteral("0"));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-deposits-empty")));
  rig.openTab<VehicleLeadConversionTab>(QStringLiteral("vehicle-reports-tab-lead-conversion"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("report-error")); })) << "lead conversion";
  rig.openTab<VehicleDocumentsExpiringTab>(QStringLiteral("vehicle-reports-tab-documents"));
  // This is the "window" form of the empty panel, although the counts read 0. The "untracked" form
  // goes with a total of 0 that the server has answered, as the test of the empty forms shows;
  // here nothing was answered.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-doc-expiry-empty-window")); }));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-doc-expiry-count-expired"))->value(), QStringLiteral("0"));
  // Counted over every path after each of the five tabs has been opened, so the zeros and the
  // error views were reached without a request.
  EXPECT_EQ(rig.server.requestCount(), 0);
}

TEST(VehicleReportsScreen, EveryTabShowsTheErrorViewOnA500AndRetries) {
  // `shownKey` names a widget that belongs to the tab's loaded form. Finding it after the retry
  // shows that figures came up, and not merely that the error view went away.
  const struct {
    const char *tabKey;
    QString path;
    const char *shownKey;
  } tabs[] = {{"vehicle-reports-tab-summary", kSummary, "vehicle-kpi-units-sold"},
              {"vehicle-reports-tab-stock-aging", kStockAging, "vehicle-aging-total"},
              {"vehicle-reports-tab-deposits", kDeposits, "vehicle-deposits-total"},
              {"vehicle-reports-tab-lead-conversion", kLeads, "vehicle-lead-total-tile"},
              {"vehicle-reports-tab-documents", kDocuments, "vehicle-doc-expiry-counts"}};
  // A rig for each tab, so the failed answers, the request counts and the retries of one case
  // cannot carry over into the next.
  for (const auto &tab : tabs) {
    ReportsRig rig;
    // Each path fails, not just the one under test, because the page opens on the summary and
    // sends its requests before the test moves to another tab.
    for (const QString &path : {kSummary, kStockAging, kDeposits, kLeads, kDocuments}) {
      rig.server.route(QStringLiteral("GET"), path, LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", "boom"}}));
    }
    rig.showReports();
    // The summary is already current when the page opens, so its case goes without the click.
    if (QString::fromLatin1(tab.tabKey) != QLatin1String("vehicle-reports-tab-summary")) rig.click(QString::fromLatin1(tab.tabKey));
    // The API client tries again after a 500 and waits on the fake timers to do so. A plain
    // `settleUntil` would leave those timers standing and the error view would not come; this wait
    // moves them on by 500 ms a round, up to 60 rounds or 30 seconds of fake time.
    ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("report-error-retry")); })) << tab.tabKey;
    auto *panel = rig.visible<EmptyState>(QStringLiteral("report-error-panel"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->setup().title, QStringLiteral("Could not load report"));
    // Routing a path again replaces its answer. The good answers must be in place before the retry
    // is clicked, or the new load could still meet the old 500.
    rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
    rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
    rig.server.route(QStringLiteral("GET"), kLeads, okData(Json{{"leads", 0}, {"by_assignee", Json::array()}}));
    rig.server.route(QStringLiteral("GET"), kStockAging, okData(Json{{"items", Json::array()}}));
    rig.server.route(QStringLiteral("GET"), kDocuments, okData(Json{{"items", Json::array()}}));
    rig.click(QStringLiteral("report-error-retry"));
    EXPECT_TRUE(rig.settleAdvancing([&] { return rig.visible(QString::fromLatin1(tab.shownKey)); })) << tab.tabKey;
    EXPECT_FALSE(rig.visible(QStringLiteral("report-error")));
  }
}

TEST(VehicleReportsScreen, ATabShownAgainStartsWithItsDefaults) {
  // The documents tab is used because it has two choices to forget, the window and the document
  // type.
  ReportsRig rig;
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.server.route(QStringLiteral("GET"), kDocuments, okData(Json{{"counts", {{"total", 3}}}, {"items", Json::array()}}));
  rig.showReports();
  auto *docs = rig.openTab<VehicleDocumentsExpiringTab>(QStringLiteral("vehicle-reports-tab-documents"));
  ASSERT_TRUE(docs);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-doc-expiry-type-fitness")); }));
  rig.click(QStringLiteral("vehicle-doc-expiry-type-fitness"));
  rig.click(QStringLiteral("report-window-90"));
  // Three requests: one when the tab opened, one for the type and one for the 90-day window. The
  // count alone is met when the last request arrives, so the wait also asks for the load to be
  // over before the tab is left.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kDocuments) == 3 && loaded<VehicleDocumentsExpiringTab>(rig); }));
  rig.openTab<VehicleSummaryTab>(QStringLiteral("vehicle-reports-tab-summary"));
  // The pointer is fetched again and the old one not reused, so the test does not depend on the
  // same tab object living through the switch.
  docs = rig.openTab<VehicleDocumentsExpiringTab>(QStringLiteral("vehicle-reports-tab-documents"));
  // The fourth request shows that coming back loads afresh. Had the tab kept its old state, the
  // count could stay at 3 and the checks on the defaults would read what was left from before.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kDocuments) == 4; }));
  EXPECT_EQ(docs->windowDays(), 60);
  EXPECT_EQ(docs->docType(), QStringLiteral("all"));
  // The type "all" is sent by leaving `doc_type` out, so its absence is what shows that the filter
  // went back to its default.
  EXPECT_FALSE(rig.lastQuery(kDocuments).hasQueryItem(QStringLiteral("doc_type")));
}

// --- Summary -----------------------------------------------------------------------------------------------

TEST(VehicleSummaryReport, SendsARollingWindowEndingNowForEachChip) {
  ReportsRig rig;
  // The answer repeats the window read from the request. The caption "last 90 days" at the end
  // therefore holds only if the right `from` and `to` were sent and the answer to them was shown.
  rig.server.route(QStringLiteral("GET"), kSummary, [](const test::LoopbackHttpRequest &request) { return okData(summaryData(windowOf(request))); });
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  // The null chip stands for the window the tab opens with, 30 days or 2592000 seconds. The 90-day
  // chip comes twice on purpose: picking the selected chip again must send a new request, which
  // makes four in total.
  const struct {
    const char *chip;
    qint64 seconds;
  } windows[] = {{nullptr, 2592000}, {"report-window-7", 604800}, {"report-window-90", 7776000}, {"report-window-90", 7776000}};
  int expected = 0;
  for (const auto &window : windows) {
    if (window.chip) {
      ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(window.chip)); }));
      rig.click(QString::fromLatin1(window.chip));
    }
    ++expected;
    // `expected` goes up by one each pass, so the wait picks out the request of this chip; without
    // it `lastQuery` could still return the query of the pass before. A chip that sent two
    // requests would overshoot the count and fail here too.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kSummary) == expected && loaded<VehicleSummaryTab>(rig); }));
    const QUrlQuery query = rig.lastQuery(kSummary);
    // The fake clock stands at noon in Dhaka, so the match can be exact. `to` is the moment itself
    // and not the end of the day, and `from` lies whole days before it: for the 7-day chip, 604800
    // seconds earlier.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("to")).toLongLong(), rigNowSeconds());
    EXPECT_EQ(query.queryItemValue(QStringLiteral("from")).toLongLong(), rigNowSeconds() - window.seconds);
  }
  // The tile needs the total and the count, which the answer carries beside its rows, so one row
  // is the smallest page to ask for.
  EXPECT_EQ(rig.lastQuery(kDeposits).toString(), QStringLiteral("limit=1"));
  EXPECT_EQ(tile(rig, QStringLiteral("vehicle-kpi-units-sold"))->caption(), QStringLiteral("last 90 days"));
}

TEST(VehicleSummaryReport, ShowsMarginPerRoleSignAndMissingCost) {
  // The per-unit hint rounds to the nearest paisa: 100001 over 3 units is 33333.67, shown as Tk
  // 333.34, and -5 over 2 is -2.5, which goes away from zero to Tk -0.03. With no units there is
  // no division and the hint is "No sales". A count of lines without cost takes the hint's place,
  // but a hidden margin comes before it, and then the note below is left out as well.
  const struct {
    const char *name;
    Json extra;
    const char *value, *hint;
    std::optional<ColorToken> tone;
    bool note;
  } cases[] = {
      {"hidden", Json{{"gross_margin_paisa", nullptr}, {"lines_without_cost", 2}}, "Manager+ only", "Not visible to your role", std::nullopt, false},
      {"a third", Json{{"gross_margin_paisa", 100001}}, "Tk 1,000.01", "Tk 333.34 per unit", ColorToken::success, false},
      {"a loss", Json{{"gross_margin_paisa", -5}, {"units_sold", 2}}, "Tk -0.05", "Tk -0.03 per unit", ColorToken::danger, false},
      {"nothing sold", Json{{"gross_margin_paisa", 0}, {"units_sold", 0}}, "Tk 0", "No sales", ColorToken::success, false},
      {"without cost", Json{{"gross_margin_paisa", 100001}, {"lines_without_cost", 2}}, "Tk 1,000.01", "2 without cost", ColorToken::success, true},
  };
  for (const auto &c : cases) {
    ReportsRig rig;
    Json data = summaryData(30, c.extra);
    // The table can only override a key, not remove it, so null marks the case and the key is
    // erased here. What the page then reads is an answer with no margin in it at all.
    if (data["gross_margin_paisa"].is_null()) data.erase("gross_margin_paisa");
    // The seller loses the margin too, so the hidden case covers the rows as well as the tile. The
    // default sellers would still carry 100001 for the first one.
    if (std::string(c.name) == "hidden") data["by_salesman"] = Json::array({Json{{"cashier_user_id", "usr_1"}, {"cashier_name", "A"}, {"units_sold", 1}}});
    rig.server.route(QStringLiteral("GET"), kSummary, okData(data));
    rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
    rig.showReports();
    ASSERT_TRUE(rig.settleUntil([&] { return tile(rig, QStringLiteral("vehicle-kpi-gross-margin")); })) << c.name;
    ReportJumpTile *margin = tile(rig, QStringLiteral("vehicle-kpi-gross-margin"));
    EXPECT_EQ(margin->value(), QString::fromUtf8(c.value)) << c.name;
    EXPECT_EQ(margin->caption(), QString::fromUtf8(c.hint)) << c.name;
    // A margin of exactly 0 has the success tone; danger starts below zero, and a hidden margin
    // has no tone.
    EXPECT_EQ(margin->tone(), c.tone) << c.name;
    EXPECT_EQ(rig.visible(QStringLiteral("vehicle-summary-missing-cost")) != nullptr, c.note) << c.name;
    if (std::string(c.name) == "hidden") {
      ReportListRow *seller = rig.visible<ReportListRow>(QStringLiteral("vehicle-summary-salesman-0"));
      ASSERT_TRUE(seller);
      EXPECT_EQ(seller->captionLabel(), nullptr) << "no per-unit caption without a margin";
      EXPECT_EQ(seller->setup().value, QStringLiteral("—"));
    }
  }
}

TEST(VehicleSummaryReport, DepositsTileCountsBookingsOrSaysItCouldNotLoad) {
  // An empty `count` makes the deposits request fail while the summary is answered as usual.
  const struct {
    std::optional<qint64> count;
    const char *value, *caption;
  } cases[] = {{1, "Tk 50,000", "1 open booking"}, {2, "Tk 50,000", "2 open bookings"}, {std::nullopt, "—", "Could not load"}};
  for (const auto &c : cases) {
    ReportsRig rig;
    rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
    rig.server.route(QStringLiteral("GET"), kDeposits,
                     c.count ? okData(depositsData(*c.count)) : LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", "boom"}}));
    rig.showReports();
    ASSERT_TRUE(rig.settleAdvancing([&] { return tile(rig, QStringLiteral("vehicle-kpi-deposits")); })) << c.caption;
    EXPECT_EQ(tile(rig, QStringLiteral("vehicle-kpi-deposits"))->value(), QString::fromUtf8(c.value));
    EXPECT_EQ(tile(rig, QStringLiteral("vehicle-kpi-deposits"))->caption(), QString::fromUtf8(c.caption));
    // Checked in the failing case too: a deposits error stays inside its own tile and does not
    // turn the summary into the error view.
    EXPECT_EQ(tile(rig, QStringLiteral("vehicle-kpi-units-sold"))->value(), QStringLiteral("3"));
  }
}

TEST(VehicleSummaryReport, SalesmenRowsLotMixAndTheEmptyWindow) {
  for (const bool bn : {false, true}) {
    ReportsRig rig;
    rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
    rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
    rig.showReports(bn);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-summary-salesman-1")); }));
    EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-summary-share-csv")));
    // The bar's key ends in its label as translated, so the name to look for changes with the
    // language.
    auto *available = rig.visible<ReportBucketBar>(bn ? QStringLiteral("vehicle-lot-mix-উপলব্ধ") : QStringLiteral("vehicle-lot-mix-Available"));
    ASSERT_TRUE(available) << bn;
    // The share is taken of available 4, booked 1 and sold 3, which is 8, so 4 is 50%. The 2
    // listed units are not part of the sum; with them it would be 4 of 10.
    EXPECT_EQ(available->figureText(), bn ? QStringLiteral("৪ · ৫০%") : QStringLiteral("4 · 50%"));
    EXPECT_EQ(available->bar()->accessibleName(), bn ? QStringLiteral("উপলব্ধ: ৪ / ৮") : QStringLiteral("Available: 4 / 8"));
    // This seller came without a name, so the title is made from the id, which keeps the row apart
    // from those of other deleted users.
    ReportListRow *gone = rig.visible<ReportListRow>(QStringLiteral("vehicle-summary-salesman-1"));
    EXPECT_EQ(gone->setup().title, bn ? QStringLiteral("মুছে ফেলা ব্যবহারকারী (usr_7)") : QStringLiteral("Deleted user (usr_7)"));
    ReportListRow *first = rig.visible<ReportListRow>(QStringLiteral("vehicle-summary-salesman-0"));
    EXPECT_EQ(first->setup().subtitle, bn ? QStringLiteral("৩ ইউনিট বিক্রি") : QStringLiteral("3 unit(s) sold"));
  }
  // The answer still says 3 units sold while `by_salesman` is empty. The panel and the missing
  // share button thus follow the seller rows and not the sales figure.
  ReportsRig rig;
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(7, Json{{"by_salesman", Json::array()}})));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-summary-no-sales")); }));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("vehicle-summary-no-sales"))->setup().title, QStringLiteral("No sales in this window"));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-summary-share-csv")));
}

TEST(VehicleSummaryReport, TheLatestWindowPickedWinsOverALateAnswer) {
  ReportsRig rig;
  // Units sold equals the number of days asked for, so the figure on the tile tells which answer
  // is being shown.
  rig.server.route(QStringLiteral("GET"), kSummary, [](const test::LoopbackHttpRequest &request) {
    const qint64 days = windowOf(request);
    LoopbackHttpResponse answer = okData(summaryData(days, Json{{"units_sold", days}}));
    // The 7-day answer comes last.
    if (days == 7) answer.withDelay(700);
    return answer;
  });
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("report-window-7")); }));
  rig.click(QStringLiteral("report-window-7"));
  auto *summary = qobject_cast<VehicleSummaryTab *>(rig.screen->currentTab());
  ASSERT_TRUE(summary);
  // Called directly and right after the click, so that the 90-day request leaves while the 7-day
  // one is still held back by its delay of 700 ms.
  summary->selectWindow(90);
  // Three requests: 30 days on opening, then 7, then 90. By this point the 90-day answer is shown
  // and the 7-day one may still be on its way.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kSummary) == 3 && !summary->isLoading(); }));
  // The condition describes the failure, so the wait is expected to run out. Its 1200 ms are
  // longer than the 700 ms delay, which gives the late answer time to arrive and do harm. A tile
  // that is missing counts as a failure too, so falling back to a loading view is caught as well.
  EXPECT_FALSE(rig.settleUntil([&] {
    const ReportJumpTile *sold = tile(rig, QStringLiteral("vehicle-kpi-units-sold"));
    return summary->windowDays() != 90 || !sold || sold->value() != QStringLiteral("90");
  }, 1200)) << "the late 7-day answer replaced the 90-day one";
  EXPECT_EQ(summary->windowDays(), 90);
  EXPECT_EQ(tile(rig, QStringLiteral("vehicle-kpi-units-sold"))->value(), QStringLiteral("90"));
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("report-window-90"))->isSelectedChip());
}

// --- Sharing -----------------------------------------------------------------------------------------------

TEST(VehicleReportSharing, SavesTheHeldRowsUnderTheTabsNameAndSubject) {
  for (const bool bn : {false, true}) {
    ReportsRig rig;
    // Gives the fake dialogs a folder to save into. It has to come before the click; without it
    // the share ends as cancelled, which is the case the next test covers.
    rig.answerShares();
    rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
    rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
    rig.showReports(bn);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-summary-share-csv")); }));
    rig.click(QStringLiteral("vehicle-summary-share-csv"));
    ASSERT_TRUE(rig.settleUntil([&] { return !rig.dialogs->offeredNames.isEmpty(); }));
    // The file name is the same in both languages, while the subject is translated.
    EXPECT_EQ(rig.dialogs->offeredNames, QStringList{QStringLiteral("vehicle-sales-by-salesman.csv")});
    EXPECT_EQ(rig.dialogs->offeredSubjects, QStringList{bn ? QStringLiteral("সেলসম্যান রিপোর্ট (CSV)") : QStringLiteral("Sales by salesman (CSV)")});
    const QByteArray bytes = rig.savedFile(QStringLiteral("vehicle-sales-by-salesman.csv"));
    // The byte order mark is checked as raw bytes, apart from the whole content, so a change in
    // encoding shows up by itself. Spreadsheet programs use the mark to read the file as UTF-8,
    // which Bengali names need.
    EXPECT_TRUE(bytes.startsWith(QByteArray("\xEF\xBB\xBF", 3)));
    // The name holding a comma is quoted. The deleted seller's name and margin stay blank, so the
    // screen's "Deleted user" wording does not get into the data, and the margin is in paisa and
    // unformatted. Lines are parted by CRLF with none after the last.
    EXPECT_EQ(bytes, csvBytes(QStringLiteral("\uFEFFcashier_user_id,cashier_name,units_sold,margin_paisa\r\nusr_1,\"Rahim, Jr.\",3,100001\r\nusr_7,,1,")));
    EXPECT_TRUE(rig.snackText().isEmpty());
  }
}

TEST(VehicleReportSharing, ABridgeThatSharesNothingSaysSharingCancelled) {
  // Each page holds one row with very little in it, because the share button is not shown for an
  // empty report. The many fields left out also take each tab through its defaults while the CSV
  // is made.
  const struct {
    const char *tabKey, *buttonKey, *fileName, *subject;
    QString path;
    Json page;
  } tabs[] = {
      {"vehicle-reports-tab-stock-aging", "vehicle-stock-aging-share-csv", "vehicle-stock-aging.csv", "Stock aging report (CSV)", kStockAging,
       Json{{"items", Json::array({Json{{"id", "veh_1"}}})}}},
      {"vehicle-reports-tab-deposits", "vehicle-deposits-share-csv", "vehicle-deposits-held.csv", "Deposits held (CSV)", kDeposits,
       Json{{"items", Json::array({Json{{"id", "bk_1"}, {"buyer_name", "A"}}})}}},
      {"vehicle-reports-tab-lead-conversion", "vehicle-lead-conversion-share-csv", "vehicle-lead-conversion.csv", "Lead conversion (CSV)", kLeads,
       Json{{"leads", 2}, {"by_assignee", Json::array({Json{{"leads", 2}}})}}},
      {"vehicle-reports-tab-documents", "vehicle-doc-expiry-share-csv", "vehicle-documents-expiring.csv", "Documents expiring (CSV)", kDocuments,
       Json{{"items", Json::array({Json{{"id", "doc_1"}, {"expires_at", 1700000000}}})}}},
  };
  for (const auto &tab : tabs) {
    ReportsRig rig;
    rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
    rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
    // Must come after the general deposits route. For the deposits tab both name the same path and
    // the later one counts; the other way round the tab would get an empty list and no share
    // button.
    rig.server.route(QStringLiteral("GET"), tab.path, okData(tab.page));
    rig.showReports();
    rig.click(QString::fromLatin1(tab.tabKey));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(tab.buttonKey)); })) << tab.tabKey;
    rig.click(QString::fromLatin1(tab.buttonKey));
    // `answerShares` was not called, so the dialogs have no folder to save to. The name and the
    // subject are recorded all the same, which lets the next checks read them from a share that
    // was not completed.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Sharing cancelled"); })) << tab.tabKey;
    EXPECT_EQ(rig.dialogs->offeredNames, QStringList{QString::fromLatin1(tab.fileName)});
    EXPECT_EQ(rig.dialogs->offeredSubjects, QStringList{QString::fromLatin1(tab.subject)});
  }
}

// --- Stock ageing ------------------------------------------------------------------------------------------

Json agingUnit(int n, const Json &extra = Json::object()) {
  // `n` sets the id, the registration and the age together: unit 1 is "DHAKA METRO GA 1" with 119
  // days. The price of 185000000 paisa shows as Tk 1,850,000. As in the other builders a null in
  // `extra` overwrites the field with null, which is how a unit without a registration is made.
  Json unit{{"id", "veh_" + std::to_string(n)}, {"registration_no", "DHAKA METRO GA " + std::to_string(n)}, {"price_paisa", 185000000},
            {"days_in_stock", 120 - n}, {"bucket", "90+"}};
  for (const auto &item : extra.items()) unit[item.key()] = item.value();
  return unit;
}

TEST(VehicleStockAgingReport, ShowsBucketsRowsAndAppendsTheNextPage) {
  ReportsRig rig;
  rig.answerShares();
  // The first three units each test one naming rule: by registration, by nothing at all, and by
  // chassis number. The second also has a bucket the page does not know. The loop from 3 to 29
  // adds 27 plain ones to fill the page of 30.
  Json first = Json::array();
  first.push_back(agingUnit(8, {{"days_in_stock", 112}}));
  first.push_back(agingUnit(1, {{"registration_no", nullptr}, {"vin_chassis", nullptr}, {"vehicle_class", "motorbike"}, {"bucket", "x"}}));
  first.push_back(agingUnit(2, {{"registration_no", nullptr}, {"vin_chassis", "ZSU60-0023456"}, {"bucket", "31-60"}}));
  for (int n = 3; n < 30; ++n) first.push_back(agingUnit(100 + n));
  // These add up to 10 while the page holds 30 rows, so the tiles can only match if they are
  // worked out from the buckets and not by counting rows.
  const Json buckets{{"0-30", 5}, {"31-60", 3}, {"61-90", 1}, {"90+", 1}};
  rig.server.route(QStringLiteral("GET"), kStockAging, [&](const test::LoopbackHttpRequest &request) {
    // The second page has 5 units and no `next_cursor`, and the missing cursor is what marks it as
    // the last. The cursor is an opaque word here, so the tab has to send it back exactly as it
    // came.
    if (request.query.queryItemValue(QStringLiteral("cursor")) == QLatin1String("c30")) {
      Json more = Json::array();
      for (int n = 0; n < 5; ++n) more.push_back(agingUnit(200 + n));
      return okData(Json{{"buckets", buckets}, {"items", more}});
    }
    return okData(Json{{"buckets", buckets}, {"items", first}, {"next_cursor", "c30"}});
  });
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  auto *tab = rig.openTab<VehicleStockAgingTab>(QStringLiteral("vehicle-reports-tab-stock-aging"));
  ASSERT_TRUE(tab);
  ASSERT_TRUE(rig.settleUntil([&] { return row(rig, QStringLiteral("vehicle-stock-aging-tab"), 0); }));
  EXPECT_EQ(rig.lastQuery(kStockAging).toString(), QStringLiteral("limit=30"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-aging-total"))->value(), QStringLiteral("10"));
  ReportSummaryTile *stale = summaryTile(rig, QStringLiteral("vehicle-aging-stale-share"));
  // The stale share is the two oldest buckets over the total: (1 + 1) / 10 = 20%. The age of 112
  // days is that of the first row; the next two rows have 119 and 118, so it is not the largest
  // age held.
  EXPECT_EQ(stale->value(), QStringLiteral("20% · oldest 112d"));
  EXPECT_EQ(stale->tone(), std::optional(ColorToken::warning));
  EXPECT_EQ(rig.visible<ReportBucketBar>(QStringLiteral("vehicle-aging-bar-0-30"))->figureText(), QStringLiteral("5 · 50%"));
  // With neither number the title falls back to "Unknown vehicle", and the unknown bucket "x" is
  // shown as the youngest one, without a tone. An odd value from the server thus raises no alarm
  // on the row.
  const ReportListRowSetup unknown = row(rig, QStringLiteral("vehicle-stock-aging-tab"), 1)->setup();
  EXPECT_EQ(unknown.title, QStringLiteral("Unknown vehicle"));
  EXPECT_EQ(unknown.subtitle, QStringLiteral("Motorbike · 119d in stock"));
  EXPECT_EQ(unknown.valueCaption, QStringLiteral("0–30 days"));
  EXPECT_EQ(unknown.tone, std::nullopt);
  const ReportListRowSetup byVin = row(rig, QStringLiteral("vehicle-stock-aging-tab"), 2)->setup();
  EXPECT_EQ(byVin.title, QStringLiteral("ZSU60-0023456"));
  EXPECT_TRUE(byVin.subtitle.startsWith(QStringLiteral("Car · ")));
  EXPECT_EQ(row(rig, QStringLiteral("vehicle-stock-aging-tab"), 0)->setup().tone, std::optional(ColorToken::danger));
  EXPECT_EQ(row(rig, QStringLiteral("vehicle-stock-aging-tab"), 0)->setup().value, QStringLiteral("Tk 1,850,000"));

  // Kept to compare with the widget found after the next page has come. If the list were rebuilt
  // on each page, the pointer would differ even though the row looked the same.
  ReportListRow *held = row(rig, QStringLiteral("vehicle-stock-aging-tab"), 0);
  // Reaching the end of the list is what asks for the next page; the test does not call the load
  // itself.
  rig.scrollToEnd(QStringLiteral("vehicle-stock-aging-tab-list"));
  ASSERT_TRUE(rig.settleUntil([&] { return tab->units().size() == 35 && !tab->isLoading(); }));
  EXPECT_EQ(rig.lastQuery(kStockAging).toString(), QStringLiteral("limit=30&cursor=c30"));
  EXPECT_FALSE(tab->hasMore());
  EXPECT_EQ(row(rig, QStringLiteral("vehicle-stock-aging-tab"), 0), held) << "the rows held are not made again";
  // The appended rows are made as the view reaches them.
  EXPECT_TRUE(rig.settleUntil([&] {
    // Scrolls on each turn of the wait. New rows lengthen the list and move its end, so a single
    // scroll would stop short of row 34.
    rig.scrollToEnd(QStringLiteral("vehicle-stock-aging-tab-list"));
    return row(rig, QStringLiteral("vehicle-stock-aging-tab"), 34);
  }));
  rig.scrollToEnd(QStringLiteral("vehicle-stock-aging-tab-list"));
  // Another inverted wait: the list is at its end once more, and for 200 ms no third request may
  // follow. The check after it alone could pass before such a request had arrived.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.requestsTo(kStockAging) > 2; }, 200)) << "a page asked after the last";
  EXPECT_EQ(rig.requestsTo(kStockAging), 2) << "no page after the last";

  // The list was left at its end, so it goes back to the top to bring the share button into view
  // for the click.
  rig.scrollToTop(QStringLiteral("vehicle-stock-aging-tab-list"));
  rig.click(QStringLiteral("vehicle-stock-aging-share-csv"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.savedFile(QStringLiteral("vehicle-stock-aging.csv")).isEmpty(); }));
  // The header and the 35 units of both pages make 36 parts. A line break after the last row would
  // make it 37.
  EXPECT_EQ(QString::fromUtf8(rig.savedFile(QStringLiteral("vehicle-stock-aging.csv"))).split(QStringLiteral("\r\n")).size(), 36);
}

TEST(VehicleStockAgingReport, ALongListMakesItsRowsAsTheViewReachesThemAndShowsEachOnceInOrder) {
  ReportsRig rig;
  // Three pages of 30: the cursor is the offset of the page asked for.
  rig.server.route(QStringLiteral("GET"), kStockAging, [](const test::LoopbackHttpRequest &request) {
    // The first request has no cursor, and the empty text reads as 0, so the one handler serves
    // each page. Offsets 0 and 30 send on "30" and "60"; offset 60 sends no cursor, which ends the
    // list at 90 units.
    const int offset = request.query.queryItemValue(QStringLiteral("cursor")).toInt();
    Json items = Json::array();
    // The ages go down as `n` goes up, so the units arrive oldest first and their titles count
    // from 0 to 89 in the order the rows should have.
    for (int n = offset; n < offset + 30; ++n) items.push_back(agingUnit(n, {{"days_in_stock", 200 - n}}));
    Json data{{"buckets", {{"90+", 90}}}, {"items", items}};
    if (offset < 60) data["next_cursor"] = std::to_string(offset + 30);
    return okData(data);
  });
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  auto *tab = rig.openTab<VehicleStockAgingTab>(QStringLiteral("vehicle-reports-tab-stock-aging"));
  ASSERT_TRUE(tab);
  ASSERT_TRUE(rig.settleUntil([&] { return tab->units().size() == 30 && !tab->isLoading(); }));
  // Pages taken while the view stays at the top hold their rows without making them.
  for (int held : {60, 90}) {
    // Called without a scroll, so units are added while the view stays where it is. With `false`
    // the page is appended, as the growing count shows. Each load must end before the next is
    // asked for, since its cursor comes with the answer before.
    tab->load(false);
    ASSERT_TRUE(rig.settleUntil([&] { return tab->units().size() == held && !tab->isLoading(); })) << held;
  }
  EXPECT_FALSE(tab->hasMore());
  EXPECT_GT(tab->madeRows(), 0);
  // 90 units are held by now. Making a widget for each as it came would give 90 rows here, so the
  // upper bound is what shows that the making is put off.
  EXPECT_LT(tab->madeRows(), 60) << "a screenful and a margin, not every row held";
  auto *list = rig.visible<QScrollArea>(QStringLiteral("vehicle-stock-aging-tab-list"));
  ASSERT_TRUE(list);
  // Each scroll reaches the end of the rows made so far and lets more be made, so it takes
  // several. The guard stops the loop after 100 turns if no more come, and the check after the
  // loop then reports it.
  for (int guard = 0; guard < 100 && tab->madeRows() < 90; ++guard) {
    rig.scrollToEnd(QStringLiteral("vehicle-stock-aging-tab-list"));
    rig.settle(10);
  }
  ASSERT_EQ(tab->madeRows(), 90);
  EXPECT_EQ(rig.requestsTo(kStockAging), 3) << "no page after the last";
  // The columns are placed again once the rows just made are laid out, a turn after they were made.
  rig.settle(100);
  // Holds the lower edge of the row before. It starts at -1 so that a first row at the very top,
  // at 0, passes.
  int below = -1;
  for (int n = 0; n < 90; ++n) {
    const QString name = QStringLiteral("vehicle-stock-aging-tab-row-") + QString::number(n);
    // Looks through the whole list, scrolled out of view or not. One match rules out both a row
    // that was skipped and a row made twice when the batches meet.
    const QList<ReportListRow *> found = test::findAllNamed<ReportListRow>(list, name);
    ASSERT_EQ(found.size(), 1) << n;
    ReportListRow *shown = found.first();
    // Asks whether the row would show if the list did. Plain visibility on screen would not do, as
    // most of the 90 rows lie outside the view.
    EXPECT_TRUE(shown->isVisibleTo(list)) << n;
    EXPECT_EQ(shown->setup().title, QStringLiteral("DHAKA METRO GA ") + QString::number(n));
    // Measured in the scrolled content and not in the viewport, so the positions can be compared
    // wherever the scroll bar stands.
    const int top = shown->mapTo(list->widget(), QPoint(0, 0)).y();
    // Touching rows are allowed, overlapping ones are not. Together with the titles this proves
    // the order on screen, which the order of the names would not.
    EXPECT_GE(top, below) << "row " << n << " starts below the one before";
    below = top + shown->height();
  }
}

TEST(VehicleStockAgingReport, NoUnitsShowsZeroSuccessAndTheEmptyPanel) {
  ReportsRig rig;
  // The buckets add up to 0, which is where a share would divide by zero. The share must read "0%"
  // and the bar must fill to 0.0; a result that is not a number would fail the comparison of
  // doubles.
  rig.server.route(QStringLiteral("GET"), kStockAging, okData(Json{{"buckets", Json::object()}, {"items", Json::array()}}));
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  rig.openTab<VehicleStockAgingTab>(QStringLiteral("vehicle-reports-tab-stock-aging"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-stock-aging-empty")); }));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-aging-stale-share"))->value(), QStringLiteral("0%"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-aging-stale-share"))->tone(), std::optional(ColorToken::success));
  EXPECT_DOUBLE_EQ(rig.visible<ReportBucketBar>(QStringLiteral("vehicle-aging-bar-90+"))->fill(), 0.0);
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-stock-aging-share-csv")));
}

// --- Deposits held -----------------------------------------------------------------------------------------

TEST(VehicleDepositsReport, CaptionsTonesAndTheLapsedCountOfLoadedRows) {
  ReportsRig rig;
  // Today 23:00 and yesterday 23:50 in Dhaka; a number is seconds, "" is no date.
  const qint64 tonight = QDateTime(QDate(2026, 12, 14), QTime(17, 0), Qt::UTC).toSecsSinceEpoch();
  // The first two rows give `hold_until` in two forms, as seconds and as ISO text, and both have
  // to be read. Yesterday's 17:50 UTC is 23:50 in Dhaka, barely 12 hours before the rig's noon,
  // yet it must count as one day overdue: days go by the calendar in Dhaka, not by 24-hour spans.
  Json items = Json::array({Json{{"id", "bk_1"}, {"buyer_name", "Today"}, {"buyer_phone", "017"}, {"deposit_paisa", 100}, {"hold_until", tonight}},
                            Json{{"id", "bk_2"}, {"buyer_name", "Yesterday"}, {"buyer_phone", "018"}, {"hold_until", "2026-12-13T17:50:00Z"}},
                            Json{{"id", "bk_3"}, {"buyer_name", "Open"}, {"buyer_phone", "019"}, {"hold_until", ""}}});
  // 27 further rows without any `hold_until` fill the page to 30. None of them may count as
  // lapsed, or the figure of 1 checked below would be wrong.
  for (int n = 4; n <= 30; ++n) items.push_back(Json{{"id", "bk_" + std::to_string(n)}, {"buyer_name", "B"}, {"buyer_phone", "01"}});
  rig.server.route(QStringLiteral("GET"), kDeposits, [&](const test::LoopbackHttpRequest &request) {
    // The summary tile and the tab use the same path; the limit tells them apart. The total in the
    // tab's answer is too large for 32 bits, so it also shows that amounts are carried as 64-bit
    // numbers.
    if (request.query.queryItemValue(QStringLiteral("limit")) == QLatin1String("1")) return okData(depositsData(45));
    return okData(Json{{"total_deposit_paisa", 98765432100LL}, {"count", 45}, {"items", items}, {"next_cursor", "c30"}});
  });
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.showReports();
  auto *tab = rig.openTab<VehicleDepositsTab>(QStringLiteral("vehicle-reports-tab-deposits"));
  ASSERT_TRUE(tab);
  ASSERT_TRUE(rig.settleUntil([&] { return row(rig, QStringLiteral("vehicle-deposits-tab"), 2); }));
  EXPECT_EQ(rig.lastQuery(kDeposits).toString(), QStringLiteral("limit=30"));
  // Count and total are the server's, over the 45 bookings, while just 30 rows are loaded. The
  // lapsed tile is different: it counts the loaded rows and can grow as more pages come.
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-deposits-count"))->value(), QStringLiteral("45"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-deposits-total"))->value(), QStringLiteral("Tk 987,654,321"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-deposits-lapsed"))->value(), QStringLiteral("1"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-deposits-lapsed"))->tone(), std::optional(ColorToken::danger));
  const ReportListRowSetup today = row(rig, QStringLiteral("vehicle-deposits-tab"), 0)->setup();
  // A hold that ends later today is not lapsed: it has its own caption, no tone, and is left out
  // of the lapsed count.
  EXPECT_EQ(today.valueCaption, QStringLiteral("expires today"));
  EXPECT_EQ(today.tone, std::nullopt);
  EXPECT_EQ(today.subtitle, QStringLiteral("Unknown vehicle · 017 · held until Dec 14, 2026"));
  const ReportListRowSetup yesterday = row(rig, QStringLiteral("vehicle-deposits-tab"), 1)->setup();
  EXPECT_EQ(yesterday.valueCaption, QStringLiteral("1 day overdue"));
  EXPECT_EQ(yesterday.tone, std::optional(ColorToken::danger));
  const ReportListRowSetup open = row(rig, QStringLiteral("vehicle-deposits-tab"), 2)->setup();
  EXPECT_EQ(open.valueCaption, QStringLiteral("No expiry"));
  EXPECT_EQ(open.subtitle, QStringLiteral("Unknown vehicle · 019"));
  EXPECT_EQ(tab->lapsedCount(), 1);
}

// --- Rows that name a vehicle -------------------------------------------------------------------------------

// The reports give a vehicle by its id and numbers only: each row names it by model and chassis, as its page
// does, from the device's mirror (filled from the server's list when the stock list was never read), and a
// tap or Enter opens the vehicle's page.
TEST(VehicleReportRows, StockAgeingAndDepositRowsNameTheVehicleAndOpenItsPage) {
  ReportsRig rig;
  // The server's unit list gives a product id and no model name. The name "Yamaha FZS V3" comes
  // from this row in the device's own database, so without it the titles below would lack the
  // model.
  rig.database->connection().execute(
      QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, inventory_mode, updated_at)"
                     " VALUES ('prd_fz', 'SKU-FZ', 'Yamaha FZS V3', 0, 0, 1, 'serialized', '2026-01-01T00:00:00.000Z')"));
  // Two of the three reported units are listed. The first has a product and a chassis number, the
  // second a chassis number alone, and "veh_gone" is absent, so each row of the report is named in
  // a different way.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/vehicles/units"),
                   okData(Json{{"items", Json::array({Json{{"id", "veh_demo_fz"}, {"product_id", "prd_fz"}, {"vin_chassis", "ME1RG0744K0012345"},
                                                          {"vehicle_class", "motorbike"}, {"status", "booked"}},
                                                     Json{{"id", "veh_chassis_only"}, {"vin_chassis", "NZE161-3012345"}}})}}));
  rig.server.route(QStringLiteral("GET"), kStockAging,
                   okData(Json{{"buckets", {{"0-30", 1}}},
                               {"items", Json::array({agingUnit(1, {{"id", "veh_demo_fz"}, {"vin_chassis", "ME1RG0744K0012345"},
                                                                    {"vehicle_class", "motorbike"}, {"bucket", "0-30"}, {"days_in_stock", 12}}),
                                                      agingUnit(2, {{"id", "veh_chassis_only"}}), agingUnit(3, {{"id", "veh_gone"}})})}}));
  rig.server.route(QStringLiteral("GET"), kDeposits,
                   okData(Json{{"total_deposit_paisa", 5000000}, {"count", 1},
                               {"items", Json::array({Json{{"id", "bk_1"}, {"vehicle_unit_id", "veh_demo_fz"}, {"buyer_name", "Karim"},
                                                          {"buyer_phone", "01711000000"}, {"deposit_paisa", 5000000}, {"hold_until", ""}}})}}));
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  for (const bool bengali : {false, true}) {
    SCOPED_TRACE(bengali ? "bn" : "en");
    // Both languages run in one rig, since the count of unit requests at the end covers both
    // passes. The window is closed first so that the new one is the only one searched.
    rig.closeWindow();
    // The pass before ended on the vehicle's page. Moving the router back makes the waits on the
    // location below mean something in the second pass too.
    rig.router->go(QStringLiteral("/home/vehicles/reports"));
    rig.showReports(bengali);
    rig.openTab<VehicleStockAgingTab>(QStringLiteral("vehicle-reports-tab-stock-aging"));
    ASSERT_TRUE(rig.settleUntil([&] { return row(rig, QStringLiteral("vehicle-stock-aging-tab"), 2); }));
    const ReportListRowSetup fz = row(rig, QStringLiteral("vehicle-stock-aging-tab"), 0)->setup();
    EXPECT_EQ(fz.title, QStringLiteral("Yamaha FZS V3 · ME1RG0744K0012345"));
    EXPECT_EQ(fz.subtitle, bengali ? QStringLiteral("মোটরসাইকেল · DHAKA METRO GA 1 · ১২ দিন মজুদে")
                                   : QStringLiteral("Motorbike · DHAKA METRO GA 1 · 12d in stock"));
    // The report gave this unit a registration, yet the title is the chassis number from the
    // mirror: what the mirror knows goes before what the report carries.
    EXPECT_EQ(row(rig, QStringLiteral("vehicle-stock-aging-tab"), 1)->setup().title, QStringLiteral("NZE161-3012345"));
    // A unit the server does not list: the numbers the report carries.
    EXPECT_EQ(row(rig, QStringLiteral("vehicle-stock-aging-tab"), 2)->setup().title, QStringLiteral("DHAKA METRO GA 3"));
    rig.click(QStringLiteral("vehicle-stock-aging-tab-row-0"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/veh_demo_fz"); }))
        << rig.router->location().toStdString();
    // Without this step the location would still be the vehicle's page, and the wait after the
    // Enter key would pass at once even if the key did nothing. The window itself stays open and
    // is used on.
    rig.router->go(QStringLiteral("/home/vehicles/reports"));

    rig.openTab<VehicleDepositsTab>(QStringLiteral("vehicle-reports-tab-deposits"));
    ASSERT_TRUE(rig.settleUntil([&] { return row(rig, QStringLiteral("vehicle-deposits-tab"), 0); }));
    ReportListRow *deposit = row(rig, QStringLiteral("vehicle-deposits-tab"), 0);
    EXPECT_EQ(deposit->setup().title, QStringLiteral("Karim"));
    EXPECT_EQ(deposit->setup().subtitle, QStringLiteral("Yamaha FZS V3 · ME1RG0744K0012345 · 01711000000"));
    // The key goes to the row itself, so this covers the way in for keyboard users, while the
    // stock row above was opened by a click.
    deposit->setFocus();
    QTest::keyClick(deposit, Qt::Key_Return);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QStringLiteral("/home/vehicles/veh_demo_fz"); }))
        << rig.router->location().toStdString();
  }
  // Once per stock-ageing load, for the unit the server did not list; the deposits read the mirror.
  EXPECT_EQ(rig.requestsTo(QStringLiteral("/api/vehicles/units")), 2);
}

// --- Lead conversion ---------------------------------------------------------------------------------------

TEST(VehicleLeadConversionReport, NoRowsShowsTheTilesAndThePanel) {
  ReportsRig rig;
  // The answer has no `conversion_rate`, which must read as 0.0% and not as a blank. No row
  // without an assignee means no unassigned leads, hence the success tone and the hint that every
  // lead is assigned.
  rig.server.route(QStringLiteral("GET"), kLeads, okData(Json{{"leads", 0}, {"won", 0}, {"by_assignee", Json::array()}}));
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  rig.openTab<VehicleLeadConversionTab>(QStringLiteral("vehicle-reports-tab-lead-conversion"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-empty")); }));
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("vehicle-lead-empty"))->setup().title, QStringLiteral("No leads in this window"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("vehicle-lead-hint"))->text(), QStringLiteral("Every lead is assigned."));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-lead-won-tile"))->tone(), std::nullopt);
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-lead-rate-tile"))->value(), QStringLiteral("0.0%"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-lead-unassigned-tile"))->tone(), std::optional(ColorToken::success));
  EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-lead-conversion-share-csv")));
}

TEST(VehicleLeadConversionReport, RowsWindowAndTheLatestAnswer) {
  ReportsRig rig;
  rig.answerShares();
  rig.server.route(QStringLiteral("GET"), kLeads, [](const test::LoopbackHttpRequest &request) {
    // The named row has as many leads as the window has days and the unassigned one has 4, so the
    // total tells the answers apart: 34 for 30 days, 11 for 7 and 94 for 90. The second row is the
    // unassigned one because it has no user id.
    const qint64 days = windowOf(request);
    Json rows = Json::array({Json{{"assigned_user_id", "usr_1"}, {"assigned_user_name", "=Evil"}, {"leads", days}, {"won", 0}, {"conversion_rate", 0}},
                             Json{{"leads", 4}, {"won", 1}, {"conversion_rate", 25}}});
    LoopbackHttpResponse answer = okData(Json{{"leads", days + 4}, {"won", 1}, {"conversion_rate", 37.5}, {"by_assignee", rows}});
    if (days == 7) answer.withDelay(700);
    return answer;
  });
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  auto *tab = rig.openTab<VehicleLeadConversionTab>(QStringLiteral("vehicle-reports-tab-lead-conversion"));
  ASSERT_TRUE(tab);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-lead-bar-unassigned")); }));
  // The rate is the server's own: 1 won of 34 leads would be 2.9%, not 37.5%.
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-lead-rate-tile"))->value(), QStringLiteral("37.5%"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-lead-unassigned-tile"))->value(), QStringLiteral("4"));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-lead-unassigned-tile"))->tone(), std::optional(ColorToken::warning));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("vehicle-lead-hint"))->text(), QStringLiteral("Assign the unassigned leads to a salesman."));
  // A row without a user id has "unassigned" in its key in place of the id.
  QWidget *nobody = rig.visible(QStringLiteral("vehicle-lead-row-unassigned"));
  ASSERT_TRUE(nobody);
  auto *label = test::findNamed<LineCappedLabel>(nobody, QStringLiteral("vehicle-lead-row-label"));
  EXPECT_EQ(label->text(), QStringLiteral("Unassigned"));
  EXPECT_EQ(label->color(), ColorToken::warning);
  auto *zero = rig.visible<ReportBucketBar>(QStringLiteral("vehicle-lead-bar-usr_1"));
  EXPECT_EQ(test::findNamed<QLabel>(zero, QStringLiteral("vehicle-lead-row-rate"))->text(), QStringLiteral("0.0%"));
  // A rate of zero is muted and not shown as a danger.
  EXPECT_EQ(zero->tone(), ColorToken::fgMuted);

  rig.click(QStringLiteral("vehicle-lead-conversion-share-csv"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.savedFile(QStringLiteral("vehicle-lead-conversion.csv")).isEmpty(); }));
  // The name starting with "=" gets an apostrophe in front, so a spreadsheet takes it as text and
  // not as a formula. Rates are written with one decimal. The unassigned row has an empty id but
  // does carry the word "Unassigned" as its name.
  EXPECT_EQ(rig.savedFile(QStringLiteral("vehicle-lead-conversion.csv")),
            csvBytes(QStringLiteral("\uFEFFassigned_user_id,assigned_user_name,leads,won,conversion_rate\r\nusr_1,'=Evil,30,0,0.0\r\n,Unassigned,4,1,25.0")));

  rig.click(QStringLiteral("report-window-7"));
  // Waits for the request to arrive and not for its answer, which is held back by 700 ms. Waiting
  // for the load to end would let the 7-day answer in first and leave nothing to race.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kLeads) == 2; }));
  const QUrlQuery seven = rig.lastQuery(kLeads);
  EXPECT_EQ(seven.queryItemValue(QStringLiteral("to")).toLongLong() - seven.queryItemValue(QStringLiteral("from")).toLongLong(), 604800);
  tab->selectWindow(90);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kLeads) == 3 && !tab->isLoading(); }));
  // Runs its full 1200 ms when things go well, past the delay of the 7-day answer. Both the report
  // held and the tile drawn are watched, since either could be replaced without the other; the
  // late answer would show as 11.
  EXPECT_FALSE(rig.settleUntil([&] {
    const ReportSummaryTile *total = summaryTile(rig, QStringLiteral("vehicle-lead-total-tile"));
    return !tab->report() || tab->report()->leads != 94 || !total || total->value() != QStringLiteral("94");
  }, 1200)) << "the late 7-day answer replaced the 90-day figures";
  EXPECT_EQ(tab->report()->leads, 94) << "the 90-day figures stay over the late 7-day answer";
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-lead-total-tile"))->value(), QStringLiteral("94"));
}

// --- Documents expiring ------------------------------------------------------------------------------------

Json paper(const char *id, qint64 days, const Json &extra = Json::object()) {
  // `expires_at` and `days_to_expiry` are worked out from the same `days`, so the two agree. A
  // negative number gives a paper already expired: -1 is a day before the rig's noon. There is no
  // `band` and no vehicle number unless `extra` adds them.
  Json row{{"id", id}, {"doc_type", "tax_token"}, {"expires_at", rigNowSeconds() + days * 86400}, {"days_to_expiry", days}};
  for (const auto &item : extra.items()) row[item.key()] = item.value();
  return row;
}

TEST(VehicleDocumentsReport, FiltersCountsTonesAndCaptions) {
  ReportsRig rig;
  // The four papers stand on the edges of the bands: a day past, today, 30 days and 31 days. The
  // third leaves out its band and the fourth has another type.
  const Json rows = Json::array({paper("d1", -1, {{"band", "expired"}, {"registration_no", "DHAKA METRO GA 1"}}),
                                 paper("d2", 0, {{"band", "within_30"}, {"listed", true}}), paper("d3", 30, {{"vin_chassis", "VIN-3"}}),
                                 paper("d4", 31, {{"band", "within_60"}, {"doc_type", "fitness"}})});
  // A fixed answer, whatever the filter. The later steps of the test therefore check the query
  // that is sent and not which rows come back.
  rig.server.route(QStringLiteral("GET"), kDocuments,
                   okData(Json{{"counts", {{"expired", 1}, {"within_30", 2}, {"within_60", 1}, {"total", 4}}}, {"items", rows}}));
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  auto *tab = rig.openTab<VehicleDocumentsExpiringTab>(QStringLiteral("vehicle-reports-tab-documents"));
  ASSERT_TRUE(tab);
  ASSERT_TRUE(rig.settleUntil([&] { return row(rig, QStringLiteral("vehicle-documents-tab"), 3); }));
  EXPECT_EQ(rig.lastQuery(kDocuments).toString(), QStringLiteral("within_days=60&limit=30"));
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("report-window-60"))->isSelectedChip());
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("vehicle-doc-expiry-type-all"))->isSelectedChip());
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-doc-expiry-counts")));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-doc-expiry-count-expired"))->tone(), std::optional(ColorToken::danger));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-doc-expiry-count-within-30"))->tone(), std::optional(ColorToken::warning));
  EXPECT_EQ(summaryTile(rig, QStringLiteral("vehicle-doc-expiry-count-within-60"))->tone(), std::nullopt);
  // Day 30 still warns and day 31 does not, and the third paper gets its warning without a band,
  // though its caption stays empty. For the second, "Listed" takes the place of the band's
  // caption. The titles fall back from registration to chassis number to "No reg.".
  const struct {
    int index;
    const char *title, *value, *caption;
    std::optional<ColorToken> tone;
  } expected[] = {{0, "DHAKA METRO GA 1", "1d overdue", "Expired", ColorToken::danger},
                  {1, "No reg.", "today", "Listed", ColorToken::warning},
                  {2, "VIN-3", "in 30d", "", ColorToken::warning},
                  {3, "No reg.", "in 31d", "Within 60 days", std::nullopt}};
  for (const auto &e : expected) {
    const ReportListRowSetup setup = row(rig, QStringLiteral("vehicle-documents-tab"), e.index)->setup();
    EXPECT_EQ(setup.title, QString::fromUtf8(e.title)) << e.index;
    EXPECT_EQ(setup.value, QString::fromUtf8(e.value)) << e.index;
    EXPECT_EQ(setup.valueCaption, QString::fromUtf8(e.caption)) << e.index;
    EXPECT_EQ(setup.tone, e.tone) << e.index;
  }
  EXPECT_TRUE(row(rig, QStringLiteral("vehicle-documents-tab"), 3)->setup().subtitle.startsWith(QStringLiteral("Fitness · expires ")));
  rig.click(QStringLiteral("vehicle-doc-expiry-type-fitness"));
  // Each pick is followed to the end of its load before the next one. The request count goes 2, 3,
  // 4, so `lastQuery` is the query of the pick just made.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kDocuments) == 2 && !tab->isLoading(); }));
  EXPECT_EQ(rig.lastQuery(kDocuments).toString(), QStringLiteral("within_days=60&limit=30&doc_type=fitness"));
  rig.click(QStringLiteral("report-window-30"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kDocuments) == 3 && !tab->isLoading(); }));
  // Changing the window keeps the type that was picked, and the last step shows the reverse: going
  // back to "all" drops `doc_type` but keeps the 30 days.
  EXPECT_EQ(rig.lastQuery(kDocuments).toString(), QStringLiteral("within_days=30&limit=30&doc_type=fitness"));
  rig.click(QStringLiteral("vehicle-doc-expiry-type-all"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.requestsTo(kDocuments) == 4 && !tab->isLoading(); }));
  EXPECT_EQ(rig.lastQuery(kDocuments).toString(), QStringLiteral("within_days=30&limit=30"));
}

TEST(VehicleDocumentsReport, EmptyFormsFollowTheTotal) {
  // Both cases have no rows; the total alone decides the panel. A total of 0 means no dates are
  // recorded, while 3 means there are some but none in the window asked for.
  const struct {
    qint64 total;
    const char *key, *title;
  } cases[] = {{0, "vehicle-doc-expiry-empty-untracked", "No renewal dates recorded yet"},
               {3, "vehicle-doc-expiry-empty-window", "No documents expiring"}};
  for (const auto &c : cases) {
    ReportsRig rig;
    rig.server.route(QStringLiteral("GET"), kDocuments, okData(Json{{"counts", {{"total", c.total}}}, {"items", Json::array()}}));
    rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
    rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
    rig.showReports();
    rig.openTab<VehicleDocumentsExpiringTab>(QStringLiteral("vehicle-reports-tab-documents"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(c.key)); })) << c.total;
    EXPECT_EQ(rig.visible<EmptyState>(QString::fromLatin1(c.key))->setup().title, QString::fromUtf8(c.title));
    EXPECT_FALSE(rig.visible(QStringLiteral("vehicle-doc-expiry-share-csv")));
  }
}

TEST(VehicleDocumentsReport, AFilterPickedWhileAPageStallsEndsWithItsRows) {
  ReportsRig rig;
  Json tax = Json::array();
  // Thirty papers make a full page with a cursor, which is needed for a further page to be asked
  // for. They share the id "t" and differ by registration.
  for (int n = 0; n < 30; ++n) tax.push_back(paper("t", 10, {{"registration_no", "TAX-" + std::to_string(n)}}));
  rig.server.route(QStringLiteral("GET"), kDocuments, [&](const test::LoopbackHttpRequest &request) {
    // Comes before the look at the type, so the further page is the one that gets no answer. The
    // first page and the filtered one are answered at once.
    if (request.query.hasQueryItem(QStringLiteral("cursor"))) return LoopbackHttpResponse::stalled();
    if (request.query.queryItemValue(QStringLiteral("doc_type")) == QLatin1String("fitness")) {
      return okData(Json{{"counts", {{"total", 31}}}, {"items", Json::array({paper("f", 5, {{"doc_type", "fitness"}, {"registration_no", "FIT-1"}})})}});
    }
    return okData(Json{{"counts", {{"total", 31}}}, {"items", tax}, {"next_cursor", "c30"}});
  });
  rig.server.route(QStringLiteral("GET"), kSummary, okData(summaryData(30)));
  rig.server.route(QStringLiteral("GET"), kDeposits, okData(depositsData(1)));
  rig.showReports();
  auto *tab = rig.openTab<VehicleDocumentsExpiringTab>(QStringLiteral("vehicle-reports-tab-documents"));
  ASSERT_TRUE(tab);
  ASSERT_TRUE(rig.settleUntil([&] { return tab->rows().size() == 30 && !tab->isLoading(); }));
  rig.scrollToEnd(QStringLiteral("vehicle-documents-tab-list"));
  // The load must be running and its request must have arrived before the filter is picked;
  // otherwise the click could come ahead of the stalled page and the case would not be tested.
  ASSERT_TRUE(rig.settleUntil([&] { return tab->isLoading() && rig.requestsTo(kDocuments) == 2; }));
  EXPECT_TRUE(rig.visible(QStringLiteral("vehicle-documents-tab-more"))) << "the further page shows its progress";
  rig.click(QStringLiteral("vehicle-doc-expiry-type-fitness"));
  // The stalled request will not end by itself, so this wait is met only if the new filter's load
  // takes over from it. A pick that was ignored or queued during a load would stay here until the
  // wait ran out.
  ASSERT_TRUE(rig.settleUntil([&] { return !tab->isLoading(); }));
  EXPECT_EQ(rig.lastQuery(kDocuments).queryItemValue(QStringLiteral("doc_type")), QStringLiteral("fitness"));
  // One row, not 31: the filter's answer replaces the rows held and is not appended to them,
  // although a further page was being loaded when it was picked.
  ASSERT_EQ(tab->rows().size(), 1);
  EXPECT_EQ(tab->rows().first().registrationNo, std::optional<QString>(QStringLiteral("FIT-1")));
  // The list on screen may follow the data a little later, so this waits. Row 0 existed before
  // with a "TAX-" title, which is why the title is part of the condition and not just the row's
  // presence.
  EXPECT_TRUE(rig.settleUntil([&] { return row(rig, QStringLiteral("vehicle-documents-tab"), 0) &&
                                           row(rig, QStringLiteral("vehicle-documents-tab"), 0)->setup().title == QStringLiteral("FIT-1"); }));
  EXPECT_TRUE(rig.visible<FilterChip>(QStringLiteral("vehicle-doc-expiry-type-fitness"))->isSelectedChip());
}

}  // namespace
}  // namespace tavro::vehicle_reports_test
