// The stock receipt detail over a real database and a loopback server: what each status shows, the money
// rows and the invoice form's prefill, a load failure, finalize under the signed-in user's PIN (with the
// merge sentence when a local lot already holds the batch), cancel, and the purchase order variance gate
// after a finalize the server really refused through the outbox drain.
#include "tavrolinde_mobile/src/screens/more/more_list_rows_p.h"
#include "tavrolinde_mobile/src/screens/more/worker_list_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_actions_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_attachments_section_p.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/purchasing/grn_detail/grn_detail_rig.h"

#include <QCryptographicHash>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QLabel>
#include <gtest/gtest.h>

namespace tavro::grn_detail_test {

// GoogleTest builds a new fixture for each test, so the database, the outbox and both servers
// start fresh. Tests that need several starting states, another sign-in or another language make
// further rigs of their own.
class GrnDetailScreenTest : public ::testing::Test {
 protected:
  explicit GrnDetailScreenTest(GrnRigOptions options = {}) : rig(std::move(options)) {}

  // The routes have to stand before the screen is made, since it starts loading once shown. The id
  // picks the path and is not written into the receipt: a caller that opens another id sets
  // receipt["id"] as well.
  GrnDetailScreen *open(const Json &receipt, const QString &id = QStringLiteral("grn_1")) {
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/") + id, dataAnswer(receipt));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/") + id + QStringLiteral("/attachments"),
                     dataAnswer(Json{{"items", Json::array()}}));
    return openOnly(id);
  }
  GrnDetailScreen *openOnly(const QString &id) {
    // The purchasing page goes in beneath the receipt, so that a finished finalize or cancel has a
    // page to return to. The router does not build the screen; it is made by hand below with the
    // same id.
    rig.router->go(QStringLiteral("/home/purchasing"));
    rig.router->push(QStringLiteral("/home/purchasing/receipts/") + id);
    screen = rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), id, parent); });
    // Either outcome ends the wait, so the same helper serves receipts that load and ones that
    // fail. The result is not checked here: a test whose page never came up fails at its own first
    // expectation.
    rig.settleUntil([&] {
      return rig.visible(QStringLiteral("grn-detail-body")) != nullptr || rig.visible(QStringLiteral("grn-detail-error")) != nullptr;
    });
    // The page can be up before its later reads have ended. This short settle lets quick ones
    // land; tests that depend on the order's figures still wait for them explicitly.
    rig.settle(40);
    return screen;
  }
  // Looked up anew on each call, because the bar exists for a draft alone and can go while an
  // action runs. Callers that are not sure of a draft have to check for null.
  GrnDetailActionBar *bar() const { return rig.visible<GrnDetailActionBar>(QStringLiteral("grn-detail-action-bar")); }
  // Finalize pressed and the PIN dialog answered with `pin` (none: cancelled).
  void finalizeWith(const std::optional<QString> &pin, const QString &button = QStringLiteral("grn-detail-finalize")) {
    rig.click(button);
    // An ASSERT returns from this helper and not from the test that called it: the failure is
    // recorded, and the test goes on to its next step.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-finalize-pin-field")) != nullptr; }));
    answerPin(pin);
  }
  void answerPin(const std::optional<QString> &pin) {
    // Kept apart from finalizeWith() because the variance gate's Accept button opens the same
    // dialog by another way, and those tests check the outbox between the click and the PIN.
    if (!pin) {
      rig.click(QStringLiteral("manager-pin-cancel"));
    } else {
      QTest::keyClicks(rig.visible(QStringLiteral("grn-finalize-pin-field")), *pin);
      rig.click(QStringLiteral("grn-finalize-pin-submit"));
    }
    // Three waits in a row: the dialog has to close, then the action it started has to end, then
    // the page settles. A missing bar counts as done, since a successful finalize may leave the
    // page and take the bar along.
    rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-finalize-pin-field")) == nullptr; });
    rig.settleUntil([&] { return !bar() || !bar()->isBusy(); });
    rig.settle(40);
  }
  // A "grn.finalize" row of `grnId` that the push stand-in refused with `reason`.
  void refusedFinalize(const char *grnId, const char *reason) {
    // The row is queued through the controller, so it has the payload the app itself would write.
    // The PIN 9999 differs from those typed later, which lets a test tell a new finalize from the
    // refused one by its hash. Call this before open(), so the screen finds the refusal when it
    // loads.
    const PurchasingActionResult queued =
        rig.container->read(grnActionsControllerProvider)->finalizeGoodsReceipt(QString::fromLatin1(grnId), false, QStringLiteral("9999"));
    ASSERT_TRUE(queued.isOk());
    // The push server knows rows by local_id, so the newest row's is read back and marked for
    // refusal before the drain sends it.
    const QString localId = rig.db().queryOne(QStringLiteral("SELECT local_id FROM outbox ORDER BY id DESC LIMIT 1"))->at(0).asText();
    rig.pushServer.reject(localId, Json{{"reason", reason}});
    rig.drain();
  }
  static QString expectedHash(const QString &pin) {
    // SHA-256 over the UTF-8 text "usr_1:1234" for the PIN 1234, as 64 lowercase hex digits. With
    // the user id in the text, two users with the same PIN get different hashes.
    return QString::fromLatin1(QCryptographicHash::hash((kUser + QLatin1Char(':') + pin).toUtf8(), QCryptographicHash::Sha256).toHex());
  }

  GrnDetailRig rig;
  GrnDetailScreen *screen = nullptr;
};

TEST_F(GrnDetailScreenTest, EachStatusShowsItsOwnActions) {
  // What each status is expected to offer. "on_hold" stands for a status the app does not know: it
  // gets no actions that change the receipt, yet still the serial labels, which a cancelled
  // receipt loses.
  struct Case {
    const char *status;
    bool bar, invoice, labels, serial;
  };
  for (const Case &c : {Case{"draft", true, false, false, true}, Case{"finalized", false, true, true, true},
                        Case{"cancelled", false, false, false, false}, Case{"on_hold", false, false, false, true}}) {
    Json receipt = receiptJson(c.status);
    // An id per status gives each receipt a path of its own, so no case is answered with the
    // receipt of the one before.
    const QString id = QStringLiteral("grn_") + QString::fromLatin1(c.status);
    receipt["id"] = id.toStdString();
    open(receipt, id);
    EXPECT_EQ(bar() != nullptr, c.bar) << c.status;
    // The same expectation as for the bar: Finalize is offered exactly where the action bar is.
    EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-finalize")) != nullptr, c.bar) << c.status;
    EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-record-invoice")) != nullptr, c.invoice) << c.status;
    EXPECT_EQ(rig.visible(QStringLiteral("print-labels-button")) != nullptr, c.labels) << c.status;
    EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-print-serial-labels")) != nullptr, c.serial) << c.status;
    EXPECT_NE(rig.visible(QStringLiteral("grn-attachments-section")), nullptr) << c.status;
  }
  // Read after the loop, this label belongs to the receipt opened last, so "on_hold" has to remain
  // the final case.
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-status")), QStringLiteral("Other status")) << "an unknown status reads as a neutral word, never the code";
}

TEST_F(GrnDetailScreenTest, TheMoneyRowsFollowTheCharges) {
  {
    Json plain = receiptJson();
    // A separate id keeps this receipt's route apart from the charged one, which uses grn_1.
    plain["id"] = "grn_plain";
    open(plain, QStringLiteral("grn_plain"));
    EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-grand-total")), QStringLiteral("Tk 1,000.00"));
    EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-goods-total")), nullptr) << "no charges: only the total";
    EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-discount")), nullptr);
  }
  Json charged = receiptJson("finalized");
  // Shipping is added and the discount taken off: 100000 + 5000 + 0 − 250 = 104750 minor, shown as
  // Tk 1,047.50. The VAT is given as 0 rather than left out, to show that a zero charge gets no
  // row either.
  charged["shipping_cost_minor"] = 5000;
  charged["vat_minor"] = 0;
  charged["discount_minor"] = 250;
  // A time of 0 means unknown here: the page shows a dash instead of a day in 1970.
  charged["received_at"] = 0;
  open(charged);
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-goods-total")), QStringLiteral("Tk 1,000.00"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-shipping")), QStringLiteral("Tk 50.00"));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-vat")), nullptr) << "VAT 0 has no row";
  // The sign is U+2212, the real minus, followed by a space; a plain hyphen would not match.
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-discount")), QStringLiteral("\u2212 Tk 2.50"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-grand-total")), QStringLiteral("Tk 1,047.50"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-received")), QStringLiteral("Received: —"));

  // The invoice form is prefilled through the query alone. The amount travels as plain minor
  // units, "104750", and not as the formatted text on the page, so the form has nothing to parse
  // back.
  rig.click(QStringLiteral("grn-detail-record-invoice"));
  rig.settleUntil([&] { return rig.router->location().startsWith(QLatin1String("/home/purchasing/invoices/new")); });
  const RouterState &state = rig.router->current()->state;
  EXPECT_EQ(state.path(), QStringLiteral("/home/purchasing/invoices/new"));
  EXPECT_EQ(state.queryParameter(QStringLiteral("grn_id")), QStringLiteral("grn_1"));
  EXPECT_EQ(state.queryParameter(QStringLiteral("supplier_id")), QStringLiteral("sup_acme"));
  EXPECT_EQ(state.queryParameter(QStringLiteral("supplier_name")), QStringLiteral("Acme Pharma"));
  EXPECT_EQ(state.queryParameter(QStringLiteral("amount_minor")), QStringLiteral("104750")) << "total + shipping + VAT − discount";
}

TEST_F(GrnDetailScreenTest, ALineShowsItsChargesAndStock) {
  Json receipt = receiptJson("finalized");
  // Line a has all the optional parts, line b none of the charges, and line c is a serialized
  // product with no batch number. The SKU on line a is there to show that the title leaves it out.
  receipt["lines"] = Json::array(
      {Json{{"id", "a"}, {"product_id", "p1"}, {"product_name", "Napa"}, {"variant_label", "Strip"}, {"product_sku", "NP-1"},
            {"batch_no", "B1"}, {"qty_received", 3}, {"unit_cost_minor", 1250}, {"vat_minor", 0}, {"discount_minor", 500},
            {"batch_id", "bat_9"}, {"batch_stock_qty", 42}},
       Json{{"id", "b"}, {"product_id", "p2"}, {"product_name", "Ace"}, {"batch_no", "C2"}, {"qty_received", 1}, {"unit_cost_minor", 100}},
       Json{{"id", "c"}, {"product_id", "p3"}, {"product_name", "Walton Primo S8"}, {"qty_received", 2}, {"unit_cost_minor", 1'450'000},
            {"inventory_mode", "serialized"}}});
  open(receipt);
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-title-a")), QStringLiteral("Napa · Strip · B1"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-title-b")), QStringLiteral("Ace · C2"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-title-c")), QStringLiteral("Walton Primo S8")) << "handsets have no lot number";
  // The quantity text gives the unit cost, 1250 minor as Tk 12.50, and not the line's total.
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-qty-a")), QStringLiteral("3 × Tk 12.50"));
  // On a line a VAT of 0 is a statement of its own and reads "VAT-free", unlike the receipt's
  // totals, where a zero VAT has no row. A figure left out says nothing, as on line b.
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-charges-a")), QStringLiteral("VAT-free · Discount Tk 5.00"));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-line-charges-b")), nullptr) << "neither figure: no line";
  // The stock figure is the batch's own, 42, not the 3 received, and the batch id beside it tells
  // which lot is meant.
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-stock-a")), QStringLiteral("Stock: 42 (bat_9)"));
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-lines-header")), QStringLiteral("Lines (3)"));
}

namespace {

// A draft of `count` lines "l0", "l1"…: "Napa <n>", batch "B<n>", <n> + 1 received at Tk 12.50.
Json draftOfLines(int count) {
  // The receipt keeps the fixed total of receiptJson() whatever the lines add up to, so these
  // drafts suit tests of the cards and not of the money rows.
  Json receipt = receiptJson("draft");
  Json lines = Json::array();
  for (int n = 0; n < count; ++n) {
    // The quantity differs from card to card, so a card filled with its neighbour's data is
    // noticed: l4 has 5 units, l5 has 6.
    lines.push_back(Json{{"id", "l" + std::to_string(n)}, {"product_id", "p" + std::to_string(n)}, {"product_name", "Napa " + std::to_string(n)},
                         {"batch_no", "B" + std::to_string(n)}, {"qty_received", 1 + n}, {"unit_cost_minor", 1250}});
  }
  receipt["lines"] = lines;
  return receipt;
}

}  // namespace

// The cards of a long receipt are made as the page scrolls: at the end every line shows once, in order.
TEST_F(GrnDetailScreenTest, ALongReceiptShowsEveryLineInOrderOnceScrolledToTheEnd) {
  open(draftOfLines(70));
  EXPECT_GT(screen->lineCardsMade(), 0);
  EXPECT_LT(screen->lineCardsMade(), 70) << "only the cards near the view are made at first";
  auto *scroll = rig.visible<QScrollArea>(QStringLiteral("grn-detail-scroll"));
  ASSERT_NE(scroll, nullptr);
  // The maximum is read again on each turn because new cards make the page longer. The limit of
  // 100 turns lets a screen that stops making cards fail the check below instead of looping for
  // ever.
  for (int turn = 0; turn < 100 && screen->lineCardsMade() < 70; ++turn) {
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    rig.settle(10);
  }
  ASSERT_EQ(screen->lineCardsMade(), 70);
  // Starts below zero so that a first card at y 0 passes.
  int lastY = -1;
  for (int n = 0; n < 70; ++n) {
    const QString id = QStringLiteral("l%1").arg(n);
    QWidget *card = rig.visible(QStringLiteral("grn-detail-line-") + id);
    ASSERT_NE(card, nullptr) << n;
    // y() is relative to the card's parent, so the scroll position does not enter into it.
    // Strictly greater also catches two cards laid on top of each other.
    EXPECT_GT(card->y(), lastY) << "card " << n << " below the one before";
    lastY = card->y();
    // QString::arg replaces both %1 marks with the same number, so card 7 reads "Napa 7 · B7".
    EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-title-") + id), QStringLiteral("Napa %1 · B%1").arg(n));
    EXPECT_EQ(rig.textOf(QStringLiteral("grn-detail-line-qty-") + id), QStringLiteral("%1 × Tk 12.50").arg(1 + n));
  }
  // The loop above finds a card by its name and would pass with a duplicate; the count by name
  // prefix would not.
  EXPECT_EQ(rig.visibleNamed(QStringLiteral("grn-detail-line-title-")).size(), 70) << "no card made twice";
}

// However tall the window, the cards made at first fill its view and reach below it, so there is always a
// scroll that brings the next ones; and no more than that are made before the view moves.
TEST_F(GrnDetailScreenTest, ATallWindowOpensWithTheCardsThatFillItsView) {
  // The routes and navigation of open() are repeated here because the screen needs a window size
  // of its own, 900 by 2400.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(draftOfLines(60)));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", Json::array()}}));
  rig.router->go(QStringLiteral("/home/purchasing"));
  rig.router->push(QStringLiteral("/home/purchasing/receipts/grn_1"));
  screen = rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_1"), parent); }, {900, 2400});
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-detail-body")) != nullptr; }));
  auto *scroll = rig.visible<QScrollArea>(QStringLiteral("grn-detail-scroll"));
  ASSERT_NE(scroll, nullptr);
  // The lower edge of the last card made, in the viewport's coordinates, so it compares directly
  // with the viewport's height. It gives -1 when that card is not showing yet, which keeps the
  // wait below going.
  const auto lastCardBottom = [&] {
    QWidget *last = rig.visible(QStringLiteral("grn-detail-line-l%1").arg(screen->lineCardsMade() - 1));
    return last ? last->mapTo(scroll->viewport(), QPoint(0, last->height())).y() : -1;
  };
  EXPECT_TRUE(rig.settleUntil([&] { return lastCardBottom() >= scroll->viewport()->height(); }))
      << "the cards end " << lastCardBottom() << " px down a view " << scroll->viewport()->height() << " px tall";
  // With no scroll range left, scrolling could not bring the remaining cards, and the receipt
  // would end early without a sign of it.
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0) << "a scroll brings the next cards";
  // Guards the other side: making all 60 cards at once would also fill the view and pass the
  // checks above.
  EXPECT_LT(screen->lineCardsMade(), 60);
}

TEST_F(GrnDetailScreenTest, APlaceholderRowCannotBeLoaded) {
  // No route is set for this id, so the failure has to come from the screen itself; the empty
  // request list below shows that the server was not asked for the attachments either.
  openOnly(QStringLiteral("grn_mock_3"));
  auto *error = rig.visible<EmptyState>(QStringLiteral("grn-detail-error"));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->setup().title, QStringLiteral("Could not load stock receipt"));
  // value_or turns a missing message into an empty one, so both fail here: the page has to say
  // more than its title.
  EXPECT_FALSE(error->setup().message.value_or(QString()).isEmpty());
  EXPECT_TRUE(rig.server.requests().isEmpty()) << "a placeholder id is never asked for";
  EXPECT_EQ(bar(), nullptr);
}

// A receipt the server would not give offers "Retry": pressed while it still refuses, the failure stands again;
// pressed once it answers, the draft shows with its actions, each press one more ask.
TEST_F(GrnDetailScreenTest, AFailedReadOffersRetryAndTheReceiptShowsOnceTheServerAnswers) {
  const QString path = QStringLiteral("/api/goods-receipts/grn_1");
  // Counts the receipt's own path by exact match. The attachments have a longer path and do not
  // add to it.
  const auto asked = [&] {
    qsizetype count = 0;
    for (const auto &request : rig.server.requests()) count += request.path == path ? 1 : 0;
    return count;
  };
  rig.server.route(QStringLiteral("GET"), path, refusedAnswer(500, "internal", "Database busy"));
  rig.server.route(QStringLiteral("GET"), path + QStringLiteral("/attachments"), dataAnswer(Json{{"items", Json::array()}}));
  openOnly(QStringLiteral("grn_1"));
  ASSERT_NE(rig.visible(QStringLiteral("grn-detail-error")), nullptr);
  EXPECT_EQ(bar(), nullptr);
  // The first load is allowed more than one ask, so later counts are taken relative to it. Each
  // press of Retry has to add exactly one.
  const qsizetype first = asked();
  ASSERT_GE(first, 1);

  rig.click(QStringLiteral("grn-detail-retry"));
  // The error page was already up before the click, so its presence alone proves nothing; the
  // raised count shows that the press really asked again.
  ASSERT_TRUE(rig.settleUntil([&] { return asked() == first + 1 && rig.visible(QStringLiteral("grn-detail-error")) != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-body")), nullptr);

  // Registering the same method and path again replaces the refusal, so the server recovers
  // without a new screen.
  rig.server.route(QStringLiteral("GET"), path, dataAnswer(receiptJson()));
  rig.click(QStringLiteral("grn-detail-retry"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-detail-body")) != nullptr && bar() != nullptr; }));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-detail-error")), nullptr);
  EXPECT_EQ(asked(), first + 2);
}

TEST_F(GrnDetailScreenTest, FinalizeQueuesOneRowUnderTheUsersPinHashAndLeaves) {
  open(receiptJson());
  finalizeWith(QStringLiteral("1234"));
  // Nothing is drained in this test, so the row stays as the screen wrote it, and the message
  // rightly says "queued".
  const QList<Json> rows = rig.outbox(QStringLiteral("grn.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["id"], "grn_1");
  // The payload holds the hash and not the PIN. The signed-in user approves their own finalize, so
  // manager_user_id and finalized_by are the same person.
  EXPECT_EQ(QString::fromStdString(rows[0]["manager_pin_hash"].get<std::string>()), expectedHash(QStringLiteral("1234")));
  EXPECT_EQ(rows[0]["manager_user_id"], "usr_1");
  EXPECT_EQ(rows[0]["finalized_by"], "usr_1");
  // The key is missing rather than false: an acceptance is sent only after the variance gate was
  // answered.
  EXPECT_FALSE(rows[0].contains("accept_po_variance"));
  EXPECT_EQ(rig.snack(), QStringLiteral("Stock receipt finalized (queued)"));
  // The result of the wait is not used; if the page never leaves, the expectation below reports
  // the location it stayed at.
  rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/purchasing"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing"));
}

TEST_F(GrnDetailScreenTest, TheMessageTellsWhenALocalLotAlreadyHoldsTheBatch) {
  // The merge sentence needs product, batch and branch to agree. The receipt is for brn_gulshan,
  // so a lot in brn_uttara or one without a branch does not count, while the spaces in " B1 " are
  // ignored in the comparison.
  struct Case {
    const char *label;
    const char *batchOnLine;
    std::optional<QString> localBranch;
    bool merges;
  };
  for (const Case &c : {Case{"same lot", " B1 ", QStringLiteral("brn_gulshan"), true},
                        Case{"another branch", "B1", QStringLiteral("brn_uttara"), false},
                        Case{"no branch on the lot", "B1", std::nullopt, false}}) {
    // A rig per case, since the batch and the queued finalize of one case would otherwise be seen
    // by the next. The lot is stored before the screen opens.
    GrnDetailRig local;
    local.addBatch(QStringLiteral("bat_l"), QStringLiteral("p1"), QStringLiteral("B1"), c.localBranch);
    Json receipt = receiptJson();
    receipt["lines"][0]["batch_no"] = c.batchOnLine;
    local.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(receipt));
    local.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", Json::array()}}));
    local.router->go(QStringLiteral("/home/purchasing"));
    local.router->push(QStringLiteral("/home/purchasing/receipts/grn_1"));
    local.show([&](QWidget *parent) { return new GrnDetailScreen(*local.container, local.router.get(), QStringLiteral("grn_1"), parent); });
    ASSERT_TRUE(local.settleUntil([&] { return local.visible(QStringLiteral("grn-detail-finalize")) != nullptr; })) << c.label;
    local.click(QStringLiteral("grn-detail-finalize"));
    ASSERT_TRUE(local.settleUntil([&] { return local.visible(QStringLiteral("grn-finalize-pin-field")) != nullptr; }));
    QTest::keyClicks(local.visible(QStringLiteral("grn-finalize-pin-field")), QStringLiteral("1234"));
    local.click(QStringLiteral("grn-finalize-pin-submit"));
    ASSERT_TRUE(local.settleUntil([&] { return !local.snack().isEmpty(); })) << c.label;
    // contains() and not equality: the sentence is one part of a longer message, and here its
    // presence or absence is all that counts.
    EXPECT_EQ(local.snack().contains(QLatin1String("quantities merge onto the existing stock lots")), c.merges) << c.label;
    EXPECT_EQ(local.outbox(QStringLiteral("grn.finalize")).size(), 1) << c.label << ": the check never holds the finalize back";
  }
}

TEST_F(GrnDetailScreenTest, NoSignedInUserOrADismissedPinQueuesNothing) {
  {
    // The inner block ends the signed-out rig before the fixture's own rig is used. Finalize is
    // offered to a signed-out user as well; it is the press that is answered with the message,
    // before a PIN is asked for.
    GrnDetailRig signedOut(GrnRigOptions{false});
    signedOut.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(receiptJson()));
    signedOut.router->go(QStringLiteral("/home/purchasing"));
    signedOut.show([&](QWidget *parent) { return new GrnDetailScreen(*signedOut.container, signedOut.router.get(), QStringLiteral("grn_1"), parent); });
    ASSERT_TRUE(signedOut.settleUntil([&] { return signedOut.visible(QStringLiteral("grn-detail-finalize")) != nullptr; }));
    signedOut.click(QStringLiteral("grn-detail-finalize"));
    EXPECT_TRUE(signedOut.settleUntil([&] { return signedOut.snack() == QStringLiteral("Sign in required to perform this action"); })) << signedOut.snack().toStdString();
    EXPECT_EQ(signedOut.visible(QStringLiteral("grn-finalize-pin-field")), nullptr);
    EXPECT_EQ(signedOut.outboxCount(), 0);
  }
  open(receiptJson());
  // Dismissing the dialog has to leave things as before: no row, the bar still there and Finalize
  // ready to be pressed again.
  finalizeWith(std::nullopt);
  EXPECT_EQ(rig.outboxCount(), 0);
  EXPECT_NE(bar(), nullptr);
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("grn-detail-finalize"))->isEnabled());
}

TEST_F(GrnDetailScreenTest, CancelAsksAndPostsOnlyOnTheDangerAnswer) {
  // The cancel route exists from the start, so a wrong post from "Keep" would succeed and be
  // counted instead of being lost in an error.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/cancel"), dataAnswer(Json{{"status", "cancelled"}}));
  open(receiptJson());
  rig.click(QStringLiteral("grn-detail-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-cancel-keep")) != nullptr; }));
  rig.click(QStringLiteral("grn-cancel-keep"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-cancel-keep")) == nullptr; }));
  // A wait that is meant to run out: it gives a wrong post time to arrive, as a check made
  // straight after the click could miss one still on its way.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/cancel")) > 0; }, 60))
      << "Keep posted a cancel";
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/cancel")), 0);

  rig.click(QStringLiteral("grn-detail-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-cancel-confirm")) != nullptr; }));
  rig.click(QStringLiteral("grn-cancel-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snack().isEmpty(); }));
  // Exactly one post, although the dialog was opened twice.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/cancel")), 1);
  EXPECT_EQ(rig.snack(), QStringLiteral("Draft stock receipt cancelled"));
  // A cancelled draft has nothing more to offer on its page, so the screen goes back to
  // purchasing, as it does after a finalize.
  rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/purchasing"); });
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing"));
}

TEST_F(GrnDetailScreenTest, ARefusedCancelKeepsTheDraft) {
  // The server's wording differs from the expected text on purpose: the message has to come from
  // the error code, in the app's own words.
  rig.server.route(QStringLiteral("POST"), QStringLiteral("/api/goods-receipts/grn_1/cancel"),
                   refusedAnswer(409, "supplier_not_found", "Supplier gone"));
  open(receiptJson());
  rig.click(QStringLiteral("grn-detail-cancel"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-cancel-confirm")) != nullptr; }));
  rig.click(QStringLiteral("grn-cancel-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.snack().isEmpty(); }));
  EXPECT_EQ(rig.snack(), QStringLiteral("The supplier could not be found — it may have been removed."));
  // The failed cancel neither leaves the page nor takes the actions away, so the user can try
  // again.
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/receipts/grn_1"));
  EXPECT_NE(bar(), nullptr);
}

TEST_F(GrnDetailScreenTest, EditOpensTheReceiptFormOnTheDraft) {
  open(receiptJson());
  rig.click(QStringLiteral("grn-detail-edit"));
  // Editing shares its path with a new receipt, so the location cannot tell the two apart. The
  // receipt's id travels in the route's extra value; lost there, the form would open as a blank
  // new receipt.
  rig.settleUntil([&] { return rig.router->location() == QLatin1String("/home/purchasing/receipts/new"); });
  ASSERT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/receipts/new"));
  const std::optional<GrnEditRequest> edit = rig.router->current()->state.extraAs<GrnEditRequest>();
  ASSERT_TRUE(edit.has_value());
  EXPECT_EQ(edit->grnId, QStringLiteral("grn_1"));
}

// --- The variance gate ------------------------------------------------------------------------------------

Json orderAnswer() {
  // Both order lines have room for 6 more: 10 ordered, 4 already received.
  return Json{{"id", "po_1"}, {"po_no", "PO-1"}, {"status", "sent"},
              {"lines", Json::array({Json{{"id", "pol_1"}, {"product_id", "p1"}, {"qty_ordered", 10}, {"qty_received", 4}},
                                     Json{{"id", "pol_2"}, {"product_id", "p2"}, {"qty_ordered", 10}, {"qty_received", 4}}})}};
}

// Lines l1 and l2 share pol_1 and bring 5 + 2 = 7 where 6 fit, so it goes over by 1. Line l3
// brings exactly 6 to pol_2. Line l4 has an empty po_line_id, which counts as not on the order,
// and no name, so its product id is shown.
Json overReceipt() {
  Json receipt = receiptJson();
  receipt["po_id"] = "po_1";
  receipt["review_fingerprint"] = "rfp_42";
  receipt["lines"] = Json::array(
      {Json{{"id", "l1"}, {"product_id", "p1"}, {"product_name", "Napa"}, {"po_line_id", "pol_1"}, {"batch_no", "B1"}, {"qty_received", 5}},
       Json{{"id", "l2"}, {"product_id", "p1"}, {"product_name", "Napa strip"}, {"po_line_id", "pol_1"}, {"batch_no", "B2"}, {"qty_received", 2}},
       Json{{"id", "l3"}, {"product_id", "p2"}, {"product_name", "Seclo"}, {"po_line_id", "pol_2"}, {"batch_no", "S1"}, {"qty_received", 6}},
       Json{{"id", "l4"}, {"product_id", "p9"}, {"product_name", ""}, {"po_line_id", ""}, {"batch_no", "X"}, {"qty_received", 3}}});
  return receipt;
}

TEST_F(GrnDetailScreenTest, ARealRefusalShowsTheGateWithTheOrdersFigures) {
  // The refusal comes before open(): the screen looks for it among the failed outbox rows when the
  // receipt loads.
  refusedFinalize("grn_1", "po_receipt_variance");
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(orderAnswer()));
  open(overReceipt());
  // The refused row is found locally while the order's lines come from the server, so both have to
  // be awaited; until then the over lines cannot be worked out.
  ASSERT_TRUE(rig.settleUntil([&] { return bar() && bar()->refusedRowId() && !bar()->figuresLoading(); }));
  EXPECT_NE(rig.visible(QStringLiteral("grn-po-variance-gate")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-po-variance-over-pol_1")),
            QStringLiteral("Napa — receiving 7 against an order for 10 (4 already received) — 1 over"));
  EXPECT_EQ(rig.visible(QStringLiteral("grn-po-variance-over-pol_2")), nullptr) << "6 on top of 4 completes the order";
  EXPECT_EQ(rig.textOf(QStringLiteral("grn-po-variance-off-po-l4")), QStringLiteral("p9 — receiving 3"));
  // While the gate stands, the plain Finalize is off, since it would send the same receipt to the
  // same refusal. The ways on are the gate's own two buttons.
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("grn-detail-finalize"))->isEnabled());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("grn-po-variance-accept"))->isEnabled());

  // Accepting asks for a new PIN and only then drops the refused row and queues the finalize again with the
  // acceptance.
  const qint64 refusedRow = *bar()->refusedRowId();
  rig.click(QStringLiteral("grn-po-variance-accept"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-finalize-pin-field")) != nullptr; }));
  EXPECT_TRUE(rig.db().queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE id = ?"), refusedRow).has_value())
      << "the refused finalize stays until the PIN is given";
  answerPin(QStringLiteral("2468"));
  // The new row replaces the refused one, so exactly one finalize is left.
  EXPECT_FALSE(rig.db().queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE id = ?"), refusedRow).has_value());
  const QList<Json> rows = rig.outbox(QStringLiteral("grn.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0]["accept_po_variance"], true);
  // The fingerprint is the one the receipt was loaded with: it ties the acceptance to the lines
  // the user saw.
  EXPECT_EQ(rows[0]["reviewed_receipt_fingerprint"], "rfp_42");
  // The hash is that of the PIN typed just now. A copy of the refused payload would have the hash
  // of 9999.
  EXPECT_EQ(QString::fromStdString(rows[0]["manager_pin_hash"].get<std::string>()), expectedHash(QStringLiteral("2468")));
}

// On a narrow window the two buttons go onto two rows: neither is cut at the gate's edge, in either language.
TEST(GrnDetailGate, TheButtonsWrapRatherThanRunPastANarrowGate) {
  // A rig per language, because the window takes its language when it is shown; the Bengali labels
  // differ in width from the English ones.
  for (const bool bn : {false, true}) {
    SCOPED_TRACE(bn ? "bn" : "en");
    GrnDetailRig rig;
    const PurchasingActionResult queued =
        rig.container->read(grnActionsControllerProvider)->finalizeGoodsReceipt(QStringLiteral("grn_1"), false, QStringLiteral("9999"));
    ASSERT_TRUE(queued.isOk());
    // The outbox of this new rig holds a single row, so the query needs no order.
    rig.pushServer.reject(rig.db().queryOne(QStringLiteral("SELECT local_id FROM outbox"))->at(0).asText(), Json{{"reason", "po_receipt_variance"}});
    rig.drain();
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(overReceipt()));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", Json::array()}}));
    rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(orderAnswer()));
    rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_1"), parent); }, {340, 900},
             bn);
    ASSERT_TRUE(rig.settleUntil([&] { return rig.visible<QPushButton>(QStringLiteral("grn-po-variance-accept")) != nullptr; }));
    rig.settle(40);
    QWidget *gate = rig.visible(QStringLiteral("grn-po-variance-gate"));
    ASSERT_NE(gate, nullptr);
    // Mapped into the window, because the gate's own coordinates start at 0 wherever it lies and
    // would hide an overflow.
    const QRect gateShown(gate->mapTo(rig.window(), QPoint(0, 0)), gate->size());
    // QRect::right() is x + width − 1: a gate at 0 that is 340 px wide reports 339.
    EXPECT_LE(gateShown.right(), 340) << "the gate holds the page wider than the window: " << gateShown.x() << "+" << gateShown.width();
    QRect rows[2];
    int i = 0;
    for (const char *key : {"grn-po-variance-accept", "grn-po-variance-fix"}) {
      auto *button = rig.visible<QPushButton>(QString::fromLatin1(key));
      ASSERT_NE(button, nullptr) << key;
      const QRect shown(button->mapTo(gate, QPoint(0, 0)), button->size());
      rows[i++] = shown;
      EXPECT_TRUE(gate->rect().contains(shown)) << key << " at " << shown.x() << "+" << shown.width() << " in " << gate->width();
      // A button needs its full size hint unless the gate is narrower than that. In a gate of 300
      // px a hint of 180 asks for 180 px, and a hint of 320 asks for 300 − 28 = 272.
      EXPECT_GE(button->width(), std::min(button->sizeHint().width(), gate->width() - 28)) << key << " squeezed below its text";
    }
    // Both buttons lie inside the gate by now; this rules out that they fit only by covering each
    // other.
    EXPECT_FALSE(rows[0].intersects(rows[1]));
  }
}

TEST_F(GrnDetailScreenTest, OnlyThisReceiptsVarianceRefusalOpensTheGate) {
  // Each pair gets one half right: the variance reason on another receipt, then this receipt with
  // another reason. The gate needs both to match.
  for (const auto &[grn, reason] : {std::pair{"grn_other", "po_receipt_variance"}, std::pair{"grn_1", "bad_total"}}) {
    GrnDetailRig other;
    const PurchasingActionResult queued =
        other.container->read(grnActionsControllerProvider)->finalizeGoodsReceipt(QString::fromLatin1(grn), false, QStringLiteral("9999"));
    ASSERT_TRUE(queued.isOk());
    other.pushServer.reject(other.db().queryOne(QStringLiteral("SELECT local_id FROM outbox"))->at(0).asText(), Json{{"reason", reason}});
    other.drain();
    // Shows that the refusal really was recorded. Without it, the missing gate below could simply
    // mean that nothing had been refused.
    ASSERT_EQ(other.writer()->failedRows(kShop).size(), 1) << grn;
    other.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(overReceipt()));
    other.show([&](QWidget *parent) { return new GrnDetailScreen(*other.container, other.router.get(), QStringLiteral("grn_1"), parent); });
    ASSERT_TRUE(other.settleUntil([&] { return other.visible(QStringLiteral("grn-detail-finalize")) != nullptr; }));
    // Again a wait that should run out, so that a gate which appears late is caught as well.
    EXPECT_FALSE(other.settleUntil([&] { return other.visible(QStringLiteral("grn-po-variance-gate")) != nullptr; }, 60)) << grn << " " << reason;
    EXPECT_EQ(other.visible(QStringLiteral("grn-po-variance-gate")), nullptr) << grn << " " << reason;
    // A refusal for another reason does not lock the receipt: it can be finalized again.
    EXPECT_TRUE(other.visible<QPushButton>(QStringLiteral("grn-detail-finalize"))->isEnabled()) << grn << " " << reason;
  }
}

TEST_F(GrnDetailScreenTest, AnOrderThatCannotBeReadBlocksAcceptingButNotFixing) {
  refusedFinalize("grn_1", "po_receipt_variance");
  // The receipt itself loads while its order fails, so the gate appears with the refusal known and
  // the figures missing.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), refusedAnswer(500, "server_error", "Down"));
  open(overReceipt());
  ASSERT_TRUE(rig.settleUntil([&] { return bar() && bar()->figuresUnavailable(); }));
  EXPECT_NE(rig.visible(QStringLiteral("grn-po-variance-figures-unavailable")), nullptr);
  // Accepting means agreeing to quantities, and these cannot be shown here. Fixing needs no
  // figures, so the user is not stuck while the order cannot be read.
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("grn-po-variance-accept"))->isEnabled());
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("grn-po-variance-fix"))->isEnabled());

  // Fixing drops the refused row; the gate goes and Finalize comes back.
  rig.click(QStringLiteral("grn-po-variance-fix"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snack() == QStringLiteral("The refused finalize was cancelled. Fix the lines, then press Finalize again."); })) << rig.snack().toStdString();
  // Fixing withdraws the refusal and queues nothing in its place; the next finalize is left to the
  // user.
  EXPECT_EQ(rig.outboxCount(), 0);
  EXPECT_EQ(rig.visible(QStringLiteral("grn-po-variance-gate")), nullptr);
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("grn-detail-finalize"))->isEnabled());
}

TEST_F(GrnDetailScreenTest, ARowThatCannotBeDeletedStillLetsTheUserFixTheLines) {
  refusedFinalize("grn_1", "po_receipt_variance");
  Json receipt = overReceipt();
  // Without po_id there is no order to ask for. The lines not on the order are still listed, as
  // the receipt alone tells them, while over lines need the order's figures.
  receipt.erase("po_id");
  open(receipt);
  ASSERT_TRUE(rig.settleUntil([&] { return bar() && bar()->refusedRowId(); }));
  EXPECT_FALSE(bar()->figuresLoading()) << "no order, no figures to read";
  EXPECT_EQ(rig.visible(QStringLiteral("grn-po-variance-over-pol_1")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("grn-po-variance-off-po-l4")), nullptr);
  // The row went elsewhere meanwhile (discarded from the sync diagnostics, say).
  rig.db().execute(QStringLiteral("DELETE FROM outbox"));
  // The bar still holds the id of the row it found on loading, so the gate stands and Accept can
  // be pressed although the row is gone.
  rig.click(QStringLiteral("grn-po-variance-accept"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-finalize-pin-field")) != nullptr; }));
  answerPin(QStringLiteral("2468"));
  EXPECT_EQ(rig.snack(), QStringLiteral("Could not cancel the refused finalize — discard it from Sync diagnostics, then finalize again."));
  // The old row is withdrawn before the new one is queued. When that fails the action stops, so a
  // finalize is not queued beside a refusal that may still be there.
  EXPECT_EQ(rig.outboxCount(), 0) << "nothing queued over a refusal that could not be withdrawn";
  // The gate outlived the failed accept. Fixing meets the same failed delete but still closes the
  // gate, with a sentence of its own, so the user gets back to the lines.
  rig.click(QStringLiteral("grn-po-variance-fix"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snack() == QStringLiteral("Could not cancel the refused finalize — discard it from Sync diagnostics before editing the lines."); })) << rig.snack().toStdString();
  EXPECT_EQ(rig.visible(QStringLiteral("grn-po-variance-gate")), nullptr);
  EXPECT_TRUE(rig.visible<QPushButton>(QStringLiteral("grn-detail-finalize"))->isEnabled());
}

TEST_F(GrnDetailScreenTest, ASecondPinDialogCancelledQueuesNothing) {
  refusedFinalize("grn_1", "po_receipt_variance");
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/purchase-orders/po_1"), dataAnswer(orderAnswer()));
  open(overReceipt());
  ASSERT_TRUE(rig.settleUntil([&] { return bar() && bar()->refusedRowId() && !bar()->figuresLoading(); }));
  // Noted before the dialog, so that the checks below can tell the same row from a new one of the
  // same kind.
  const qint64 refusedRow = *bar()->refusedRowId();
  rig.click(QStringLiteral("grn-po-variance-accept"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-finalize-pin-field")) != nullptr; }));
  answerPin(std::nullopt);
  // outbox() also counts refused rows, so 1 means that nothing was added; the lookup by id then
  // shows that it is the old row.
  EXPECT_EQ(rig.outbox(QStringLiteral("grn.finalize")).size(), 1) << "the refused finalize is still there, nothing new";
  EXPECT_TRUE(rig.db().queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE id = ?"), refusedRow).has_value());
  EXPECT_EQ(bar()->refusedRowId(), std::optional<qint64>(refusedRow));
  EXPECT_NE(rig.visible(QStringLiteral("grn-po-variance-gate")), nullptr) << "the gate still says what the server refused";
  EXPECT_EQ(rig.router->location(), QStringLiteral("/home/purchasing/receipts/grn_1")) << "the receipt stays a draft on screen";
}

TEST_F(GrnDetailScreenTest, AQueuedFinalizeShowsTheReceiptAsFinalizingAndTakesNoSecond) {
  // Opened as the first page, the detail stays after its finalize is queued.
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(receiptJson()));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", Json::array()}}));
  // go() with nothing beneath it: there is no page to return to, so the detail stays and its
  // queued state can be looked at.
  rig.router->go(QStringLiteral("/home/purchasing/receipts/grn_1"));
  screen = rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_1"), parent); });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-detail-finalize")) != nullptr; }));
  finalizeWith(QStringLiteral("1234"));
  ASSERT_NE(bar(), nullptr);
  auto *finalize = rig.visible<QPushButton>(QStringLiteral("grn-detail-finalize"));
  // Editing is off as well: the queued finalize concerns the draft as it stands.
  EXPECT_FALSE(finalize->isEnabled());
  EXPECT_EQ(finalize->text(), QStringLiteral("Finalizing (queued)"));
  EXPECT_FALSE(rig.visible<QPushButton>(QStringLiteral("grn-detail-edit"))->isEnabled());
  const PurchasingActionResult again =
      rig.container->read(grnActionsControllerProvider)->finalizeGoodsReceipt(QStringLiteral("grn_1"), false, QStringLiteral("1234"));
  EXPECT_TRUE(again.isErr()) << "a second finalize of the same receipt is refused";
  // Counted before the finalize of grn_2 below, which adds a second row of this kind.
  EXPECT_EQ(rig.outbox(QStringLiteral("grn.finalize")).size(), 1);
  EXPECT_TRUE(rig.container->read(grnActionsControllerProvider)
                  ->finalizeGoodsReceipt(QStringLiteral("grn_2"), false, QStringLiteral("1234"))
                  .isOk())
      << "another receipt is not held back";
}

TEST_F(GrnDetailScreenTest, AReceiptReopenedBeforeItsFinalizeIsPushedShowsFinalizing) {
  // Queued without a screen, as if the page had been left meanwhile. The server still answers
  // "draft", so the queued state has to come from the local outbox.
  ASSERT_TRUE(rig.container->read(grnActionsControllerProvider)->finalizeGoodsReceipt(QStringLiteral("grn_1"), false, QStringLiteral("1234")).isOk());
  open(receiptJson());
  auto *finalize = rig.visible<QPushButton>(QStringLiteral("grn-detail-finalize"));
  ASSERT_NE(finalize, nullptr);
  EXPECT_FALSE(finalize->isEnabled());
  EXPECT_EQ(finalize->text(), QStringLiteral("Finalizing (queued)"));
  EXPECT_EQ(rig.visible<QLabel>(QStringLiteral("grn-detail-status"))->text(), QStringLiteral("Finalizing (queued)"))
      << "the receipt reads as on its way to finalized, not as a draft";
  EXPECT_EQ(rig.visible(QStringLiteral("grn-finalize-pin-field")), nullptr);
  EXPECT_EQ(rig.outbox(QStringLiteral("grn.finalize")).size(), 1);
}

TEST_F(GrnDetailScreenTest, TheStockReceivedListShowsQueuedReceiptsAndFinalizesUntilTheServersCopyTakesOver) {
  GoodsReceiptFormInput input;
  // The input names its supplier by id alone. In this test the name "Square Depot" is given just
  // once for sup_1, on the server's GRN-5.
  input.supplierId = QStringLiteral("sup_1");
  input.branchId = QStringLiteral("brn_gulshan");
  GoodsReceiptLineInput line;
  line.productId = QStringLiteral("p1");
  line.batchNo = QStringLiteral("B9");
  line.expiryDate = 1'830'000'000;
  line.qtyReceived = 10;
  line.unitCostMinor = 500;
  input.lines = {line};
  const std::shared_ptr<GrnActionsController> actions = rig.container->read(grnActionsControllerProvider);
  const PurchasingActionResult created = actions->createGoodsReceipt(input);
  ASSERT_TRUE(created.isOk());
  // This finalize concerns a receipt the server lists as a draft, while the created one is not in
  // its list at all: the two ways in which the outbox can change what the list shows.
  ASSERT_TRUE(actions->finalizeGoodsReceipt(QStringLiteral("grn_5"), false, QStringLiteral("1234")).isOk());
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                   dataAnswer(Json{{"items", Json::array({Json{{"id", "grn_5"}, {"grn_no", "GRN-5"}, {"status", "draft"},
                                                               {"supplier_id", "sup_1"}, {"supplier_name", "Square Depot"}},
                                                          Json{{"id", "grn_4"}, {"grn_no", "GRN-4"}, {"status", "finalized"},
                                                               {"supplier_id", "sup_2"}, {"supplier_name", "Beximco"}}})},
                                   {"has_more", false}}));
  // Reads the rows as shown, top to bottom; rows of another type are skipped, and a list that is
  // not up yet gives none, so the lambda can be used inside a wait.
  const auto rowTexts = [&] {
    QList<TwoLineRowTexts> texts;
    QWidget *content = rig.visible(QStringLiteral("worker-list-content"));
    if (!content) return texts;
    for (QWidget *row : content->findChildren<QWidget *>(QStringLiteral("worker-list-row"))) {
      if (auto *two = dynamic_cast<TwoLineRow *>(row)) texts.append(two->texts());
    }
    return texts;
  };
  // A new list screen each time, so the second call reads the outbox afresh. Waiting for at least
  // 2 rows suits both uses: 3 rows while the creation is queued, 2 once it is pushed.
  const auto openList = [&] {
    rig.show([&](QWidget *parent) {
      return new WorkerListScreen(*rig.container, rig.router.get(), *findMoreListSpec(QStringLiteral("goods-receipts")), std::nullopt,
                                  parent);
    });
    return rig.settleUntil([&] { return rowTexts().size() >= 2; });
  };
  ASSERT_TRUE(openList());
  QList<TwoLineRowTexts> rows = rowTexts();
  ASSERT_EQ(rows.size(), 3);
  // The queued receipt comes first and has no number yet, so a fixed text stands in its title.
  EXPECT_EQ(rows[0].title, QStringLiteral("Stock receipt (not synced yet)"));
  EXPECT_EQ(rows[0].subtitle, QStringLiteral("Square Depot · Queued — waits to sync"));
  EXPECT_EQ(rows[1].title, QStringLiteral("GRN-5"));
  // The server's own status for this row is "draft"; the pending finalize overrides it.
  EXPECT_EQ(rows[1].subtitle, QStringLiteral("Square Depot · Finalizing (queued)"));
  EXPECT_EQ(rows[2].subtitle, QStringLiteral("Beximco · Finalized"));

  // Once both rows are pushed, the server's copies are the only ones.
  rig.drain();
  // No row was marked for refusal, so the push server takes both and nothing stays pending.
  ASSERT_TRUE(rig.db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE status = 'pending'"))->at(0).asInt() == 0);
  ASSERT_TRUE(openList());
  rows = rowTexts();
  ASSERT_EQ(rows.size(), 2);
  // The list answer was never changed, so the server's "draft" comes through again. That is the
  // point: once the row is pushed, the outbox no longer overrides the server.
  EXPECT_EQ(rows[0].subtitle, QStringLiteral("Square Depot · Draft"));
}

// The list beneath a receipt's page, as the shell's page stack keeps it: the finalize queued on the page above
// shows on the list as soon as the list shows again, with Refresh never pressed.
TEST_F(GrnDetailScreenTest, TheListShownAgainUnderAFinalizedReceiptShowsItFinalizing) {
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"),
                   dataAnswer(Json{{"items", Json::array({receiptJson()})}, {"has_more", false}}));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"), dataAnswer(receiptJson()));
  rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"), dataAnswer(Json{{"items", Json::array()}}));
  const auto subtitles = [&] {
    QStringList texts;
    QWidget *content = rig.visible(QStringLiteral("worker-list-content"));
    if (!content) return texts;
    for (QWidget *row : content->findChildren<QWidget *>(QStringLiteral("worker-list-row"))) {
      if (auto *two = dynamic_cast<TwoLineRow *>(row)) texts.append(two->texts().subtitle);
    }
    return texts;
  };
  // The list is added first and so is page 0, the one shown at the start.
  auto *pages = rig.show([&](QWidget *parent) {
    auto *stack = new QStackedWidget(parent);
    stack->addWidget(new WorkerListScreen(*rig.container, rig.router.get(), *findMoreListSpec(QStringLiteral("goods-receipts")),
                                          std::nullopt, stack));
    return stack;
  });
  ASSERT_TRUE(rig.settleUntil([&] { return subtitles() == QStringList{QStringLiteral("Acme Pharma · Draft")}; })) << subtitles().join(u'|').toStdString();
  // The number of list reads so far; the check at the end is relative to it.
  const int listed = rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts"));

  // addWidget returns the new page's index, and making it current hides the list without
  // destroying it. The same list widget is shown again later.
  pages->setCurrentIndex(pages->addWidget(new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_1"), pages)));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visible(QStringLiteral("grn-detail-finalize")) != nullptr; }));
  finalizeWith(QStringLiteral("1234"));
  ASSERT_EQ(rig.outbox(QStringLiteral("grn.finalize")).size(), 1);

  pages->setCurrentIndex(0);
  // The server still answers with a draft, so the new text can come from nothing but the queued
  // finalize.
  EXPECT_TRUE(rig.settleUntil([&] { return subtitles() == QStringList{QStringLiteral("Acme Pharma · Finalizing (queued)")}; }))
      << subtitles().join(u'|').toStdString();
  // Showing the list again reads it once more: not zero times, which would leave it stale, and not
  // twice.
  EXPECT_EQ(rig.server.requestCount(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts")), listed + 1);
}

// --- The variance figures and texts -----------------------------------------------------------------------

GoodsReceiptLineDto receiptLine(const char *id, const char *name, std::optional<QString> poLine, qint64 qty) {
  GoodsReceiptLineDto line;
  line.id = QString::fromLatin1(id);
  // The product id is derived from the line id, so the fallback for a line without a name can be
  // predicted: line "6" is called "prd_6".
  line.productId = QStringLiteral("prd_") + line.id;
  line.productName = QString::fromUtf8(name);
  line.poLineId = std::move(poLine);
  line.qtyReceived = qty;
  return line;
}

PurchaseOrderLineDto orderLine(const char *id, qint64 ordered, qint64 received) {
  PurchaseOrderLineDto line;
  line.id = QString::fromLatin1(id);
  line.qtyOrdered = ordered;
  line.qtyReceived = received;
  return line;
}

TEST(GrnPoVariance, OverLinesCountWhatThisReceiptAddsToWhatCameBefore) {
  // pol_a gets 5 + 2 on top of 4, which is 11 for an order of 10. pol_b is complete and gets 0,
  // pol_c gets exactly its 3. pol_d already has 9 for an order of 1, but no line here refers to
  // it, so this receipt is not blamed for it.
  const QList<PurchaseOrderLineDto> order{orderLine("pol_a", 10, 4), orderLine("pol_b", 5, 5), orderLine("pol_c", 3, 0),
                                          orderLine("pol_d", 1, 9)};
  const QList<GoodsReceiptLineDto> lines{receiptLine("1", "First", QStringLiteral("pol_a"), 5), receiptLine("2", "Second", QStringLiteral("pol_a"), 2),
                                         receiptLine("3", "", QStringLiteral("pol_b"), 0), receiptLine("4", "Four", QStringLiteral("pol_c"), 3),
                                         receiptLine("5", "Off", std::nullopt, 2), receiptLine("6", "", QString(), 1)};
  const QList<GrnLocalVarianceLine> over = overReceiptLines(lines, order);
  ASSERT_EQ(over.size(), 1) << "0 on a complete line, an exact completion and an unreferenced line give nothing";
  // In order: the order line, the name from its first receipt line, 7 in this receipt, 10 ordered,
  // 4 received before, 1 over.
  EXPECT_EQ(over[0], (GrnLocalVarianceLine{QStringLiteral("pol_a"), QStringLiteral("First"), 7, 10, 4, 1}));
  const QList<GrnLocalVarianceLine> off = offPoLines(lines);
  ASSERT_EQ(off.size(), 2);
  EXPECT_EQ(off[0].key, QStringLiteral("5"));
  EXPECT_EQ(off[1].productName, QStringLiteral("prd_6")) << "the product id names a line without a name";
  // The Bengali sentences keep Latin digits.
  EXPECT_EQ(grnOffPoLineText(off[0], true), QStringLiteral("Off — 2 নেওয়া হচ্ছে"));
  EXPECT_EQ(grnOverLineText(over[0], true), QStringLiteral("First — 10 অর্ডারের বিপরীতে 7 (4 আগেই নেওয়া) — 1 বেশি"));
}

TEST(GrnPoVariance, AcceptedLinesSpeakOfWhatWasReceived) {
  const QHash<QString, QString> names{{QStringLiteral("l1"), QStringLiteral("Napa")}};
  GrnAcceptedVarianceLine off;
  off.kind = QStringLiteral("off_po");
  off.grnLineId = QStringLiteral("l1");
  off.productId = QStringLiteral("p1");
  off.qtyReceived = 3;
  // A line with no kind and no order figures set. It falls back to the over wording, and its line
  // id is not among the names, so the product id p7 is shown.
  GrnAcceptedVarianceLine bare;
  bare.grnLineId = QStringLiteral("gone");
  bare.productId = QStringLiteral("p7");
  bare.qtyReceived = 12;
  struct Case {
    GrnAcceptedVarianceLine line;
    bool bn;
    const char *text;
  };
  for (const Case &c : {Case{off, false, "Napa — received 3, not on the order"}, Case{off, true, "Napa — 3 নেওয়া হয়েছে, অর্ডারে ছিল না"},
                        Case{bare, false, "p7 — received 12 against an order for 0 (0 already received) — 0 over"}}) {
    EXPECT_EQ(grnAcceptedLineText(c.line, c.bn, names), QString::fromUtf8(c.text));
  }
}

TEST(GrnRefusedFinalize, MatchesTheReceiptsOwnIdOnly) {
  const auto row = [](qint64 id, const char *kind, std::optional<QString> error, const char *payload) {
    OutboxRecord record;
    record.id = id;
    record.kind = QString::fromLatin1(kind);
    record.lastError = std::move(error);
    record.payloadJson = QString::fromUtf8(payload);
    return record;
  };
  const QString variance = QStringLiteral("rejected:po_receipt_variance");
  // Each row but the last two fails in one way for grn_1: a longer id that begins alike, another
  // kind, another reason, no error at all, the id inside a nested object, and a payload that is
  // not JSON, which is passed over. Rows 3 and 2 match, and an accept_po_variance of false does
  // not matter.
  const QList<OutboxRecord> rows{row(9, "grn.finalize", variance, R"({"id":"grn_10"})"),
                                 row(8, "grn.create", variance, R"({"id":"grn_1"})"),
                                 row(7, "grn.finalize", QStringLiteral("rejected:bad_total"), R"({"id":"grn_1"})"),
                                 row(6, "grn.finalize", std::nullopt, R"({"id":"grn_1"})"),
                                 row(5, "grn.finalize", variance, R"({"note":{"id":"grn_1"},"id":"grn_2"})"),
                                 row(4, "grn.finalize", variance, "not json"),
                                 row(3, "grn.finalize", variance, R"({"id":"grn_1","accept_po_variance":false})"),
                                 row(2, "grn.finalize", variance, R"({"id":"grn_1"})")};
  EXPECT_EQ(findRefusedGrnFinalize(rows, QStringLiteral("grn_1")), 3) << "the newest match";
  // Row 5 belongs to its top-level id, grn_2, not to the grn_1 nested in its note.
  EXPECT_EQ(findRefusedGrnFinalize(rows, QStringLiteral("grn_2")), 5);
  // A mere prefix of an id finds nothing.
  EXPECT_EQ(findRefusedGrnFinalize(rows, QStringLiteral("grn")), std::nullopt);
}

// A language switched while a receipt is open, a draft with charges and an attachment, a finalized one and one
// that failed to load: no English text is left where the page has a Bengali one, the attachments section is the
// one that showed (an upload or a phone session under way goes on), the body stays where it was scrolled and
// nothing is asked of the server again.
TEST(GrnDetailLanguageTest, ALanguageSwitchTurnsTheOpenReceiptBengali) {
  // The app's locale is global to the process. An ASSERT leaves the test early, and the destructor
  // restores the locale on that way out too, so later tests do not run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    const char *status;
    bool fails;
  } cases[] = {{"draft", "draft", false}, {"finalized", "finalized", false}, {"failed", "draft", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Builds one state in a given rig and returns the texts on its window. It returns a value, and
    // ASSERT works only in void functions, hence the EXPECT inside.
    const auto opened = [&](GrnDetailRig &rig, bool bengali) {
      Json receipt = receiptJson(c.status);
      receipt["shipping_cost_minor"] = 5000;
      receipt["notes"] = "Two cartons";
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1"),
                       c.fails ? refusedAnswer(404, "not_found", "No such receipt") : dataAnswer(receipt));
      rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/goods-receipts/grn_1/attachments"),
                       dataAnswer(Json{{"items", Json::array({Json{{"id", "att_1"}, {"grn_id", "grn_1"}, {"filename", "challan.pdf"},
                                                               {"content_type", "application/pdf"}, {"size_bytes", 2048},
                                                               {"created_at", 1'797'000'000}}})}}));
      rig.router->go(QStringLiteral("/home/purchasing"));
      rig.router->push(QStringLiteral("/home/purchasing/receipts/grn_1"));
      // The window is just 600 px high, so the body is long enough to be scrolled to 120.
      rig.show([&](QWidget *parent) { return new GrnDetailScreen(*rig.container, rig.router.get(), QStringLiteral("grn_1"), parent); }, {1000, 600},
               bengali);
      EXPECT_TRUE(rig.settleUntil([&] {
        // Waits for the attachment's row and not just the body: the attachments have a request of
        // their own, and one that ended later would upset the request count.
        return rig.visible(QString::fromLatin1(c.fails ? "grn-detail-error" : "grn-attachment-att_1")) != nullptr;
      }));
      return test::settledTextsIn(rig.window());
    };
    // The scroll area around the receipt's body.
    const auto bodyScroll = [](GrnDetailRig &rig) {
      // Climbs from the body to the first scroll area around it. Without a body, as in the failed
      // state, the result is null.
      QWidget *widget = rig.visible(QStringLiteral("grn-detail-body"));
      while (widget && !qobject_cast<QScrollArea *>(widget)) widget = widget->parentWidget();
      return static_cast<QScrollArea *>(widget);
    };
    // Three windows for one state: one opened in English, one opened in Bengali, and one switched
    // while open. The first two show which texts differ between the languages, and the third is
    // judged by them.
    GrnDetailRig english;
    const QSet<QString> englishTexts = opened(english, false);
    GrnDetailRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    GrnDetailRig rig;
    opened(rig, false);
    auto *section = rig.visible<GrnAttachmentsSection>(QStringLiteral("grn-attachments-section"));
    if (QScrollArea *body = bodyScroll(rig)) body->verticalScrollBar()->setValue(120);
    // Taken after loading and before the switch, so any request the switch causes shows up in the
    // count.
    const qsizetype asked = rig.server.requests().size();
    setAppLocale(localeOf(AppLanguage::bn));
    const QSet<QString> switched = test::settledTextsIn(rig.window());
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, switched);
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the check itself: handed the English texts as if they were the switched ones, the
    // comparison has to find leftovers. If it did not, the empty result above would mean nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    EXPECT_EQ(rig.server.requests().size(), asked) << "nothing is asked again";
    if (!c.fails) {
      // The pointer is compared, so a rebuilt section with the same content would fail as well.
      EXPECT_EQ(rig.visible<GrnAttachmentsSection>(QStringLiteral("grn-attachments-section")), section) << "the section that showed";
      ASSERT_NE(bodyScroll(rig), nullptr);
      // The scroll position has to outlast the relabelling, although the Bengali texts may change
      // the height of the rows.
      EXPECT_EQ(bodyScroll(rig)->verticalScrollBar()->value(), 120);
    }
    // The next case opens its first window in English, so the locale goes back before it and not
    // just at the end of the test.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::grn_detail_test
