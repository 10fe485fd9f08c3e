// The dealer's report page when the language is switched while it is open: every tab loaded, one that failed,
// and the notice outside the motors vertical.
#include "tests/tavrolinde_mobile/screens/vehicles/reports/reports_rig.h"

#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"

#include <gtest/gtest.h>

namespace tavro::vehicle_reports_test {
namespace reports_language_test {

// The numbers are picked so that the texts in the second test can be worked out by hand: 128 + 17
// + 342 units make 487, with listed left out since it overlaps the others.
Json summary() {
  return Json{{"window_days", 30},
              {"counts", {{"available", 128}, {"booked", 17}, {"sold", 342}, {"listed", 96}}},
              {"units_sold", 342},
              {"gross_margin_paisa", 98765432100LL},
              {"lines_without_cost", 2},
              {"by_salesman", Json::array({Json{{"cashier_user_id", "usr_1"}, {"cashier_name", "Rahim Uddin"}, {"units_sold", 211}, {"margin_paisa", 61234567800LL}},
                                           Json{{"cashier_user_id", "usr_7"}, {"units_sold", 1}}})}};
}

// The buckets add up to 128, which gives shares that need rounding: 71 of 128 is 55.47 percent,
// and the 27 units in the two older buckets are 21.09 percent.
Json aging() {
  return Json{{"buckets", {{"0-30", 71}, {"31-60", 30}, {"61-90", 17}, {"90+", 10}}},
              {"items", Json::array({Json{{"id", "v1"}, {"registration_no", "DHAKA METRO GA 27-1234"}, {"price_paisa", 985000000}, {"days_in_stock", 212}, {"bucket", "90+"}},
                                     Json{{"id", "v2"}, {"vin_chassis", "ZSU60-0023456"}, {"vehicle_class", "motorbike"}, {"price_paisa", 28500000},
                                          {"days_in_stock", 75}, {"bucket", "61-90"}}})}};
}

// One hold lies three days ahead and one ended two days ago, so the tab has both kinds to phrase
// and exactly one lapsed booking to count.
Json deposits() {
  const qint64 now = rigNowSeconds();
  return Json{{"total_deposit_paisa", 25000000},
              {"count", 2},
              {"items", Json::array({Json{{"id", "b1"}, {"buyer_name", "Nasrin Akter"}, {"buyer_phone", "+8801711000111"}, {"deposit_paisa", 15000000}, {"hold_until", now + 3 * 86400}},
                                     Json{{"id", "b2"}, {"buyer_name", "Karim"}, {"buyer_phone", "+8801819000222"}, {"deposit_paisa", 10000000}, {"hold_until", now - 2 * 86400}}})}};
}

// The second row has no id, and it is what makes the unassigned bar appear that both tests wait
// for.
Json leads() {
  return Json{{"leads", 134},
              {"won", 43},
              {"conversion_rate", 32.09},
              {"by_assignee", Json::array({Json{{"assigned_user_id", "usr_1"}, {"assigned_user_name", "Rahim Uddin"}, {"leads", 100}, {"won", 43}, {"conversion_rate", 43}},
                                           Json{{"leads", 34}, {"won", 0}, {"conversion_rate", 0}}})}};
}

Json documents() {
  const qint64 now = rigNowSeconds();
  return Json{{"counts", {{"expired", 1}, {"within_30", 1}, {"within_60", 0}, {"total", 2}}},
              {"items", Json::array({Json{{"id", "d1"}, {"doc_type", "tax_token"}, {"expires_at", now - 4 * 86400}, {"days_to_expiry", -4}, {"band", "expired"},
                                          {"listed", true}, {"registration_no", "DHAKA METRO GA 27-1234"}},
                                     Json{{"id", "d2"}, {"doc_type", "fitness"}, {"expires_at", now + 12 * 86400}, {"days_to_expiry", 12}, {"band", "within_30"},
                                          {"listed", false}, {"registration_no", "CHATTO METRO LA 15-2222"}}})}};
}

TEST(VehicleReportsLanguage, ALanguageSwitchTurnsTheOpenTabBengali) {
  // The locale belongs to the whole process, so it is put back by a destructor, which runs however
  // the test ends. It is declared before the rigs and therefore acts after they are gone.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // The last two rows cover pages without report data: the deposits tab with a failed request, and
  // the notice shown to another kind of business. Their texts have to change language just the
  // same.
  const struct {
    const char *page;
    BusinessVertical vertical;
    const char *tabKey;  // null: the summary it opens on
    bool fails;
    const char *shown;
  } cases[] = {
      {"summary", BusinessVertical::motors, nullptr, false, "vehicle-summary-salesman-1"},
      {"stock aging", BusinessVertical::motors, "vehicle-reports-tab-stock-aging", false, "vehicle-stock-aging-tab-row-1"},
      {"deposits held", BusinessVertical::motors, "vehicle-reports-tab-deposits", false, "vehicle-deposits-tab-row-1"},
      {"lead conversion", BusinessVertical::motors, "vehicle-reports-tab-lead-conversion", false, "vehicle-lead-bar-unassigned"},
      {"documents", BusinessVertical::motors, "vehicle-reports-tab-documents", false, "vehicle-documents-tab-row-1"},
      {"a tab that failed", BusinessVertical::motors, "vehicle-reports-tab-deposits", true, "report-error-retry"},
      {"outside motors", BusinessVertical::gadget, nullptr, false, "vehicle-reports-not-motors"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    // All three rigs below are opened through this one function, so the texts they yield can
    // differ by language alone. It sets all the routes for each case, although a page uses just
    // some of them.
    const auto opened = [&](ReportsRig &rig, bool bengali) {
      rig.server.route(QStringLiteral("GET"), kSummary, okData(summary()));
      rig.server.route(QStringLiteral("GET"), kStockAging, okData(aging()));
      rig.server.route(QStringLiteral("GET"), kDeposits,
                       c.fails ? LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", "boom"}}) : okData(deposits()));
      rig.server.route(QStringLiteral("GET"), kLeads, okData(leads()));
      rig.server.route(QStringLiteral("GET"), kDocuments, okData(documents()));
      // The window is low on purpose: the summary has to be taller than it, or there would be no
      // scroll position to check further down.
      rig.showReports(bengali, Brightness::light, {900, 480});
      if (c.tabKey) rig.click(QString::fromLatin1(c.tabKey));
      // EXPECT is used because ASSERT can return from void functions only, and this one returns
      // the texts.
      EXPECT_TRUE(rig.settleAdvancing([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
      return test::settledTextsIn(rig.window());
    };
    ReportsRigOptions options;
    options.vertical = c.vertical;
    // The first two rigs give the reference: the same page opened fresh in English and opened
    // fresh in Bengali. The third is opened in English and then switched while it is open.
    ReportsRig english(options);
    const QSet<QString> englishTexts = opened(english, false);
    ReportsRig bengali(options);
    const QSet<QString> bengaliTexts = opened(bengali, true);
    ReportsRig rig(options);
    opened(rig, false);
    const int tab = rig.screen->currentIndex();
    const QString summaryList = QStringLiteral("vehicle-summary-tab-list");
    int scrolled = 0;
    // The list is found on the summary alone; on the other pages the pointer is null and scrolled
    // stays 0, which skips the later check. Halfway down is a position that a rebuilt list
    // starting again at the top would lose.
    if (auto *list = rig.visible<QScrollArea>(summaryList)) {
      list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
      scrolled = list->verticalScrollBar()->value();
      EXPECT_GT(scrolled, 0) << "the summary is taller than its window";
    }
    // Taken after the page has settled and just before the switch, so requests from opening the
    // page are not counted against it.
    const int asked = rig.server.requestCount();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    // The two reference sets let the helper tell text that should have changed from text that is
    // alike in both languages, such as a name or a registration.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check: if the English texts are passed off as the switched ones, leftovers
    // must be found. Without it, a helper that finds nothing would let the line above pass.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    // Stricter than the leftover check, because it also catches a text that is missing, added or
    // worded differently from a page opened in Bengali.
    EXPECT_EQ(switched, bengaliTexts) << "the tab reads as it does opened in Bengali";
    EXPECT_NE(rig.visible(QString::fromLatin1(c.shown)), nullptr);
    EXPECT_EQ(rig.screen->currentIndex(), tab);
    // The list is looked up again instead of keeping the old pointer, since the switch may have
    // replaced the widget.
    if (scrolled > 0) {
      EXPECT_EQ(rig.visible<QScrollArea>(summaryList)->verticalScrollBar()->value(), scrolled);
    }
    EXPECT_EQ(rig.server.requestCount(), asked) << "nothing is asked again";
    // The next case starts from English again; the restoring destructor acts once, after the last
    // case.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// The Bengali page writes the counts, days and shares it shows in Bengali digits, as it writes its money; what is
// data of the vehicle (a registration, a phone) keeps its own characters.
TEST(VehicleReportsLanguage, TheBengaliTabsWriteTheirCountsInBengaliDigits) {
  const struct {
    const char *page;
    const char *tabKey;  // null: the summary it opens on
    const char *shown;
    // Each entry is the whole text of a label. On the summary, ৭০% is 342 of 487, and the two open
    // bookings come from the count in the deposits answer, not from the 17 booked units. On stock
    // aging, ৫৫% is 71 of 128 and ২১% is 27 of 128. On deposits, ২ is the count and ১ the one
    // lapsed hold.
    std::vector<const char *> texts;
  } cases[] = {
      {"summary", nullptr, "vehicle-summary-salesman-1", {"৩৪২", "গত ৩০ দিন", "১২৮", "১৭ বুকড · ৯৬ লিস্টেড", "২ টি খোলা বুকিং", "৪৮৭ টি ইউনিট", "৩৪২ · ৭০%", "৩০ দিন"}},
      {"stock aging", "vehicle-reports-tab-stock-aging", "vehicle-stock-aging-tab-row-1", {"১২৮", "৭১ · ৫৫%", "২১% · প্রাচীনতম ২১২ দিন"}},
      {"deposits held", "vehicle-reports-tab-deposits", "vehicle-deposits-tab-row-1", {"২", "১", "৩ দিনে শেষ", "২ দিন পার"}},
      {"lead conversion", "vehicle-reports-tab-lead-conversion", "vehicle-lead-bar-unassigned", {"১৩৪", "৪৩", "৪৩/১০০ জয়ী"}},
      {"documents", "vehicle-reports-tab-documents", "vehicle-documents-tab-row-1", {"১", "০"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.page);
    ReportsRig rig;
    rig.server.route(QStringLiteral("GET"), kSummary, okData(summary()));
    rig.server.route(QStringLiteral("GET"), kStockAging, okData(aging()));
    rig.server.route(QStringLiteral("GET"), kDeposits, okData(deposits()));
    rig.server.route(QStringLiteral("GET"), kLeads, okData(leads()));
    rig.server.route(QStringLiteral("GET"), kDocuments, okData(documents()));
    // Here the page is opened in Bengali from the start, so a failure points to how a figure is
    // written and not to the switch.
    rig.showReports(true, Brightness::light, {900, 480});
    if (c.tabKey) rig.click(QString::fromLatin1(c.tabKey));
    // The texts mean nothing before the page has loaded, so this one stops the test instead of
    // reporting a long list of missing figures.
    ASSERT_TRUE(rig.settleAdvancing([&] { return rig.visible(QString::fromLatin1(c.shown)) != nullptr; }));
    const QSet<QString> texts = test::settledTextsIn(rig.window());
    for (const char *text : c.texts) {
      // The set is searched for an equal text, not for a part of one: a lone ২ has to stand in a
      // label of its own and is not satisfied by ২ দিন পার. The message lists all the texts found,
      // so a wrong digit can be spotted from the log.
      EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text << " among:\n"
                                                           << QStringList(texts.begin(), texts.end()).join(QLatin1Char('\n')).toStdString();
    }
  }
}
}  // namespace reports_language_test
}  // namespace tavro::vehicle_reports_test

