// Renders the stock take and transfer screens in English and Bengali, light and dark, to PNG files under
// <build>/gallery: the takes list full, empty and failed, a new take with its branch picker, a take being
// counted with variances and a finalized one, the transfers list, a transfer in each of its four states, a
// new transfer with a line over its stock, and the devices picker.
#include "tavrolinde_mobile/src/screens/inventory/stock_take_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_take_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_takes_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_detail_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_new_screen_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_unit_picker_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_transfers_screen_p.h"
#include "tavrolinde_shared/src/widgets/modal_overlay.h"
#include "tests/tavrolinde_mobile/screens/stock_operations/stock_operations_test_support.h"

#include <QComboBox>
#include <QTabBar>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace tavro::stock_operations_gallery_test {

using stock_operations_test::StockOpsRig;

// A pharmacy with long Bengali names, two branches, batches and devices.
void seedShop(StockOpsRig &rig) {
  // Prices are in hundredths, whatever the digit grouping suggests: 1'250'000 is 12,500.00 and
  // 98'000'00 is 98,000.00.
  rig.addProduct(QStringLiteral("g1"), QStringLiteral("নাপা এক্সটেন্ড ৬৬৫ মিগ্রা ট্যাবলেট (Napa Extend 665 mg)"), {{"selling_price_minor", 1'250'000}});
  rig.addProduct(QStringLiteral("g2"), QStringLiteral("Seclo 20 mg capsule — strip of 14"), {{"selling_price_minor", 98'000'00}});
  // A serialized product has its stock as single devices, so it gets the two units below instead
  // of a batch.
  rig.addProduct(QStringLiteral("ph"), QStringLiteral("Samsung Galaxy A15 5G 8/256 GB"), {{"inventory_mode", "serialized"}});
  rig.addBranchBatch(QStringLiteral("lot_a1"), QStringLiteral("g1"), 1200, QStringLiteral("brn_a"));
  rig.addBranchBatch(QStringLiteral("lot_a2"), QStringLiteral("g2"), 340, QStringLiteral("brn_a"), QStringLiteral("2027-11-30"));
  // Product p1 is not added here, so this lot relies on the rig already having it.
  rig.addBranchBatch(QStringLiteral("lot_a3"), QStringLiteral("p1"), 15, QStringLiteral("brn_a"), QStringLiteral("2028-02-29"));
  rig.addDevice(QStringLiteral("u1"), QStringLiteral("ph"), QStringLiteral("356938035643809"));
  rig.addDevice(QStringLiteral("u2"), QStringLiteral("ph"), QStringLiteral("356938035643817"));
  // Only u1 gets a variant and a condition, so the pictures with devices can show a fully
  // described unit beside a bare one.
  rig.db().execute(QStringLiteral("UPDATE product_units SET variant_label = 'Blue · 8/256', condition_grade = 'like_new' WHERE id = 'u1'"));
  rig.serveBranches({{"brn_a", "ধানমন্ডি প্রধান শাখা (Dhanmondi main)"}, {"brn_b", "Uttara Sector 7"}}, QStringLiteral("House 12, Road 5, Dhanmondi, Dhaka"));
  // The bound branch repeats the name and address served above, so a page draws the same text
  // whichever of the two it reads. Change them together.
  rig.bindNamedBranch(QStringLiteral("brn_a"), QStringLiteral("ধানমন্ডি প্রধান শাখা (Dhanmondi main)"), QStringLiteral("House 12, Road 5, Dhanmondi, Dhaka"));
}

// A take or transfer is made with a random local id, whose first eight characters a page without the server's
// number shows: each is given the next of a fixed series instead, its lines and queued rows with it, so that
// two runs draw the same pages.
QString pinLocalId(StockOpsRig &rig, const QString &id) {
  // Each table that refers to a take or transfer by local id belongs here, as a row left with the
  // old id would lose its document. All five are updated for either kind; the statements for the
  // other kind simply match no rows.
  static const char *const kReferences[][2] = {{"stock_takes", "local_id"},
                                               {"stock_take_items", "stock_take_local_id"},
                                               {"stock_transfers", "local_id"},
                                               {"stock_transfer_items", "transfer_local_id"},
                                               {"stock_transfer_unit_items", "transfer_local_id"}};
  // The document being pinned is already counted, so the first in a fresh database gets 1. Takes
  // and transfers share the count and so cannot get the same number. Pin each document before
  // making the next: two made first and pinned afterwards would both get the number 2.
  const qint64 made = rig.db().queryOne(QStringLiteral("SELECT (SELECT COUNT(*) FROM stock_takes) + (SELECT COUNT(*) FROM stock_transfers)"))->at(0).asInt();
  // The number is padded to three digits, so document 2 becomes
  // 5a11e002-0000-4000-8000-000000000000 and a page shows 5a11e002.
  const QString pinned = QStringLiteral("5a11e%1-0000-4000-8000-000000000000").arg(made, 3, 10, QLatin1Char('0'));
  // Table and column names cannot be bound as parameters, so they are put into the text from the
  // fixed list above, while the two ids are bound.
  for (const auto &reference : kReferences) {
    rig.db().execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(QLatin1String(reference[0]), QLatin1String(reference[1])), pinned, id);
  }
  // The queue is changed by replacement inside the text, not by equality, because the id can be
  // part of a longer key or of the JSON payload. The eight placeholders take the old and new id in
  // turn, one pair for each column.
  rig.db().execute(QStringLiteral("UPDATE outbox SET local_id = replace(local_id, ?, ?), record_key = replace(record_key, ?, ?),"
                                  " after_key = replace(after_key, ?, ?), payload_json = replace(payload_json, ?, ?)"),
                   id, pinned, id, pinned, id, pinned, id, pinned);
  return pinned;
}
// The returned copy still holds the random id after the rows are renamed, so it is corrected here.
// Callers use it in WHERE clauses, which would otherwise match nothing.
StockTake pinnedTake(StockOpsRig &rig) {
  StockTake take = rig.newTake();
  take.localId = pinLocalId(rig, take.localId);
  return take;
}

// Draws one picture name in four variants, two languages by two brightnesses. The order matters:
// before() runs ahead of make(), so it can prepare rows and store an id that make() reads, while
// after() works on the page once shown. A failed ASSERT leaves only this function, skipping the
// remaining variants of this name while the calling test goes on to its next picture.
template <class Make>
void shootEach(const QString &name, Make make, QSize size = {900, 800}, const std::function<void(StockOpsRig &)> &before = {},
               const std::function<void(StockOpsRig &, QWidget *)> &after = {}) {
  for (const bool bn : {false, true}) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
      // A new rig for each variant keeps changes such as a renamed table from reaching the next
      // one, and restarts the numbering of pinned ids, so the four pictures show the same
      // references.
      StockOpsRig rig;
      seedShop(rig);
      if (before) before(rig);
      rig.router->go(QStringLiteral("/home/inventory"));
      QWidget *page = rig.show([&](QWidget *parent) { return make(rig, parent); }, size, bn, brightness);
      // The page gets time to load before after() starts clicking; steps that open something
      // further wait for it themselves.
      rig.settle(300);
      if (after) after(rig, page);
      ASSERT_TRUE(rig.shoot(name, bn, brightness)) << name.toStdString();
    }
  }
}

TEST(StockOperationsGallery, RendersTheStockTakeScreens) {
  const auto takesList = [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakesScreen(*rig.container, rig.router.get(), parent); };
  shootEach(QStringLiteral("stock-takes-list"), takesList, {900, 800}, [](StockOpsRig &rig) {
    pinnedTake(rig);
    // The first take keeps its pinned reference, 5a11e001, and the second is given a server
    // number, so the list shows both ways of naming a take.
    const StockTake second = pinnedTake(rig);
    rig.db().execute(QStringLiteral("UPDATE stock_takes SET stock_take_no = 'ST-2026-00042' WHERE local_id = ?"), second.localId);
  });
  // The seeding makes no takes, so the list is empty without any preparation.
  shootEach(QStringLiteral("stock-takes-list-empty"), takesList);
  // The table is renamed before the page exists, so its very first read fails. Nothing has to be
  // renamed back, as the rig is dropped after the picture.
  shootEach(QStringLiteral("stock-takes-list-failed"), takesList, {900, 800},
            [](StockOpsRig &rig) { rig.db().execute(QStringLiteral("ALTER TABLE stock_takes RENAME TO stock_takes_hidden")); });
  shootEach(QStringLiteral("stock-takes-list-finalized"), takesList, {900, 800},
            [](StockOpsRig &rig) {
              const StockTake take = pinnedTake(rig);
              // Writing the status and total directly gives a chosen figure without counting or a
              // PIN. The amount is in paisa, so -1234550 stands for a shortage of 12,345.50; the
              // second take below has a total of exactly zero.
              rig.db().execute(QStringLiteral("UPDATE stock_takes SET status = 'finalized', total_variance_paisa = -1234550 WHERE local_id = ?"), take.localId);
              const StockTake even = pinnedTake(rig);
              rig.db().execute(QStringLiteral("UPDATE stock_takes SET status = 'finalized', total_variance_paisa = 0 WHERE local_id = ?"), even.localId);
            },
            [](StockOpsRig &rig, QWidget *page) {
              // The cast relies on takesList having built this page. The finalized takes are on
              // the second tab, which has to be chosen and given time to draw.
              static_cast<StockTakesScreen *>(page)->tabs()->setCurrentIndex(1);
              rig.settle(200);
            });
  // The hint is waited for so that the picture shows the form with its branch filled in.
  shootEach(QStringLiteral("stock-take-new"), [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakeNewScreen(*rig.container, rig.router.get(), parent); },
            {700, 700}, {}, [](StockOpsRig &rig, QWidget *) { rig.waitFor(QStringLiteral("stock-take-branch-hint")); });
  shootEach(QStringLiteral("stock-take-new-branch-sheet"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakeNewScreen(*rig.container, rig.router.get(), parent); }, {1000, 700}, {},
            [](StockOpsRig &rig, QWidget *) {
              rig.waitFor(QStringLiteral("stock-take-branch-hint"));
              rig.click(QStringLiteral("stock-take-branch-tile"));
              // Waiting for the second branch's option, not just for the sheet, makes sure the
              // list of branches has been drawn.
              rig.waitFor(QStringLiteral("stock-take-branch-option-brn_b"));
            });
  // The same sheet by the keyboard: Tab on the second branch's card, its ring drawn.
  shootEach(QStringLiteral("stock-take-new-branch-sheet-keys"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakeNewScreen(*rig.container, rig.router.get(), parent); }, {1000, 700}, {},
            [](StockOpsRig &rig, QWidget *) {
              rig.waitFor(QStringLiteral("stock-take-branch-hint"));
              rig.click(QStringLiteral("stock-take-branch-tile"));
              rig.waitFor(QStringLiteral("stock-take-branch-option-brn_b"));
              const QString card = QStringLiteral("stock-take-branch-option-brn_b");
              // Tells whether a widget lies within a visible overlay. A null widget, as when
              // nothing has the focus, counts as outside.
              const auto inSheet = [&](QWidget *widget) {
                for (ModalOverlay *overlay : rig.window()->findChildren<ModalOverlay *>()) {
                  if (widget && overlay->isVisible() && overlay->isAncestorOf(widget)) return true;
                }
                return false;
              };
              // Tab is pressed until the card has the focus, with 30 presses as the limit, so a
              // focus chain that misses the card ends in the assertion below instead of an endless
              // loop.
              for (int i = 0; i < 30 && !(QApplication::focusWidget() && QApplication::focusWidget()->objectName() == card); ++i) {
                // Without a focused widget the key goes to the window, which lets the first Tab
                // bring the focus in.
                QWidget *from = QApplication::focusWidget() ? QApplication::focusWidget() : rig.window();
                QTest::keyClick(from, Qt::Key_Tab);
                // The sheet keeps the focus inside it: a Tab that left it is brought back on the next turn.
                rig.settleUntil([&] { return inSheet(QApplication::focusWidget()); });
              }
              ASSERT_EQ(QApplication::focusWidget(), rig.visible(card)) << "Tab never reached the card";
            });
  // Shared by the pictures of a single take: the before step stores the id of the take it made,
  // and the make step, which runs later, reads it through the reference. Each variant overwrites
  // it, as its database is new.
  QString takeId;
  shootEach(QStringLiteral("stock-take-counting"),
            [&takeId](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakeDetailScreen(*rig.container, rig.router.get(), takeId, parent); },
            {900, 800},
            [&takeId](StockOpsRig &rig) {
              takeId = pinnedTake(rig).localId;
              auto actions = rig.container->read(stockTakeActionsControllerProvider);
              // Counting 1185 of 1200 gives a variance of -15, and 340 of 340 on the next line
              // gives none. The third seeded lot is left uncounted, so the page shows the three
              // cases together.
              EXPECT_TRUE(test::awaitTask(actions->updateCount(QStringLiteral("lot_a1"), 1185, takeId)).isOk());
              EXPECT_TRUE(test::awaitTask(actions->updateCount(QStringLiteral("lot_a2"), 340, takeId)).isOk());
            });
  // Loose goods counted in kilograms beside pieces.
  shootEach(QStringLiteral("stock-take-counting-weighed"),
            [&takeId](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakeDetailScreen(*rig.container, rig.router.get(), takeId, parent); },
            {900, 800},
            [&takeId](StockOpsRig &rig) {
              rig.addProduct(QStringLiteral("tom"), QStringLiteral("Tomatoes (loose)"));
              rig.db().execute(QStringLiteral("UPDATE products SET sold_by = 'weight', weight_uom = 'kg', price_per_uom_minor = 12000 WHERE id = 'tom'"));
              // The loose lot is added before the take is made, so that the take can include it.
              rig.addBatch(QStringLiteral("lot_tom"), QStringLiteral("tom"), 46787);
              takeId = pinnedTake(rig).localId;
              auto actions = rig.container->read(stockTakeActionsControllerProvider);
              // 46500 against 46787 is a variance of -287 on the weighed lot, drawn beside the -15
              // of the lot counted in pieces.
              EXPECT_TRUE(test::awaitTask(actions->updateCount(QStringLiteral("lot_tom"), 46500, takeId)).isOk());
              EXPECT_TRUE(test::awaitTask(actions->updateCount(QStringLiteral("lot_a1"), 1185, takeId)).isOk());
            });
  shootEach(QStringLiteral("stock-take-finalize-pin"),
            [&takeId](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakeDetailScreen(*rig.container, rig.router.get(), takeId, parent); },
            {1000, 800}, [&takeId](StockOpsRig &rig) { takeId = pinnedTake(rig).localId; },
            [](StockOpsRig &rig, QWidget *) {
              rig.click(QStringLiteral("stock-take-finalize-button"));
              rig.waitFor(QStringLiteral("stock-take-pin-field"));
              // The field has to be on screen before this line, since visible() gives a null
              // pointer for a widget that is not there. The digits are typed so that the picture
              // shows a filled field.
              QTest::keyClicks(rig.visible(QStringLiteral("stock-take-pin-field")), QStringLiteral("1234"));
            });
  shootEach(QStringLiteral("stock-take-finalized"),
            [&takeId](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTakeDetailScreen(*rig.container, rig.router.get(), takeId, parent); },
            {900, 800}, [&takeId](StockOpsRig &rig) {
              takeId = pinnedTake(rig).localId;
              auto actions = rig.container->read(stockTakeActionsControllerProvider);
              // 1210 against 1200 is a surplus of 10, where the counting pictures have a shortage.
              EXPECT_TRUE(test::awaitTask(actions->updateCount(QStringLiteral("lot_a1"), 1210, takeId)).isOk());
              // Finalized through the controller and not by SQL, so the figures on the page come
              // from the app's own step. The count has to be stored first, as it belongs to what
              // is being finalized.
              EXPECT_TRUE(test::awaitTask(actions->finalize(takeId, QStringLiteral("1234"))).isOk());
            });
}

TEST(StockOperationsGallery, RendersTheTransferScreens) {
  // Makes a transfer of two lots, with both seeded devices if asked, and returns its pinned id.
  // The status is written straight into the row, so sent, received and cancelled need none of the
  // steps that normally lead there.
  const auto make = [](StockOpsRig &rig, const QString &status, bool devices) {
    QList<StockTransferDraftUnit> units;
    if (devices) units = {{QStringLiteral("u1"), QStringLiteral("ph")}, {QStringLiteral("u2"), QStringLiteral("ph")}};
    const StockTransfer transfer = rig.newTransfer({{QStringLiteral("lot_a1"), QStringLiteral("g1"), 120}, {QStringLiteral("lot_a2"), QStringLiteral("g2"), 24}}, units);
    rig.db().execute(QStringLiteral("UPDATE stock_transfers SET status = ?, notes = 'Eid rush — kiosk restock before Friday' WHERE local_id = ?"), status, transfer.localId);
    // Pinning comes last because the update above still finds the row by the id it was made with.
    return pinLocalId(rig, transfer.localId);
  };
  shootEach(QStringLiteral("stock-transfers-list"), [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransfersScreen(*rig.container, rig.router.get(), parent); },
            {900, 800}, [&](StockOpsRig &rig) {
              // Two drafts, one with devices and one without, so that the list shows both kinds of
              // card.
              make(rig, QStringLiteral("draft"), true);
              make(rig, QStringLiteral("draft"), false);
            });
  // A transfer Uttara's device sent here, as the server lists it: on this branch's Sent tab with its number,
  // ready to be received here.
  shootEach(QStringLiteral("stock-transfers-list-arrived"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransfersScreen(*rig.container, rig.router.get(), parent); },
            {900, 800},
            [](StockOpsRig &rig) {
              // The id follows the pattern of the pinned ones with the number 900, far above what
              // the count gives in these small databases. The batch and product are seeded ones,
              // so the line refers to rows that exist here.
              const nlohmann::ordered_json sent{
                  {"local_id", "5a11e900-0000-4000-8000-000000000000"}, {"transfer_no", "TR-000042"},
                  {"from_branch_id", "brn_b"}, {"to_branch_id", "brn_a"}, {"status", "sent"},
                  {"created_at", "2027-01-02T04:30:00.000Z"}, {"sent_at", "2027-01-02T04:35:00.000Z"},
                  {"items", nlohmann::ordered_json::array({{{"batch_id", "lot_a1"}, {"product_id", "g1"}, {"qty", 120}}})}};
              // The answer is set in the before step because the page may ask for the list as soon
              // as it is shown.
              rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/stock-transfers"),
                               test::LoopbackHttpResponse::json(
                                   200, nlohmann::ordered_json{{"ok", true},
                                                               {"data", {{"items", nlohmann::ordered_json::array({sent})}}}}));
            },
            [](StockOpsRig &rig, QWidget *page) {
              if (auto *tabs = page->findChild<QTabBar *>()) tabs->setCurrentIndex(1);
              // The card is found by the transfer's local id, so waiting for it proves that the
              // served transfer reached this tab before the picture is taken.
              rig.waitFor(QStringLiteral("stock-transfer-card-5a11e900-0000-4000-8000-000000000000"));
            });
  shootEach(QStringLiteral("stock-transfers-list-empty"), [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransfersScreen(*rig.container, rig.router.get(), parent); });
  // One picture for each status, with the status as the end of its name. All four are made with
  // devices, so the pages differ by state and not by content.
  for (const char *status : {"draft", "sent", "received", "cancelled"}) {
    QString id;
    shootEach(QStringLiteral("stock-transfer-detail-") + QLatin1String(status),
              [&id](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferDetailScreen(*rig.container, rig.router.get(), id, parent); },
              {900, 860}, [&](StockOpsRig &rig) { id = make(rig, QString::fromLatin1(status), true); });
  }
  // A transfer whose lines cannot be read: the failure and its "Retry" in place of the transfer.
  {
    QString failing;
    shootEach(QStringLiteral("stock-transfer-detail-failed"),
              [&failing](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferDetailScreen(*rig.container, rig.router.get(), failing, parent); },
              {900, 860},
              [&](StockOpsRig &rig) {
                // The transfer is made and pinned while the table still has its name, since both
                // steps write to it; only then is it moved out of reach.
                failing = make(rig, QStringLiteral("draft"), false);
                rig.db().execute(QStringLiteral("ALTER TABLE stock_transfer_items RENAME TO stock_transfer_items_hidden"));
              },
              [](StockOpsRig &rig, QWidget *) { rig.waitFor(QStringLiteral("stock-transfer-retry")); });
  }
  // A transfer this device does not hold (a link to another shop's, one deleted since).
  shootEach(QStringLiteral("stock-transfer-detail-not-found"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * {
              // The id has the right form, but the seeding makes no transfers, so no row can match
              // it.
              return new StockTransferDetailScreen(*rig.container, rig.router.get(), QStringLiteral("5a11e900-0000-4000-8000-00000000dead"), parent);
            },
            {900, 860}, {}, [](StockOpsRig &rig, QWidget *) { rig.waitFor(QStringLiteral("stock-transfer-not-found")); });
  // Used by the remaining detail pictures in the way takeId is above: set before the page is
  // built, read when it is.
  QString id;
  shootEach(QStringLiteral("stock-transfer-send-pin"),
            [&id](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferDetailScreen(*rig.container, rig.router.get(), id, parent); },
            {1000, 800}, [&](StockOpsRig &rig) { id = make(rig, QStringLiteral("draft"), false); },
            [](StockOpsRig &rig, QWidget *) {
              // The transfer stays a draft here: the PIN is asked for but none is entered.
              rig.click(QStringLiteral("stock-transfer-send-button"));
              rig.waitFor(QStringLiteral("stock-transfer-pin-field"));
            });
  // The receive question and the cancel reason of a sent transfer, asked over its page at the size staff see it.
  shootEach(QStringLiteral("stock-transfer-receive-confirm-open"),
            [&id](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferDetailScreen(*rig.container, rig.router.get(), id, parent); },
            {1280, 720}, [&](StockOpsRig &rig) { id = make(rig, QStringLiteral("sent"), true); },
            [](StockOpsRig &rig, QWidget *) {
              rig.click(QStringLiteral("stock-transfer-receive-button"));
              rig.waitFor(QStringLiteral("stock-transfer-receive-confirm"));
            });
  shootEach(QStringLiteral("stock-transfer-cancel-reason-open"),
            [&id](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferDetailScreen(*rig.container, rig.router.get(), id, parent); },
            {1280, 720}, [&](StockOpsRig &rig) { id = make(rig, QStringLiteral("sent"), true); },
            [](StockOpsRig &rig, QWidget *) {
              rig.click(QStringLiteral("stock-transfer-cancel-button"));
              // Waiting for the reason field, and not only for the click to be handled, makes sure
              // the dialog is part of the picture.
              rig.waitFor(QStringLiteral("stock-transfer-cancel-dialog-reason-field"));
            });
  shootEach(QStringLiteral("stock-transfer-new"), [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); },
            {900, 1100}, {}, [](StockOpsRig &rig, QWidget *page) {
              auto *screen = static_cast<StockTransferNewScreen *>(page);
              rig.waitFor(QStringLiteral("stock-transfer-to-dropdown"));
              // The batch picker is opened anew for each lot, and its row must be on screen before
              // it can be clicked.
              for (const char *batch : {"lot_a1", "lot_a2"}) {
                rig.click(QStringLiteral("stock-transfer-add-line-button"));
                rig.waitFor(QStringLiteral("stock-transfer-pick-") + QLatin1String(batch));
                rig.click(QStringLiteral("stock-transfer-pick-") + QLatin1String(batch));
              }
              // The device is added after the lots, so the form holds both kinds of line before
              // anything is retyped.
              rig.click(QStringLiteral("stock-transfer-add-unit-button"));
              rig.waitFor(QStringLiteral("stock-transfer-unit-u1"));
              rig.click(QStringLiteral("stock-transfer-unit-u1"));
              // 400 is more than the 340 in lot_a2, so this line is over its stock. The other lot
              // keeps the quantity it was added with, which leaves a line within its stock beside
              // it.
              rig.retype(QStringLiteral("stock-transfer-qty-lot_a2"), QStringLiteral("400"));
              // Create is pressed on purpose with the excess in place, so that the picture shows
              // how the form answers; the wait after it lets that be drawn.
              rig.click(QStringLiteral("stock-transfer-create-button"));
              rig.settle(200);
              Q_UNUSED(screen);
            });
  // The destination list still on its way: a bar where the branch picker will be.
  shootEach(QStringLiteral("stock-transfer-new-branches-loading"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); },
            {900, 1100}, [](StockOpsRig &rig) { rig.server.route(QStringLiteral("GET"), QStringLiteral("/api/branches"), test::LoopbackHttpResponse::stalled()); },
            [](StockOpsRig &rig, QWidget *) { rig.waitFor(QStringLiteral("stock-transfer-to-loading")); });
  // Loose goods beside a boxed lot: tomatoes by the kilogram, saffron by the gram.
  const auto seedWeighed = [](StockOpsRig &rig) {
    rig.addProduct(QStringLiteral("tom"), QStringLiteral("Tomatoes (loose)"), {{"sold_by", "weight"}, {"weight_uom", "kg"}});
    rig.addProduct(QStringLiteral("saf"), QStringLiteral("Saffron threads (loose)"), {{"sold_by", "weight"}, {"weight_uom", "g"}});
    rig.addBranchBatch(QStringLiteral("lot_tom"), QStringLiteral("tom"), 47870, QStringLiteral("brn_a"));
    rig.addBranchBatch(QStringLiteral("lot_saf"), QStringLiteral("saf"), 500, QStringLiteral("brn_a"));
  };
  shootEach(QStringLiteral("stock-transfer-new-weighed"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); },
            {900, 1100}, seedWeighed, [](StockOpsRig &rig, QWidget *) {
              rig.waitFor(QStringLiteral("stock-transfer-to-dropdown"));
              for (const char *batch : {"lot_tom", "lot_saf", "lot_a1"}) {
                rig.click(QStringLiteral("stock-transfer-add-line-button"));
                rig.waitFor(QStringLiteral("stock-transfer-pick-") + QLatin1String(batch));
                rig.click(QStringLiteral("stock-transfer-pick-") + QLatin1String(batch));
              }
              rig.retype(QStringLiteral("stock-transfer-qty-lot_tom"), QStringLiteral("2.5055"));
              rig.retype(QStringLiteral("stock-transfer-qty-lot_saf"), QStringLiteral("250"));
              rig.click(QStringLiteral("stock-transfer-create-button"));
              rig.settle(200);
            });
  shootEach(QStringLiteral("stock-transfer-detail-weighed"),
            [&id](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferDetailScreen(*rig.container, rig.router.get(), id, parent); },
            {900, 860}, [&](StockOpsRig &rig) {
              seedWeighed(rig);
              const StockTransfer transfer = rig.newTransfer({{QStringLiteral("lot_tom"), QStringLiteral("tom"), 2500},
                                                              {QStringLiteral("lot_saf"), QStringLiteral("saf"), 250},
                                                              {QStringLiteral("lot_a1"), QStringLiteral("g1"), 12}});
              id = pinLocalId(rig, transfer.localId);
            });
  shootEach(QStringLiteral("stock-transfer-batch-picker-weighed"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); }, {1000, 800},
            seedWeighed, [](StockOpsRig &rig, QWidget *) {
              rig.click(QStringLiteral("stock-transfer-add-line-button"));
              rig.waitFor(QStringLiteral("stock-transfer-pick-lot_tom"));
            });
  shootEach(QStringLiteral("stock-transfer-batch-picker"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); }, {1000, 800}, {},
            [](StockOpsRig &rig, QWidget *) {
              rig.click(QStringLiteral("stock-transfer-add-line-button"));
              rig.waitFor(QStringLiteral("stock-transfer-pick-lot_a1"));
            });
  shootEach(QStringLiteral("stock-transfer-unit-picker"),
            [](StockOpsRig &rig, QWidget *parent) -> QWidget * { return new StockTransferNewScreen(*rig.container, rig.router.get(), parent); }, {1000, 800}, {},
            [](StockOpsRig &rig, QWidget *) {
              rig.click(QStringLiteral("stock-transfer-add-unit-button"));
              rig.waitFor(QStringLiteral("stock-transfer-unit-u1"));
            });
}

}  // namespace tavro::stock_operations_gallery_test
