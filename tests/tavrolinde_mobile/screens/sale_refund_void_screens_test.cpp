// The refund and void pages driven as a manager would, queueing into the real outbox of a database file:
// what Confirm waits for, the payload each queues, where the page goes after, and the rest of a sale that
// is still refundable once earlier refunds, sent or not, are counted.
#include "tests/tavrolinde_mobile/screens/sales_history_screen_test_support.h"

#include "tavrolinde_mobile/src/screens/sales/sale_refund_screen_p.h"
#include "tavrolinde_mobile/src/screens/sales/sale_void_screen_p.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/pos/till_fixtures.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tavro::sales_history_screen_test {
namespace {

// The tests keep a sale as Json and convert it at the last moment, so one object can serve as the
// row handed to the page and as the base of the detail the server answers with.
Sale saleOf(const Json &json) { return Sale::fromJson(json); }

// Amounts are in minor units, 100 to the taka, and nothing here ties total to qty × unitPrice: the
// caller passes figures that agree, such as 2 × 50000 = 100000. The unit is "tablet", which makes
// the line a counted one; the weighed-line test overwrites uom with "kg" after the call.
Json lineJson(const char *id, double qty, qint64 unitPrice, qint64 total) {
  Json line = Json::object();
  line["id"] = id;
  line["name"] = "Napa Extra 500 mg";
  line["qty"] = qty;
  line["uom"] = "tablet";
  line["unit_price_minor"] = unitPrice;
  line["line_total_minor"] = total;
  return line;
}

// Builds the answer to a single-sale request. The sale comes in by value, so adding items and
// payments leaves the caller's Json as it was, still usable as the bare list row. Both arrays are
// written even when empty: no payments then reads as "no money was taken", which the page treats
// differently from a detail that did not load.
Json detailJson(Json sale, std::vector<Json> lines, std::vector<std::pair<const char *, qint64>> payments = {}) {
  Json items = Json::array();
  for (Json &line : lines) items.push_back(line);
  sale["items"] = items;
  Json tenders = Json::array();
  for (const auto &[provider, amount] : payments) tenders.push_back(Json{{"provider", provider}, {"amount_minor", amount}});
  sale["payments"] = tenders;
  return sale;
}

// Works for the refund and the void page alike, since both name these two fields the same. Each
// field is cleared first, so a second call on the same form replaces the text instead of adding to
// it. The text goes in as key presses, one character at a time, so the page reacts as it would to
// a person typing.
void fillReasonAndPin(SalesHistoryRig &rig, const QString &reason, const QString &pin) {
  auto *field = rig.find<QLineEdit>(QStringLiteral("sale-reason-field"));
  field->clear();
  QTest::keyClicks(field, reason);
  auto *pinField = rig.find<QLineEdit>(QStringLiteral("sale-pin-field"));
  pinField->clear();
  QTest::keyClicks(pinField, pin);
}

// Opens the refund page as a list would, with the sale in hand, or with std::nullopt to make the
// page look the sale up by saleNo. Server answers a test relies on are set up before this call.
// Callers that open a second page look its widgets up again, because pointers found earlier belong
// to the earlier page.
SaleRefundScreen *openRefund(SalesHistoryRig &rig, const std::optional<Sale> &sale, const QString &saleNo = QStringLiteral("S-100"),
                             bool bengali = false) {
  return rig.show([&](QWidget *parent) { return new SaleRefundScreen(*rig.container, rig.router.get(), saleNo, sale, parent); }, {900, 900}, bengali);
}

// Follows one full refund from a half-filled form to the queued row, the message, the way back and
// the reset of the list behind the page.
TEST(SaleRefundScreen, AFullRefundQueuesItsRowAndGoesBackWithTheHistoryStartedAgain) {
  SalesHistoryRig rig;
  Json json = saleJson(QStringLiteral("sal_100"), 100000);
  // The sales screen's history, loaded, as the page was opened from it.
  const ProviderSubscription history = rig.container->listen(salesHistoryControllerProvider, [](const auto &, const auto &) {});
  rig.answer(pageJson({json}));
  fireAndForget(rig.container->notifier(salesHistoryControllerProvider).refresh(), QStringLiteral("test"));
  // The list has to be loaded before the refund. Otherwise the check at the end that it is not
  // loaded would hold without the page having reset anything.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.container->read(salesHistoryControllerProvider).loaded; }));
  rig.answerDetail(detailJson(json, {lineJson("ln_1", 2, 50000, 100000)}, {{"cash", 100000}}));
  // go followed by push leaves the sales page under the refund page, which gives a successful
  // refund somewhere to return to. The next test uses go alone and ends on another page.
  rig.router->go(QStringLiteral("/home/sales"));
  rig.router->push(QStringLiteral("/home/sales/S-100/refund"));
  openRefund(rig, saleOf(json));
  auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
  // Four characters with its spaces, two without them: the spaces around a reason must not help it
  // reach the three letters that "abc" has.
  fillReasonAndPin(rig, QStringLiteral(" ab "), QStringLiteral("1234"));
  EXPECT_FALSE(confirm->isEnabled()) << "two letters are no reason";
  fillReasonAndPin(rig, QStringLiteral("abc"), QStringLiteral("123"));
  EXPECT_FALSE(confirm->isEnabled()) << "three digits are no PIN";
  // Typed without clearing, so the field goes from 123 to 1234 and the fourth digit completes the
  // PIN.
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("sale-pin-field")), QStringLiteral("4"));
  // Reason and PIN are complete by now, but the payments arrive from the loopback server a little
  // later, so the test waits for the button instead of checking it at once.
  EXPECT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); })) << "once the sale's payments are in";
  // Choosing something other than cash shows that the payload carries the picked method and not a
  // default.
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-method-bkash")), Qt::LeftButton);
  QTest::mouseClick(confirm, Qt::LeftButton);

  // There is no wait between the press and this read: the row is expected to be in the outbox by
  // the time the click has been handled.
  const QStringList rows = rig.outboxPayloads(QStringLiteral("sale.refund"));
  ASSERT_EQ(rows.size(), 1);
  const Json payload = Json::parse(rows.first().toStdString());
  std::vector<std::string> keys;
  // The keys are compared as a sequence, so their order counts as well as their names. Json keeps
  // the order of insertion here; a type that sorts its keys could not yield sale_id before
  // refund_amount_paisa. A field added to the payload has to be added to this list in the same
  // place.
  for (const auto &item : payload.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"sale_id", "sale_no", "refund_amount_paisa", "refund_method", "lines", "reason",
                                            "manager_pin_hash", "refunded_at", "refunded_by", "is_full_refund", "manager_user_id"}));
  EXPECT_EQ(payload["refund_amount_paisa"], 100000);
  EXPECT_EQ(payload["refund_method"], "bkash");
  EXPECT_EQ(payload["is_full_refund"], true);
  // The PIN is hashed together with the manager's id as "id:pin", so the same four digits give a
  // different hash for another manager. The typed PIN itself has no key in the payload.
  EXPECT_EQ(QString::fromStdString(payload["manager_pin_hash"]), sha256Hex(kRigManager + QStringLiteral(":1234")));
  // The server of this page does not take pushes: the refund waits in the queue, and the page says so.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Refund queued for sale S-100"); }))
      << rig.snackText().toStdString();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/sales"); }));
  // The subscription taken at the top is still in scope, so the list is being listened to while it
  // is reset. Back on the sales page it has to be fetched again, which brings in the sale's new
  // state.
  EXPECT_FALSE(rig.container->read(salesHistoryControllerProvider).loaded);
  EXPECT_TRUE(rig.container->read(salesHistoryControllerProvider).items.isEmpty());
}

// The page is reached by go with nothing beneath it, as by a direct address. There is no page to
// pop back to, so success leads to /home/today. Run in Bengali, it also covers the translated
// message, in which the sale number keeps its Latin digits.
TEST(SaleRefundScreen, WithNothingToGoBackToASuccessGoesToToday) {
  SalesHistoryRig rig;
  Json json = saleJson(QStringLiteral("sal_100"), 100000);
  rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 100000, 100000)}, {{"cash", 100000}}));
  rig.router->go(QStringLiteral("/home/sales/S-100/refund"));
  openRefund(rig, saleOf(json), QStringLiteral("S-100"), true);
  fillReasonAndPin(rig, QStringLiteral("cashier mistake"), QStringLiteral("9876"));
  auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
  // The click has to wait for the payments: a press on a button that is still off would queue
  // nothing, and the checks below would time out.
  ASSERT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); }));
  QTest::mouseClick(confirm, Qt::LeftButton);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("বিক্রয় S-100-এর জন্য ফেরত সারিবদ্ধ"); }))
      << rig.snackText().toStdString();
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/today"); }));
}

// A cashier may not give refunds: with a manager standing by, the manager picks their name and types their
// own PIN, and the refund carries that manager's attestation (the server weighs the manager's rights). With no
// manager to ask, the page says so in one plain sentence and Confirm stays off.
TEST(SaleRefundScreen, ACashierRefundsWithAManagerStandingBy) {
  for (const bool managersAnswer : {true, false}) {
    SCOPED_TRACE(managersAnswer ? "a manager to ask" : "no manager to ask");
    RigOptions options;
    options.role = QStringLiteral("cashier");
    // Viewing and selling, but no sales.refund: the right this cashier lacks is what makes the
    // page ask for a manager.
    options.permissions = QStringList{QStringLiteral("sales.view"), QStringLiteral("sales.create")};
    SalesHistoryRig rig(options);
    const Json json = saleJson(QStringLiteral("sal_100"), 100000);
    rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 100000, 100000)}, {{"cash", 100000}}));
    if (managersAnswer) {
      // The first entry has the id of the signed-in user, which is what kRigManager holds even for
      // a cashier. It is there to be filtered out: two entries come back and one may be offered.
      const Json managers = Json::array({Json{{"id", kRigManager.toStdString()}, {"name", "Self"}, {"role", "cashier"}},
                                         Json{{"id", "usr_rahim"}, {"name", "Rahim Uddin"}, {"role", "manager"}}});
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                       test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"managers", managers}}}}));
    } else {
      // The list cannot be fetched and this fresh rig has no managers from an earlier answer, so
      // there is nobody to offer.
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/users/override-managers"),
                       test::LoopbackHttpResponse::json(503, Json{{"ok", false}, {"error", {{"code", "unavailable"}}}}));
    }
    openRefund(rig, saleOf(json));
    fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1470"));
    auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
    auto *blocked = rig.find<QLabel>(QStringLiteral("refund-blocked-reason"));
    if (!managersAnswer) {
      // The sentence appears after the request for managers has failed, so it is waited for.
      // Reason and PIN are already valid, which leaves the lack of a manager as what keeps Confirm
      // off.
      EXPECT_TRUE(rig.settleUntil([&] { return !blocked->text().isEmpty(); }));
      EXPECT_EQ(blocked->text(), QStringLiteral("Refunds are given by a manager, and no manager can be asked on this device now. "
                                                "Connect to the internet and open the refund again."));
      EXPECT_FALSE(confirm->isEnabled());
      continue;
    }
    auto *approver = rig.find<QComboBox>(QStringLiteral("refund-approver"));
    ASSERT_NE(approver, nullptr);
    // The count is the sign that the answer is in and filtered. If the signed-in user were offered
    // too, it would be 2 and this wait would fail.
    ASSERT_TRUE(rig.settleUntil([&] { return approver->count() == 1; })) << "the cashier is no approver of their own";
    // Compared up to the separator, so whatever the page shows after the name can change without
    // touching this test.
    EXPECT_TRUE(approver->currentText().startsWith(QStringLiteral("Rahim Uddin · "))) << approver->currentText().toStdString();
    ASSERT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); })) << blocked->text().toStdString();
    EXPECT_TRUE(blocked->text().isEmpty());
    QTest::mouseClick(confirm, Qt::LeftButton);
    const QStringList rows = rig.outboxPayloads(QStringLiteral("sale.refund"));
    ASSERT_EQ(rows.size(), 1);
    const Json payload = Json::parse(rows.first().toStdString());
    EXPECT_EQ(payload["manager_user_id"], "usr_rahim");
    // The id in the hash is that of the manager who was picked, not of the cashier at the till. It
    // has to match manager_user_id above, because the same PIN under the cashier's id would give
    // another hash.
    EXPECT_EQ(QString::fromStdString(payload["manager_pin_hash"]), sha256Hex(QStringLiteral("usr_rahim:1470")));
    EXPECT_EQ(QString::fromStdString(payload["refunded_by"]), kRigManager) << "the refund stays the cashier's";
  }
}

// A sale that still has this device's own id cannot be refunded yet. The page tells this when
// Confirm is pressed, not by keeping the button off, and it leaves the form filled in so the user
// can try again after a sync.
TEST(SaleRefundScreen, AnUnsyncedSaleIsRefusedInTheInterfaceLanguageAndTheFormStays) {
  for (const bool bn : {false, true}) {
    SalesHistoryRig rig;
    Json json = saleJson(QStringLiteral("sal_100"), 100000);
    // An id in UUID form in place of the sal_ form the other sales have. It is set after saleJson
    // has run, so the sale number is still S-100.
    json["id"] = "6f1c2e0a-0000-4000-8000-000000000001";
    rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 100000, 100000)}, {{"cash", 100000}}));
    openRefund(rig, saleOf(json), QStringLiteral("S-100"), bn);
    fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
    auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
    // The button does turn on here, so the refusal below comes from the press itself.
    ASSERT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); }));
    QTest::mouseClick(confirm, Qt::LeftButton);
    EXPECT_EQ(rig.snackText(), bn ? QStringLiteral("বাতিল বা ফেরতের আগে এই বিক্রয়টি সিঙ্ক করুন")
                                  : QStringLiteral("Sync this sale before voiding or refunding it"));
    EXPECT_TRUE(rig.outboxPayloads(QStringLiteral("sale.refund")).isEmpty());
    // The typed reason is still there, which shows that a refusal neither empties nor closes the
    // page.
    EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("sale-reason-field"))->text(), QStringLiteral("customer returned"));
  }
}

// The page says to open the refund again when the sale's payments did not load; with the sale's sheet still
// open behind it (holding the failed answer) opening it again asks the server again and shows the lines.
TEST(SaleRefundScreen, OpenedAgainAfterAFailedLoadItAsksTheServerAgain) {
  SalesHistoryRig rig;
  Json json = saleJson(QStringLiteral("sal_100"), 60000);
  // Listening here plays the part of the open sheet and keeps the failed answer held after the
  // refund page closes. Without it the second visit might ask again merely because nothing had
  // kept the failure.
  const ProviderSubscription sheet = rig.container->listen(saleDetailProvider(QStringLiteral("sal_100")), [](const auto &, const auto &) {});
  // enqueue puts up the answer for the first request; the good one is prepared further down, after
  // the page has shown the failure. Swapping the two would leave no failed load to recover from.
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/sal_100"),
                     test::LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", {{"code", "unauthenticated"}, {"message", "no"}}}}));
  openRefund(rig, saleOf(json));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QLabel>(QStringLiteral("refund-blocked-reason"))->text().contains(QStringLiteral("open the refund again")); }));
  rig.closeWindow();
  rig.answerDetail(detailJson(json, {lineJson("ln_1", 2, 30000, 60000)}, {{"cash", 60000}}));
  openRefund(rig, saleOf(json));
  // The lines are listed in partial mode, so the mode is switched before looking for a line's
  // quantity field.
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-mode-partial")), Qt::LeftButton);
  EXPECT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_1")) != nullptr; }))
      << rig.find<QLabel>(QStringLiteral("refund-blocked-reason"))->text().toStdString();
  // One request failed and one was repeated. A count of 1 would mean the held failure was used
  // again, and 3 or more that the page asks more often than it is opened.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/sales/sal_100")), 2);
}

// Checks what a partial refund sends when lines are filled out of order, one is emptied again and
// one amount is corrected by hand. The three lines add up to the sale: 30000 + 10000 + 20000 =
// 60000.
TEST(SaleRefundScreen, APartialRefundSendsTheFilledLinesInTheirOrder) {
  SalesHistoryRig rig;
  Json json = saleJson(QStringLiteral("sal_100"), 60000);
  rig.answerDetail(detailJson(json, {lineJson("ln_1", 2, 15000, 30000), lineJson("ln_2", 1, 10000, 10000),
                                     lineJson("ln_3", 2, 10000, 20000)}, {{"cash", 60000}}));
  openRefund(rig, saleOf(json));
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-mode-partial")), Qt::LeftButton);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_3")) != nullptr; }));
  // The third line is filled before the second on purpose. The payload below lists ln_3 first, so
  // the order sent is the order of filling and not the order on the sale.
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_3")), QStringLiteral("1"));
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_2")), QStringLiteral("1"));
  auto *first = rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_1"));
  QTest::keyClicks(first, QStringLiteral("1"));
  QTest::keyClick(first, Qt::Key_Backspace);  // a line typed and cleared again is not sent
  // One of the two units of ln_3 is 20000 ÷ 2 = 10000 and the whole of ln_2 is 10000: 20000 in
  // all, shown as Tk 200. The emptied ln_1 adds nothing.
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("refund-total"))->text(), QStringLiteral("Tk 200"));
  auto *error = rig.find<QLabel>(QStringLiteral("refund-line-error"));
  EXPECT_FALSE(error->isVisibleTo(rig.window()));
  // Filling the quantity has already put 100 in the amount field. The extra 0 lands at the end and
  // makes it 1000, ten times the Tk 100 that one unit of ln_2 sold for.
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-amount-ln_2")), QStringLiteral("0"));
  EXPECT_TRUE(error->isVisibleTo(rig.window()));
  EXPECT_EQ(error->text(), QStringLiteral("Max amount is Tk 100"));
  QLineEdit *amount = rig.find<QLineEdit>(QStringLiteral("refund-line-amount-ln_2"));
  // Selecting everything lets the next keys replace the 1000; without it 80 would be added to the
  // end of it.
  amount->selectAll();
  QTest::keyClicks(amount, QStringLiteral("80"));
  fillReasonAndPin(rig, QStringLiteral("wrong batch"), QStringLiteral("1234"));
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-confirm-button")), Qt::LeftButton);
  const QStringList rows = rig.outboxPayloads(QStringLiteral("sale.refund"));
  ASSERT_EQ(rows.size(), 1);
  const Json payload = Json::parse(rows.first().toStdString());
  EXPECT_EQ(payload["is_full_refund"], false);
  // 10000 for ln_3 as suggested plus 8000 for ln_2 as corrected. An amount typed by hand overrides
  // the suggestion and may be lower than it.
  EXPECT_EQ(payload["refund_amount_paisa"], 18000);
  // Compared as text, which fixes the order of the lines, the order of the keys in each line and
  // the quantity being written as a decimal number, 1.0 and not 1.
  EXPECT_EQ(payload["lines"].dump(), R"([{"line_id":"ln_3","qty":1.0,"amount_paisa":10000},{"line_id":"ln_2","qty":1.0,"amount_paisa":8000}])");
}

// A line sold by weight gives back a share of its total in proportion to the weight returned,
// while a line sold by count gives back whole units. The total is the sum of the four lines: 1236
// + 33000 + 6000 + 24000 = 64236.
TEST(SaleRefundScreen, APartOfAWeighedLineIsOfferedItsShareByWeightWhileCountedLinesStayWhole) {
  SalesHistoryRig rig;
  Json json = saleJson(QStringLiteral("sal_100"), 64236);
  // 0.103 kg at 12000 per kg is 1236. Returning all of it has to give exactly that figure back,
  // although 0.103 has no exact binary form.
  Json small = lineJson("ln_w1", 0.103, 12000, 1236);
  small["uom"] = "kg";
  Json rice = lineJson("ln_w2", 2.75, 12000, 33000);
  rice["uom"] = "kg";
  // A whole weight is still a weight: 2 kg of 4 kg is half the line.
  Json sugar = lineJson("ln_w3", 4, 1500, 6000);
  sugar["uom"] = "kg";
  rig.answerDetail(detailJson(json, {small, rice, sugar, lineJson("ln_c", 2, 12000, 24000)}, {{"cash", 64236}}));
  openRefund(rig, saleOf(json));
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-mode-partial")), Qt::LeftButton);
  // The counted line is the last of the four, so once its field exists the fields above it can be
  // used as well.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_c")) != nullptr; }));
  const struct {
    const char *line;
    const char *quantity;
    const char *suggested;
  } cases[] = {
      {"ln_w1", "0.103", "12.36"},  // all of it
      {"ln_w2", "1.5", "180"},      // 33,000 × 1.5 ÷ 2.75
      {"ln_w3", "2.5", "37.50"},
      {"ln_c", "1.5", "120"},       // a counted line refunds whole units only
  };
  // A weighed line says what it sold by its unit; a counted one stays a count.
  const struct { const char *line, *sold; } sold[] = {{"ln_w2", "Line 2 · Sold: 2.75 kg · "}, {"ln_w3", "Line 3 · Sold: 4 kg · "},
                                                       {"ln_c", "Line 4 · Sold: 2 · "}};
  for (const auto &line : sold) {
    const QString said = rig.find<QLabel>(QStringLiteral("refund-line-sold-") + QString::fromLatin1(line.line))->text();
    EXPECT_TRUE(said.startsWith(QString::fromUtf8(line.sold))) << said.toStdString();
  }
  // Typing a quantity is enough to fill the amount field beside it; the test reads the suggestion
  // without touching that field.
  for (const auto &c : cases) {
    QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-qty-") + QString::fromLatin1(c.line)), QString::fromLatin1(c.quantity));
    EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("refund-line-amount-") + QString::fromLatin1(c.line))->text(), QString::fromLatin1(c.suggested))
        << c.line;
  }
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-confirm-button")), Qt::LeftButton);
  const QStringList rows = rig.outboxPayloads(QStringLiteral("sale.refund"));
  ASSERT_EQ(rows.size(), 1);
  const Json payload = Json::parse(rows.first().toStdString());
  // The refund is the sum of the four suggestions, 34986, so no rounding is added between the
  // lines and the total.
  EXPECT_EQ(payload["refund_amount_paisa"], 1236 + 18000 + 3750 + 12000);
  ASSERT_EQ(payload["lines"].size(), 4u);
  // The weight has gone from typed text to a number, into JSON text and back, and still has to
  // compare equal to 0.103. Lines were filled from the top, so index 0 is ln_w1 and index 1 the
  // rice.
  EXPECT_DOUBLE_EQ(payload["lines"][0]["qty"].get<double>(), 0.103);
  EXPECT_EQ(payload["lines"][1]["amount_paisa"], 18000);
}

// The page opens with cash picked and moves to the customer's account when the detail shows that
// part of the sale was left on it. Here 40000 was paid in cash and 60000 is on account.
TEST(SaleRefundScreen, ACreditSaleOfAKnownCustomerDefaultsToTheDueOnceItsDetailIsIn) {
  SalesHistoryRig rig;
  Json json = saleJson(QStringLiteral("sal_100"), 100000);
  // The customer id is what makes the on-account method available at all; the walk-in sale at the
  // end has none.
  json["customer_id"] = "cus_9";
  test::LoopbackHttpResponse slow = test::LoopbackHttpResponse::json(200, detailJson(json, {}, {{"cash", 40000}, {"on_account", 60000}}));
  // The delay leaves time to look at the page before the detail arrives. With an instant answer
  // the first check, that cash is selected, could meet a page that has already moved on.
  slow.delayMs = 400;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/sal_100"), slow);
  openRefund(rig, saleOf(json));
  EXPECT_TRUE(rig.find(QStringLiteral("refund-method-cash"))->property("selected").toBool());
  // The chip is offered from the start, since the customer is known from the sale handed in; its
  // being selected has to wait for the detail.
  ASSERT_NE(rig.find(QStringLiteral("refund-method-on_account")), nullptr);
  ASSERT_TRUE(rig.settleUntil([&] {
    // The chip is looked up anew on each try, so the wait holds if the page rebuilds its chips.
    // value(0) gives a null pointer for an empty list, hence the test of chip before its property
    // is read.
    QWidget *chip = rig.visibleNamed(QStringLiteral("refund-method-on_account")).value(0);
    return chip && chip->property("selected").toBool();
  }));
  EXPECT_FALSE(rig.visibleNamed(QStringLiteral("refund-on-account-note")).isEmpty());

  SalesHistoryRig walkIn;
  // With no customer on the sale there is no account to credit, so the method is absent and not
  // merely switched off.
  openRefund(walkIn, saleOf(saleJson(QStringLiteral("sal_101"), 100000)));
  EXPECT_EQ(walkIn.find(QStringLiteral("refund-method-on_account")), nullptr);
}

// Takes one sale of 100000 through three visits, with 80000, then 50000, then nothing left to
// refund. What remains is the total less what the server counts as refunded, less what this device
// has queued.
TEST(SaleRefundScreen, WhatWasRefundedBeforeOrWaitsToBeSentIsNotRefundedTwice) {
  SalesHistoryRig rig;
  Json json = saleJson(QStringLiteral("sal_100"), 100000);
  json["refunded_amount_minor"] = 20000;
  const Json detail = detailJson(json, {lineJson("ln_1", 10, 10000, 100000)}, {{"cash", 100000}});
  rig.answerDetail(detail);
  SaleRefundScreen *screen = openRefund(rig, saleOf(json));
  // 100000 − 20000, read without waiting for the detail: the figure comes with the sale that was
  // handed in.
  EXPECT_EQ(screen->remainingMinor(), 80000);
  // Once part of a sale has been refunded, a refund of the whole is off and the page starts in
  // partial mode by itself.
  EXPECT_EQ(screen->mode(), SaleRefundScreen::Mode::partial);
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-mode-full"))->isEnabled());
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_1")) != nullptr; }));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  auto *quantity = rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_1"));
  auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
  // 9 of the 10 units come to 90000. The line alone would allow that, but the sale has 80000 left,
  // so the limit of the sale applies on top of the limit of the line.
  QTest::keyClicks(quantity, QStringLiteral("9"));
  EXPECT_FALSE(confirm->isEnabled()) << "900 is more than the 800 left";
  // Replaces the 9. Typing 3 after it would ask for 93 units.
  quantity->selectAll();
  QTest::keyClicks(quantity, QStringLiteral("3"));
  ASSERT_TRUE(confirm->isEnabled());
  QTest::mouseClick(confirm, Qt::LeftButton);
  ASSERT_EQ(rig.outboxPayloads(QStringLiteral("sale.refund")).size(), 1);

  // The queued 300 is not sent yet: a second visit has 500 left.
  rig.answerDetail(detail);
  SaleRefundScreen *again = openRefund(rig, saleOf(json));
  // The server's figure is still 20000, as it has not heard of the queued refund: 100000 − 20000 −
  // 30000 = 50000. Without the outbox row the page would offer 80000 again.
  EXPECT_EQ(again->remainingMinor(), 50000);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_1")) != nullptr; }));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  // 6 units are 60000, which fitted into the 80000 of the first visit but not into the 50000 of
  // this one.
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_1")), QStringLiteral("6"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-confirm-button"))->isEnabled());

  // All of it refunded: only the already-refunded view.
  json["refunded_amount_minor"] = 100000;
  // The status on the sale is untouched; a refunded amount equal to the total is enough for the
  // page to show this view and leave out Confirm.
  openRefund(rig, saleOf(json));
  EXPECT_NE(rig.find(QStringLiteral("refund-already-refunded")), nullptr);
  EXPECT_EQ(rig.find(QStringLiteral("refund-confirm-button")), nullptr);
}

// A refund this device sent is in the list the page was opened from only once the list is fetched again:
// until the sale's own figure is in, the sent refund counts and a full refund is not offered.
TEST(SaleRefundScreen, ASentRefundKeepsFullRefundOffWhileTheSalesFigureIsOld) {
  SalesHistoryRig rig;
  // Two copies of one sale: stale is what the list still holds, fresh is what the server says
  // after taking the 30000 refund. The page is opened with the first and is later answered with
  // the second.
  const Json stale = saleJson(QStringLiteral("sal_100"), 100000);
  Json fresh = stale;
  fresh["refunded_amount_minor"] = 30000;
  // The refund is written straight to the outbox with the two fields the check depends on, the
  // sale's id and the amount, and is then marked as sent. It is the one row in the table, so the
  // update needs no condition.
  rig.writer->enqueue(QStringLiteral("sale.refund"), Json{{"sale_id", "sal_100"}, {"refund_amount_paisa", 30000}}, QStringLiteral("shop"));
  rig.database->connection().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  test::LoopbackHttpResponse slow = test::LoopbackHttpResponse::json(
      200, detailJson(fresh, {lineJson("ln_1", 10, 10000, 100000)}, {{"cash", 100000}}));
  // Keeps the detail back while the page still works from the old figure, which is the moment this
  // test is about.
  slow.delayMs = 400;
  rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/sal_100"), slow);
  SaleRefundScreen *screen = openRefund(rig, saleOf(stale));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-mode-full"))->isEnabled());
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-confirm-button")), Qt::LeftButton);
  // The one row is the seeded one. The count includes rows already sent, so a second refund queued
  // by this click would make it 2.
  EXPECT_EQ(rig.outboxPayloads(QStringLiteral("sale.refund")).size(), 1) << "no second refund of the whole sale";
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_1")) != nullptr; }));
  // The server's figure now includes the 30000, so the sent row must stop counting: 100000 − 30000
  // = 70000. Taking it off twice would give 40000.
  EXPECT_EQ(screen->remainingMinor(), 70000);
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-mode-full"))->isEnabled());
}

// Points redeemed on a sale were never money in the drawer: a full refund pays back what the tenders took
// (the server returns the points to the customer's account).
TEST(SaleRefundScreen, AFullRefundOfASalePartlyPaidWithPointsPaysBackOnlyTheMoneyTaken) {
  SalesHistoryRig rig;
  const Json json = saleJson(QStringLiteral("sal_100"), 50000);
  // The sale is 50000 but the payments hold 40000 in cash; the other 10000 was covered by points
  // and is not in the list of payments.
  rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 50000, 50000)}, {{"cash", 40000}}));
  SaleRefundScreen *screen = openRefund(rig, saleOf(json));
  // Before the detail is in, the page knows just the total of the sale. The wait ends when the
  // payments have brought the figure down to the money taken.
  ASSERT_TRUE(rig.settleUntil([&] { return screen->remainingMinor() == 40000; })) << screen->remainingMinor();
  EXPECT_EQ(screen->mode(), SaleRefundScreen::Mode::full);
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); }));
  QTest::mouseClick(confirm, Qt::LeftButton);
  const QStringList rows = rig.outboxPayloads(QStringLiteral("sale.refund"));
  ASSERT_EQ(rows.size(), 1);
  const Json payload = Json::parse(rows.first().toStdString());
  EXPECT_EQ(payload["refund_amount_paisa"], 40000);
  // Still a full refund although 40000 is less than the total: full means all the money that was
  // taken, not the sale's total.
  EXPECT_EQ(payload["is_full_refund"], true);
  EXPECT_EQ(payload["refund_method"], "cash");
}

// Without the sale's payments the page cannot tell what was taken in money, and a sale paid wholly with
// points took none: either way Confirm stays off and the page says why.
TEST(SaleRefundScreen, WhatThePageCannotPayBackItSaysWhy) {
  // answered tells apart two states that both lack payments: a detail that arrived with an empty
  // list, and one that did not load. Each has its own sentence, because trying again helps in the
  // second and not in the first.
  const struct Case {
    const char *name;
    bool answered;
    const char *reason;
  } cases[] = {
      {"paid with points alone", true, "This sale was paid wholly with loyalty points — there is no money to refund."},
      {"no detail", false, "The sale's payments could not be loaded — check the connection and open the refund again."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SalesHistoryRig rig;
    const Json json = saleJson(QStringLiteral("sal_100"), 50000);
    // No payments are passed, so the detail holds an empty array. In the other case nothing is
    // prepared for the request at all.
    if (c.answered) rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 50000, 50000)}));
    openRefund(rig, saleOf(json));
    fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
    auto *blocked = rig.find<QLabel>(QStringLiteral("refund-blocked-reason"));
    EXPECT_TRUE(rig.settleUntil([&] { return blocked->text() == QString::fromUtf8(c.reason); })) << blocked->text().toStdString();
    EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-confirm-button"))->isEnabled());
  }
}

// The device's database failing under the page: the page says so instead of ending the program, and a
// Confirm that finds it failing keeps what was typed.
TEST(SaleRefundScreen, AFailingDatabaseIsToldOnOpeningAndOnConfirm) {
  for (const bool bn : {false, true}) {
    SalesHistoryRig rig;
    const Json json = saleJson(QStringLiteral("sal_100"), 100000);
    rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 100000, 100000)}, {{"cash", 100000}}));
    openRefund(rig, saleOf(json), QStringLiteral("S-100"), bn);
    fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
    auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); }));
    // Closed after Confirm has turned on, so the page opened well and meets the failure while it
    // is queueing. Closed any earlier, the button would have stayed off and the press would test
    // nothing.
    rig.database->close();
    QTest::mouseClick(confirm, Qt::LeftButton);
    const QString told = bn ? QStringLiteral("এই ডিভাইসের ডেটাবেস পড়া বা লেখা যায়নি — কিছুই সারিবদ্ধ হয়নি।")
                            : QStringLiteral("This device's database could not be read or written — nothing was queued.");
    EXPECT_EQ(rig.snackText(), told);
    // The reason is still in the field, as after any refusal that the user may want to repeat.
    EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("sale-reason-field"))->text(), QStringLiteral("customer returned"));

    // The second visit starts with the database already closed. Now the failure shows on opening,
    // as the blocked reason with Confirm off, and not as a passing message after a press.
    openRefund(rig, saleOf(json), QStringLiteral("S-100"), bn);
    fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
    EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-confirm-button"))->isEnabled());
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("refund-blocked-reason"))->text(), told);
  }
}

// Three ways to end up without a refund, one after another on the same rig: a sale marked as
// refunded, a sale that cannot be found, and a sale that cost nothing.
TEST(SaleRefundScreen, AlreadyRefundedNotFoundAndZeroTotal) {
  SalesHistoryRig rig;
  Json refunded = saleJson(QStringLiteral("sal_100"), 100000, "refunded");
  openRefund(rig, saleOf(refunded));
  ASSERT_NE(rig.find(QStringLiteral("refund-already-refunded")), nullptr);

  rig.answer(pageJson({}));
  // Without a sale in hand the page looks S-100 up, and the empty list prepared above is the
  // answer that makes it say "not found".
  openRefund(rig, std::nullopt);
  ASSERT_TRUE(rig.settleUntil([&] { return rig.find<QLabel>(QStringLiteral("sale-not-found")) != nullptr; }));
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("sale-not-found"))->text(),
            QStringLiteral("Sale not found in cache. Pull the sales screen to refresh and try again."));

  // With a total of 0 the form does open, and a valid reason and PIN do not turn Confirm on, since
  // there is nothing to pay back.
  openRefund(rig, saleOf(saleJson(QStringLiteral("sal_102"), 0)));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-confirm-button"))->isEnabled());
}

// The counterpart of openRefund, with the number fixed at S-100. Tests that look a sale up by
// another key build the void page themselves.
SaleVoidScreen *openVoid(SalesHistoryRig &rig, const std::optional<Sale> &sale, bool bengali = false) {
  return rig.show([&](QWidget *parent) { return new SaleVoidScreen(*rig.container, rig.router.get(), QStringLiteral("S-100"), sale, parent); }, {900, 820}, bengali);
}

// The sale is 25 hours old, which is past the time allowed for a void; the next test opens one of
// 2 hours, which is inside it. Where between the two the limit lies is not fixed here.
TEST(SaleVoidScreen, PastTheWindowConfirmStaysOffWhateverIsTyped) {
  SalesHistoryRig rig;
  openVoid(rig, saleOf(saleJson(QStringLiteral("sal_100"), 100000, "completed", 25)));
  EXPECT_TRUE(rig.find(QStringLiteral("void-window-expired-banner"))->isVisibleTo(rig.window()));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("void-confirm-button"))->isEnabled());
}

// A void changes the sale at the server, not in the copy the list holds. Until it is sent, the
// outbox row is the one sign of it, and both pages have to read that row to keep the sale from
// being voided again or refunded.
TEST(SaleVoidScreen, AVoidIsQueuedOnceAndASecondWaitsForTheFirstToBeSent) {
  SalesHistoryRig rig;
  const Sale sale = saleOf(saleJson(QStringLiteral("sal_100"), 100000, "completed", 2));
  rig.router->go(QStringLiteral("/home/sales"));
  rig.router->push(QStringLiteral("/home/sales/S-100/void"));
  openVoid(rig, sale);
  EXPECT_FALSE(rig.find(QStringLiteral("void-window-expired-banner"))->isVisibleTo(rig.window()));
  // Pressing a chip takes the place of typing the reason: the payload further down carries
  // "customer returned" although no key was pressed in that field.
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("sale-reason-chip-customer-returned")), Qt::LeftButton);
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("sale-pin-field")), QStringLiteral("123"));
  auto *confirm = rig.find<QPushButton>(QStringLiteral("void-confirm-button"));
  EXPECT_FALSE(confirm->isEnabled());
  QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("sale-pin-field")), QStringLiteral("4"));
  // Checked without a wait, unlike on the refund page: a void needs neither lines nor payments,
  // and no detail is prepared in this test.
  ASSERT_TRUE(confirm->isEnabled());
  QTest::mouseClick(confirm, Qt::LeftButton);
  const QStringList rows = rig.outboxPayloads(QStringLiteral("sale.void"));
  ASSERT_EQ(rows.size(), 1);
  const Json payload = Json::parse(rows.first().toStdString());
  std::vector<std::string> keys;
  for (const auto &item : payload.items()) keys.push_back(item.key());
  // A void covers the whole sale, so there is no amount, method or list of lines as in a refund.
  // The order of the keys is compared here as well.
  EXPECT_EQ(keys, (std::vector<std::string>{"sale_id", "sale_no", "reason", "manager_pin_hash", "voided_at", "voided_by",
                                            "manager_user_id"}));
  EXPECT_EQ(payload["reason"], "customer returned");
  EXPECT_EQ(rig.snackText(), QStringLiteral("Sale S-100 voided"));
  // The test waits until the first page has left before it opens others, so that a late navigation
  // does not fall into the next visit.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/sales"); }));

  // The same Sale object is used again and still says "completed", so what blocks the page can
  // come from nothing but the queued row.
  for (const bool bn : {false, true}) {
    openVoid(rig, sale, bn);
    fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
    EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("void-confirm-button"))->isEnabled());
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("void-blocked-reason"))->text(),
              bn ? QStringLiteral("এই বিক্রয়ের বাতিল ইতিমধ্যে সিঙ্কের অপেক্ষায় আছে।")
                 : QStringLiteral("This sale's void is already waiting to sync."));
  }
  // The refund page reads the same row. No detail was prepared either, yet the reason shown is the
  // waiting void and not the payments that did not load, so the void comes first among the
  // reasons.
  openRefund(rig, sale);
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("refund-confirm-button"))->isEnabled());
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("refund-blocked-reason"))->text(),
            QStringLiteral("This sale's void is waiting to sync — it cannot be refunded."));
  // Three more visits with valid input have left the single row as it was.
  EXPECT_EQ(rig.outboxPayloads(QStringLiteral("sale.void")).size(), 1);
}

// The same two moments as for the refund page: the database closed under an open form, then closed
// before the page opens.
TEST(SaleVoidScreen, AFailingDatabaseIsToldOnOpeningAndOnConfirm) {
  SalesHistoryRig rig;
  const Sale sale = saleOf(saleJson(QStringLiteral("sal_100"), 100000, "completed", 2));
  openVoid(rig, sale);
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  auto *confirm = rig.find<QPushButton>(QStringLiteral("void-confirm-button"));
  // Confirm has to be on before the database is closed, or the press below would reach a button
  // that does nothing.
  ASSERT_TRUE(confirm->isEnabled());
  rig.database->close();
  QTest::mouseClick(confirm, Qt::LeftButton);
  EXPECT_EQ(rig.snackText(), QStringLiteral("This device's database could not be read or written — nothing was queued."));
  EXPECT_EQ(rig.find<QLineEdit>(QStringLiteral("sale-reason-field"))->text(), QStringLiteral("customer returned"));

  openVoid(rig, sale);
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("void-confirm-button"))->isEnabled());
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("void-blocked-reason"))->text(),
            QStringLiteral("This device's database could not be read or written — nothing was queued."));
}

// A void refused after the server's void window will never be applied: the sale can still be refunded.
TEST(SaleVoidScreen, AVoidTheServerRefusedLeavesTheSaleRefundable) {
  SalesHistoryRig rig;
  const Json json = saleJson(QStringLiteral("sal_100"), 100000, "completed", 2);
  openVoid(rig, saleOf(json));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("void-confirm-button")), Qt::LeftButton);
  ASSERT_EQ(rig.outboxPayloads(QStringLiteral("sale.void")).size(), 1);
  // Sets by hand what a refused push leaves behind: the row stays in the outbox with status failed
  // and the refusal in last_error. The row still exists, so the refund page has to look at its
  // state and not just at its presence.
  rig.database->connection().execute(
      QStringLiteral("UPDATE outbox SET status = 'failed', last_error = 'rejected:void_window_passed' WHERE kind = 'sale.void'"));
  rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 100000, 100000)}, {{"cash", 100000}}));
  openRefund(rig, saleOf(json));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
  // Shows the other side of the waiting void: in that test the row kept this button off, here it
  // must not. The blocked reason is printed if the wait fails.
  ASSERT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); }))
      << rig.find<QLabel>(QStringLiteral("refund-blocked-reason"))->text().toStdString();
  QTest::mouseClick(confirm, Qt::LeftButton);
  EXPECT_EQ(rig.outboxPayloads(QStringLiteral("sale.refund")).size(), 1);
}

// At 1 hour old the sale is well inside the time for a void, so the status is what keeps Confirm
// off and the sentence names that.
TEST(SaleVoidScreen, AVoidedSaleCannotBeVoidedAgain) {
  SalesHistoryRig rig;
  openVoid(rig, saleOf(saleJson(QStringLiteral("sal_100"), 100000, "voided", 1)));
  fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("void-confirm-button"))->isEnabled());
  EXPECT_EQ(rig.find<QLabel>(QStringLiteral("void-blocked-reason"))->text(), QStringLiteral("This sale is already voided."));
}

// --- Opened by its address alone ---------------------------------------------------------------------------

// A sale this device stored and has not sent yet, by its printed provisional number.
QString storeUnsentSale(SalesHistoryRig &rig, const QString &number, qint64 total, const QString &workspace = QStringLiteral("shop")) {
  SaleInput input;
  BranchContext branch;
  branch.branchId = QStringLiteral("br-dhanmondi");
  input.branch = branch;
  CartLine line = till_fixtures::makeTillLine(total, 1);
  line.product.stockTracked = false;
  input.cart.lines = {line};
  input.localSaleNo = number;
  input.tenders = {Payment{PaymentKind::cash, Money(total), std::nullopt, std::nullopt}};
  input.workspaceId = workspace;
  return rig.writer->enqueueSale(input);
}

// Empty stands for both "no such label" and "label hidden", so callers can poll it while the page
// is still loading without touching a null pointer.
QString shownNumber(SalesHistoryRig &rig) {
  auto *number = rig.find<QLabel>(QStringLiteral("sale-summary-number"));
  return number && number->isVisibleTo(rig.window()) ? number->text() : QString();
}

// A widget that does not exist counts as not shown, so one call covers pages that hide a part and
// pages that do not build it.
bool shows(SalesHistoryRig &rig, const char *name) {
  QWidget *widget = rig.find<QWidget>(QString::fromLatin1(name));
  return widget && widget->isVisibleTo(rig.window());
}

// Counts the list and the single-sale requests together, as both paths begin alike, and leaves out
// requests to other addresses, such as the one for managers.
int salesRequests(SalesHistoryRig &rig) {
  int count = 0;
  for (const auto &request : rig.server.requests()) count += request.path.startsWith(QLatin1String("/api/sales")) ? 1 : 0;
  return count;
}

// The refund and void pages opened with the address alone, the sales list never loaded: the sale is read
// from this device's unsent sales first, then from the server, and "not found" is said only when both have
// none.
TEST(SaleActionPages, OpenedByTheirAddressAloneReadTheSaleLocallyThenFromTheServer) {
  // arrange runs before the page is built and sets up the server and the outbox. requests is what
  // the lookup alone may cost: 1 when the server had to be asked, 0 when the sale was found on
  // this device.
  struct Case {
    const char *name;
    QString key;
    std::function<void(SalesHistoryRig &)> arrange;
    QString number;  // empty: not found
    int requests;    // to "/api/sales…"
  };
  // The answers include a near match on purpose. Searching for S-100 also brings back sal_1000,
  // listed first, so the page has to compare the number and not take the first row; with that row
  // alone the result is "not found". For unsent sales the number is accepted with or without its
  // PROV- prefix, and the full one is shown.
  const std::vector<Case> cases = {
      {"on the server, by number", QStringLiteral("S-100"),
       [](SalesHistoryRig &rig) {
         rig.answer(pageJson({saleJson(QStringLiteral("sal_1000"), 70000), saleJson(QStringLiteral("sal_100"), 100000)}));
       },
       QStringLiteral("Sale #S-100"), 1},
      {"on the server, by id", QStringLiteral("sal_100"),
       [](SalesHistoryRig &rig) { rig.answerDetail(detailJson(saleJson(QStringLiteral("sal_100"), 100000), {})); },
       QStringLiteral("Sale #S-100"), 1},
      {"only on this device, by its printed number", QStringLiteral("PROV-BR-0007"),
       [](SalesHistoryRig &rig) { storeUnsentSale(rig, QStringLiteral("PROV-BR-0007"), 45000); },
       QStringLiteral("Sale #PROV-BR-0007"), 0},
      {"only on this device, by its number without the prefix", QStringLiteral("BR-0007"),
       [](SalesHistoryRig &rig) { storeUnsentSale(rig, QStringLiteral("PROV-BR-0007"), 45000); },
       QStringLiteral("Sale #PROV-BR-0007"), 0},
      {"another workspace's unsent sale", QStringLiteral("PROV-BR-0007"),
       [](SalesHistoryRig &rig) {
         storeUnsentSale(rig, QStringLiteral("PROV-BR-0007"), 45000, QStringLiteral("other-shop"));
         rig.answer(pageJson({}));
       },
       QString(), 1},
      {"neither, by number", QStringLiteral("S-100"),
       [](SalesHistoryRig &rig) { rig.answer(pageJson({saleJson(QStringLiteral("sal_1000"), 70000)})); }, QString(), 1},
      {"neither, by id", QStringLiteral("sal_100"), [](SalesHistoryRig &) {}, QString(), 1},
  };
  for (const bool refund : {true, false}) {
    for (const Case &c : cases) {
      SCOPED_TRACE(std::string(c.name) + (refund ? " (refund)" : " (void)"));
      SalesHistoryRig rig;
      c.arrange(rig);
      // The return type is spelled out because the two branches create different classes, which a
      // lambda could not deduce a common type from.
      rig.show([&](QWidget *parent) -> QWidget * {
        if (refund) return new SaleRefundScreen(*rig.container, rig.router.get(), c.key, std::nullopt, parent);
        return new SaleVoidScreen(*rig.container, rig.router.get(), c.key, std::nullopt, parent);
      });
      // Waits for either ending, so a wrong one fails in the comparisons below, where the message
      // says more, and not as a timeout here.
      ASSERT_TRUE(rig.settleUntil([&] { return !shownNumber(rig).isEmpty() || shows(rig, "sale-not-found"); }));
      // Lets requests that follow the lookup finish, so that the count below includes them.
      rig.settle();
      EXPECT_EQ(shownNumber(rig).toStdString(), c.number.toStdString());
      EXPECT_EQ(shows(rig, "sale-not-found"), c.number.isEmpty());
      // A refund page that found its sale asks once more, for the lines, and that request is taken
      // off. By number: 2 − 1 = 1. For a sale stored on this device: 1 − 1 = 0. A void page, or a
      // page that found nothing, has nothing taken off.
      EXPECT_EQ(salesRequests(rig) - (refund && !c.number.isEmpty() ? 1 : 0), c.requests)
          << "the refund form also reads the found sale's lines";
      if (c.requests == 1) {
        ASSERT_FALSE(rig.server.requests().isEmpty());
        const test::LoopbackHttpRequest &asked = rig.server.requests().first();
        // The form of the key decides the request: one that starts with sal_ is asked for directly
        // by id, and any other goes to the list as a search.
        if (c.key.startsWith(QLatin1String("sal_"))) {
          EXPECT_EQ(asked.path.toStdString(), "/api/sales/sal_100");
        } else {
          EXPECT_EQ(asked.path.toStdString(), "/api/sales");
          EXPECT_TRUE(asked.rawQuery.contains("q=" + c.key.toUtf8())) << asked.rawQuery.toStdString();
        }
      }
    }
  }
}

// A server that cannot answer is not a sale that does not exist: the page says what went wrong and tries
// again when asked.
TEST(SaleActionPages, AServerThatCannotAnswerIsToldWithRetryNotNotFound) {
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    SalesHistoryRig rig;
    // Put up for one request, so the retry further down meets the good answer and not this failure
    // again.
    rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"),
                       test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "boom"}}}}));
    rig.show([&](QWidget *parent) { return new SaleVoidScreen(*rig.container, rig.router.get(), QStringLiteral("S-100"), std::nullopt, parent); },
             {900, 820}, bn);
    ASSERT_TRUE(rig.settleUntil([&] { return shows(rig, "sale-lookup-error"); }));
    EXPECT_FALSE(shows(rig, "sale-not-found"));
    EXPECT_EQ(rig.find<QLabel>(QStringLiteral("sale-lookup-error"))->text().toStdString(),
              bn ? "সার্ভারে সমস্যা হয়েছে — একটু পরে আবার চেষ্টা করুন।" : "Server problem — please try again shortly.");
    // Has to be in place before the button is pressed, as the press sends the request.
    rig.answer(pageJson({saleJson(QStringLiteral("sal_100"), 100000)}));
    QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("sale-lookup-retry")), Qt::LeftButton);
    ASSERT_TRUE(rig.settleUntil([&] { return !shownNumber(rig).isEmpty(); }));
    EXPECT_EQ(shownNumber(rig).toStdString(), bn ? "বিক্রয় #S-100" : "Sale #S-100");
    EXPECT_FALSE(shows(rig, "sale-lookup-error"));
    // After a retry that works the whole form is there, not just the number of the sale.
    EXPECT_TRUE(shows(rig, "void-confirm-button"));
  }
}


// A language switched while a refund or void page is open, in each of its states: no English text is left where
// the page has a Bengali one, what was typed (reason, PIN, a line's quantity and amount) and the mode stay, and
// nothing is asked of the server again.
TEST(SaleActionPages, ALanguageSwitchTurnsTheOpenPageBengaliWithWhatWasTyped) {
  // The locale belongs to the process, not to the rig, so a test that changes it would change the
  // tests after it. The destructor puts it back however this function ends.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  // status doubles as a switch: with a null pointer the page is opened without a sale and its
  // lookup is made to fail. shown names the widget that proves the page has reached the state
  // meant by that row.
  const struct {
    const char *state;
    bool refund;
    const char *status;
    qint64 hoursAgo;
    bool partial;
    const char *shown;
  } cases[] = {{"full refund", true, "completed", 1, false, "refund-confirm-button"},
               {"partial refund, a line over its amount", true, "completed", 1, true, "refund-line-error"},
               {"already refunded", true, "refunded", 1, false, "refund-already-refunded"},
               {"void", false, "completed", 1, false, "void-confirm-button"},
               {"void past its window", false, "completed", 25, false, "void-window-expired-banner"},
               {"lookup failed", false, nullptr, 1, false, "sale-lookup-error"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Brings a page into the state of the current case, types into it and returns the texts on it.
    // It uses EXPECT and not ASSERT because ASSERT returns without a value, which a lambda that
    // returns a set cannot do.
    const auto opened = [&](SalesHistoryRig &rig, bool bengali) {
      if (!c.status) {
        rig.server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales"),
                           test::LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "server_error"}, {"message", "boom"}}}}));
        rig.show([&](QWidget *parent) { return new SaleVoidScreen(*rig.container, rig.router.get(), QStringLiteral("S-100"), std::nullopt, parent); },
                 {900, 820}, bengali);
        EXPECT_TRUE(rig.settleUntil([&] { return shows(rig, c.shown); }));
        return test::settledTextsIn(rig.window());
      }
      Json json = saleJson(QStringLiteral("sal_100"), 60000, c.status, c.hoursAgo);
      if (c.refund) {
        rig.answerDetail(detailJson(json, {lineJson("ln_1", 2, 25000, 50000), lineJson("ln_2", 1, 10000, 10000)}, {{"cash", 60000}}));
        openRefund(rig, saleOf(json), QStringLiteral("S-100"), bengali);
      } else {
        openVoid(rig, saleOf(json), bengali);
      }
      // The already-refunded view has no reason or PIN field to fill, so typing is skipped there.
      if (std::string(c.status) != "refunded") {
        if (c.partial) {
          QTest::mouseClick(rig.find<QPushButton>(QStringLiteral("refund-mode-partial")), Qt::LeftButton);
          EXPECT_TRUE(rig.settleUntil([&] { return rig.find(QStringLiteral("refund-line-qty-ln_2")) != nullptr; }));
          QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-qty-ln_2")), QStringLiteral("1"));
          // The quantity 1 has put 100 in the amount field; the added 0 makes it 1000, over the
          // line's Tk 100, and that brings up the error this state is named after.
          QTest::keyClicks(rig.find<QLineEdit>(QStringLiteral("refund-line-amount-ln_2")), QStringLiteral("0"));
        }
        fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
      }
      EXPECT_TRUE(rig.settleUntil([&] { return shows(rig, c.shown); }));
      return test::settledTextsIn(rig.window());
    };
    // Three separate rigs: one page opened in English and one in Bengali as the two references,
    // and a third that is opened in English and switched while open.
    SalesHistoryRig english;
    const QSet<QString> englishTexts = opened(english, false);
    SalesHistoryRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    SalesHistoryRig rig;
    opened(rig, false);
    // Taken after the page has settled, so that requests made by opening it are not mistaken for
    // requests made by the switch.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // Tests the check itself: given the English texts as if they were the result of the switch, it
    // has to report leftovers. If it found none here, the empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(switched, bengaliTexts) << "the page reads as it does opened in Bengali";
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    if (c.status && std::string(c.status) != "refunded") {
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("sale-reason-field"))->text(), QStringLiteral("customer returned"));
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("sale-pin-field"))->text(), QStringLiteral("1234"));
    }
    if (c.partial) {
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("refund-line-qty-ln_2"))->text(), QStringLiteral("1"));
      EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("refund-line-amount-ln_2"))->text(), QStringLiteral("1000"));
      // The limit of 10000 appears in Bengali digits because the page writes it, while the 1000 in
      // the field above keeps the digits as they were typed.
      EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("refund-line-error"))->text(), QStringLiteral("Max amount is ৳১০০"));
    }
    // The next case opens its English pages first, so the language has to be back before the loop
    // goes round; the guard at the top acts just once, at the end.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

// Who may pay money back: the role must grant the right and the base role must be allowed to hold it. Anyone
// else is refused on the page before a row is queued and the cash handed over: a void with the permission named,
// a refund with the manager it waits for.
TEST(SaleActionPages, ARefundOrVoidWithoutTheRightIsRefusedOnThePageWithTheReason) {
  // permissions without a value means the rig is given no list of its own, as for the owner; an
  // empty list, as for the viewer, means a role that grants nothing. Refund and void have separate
  // results because the two cashier rows differ in one and not in the other.
  struct Case {
    const char *role;
    std::optional<QStringList> permissions;
    bool mayRefund;
    bool mayVoid;
  };
  const QStringList counter{QStringLiteral("pos.operate"), QStringLiteral("sales.view")};
  const QStringList both{QStringLiteral("pos.operate"), QStringLiteral("sales.refund"), QStringLiteral("sales.void")};
  const std::vector<Case> cases{
      {"owner", std::nullopt, true, true},
      {"supervisor", both, true, true},
      {"cashier", counter, false, false},
      // Ticked on a cashier's role, a refund still is not the cashier's to give; a void is.
      {"cashier", both, false, true},
      {"viewer", QStringList{}, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.role);
    // The options are filled by position, with the role third and the permissions fourth, so a
    // change in the order of the struct's members has to be followed here and for the second rig
    // below.
    SalesHistoryRig rig(RigOptions{BusinessVertical::virarozi, true, QString::fromLatin1(c.role), c.permissions});
    const Json json = saleJson(QStringLiteral("sal_100"), 100000, "completed", 2);
    rig.answerDetail(detailJson(json, {lineJson("ln_1", 1, 100000, 100000)}, {{"cash", 100000}}));
    openRefund(rig, saleOf(json));
    fillReasonAndPin(rig, QStringLiteral("customer returned"), QStringLiteral("1234"));
    auto *confirm = rig.find<QPushButton>(QStringLiteral("refund-confirm-button"));
    auto *blocked = rig.find<QLabel>(QStringLiteral("refund-blocked-reason"));
    if (c.mayRefund) {
      ASSERT_TRUE(rig.settleUntil([&] { return confirm->isEnabled(); }));
      QTest::mouseClick(confirm, Qt::LeftButton);
      EXPECT_EQ(rig.outboxPayloads(QStringLiteral("sale.refund")).size(), 1);
    } else {
      // Without the right a refund needs a manager standing by (ACashierRefundsWithAManagerStandingBy); with no
      // manager this device can ask, the page says so and nothing is queued.
      ASSERT_TRUE(rig.settleUntil([&] { return blocked->isVisibleTo(rig.window()) && !blocked->text().isEmpty(); }));
      EXPECT_TRUE(blocked->text().startsWith(QStringLiteral("Refunds are given by a manager"))) << blocked->text().toStdString();
      EXPECT_FALSE(confirm->isEnabled());
      // Pressed even though it is off: Qt does not emit clicked for a disabled button, and the
      // empty outbox confirms that no row gets in by this way.
      QTest::mouseClick(confirm, Qt::LeftButton);
      EXPECT_TRUE(rig.outboxPayloads(QStringLiteral("sale.refund")).isEmpty());
    }

    // The void gets a rig of its own. In the first one a refund may already be queued for this
    // sale, and the void page should be judged by the role alone.
    SalesHistoryRig voidRig(RigOptions{BusinessVertical::virarozi, true, QString::fromLatin1(c.role), c.permissions});
    // The last argument is the language: roles that will be refused are opened in Bengali, because
    // the check at the end looks for the Bengali name of the right.
    openVoid(voidRig, saleOf(json), !c.mayVoid);
    fillReasonAndPin(voidRig, QStringLiteral("customer returned"), QStringLiteral("1234"));
    auto *voidConfirm = voidRig.find<QPushButton>(QStringLiteral("void-confirm-button"));
    // Read straight after typing, as a void waits for nothing from the server. The sale is 2 hours
    // old and the form is complete, which leaves the role's rights to decide.
    EXPECT_EQ(voidConfirm->isEnabled(), c.mayVoid);
    QTest::mouseClick(voidConfirm, Qt::LeftButton);
    EXPECT_EQ(voidRig.outboxPayloads(QStringLiteral("sale.void")).size(), c.mayVoid ? 1 : 0);
    if (!c.mayVoid) {
      // In Bengali as well: the right's own name in the interface language.
      EXPECT_TRUE(voidRig.find<QLabel>(QStringLiteral("void-blocked-reason"))->text().contains(QStringLiteral("“বিক্রয় বাতিল করা”")));
    }
  }
}

}  // namespace
}  // namespace tavro::sales_history_screen_test
