// Renders every tab of the dealer's report page loading, loaded (long Bengali names, big sums), empty (both
// forms of the documents tab) and failed, plus the notice outside the motors vertical, in English and
// Bengali, light and dark, to PNG files under <build>/gallery.
#include "tests/tavrolinde_mobile/screens/vehicles/reports/reports_rig.h"

#include "tavrolinde_mobile/src/screens/vehicles/reports/documents_expiring_tab.h"

#include <gtest/gtest.h>

namespace tavro::vehicle_reports_test {
namespace {

// The flag means Bengali. It goes unchanged to showReports and to shoot, so the page and its
// picture are given the same language.
const bool kLanguages[] = {false, true};
const Brightness kBrightnesses[] = {Brightness::light, Brightness::dark};

// Far longer than a row is likely to fit, so the pictures show how names wrap or get cut. The
// summary, deposit and lead data all use it in their first row.
const char *kLongName = "মোহাম্মদ আব্দুল করিম চৌধুরী (সিনিয়র সেলস এক্সিকিউটিভ, তেজগাঁও শোরুম)";

// The figures agree with each other: 211 + 130 + 1 units make 342, and the two margins add up to
// the gross margin. The third person has neither name nor margin, which brings out the
// deleted-user label and a row without a margin.
Json loadedSummary() {
  return Json{{"window_days", 30},
              {"counts", {{"available", 128}, {"booked", 17}, {"sold", 342}, {"listed", 96}}},
              {"units_sold", 342},
              {"gross_margin_paisa", 98765432100LL},
              {"lines_without_cost", 2},
              {"by_salesman", Json::array({Json{{"cashier_user_id", "usr_1"}, {"cashier_name", kLongName}, {"units_sold", 211}, {"margin_paisa", 61234567800LL}},
                                           Json{{"cashier_user_id", "usr_2"}, {"cashier_name", "Rahim Uddin, Jr."}, {"units_sold", 130}, {"margin_paisa", 37530864300LL}},
                                           Json{{"cashier_user_id", "usr_7"}, {"units_sold", 1}}})}};
}

// The rows differ in what they lack: the second has a chassis number but no registration, the
// third has neither, and the fourth has no bucket. The buckets add up to 128, the available count
// of the summary, while four rows and a next_cursor stand for the first page of a longer list.
Json loadedAging() {
  Json items = Json::array();
  items.push_back(Json{{"id", "v1"}, {"registration_no", "ঢাকা মেট্রো গ ২৭-১২৩৪"}, {"price_paisa", 98765432100LL}, {"days_in_stock", 212}, {"bucket", "90+"}});
  items.push_back(Json{{"id", "v2"}, {"vin_chassis", "ZSU60-0023456"}, {"vehicle_class", "motorbike"}, {"price_paisa", 28500000}, {"days_in_stock", 75}, {"bucket", "61-90"}});
  items.push_back(Json{{"id", "v3"}, {"price_paisa", 185000000}, {"days_in_stock", 40}, {"bucket", "31-60"}});
  items.push_back(Json{{"id", "v4"}, {"registration_no", "DHAKA METRO GA 11-9876"}, {"price_paisa", 325000000}, {"days_in_stock", 3}});
  return Json{{"buckets", {{"0-30", 71}, {"31-60", 30}, {"61-90", 17}, {"90+", 10}}}, {"items", items}, {"next_cursor", "c4"}};
}

// The hold dates are offsets from the rig's clock, so the day phrases do not change with the day
// the gallery is run. The rows cover a hold ahead, one that has passed, one that ends exactly now
// and one without a date. The count of 45 is larger than the four rows on purpose: it is the
// total, not the length of the list.
Json loadedDeposits() {
  const qint64 now = rigNowSeconds();
  return Json{{"total_deposit_paisa", 98765432100LL},
              {"count", 45},
              {"items", Json::array({Json{{"id", "b1"}, {"buyer_name", kLongName}, {"buyer_phone", "+8801711000111"}, {"deposit_paisa", 5000000000LL}, {"hold_until", now + 3 * 86400}},
                                     Json{{"id", "b2"}, {"buyer_name", "Rahim Uddin, Jr."}, {"buyer_phone", "+8801819000222"}, {"deposit_paisa", 1000000}, {"hold_until", now - 2 * 86400}},
                                     Json{{"id", "b3"}, {"buyer_name", "Nasrin Akter"}, {"buyer_phone", "+8801912000333"}, {"deposit_paisa", 15000000}, {"hold_until", now}},
                                     Json{{"id", "b4"}, {"buyer_name", "Karim"}, {"buyer_phone", "+8801555000444"}, {"deposit_paisa", 20000000}}})}};
}

// The rows add up to the totals: 800 + 300 + 34 + 100 leads make 1234 and 400 + 63 won make 463,
// which is 37.52 percent. usr_9 has an id without a name and the last row has no id, so the
// deleted and the unassigned labels both appear.
Json loadedLeads() {
  return Json{{"leads", 1234},
              {"won", 463},
              {"conversion_rate", 37.52},
              {"by_assignee", Json::array({Json{{"assigned_user_id", "usr_1"}, {"assigned_user_name", kLongName}, {"leads", 800}, {"won", 400}, {"conversion_rate", 50}},
                                           Json{{"assigned_user_id", "usr_2"}, {"assigned_user_name", "Rahim Uddin, Jr."}, {"leads", 300}, {"won", 63}, {"conversion_rate", 21}},
                                           Json{{"assigned_user_id", "usr_9"}, {"leads", 34}, {"won", 0}, {"conversion_rate", 0}},
                                           Json{{"leads", 100}, {"won", 0}, {"conversion_rate", 0}}})}};
}

// The counts add up as well (12 + 1234 + 56 = 1302), and the four-digit one tests the width of its
// tile. The rows show one paper from each band, with the one due today in within_30.
Json loadedDocuments() {
  const qint64 now = rigNowSeconds();
  const auto paper = [now](const char *type, qint64 days, const char *band, const char *reg, bool listed) {
    // The registration serves as the row id too, so it has to differ from row to row. Expiry date
    // and day count both come from the same offset and cannot drift apart.
    Json row{{"id", reg}, {"doc_type", type}, {"expires_at", now + days * 86400}, {"days_to_expiry", days}, {"listed", listed}, {"registration_no", reg}};
    if (band) row["band"] = band;
    return row;
  };
  return Json{{"counts", {{"expired", 12}, {"within_30", 1234}, {"within_60", 56}, {"total", 1302}}},
              {"items", Json::array({paper("tax_token", -4, "expired", "ঢাকা মেট্রো গ ২৭-১২৩৪", true), paper("fitness", 0, "within_30", "DHAKA METRO HA 11-9876", false),
                                     paper("fitness", 45, "within_60", "CHATTO METRO LA 15-2222", false)})}};
}

// loadedKey names a widget that exists once the data has been laid out. The test waits for it, so
// it has to match the data next to it: row numbers start at 0, and "row-3" needs at least four
// items.
struct TabShot {
  const char *name, *tabKey;
  QString path;
  Json data;
  const char *loadedKey;
};

TEST(VehicleReportsGallery, RendersEveryTabInEveryState) {
  const TabShot tabs[] = {
      {"vehicle-reports-summary", "vehicle-reports-tab-summary", kSummary, loadedSummary(), "vehicle-summary-salesman-2"},
      {"vehicle-reports-stock-aging", "vehicle-reports-tab-stock-aging", kStockAging, loadedAging(), "vehicle-stock-aging-tab-row-3"},
      {"vehicle-reports-deposits", "vehicle-reports-tab-deposits", kDeposits, loadedDeposits(), "vehicle-deposits-tab-row-3"},
      {"vehicle-reports-lead-conversion", "vehicle-reports-tab-lead-conversion", kLeads, loadedLeads(), "vehicle-lead-bar-unassigned"},
      {"vehicle-reports-documents", "vehicle-reports-tab-documents", kDocuments, loadedDocuments(), "vehicle-documents-tab-row-2"},
  };
  const auto open = [](ReportsRig &rig, const TabShot &tab, bool bn, Brightness brightness) {
    // The page opens on the summary, so that tab needs no click. The others are reached through
    // their tab button, as a user would do it.
    rig.showReports(bn, brightness);
    if (tab.path != kSummary) rig.click(QString::fromLatin1(tab.tabKey));
  };
  // For each language and brightness there are five tabs in four states plus two single pictures,
  // 22 in all and 88 for the whole run.
  for (const bool bn : kLanguages) {
    for (const Brightness brightness : kBrightnesses) {
      for (const TabShot &tab : tabs) {
        const QString name = QString::fromLatin1(tab.name);
        {
          // A new rig for each picture keeps routes, loaded data and the chosen tab of one state
          // from reaching the next.
          ReportsRig rig;
          // The page starts on the summary even when another tab is wanted, and the summary also
          // shows the number of open bookings from the deposits answer, so both paths are routed
          // before the tab's own. For the summary and deposits tabs the last route repeats a path
          // already set, and the picture depends on that later one being used; keep this order.
          rig.server.route(QStringLiteral("GET"), kSummary, okData(loadedSummary()));
          rig.server.route(QStringLiteral("GET"), kDeposits, okData(Json{{"total_deposit_paisa", 98765432100LL}, {"count", 45}}));
          rig.server.route(QStringLiteral("GET"), tab.path, okData(tab.data));
          open(rig, tab, bn, brightness);
          // A tab that does not reach its state ends the whole test here, and the remaining
          // pictures are not made. A picture that cannot be written is reported and the loop goes
          // on.
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QString::fromLatin1(tab.loadedKey)); })) << tab.name;
          EXPECT_TRUE(rig.shoot(name, bn, brightness));
        }
        {
          ReportsRig rig;
          rig.server.route(QStringLiteral("GET"), kSummary, okData(loadedSummary()));
          rig.server.route(QStringLiteral("GET"), kDeposits, okData(Json{{"count", 0}}));
          // The answer is held back, so the tab stays in its loading state for as long as the
          // picture takes. A normal answer could replace it before the shot.
          rig.server.route(QStringLiteral("GET"), tab.path, LoopbackHttpResponse::stalled());
          open(rig, tab, bn, brightness);
          ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("report-loading")); })) << tab.name;
          EXPECT_TRUE(rig.shoot(name + QStringLiteral("-loading"), bn, brightness));
        }
        {
          ReportsRig rig;
          rig.server.route(QStringLiteral("GET"), kSummary, okData(loadedSummary()));
          rig.server.route(QStringLiteral("GET"), kDeposits, okData(Json{{"count", 0}}));
          // The body is valid JSON with ok set to false and the status is 500, so the tab has a
          // proper server answer to reject and must offer its retry button.
          rig.server.route(QStringLiteral("GET"), tab.path, LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", "boom"}}));
          open(rig, tab, bn, brightness);
          ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QStringLiteral("report-error-retry")); })) << tab.name;
          EXPECT_TRUE(rig.shoot(name + QStringLiteral("-failed"), bn, brightness));
        }
        {
          ReportsRig rig;
          // One object serves four tabs, because each reads its own list; the documents tab gets
          // no counts either, which means no papers at all. The summary has other fields and gets
          // an object of its own.
          Json empty{{"items", Json::array()}, {"by_assignee", Json::array()}};
          if (tab.path == kSummary) empty = Json{{"window_days", 30}, {"by_salesman", Json::array()}};
          rig.server.route(QStringLiteral("GET"), kSummary, okData(tab.path == kSummary ? empty : loadedSummary()));
          rig.server.route(QStringLiteral("GET"), kDeposits, okData(Json{{"count", 0}}));
          rig.server.route(QStringLiteral("GET"), tab.path, okData(empty));
          open(rig, tab, bn, brightness);
          // With empty data there is no row to wait for, so the wait is for the loading mark to be
          // gone, and the extra settling gives the page time to finish drawing before the shot.
          rig.settleUntil([&] { return !rig.visible(QStringLiteral("report-loading")); });
          rig.settle(150);
          EXPECT_TRUE(rig.shoot(name + QStringLiteral("-empty"), bn, brightness));
        }
      }
      {
        ReportsRig rig;
        rig.server.route(QStringLiteral("GET"), kSummary, okData(loadedSummary()));
        rig.server.route(QStringLiteral("GET"), kDeposits, okData(Json{{"count", 0}}));
        // This is the other empty form of the documents tab: a total of 7 with no items says that
        // papers exist but none falls inside the window, so the message must differ from the one
        // for a dealer without papers.
        rig.server.route(QStringLiteral("GET"), kDocuments, okData(Json{{"counts", {{"total", 7}}}, {"items", Json::array()}}));
        rig.showReports(bn, brightness);
        rig.click(QStringLiteral("vehicle-reports-tab-documents"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-doc-expiry-empty-window")); }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-reports-documents-empty-window"), bn, brightness));
      }
      {
        // No routes are set, because outside the motors vertical the notice takes the place of the
        // tabs and the picture needs no report data.
        ReportsRig rig({BusinessVertical::supermarket});
        rig.showReports(bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("vehicle-reports-not-motors")); }));
        EXPECT_TRUE(rig.shoot(QStringLiteral("vehicle-reports-not-motors"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::vehicle_reports_test
