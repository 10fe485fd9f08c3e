// The list of invoice scans against a loopback server as the cloud API, real widgets offscreen: placeholders
// while loading, the failed and the empty page, rows in the server's order with their chips and dates, where
// a row leads, and the reloads.
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scans_screen_p.h"

#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/line_capped_label.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/receiving_test_support.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace tavro::invoice_scan_list_test {

using receiving_test::ReceivingRig;
using receiving_test::RigOptions;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Json = nlohmann::ordered_json;

// The tests open the real list screen on a loopback server and read back what its widgets show.
// The fixture keeps one answer that the server hands out for each list request, so a test sets it,
// triggers a load and waits for a named widget to appear. Request counts show whether an action
// asked the server again, and the router's location shows where a tap led. The answer must be set
// before the action that loads, because it is read when the request arrives.
LoopbackHttpResponse ok(const Json &data) { return LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", data}}); }

// The helpers find widgets by object name, so these names are a contract between the screen and
// its tests. Renaming one in the screen breaks the lookup here.
class InvoiceScanListTest : public ::testing::Test {
 protected:
  // The options are taken as a parameter so that a derived fixture can change what the rig
  // provides before the rig is built.
  explicit InvoiceScanListTest(RigOptions options = {}) : rig(std::move(options)) {
    std::vector<Route> routes;
    for (const char *pattern : {"/home/purchasing", "/home/purchasing/invoice-scans", "/home/purchasing/invoice-scans/new",
                                "/home/purchasing/invoice-scans/:id", "/home/purchasing/receipts/:id"}) {
      Route route;
      route.pattern = QString::fromLatin1(pattern);
      route.name = route.pattern;
      routes.push_back(route);
    }
    // Replaces the rig's router with one that knows only these five paths and has no redirect, so
    // a location changes only when a test or the screen navigates.
    rig.router = std::make_unique<Router>(*rig.container, routes, RouteRedirect{});
    rig.router->go(QStringLiteral("/home/purchasing"));
    // Pushed on top of the purchasing page and not opened with go, so the list has a page beneath
    // it, as it has when reached from the menu.
    rig.router->push(QStringLiteral("/home/purchasing/invoice-scans"));
    // The handler reads the member on each request. Assigning a new answer is therefore enough to
    // change what the next load gets, with no route to set again.
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans"), [this](const LoopbackHttpRequest &) { return answer; });
  }
  // Settles once but does not wait for rows, because some tests look at the page while its answer
  // is still held back.
  InvoiceScansScreen *open() {
    screen = rig.show([&](QWidget *parent) { return new InvoiceScansScreen(*rig.container, rig.router.get(), parent); });
    rig.settle();
    return screen;
  }
  int lists() const { return rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans")); }
  // A row that is missing or has no chip gives an empty text, so the comparison fails with a
  // readable message instead of a null pointer ending the run.
  QString chipOf(const QString &id) const {
    QWidget *row = rig.visible(QStringLiteral("invoice-scan-row-") + id);
    auto *pill = row ? row->findChild<TokenPill *>(QStringLiteral("invoice-scan-row-chip")) : nullptr;
    return pill ? pill->text() : QString();
  }
  // Looks for the label inside the named panel only, since the failed page and the empty page use
  // the same names for their title and message.
  QString emptyText(const char *state, const char *part) const {
    QWidget *panel = rig.visible(QString::fromLatin1(state));
    auto *label = panel ? panel->findChild<QLabel *>(QString::fromLatin1(part)) : nullptr;
    return label ? label->text() : QString();
  }

  ReceivingRig rig;
  InvoiceScansScreen *screen = nullptr;
  // An empty list by default, so a test that sets nothing still gets a valid answer.
  LoopbackHttpResponse answer = ok(Json{{"items", Json::array()}});
};

TEST_F(InvoiceScanListTest, RowsInTheServersOrderWithTheirChipsAndDates) {
  // Held back without an answer, which keeps the placeholders on screen long enough to count them.
  answer = LoopbackHttpResponse::stalled();
  open();
  QWidget *loading = rig.visible(QStringLiteral("invoice-scans-loading"));
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->findChildren<Skeleton *>().size(), InvoiceScansScreen::kPlaceholderRows);

  const qint64 created = QDateTime(QDate(2026, 12, 10), QTime(9, 30), Qt::UTC).toSecsSinceEpoch();
  // The ids are out of alphabetical order and only one has a time, so a list sorted by either
  // would fail. The capital in Confirmed makes it an unknown status, shown as Pending, and the
  // plain text among the items must be skipped without losing its neighbours.
  answer = ok(Json{{"items", Json::array({Json{{"id", "isc_z"}, {"status", "extracting"}, {"created_at", created}},
                                          Json{{"id", "isc_a"}, {"status", "Confirmed"}},
                                          "not an object",
                                          Json{{"id", "isc_m"}, {"status", "confirmed"}, {"goods_receipt_id", "grn_9"}},
                                          Json{{"id", "isc_e"}, {"status", "extracted"}, {"invoice_no", "SQ-2281"}},
                                          Json{{"id", "isc_f"}, {"status", "failed"}},
                                          Json{{"id", "isc_d"}, {"status", "discarded"}}})}});
  // The first request is still unanswered at this point, so the refresh has to start a second one
  // rather than wait for it.
  rig.click(QStringLiteral("invoice-scans-refresh"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-row-isc_d")) != nullptr; }));
  QStringList order;
  // The prefix is 17 characters long, so what remains is the bare id, such as isc_z. Searching
  // with isc_ included keeps out the title, time and chip, whose names begin with the same words.
  for (QWidget *row : rig.visibleNamed(QStringLiteral("invoice-scan-row-isc_"))) order << row->objectName().mid(17);
  EXPECT_EQ(order, (QStringList{"isc_z", "isc_a", "isc_m", "isc_e", "isc_f", "isc_d"}));
  const QList<std::pair<const char *, const char *>> chips = {{"isc_z", "Pending"},   {"isc_a", "Pending"}, {"isc_m", "Confirmed"},
                                                              {"isc_e", "Extracted"}, {"isc_f", "Failed"},  {"isc_d", "Discarded"}};
  for (const auto &[id, label] : chips) EXPECT_EQ(chipOf(QString::fromLatin1(id)), QString::fromLatin1(label)) << id;
  // Called directly because the colours cannot be read from a chip's text, and because the Bengali
  // label needs no second screen this way.
  const InvoiceScanStatusChip failed = invoiceScanStatusChip(QStringLiteral("failed"), false);
  EXPECT_EQ(failed.foreground, ColorToken::warning);
  EXPECT_EQ(failed.background, ColorToken::warningSubtle);
  EXPECT_EQ(invoiceScanStatusChip(QStringLiteral("discarded"), true).label, QStringLiteral("বাতিল"));

  // Given explicitly, so the expected text does not depend on the language of the machine running
  // the test.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  QWidget *dated = rig.visible(QStringLiteral("invoice-scan-row-isc_z"));
  // 09:30 UTC is 15:30 in Dhaka. The expected text comes from the shared formatter, so the check
  // is that the row uses it with the right instant.
  EXPECT_EQ(dated->findChild<QLabel *>(QStringLiteral("invoice-scan-row-time"))->text(),
            formatDhakaDateTime(QDateTime::fromSecsSinceEpoch(created, Qt::UTC), english));
  // A scan the server sent no time for shows the time as missing, never the first day of 1970.
  QWidget *undated = rig.visible(QStringLiteral("invoice-scan-row-isc_a"));
  EXPECT_EQ(undated->findChild<QLabel *>(QStringLiteral("invoice-scan-row-time"))->text(), QStringLiteral("Not recorded"));
  // A scan is named by the invoice it read, else as a scan: never by its id.
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scan-row-isc_e"))->findChild<LineCappedLabel *>(QStringLiteral("invoice-scan-row-title"))->text(),
            QStringLiteral("Invoice SQ-2281"));
  for (QWidget *row : rig.visibleNamed(QStringLiteral("invoice-scan-row-isc_"))) {
    auto *title = row->findChild<LineCappedLabel *>(QStringLiteral("invoice-scan-row-title"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->text().contains(QStringLiteral("isc_"))) << row->objectName().toStdString();
  }
}

// A language switched while the list is open, with scans and with none: no English text is left where the list
// in Bengali has a Bengali one (the list opened in Bengali afterwards is the measure), the chips turn too, and
// nothing is asked of the server again.
TEST_F(InvoiceScanListTest, ALanguageSwitchTurnsTheOpenListBengali) {
  // The locale belongs to the whole process. The destructor puts it back even when an assertion
  // leaves the test early, so later tests do not run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  for (const bool scans : {true, false}) {
    SCOPED_TRACE(scans ? "scans" : "none");
    // Needed in each round, because the first one ends with the app in Bengali.
    setAppLocale(localeOf(AppLanguage::en));
    answer = scans ? ok(Json{{"items", Json::array({Json{{"id", "isc_e"}, {"status", "extracted"}, {"invoice_no", "SQ-2281"}},
                                                    Json{{"id", "isc_f"}, {"status", "failed"}}})}})
                   : ok(Json{{"items", Json::array()}});
    open();
    // The list is kept between the two rounds: the empty one comes with a reload.
    if (!scans) rig.click(QStringLiteral("invoice-scans-refresh"));
    const QString shown = scans ? QStringLiteral("invoice-scan-row-isc_f") : QStringLiteral("invoice-scans-empty");
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(shown) != nullptr; }));
    // Taken before the switch. This set tells which texts were English, and without it a leftover
    // could not be told from a text that is the same in both languages.
    const QSet<QString> englishTexts = test::settledTextsIn(rig.window());
    const int asked = lists();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    EXPECT_EQ(lists(), asked) << "nothing is asked again";
    if (scans) { EXPECT_EQ(chipOf(QStringLiteral("isc_f")), invoiceScanStatusChip(QStringLiteral("failed"), true).label); }
    // Opened only after the request count was compared, because a new screen may load the list for
    // itself and would spoil that count.
    rig.show([&](QWidget *parent) { return new InvoiceScansScreen(*rig.container, rig.router.get(), parent); }, {}, true);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(shown) != nullptr; }));
    const QSet<QString> bengaliTexts = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Tests the check itself: with the English texts passed off as the switched ones, it must
    // report leftovers. If it did not, the empty result above would mean nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
  }
}

TEST_F(InvoiceScanListTest, ARowLeadsToItsReceiptOrItsReview) {
  // A receipt opens only for a confirmed scan that has a receipt id. An empty id counts as none,
  // and a scan still at extracted goes to its review even though it carries one.
  answer = ok(Json{{"items", Json::array({Json{{"id", "isc_m"}, {"status", "confirmed"}, {"goods_receipt_id", "grn_9"}},
                                          Json{{"id", "isc_c"}, {"status", "confirmed"}, {"goods_receipt_id", ""}},
                                          Json{{"id", "isc_e"}, {"status", "extracted"}, {"goods_receipt_id", "grn_x"}}})}});
  open();
  const QList<std::pair<const char *, const char *>> cases = {{"isc_m", "/home/purchasing/receipts/grn_9"},
                                                              {"isc_c", "/home/purchasing/invoice-scans/isc_c"},
                                                              {"isc_e", "/home/purchasing/invoice-scans/isc_e"}};
  for (const auto &[id, location] : cases) {
    rig.click(QStringLiteral("invoice-scan-row-") + QString::fromLatin1(id));
    // The location is copied into the lambda by name because C++17 does not let a lambda capture a
    // structured binding directly.
    ASSERT_TRUE(rig.settleUntil([&, location = location] { return rig.location() == QString::fromLatin1(location); })) << id;
    // Back to the list, so that the next row can be clicked and the next location is reached from
    // the same place.
    rig.router->pop();
    rig.settle(20);
  }
  rig.click(QStringLiteral("invoice-scan-fab"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/purchasing/invoice-scans/new"); }));
}

TEST_F(InvoiceScanListTest, AFailedLoadOffersARetryAndAnEmptyListSaysSo) {
  // The server's own message, database down, must not reach the user. The page shows its fixed
  // title and advice instead.
  answer = LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "boom"}, {"message", "database down"}}}});
  open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scans-error")) != nullptr; }));
  EXPECT_EQ(emptyText("invoice-scans-error", "empty-state-title"), QStringLiteral("Could not load scans"));
  EXPECT_EQ(emptyText("invoice-scans-error", "empty-state-message"), QStringLiteral("Invoice scanning is online-only. Check your connection and retry."));
  answer = ok(Json{{"items", Json::array({Json{{"id", "isc_1"}, {"status", "pending"}}})}});
  // The button belongs to the failed page, so this click is the retry, and the row that appears
  // shows that it loaded again.
  rig.click(QStringLiteral("empty-state-action"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scan-row-isc_1")) != nullptr; }));

  answer = ok(Json{{"items", Json::array()}});
  // Counted just before the key press, so the check below proves that F5 sends exactly one request
  // and not merely that the page changed.
  const int before = lists();
  QTest::keyClick(screen, Qt::Key_F5);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scans-empty")) != nullptr; }));
  EXPECT_EQ(lists(), before + 1);
  EXPECT_EQ(emptyText("invoice-scans-empty", "empty-state-title"), QStringLiteral("No scans yet"));
  // Only the failed page offers a button. An empty list is a good answer, and there is nothing to
  // retry.
  EXPECT_EQ(rig.visible(QStringLiteral("invoice-scans-empty"))->findChild<QPushButton *>(QStringLiteral("empty-state-action")), nullptr);
}

class InvoiceScanListOfflineTest : public InvoiceScanListTest {
 protected:
  // Static because it is called to build the argument for the base constructor, when no object
  // exists yet to call a member on.
  static RigOptions offline() {
    RigOptions options;
    // Overrides the provider with a null pointer, which is how the screen sees that there is no
    // client.
    options.extra.push_back(overrideWithValue(invoiceScansClientProvider, std::shared_ptr<InvoiceScansClient>()));
    return options;
  }
  InvoiceScanListOfflineTest() : InvoiceScanListTest(offline()) {}
};

TEST_F(InvoiceScanListOfflineTest, WithoutAClientThePageFails) {
  open();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("invoice-scans-error")) != nullptr; }));
  // The server is running and would answer, so a count of zero shows that the page failed by
  // itself and not because a request went wrong.
  EXPECT_EQ(lists(), 0);
}

}  // namespace tavro::invoice_scan_list_test
