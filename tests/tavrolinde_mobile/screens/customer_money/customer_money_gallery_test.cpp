// Renders the customer money pages in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the profile (owing, in credit with no points yet, a sample customer, loading), the collect
// due sheet (single, split, a refusal, an unknown outcome, the success view), the statement card (pages,
// empty, offline) and the due book (rows, loading, empty, failed).
#include "tests/tavrolinde_mobile/screens/customer_money/customer_money_test_support.h"

#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace tavro::customer_money_test {
namespace {

// Money is in paisa and a negative balance is what the customer owes: -1850000050 is a due of Tk
// 18,500,000.50, the same figure openSheetOver passes as a positive amount. The id must stay
// cus_1, because the loyalty routes and the settle routes below are written for that id.
Json owingAnwar() {
  Json anwar = customerJson("cus_1", "Anwar Hossain Chowdhury", "+8801711000101", -1850000050, 1500000000);
  anwar["name_bn"] = "আনোয়ার হোসেন চৌধুরী (মুদি দোকান, মিরপুর ১০)";
  anwar["address"] = "বাড়ি ১২, রোড ৭, ধানমন্ডি, ঢাকা ১২০৫";
  anwar["family_groups"] = Json::array({Json{{"group_id", "fam_chowdhury_mirpur_10"}, {"role", "head"}}});
  anwar["drug_profile"] = Json::array({Json{{"name", "Napa Extend 665 mg (Paracetamol)"}, {"last_at", 1747000000}, {"total_qty", 120}},
                                       Json{{"name", "Seclo 20 mg"}, {"last_at", 1746000000}, {"total_qty", 60}}});
  return anwar;
}

// Entries run oldest first, and each running balance is the one before it plus the entry's own
// delta: -1250000 + 500000 = -750000, then + 25050 = -724950, then - 1125000100 = -1125725050.
// Keep the chain intact when changing an amount, or the card shows dues that do not follow from
// its movements.
Json galleryStatement() {
  return Json::array({statementEntry("e1", "sale", -1250000, -1250000, 1745000000, "S-2025-00981"),
                      statementEntry("e2", "settlement", 500000, -750000, 1745500000, "STL-10031", "bkash"),
                      statementEntry("e3", "refund_credit", 25050, -724950, 1746000000, "R-77"),
                      statementEntry("e4", "sale", -1125000100, -1125725050, 1747000000, "S-2025-01204")});
}

// Answers the loyalty request for cus_1 with one movement of each reason: points earned, points
// redeemed as a negative delta, and an adjustment whose created_at is zero. Call it before
// openDetail so the answer is in place when the page asks.
void serveLoyalty(MoneyRig &rig) {
  Json items = Json::array({Json{{"delta_points", 125}, {"reason", "earn"}, {"created_at", 1747000000}},
                            Json{{"delta_points", -50}, {"reason", "redeem"}, {"created_at", 1746000000}},
                            Json{{"delta_points", 10}, {"reason", "adjust"}, {"created_at", 0}}});
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/cus_1"),
                   okData(Json{{"points_balance", 1285}, {"lifetime_points", 4310}, {"ledger", {{"items", items}}}}));
}

// An account opened but never used: no points and no activity.
void serveNewLoyalty(MoneyRig &rig) {
  // The ledger is present but has an empty item list, which is what brings up the loyalty card's
  // empty line rather than a balance with rows.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/loyalty/accounts/cus_1"),
                   okData(Json{{"points_balance", 0}, {"lifetime_points", 0}, {"ledger", {{"items", Json::array()}}}}));
}

// Brings the statement card into the viewport for the second shot of a page. It does nothing when
// the scroll area or the card is not visible, so a caller should first wait for something inside
// the card.
void scrollToStatement(MoneyRig &rig) {
  auto *scroll = rig.visible<QScrollArea>(QStringLiteral("customer-detail-body"));
  QWidget *statement = rig.visible(QStringLiteral("customer-detail-statement"));
  if (scroll && statement) scroll->ensureWidgetVisible(statement, 0, 0);
}

// Each block builds its own rig and destroys it at the closing brace, so routes, session and
// window do not carry over to the next state or to the next language and brightness pair. Within a
// block the page is shot twice, first as opened and then scrolled to the statement.
TEST(CustomerMoneyGallery, RendersTheProfileAndItsStatement) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        MoneyRig rig;
        // The cursor "c1" says that older entries exist, and this is what makes the load-older
        // button appear. The wait below uses that button as its sign that the first page has
        // arrived.
        rig.serveCustomer(owingAnwar(), statementPage(galleryStatement(), "c1"));
        serveLoyalty(rig);
        rig.openDetail(QStringLiteral("cus_1"), {900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-load-older")) != nullptr; }));
        // The loyalty figures come from a different route than the statement, so one being on
        // screen does not mean the other is. They get a wait of their own before the shot.
        rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-loyalty-balance")) != nullptr; });
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-detail-owing"), bn, brightness));
        scrollToStatement(rig);
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-statement-pages"), bn, brightness));
      }
      {
        MoneyRig rig;
        // A positive balance is credit: 250000 is Tk 2,500 in the customer's favour. The id is
        // again cus_1 so that serveNewLoyalty's route answers for this customer too.
        Json shirin = customerJson("cus_1", "Shirin Sultana", "01811000102", 250000, 0);
        shirin["name_bn"] = "শিরিন সুলতানা";
        rig.serveCustomer(shirin, statementPage(Json::array()));
        serveNewLoyalty(rig);
        rig.openDetail(QStringLiteral("cus_1"), {420, 860}, bn, brightness);
        // The empty statement and the empty loyalty card load separately, so both lines must be on
        // screen before the shot, or one card could be caught still loading.
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-empty")) != nullptr; }));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-loyalty-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-detail-credit"), bn, brightness));
        scrollToStatement(rig);
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-statement-empty"), bn, brightness));
      }
      {
        // Without a signed-in session no routes are served at all: the profile shows the sample
        // customer for this id, and its statement card settles on the offline line.
        MoneyRig rig(false);
        rig.openDetail(QStringLiteral("cus_mock_1"), {900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-statement-offline")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-detail-sample"), bn, brightness));
        scrollToStatement(rig);
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-statement-offline"), bn, brightness));
      }
      {
        MoneyRig rig;
        // A stalled answer keeps the profile request open, so the loading view stays up for as
        // long as the shot needs. A normal answer could replace it before the picture is taken.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/cus_1"), LoopbackHttpResponse::stalled());
        rig.openDetail(QStringLiteral("cus_1"), {900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("customer-detail-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("customer-detail-loading"), bn, brightness));
      }
    }
  }
}

// Opens the collect due sheet for cus_1 over a plain host widget and returns once the submit
// button shows. Routes a caller needs for its submit have to be registered before the click, not
// necessarily before this call.
void openSheetOver(MoneyRig &rig, bool bn, Brightness brightness, QSize size) {
  QWidget *host = rig.show([](QWidget *parent) { return new QWidget(parent); }, size, bn, brightness);
  // The coroutine lambda captures nothing and takes the host and container as parameters.
  // Parameters live in the coroutine frame, while captures would live in the temporary lambda
  // object, which is gone once this statement ends and the sheet is still open. The container is
  // held by reference, so the rig must outlive the sheet.
  fireAndForget(
      [](QWidget *host, ProviderContainer &container) -> QCoro::Task<void> {
        (void)co_await showCollectDueSheet(host, container, QStringLiteral("cus_1"), QStringLiteral("01711000101"), 1850000050,
                                           std::nullopt);
      }(host, *rig.container),
      QStringLiteral("gallery.collect_due"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-submit")) != nullptr; });
}

// The four blocks cover the sheet before and after a refused submit, an answer that leaves the
// outcome open, a split that is filled in but not sent, and a completed payment. Every block
// starts from a due of 1850000050 paisa.
TEST(CustomerMoneyGallery, RendersTheCollectDueSheet) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        MoneyRig rig;
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/settle"),
                         refusal(403, "forbidden", "Cashiers cannot take payments at this branch"));
        openSheetOver(rig, bn, brightness, {1000, 900});
        // The untouched sheet has to be shot before the click, because the same rig then goes on
        // to show the refusal.
        ASSERT_TRUE(rig.shoot(QStringLiteral("collect-due-single"), bn, brightness, 300));
        rig.click(QStringLiteral("collect-due-submit"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.errorText() != QStringLiteral("<none>"); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("collect-due-error"), bn, brightness));
      }
      {
        // A payment whose outcome is unknown, on a narrow window: the long notice wraps.
        MoneyRig rig;
        // The request itself succeeds, but settlement_no is a number here where the success block
        // below sends text. The sheet is expected to show its error line for this answer and not
        // the done view.
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/settle"),
                         okData(Json{{"settlement_no", 1042}, {"balance_after_minor", 0}, {"amount_minor", 1500000000}}));
        openSheetOver(rig, bn, brightness, {480, 900});
        rig.click(QStringLiteral("collect-due-submit"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.errorText() != QStringLiteral("<none>"); }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("collect-due-unknown-outcome"), bn, brightness));
      }
      {
        MoneyRig rig;
        // No settle route is registered, since this block only fills in the split and does not
        // submit it.
        openSheetOver(rig, bn, brightness, {480, 900});
        rig.click(QStringLiteral("collect-due-split-toggle"));
        // The fields take taka, not paisa: 10000000 + 8500000.50 = 18500000.50, which is exactly
        // the due of 1850000050 paisa. The second amount field is filled only after the add button
        // has been clicked, because setText throws when the field is not there.
        rig.setText(QStringLiteral("collect-due-split-amount-0"), QStringLiteral("10000000"));
        rig.click(QStringLiteral("collect-due-split-add"));
        rig.setText(QStringLiteral("collect-due-split-amount-1"), QStringLiteral("8500000.50"));
        ASSERT_TRUE(rig.shoot(QStringLiteral("collect-due-split"), bn, brightness, 300));
      }
      {
        MoneyRig rig;
        // The figures agree with the due: -1850000050 + 1500000000 = -350000050, so Tk
        // 3,500,000.50 is still owed after the payment. This is the block that reaches the done
        // view, and the one that serves an email quota.
        rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/customers/cus_1/settle"),
                         okData(Json{{"settlement_no", "STL-2025-10031"}, {"balance_after_minor", -350000050}, {"amount_minor", 1500000000}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/email-quota"),
                         okData(Json{{"enabled", true}, {"limit", 20}, {"remaining", 17}}));
        openSheetOver(rig, bn, brightness, {1000, 900});
        rig.click(QStringLiteral("collect-due-submit"));
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("collect-due-done")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("collect-due-success"), bn, brightness, 300));
      }
    }
  }
}

// One row for each ageing bucket, with less identity from row to row: both names and a phone, then
// names without a phone, then a phone without a name, then an id alone. The days fit their
// buckets, for example 45 days in d31_60 and 75 in d61_90.
Json galleryRows() {
  return Json::array({Json{{"id", "c1"}, {"name", "Anwar Hossain Chowdhury"}, {"name_bn", "আনোয়ার হোসেন চৌধুরী (মুদি দোকান, মিরপুর ১০)"},
                           {"phone", "01711000101"}, {"due_minor", 1850000050}, {"days_outstanding", 120}, {"bucket", "d90_plus"}},
                      Json{{"id", "c2"}, {"name", "Shirin Sultana"}, {"name_bn", "শিরিন সুলতানা"}, {"due_minor", 45000},
                           {"days_outstanding", 45}, {"bucket", "d31_60"}},
                      Json{{"id", "c3"}, {"phone", "01911000103"}, {"due_minor", 1250}, {"days_outstanding", 3}, {"bucket", "d0_30"}},
                      Json{{"id", "cus_7f3a9b"}, {"due_minor", 99999999900}, {"days_outstanding", 75}, {"bucket", "d61_90"}}});
}

TEST(CustomerMoneyGallery, RendersTheDueBook) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      {
        MoneyRig rig;
        // The buckets repeat the rows' dues and add up to the total: 1250 + 45000 + 99999999900 +
        // 1850000050 = 101850046200. Changing a due in galleryRows means changing its bucket and
        // the total here as well.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"),
                         okData(Json{{"buckets", {{"d0_30", 1250}, {"d31_60", 45000}, {"d61_90", 99999999900}, {"d90_plus", 1850000050}}},
                                     {"total_due_minor", 101850046200},
                                     {"customer_count", 4},
                                     {"items", galleryRows()}}));
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/reminder-settings"),
                         okData(Json{{"auto_reminders_enabled", true}}));
        rig.openDueBook({900, 1000}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-row-c1")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("due-book-rows"), bn, brightness));
        // The page is opened a second time on the same rig, so the routes above answer for the
        // narrow width too.
        rig.openDueBook({420, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-row-c1")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("due-book-rows-narrow"), bn, brightness));
      }
      {
        // The empty book is shot as a cashier instead of the rig's default owner. Its answer
        // carries no buckets key at all, unlike the filled book above.
        MoneyRig rig(true, "cashier");
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"),
                         okData(Json{{"total_due_minor", 0}, {"customer_count", 0}, {"items", Json::array()}}));
        rig.openDueBook({900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.emptyState(QStringLiteral("due-book-empty")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("due-book-empty"), bn, brightness));
      }
      {
        MoneyRig rig;
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"), refusal(500, "internal", "Down"));
        rig.openDueBook({900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleStepping([&] { return rig.emptyState(QStringLiteral("due-book-error")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("due-book-error"), bn, brightness));
      }
      {
        MoneyRig rig;
        // As with the profile, the open request holds the page in its loading state until the rig
        // is torn down.
        rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/customers/due-aging"), LoopbackHttpResponse::stalled());
        rig.openDueBook({900, 900}, bn, brightness);
        ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("due-book-loading")) != nullptr; }));
        ASSERT_TRUE(rig.shoot(QStringLiteral("due-book-loading"), bn, brightness));
      }
    }
  }
}

}  // namespace
}  // namespace tavro::customer_money_test
