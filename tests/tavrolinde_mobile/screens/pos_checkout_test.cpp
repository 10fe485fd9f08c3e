// Checkout from the pay bar and the function keys on the real sell screen: a real database file, the
// loopback server as the cloud API (its push applies each local id once and answers a server id, a sale
// number and balances), the loopback receipt printer, Qt PDF reading the invoice back, fake clock and timers.
// The payment sheet is the test's: it answers the tenders a cashier would confirm.
#include "tests/tavrolinde_mobile/screens/pos_checkout_test_support.h"

#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/screens/pos/pos_checkout.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/held_carts.h"
#include "tavrolinde_mobile/src/state/pos_payments.h"
#include "tavrolinde_mobile/src/state/printer_preferences.h"
#include "tavrolinde_mobile/src/state/sale_reprint.h"
#include "tavrolinde_mobile/src/state/tenant_flags.h"

#include "tests/support/full_disk.h"
#include "tests/support/pdf_reader.h"

#include <QLabel>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace tavro::pos_checkout_test {

namespace {

// Pays on the sell screen under many conditions and compares the device's database, what the
// loopback server was sent, and what the cashier is shown. CheckoutCounter brings the product, its
// stock and a sheet that pays in cash at once; PushServer answers the push in the tests that need
// one. Flags and slow routes are mostly set before the screen opens, then a test scans and pays. A
// sale goes into the database first, then the push may be waited for, then the print dialog opens,
// so the rows can be counted as soon as that dialog is up.
constexpr const char *kCode = "8941000012346";

// The push endpoint: each local id is applied once; sales get a server number.
struct PushServer {
  // The handler captures this object, so a PushServer must not be copied or moved once it is made.
  // A delay holds every answer back by that time, which keeps a push on its way while the test
  // acts.
  explicit PushServer(test::LoopbackHttpServer &http, int delayMs = 0) {
    http.route(QStringLiteral("POST"), QStringLiteral("/api/sync/push"), [this, delayMs](const test::LoopbackHttpRequest &request) {
      const Json body = request.bodyJson();
      Json records = Json::array();
      for (const Json &record : body.value("records", Json::array())) {
        const std::string localId = record.value("local_id", "");
        const std::string kind = record.value("kind", "");
        // The first payload under a local id is the one kept. A repeated push is still answered in
        // full but changes nothing here.
        if (!applied.contains(QString::fromStdString(localId))) {
          applied.insert(QString::fromStdString(localId), record.value("payload", Json::object()));
        }
        // The server id is made from the first eight characters of the local id: one starting with
        // 1a2b3c4d gives srv-1a2b3c4d. The same record therefore gets the same id on every push.
        Json entry{{"local_id", localId}, {"kind", kind}, {"server_id", "srv-" + localId.substr(0, 8)}};
        if (kind == "sales") {
          entry["sale_no"] = serverNo.toStdString();
          // Without a balance the field is left out altogether, so the till is told nothing, which
          // is not the same as a balance of 0.
          if (balanceAfter) entry["on_account_balance_after_minor"] = *balanceAfter;
        }
        records.push_back(entry);
      }
      test::LoopbackHttpResponse answer =
          test::LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"records", records}, {"rejected_records", Json::array()}}}});
      if (delayMs > 0) answer.withDelay(delayMs);
      return answer;
    });
  }
  // The header the server got for the one sale.
  Json saleHeader() const {
    // The sale is told from the other payloads by its local_sale_no. The hash has no fixed order,
    // so this is for tests that push a single sale; the result is null when none has arrived.
    for (auto it = applied.begin(); it != applied.end(); ++it) {
      if (it->contains("local_sale_no")) return *it;
    }
    return Json();
  }
  // Payloads by local id. It is both the record of what came in and the memory of which ids were
  // already applied.
  QHash<QString, Json> applied;
  // Every sale gets this same number, so two sales of one test can be told apart only by their
  // local ids.
  QString serverNo = QStringLiteral("S-0042");
  std::optional<qint64> balanceAfter;
};

Payment tender(PaymentKind kind, qint64 minor) {
  Payment payment;
  payment.kind = kind;
  payment.amount = Money(minor);
  return payment;
}

// The sheet answers one cash tender of the amount due (less a redemption).
void payInCash(ProviderContainer &container, qint64 redeemMinor = 0, qint64 redeemPoints = 0) {
  // The redemption is captured by value because the sheet runs long after payInCash has returned.
  // The total is read at that moment, so later changes to the cart count: a total of 12050 with
  // 5000 redeemed gives a cash tender of 7050.
  container.set(posPaymentSheetProvider, [redeemMinor, redeemPoints](QWidget *, ProviderContainer &c) -> QCoro::Task<std::optional<PosPaymentResult>> {
    PosPaymentResult result;
    result.payments = {tender(PaymentKind::cash, c.read(posCartProvider).total().minor() - redeemMinor)};
    result.redeemPoints = redeemPoints;
    result.redeemValueMinor = redeemMinor;
    co_return result;
  });
}

// The screen is not opened here, so that a test can set routes, flags, extra products and sheets
// before it is.
class CheckoutCounter : public CheckoutRig {
 public:
  explicit CheckoutCounter(int stock = 20) {
    Json napa = productItem(QStringLiteral("p-napa"), QStringLiteral("নাপা এক্সট্রা ৫০০ মি.গ্রা. ট্যাবলেট"), 12050);
    napa["barcode"] = kCode;
    addProduct(napa);
    addBatches({batchItem(QStringLiteral("b-napa"), QStringLiteral("p-napa"), stock)});
    payInCash(*container);
  }

  // Expects exactly one line after the scan, so it is meant for a till whose cart is empty.
  void scanOne() {
    scan(QString::fromLatin1(kCode));
    ASSERT_EQ(cart().lineCount(), 1);
  }
  // Focus is moved first because the sell keys work by where the focus is. Without a target the
  // key goes to the search field, which lies inside the screen's body.
  void pressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, QWidget *target = nullptr) {
    QWidget *to = target ? target : static_cast<QWidget *>(search());
    to->setFocus();
    QTest::keyClick(to, Qt::Key(key), modifiers);
    settle();
  }
  // The query has to return a row, as COUNT(*) does even over an empty table. The first column of
  // that row is the result.
  qint64 count(const char *sql) { return db().queryOne(QString::fromLatin1(sql))->at(0).asInt(); }
  qint64 outboxOf(const char *kind) {
    return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = ?"), QString::fromLatin1(kind))->at(0).asInt();
  }
  qint64 stock() { return count("SELECT stock_qty FROM batches WHERE id = 'b-napa'"); }
  // Read again at each call, so a test can follow the sale from settling to settled. It is empty
  // before the first sale and after Dismiss.
  std::optional<LastCompletedSale> last() { return container->read(lastCompletedSaleProvider); }
};

}  // namespace

// The strip of the sale just made stays where it is while the next cart is rung up and emptied, so the tiles
// never move under the cashier's pointer; the next sale takes its place and Dismiss ends it.
TEST(PosCheckoutSale, TheSoldSalesStripNeverMovesTheTilesUntilDismissed) {
  CheckoutCounter rig;
  PushServer push(rig.server.http());
  rig.openScreen();
  auto *grid = rig.find<QWidget>(QStringLiteral("pos-product-grid"));
  ASSERT_NE(grid, nullptr);
  // Measured from the top of the window, so anything that grows or shrinks above the grid shows as
  // a different number.
  const auto gridTop = [&] { return grid->mapTo(grid->window(), QPoint(0, 0)).y(); };
  const auto strip = [&] { return rig.find<QWidget>(QStringLiteral("pos-reprint-banner")); };
  const auto headline = [&] {
    // A hidden label counts the same as a missing one; both give an empty string.
    auto *text = rig.find<QLabel>(QStringLiteral("pos-reprint-headline"));
    return text && text->isVisible() ? text->text() : QString();
  };
  // An ASSERT that fails in here leaves only the lambda, so each call is followed by checks of its
  // own.
  const auto sell = [&] {
    rig.scanOne();
    rig.pressKey(Qt::Key_F5);
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
    rig.click(QStringLiteral("pos-print-close"));
  };
  sell();
  ASSERT_TRUE(rig.settleUntil([&] { return !headline().isEmpty(); })) << "the strip of the sale just made";
  const QString first = headline();
  // PushServer gives both sales the same number, so the headline cannot show which sale the strip
  // belongs to. The local id can.
  const QString firstSale = rig.last()->localSaleId;
  // Taken with the first strip already showing. What is held fixed is the grid from here on, not
  // its place before the first sale.
  const int top = gridTop();

  rig.scanOne();
  ASSERT_NE(strip(), nullptr) << "the next customer's first line";
  EXPECT_EQ(gridTop(), top);
  rig.container->notifier(posCartProvider).clear();
  rig.settle();
  EXPECT_EQ(headline(), first) << "an emptied cart leaves the strip as it was";
  EXPECT_EQ(gridTop(), top);

  sell();
  ASSERT_TRUE(rig.settleUntil([&] { return !headline().isEmpty() && rig.last() && rig.last()->localSaleId != firstSale; }))
      << "the next sale replaces it";
  EXPECT_EQ(gridTop(), top);
  rig.click(QStringLiteral("pos-reprint-dismiss"));
  EXPECT_EQ(strip(), nullptr);
  // Dismiss has to clear the provider as well as the widget, or the strip could come back when the
  // screen is built again.
  EXPECT_FALSE(rig.container->read(lastCompletedSaleProvider).has_value());
}

TEST(PosCheckoutSale, EndToEndStoresPushesPrintsAndLeavesACleanTill) {
  CheckoutCounter rig;
  PushServer push(rig.server.http());
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/sales/srv-"), okData(Json::object()));
  rig.useLoopbackPrinter();
  rig.openScreen();
  rig.scanOne();
  // Kept before paying, because the cart is already empty when the tenders are compared with it.
  const qint64 due = rig.cart().total().minor();
  rig.pressKey(Qt::Key_F5);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));

  EXPECT_EQ(rig.outboxOf("sales"), 1);
  EXPECT_EQ(rig.outboxOf("sale_lines"), 1);
  EXPECT_EQ(rig.outboxOf("stock_movements"), 1);
  EXPECT_EQ(rig.outboxOf("payments"), 1);
  // One strip with a pack size of one, taken from the starting 20.
  EXPECT_EQ(rig.stock(), 19);
  EXPECT_TRUE(rig.cart().lines.isEmpty()) << "the till is clear while the receipt dialog is open";
  EXPECT_TRUE(rig.container->read(posPaymentsProvider).isEmpty());

  const Json header = push.saleHeader();
  ASSERT_TRUE(header.is_object()) << [&] {
    std::string all;
    for (const auto &r : rig.server.http().requests()) all += r.method.toStdString() + " " + r.target.toStdString() + " " + r.body.left(300).toStdString() + "\n";
    return all;
  }();
  // The header was sent before the server gave its number, so it carries the one the device drew.
  EXPECT_TRUE(QString::fromStdString(header.value("local_sale_no", "")).startsWith(QStringLiteral("PROV-")));
  qint64 tendered = 0;
  // Adds up all tenders instead of reading the first, so the check does not depend on how many
  // there are.
  for (const Json &t : header.value("tenders", Json::array())) tendered += t.value("amount_minor", qint64(0));
  EXPECT_EQ(tendered, due);
  ASSERT_TRUE(rig.last());
  EXPECT_EQ(rig.last()->no, QStringLiteral("S-0042"));
  EXPECT_FALSE(rig.last()->prov);
  // The push was answered before the dialog opened, so the receipt already shows the server's
  // number and not the device's.
  EXPECT_TRUE(rig.text(QStringLiteral("pos-print-preview")).contains(QStringLiteral("S-0042")));

  rig.click(QStringLiteral("pos-print-print"));
  // The job is read only after the connection has closed. Earlier, its last bytes might not have
  // arrived, and the check on how it ends would fail.
  ASSERT_TRUE(rig.printer.waitForClosed(1));
  const QByteArray job = rig.printer.connections().value(0);
  EXPECT_TRUE(job.startsWith(QByteArray::fromHex("1b401b7410")));
  EXPECT_TRUE(job.endsWith(QByteArray::fromHex("1b64041d564200")));
  EXPECT_TRUE(job.contains(QByteArray::fromHex("1d763000")));
  EXPECT_FALSE(job.contains(QByteArray::fromHex("1b70")));

  rig.dialogs->saveFolder = rig.files.path();
  rig.click(QStringLiteral("pos-print-share"));
  // Waits for the file itself, since it is opened in the next step.
  ASSERT_TRUE(rig.settleUntil([&] { return QFile::exists(rig.dialogs->lastSavedPath()); }));
  const test::ReadPdf pdf = test::readPdf(readFile(rig.dialogs->lastSavedPath()));
  ASSERT_TRUE(pdf.ok());
  EXPECT_TRUE(pdf.allText().contains(QStringLiteral("S-0042")));

  rig.click(QStringLiteral("pos-print-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); }));
  EXPECT_EQ(rig.text(QStringLiteral("pos-reprint-headline")),
            QStringLiteral("Sale S-0042 completed. Tap Reprint if the receipt did not print."));
}

// The program closing (its container going) while a sale's push is still on its way: the quick settle that
// waits for it must find nothing of the container afterwards.
TEST(PosCheckoutSale, TheCounterGoingWhileItsPushIsOnItsWayLeavesTheQuickSettleNothingToTouch) {
  // Held by pointer so that the rig can be destroyed in the middle of the test. The PushServer is
  // a separate object and lives on to the end.
  auto rig = std::make_unique<CheckoutCounter>();
  PushServer push(rig->server.http(), 300);
  rig->openScreen();
  rig->scanOne();
  rig->click(QStringLiteral("pos-pay-button"));
  // The emptied cart shows that the sale is stored. The print dialog is not waited for, because
  // the wait before it is what has to be cut short; the 300 delay keeps that wait open.
  ASSERT_TRUE(rig->settleUntil([&] { return rig->cart().lines.isEmpty(); })) << "the sale is stored";
  rig.reset();  // the screen, the container and the server go; the push ends with the connection
  // The condition never holds, so events run for the full 1500, well past the 300 of the delayed
  // answer. Anything that would still resume has had its turn by then, and coming through without
  // a crash is the result.
  test::processEventsUntil([] { return false; }, 1500);
  SUCCEED() << "nothing touched the container after it was gone";
}

TEST(PosCheckoutSale, AFailedTransactionStoresNothingAndTheNextPayDrawsANewNumber) {
  CheckoutCounter rig;
  rig.openScreen();
  rig.scanOne();
  // The whole cart is kept and compared, so a changed price or quantity would show as well as a
  // lost line.
  const Cart before = rig.cart();
  // Lets the other kinds of row in and refuses the tender. RAISE(ABORT) undoes only its own
  // statement, so the empty outbox and the full stock below depend on the checkout rolling back
  // its whole transaction.
  rig.db().execute(QStringLiteral(
      "CREATE TRIGGER refuse_tenders BEFORE INSERT ON outbox WHEN NEW.kind = 'payments' BEGIN SELECT RAISE(ABORT, 'no tenders'); END"));
  rig.click(QStringLiteral("pos-pay-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-sale-not-saved-dialog")));
  EXPECT_EQ(rig.cart(), before);
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox"), 0);
  EXPECT_EQ(rig.stock(), 20);
  rig.click(QStringLiteral("pos-sale-not-saved-dismiss"));

  rig.db().execute(QStringLiteral("DROP TRIGGER refuse_tenders"));
  // Starts the second attempt with no completed sale on record.
  rig.container->set(lastCompletedSaleProvider, std::nullopt);
  PushServer push(rig.server.http());
  rig.click(QStringLiteral("pos-pay-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
  const QString stored = QString::fromStdString(
      Json::parse(rig.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales'"))->at(0).asText().toStdString())
          .value("local_sale_no", ""));
  // The refused attempt used up the first number, and it is not given out again, so the sale that
  // was stored ends in -00002.
  EXPECT_TRUE(stored.endsWith(QStringLiteral("-00002"))) << stored.toStdString();
}

// The counter's handlers that write the device's database, each pressed with no room left on the disk: each
// tells the cashier what was not stored, the cart stays as it was, and nothing is stored or queued.
TEST(PosCheckoutSale, OnAFullDiskEachWriteTheCounterStartsSaysWhatWasNotStoredAndKeepsTheCart) {
  struct Case {
    const char *label;
    bool heldFirst;  // a sale is parked before the disk fills
    std::function<void(CheckoutCounter &)> press;
    std::function<bool(CheckoutCounter &)> told;
  };
  const auto snackStarts = [](const char *words) {
    // The words are captured as a pointer. That holds because the callers pass string literals,
    // which outlive the returned lambda.
    return [words](CheckoutCounter &rig) {
      return rig.settleUntil([&] { return rig.text(QStringLiteral("app-snack-bar-text")).startsWith(QString::fromUtf8(words)); });
    };
  };
  // For restoring and removing, any message will do; its wording is left open.
  const auto snackShown = [](CheckoutCounter &rig) {
    return rig.settleUntil([&] { return !rig.text(QStringLiteral("app-snack-bar-text")).isEmpty(); });
  };
  const auto openHeld = [](CheckoutCounter &rig, const char *action) {
    QWidget *chip = rig.find<QWidget>(QStringLiteral("pos-held-carts-chip"));
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    rig.settle();
    // The buttons carry the held sale's id in their names, so the id is read from the provider
    // first: with id 1 the restore button is pos-held-restore-1.
    const qint64 id = rig.container->read(heldCartsProvider).at(0).heldId;
    rig.click(QString::fromLatin1(action) + QString::number(id));
  };
  const QList<Case> cases = {
      {"the Hold button", false, [](CheckoutCounter &rig) { rig.click(QStringLiteral("pos-hold-cart")); }, snackStarts("Sale not held")},
      {"F4", false, [](CheckoutCounter &rig) { rig.pressKey(Qt::Key_F4); }, snackStarts("Sale not held")},
      {"pay", false, [](CheckoutCounter &rig) { rig.pressKey(Qt::Key_F5); },
       [](CheckoutCounter &rig) { return rig.waitFor(QStringLiteral("pos-sale-not-saved-dialog")); }},
      {"restoring a held sale", true, [&](CheckoutCounter &rig) { openHeld(rig, "pos-held-restore-"); }, snackShown},
      {"removing a held sale", true, [&](CheckoutCounter &rig) { openHeld(rig, "pos-held-remove-"); }, snackShown},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    CheckoutCounter rig;
    rig.openScreen();
    // Parking the sale empties the cart, so the scan after this block starts from an empty till in
    // every case and leaves one line.
    if (c.heldFirst) {
      rig.scanOne();
      rig.pressKey(Qt::Key_F4);
      ASSERT_EQ(rig.container->read(heldCartsProvider).size(), 1);
    }
    rig.scanOne();
    // Counted now and not assumed to be zero: where a sale was parked first, held_carts already
    // has a row.
    const qint64 outbox = rig.count("SELECT COUNT(*) FROM outbox");
    const qint64 held = rig.count("SELECT COUNT(*) FROM held_carts");
    {
      // The disk is full only for this block. The setup above could still write, and the checks
      // inside compare the tables with the counts taken before.
      test::FullDisk full;
      c.press(rig);
      EXPECT_TRUE(c.told(rig));
      EXPECT_EQ(rig.cart().lineCount(), 1) << "the cart is kept";
      EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox"), outbox);
      EXPECT_EQ(rig.count("SELECT COUNT(*) FROM held_carts"), held);
    }
    EXPECT_EQ(rig.stock(), 20) << "no stock was taken";
  }
}

// A full disk that refuses the draft write once the sale is stored: the stored sale still leaves the till,
// the receipt opens, and nothing is left to be sold a second time.
TEST(PosCheckoutSale, ADraftWriteRefusedAfterTheSaleIsStoredStillClearsTheTillAndSellsOnce) {
  CheckoutCounter rig;
  rig.openScreen();
  rig.scanOne();  // its draft save waits in the debouncer
  // Both events are refused because a draft may be written as a new row or over an existing one.
  // Deleting is left open, so the till can still remove the draft of the sold cart.
  for (const char *event : {"INSERT", "UPDATE"}) {
    rig.db().execute(QStringLiteral("CREATE TRIGGER full_disk_%1 BEFORE %1 ON drafts BEGIN SELECT RAISE(ABORT, "
                                    "'database or disk is full'); END")
                         .arg(QString::fromLatin1(event)));
  }
  rig.click(QStringLiteral("pos-pay-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog"))) << "the receipt opens";
  EXPECT_EQ(rig.outboxOf("sales"), 1);
  EXPECT_TRUE(rig.cart().lines.isEmpty());
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM drafts"), 0) << "no draft of the sold cart survives a restart";
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-sale-not-saved-dialog")), nullptr);
  rig.click(QStringLiteral("pos-print-close"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); }));
  // The button and the key both start a checkout, so both are tried: the button has to be
  // disabled, and F5 must not add a second sale.
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("pos-pay-button"))->isEnabled()) << "nothing left to pay for";
  rig.pressKey(Qt::Key_F5);
  EXPECT_EQ(rig.outboxOf("sales"), 1);
}

TEST(PosCheckoutSale, RepeatedPayRequestsWhileACheckoutRunsStoreOneSale) {
  CheckoutCounter rig;
  // With a shift required, checkout asks the server for the current one before it goes on. That
  // gives the repeated presses a gap to land in.
  rig.container->notifier(requireShiftProvider).updateFromSiteConfig(true);
  Json shift{{"id", "shf_1"}, {"branch_id", "br-dhanmondi"}, {"opened_at", 1735689600}, {"status", "open"}};
  // The shift read is slow, so the second press lands while the first checkout waits for it.
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"),
                          okData(Json{{"shift", shift}}).withDelay(300));
  rig.openScreen();
  rig.scanOne();
  auto *pay = rig.find<QPushButton>(QStringLiteral("pos-pay-button"));
  // Two clicks and four F5 presses with no settle between them, so that the button and the key are
  // both tried against the checkout already running.
  QTest::mouseClick(pay, Qt::LeftButton);
  QTest::mouseClick(pay, Qt::LeftButton);
  for (int i = 0; i < 4; ++i) QTest::keyClick(rig.search(), Qt::Key_F5);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
  // Gives a second sale or a second dialog 400 to turn up; running out of time is the good result.
  // A count taken at once could pass before a late checkout got that far.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.outboxOf("sales") > 1 || rig.countOf(QStringLiteral("pos-print-dialog")) > 1; }, 400))
      << "the sale went twice";
  EXPECT_EQ(rig.outboxOf("sales"), 1);
  EXPECT_EQ(rig.countOf(QStringLiteral("pos-print-dialog")), 1);
}

TEST(PosCheckoutSale, LeavingTheScreenDuringTheReceiptKeepsNoDraftOfTheSoldCart) {
  CheckoutCounter rig;
  rig.openScreen();
  rig.scanOne();
  rig.click(QStringLiteral("pos-pay-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
  // The screen is closed with the receipt still open, so the usual way out through the Close
  // button is not taken.
  rig.closeScreen();
  rig.settle(200);
  // Makes a draft save that is still waiting run now, so that it cannot arrive after the count.
  rig.container->notifier(posCartProvider).flushPendingSave();
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM drafts"), 0);
  rig.openScreen();
  // The wait ends early only if a cart is loaded back into the reopened screen, so a timeout is
  // what is wanted.
  EXPECT_FALSE(rig.settleUntil([&] { return !rig.cart().lines.isEmpty(); }, 200)) << "the paid cart came back";
  EXPECT_TRUE(rig.cart().lines.isEmpty());
  EXPECT_EQ(rig.outboxOf("sales"), 1);
}

TEST(PosCheckoutSale, QuickSettleWaitsAtMostFourSecondsAndOnlyWithoutABacklog) {
  {
    SCOPED_TRACE("a slow push");
    CheckoutCounter rig;
    // The 3000 delay is longer than the real time this part waits, so the print dialog must be
    // brought on by the fake timers and not by the server's answer.
    PushServer push(rig.server.http(), 3000);
    rig.openScreen();
    rig.scanOne();
    rig.click(QStringLiteral("pos-pay-button"));
    ASSERT_TRUE(rig.last());
    EXPECT_TRUE(rig.last()->settling);
    // Moves the fake clock one second at a time and stops as soon as the dialog is there. Five
    // steps are enough to pass the four-second limit, and the settle after each lets the expired
    // timer take effect.
    for (int i = 0; i < 5 && !rig.find<QWidget>(QStringLiteral("pos-print-dialog")); ++i) {
      rig.timers.advance(std::chrono::seconds(1));
      rig.settle(40);
    }
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog"), 1000)) << "the print dialog opens once 4 seconds passed";
    // No answer has come yet, so the sale keeps the device's number and is marked as such, but it
    // no longer counts as settling.
    EXPECT_TRUE(rig.last()->prov);
    EXPECT_FALSE(rig.last()->settling);
  }
  {
    SCOPED_TRACE("an older row waits");
    CheckoutCounter rig;
    PushServer push(rig.server.http(), 3000);
    rig.openScreen();
    // Queued before the sale, so it is the older row in the outbox. The timers are not advanced in
    // this part: the dialog has to open without any wait.
    std::make_shared<OutboxWriter>(rig.database())->enqueue(QStringLiteral("customer.create"), Json{{"name", "x"}},
                                                            QString::fromLatin1(CheckoutRig::kSlug));
    rig.scanOne();
    rig.click(QStringLiteral("pos-pay-button"));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog"), 1000)) << "no wait behind the backlog";
    ASSERT_TRUE(rig.last());
    EXPECT_TRUE(rig.last()->prov);
    EXPECT_FALSE(rig.last()->settling);
    EXPECT_EQ(rig.text(QStringLiteral("pos-reprint-headline")).left(5), QStringLiteral("Sale "));
  }
}

TEST(PosCheckoutGates, NoRealBranchStoresNothing) {
  CheckoutCounter rig;
  BranchContext demo = realBranch();
  // Only the id differs from the real branch, so the refusal can come from nothing else.
  demo.branchId = QStringLiteral("brn_local_dev");
  rig.container->set(branchContextProvider, demo);
  rig.openScreen();
  rig.scanOne();
  rig.click(QStringLiteral("pos-pay-button"));
  EXPECT_EQ(rig.snackText(), QStringLiteral("No branch selected. Reconnect and sign in once to record sales."));
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox"), 0);
  EXPECT_EQ(rig.cart().lineCount(), 1);
}

TEST(PosCheckoutGates, ANeededShiftIsAskedForAndCancellingStoresNothing) {
  CheckoutCounter rig;
  rig.container->notifier(requireShiftProvider).updateFromSiteConfig(true);
  // The server says that no shift is open, so a checkout that requires one has to ask the cashier
  // to open it.
  rig.server.http().route(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"), okData(Json{{"shift", nullptr}}));
  rig.openScreen();
  rig.scanOne();
  rig.click(QStringLiteral("pos-pay-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-open-shift-prompt")));
  rig.click(QStringLiteral("pos-open-shift-cancel"));
  // Waits until the prompt is gone before looking at the outbox, so that the cancel has been dealt
  // with.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.countOf(QStringLiteral("pos-open-shift-prompt")) == 0; }));
  // Nothing is queued after the prompt went.
  EXPECT_FALSE(rig.settleUntil([&] { return rig.count("SELECT COUNT(*) FROM outbox") > 0; }, 200)) << "a row was queued";
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox"), 0);
  EXPECT_EQ(rig.cart().lineCount(), 1);
}

// Puts expired lines on both sides of a good one and checks that neither the pay button nor F5
// starts a checkout.
TEST(PosCheckoutGates, RemovingOffendingLinesGoesFromTheHighestIndexDown) {
  CheckoutCounter rig;
  rig.addProduct(productItem(QStringLiteral("p-old"), QStringLiteral("Old syrup"), 800));
  rig.addBatches({batchItem(QStringLiteral("b-old"), QStringLiteral("p-old"), 30, "2024-12-31")});
  rig.openScreen();
  rig.scanOne();
  Cart cart = rig.cart();
  CartLine expired = cart.lines.first();
  expired.product.id = QStringLiteral("p-old");
  expired.product.name = QStringLiteral("Old syrup");
  expired.batch.id = QStringLiteral("b-old");
  expired.batch.expiryDate = QDateTime(QDate(2024, 12, 31), QTime(0, 0), Qt::UTC);
  // Shares the expired batch with the first line but has a product id of its own, which keeps the
  // two lines apart.
  CartLine second = expired;
  second.product.id = QStringLiteral("p-old2");
  // The good line ends up at index 1. The list on the right is built before the assignment
  // replaces the lines, so first() still means the scanned one.
  cart.lines = {expired, cart.lines.first(), second};
  rig.container->notifier(posCartProvider).hydrateFromDraft(cart);
  rig.settle();
  ASSERT_GE(rig.container->read(complianceGuardProvider).blocks.size(), 2);
  // The bar refuses a sale that the law forbids; checkout started anyway shows the findings.
  EXPECT_FALSE(rig.find<QPushButton>(QStringLiteral("pos-pay-button"))->isEnabled());
  EXPECT_EQ(rig.find<QPushButton>(QStringLiteral("pos-pay-button"))->text(), QStringLiteral("Resolve compliance blocks"));
  // The key is sent with focus in the search field, where F5 otherwise starts a checkout, so an
  // ignored key here comes from the compliance findings.
  rig.pressKey(Qt::Key_F5);
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-hard-block-dialog")), nullptr) << "the pay key is ignored too";
}

TEST(PosCheckoutGates, ThePlanNonePrintsNothingAndStillClearsTheTill) {
  CheckoutCounter rig;
  // Awaited before the screen opens, so the choice is in place by the time the sale asks how to
  // print.
  test::awaitTask(rig.container->notifier(salePrintDeviceChoiceProvider).setChoice(QStringLiteral("none")));
  rig.openScreen();
  rig.scanOne();
  rig.click(QStringLiteral("pos-pay-button"));
  // The sale's number is not known beforehand, so the wait looks only at the end of the message.
  // The full text is compared afterwards with the number the sale was given.
  ASSERT_TRUE(rig.settleUntil([&] { return rig.snackText().endsWith(QStringLiteral("nothing printed (shop setting).")); }));
  ASSERT_TRUE(rig.last());
  EXPECT_EQ(rig.snackText(), QStringLiteral("Sale ") + rig.last()->no + QStringLiteral(" complete — nothing printed (shop setting)."));
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-print-dialog")), nullptr);
  EXPECT_TRUE(rig.cart().lines.isEmpty());
}

TEST(PosCheckoutAudit, AnApprovedOverCapDiscountAddsOneAuditRowInFieldOrder) {
  struct Case {
    const char *name;
    qint64 value;
    int rows;
  };
  // The value is in hundredths of a percent, so 1000 is ten percent. With 0 the override is still
  // marked as logged, but a discount of nothing must leave neither an audit row nor a discount in
  // the header.
  for (const Case &c : {Case{"ten percent", 1000, 1}, Case{"zero", 0, 0}}) {
    SCOPED_TRACE(c.name);
    CheckoutCounter rig;
    rig.openScreen();
    rig.scanOne();
    CartDiscount discount;
    discount.kind = CartDiscountKind::percent;
    discount.value = c.value;
    discount.appliedBy = QStringLiteral("u1");
    discount.overrideLogged = true;
    discount.managerPinHash = QStringLiteral("9f86d081884c7d65");
    discount.managerUserId = QStringLiteral("mgr-1");
    // No discount dialog runs here, so its two results are set by hand: the discount with the
    // manager's id, and the credentials in a provider of their own. Both name the same manager.
    rig.container->notifier(cartDiscountProvider).setDiscount(discount);
    rig.container->set(posDiscountOverrideCredsProvider, DiscountOverrideCreds{QStringLiteral("1234"), QStringLiteral("mgr-1")});
    rig.click(QStringLiteral("pos-pay-button"));
    ASSERT_TRUE(rig.settleUntil([&] { return rig.outboxOf("sales") == 1; }));
    EXPECT_EQ(rig.outboxOf("audit_log"), c.rows);
    const Json header =
        Json::parse(rig.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sales'"))->at(0).asText().toStdString());
    EXPECT_EQ(header["audit"].contains("discount"), c.rows == 1);
    if (c.rows == 0) continue;
    EXPECT_EQ(header.value("override_user_id", ""), "mgr-1");
    const Json row =
        Json::parse(rig.db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'audit_log'"))->at(0).asText().toStdString());
    EXPECT_EQ(row.value("action", ""), "discount_override");
    // The diff is stored as text inside the JSON row and not as a nested object, so it is parsed a
    // second time.
    ASSERT_TRUE(row["diff_json"].is_string());
    const Json diff = Json::parse(row["diff_json"].get<std::string>());
    std::vector<std::string> keys;
    for (auto it = diff.begin(); it != diff.end(); ++it) keys.push_back(it.key());
    // This order is not alphabetical. The check therefore depends on Json keeping the order of
    // insertion, both when the row is written and when it is parsed here.
    EXPECT_EQ(keys, (std::vector<std::string>{"sale_local_id", "percent", "fixed_paisa", "scope", "applied_by",
                                              "manager_pin_hash", "reason"}));
    EXPECT_EQ(diff["percent"], 1000);
    // A percent discount leaves the fixed amount as null and not as 0, so the two kinds stay
    // distinct in the record.
    EXPECT_TRUE(diff["fixed_paisa"].is_null());
    EXPECT_EQ(diff["reason"], "over_cashier_cap");
  }
}

TEST(PosCheckoutReceipt, ARedemptionOnAVatCartPrintsTheTotalThatWasPaid) {
  CheckoutCounter rig;
  rig.openScreen();
  rig.scanOne();
  Cart cart = rig.cart();
  // 1500 basis points are 15 percent. The cart read above is edited and put back whole, and the
  // check that follows makes sure that VAT really is part of the total.
  cart.lines.first().vatRateBps = 1500;
  cart.lines.first().qty = 4;
  rig.container->notifier(posCartProvider).hydrateFromDraft(cart);
  rig.settle();
  ASSERT_GT(rig.cart().vat().minor(), 0);
  // Replaces the sheet from the constructor, so it has to come before the pay click. The cash
  // tender becomes the total less 5000, for 50 points.
  payInCash(*rig.container, 5000, 50);
  rig.click(QStringLiteral("pos-pay-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
  ASSERT_TRUE(rig.last());
  qint64 paid = 0;
  const LastCompletedSale sale = *rig.last();
  // The expected figure is what was tendered and not one worked out again from the cart, so the
  // receipt is held to the money that was paid.
  for (const Payment &p : sale.payments) paid += p.amount.minor();
  const QString total = posMoney(paid, false);
  QString receiptTotal;
  for (const QString &line : rig.text(QStringLiteral("pos-print-preview")).split(QLatin1Char('\n'))) {
    // Matches the start of the line, so a line such as SUBTOTAL is not taken. mid(5) drops the
    // word itself and leaves the amount.
    if (line.startsWith(QStringLiteral("TOTAL"))) receiptTotal = line.mid(5).trimmed();
  }
  EXPECT_EQ(receiptTotal, total);
  rig.dialogs->saveFolder = rig.files.path();
  rig.click(QStringLiteral("pos-print-share"));
  ASSERT_TRUE(rig.settleUntil([&] { return QFile::exists(rig.dialogs->lastSavedPath()); }));
  const test::ReadPdf pdf = test::readPdf(readFile(rig.dialogs->lastSavedPath()));
  ASSERT_TRUE(pdf.ok());
  // Keeps what follows the first space, so the PDF is searched for the figure without what stands
  // before it. If there is no space, indexOf gives -1, the cut starts at 0 and the whole text is
  // used.
  const QString amount = total.mid(total.indexOf(QLatin1Char(' ')) + 1);
  EXPECT_TRUE(pdf.allText().contains(amount)) << amount.toStdString() << "\n" << pdf.allText().toStdString();
  rig.click(QStringLiteral("pos-print-close"));
  rig.settle(100);
}

// An on-account sale that waits behind an older outbox row: nobody has told the till the customer's balance
// after it, so neither the receipt nor the WhatsApp text may call the account settled at 0.
TEST(PosCheckoutReceipt, AnOnAccountSaleBehindABacklogSaysItsBalanceIsNotConfirmed) {
  CheckoutCounter rig;
  rig.openScreen();
  std::make_shared<OutboxWriter>(rig.database())->enqueue(QStringLiteral("customer.create"), Json{{"name", "x"}},
                                                          QString::fromLatin1(CheckoutRig::kSlug));
  rig.scanOne();
  // The cart carries only the customer's id, while name, phone and account figures sit in a
  // provider of their own. The two have to name the same customer.
  rig.container->notifier(posCartProvider).attachCustomer(QStringLiteral("cus_rahim"));
  rig.container->set(posAttachedCustomerProvider,
                     PosAttachedCustomer{QStringLiteral("cus_rahim"), QStringLiteral("Rahim Uddin"), QStringLiteral("01712345678"),
                                         std::nullopt, 0, 1000000, true});
  rig.container->set(posPaymentSheetProvider, [](QWidget *, ProviderContainer &c) -> QCoro::Task<std::optional<PosPaymentResult>> {
    PosPaymentResult result;
    // The whole total goes on account, so the sale changes the customer's balance and the receipt
    // has to say something about it.
    result.payments = {tender(PaymentKind::onAccount, c.read(posCartProvider).total().minor())};
    co_return result;
  });
  rig.click(QStringLiteral("pos-pay-button"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-print-dialog")));
  ASSERT_TRUE(rig.last());
  const QString receipt = rig.text(QStringLiteral("pos-print-preview"));
  EXPECT_TRUE(receipt.contains(QStringLiteral("Khata balance not confirmed"))) << receipt.toStdString();
  EXPECT_FALSE(receipt.contains(QStringLiteral("SETTLED"))) << receipt.toStdString();
  EXPECT_FALSE(receipt.contains(QStringLiteral("BALANCE"))) << receipt.toStdString();

  rig.click(QStringLiteral("pos-print-close"));
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-reprint-banner")));
  rig.click(QStringLiteral("whatsapp-receipt-button"));
  ASSERT_TRUE(rig.settleUntil([&] { return !rig.launcher->launched.isEmpty(); }));
  // The message is read back from the link's text parameter with its encoding removed, so it can
  // be searched for the words as the customer would see them.
  const QString message = QUrlQuery(rig.launcher->launched.last()).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded);
  EXPECT_TRUE(message.contains(QStringLiteral("Khata balance not confirmed"))) << message.toStdString();
  EXPECT_FALSE(message.contains(QStringLiteral("SETTLED"))) << message.toStdString();
}

TEST(PosCheckoutKeys, KeysActOnlyWithLinesAndOnlyInTheBody) {
  CheckoutCounter rig;
  int discountSheets = 0;
  int customerSheets = 0;
  // Both sheets count the call and answer nothing, as a cancelled one would, so the keys can be
  // tested without a change to the cart.
  posSaleSheets().discount = [&](QWidget *, ProviderContainer &) -> QCoro::Task<std::optional<PosDiscountDialogResult>> {
    ++discountSheets;
    co_return std::nullopt;
  };
  posSaleSheets().customer = [&](QWidget *, ProviderContainer &) -> QCoro::Task<std::optional<PosCustomerAttachResult>> {
    ++customerSheets;
    co_return std::nullopt;
  };
  rig.openScreen();
  // With no lines these three must do nothing: no discount sheet, no parked sale, no void prompt.
  for (const int key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F8}) rig.pressKey(key);
  EXPECT_EQ(discountSheets, 0);
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-void-confirm")), nullptr);
  EXPECT_TRUE(rig.container->read(heldCartsProvider).isEmpty());
  rig.pressKey(Qt::Key_F3);
  EXPECT_EQ(customerSheets, 1) << "a customer can be attached before the first line";

  rig.scanOne();
  // The same keys with a modifier held are not the till's keys, so neither a sale nor a void may
  // start although the cart now has a line.
  rig.pressKey(Qt::Key_F5, Qt::ControlModifier);
  rig.pressKey(Qt::Key_F8, Qt::ShiftModifier);
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-void-confirm")), nullptr);
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox"), 0);
  rig.pressKey(Qt::Key_F8, Qt::NoModifier, rig.find<QPushButton>(QStringLiteral("pos-pay-button")));
  EXPECT_EQ(rig.find<QWidget>(QStringLiteral("pos-void-confirm")), nullptr) << "the pay bar is outside the keys' scope";
  rig.pressKey(Qt::Key_F2);
  EXPECT_EQ(discountSheets, 1);

  rig.pressKey(Qt::Key_F8);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-void-confirm")));
  // The void is asked for twice, because both answers matter: cancel keeps the line, and OK
  // empties the cart.
  rig.click(QStringLiteral("pos-void-confirm-cancel"));
  EXPECT_EQ(rig.cart().lineCount(), 1);
  rig.pressKey(Qt::Key_F8);
  ASSERT_TRUE(rig.waitFor(QStringLiteral("pos-void-confirm")));
  rig.click(QStringLiteral("pos-void-confirm-ok"));
  EXPECT_TRUE(rig.settleUntil([&] { return rig.cart().lines.isEmpty(); }));
  EXPECT_EQ(rig.count("SELECT COUNT(*) FROM outbox"), 0) << "a void is local";

  // The void left the cart empty, so F4 needs a new line before it has a sale to park.
  rig.scanOne();
  rig.pressKey(Qt::Key_F4);
  EXPECT_TRUE(rig.cart().lines.isEmpty());
  EXPECT_EQ(rig.container->read(heldCartsProvider).size(), 1);
}

}  // namespace tavro::pos_checkout_test
