// Refunds and voids on a real database file: the refusals, the queued payloads, what remains refundable,
// the stamp of a voided sale's own stock movements, and the rows drained to the sync server fixture.
#include "tavrolinde_mobile/src/state/sale_actions.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"

namespace tavro::outbox_test {
namespace sale_actions_test {

// The "sal_" prefix matters: an id without it, or with nothing after it, is taken for a sale that
// has not been synced, and is refused.
const QString kSale = QStringLiteral("sal_100");
const QString kActor = QStringLiteral("usr_mgr");

// A new controller is made for every call, so whatever one action knows of an earlier one it must
// have read from the outbox. That is how a restart of the program would find it too.
class SaleActionsTest : public OutboxSyncFixture {
 protected:
  void SetUp() override {
    OutboxSyncFixture::SetUp();
    // Keeps the events in the order they were told. An empty list afterwards shows that a refused
    // or failed action announced nothing.
    events->subscribe([this](SaleActionEvent event) { seen.append(event); });
  }
  // Passing nullopt stands for a device with no active workspace.
  SaleActionsController controller(std::optional<QString> slug = kShop) {
    return SaleActionsController(writer_, database_, std::move(slug), events, clock_);
  }
  // A refund with a valid PIN, reason, customer and actor, so that only the amounts decide.
  // "refunded" is the server's figure for what was already given back, in the same minor units as
  // the total: 100000 is 1,000.00.
  SaleActionResult refund(const RefundSpec &spec, qint64 refunded = 0, qint64 total = 100000,
                          RefundMethod method = RefundMethod::cash) {
    return controller().refundSale(QStringLiteral("1234"), method, QStringLiteral("damaged"), kActor,
                                   QStringLiteral("cus_1"), kSale, QStringLiteral("S-100"), total, spec, refunded);
  }
  // Line ids count from ln_1, which is how the messages name them. The second number is the amount
  // for the whole line and is not multiplied by the quantity.
  static PartialRefund lines(std::initializer_list<std::pair<double, qint64>> qtyAndAmount) {
    PartialRefund partial;
    int n = 0;
    for (const auto &[qty, amount] : qtyAndAmount) partial.lines.append({QStringLiteral("ln_%1").arg(++n), qty, amount});
    return partial;
  }
  // Ordered by id, which is the order of queueing, so index 1 is the second refund of a test.
  QStringList outboxPayloads(const QString &kind) {
    QStringList payloads;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = ? ORDER BY id"), kind)) {
      payloads.append(row.at(0).asText());
    }
    return payloads;
  }
  qint64 outboxCount() { return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox"))->at(0).asInt(); }
  QStringList movementReasons() {
    QStringList reasons;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT reason FROM stock_movements ORDER BY id"))) {
      reasons.append(row.at(0).asText());
    }
    return reasons;
  }

  // Shared with every controller the fixture makes, so one subscription hears them all.
  std::shared_ptr<SaleActionEventSink> events = std::make_shared<SaleActionEventSink>();
  QList<SaleActionEvent> seen;
};

// A success reads "ok", so an action that should have been refused shows up as a plain difference
// of texts.
QString messageOf(const SaleActionResult &result) { return result.isErr() ? result.error().message() : QStringLiteral("ok"); }

// The checks have a fixed order, and the user sees the first that fails. Some rows therefore break
// several rules at once.
TEST_F(SaleActionsTest, RefusalsComeInTheirOrderWithTheirMessages) {
  struct Case {
    std::optional<QString> slug;
    QString saleId;
    QString reason;
    QString pin;
    RefundSpec spec;
    RefundMethod method;
    std::optional<QString> customer;
    std::optional<QString> actor;
    const char *expected;
  };
  const QString ok = QStringLiteral("1234");
  const QString why = QStringLiteral("damaged");
  const RefundSpec full = FullRefund{100000};
  const std::optional<QString> cus = QStringLiteral("cus_1");
  // The second row has an unsynced id, a reason of one letter and no PIN, and must answer for the
  // id. "SAL_100" passes, so the prefix is read without regard to case, and "  ab  " fails because
  // the reason is trimmed before it is counted. The two lines of 60000 and 40001 are each within
  // the total; their sum of 100001 is not.
  const std::vector<Case> cases = {
      {std::nullopt, kSale, why, ok, full, RefundMethod::cash, cus, kActor, "No active workspace"},
      {kShop, QStringLiteral("6f1c2e0a-0000-4000-8000-000000000001"), QStringLiteral("x"), QString(), full,
       RefundMethod::cash, cus, kActor, "Sync this sale before voiding or refunding it"},
      {kShop, QStringLiteral("sal_"), why, ok, full, RefundMethod::cash, cus, kActor,
       "Sync this sale before voiding or refunding it"},
      {kShop, QStringLiteral("SAL_100"), QStringLiteral("  ab  "), ok, full, RefundMethod::cash, cus, kActor,
       "Reason must be at least 3 characters"},
      {kShop, kSale, why, QString(), full, RefundMethod::cash, cus, kActor, "PIN is required"},
      {kShop, kSale, why, QStringLiteral("abc"), full, RefundMethod::cash, cus, kActor, "PIN must be at least 4 digits"},
      {kShop, kSale, why, QString(33, QLatin1Char('9')), full, RefundMethod::cash, cus, kActor, "PIN exceeds 32 characters"},
      {kShop, kSale, why, ok, FullRefund{99999}, RefundMethod::cash, cus, kActor,
       "Full refund amount (99999) must match sale total (100000)"},
      {kShop, kSale, why, ok, lines({{1, 500}, {0, 500}}), RefundMethod::cash, cus, kActor, "Line ln_2 qty must be > 0"},
      {kShop, kSale, why, ok, lines({{1, 0}}), RefundMethod::cash, cus, kActor, "Line ln_1 amount must be > 0"},
      {kShop, kSale, why, ok, lines({{1, 60000}, {1, 40001}}), RefundMethod::cash, cus, kActor,
       "Refund total (100001) exceeds sale total (100000)"},
      {kShop, kSale, why, ok, PartialRefund{}, RefundMethod::cash, cus, kActor, "Partial refund must include at least one line"},
      {kShop, kSale, why, ok, full, RefundMethod::onAccount, std::nullopt, kActor,
       "This sale has no customer — pick another refund method"},
      {kShop, kSale, why, ok, full, RefundMethod::cash, std::nullopt, std::nullopt, "Sign in required to perform this action"},
  };
  for (const Case &c : cases) {
    const SaleActionResult result = controller(c.slug).refundSale(c.pin, c.method, c.reason, c.actor, c.customer,
                                                                  c.saleId, QStringLiteral("S-1"), 100000, c.spec);
    EXPECT_EQ(messageOf(result), QString::fromUtf8(c.expected));
  }
  // A refusal writes no row and tells no event, whichever check it came from.
  EXPECT_EQ(outboxCount(), 0);
  EXPECT_TRUE(seen.isEmpty());
  // Letters count like digits; 32 characters pass.
  EXPECT_TRUE(controller()
                  .voidSale(QString(32, QLatin1Char('a')), QStringLiteral(" abc "), kSale, QStringLiteral("S-1"), kActor)
                  .isOk());
  // The same sale already has a void queued by the call above, yet the answer is about signing in:
  // the actor is checked before the outbox is looked at.
  EXPECT_EQ(messageOf(controller().voidSale(QStringLiteral("1234"), QStringLiteral("abc"), kSale, QStringLiteral("S-1"),
                                            std::nullopt)),
            QStringLiteral("Sign in required to perform this action"));
}

TEST_F(SaleActionsTest, PayloadsKeepTheirKeyOrderAndCarryTheAttestationHash) {
  // The clock stands still, so the time in each payload is known to the millisecond.
  clock_.setNow(QDateTime::fromString(QStringLiteral("2025-02-03T04:05:06.789Z"), Qt::ISODate));
  // The hash is taken over the actor's id, a colon and the PIN, here "usr_mgr:1234". The payloads
  // carry this hash and not the PIN.
  const QString hash = sha256Hex(kActor + QStringLiteral(":1234"));
  ASSERT_TRUE(refund(FullRefund{100000}).isOk());
  ASSERT_EQ(outboxPayloads(QStringLiteral("sale.refund")).size(), 1);
  // The payload is compared as text, so a field moved to another place fails the test. A full
  // refund sends no lines; its flag and its amount say it all.
  EXPECT_EQ(outboxPayloads(QStringLiteral("sale.refund"))[0],
            QStringLiteral(R"({"sale_id":"sal_100","sale_no":"S-100","refund_amount_paisa":100000,"refund_method":"cash",)"
                           R"("lines":[],"reason":"damaged","manager_pin_hash":"%1","refunded_at":"2025-02-03T04:05:06.789Z",)"
                           R"("refunded_by":"usr_mgr","is_full_refund":true,"manager_user_id":"usr_mgr"})")
                .arg(hash));

  // Here the amount is the sum of the lines, 1200 of a sale of 5000, the quantity may be a
  // fraction, and the blanks around the reason are gone.
  const SaleActionResult partial = controller().refundSale(
      QStringLiteral("1234"), RefundMethod::onAccount, QStringLiteral(" wrong size "), kActor, QStringLiteral("cus_1"),
      QStringLiteral("sal_200"), QStringLiteral("S-200"), 5000, lines({{1.5, 1200}}));
  ASSERT_TRUE(partial.isOk()) << messageOf(partial).toStdString();
  EXPECT_EQ(outboxPayloads(QStringLiteral("sale.refund"))[1],
            QStringLiteral(R"({"sale_id":"sal_200","sale_no":"S-200","refund_amount_paisa":1200,"refund_method":"on_account",)"
                           R"("lines":[{"line_id":"ln_1","qty":1.5,"amount_paisa":1200}],"reason":"wrong size",)"
                           R"("manager_pin_hash":"%1","refunded_at":"2025-02-03T04:05:06.789Z","refunded_by":"usr_mgr",)"
                           R"("is_full_refund":false,"manager_user_id":"usr_mgr"})")
                .arg(hash));

  ASSERT_TRUE(controller().voidSale(QStringLiteral("1234"), QStringLiteral("entered twice"), QStringLiteral("sal_300"),
                                    QStringLiteral("S-300"), kActor).isOk());
  // A void has no amount, method or lines, and its time and actor go under names of their own.
  EXPECT_EQ(outboxPayloads(QStringLiteral("sale.void"))[0],
            QStringLiteral(R"({"sale_id":"sal_300","sale_no":"S-300","reason":"entered twice","manager_pin_hash":"%1",)"
                           R"("voided_at":"2025-02-03T04:05:06.789Z","voided_by":"usr_mgr","manager_user_id":"usr_mgr"})")
                .arg(hash));
  // One event for each accepted action, in order; a full and a partial refund tell the same one.
  EXPECT_EQ(seen, (QList<SaleActionEvent>{SaleActionEvent::refunded, SaleActionEvent::refunded, SaleActionEvent::voided}));
}

TEST_F(SaleActionsTest, WhatRemainsCountsRefundsDoneAndQueued) {
  // 1,000.00 of which 600.00 is refunded on the server.
  EXPECT_EQ(messageOf(refund(lines({{1, 50000}}), 60000)),
            QStringLiteral("Refund total (50000) exceeds what remains refundable (40000)"));
  // A full refund is all or nothing: the amount matches the sale's total, but with 60000 already
  // given back it is refused rather than cut down to 40000.
  EXPECT_EQ(messageOf(refund(FullRefund{100000}, 60000)),
            QStringLiteral("Full refund not possible: 60000 already refunded or queued; 40000 remains refundable"));
  // Exactly what remains may be refunded: 100000 - 60000 = 40000.
  EXPECT_TRUE(refund(lines({{1, 40000}}), 60000).isOk());
  // The second tap finds the first one queued.
  EXPECT_EQ(messageOf(refund(lines({{1, 40000}}), 60000)),
            QStringLiteral("Refund total (40000) exceeds what remains refundable (0)"));
  // Of the four attempts only the accepted one left a row.
  EXPECT_EQ(outboxPayloads(QStringLiteral("sale.refund")).size(), 1);

  // Once the row is sent, the server's refunded amount covers it.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  // The figure of 90000 is taken to include the 40000 just sent, which leaves 10000. Adding the
  // sent row on top would give 130000 and refuse this refund.
  EXPECT_TRUE(refund(lines({{1, 10000}}), 90000).isOk());
}

// Rows the server turned down will never be applied: they neither hold a sale back from a refund nor
// shrink what is left of it. A row still on its way counts until the server answers it.
TEST_F(SaleActionsTest, RowsTheServerRejectedNoLongerCountAsQueued) {
  ASSERT_TRUE(refund(lines({{1, 30000}})).isOk());
  // The row's state is set by hand to what a final refusal leaves behind, so no server takes part
  // in this test.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'failed', last_error = 'rejected:invalid_pin' WHERE kind = 'sale.refund'"));
  // A refund still queued would refuse this void, so its success shows that the failed one no
  // longer counts.
  ASSERT_TRUE(controller().voidSale(QStringLiteral("1234"), QStringLiteral("mistake"), kSale, QStringLiteral("S-100"), kActor).isOk());
  // Past the server's void window: held for the user to look at, who may still send it again; only failing it
  // for good frees the sale.
  db().execute(QStringLiteral("UPDATE outbox SET last_error = 'rejected:forbidden' WHERE kind = 'sale.void'"));
  // A void that is pending counts even with a refusal noted on it. A refund refused as forbidden
  // is treated differently and lets the sale go, as a later test shows.
  EXPECT_TRUE(controller().queuedFor(kSale).value().voidQueued);
  db().execute(QStringLiteral("UPDATE outbox SET status = 'failed' WHERE kind = 'sale.void'"));
  const SaleActionsController::Queued none = controller().queuedFor(kSale).value();
  EXPECT_EQ(none.refundsMinor, 0);
  EXPECT_FALSE(none.voidQueued);
  // The whole amount is free again: neither the failed 30000 nor the failed void takes anything
  // from it.
  const SaleActionResult full = refund(FullRefund{100000});
  ASSERT_TRUE(full.isOk()) << messageOf(full).toStdString();

  // The full refund went out and its answer left it out: still on its way, still counted.
  db().execute(QStringLiteral("UPDATE outbox SET last_error = 'missing_in_answer' WHERE kind = 'sale.refund' AND status = 'pending'"));
  // The pending row holds all of the 100000, so even 100 is too much.
  EXPECT_EQ(messageOf(refund(lines({{1, 100}}))), QStringLiteral("Refund total (100) exceeds what remains refundable (0)"));
  // A void beside a refund on its way would take the money back twice.
  const SaleActionResult voided =
      controller().voidSale(QStringLiteral("1234"), QStringLiteral("mistake"), kSale, QStringLiteral("S-100"), kActor);
  ASSERT_TRUE(voided.isErr());
  EXPECT_EQ(voided.error().typeName(), QStringLiteral("SaleActionRefundPending"));
  EXPECT_EQ(voided.error().message(), QStringLiteral("This sale's refund is waiting to sync; it cannot be voided"));
}

// A refund the server turned down for now stays pending and the drain sends it again: it holds the sale as
// any queued refund does, so a second full refund (or a void beside it) is never queued, and the server books
// the sale's amount once.
TEST_F(SaleActionsTest, ARefundTheDrainStillRetriesHoldsTheSale) {
  ASSERT_TRUE(refund(FullRefund{100000}).isOk());
  const QString first = db().queryOne(QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'sale.refund'"))->at(0).asText();
  // The refusal is marked as retriable and set for one push only, so the drains at the end of the
  // test can get the refund through.
  server_.reject(first, Json{{"reason", "server_busy"}, {"retriable", true}}, 1);
  // A row the server turned down is not counted as sent.
  EXPECT_EQ(drain(), 0);
  // The reason is noted on the row while its status stays pending, and the status is what makes
  // the next drain take it up again.
  ASSERT_EQ(db().queryOne(QStringLiteral("SELECT status || ' ' || last_error FROM outbox WHERE local_id = ?"), first)->at(0).asText(),
            QStringLiteral("pending rejected:server_busy"));

  EXPECT_EQ(messageOf(refund(FullRefund{100000})),
            QStringLiteral("Full refund not possible: 100000 already refunded or queued; 0 remains refundable"));
  const SaleActionResult voided =
      controller().voidSale(QStringLiteral("1234"), QStringLiteral("mistake"), kSale, QStringLiteral("S-100"), kActor);
  ASSERT_TRUE(voided.isErr());
  EXPECT_EQ(voided.error().typeName(), QStringLiteral("SaleActionRefundPending"));

  // The same for a void being retried: no refund goes beside it.
  const QString other = QStringLiteral("sal_200");
  ASSERT_TRUE(controller().voidSale(QStringLiteral("1234"), QStringLiteral("mistake"), other, QStringLiteral("S-200"), kActor).isOk());
  // Only the error text changes. The void is still pending, as it would be after a refusal for
  // now.
  db().execute(QStringLiteral("UPDATE outbox SET last_error = 'rejected:server_busy' WHERE kind = 'sale.void'"));
  EXPECT_EQ(messageOf(controller().refundSale(QStringLiteral("1234"), RefundMethod::cash, QStringLiteral("damaged"), kActor,
                                              std::nullopt, other, QStringLiteral("S-200"), 5000, FullRefund{5000})),
            QStringLiteral("This sale's void is waiting to sync; it cannot be refunded"));

  // Drains until a pass sends nothing, so both the retried refund and the void have had their
  // turn.
  while (drain() > 0) {
  }
  // Adds up what the server really applied for this sale, taken from the payloads it received and
  // not from the device's own rows.
  qint64 bookedMinor = 0;
  for (const SqlRow &row : db().query(QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'sale.refund'"))) {
    EXPECT_EQ(server_.applyCount(row.at(0).asText()), 1);
    const Json applied = server_.appliedPayload(row.at(0).asText());
    if (applied.value("sale_id", std::string()) == kSale.toStdString()) bookedMinor += applied.value("refund_amount_paisa", qint64(0));
  }
  // The sale's full amount once. A second refund slipping through would make it 200000.
  EXPECT_EQ(bookedMinor, 100000);
}

// A refund the server refused (a PIN it does not take, an attester without the right) will not be booked
// as sent: it stays in the failed set for the manager, while the refund given again is queued, goes out at
// the next push instead of waiting behind it, and is booked once. A refund refused only for now still holds
// the sale (above).
TEST_F(SaleActionsTest, ARefusedRefundLeavesTheSaleToTheRefundGivenAgain) {
  // The two refusals leave the row in different states, failed and pending, and both must free the
  // sale.
  const struct {
    const char *reason;
    const char *status;
  } refusals[] = {{"invalid_pin", "failed"}, {"forbidden", "pending"}};
  for (const auto &refusal : refusals) {
    SCOPED_TRACE(refusal.reason);
    // Each round has a sale of its own, since the refund booked in the first round would leave
    // nothing to refund in the second.
    const QString sale = QStringLiteral("sal_") + QString::fromLatin1(refusal.reason);
    // Both attempts use the same arguments, so only the state of the outbox can make their results
    // differ.
    const auto give = [&] {
      return controller().refundSale(QStringLiteral("1234"), RefundMethod::cash, QStringLiteral("damaged"), kActor,
                                     std::nullopt, sale, QStringLiteral("S-1"), 5000, FullRefund{5000});
    };
    ASSERT_TRUE(give().isOk());
    // The newest refund row is the one just queued; rows from the earlier round are still in the
    // table.
    const QString refused = db().queryOne(QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'sale.refund' ORDER BY id DESC LIMIT 1"))
                                ->at(0).asText();
    // The answer does not say the refusal is retriable, and that is the difference from the busy
    // server above.
    server_.reject(refused, Json{{"reason", refusal.reason}});
    drain();
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT status || ' ' || last_error FROM outbox WHERE local_id = ?"), refused)->at(0).asText(),
              QString::fromLatin1(refusal.status) + QStringLiteral(" rejected:") + QString::fromLatin1(refusal.reason));
    // For "forbidden" the row is still pending, so the sum cannot go by the status alone; it has
    // to look at the reason as well.
    EXPECT_EQ(controller().queuedFor(sale).value().refundsMinor, 0);

    // The give() after << runs only when the assertion fails, so a passing test queues just one
    // refund here.
    ASSERT_TRUE(give().isOk()) << messageOf(give()).toStdString();
    const QString again = db().queryOne(QStringLiteral("SELECT local_id FROM outbox WHERE kind = 'sale.refund' ORDER BY id DESC LIMIT 1"))
                              ->at(0).asText();
    drain();
    EXPECT_EQ(server_.applyCount(again), 1) << "the refund given again goes out at the next push";
    // The refused row was not carried along by the push that sent the new one.
    EXPECT_EQ(server_.applyCount(refused), 0);
    EXPECT_EQ(db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE local_id = ? AND last_error LIKE 'rejected:%'"), refused)
                  ->at(0).asInt(),
              1)
        << "the refused refund stays in the failed set";
    // The refund given again has been sent and now takes the whole 5000, although the caller still
    // passes a server figure of 0.
    EXPECT_EQ(messageOf(give()), QStringLiteral("Full refund not possible: 5000 already refunded or queued; 0 remains refundable"));
  }
}

// A refund row this device sent is in the server's figure only once that figure is fetched again: until then
// the figure the page came with is older than the refund, and the sent row still counts.
TEST_F(SaleActionsTest, ASentRefundCountsWhileTheServersFigureIsOlder) {
  ASSERT_TRUE(refund(lines({{1, 30000}})).isOk());
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  // Sending moves the amount from one field to the other. They are kept apart because a queued
  // refund is added to the server's figure, while a sent one may already be in it.
  EXPECT_EQ(controller().queuedFor(kSale).value().refundsMinor, 0);
  EXPECT_EQ(controller().queuedFor(kSale).value().sentRefundsMinor, 30000);
  // The caller's figure is still 0, so the sent 30000 is what counts: 100000 - 30000 = 70000.
  EXPECT_EQ(messageOf(refund(FullRefund{100000}, 0)),
            QStringLiteral("Full refund not possible: 30000 already refunded or queued; 70000 remains refundable"));
  // One unit over the limit is refused.
  EXPECT_EQ(messageOf(refund(lines({{1, 70001}}), 0)),
            QStringLiteral("Refund total (70001) exceeds what remains refundable (70000)"));
  // The server's fresh figure holds the sent refund and one from another till.
  EXPECT_EQ(messageOf(refund(lines({{1, 60001}}), 40000)),
            QStringLiteral("Refund total (60001) exceeds what remains refundable (60000)"));
  // The larger of the server's 40000 and the sent 30000 counts, not their sum: 60000 remains,
  // where adding them would leave 30000 and refuse this refund.
  EXPECT_TRUE(refund(lines({{1, 60000}}), 40000).isOk());
}

TEST_F(SaleActionsTest, AQueuedVoidRefusesAFullRefundTapTwiceAndASecondVoid) {
  // The server's figure stays 0 throughout, so the second tap can only be stopped by the row this
  // one queues.
  EXPECT_TRUE(refund(FullRefund{100000}).isOk());
  EXPECT_EQ(messageOf(refund(FullRefund{100000})),
            QStringLiteral("Full refund not possible: 100000 already refunded or queued; 0 remains refundable"));
  const QString other = QStringLiteral("sal_777");
  ASSERT_TRUE(controller().voidSale(QStringLiteral("1234"), QStringLiteral("mistake"), other, QStringLiteral("S-7"), kActor).isOk());
  const SaleActionResult again =
      controller().voidSale(QStringLiteral("1234"), QStringLiteral("mistake"), other, QStringLiteral("S-7"), kActor);
  ASSERT_TRUE(again.isErr());
  // A second void has an error type of its own, apart from the one for a void that meets a queued
  // refund.
  EXPECT_EQ(again.error().typeName(), QStringLiteral("SaleActionVoidPending"));
  const SaleActionResult refundOfVoided = controller().refundSale(
      QStringLiteral("1234"), RefundMethod::cash, QStringLiteral("damaged"), kActor, std::nullopt, other,
      QStringLiteral("S-7"), 5000, FullRefund{5000});
  EXPECT_EQ(messageOf(refundOfVoided), QStringLiteral("This sale's void is waiting to sync; it cannot be refunded"));
  // One refund and one void, each on its own sale; the three refused attempts added no row.
  EXPECT_EQ(outboxCount(), 2);
}

TEST_F(SaleActionsTest, AVoidStampsThePushedSalesOwnMovementsAndDrainsOnce) {
  // The digit of the batch name also names its product, so b1 belongs to p1. The three stocked
  // batches are there for the three lines of the sale.
  for (const char *batch : {"b1", "b2", "b3"}) insertStockedBatch(db(), QStringLiteral("p") + QChar(batch[1]), QString::fromLatin1(batch), 10);
  // Two sales with the same content, so only the sale's own id can tell their stock movements
  // apart.
  const QString voided = writer_->enqueueSale(threeLineSale());
  const QString kept = writer_->enqueueSale(threeLineSale());
  // The void below knows the sale by its server id, while the movements carry the local one.
  // Draining the sale with this answer is what ties the two together, so it has to come first.
  server_.acceptWith(voided, Json{{"server_id", "sal_abc"}});
  server_.acceptWith(kept, Json{{"server_id", "sal_def"}});
  while (drain() > 0) {
  }

  ASSERT_TRUE(controller().voidSale(QStringLiteral("1234"), QStringLiteral("customer left"), QStringLiteral("sal_abc"),
                                    QStringLiteral("S-1"), kActor).isOk());
  const QList<SqlRow> movements = db().query(QStringLiteral("SELECT sale_local_id, reason FROM stock_movements ORDER BY id"));
  // Three lines in each of two sales. The count also makes sure that the loop below has rows to
  // look at.
  ASSERT_EQ(movements.size(), 6);
  for (const SqlRow &row : movements) {
    // The kept sale must stay at "sale": a stamp that went by product or batch would mark its
    // movements too.
    const bool ofVoided = row.at(0).asText() == voided;
    EXPECT_EQ(row.at(1).asText(), ofVoided ? QStringLiteral("void_pending") : QStringLiteral("sale"));
  }

  // This refund is for another sale, as one for the voided sale would be refused.
  ASSERT_TRUE(refund(lines({{1, 1000}}), 0, 6000).isOk());
  // Both rows go out in one pass, and the next pass finds nothing left to send.
  EXPECT_EQ(drain(), 2);
  EXPECT_EQ(drain(), 0);
  int applied = 0;
  for (const SqlRow &row : db().query(QStringLiteral("SELECT local_id FROM outbox WHERE kind IN ('sale.void', 'sale.refund')"))) {
    EXPECT_EQ(server_.applyCount(row.at(0).asText()), 1);
    ++applied;
  }
  // Without this count the checks in the loop would also pass if the query found no rows.
  EXPECT_EQ(applied, 2);
}

TEST_F(SaleActionsTest, AFailingStoreLeavesNoRowAndNoStamp) {
  insertStockedBatch(db(), QStringLiteral("p1"), QStringLiteral("b1"), 10);
  insertStockedBatch(db(), QStringLiteral("p2"), QStringLiteral("b2"), 10);
  insertStockedBatch(db(), QStringLiteral("p3"), QStringLiteral("b3"), 10);
  // The sale has to be queued and drained while the outbox still takes rows, so the trigger comes
  // only after it.
  const QString sale = writer_->enqueueSale(threeLineSale());
  server_.acceptWith(sale, Json{{"server_id", "sal_abc"}});
  while (drain() > 0) {
  }
  const qint64 before = outboxCount();
  // From here on every insert into the outbox fails, while reading it still works. The actions
  // therefore pass their checks and fail at the write itself.
  db().execute(QStringLiteral("CREATE TRIGGER outbox_full BEFORE INSERT ON outbox BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));

  const SaleActionResult voided =
      controller().voidSale(QStringLiteral("1234"), QStringLiteral("customer left"), QStringLiteral("sal_abc"), QStringLiteral("S-1"), kActor);
  ASSERT_TRUE(voided.isErr());
  EXPECT_EQ(voided.error().typeName(), QStringLiteral("SaleActionStorageError"));
  EXPECT_TRUE(voided.error().message().startsWith(QStringLiteral("Failed to enqueue void: "))) << voided.error().message().toStdString();
  // The database's own words are kept after the general sentence, so the cause can be read from
  // the message.
  EXPECT_TRUE(voided.error().message().contains(QStringLiteral("disk is full")));
  const SaleActionResult refunded = refund(FullRefund{100000});
  EXPECT_TRUE(messageOf(refunded).startsWith(QStringLiteral("Failed to enqueue refund: ")));
  EXPECT_EQ(outboxCount(), before);
  // The three movements still say "sale": a stamp without its void row would show stock as waiting
  // for a void that is never sent.
  EXPECT_EQ(movementReasons(), QStringList(3, QStringLiteral("sale")));
  // The event is told only for an action that was stored, so listeners are not sent to look for a
  // change that did not happen.
  EXPECT_TRUE(seen.isEmpty());
}

// The outbox cannot be read or written (the database went away): both actions answer a storage error, and
// so does the question of what is queued, instead of ending the program.
TEST_F(SaleActionsTest, AnUnreadableOutboxIsAStorageError) {
  // Closing the database makes even the first read fail, unlike the trigger above, which lets
  // reading through.
  database_->close();
  // The question has an error side of its own, so a caller must check it before using the sums; an
  // unreadable outbox must not pass for an empty one.
  const Result<SaleActionsController::Queued, SaleActionError> queued = controller().queuedFor(kSale);
  ASSERT_TRUE(queued.isErr());
  EXPECT_EQ(queued.error().typeName(), QStringLiteral("SaleActionStorageError"));
  EXPECT_TRUE(queued.error().message().startsWith(QStringLiteral("Failed to read the outbox: "))) << queued.error().message().toStdString();
  // The refund cannot learn what is already queued, so it is refused instead of being worked out
  // as if nothing were.
  const SaleActionResult refunded = refund(FullRefund{100000});
  ASSERT_TRUE(refunded.isErr());
  EXPECT_EQ(refunded.error().typeName(), QStringLiteral("SaleActionStorageError"));
  const SaleActionResult voided =
      controller().voidSale(QStringLiteral("1234"), QStringLiteral("mistake"), kSale, QStringLiteral("S-100"), kActor);
  ASSERT_TRUE(voided.isErr());
  EXPECT_EQ(voided.error().typeName(), QStringLiteral("SaleActionStorageError"));
  EXPECT_TRUE(seen.isEmpty());
}

}  // namespace sale_actions_test
}  // namespace tavro::outbox_test
