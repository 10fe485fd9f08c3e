// The branch transfer screens driven by their keys over a real database file: the detail in each status
// with send, receive and cancel under PINs, the new transfer's checks and pickers, the units picker's search
// and the list by status.
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_unit_picker_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfers_screen_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tests/support/live_language_check.h"
#include "tests/tavrolinde_mobile/screens/stock_operations/stock_operations_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QTabBar>
#include <gtest/gtest.h>

#include <map>

namespace tavro::stock_transfer_screens_test {

using stock_operations_test::StockOpsRig;
using stock_operations_test::hashOf;

// Seeds what the detail tests share: batch b1 with 8 of p1 and the devices u1 and u2, with brn_a
// and brn_b served as named branches. A test makes its transfer with rig.newTransfer, calls open,
// and then works the screen through its widget keys while checking the database and the outbox
// beside it.
class TransferDetailTest : public ::testing::Test {
 protected:
  // The seeding is done in the constructor so that a derived fixture can choose the user, or none,
  // before the rig is built.
  explicit TransferDetailTest(std::optional<QString> user = stock_operations_test::kUser) : rig({}, user) {
    rig.addProduct(QStringLiteral("ph"), QStringLiteral("Galaxy A15"), {{"inventory_mode", "serialized"}});
    rig.addBranchBatch(QStringLiteral("b1"), QStringLiteral("p1"), 8, QStringLiteral("brn_a"));
    rig.addDevice(QStringLiteral("u1"), QStringLiteral("ph"), QStringLiteral("356938035643809"));
    rig.addDevice(QStringLiteral("u2"), QStringLiteral("ph"), QStringLiteral("356938035643817"));
    rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  }
  // By default the list lies under the detail in the router, so there is a page to go back to;
  // direct leaves none. The wait also covers the branch names, because the places and the counts
  // are compared as text right after this returns.
  StockTransferDetailScreen *open(const QString &localId, bool direct = false) {
    if (direct) {
      rig.router->go(stockTransferLocation(localId));
    } else {
      rig.router->go(QStringLiteral("/home/inventory/transfers"));
      rig.router->push(stockTransferLocation(localId));
    }
    screen = rig.show([&](QWidget *parent) { return new StockTransferDetailScreen(*rig.container, rig.router.get(), localId, parent); });
    rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-transfer-body")) != nullptr && rig.textOf(QStringLiteral("stock-transfer-branches")).startsWith(QStringLiteral("Dhanmondi")); });
    return screen;
  }
  // Reads the first row without a filter, so it suits tests that hold a single transfer. It would
  // fail on an empty table.
  QString transferStatus() { return rig.db().queryOne(QStringLiteral("SELECT status FROM stock_transfers"))->at(0).asText(); }
  // A failed ASSERT leaves only this helper, not the calling test. The short settle at the end
  // doesn't prove the send finished, so callers wait for a snack text, a status or the next
  // button.
  void sendWith(const QString &pin) {
    rig.click(QStringLiteral("stock-transfer-send-button"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-pin-field")));
    QTest::keyClicks(rig.visible(QStringLiteral("stock-transfer-pin-field")), pin);
    rig.click(QStringLiteral("stock-transfer-pin-confirm"));
    rig.settle(150);
  }
  // Receive and cancel ask for the PIN through fields that differ in their key prefix alone, so
  // one helper serves both. An empty reason leaves the reason field untouched.
  void managerPin(const QString &prefix, const QString &pin, const QString &reason = {}) {
    ASSERT_TRUE(rig.waitFor(prefix + QStringLiteral("-pin-field")));
    QTest::keyClicks(rig.visible(prefix + QStringLiteral("-pin-field")), pin);
    if (!reason.isEmpty()) QTest::keyClicks(rig.visible(prefix + QStringLiteral("-reason-field")), reason);
    rig.click(prefix + QStringLiteral("-pin-submit"));
    rig.settle(150);
  }
  QString placeOf(const QString &unitId) { return rig.textOf(QStringLiteral("stock-transfer-unit-place-") + unitId); }

  StockOpsRig rig;
  StockTransferDetailScreen *screen = nullptr;
};

TEST_F(TransferDetailTest, ADraftSendsUnderAPinAndTheDevicesTravelHeldBack) {
  const StockTransfer transfer = rig.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 5}},
                                                 {{QStringLiteral("u1"), QStringLiteral("ph")}, {QStringLiteral("u2"), QStringLiteral("ph")}});
  open(transfer.localId);
  // One batch line and two devices make 3 lines; 5 pieces and 2 devices make 7 units.
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-transfer-counts")), QStringLiteral("3 line(s) · 7 units"));
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-transfer-title")), QStringLiteral("Stock transfer (not sent yet)"));
  EXPECT_EQ(placeOf(QStringLiteral("u1")), QStringLiteral("At source · Dhanmondi"));
  EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-transit-warning")), nullptr);
  rig.click(QStringLiteral("stock-transfer-send-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-pin-field")));
  // Three digits keep the confirm button disabled; the fourth, typed next, completes 1357 and
  // enables it.
  QTest::keyClicks(rig.visible(QStringLiteral("stock-transfer-pin-field")), QStringLiteral("135"));
  EXPECT_FALSE(rig.isEnabled(QStringLiteral("stock-transfer-pin-confirm")));
  QTest::keyClicks(rig.visible(QStringLiteral("stock-transfer-pin-field")), QStringLiteral("7"));
  rig.click(QStringLiteral("stock-transfer-pin-confirm"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Transfer dispatched"); }));
  EXPECT_EQ(transferStatus(), QStringLiteral("sent"));
  EXPECT_EQ(rig.stockOf(QStringLiteral("b1")), 3);
  // Both devices are held back through their is_draft flag while they travel, which is also what
  // keeps a unit out of the device picker.
  EXPECT_EQ(rig.db().queryOne(QStringLiteral("SELECT SUM(is_draft) FROM product_units"))->at(0).asInt(), 2);
  const auto sent = rig.outboxRows(QStringLiteral("stock_transfer.send"));
  ASSERT_EQ(sent.size(), 1);
  // The outbox carries a hash over the user id and the PIN together, not the PIN itself.
  EXPECT_EQ(QString::fromStdString(sent[0].second["manager_pin_hash"].get<std::string>()), hashOf(QStringLiteral("usr_1:1357")));
  // The same screen redraws as sent.
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-receive-button")));
  EXPECT_EQ(placeOf(QStringLiteral("u1")), QStringLiteral("In transit · Dhanmondi"));
  EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-transit-warning")), nullptr);
  EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-transit-note")), nullptr);
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-transfer-title")), QStringLiteral("Stock transfer (number to come)"))
      << "a dispatched transfer is not called unsent";
}

// b0 holds 2 and 5 are wanted, while b1 could easily give its 1. The refusal has to cover the
// whole transfer: the status stays draft and b1 keeps its 8.
TEST_F(TransferDetailTest, AShortFirstLineIsRefusedWithItsFigures) {
  rig.addBranchBatch(QStringLiteral("b0"), QStringLiteral("p1"), 2, QStringLiteral("brn_a"), QStringLiteral("2027-01-01"));
  const StockTransfer transfer = rig.newTransfer({{QStringLiteral("b0"), QStringLiteral("p1"), 5}, {QStringLiteral("b1"), QStringLiteral("p1"), 1}});
  open(transfer.localId);
  sendWith(QStringLiteral("1357"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Insufficient stock for batch b0 — have 2, want 5."); }));
  EXPECT_EQ(transferStatus(), QStringLiteral("draft"));
  EXPECT_EQ(rig.stockOf(QStringLiteral("b1")), 8);
}

// Weighed lines read as weights beside the pieces: each row's quantity and stock, the count line's totals by
// unit (in the order of the lines, by product name), and a short lot's refusal; the send takes the thousandths off the lot.
TEST_F(TransferDetailTest, WeighedLinesReadAsWeightsAndASendTakesTheirThousandths) {
  // A kg product is stored in thousandths, so 47870 is 47.87 kg. A product in g is stored in whole
  // grams, so 500 is 500 g.
  rig.addProduct(QStringLiteral("tm"), QStringLiteral("Tomatoes"), {{"sold_by", "weight"}, {"weight_uom", "kg"}});
  rig.addProduct(QStringLiteral("sf"), QStringLiteral("Saffron"), {{"sold_by", "weight"}, {"weight_uom", "g"}});
  rig.addBranchBatch(QStringLiteral("tm1"), QStringLiteral("tm"), 47870, QStringLiteral("brn_a"));
  rig.addBranchBatch(QStringLiteral("tm2"), QStringLiteral("tm"), 1200, QStringLiteral("brn_a"));
  rig.addBranchBatch(QStringLiteral("sf1"), QStringLiteral("sf"), 500, QStringLiteral("brn_a"));
  const StockTransfer transfer = rig.newTransfer({{QStringLiteral("tm1"), QStringLiteral("tm"), 2500},
                                                  {QStringLiteral("tm2"), QStringLiteral("tm"), 1000},
                                                  {QStringLiteral("sf1"), QStringLiteral("sf"), 250},
                                                  {QStringLiteral("b1"), QStringLiteral("p1"), 3}},
                                                 {{QStringLiteral("u1"), QStringLiteral("ph")}});
  open(transfer.localId);
  // Four batch lines and one device make 5 lines. The units are 3 pieces plus 1 device. The
  // weights are summed per unit of weight: 250 g for the saffron, and 2500 + 1000 = 3500, or 3.5
  // kg, for the two lots of tomatoes.
  EXPECT_EQ(rig.textOf(QStringLiteral("stock-transfer-counts")), QStringLiteral("5 line(s) · 4 units · 250 g · 3.5 kg"));
  // Joins the texts of a row's labels, so a check doesn't depend on which label holds the figure.
  // A row that isn't visible gives an empty string, and the check fails with a message instead of
  // a null pointer.
  const auto rowOf = [&](const char *batch) {
    QStringList texts;
    if (QWidget *row = rig.visible(QStringLiteral("stock-transfer-line-") + QString::fromLatin1(batch))) {
      for (QLabel *label : row->findChildren<QLabel *>()) texts.append(label->text());
    }
    return texts.join(QLatin1Char('|'));
  };
  const struct Case { const char *batch, *qty, *avail; } rows[] = {
      {"tm1", "Qty 2.5 kg", "Avail 47.87 kg"}, {"sf1", "Qty 250 g", "Avail 500 g"}, {"b1", "Qty 3", "Avail 8"}};
  for (const Case &row : rows) {
    EXPECT_TRUE(rowOf(row.batch).contains(QString::fromLatin1(row.qty))) << rowOf(row.batch).toStdString();
    EXPECT_TRUE(rowOf(row.batch).contains(QString::fromLatin1(row.avail))) << rowOf(row.batch).toStdString();
  }
  // The second lot is short by the time it is sent: its figures are weights.
  rig.db().execute(QStringLiteral("UPDATE batches SET stock_qty = 750 WHERE id = 'tm2'"));
  // 750 is now in the lot against the 1000 on the line, which the refusal reads as 0.75 kg and 1
  // kg.
  sendWith(QStringLiteral("1357"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Insufficient stock for batch tm2 — have 0.75 kg, want 1 kg."); }))
      << rig.snackText().toStdString();
  // Puts the lot back to its first figure, so the same draft can be sent again and the stock left
  // over can be worked out from the seeded numbers.
  rig.db().execute(QStringLiteral("UPDATE batches SET stock_qty = 1200 WHERE id = 'tm2'"));
  // The refused send must leave the transfer a draft with its send button back, or the second
  // attempt has nothing to press.
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-send-button")));
  sendWith(QStringLiteral("1357"));
  ASSERT_TRUE(rig.settleUntil([&] { return transferStatus() == QStringLiteral("sent"); }));
  // 47870 - 2500 leaves 45370. The lot tm2 goes from 1200 to 200, sf1 from 500 to 250 and b1 from
  // 8 to 5.
  EXPECT_EQ(rig.stockOf(QStringLiteral("tm1")), 47870 - 2500);
  EXPECT_EQ(rig.stockOf(QStringLiteral("tm2")), 200);
  EXPECT_EQ(rig.stockOf(QStringLiteral("sf1")), 250);
  EXPECT_EQ(rig.stockOf(QStringLiteral("b1")), 5);
}

// Goes through a real send first, because receiving builds on what the send did: it took 5 off b1
// and held u1 back.
TEST_F(TransferDetailTest, ReceivingCreditsTheBatchAndReleasesTheDevicesAtTheDestination) {
  const StockTransfer transfer = rig.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 5}}, {{QStringLiteral("u1"), QStringLiteral("ph")}});
  open(transfer.localId);
  sendWith(QStringLiteral("1357"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-receive-button")));
  rig.click(QStringLiteral("stock-transfer-receive-button"));
  // Receiving has two steps: a confirmation, and then the PIN with an optional reason.
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-receive-confirm")));
  rig.click(QStringLiteral("stock-transfer-receive-confirm"));
  managerPin(QStringLiteral("stock-transfer-receive"), QStringLiteral("2468"), QStringLiteral("all boxes sealed"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Transfer received"); }));
  EXPECT_EQ(transferStatus(), QStringLiteral("received"));
  // The goods are the destination's, in its own batch of the lot; the source batch keeps what is left.
  EXPECT_EQ(rig.stockOf(QStringLiteral("b1")), 3);
  // Summed over the product at brn_b, since the id of the destination's batch is not one the test
  // gave.
  const auto arrived = rig.db().queryOne(QStringLiteral("SELECT SUM(stock_qty) FROM batches WHERE product_id = 'p1' AND branch_id = 'brn_b'"));
  EXPECT_EQ(arrived->at(0).asInt(), 5);
  const auto unit = rig.db().queryOne(QStringLiteral("SELECT is_draft, branch_id FROM product_units WHERE id = 'u1'"));
  // The hold is lifted and the branch changed together, so the device can be picked for a transfer
  // out of brn_b.
  EXPECT_EQ(unit->at(0).asInt(), 0);
  EXPECT_EQ(unit->at(1).asText(), QStringLiteral("brn_b"));
  const auto received = rig.outboxRows(QStringLiteral("stock_transfer.receive"));
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].second["reason"], "all boxes sealed");
  EXPECT_EQ(QString::fromStdString(received[0].second["manager_pin_hash"].get<std::string>()), hashOf(QStringLiteral("usr_1:2468")));
  // The row is redrawn after the write, so the text is waited for rather than read at once.
  ASSERT_TRUE(rig.settleUntil([&] { return placeOf(QStringLiteral("u1")) == QStringLiteral("At destination · Uttara"); }));
  EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-cancel-button")), nullptr) << "only \"Cancel & return stock\"";
  EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-receive-button")), nullptr);
}

// A cancel can be given a reason in two places, the dialog and the PIN step. Each case types into
// both, cancels a fresh draft, and looks at what reached the outbox.
TEST_F(TransferDetailTest, CancelTakesTheDialogsReasonFirstAndOpenedDirectlyLeadsToTheList) {
  struct Case {
    const char *dialogReason;
    const char *pinReason;
    std::optional<std::string> sent;
  };
  // The dialog's reason wins over the PIN step's, which is used when the dialog's is empty. With
  // both empty the payload has no reason key at all, rather than an empty string.
  const QList<Case> cases = {
      {"wrong branch", "typo", "wrong branch"},
      {"", "typo", "typo"},
      {"", "", std::nullopt},
  };
  // Counts the finished cases. The outbox keeps the rows of earlier cases, so this is also the
  // index of the row the current case adds.
  int done = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(done);
    // Closes the previous case's window, so that the keys below find the widgets of the new
    // screen.
    rig.closeWindow();
    const StockTransfer transfer = rig.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 1}});
    // Opened directly there is no list beneath the detail, so the screen has to go to the list
    // after the cancel instead of stepping back.
    open(transfer.localId, true);
    rig.click(QStringLiteral("stock-transfer-cancel-button"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-cancel-dialog-reason-field")));
    QTest::keyClicks(rig.visible(QStringLiteral("stock-transfer-cancel-dialog-reason-field")), QString::fromLatin1(c.dialogReason));
    rig.click(QStringLiteral("stock-transfer-cancel-dialog-confirm"));
    managerPin(QStringLiteral("stock-transfer-cancel"), QStringLiteral("1357"), QString::fromLatin1(c.pinReason));
    // Waits for exactly one more row than before; a cancel queued twice could fail here or shift
    // the rows of the next case.
    ASSERT_TRUE(rig.settleUntil([&] { return rig.outboxRows(QStringLiteral("stock_transfer.cancel")).size() == done + 1; }));
    const Json row = rig.outboxRows(QStringLiteral("stock_transfer.cancel")).at(done).second;
    if (c.sent) {
      EXPECT_EQ(row["reason"], *c.sent);
    } else {
      EXPECT_FALSE(row.contains("reason"));
    }
    EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/transfers"); }));
    ++done;
  }
  // Three drafts of 1 piece each were made and cancelled, and the 8 is untouched: stock leaves the
  // batch at the send, so cancelling a draft has nothing to return.
  EXPECT_EQ(rig.stockOf(QStringLiteral("b1")), 8) << "a draft moved nothing";
}

// First both screens follow a send made from one of them. Then the database is moved on behind
// their backs, so that a send starts from a screen showing an outdated status.
TEST_F(TransferDetailTest, ASecondScreenRedrawsAndAStaleSendIsRefused) {
  const StockTransfer transfer = rig.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 1}});
  open(transfer.localId);
  // Made a child of the rig's window, so the window owns it and the lookups by key see both
  // screens. A child added to a window that is already shown stays hidden until show() is called.
  auto *second = new StockTransferDetailScreen(*rig.container, rig.router.get(), transfer.localId, rig.window());
  second->resize(600, 600);
  second->show();
  rig.settle(100);
  // The second screen's send asks for its PIN while the first screen sends.
  fireAndForget(second->send(), QStringLiteral("second-send"));
  rig.settle(100);
  QList<QLineEdit *> pins = rig.visibleNamed<QLineEdit>(QStringLiteral("stock-transfer-pin-field"));
  // Two screens are up but one PIN field is expected, which makes pins[0] the field of the send
  // just started.
  ASSERT_EQ(pins.size(), 1);
  QTest::keyClicks(pins[0], QStringLiteral("1357"));
  rig.click(QStringLiteral("stock-transfer-pin-confirm"));
  rig.settleUntil([&] { return transferStatus() == QStringLiteral("sent"); });
  EXPECT_EQ(transferStatus(), QStringLiteral("sent"));
  // Both screens now show the sent transfer.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed<QWidget>(QStringLiteral("stock-transfer-receive-button")).size() == 2; }));
  EXPECT_EQ(rig.visibleNamed<QWidget>(QStringLiteral("stock-transfer-send-button")).size(), 0);
  // A refused send from a screen still showing the draft.
  rig.db().execute(QStringLiteral("UPDATE stock_transfers SET status = 'draft'"));
  // The status was changed by plain SQL, which the screens don't notice. Raising the bundle's
  // version makes both read again and show the draft.
  rig.container->update(stockTransferBundleVersionProvider(transfer.localId), [](int v) { return v + 1; });
  ASSERT_TRUE(rig.settleUntil([&] { return rig.visibleNamed<QWidget>(QStringLiteral("stock-transfer-send-button")).size() == 2; }));
  // Changed once more, this time without raising the version: the database says sent while both
  // screens still offer the send.
  rig.db().execute(QStringLiteral("UPDATE stock_transfers SET status = 'sent'"));
  // Called on the screen itself because two send buttons with the same key are visible.
  fireAndForget(screen->send(), QStringLiteral("first-send"));
  rig.settle(100);
  pins = rig.visibleNamed<QLineEdit>(QStringLiteral("stock-transfer-pin-field"));
  ASSERT_EQ(pins.size(), 1);
  QTest::keyClicks(pins[0], QStringLiteral("1357"));
  rig.click(QStringLiteral("stock-transfer-pin-confirm"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Only draft transfers can be dispatched."); }));
  // Still the one row from the first send; the refused one queued nothing.
  EXPECT_EQ(rig.outboxRows(QStringLiteral("stock_transfer.send")).size(), 1);
}

// The same seed data with nobody signed in.
class SignedOutTransferTest : public TransferDetailTest {
 protected:
  SignedOutTransferTest() : TransferDetailTest(std::nullopt) {}
};

TEST_F(SignedOutTransferTest, ReceiveAndCancelAskToSignInAndSendNothing) {
  const StockTransfer transfer = rig.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 1}});
  // The status is set by SQL to bring up the receive button without a send, which would ask for a
  // PIN. No stock has moved, and the test doesn't look at it.
  rig.db().execute(QStringLiteral("UPDATE stock_transfers SET status = 'sent'"));
  open(transfer.localId);
  rig.click(QStringLiteral("stock-transfer-receive-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-receive-confirm")));
  rig.click(QStringLiteral("stock-transfer-receive-confirm"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.snackText() == QStringLiteral("Sign in required to perform this action"); }));
  // The missing sign-in is reported after the confirmation and in place of the PIN step, so no PIN
  // field may appear.
  EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-receive-pin-field")), nullptr);
  EXPECT_TRUE(rig.outboxRows(QStringLiteral("stock_transfer.receive")).isEmpty());
  EXPECT_EQ(transferStatus(), QStringLiteral("sent"));
}

// The source branch is brn_a, bound as the current branch, with 5 of p1 in b1 and 9 of p2 in b2.
// The list of branches is left to each test, because the destination control depends on it: two
// branches, a single one, or a failed load.
class NewTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.addBranchBatch(QStringLiteral("b1"), QStringLiteral("p1"), 5, QStringLiteral("brn_a"));
    rig.addBranchBatch(QStringLiteral("b2"), QStringLiteral("p2"), 9, QStringLiteral("brn_a"));
    rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"));
  }
  // The form is pushed on top of the list, the way a user reaches it. The pointer is kept in
  // screen, so that tests can compare lines() and errorText() with what the widgets show.
  StockTransferNewScreen *open() {
    rig.router->go(QStringLiteral("/home/inventory/transfers"));
    rig.router->push(QStringLiteral("/home/inventory/transfers/new"));
    screen = rig.show([&](QWidget *parent) { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); });
    rig.settle(200);
    return screen;
  }
  // Takes a batch through the picker and waits for its quantity field, so a caller can type right
  // away.
  void addBatch(const QString &batchId) {
    rig.click(QStringLiteral("stock-transfer-add-line-button"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-pick-") + batchId));
    rig.click(QStringLiteral("stock-transfer-pick-") + batchId);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-qty-") + batchId));
  }
  // Selects by the branch id kept in the item's data, not by the name shown. The role after
  // Qt::UserRole holds the option's own key.
  void choose(const QString &branchId) {
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-to-dropdown")));
    auto *box = rig.visible<QComboBox>(QStringLiteral("stock-transfer-to-dropdown"));
    const int index = box->findData(branchId);
    ASSERT_GE(index, 0);
    EXPECT_EQ(box->itemData(index, Qt::UserRole + 1).toString(), QStringLiteral("stock-transfer-to-option-") + branchId);
    box->setCurrentIndex(index);
    // setCurrentIndex doesn't emit activated, which QComboBox sends when a user picks an item, so
    // the signal is emitted by hand.
    emit box->activated(index);
  }
  // Presses the button and returns the banner's text, empty if there is none. It suits refusals,
  // which show up within the short settle; a create that should succeed is waited for by its route
  // or its outbox row.
  QString create() {
    rig.click(QStringLiteral("stock-transfer-create-button"));
    rig.settle(100);
    return screen->errorText().value_or(QString());
  }

  StockOpsRig rig;
  StockTransferNewScreen *screen = nullptr;
};

// Each step mends one fault and leaves the next, which pins the order of the checks: destination,
// lines, quantity above zero, then stock.
TEST_F(NewTransferTest, ChecksRunInOrderAndASuccessOpensTheDraft) {
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  open();
  EXPECT_EQ(create(), QStringLiteral("Destination branch is required."));
  choose(QStringLiteral("brn_b"));
  EXPECT_EQ(screen->errorText(), std::nullopt) << "choosing clears the banner";
  EXPECT_EQ(create(), QStringLiteral("Add at least one line item."));
  addBatch(QStringLiteral("b1"));
  addBatch(QStringLiteral("b2"));
  // Clearing the field keeps the line on the form with a quantity of 0, and create then refuses it
  // by product name.
  rig.retype(QStringLiteral("stock-transfer-qty-b1"), QString());
  EXPECT_EQ(screen->lines()[0].qty, 0);
  EXPECT_EQ(create(), QStringLiteral("Quantity must be greater than zero (Napa 500)."));
  rig.retype(QStringLiteral("stock-transfer-qty-b1"), QStringLiteral("6"));
  EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-exceeds-b1")), nullptr);
  EXPECT_EQ(create(), QStringLiteral("Napa 500: requested 6 but only 5 in stock."));
  // Typed behind the 1 the field starts with, not in place of it: 1 followed by 12345678 is cut
  // after seven digits, giving 1123456.
  QTest::keyClicks(rig.visible(QStringLiteral("stock-transfer-qty-b2")), QStringLiteral("12345678"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-transfer-qty-b2"))->text(), QStringLiteral("1123456")) << "seven digits at most";
  // b2 must come back under its stock of 9, or the create below would be refused for it.
  rig.retype(QStringLiteral("stock-transfer-qty-b2"), QStringLiteral("4"));
  // 5 is the whole stock of b1. Asking for all of it is allowed, and the warning under the field
  // goes away.
  rig.retype(QStringLiteral("stock-transfer-qty-b1"), QStringLiteral("5"));
  EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-exceeds-b1")), nullptr);
  rig.click(QStringLiteral("stock-transfer-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return rig.location() != QStringLiteral("/home/inventory/transfers/new"); }));
  const auto rows = rig.outboxRows(QStringLiteral("stock_transfer.create"));
  ASSERT_EQ(rows.size(), 1);
  const QString localId = rig.db().queryOne(QStringLiteral("SELECT local_id FROM stock_transfers"))->at(0).asText();
  // The form leads to the detail of the draft it has just stored, found by the local id in the
  // table.
  EXPECT_EQ(rig.location(), stockTransferLocation(localId));
  // A second press during the change of page would otherwise be able to create another draft.
  EXPECT_TRUE(screen->isBusy()) << "stays busy while it is replaced";
}

TEST_F(NewTransferTest, TheSourceAndTheSameDestinationAreCheckedFirst) {
  rig.failBranches();
  open();
  // When the branches can't be loaded, a text field for the branch id takes the place of the
  // dropdown, and creating stays possible.
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-to-field")));
  EXPECT_TRUE(rig.isEnabled(QStringLiteral("stock-transfer-create-button")));
  rig.retype(QStringLiteral("stock-transfer-to-field"), QStringLiteral("brn_a"));
  EXPECT_EQ(create(), QStringLiteral("From and to branches must be different."));
  // Spaces alone count as no destination.
  rig.retype(QStringLiteral("stock-transfer-to-field"), QStringLiteral("   "));
  EXPECT_EQ(create(), QStringLiteral("Destination branch is required."));

  rig.closeWindow();
  // Takes the source branch away. The old window is closed first, so the form that opens next is
  // built without one.
  rig.container->set(branchContextProvider, std::optional<BranchContext>());
  open();
  EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-no-source")), nullptr);
  EXPECT_FALSE(rig.isEnabled(QStringLiteral("stock-transfer-create-button")));
  EXPECT_EQ(screen->errorText(), std::nullopt);
  // Unlike the create button, this one still answers without a source and says what is missing,
  // since devices are read for a given branch.
  rig.click(QStringLiteral("stock-transfer-add-unit-button"));
  EXPECT_EQ(screen->errorText(), QStringLiteral("Pick the source branch before adding a device."));
}

// With brn_a as the single branch there is no destination to choose, so the form offers to add a
// branch instead of a dropdown.
TEST_F(NewTransferTest, ALoneBranchOffersToAddOneAndCannotCreate) {
  rig.serveBranches({{"brn_a", "Dhanmondi"}});
  open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-no-second-branch")));
  EXPECT_FALSE(rig.isEnabled(QStringLiteral("stock-transfer-create-button")));
  rig.click(QStringLiteral("stock-transfer-add-branch-button"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/branches/new"); }));
}

TEST_F(NewTransferTest, ThePickerLeavesOutBatchesOnTheFormAndOtherBranchesAndRemovingKeepsEachCardsQuantity) {
  // b3 has no branch and may leave from any source; "elsewhere" belongs to brn_b and may not,
  // however much it holds.
  rig.addBranchBatch(QStringLiteral("b3"), QStringLiteral("p2"), 7, std::nullopt, QStringLiteral("2028-01-01"));
  rig.addBranchBatch(QStringLiteral("elsewhere"), QStringLiteral("p1"), 50, QStringLiteral("brn_b"));
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  open();
  addBatch(QStringLiteral("b1"));
  rig.click(QStringLiteral("stock-transfer-add-line-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-pick-b2")));
  EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-pick-b1")), nullptr) << "already on the form";
  EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-pick-elsewhere")), nullptr) << "another branch's batch";
  EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-pick-b3")), nullptr) << "a batch of no branch";
  rig.click(QStringLiteral("stock-transfer-pick-b2"));
  addBatch(QStringLiteral("b3"));
  // Three different figures, so that a quantity landing on the wrong card shows.
  rig.retype(QStringLiteral("stock-transfer-qty-b1"), QStringLiteral("2"));
  rig.retype(QStringLiteral("stock-transfer-qty-b2"), QStringLiteral("3"));
  rig.retype(QStringLiteral("stock-transfer-qty-b3"), QStringLiteral("4"));
  // Removes the first card, which moves the others up by one. If quantities were tied to
  // positions, b2 would now show 2 instead of 3.
  rig.click(QStringLiteral("stock-transfer-remove-b1"));
  // Waits for the model and the widget: the line may be gone from lines() before its card has left
  // the window.
  rig.settleUntil([&] { return screen->lines().size() == 2 && rig.visible(QStringLiteral("stock-transfer-qty-b1")) == nullptr; });
  ASSERT_EQ(screen->lines().size(), 2);
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-transfer-qty-b2"))->text(), QStringLiteral("3"));
  EXPECT_EQ(rig.visible<QLineEdit>(QStringLiteral("stock-transfer-qty-b3"))->text(), QStringLiteral("4"));
  EXPECT_EQ(screen->lines()[0].qty, 3);
  EXPECT_EQ(screen->lines()[1].qty, 4);
  rig.click(QStringLiteral("stock-transfer-add-line-button"));
  // Off the form, b1 is offered again, while b2 is still on it and stays out.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-transfer-pick-b1")) != nullptr; });
  EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-pick-b2")), nullptr);
  rig.click(QStringLiteral("stock-transfer-pick-b1"));
  // The picker has to be gone before the button is pressed again, or the click could meet the open
  // sheet.
  rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-transfer-pick-b1")) == nullptr; });
  rig.click(QStringLiteral("stock-transfer-add-line-button"));
  // b1, b2 and b3 are all on the form now, and the batch of brn_b doesn't count as available, so a
  // banner appears in place of an empty picker.
  rig.settleUntil([&] { return screen->errorText().value_or(QString()) == QStringLiteral("Every available batch is already on this transfer."); });
  EXPECT_EQ(screen->errorText(), QStringLiteral("Every available batch is already on this transfer."));
}

TEST_F(NewTransferTest, ADevicePickedFromTheSheetGoesOnTheDraft) {
  rig.addProduct(QStringLiteral("ph"), QStringLiteral("Galaxy A15"), {{"inventory_mode", "serialized"}});
  rig.addDevice(QStringLiteral("u1"), QStringLiteral("ph"), QStringLiteral("356938035643809"));
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  open();
  rig.click(QStringLiteral("stock-transfer-add-unit-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-unit-u1")));
  rig.click(QStringLiteral("stock-transfer-unit-u1"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-unit-line-0")));
  // u1 is the one device of the branch and is already on the form, so the second press finds none
  // left. The check compares the beginning of the message.
  rig.click(QStringLiteral("stock-transfer-add-unit-button"));
  rig.settleUntil([&] { return screen->errorText().value_or(QString()).startsWith(QStringLiteral("No transferable serialised device at this branch.")); });
  EXPECT_TRUE(screen->errorText().value_or(QString()).startsWith(QStringLiteral("No transferable serialised device at this branch.")));
  // The destination is chosen last here: batches and devices depend on the source alone.
  choose(QStringLiteral("brn_b"));
  rig.click(QStringLiteral("stock-transfer-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows(QStringLiteral("stock_transfer.create")).isEmpty(); }));
  // A device is stored in its own table of unit items, and a transfer with a device and no batch
  // line passes the check for at least one line.
  EXPECT_EQ(rig.count(QStringLiteral("SELECT COUNT(*) FROM stock_transfer_unit_items")), 1);
}

// A weighed lot is kept in thousandths of its unit: the picker, the card and the refusals read its weight,
// the field takes it in the product's unit (three decimals at most in kg, whole grams), and the draft
// carries the thousandths; a lot counted in pieces is unchanged.
TEST_F(NewTransferTest, AWeighedLotIsPickedTypedAndRefusedInItsUnit) {
  rig.addProduct(QStringLiteral("tm"), QStringLiteral("Tomatoes"), {{"sold_by", "weight"}, {"weight_uom", "kg"}});
  rig.addProduct(QStringLiteral("sf"), QStringLiteral("Saffron"), {{"sold_by", "weight"}, {"weight_uom", "g"}});
  rig.addBranchBatch(QStringLiteral("tm1"), QStringLiteral("tm"), 47870, QStringLiteral("brn_a"));
  rig.addBranchBatch(QStringLiteral("sf1"), QStringLiteral("sf"), 500, QStringLiteral("brn_a"));
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  open();
  choose(QStringLiteral("brn_b"));
  // Collects a box's label texts, so the picker row and the form's card can be searched for the
  // same stock figure.
  const auto labelsOf = [&](const QString &name) {
    QStringList texts;
    if (QWidget *box = rig.visible(name)) {
      for (QLabel *label : box->findChildren<QLabel *>()) texts.append(label->text());
    }
    return texts.join(QLatin1Char('|'));
  };
  // One row per kind of lot: kg, g and pieces. A new line starts with 1 in the field, which is
  // 1000 in the draft for kg and 1 for grams and for pieces.
  const struct Case {
    const char *batch, *name;
    const char *avail;       // as the picker and the card say it
    const char *first;       // the field of a new line
    qint64 firstQty;
    const char *unreadable;  // typed, refused in words (none for pieces)
    const char *over, *overSaid;
    const char *typed;
    qint64 qty;              // what the draft carries
  } cases[] = {
      {"tm1", "Tomatoes", "Avail 47.87 kg", "1", 1000, "2.5055", "48", "Tomatoes: requested 48 kg but only 47.87 kg in stock.", "2.5", 2500},
      {"sf1", "Saffron", "Avail 500 g", "1", 1, "2.5", "600", "Saffron: requested 600 g but only 500 g in stock.", "250", 250},
      {"b1", "Napa 500", "Avail 5", "1", 1, nullptr, "6", "Napa 500: requested 6 but only 5 in stock.", "3", 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.batch);
    const QString batch = QString::fromLatin1(c.batch);
    rig.click(QStringLiteral("stock-transfer-add-line-button"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-pick-") + batch));
    EXPECT_TRUE(labelsOf(QStringLiteral("stock-transfer-pick-") + batch).contains(QString::fromUtf8(c.avail)))
        << labelsOf(QStringLiteral("stock-transfer-pick-") + batch).toStdString();
    rig.click(QStringLiteral("stock-transfer-pick-") + batch);
    const QString field = QStringLiteral("stock-transfer-qty-") + batch;
    ASSERT_TRUE(rig.waitFor(field));
    EXPECT_TRUE(labelsOf(QStringLiteral("stock-transfer-line-") + batch).contains(QString::fromUtf8(c.avail)));
    EXPECT_EQ(rig.visible<QLineEdit>(field)->text(), QString::fromLatin1(c.first));
    // A new line is appended, so the last one is the batch just picked.
    EXPECT_EQ(screen->lines().last().qty, c.firstQty);
    if (c.unreadable) {
      // 2.5055 has four decimals where kg allows three, and 2.5 is no whole number of grams. Both
      // are refused as typed, not rounded.
      rig.retype(field, QString::fromLatin1(c.unreadable));
      EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-exceeds-") + batch), nullptr) << "said under the field";
      // Derived from the starting quantity, which is 1000 for the kg row alone; this holds for the
      // rows of this table, not for products in general.
      const QString unit = c.firstQty == 1000 ? QStringLiteral("kg") : QStringLiteral("g");
      const QString rule = unit == u"kg" ? QStringLiteral("Type the weight in kg with at most three decimals, e.g. 47.870.")
                                         : QStringLiteral("Type the count in whole g, without a point.");
      EXPECT_EQ(rig.textOf(QStringLiteral("stock-transfer-exceeds-") + batch), rule);
      // The banner puts the product's name before the same rule that stands under the field.
      EXPECT_EQ(create(), QString::fromLatin1(c.name) + QStringLiteral(": ") + rule);
      EXPECT_TRUE(rig.outboxRows(QStringLiteral("stock_transfer.create")).isEmpty());
    }
    // Just above the stock: 48 kg is 48000 against 47870, 600 against 500, and 6 against 5.
    rig.retype(field, QString::fromLatin1(c.over));
    EXPECT_EQ(create(), QString::fromUtf8(c.overSaid));
    // The line is left with a good quantity, because the lines stay on the form for the next
    // round. A bad one here would be refused first and hide the message of the next lot.
    rig.retype(field, QString::fromLatin1(c.typed));
    EXPECT_EQ(rig.visible(QStringLiteral("stock-transfer-exceeds-") + batch), nullptr);
  }
  // All three lines go out in one transfer: 2500, 250 and 3.
  rig.click(QStringLiteral("stock-transfer-create-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.outboxRows(QStringLiteral("stock_transfer.create")).isEmpty(); }));
  std::map<std::string, qint64> sent;
  const Json created = rig.outboxRows(QStringLiteral("stock_transfer.create")).first().second;
  for (const Json &item : created["items"]) {
    // A missing qty is read as -1, so it can't be mistaken for a real quantity. Keyed by batch,
    // the check doesn't depend on the order of the items.
    sent[item.value("batch_id", std::string())] = item.value("qty", qint64(-1));
  }
  for (const Case &c : cases) EXPECT_EQ(sent[c.batch], c.qty) << c.batch;
}

TEST(TransferUnitPickerTest, SearchMatchesIdentityModelAndDetailButNotAHiddenSerial) {
  // Has a serial and two IMEIs. The label shows an IMEI, so the serial is not on screen, and
  // searching for sn-777 finds nothing.
  TransferableUnit graded{QStringLiteral("u1"), QStringLiteral("ph"), QStringLiteral("Galaxy A15"), QStringLiteral("SN-777"),
                          QStringLiteral("356938035643809"), QStringLiteral("356938035643817"), QStringLiteral("Blue"),
                          QStringLiteral("like_new")};
  // Has no serial, IMEI or detail, so its label falls back to the unit id, and u-ba finds it.
  TransferableUnit bare{QStringLiteral("u-bare"), QStringLiteral("ph"), QStringLiteral("Redmi 13"), std::nullopt, std::nullopt,
                        std::nullopt, std::nullopt, std::nullopt};
  struct Case {
    const char *query;
    bool graded;
    bool bare;
  };
  // Case is ignored, like_new is searched with a space, and spaces around the query are trimmed. A
  // run of digits from the middle of an IMEI is enough, and 5643817 occurs in the second IMEI
  // alone. An empty query matches both units.
  for (const Case &c : {Case{"", true, true}, Case{"LIKE new", true, false}, Case{"0356438", true, false}, Case{"sn-777", false, false},
                        Case{"redmi", false, true}, Case{"u-ba", false, true}, Case{" blue ", true, false},
                        Case{"5643817", true, false}}) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(transferableUnitMatches(graded, QString::fromLatin1(c.query)), c.graded);
    EXPECT_EQ(transferableUnitMatches(bare, QString::fromLatin1(c.query)), c.bare);
  }
  EXPECT_EQ(bare.identityLabel(), QStringLiteral("u-bare"));
}

// The sheet gets its units ready-made and hands the pick to a callback, so it is tested without
// the form or a database read.
TEST(TransferUnitPickerTest, TheSheetFiltersAsTypedAndSaysWhenNothingMatches) {
  StockOpsRig rig;
  std::optional<TransferableUnit> picked;
  QList<TransferableUnit> units{{QStringLiteral("u1"), QStringLiteral("ph"), QStringLiteral("Galaxy A15"), std::nullopt, QStringLiteral("356938035643809"), std::nullopt, std::nullopt, QStringLiteral("grade_a")},
                                {QStringLiteral("u2"), QStringLiteral("ph"), QStringLiteral("Redmi 13"), QStringLiteral("R58W"), std::nullopt, std::nullopt, std::nullopt, std::nullopt}};
  auto *sheet = rig.show([&](QWidget *parent) {
    return new StockTransferUnitPickerSheet(units, [&](const TransferableUnit &unit) { picked = unit; }, parent);
  });
  // "grade a" matches the first unit's stored grade_a; the second unit has no grade.
  rig.type(QStringLiteral("stock-transfer-unit-search"), QStringLiteral("grade a"));
  // Waits on shown() and on the row itself, since the click below needs the row on screen.
  rig.settleUntil([&] { return sheet->shown().size() == 1 && rig.visible(QStringLiteral("stock-transfer-unit-u1")) != nullptr; });
  EXPECT_EQ(sheet->shown().size(), 1);
  rig.click(QStringLiteral("stock-transfer-unit-u1"));
  ASSERT_TRUE(picked.has_value());
  EXPECT_EQ(picked->unitId, QStringLiteral("u1"));
  rig.type(QStringLiteral("stock-transfer-unit-search"), QStringLiteral("zzz"));
  rig.settleUntil([&] { return rig.visible(QStringLiteral("stock-transfer-unit-none")) != nullptr; });
  EXPECT_NE(rig.visible(QStringLiteral("stock-transfer-unit-none")), nullptr);
}

// Opens the list over the rig's database. The tabs go by status, with drafts at index 0 and sent
// transfers at 1. A test that needs transfers or branch names sets them up before open().
class TransfersListTest : public ::testing::Test {
 protected:
  StockTransfersScreen *open() {
    rig.router->go(QStringLiteral("/home/inventory/transfers"));
    auto *screen = rig.show([&](QWidget *parent) { return new StockTransfersScreen(*rig.container, rig.router.get(), parent); });
    rig.settle(150);
    return screen;
  }
  StockOpsRig rig;
};

TEST_F(TransfersListTest, ACardOpensItsTransferByAnEncodedIdAndASentOneMovesTab) {
  rig.addBranchBatch(QStringLiteral("b1"), QStringLiteral("p1"), 8, QStringLiteral("brn_a"));
  rig.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
  const StockTransfer transfer = rig.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 1}});
  // The local id gets a space and a slash, two characters that a path can't carry as they are. It
  // is changed before the list opens, and in the items table as well, because the items point to
  // their transfer by this id.
  rig.db().execute(QStringLiteral("UPDATE stock_transfers SET local_id = 'a b/c'"));
  rig.db().execute(QStringLiteral("UPDATE stock_transfer_items SET transfer_local_id = 'a b/c'"));
  StockTransfersScreen *screen = open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-card-a b/c")));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.textOf(QStringLiteral("stock-transfer-card-branches-a b/c")) == QStringLiteral("Dhanmondi → Uttara"); }));
  // The space becomes %20 and the slash %2F. A bare slash would split the id into two path
  // segments.
  EXPECT_EQ(stockTransferLocation(QStringLiteral("a b/c")), QStringLiteral("/home/inventory/transfers/a%20b%2Fc"));
  rig.click(QStringLiteral("stock-transfer-card-a b/c"));
  // The router shows the space decoded; the slash stays encoded, so the id remains one path segment.
  EXPECT_TRUE(rig.settleUntil([&] { return rig.location() == QStringLiteral("/home/inventory/transfers/a b%2Fc"); })) << rig.location().toStdString();
  // Sent elsewhere: the list shows it under Sent only.
  const auto sent = test::awaitTask(rig.container->read(stockTransferActionsControllerProvider)->send(QStringLiteral("a b/c"), QStringLiteral("1357")));
  // The send goes through the controller, not through a screen. The open list has to notice it:
  // the draft tab becomes empty without being opened again.
  ASSERT_TRUE(sent.isOk());
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfers-tab-draft-empty")));
  screen->tabs()->setCurrentIndex(1);
  EXPECT_TRUE(rig.waitFor(QStringLiteral("stock-transfer-card-a b/c")));
  // The handle still carries the id from before the rename, so the test works with the literal id.
  Q_UNUSED(transfer);
}

TEST_F(TransfersListTest, EmptyTabsSayWhatIsMissing) {
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("Dhanmondi"));
  StockTransfersScreen *screen = open();
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfers-tab-draft-empty")));
  // The message names the current branch, which is why brn_a is bound under its name before the
  // list opens.
  EXPECT_EQ(rig.visible<EmptyState>(QStringLiteral("stock-transfers-tab-draft-empty"))->setup().message,
            QStringLiteral("Tap \"New transfer\" to move stock from Dhanmondi to another branch."));
  screen->tabs()->setCurrentIndex(1);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("stock-transfers-tab-sent-empty")));
  auto *sent = rig.visible<EmptyState>(QStringLiteral("stock-transfers-tab-sent-empty"));
  EXPECT_EQ(sent->setup().title, QStringLiteral("No transfers in transit"));
  EXPECT_EQ(sent->setup().message, QStringLiteral("No sent transfers yet."));
}

// A language switched while the list is open, on a tab with a transfer and on an empty one: no English text is
// left where the list has a Bengali one, the tab names turn too, and the tab chosen stays chosen.
TEST_F(TransfersListTest, ALanguageSwitchTurnsTheOpenListBengali) {
  // The locale holds for the whole process. The destructor puts it back even when an ASSERT
  // returns early, so later tests don't run in Bengali.
  struct RestoreLocale {
    QLocale saved = QLocale();
    ~RestoreLocale() { setAppLocale(saved); }
  } restore;
  const struct {
    const char *state;
    int tab;
    const char *shown;
  } cases[] = {{"a draft", 0, "stock-transfer-card-"}, {"nothing in transit", 1, "stock-transfers-tab-sent-empty"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.state);
    // Sets up a rig with the same draft, opens the list in the given language on the case's tab,
    // and returns the texts on screen once they have settled. Sharing it among the three rigs
    // keeps their texts comparable.
    const auto opened = [&](StockOpsRig &on, bool bengali) {
      on.addBranchBatch(QStringLiteral("b1"), QStringLiteral("p1"), 8, QStringLiteral("brn_a"));
      on.serveBranches({{"brn_a", "Dhanmondi"}, {"brn_b", "Uttara"}});
      on.newTransfer({{QStringLiteral("b1"), QStringLiteral("p1"), 1}});
      on.router->go(QStringLiteral("/home/inventory/transfers"));
      auto *screen = on.show([&](QWidget *parent) { return new StockTransfersScreen(*on.container, on.router.get(), parent); }, {}, bengali);
      screen->tabs()->setCurrentIndex(c.tab);
      EXPECT_TRUE(on.settleUntil([&] { return !on.visibleNamed(QString::fromLatin1(c.shown)).isEmpty(); }));
      return test::settledTextsIn(on.window());
    };
    // Two lists opened in English and in Bengali give the reference texts. The third is opened in
    // English and switched while it is up.
    StockOpsRig english;
    const QSet<QString> englishTexts = opened(english, false);
    StockOpsRig bengali;
    const QSet<QString> bengaliTexts = opened(bengali, true);
    StockOpsRig switching;
    opened(switching, false);
    setAppLocale(localeOf(AppLanguage::bn));
    // A text counts as left over by comparison with both references, so one that reads the same in
    // both languages, such as a branch name, need not be reported.
    const QStringList left = test::englishLeftAfterSwitch(englishTexts, bengaliTexts, test::settledTextsIn(switching.window()));
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
    // A check on the comparison itself: given the English texts as the result of a switch, it must
    // report some. Otherwise an empty list above would prove nothing.
    EXPECT_FALSE(test::englishLeftAfterSwitch(englishTexts, bengaliTexts, englishTexts).isEmpty());
    auto *tabs = switching.window()->findChild<QTabBar *>(QStringLiteral("stock-transfers-tabs"));
    ASSERT_NE(tabs, nullptr);
    // The tab names were replaced by the switch, and that must not throw the user back to the
    // first tab.
    EXPECT_EQ(tabs->currentIndex(), c.tab);
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("পাঠানো"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("বাতিল"));
    // Back to English before the next case opens its lists.
    setAppLocale(localeOf(AppLanguage::en));
  }
}

}  // namespace tavro::stock_transfer_screens_test
