// The device's stock beside the API stand-in's books over whole sequences of a shop's stock work at two
// branches: offline sales, receipts, transfers sent and received, shelf counts and write-offs, a phone
// bought in, another till's sales told as live figures, full pulls (one of them written after a push it
// was built before), pushes through the real outbox and sign-outs or a mirror of another workspace. After
// every step the device holds the server's figure of each lot less what the device has not yet pushed; once
// everything is pushed and pulled, exactly the server's stock per batch and per unit.
#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"
#include "tavrolinde_mobile/src/db/operation_rows.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/stock_takes_repository.h"
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"
#include "tavrolinde_mobile/src/db/trade_in_purchase.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/state/batch_actions.h"
#include "tavrolinde_mobile/src/widgets/pos_customer_attach_sheet.h"
#include "tavrolinde_mobile/src/screens/pos/pos_tender_math.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/state/counter_customer_queue.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_mobile/src/state/rapid_receive.h"
#include "tavrolinde_mobile/src/state/write_off_actions.h"
#include "tavrolinde_mobile/src/db/sale_drawn_lots.h"
#include "tavrolinde_mobile/src/state/outbox_drain.h"
#include "tavrolinde_mobile/src/state/refund_delivery.h"
#include "tavrolinde_mobile/src/state/sale_actions.h"
#include "tavrolinde_mobile/src/state/sales_history.h"
#include "tavrolinde_mobile/src/state/till_start.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/state/pos_cart.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"

#include "tests/support/api_standin/api_standin.h"
#include "tests/tavrolinde_mobile/sync/outbox_sync_test_support.h"
#include "tests/tavrolinde_mobile/sync/standin_catalog_fixture.h"

#include <QDir>
#include <QScopeGuard>
#include <QMap>
#include <QTimeZone>

#include <cstdio>
#include <tuple>
#include <vector>

namespace tavro::test::standin_stock_table_test {

// These two ids belong to the pharmacy's books. The step tables write them as "A" and "B" and
// branchOf turns the letters into ids. The supermarket and gadget tests name branches of their own
// and leave these alone, except that pickPharmacyProduct looks for the product's lot at this first
// branch, so the pharmacy must keep a well filled lot here.
const char *const kBranchA = "brn_dhanmondi";
const char *const kBranchB = "brn_mirpur";

// One line of a sequence. Which fields count depends on `kind`: a sale reads branch, lot and qty,
// a pull reads none of them. The defaults let the constants below name a kind alone. `kind` has no
// default, so a step has to give it first.
struct TableStep {
  // run() has one case for each of these and no default branch, so a kind added here also needs
  // its case there; without one the step would do nothing and the comparison after it would still
  // pass.
  enum Kind { sell, receive, send, arrive, count, writeOff, buyback, live, pull, push, pushBeforeOlderPage, signOut, foreignMirror,
              receiveMistyped, sendMistyped, sendUnit, rapidReceive, pushSome, putRight, countAndDiscard, takeCount, countLine,
              finalizeTake, directWritesWait } kind;
  const char *branch = "A";
  const char *lot = "X";  // "X": the product's lot the server holds at branch A; others are lots received here
  // Counted in the product's base units, as stock_qty is. For `count` it is a signed difference
  // from the device's figure, for `directWritesWait` the amount both refused writes try to take.
  // Kinds that work on the last transfer or the last stock take ignore it.
  qint64 qty = 0;
};

TableStep sellFrom(const char *branch, const char *lot, qint64 qty) { return {TableStep::sell, branch, lot, qty}; }
TableStep receiveAt(const char *branch, const char *lot, qint64 qty) { return {TableStep::receive, branch, lot, qty}; }
TableStep sendFrom(const char *branch, const char *lot, qint64 qty) { return {TableStep::send, branch, lot, qty}; }
// `diff` is added to whatever the device shows when the step runs, not to the server's figure.
// With 35 on the device, -1 means the manager typed 34.
TableStep countShelf(const char *branch, const char *lot, qint64 diff) { return {TableStep::count, branch, lot, diff}; }
TableStep writeOffFrom(const char *branch, const char *lot, qint64 qty) { return {TableStep::writeOff, branch, lot, qty}; }
// The lot must already be known to the server under the id the device uses, because the step reads
// the server's figure of that batch and lowers it. A lot received here fits only after its push
// and a pull.
TableStep liveSale(const char *branch, const char *lot, qint64 qty) { return {TableStep::live, branch, lot, qty}; }
// Phones are numbered as they are bought within a sequence, the first being unit_buy_1. No lot is
// named, since a phone is followed by its unit's status and not by a batch figure.
TableStep buyIn(const char *branch) { return {TableStep::buyback, branch, "", 1}; }
// A manager's mistyped PIN: the device books the step, the server refuses it at the push.
TableStep receiveMistyped(const char *branch, const char *lot, qint64 qty) { return {TableStep::receiveMistyped, branch, lot, qty}; }
TableStep sendMistyped(const char *branch, const char *lot, qint64 qty) { return {TableStep::sendMistyped, branch, lot, qty}; }
// Sends the phone bought last, so a buyIn must come earlier in the same sequence, and `branch`
// must be the one it was bought at. The transfer goes to the other of the two branches.
TableStep sendPhone(const char *branch) { return {TableStep::sendUnit, branch, "", 1}; }
// Unlike the other receipts this step pushes and pulls by itself. Whatever else is queued goes
// with it, so it belongs where nothing unsent touches the same lot.
TableStep rapidAt(const char *branch, const char *lot, qint64 qty) { return {TableStep::rapidReceive, branch, lot, qty}; }
// The shelf counted at the device's figure while a refused row of the batch waits, that row discarded as the
// sheet tells, and pulled.
TableStep countAndDiscard(const char *branch, const char *lot) { return {TableStep::countAndDiscard, branch, lot, 0}; }
// A stock take of the branch, a line of it counted as the shelf holds it, the take finalized.
TableStep takeAt(const char *branch) { return {TableStep::takeCount, branch, "", 0}; }
TableStep countLineOf(const char *branch, const char *lot) { return {TableStep::countLine, branch, lot, 0}; }
// Works on the take opened by the latest takeAt. Lines counted after it would belong to a finished
// take, so the sequences put it after their countLineOf.
const TableStep kFinalizeTake{TableStep::finalizeTake};
// A write-off and a shelf count of a lot whose receipt is still queued: refused on the device, nothing sent.
TableStep directWritesWait(const char *branch, const char *lot) { return {TableStep::directWritesWait, branch, lot, 1}; }
// Receives the transfer sent last. Two transfers under way at once cannot both be received,
// because a second send replaces the id this step uses.
const TableStep kArrive{TableStep::arrive};
// Pushes what goes and leaves refused rows for the manager.
const TableStep kPushSome{TableStep::pushSome};
// The manager types the right PIN for every refused row from the diagnostics page.
const TableStep kPutRight{TableStep::putRight};
// A pull on its own is the hard case: the server's figures come in while the device still has
// unsent work, and must not wipe that work from the lots.
const TableStep kPull{TableStep::pull};
const TableStep kPush{TableStep::push};
// Differs from kPush in what lands last: a page of batches that knows nothing of the push is
// written over figures the push has already settled.
const TableStep kPushBeforeOlderPage{TableStep::pushBeforeOlderPage};
const TableStep kSignOut{TableStep::signOut};
const TableStep kForeignMirror{TableStep::foreignMirror};

// `name` becomes the trace of a failure. A sequence shares nothing with its neighbours, as runAll
// gives it a fresh server and an emptied device, so sequences can be added or moved freely. Within
// one, the order of steps is the thing tested.
struct TableSequence {
  const char *name;
  QList<TableStep> steps;
};

class StandinStockTable : public StandinCatalogFixture {
 protected:
  // A server of its own for each sequence, the device emptied and the catalogue pulled afresh.
  void startSequence() {
    // A fatal assertion inside a helper ends that helper alone, so the check that follows is
    // needed: without it pickPharmacyProduct would read the books of a shop that did not start.
    startShop(ApiStandin::kPharmacy, Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
    if (HasFatalFailure()) return;
    pickPharmacyProduct();
  }

  // A server of its own for the shop, signed in as `credentials`' person.
  void startShop(const char *workspace, const Json &credentials) {
    ASSERT_NO_FATAL_FAILURE(StandinShop::startShop(store, workspace, credentials));
    activateShop();
    // One test runs many sequences on one device database. A leftover outbox row would be pushed
    // to the new server, and a leftover movement would be counted as pending, so these tables are
    // emptied before the first pull. The names are fixed literals put into the text because SQL
    // cannot bind a table name.
    for (const char *table : {"outbox", "stock_movements", "batch_receipts", "batch_receipt_items", "stock_transfers",
                              "stock_transfer_items", "product_units"}) {
      db().execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    }
    // The catalogue rows go after the device's own work and before the pull, so that what the
    // device then holds comes from the new server alone.
    clearTenantCatalogRowsOrThrow(db());
    pullAll();
    if (HasFatalFailure()) return;
    OutboxSync::Config config = syncConfig(writer, container->read(apiClientProvider), &timers, &clock);
    // The callback has to be in the config before startSync takes it over. It only collects
    // product ids: reading the stock again is left to the test, which can then show that the
    // figure is right without a pull.
    config.onStockCounted = [this](const QString &, const QStringList &ids) { countedProducts += ids; };
    startSync(std::move(config));
    // The per-sequence state starts again, so the first phone is unit_buy_1 on this server too.
    // `salesMade` is left running, which keeps local sale numbers distinct across the sequences of
    // one test.
    countedProducts.clear();
    lastTransfer.clear();
    boughtUnits = 0;
  }

  void pickPharmacyProduct() {
    // The product: the one whose lot at branch A holds the most.
    qint64 most = -1;
    // Starts from -1 so that even an empty lot is a candidate, and keeps the first of two equal
    // lots because only a larger figure replaces it. With lots of 30, 80 and 80 the second is
    // taken.
    const Json books = standin->books(slug);
    for (const Json &batch : books["batches"]) {
      if (batch["branch_id"] != kBranchA || batch["stock_qty"].get<qint64>() <= most) continue;
      most = batch["stock_qty"].get<qint64>();
      product = QString::fromStdString(batch["product_id"].get<std::string>());
      lotX = QString::fromStdString(batch["batch_no"].get<std::string>());
    }
    // The steps assume there is enough to take. The sequence with a transfer of 5, a count one
    // short, a live sale of 2 and a write-off of 1 removes 9 from this lot; a nearly empty lot
    // would make such a sequence fail for want of goods.
    ASSERT_GE(most, 30) << "a lot large enough for a sequence";
  }

  // A failed pull is fatal here, but that ends only this function. Callers that go on to use the
  // pulled rows check HasFatalFailure first.
  void pullAll() { ASSERT_EQ(pull(true), TenantCatalogSyncStatus(TenantCatalogSyncDone{false})); }

  // Compares the text and not the pointers: two "A" literals need not share an address. Any other
  // letter means the second branch.
  static QString branchOf(const char *letter) {
    return QString::fromLatin1(QByteArrayView(letter) == "A" ? kBranchA : kBranchB);
  }
  // "X" stands for the batch number picked at the start, at either branch. A transfer keeps the
  // batch number, so after 4 of X arrive, sellFrom("B", "X", 1) finds the lot made at the second
  // branch.
  QString lotName(const char *lot) const { return QByteArrayView(lot) == "X" ? lotX : QString::fromLatin1(lot); }
  // Lots are named by branch and batch number: "brn_dhanmondi/NP-2702".
  static QString groupOf(const QString &branch, const QString &batchNo) { return branch + QLatin1Char('/') + batchNo; }

  // The device's batch of the product for that lot: the server's when it holds both.
  QString deviceBatch(const char *branch, const char *lot) {
    // LIKE yields 0 or 1, so ids that do not start with "brl" sort first and one that does is
    // taken only when there is no other. Steps call this when they run, never earlier, because a
    // pull between two steps can change which id is the right one.
    const auto row = db().queryOne(QStringLiteral("SELECT id FROM batches WHERE product_id = ? AND branch_id = ? AND batch_no = ? "
                                                  "ORDER BY id LIKE 'brl%' LIMIT 1"),
                                   product, branchOf(branch), lotName(lot));
    EXPECT_TRUE(row.has_value()) << "the device holds no batch of " << lot << " at " << branch;
    return row ? row->at(0).asText() : QString();
  }
  qint64 deviceFigure(const QString &batchId) {
    // -1 for a batch the device does not hold, so that a missing row cannot pass for an empty lot.
    const auto row = db().queryOne(QStringLiteral("SELECT stock_qty FROM batches WHERE id = ?"), batchId);
    return row ? row->at(0).asInt() : -1;
  }
  std::optional<QString> groupOfBatch(const QString &batchId) {
    // Also filters by product: a batch of another product gives no group, just as an unknown id
    // does.
    const auto row = db().queryOne(QStringLiteral("SELECT branch_id, batch_no FROM batches WHERE id = ? AND product_id = ?"), batchId, product);
    if (!row) return std::nullopt;
    return groupOf(row->at(0).asText(), row->at(1).asText());
  }

  // Lots with the same branch and number are added up. A batch without a branch goes under an
  // empty branch name, which matches none of the two branches' keys and so shows up as a
  // difference.
  QMap<QString, qint64> serverStock() {
    QMap<QString, qint64> stock;
    const Json books = standin->books(slug);
    for (const Json &batch : books["batches"]) {
      if (batch["product_id"] != product.toStdString()) continue;
      stock[groupOf(QString::fromStdString(batch.value("branch_id", std::string())), QString::fromStdString(batch["batch_no"].get<std::string>()))] +=
          batch["stock_qty"].get<qint64>();
    }
    return stock;
  }
  // Adds up in the same way as serverStock. If the device holds its own row and the server's row
  // of one lot at the same time, both count, so goods booked twice appear as a doubled figure.
  QMap<QString, qint64> deviceStock() {
    QMap<QString, qint64> stock;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT branch_id, batch_no, stock_qty FROM batches WHERE product_id = ?"), product)) {
      stock[groupOf(row.at(0).asText(), row.at(1).asText())] += row.at(2).asInt();
    }
    return stock;
  }
  // What the server has not been told, as signed amounts per lot. A movement belongs to the outbox
  // row it names, or to the row with its own local id when it names none. Anything not 'sent'
  // counts, refused rows included: the device has booked them and the server has not. A sale of 2
  // still queued gives -2.
  QMap<QString, qint64> pendingMovements() {
    QMap<QString, qint64> pending;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT sm.batch_id, sm.delta FROM stock_movements sm JOIN outbox o "
                                                       "ON o.local_id = COALESCE(sm.outbox_local_id, sm.local_id) WHERE o.status <> 'sent'"))) {
      const std::optional<QString> group = groupOfBatch(row.at(0).asText());
      EXPECT_TRUE(group.has_value()) << "an unsent movement names a batch the device does not hold";
      // Several movements of one lot add up: a receipt of 6 and a sale of 2 from it, both unsent,
      // leave +4 pending.
      if (group) pending[*group] += row.at(1).asInt();
    }
    return pending;
  }

  // Device = server + what the device has not pushed, per lot of the product and per unit bought in.
  void expectDeviceIsServerLessPending() {
    // The rule under test. With 40 on the server, an unsent sale of 2 and an unsent transfer of 3,
    // the pending sum is -5 and the device must show 35. The receiving branch is a key of its own,
    // so goods sent but not received are on neither side of it.
    QMap<QString, qint64> expected = serverStock();
    const QMap<QString, qint64> pending = pendingMovements();
    for (auto it = pending.begin(); it != pending.end(); ++it) expected[it.key()] += it.value();
    QMap<QString, qint64> device = deviceStock();
    // The two loops give both maps the same keys, with 0 where one side has no such lot. A lot the
    // server holds at 0 and the device does not hold at all is then equal, while a lot of 1 on one
    // side alone still differs. The second loop must follow the first, as it walks the map the
    // first has completed.
    for (auto it = expected.begin(); it != expected.end(); ++it) device.insert(it.key(), device.value(it.key()));
    for (auto it = device.begin(); it != device.end(); ++it) expected.insert(it.key(), expected.value(it.key()));
    // Puts the figures in the failure message as "branch/lot=figure", so a mismatch can be read
    // without running the sequence again.
    const auto said = [](const QMap<QString, qint64> &figures) {
      QStringList parts;
      for (auto it = figures.begin(); it != figures.end(); ++it) parts.append(it.key() + QLatin1Char('=') + QString::number(it.value()));
      return parts.join(QStringLiteral(", ")).toStdString();
    };
    EXPECT_EQ(device, expected) << "device " << said(device) << "; server " << said(serverStock()) << " with pending "
                                << said(pendingMovements());
    // Units are not limited to `product`: the status of every unit on the device is compared. A
    // test without `product` relies on this part.
    for (const SqlRow &row : db().query(QStringLiteral("SELECT id, status FROM product_units"))) {
      const QString id = row.at(0).asText();
      const std::optional<Json> held = standin->unit(slug, id);
      // Finds the phone's own receive row in the queue. Until that row is sent the server cannot
      // know the phone, so there is nothing to compare with and the device alone must say it is in
      // stock.
      const bool unsent = db().queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE status <> 'sent' AND kind = 'product_unit.receive' "
                                                       "AND json_extract(payload_json, '$.product_unit_id') = ?"),
                                        id)
                              .has_value();
      if (unsent) {
        EXPECT_EQ(row.at(1).asText(), QStringLiteral("in_stock")) << id.toStdString();
        continue;
      }
      // Once its receive is sent the phone must exist on the server with the same status. A phone
      // on a transfer is compared in this way too, even when the transfer itself is still unsent.
      // A server record without a status reads as in stock.
      ASSERT_TRUE(held.has_value()) << "the server holds the unit " << id.toStdString();
      EXPECT_EQ(row.at(1).asText(), QString::fromStdString(held->value("status", std::string("in_stock")))) << id.toStdString();
    }
  }

  void pushAll() {
    drainAll(20);
    // An aggregate without GROUP BY gives one row even over an empty set, so `left` has a value
    // when nothing remains. COALESCE matters for the message: joined to a NULL error the whole
    // text would be NULL, and GROUP_CONCAT would drop that row.
    const auto left = db().queryOne(QStringLiteral("SELECT COUNT(*), GROUP_CONCAT(kind || ': ' || COALESCE(last_error, '')) "
                                                   "FROM outbox WHERE status <> 'sent'"));
    ASSERT_EQ(left->at(0).asInt(), 0) << left->at(1).asText().toStdString();
  }

  // Carries out one step as the shop would, through the device's own code. Failed assertions
  // return from here, and runAll stops the sequence when one was fatal. The comparison of stock is
  // not made here but by runAll after the step, so a test calling run() directly makes its own.
  void run(const TableStep &step) {
    // The hash covers the user's id, a colon and the PIN 1357. Receiving a transfer, write-offs
    // and shelf counts take this hash; finalizing a receipt or a take and sending a transfer take
    // the PIN as typed.
    const QString pinHash = sha256Hex(userId + QStringLiteral(":1357"));
    switch (step.kind) {
      case TableStep::sell: {
        SaleInput sale;
        sale.workspaceId = slug;
        BranchContext branch;
        branch.branchId = branchOf(step.branch);
        sale.branch = branch;
        // The number is raised before use, so the first sale is L-1.
        sale.localSaleNo = QStringLiteral("L-%1").arg(++salesMade);
        sale.cart.lines = {outbox_test::stockLine(product, deviceBatch(step.branch, step.lot), step.qty)};
        Payment cash;
        // The tender is 1000 minor units for each one sold. A sale of 3 is 3000, the amount the
        // refund test gives back.
        cash.amount = Money(1000 * step.qty);
        sale.tenders = {cash};
        writer->enqueueSale(sale);
        break;
      }
      case TableStep::receive:
      case TableStep::receiveMistyped: {
        // A receipt takes two calls: the draft is made without a branch, and finalize names the
        // branch and the PIN. The branch at finalize decides where the lot is booked on both
        // sides.
        BatchReceiptsRepository receipts(database, writer, clock);
        BatchReceiptLineInput line;
        line.productId = product;
        line.batchNo = lotName(step.lot);
        line.qtyReceived = step.qty;
        // A fixed date, the same as for a rapid receipt, so that a lot received twice under one
        // number does not differ by its expiry.
        line.expiryDate = QDateTime(QDate(2028, 6, 30), QTime(0, 0), QTimeZone::utc());
        const auto draft = receipts.create(userId, {line}, std::nullopt, slug);
        ASSERT_TRUE(draft.isOk());
        BranchContext branch;
        branch.branchId = branchOf(step.branch);
        // With the wrong PIN finalize must still succeed on the device. The refusal comes from the
        // server at the push, which leaves a lot on the shelf that the server does not know yet.
        const QString pin = step.kind == TableStep::receive ? QStringLiteral("1357") : QStringLiteral("9999");
        ASSERT_TRUE(receipts.finalize(userId, draft.value().localId, pin, slug, branch).isOk());
        break;
      }
      case TableStep::send:
      case TableStep::sendMistyped: {
        StockTransfersRepository transfers(database, clock);
        const QString from = branchOf(step.branch);
        const QString to = from == QLatin1String(kBranchA) ? QString::fromLatin1(kBranchB) : QString::fromLatin1(kBranchA);
        // The item carries the batch id the device uses at this moment. For a lot whose receipt is
        // not yet pulled back this is the device's own id, and the push has to reach the server's
        // batch all the same.
        const auto draft = transfers.create(userId, from, {StockTransferDraftItem{deviceBatch(step.branch, step.lot), product, step.qty}},
                                            std::nullopt, to, {}, slug);
        ASSERT_TRUE(draft.isOk());
        // Kept as the local id, which is valid before the transfer is pushed, so arrive can follow
        // directly without any push between them.
        lastTransfer = draft.value().localId;
        const QString pin = step.kind == TableStep::send ? QStringLiteral("1357") : QStringLiteral("9999");
        ASSERT_TRUE(transfers.send(lastTransfer, pin, userId, slug).isOk());
        break;
      }
      case TableStep::sendUnit: {
        StockTransfersRepository transfers(database, clock);
        const QString from = branchOf(step.branch);
        const QString to = from == QLatin1String(kBranchA) ? QString::fromLatin1(kBranchB) : QString::fromLatin1(kBranchA);
        // `boughtUnits` is the number of the last phone bought, so with two phones bought the
        // second one travels. The transfer has no batch items, just this unit.
        const QString unit = QStringLiteral("unit_buy_%1").arg(boughtUnits);
        const auto draft = transfers.create(userId, from, {}, std::nullopt, to, {StockTransferDraftUnit{unit, product}}, slug);
        ASSERT_TRUE(draft.isOk());
        lastTransfer = draft.value().localId;
        ASSERT_TRUE(transfers.send(lastTransfer, QStringLiteral("1357"), userId, slug).isOk());
        break;
      }
      case TableStep::rapidReceive: {
        BranchContext branch;
        branch.branchId = branchOf(step.branch);
        // A rapid receipt has no branch argument and takes it from the till's context. The context
        // is changed for this step and put back by the guard, also when an assertion leaves the
        // step early; later steps would otherwise run at the wrong branch.
        const std::optional<BranchContext> till = container->read(branchContextProvider);
        container->set(branchContextProvider, std::optional<BranchContext>(branch));
        const auto restore = qScopeGuard([&] { container->set(branchContextProvider, till); });
        ProviderSubscription keep = container->listen(rapidReceiveControllerProvider, [](const auto &...) {});
        RapidReceiveController &rapid = container->notifier(rapidReceiveControllerProvider);
        // The code "rapid-R1" belongs to no product, so the scan leaves a line to be resolved. The
        // next calls give it the product, batch number, quantity and expiry that finalize needs.
        const std::optional<RapidReceiveLine> line = rapid.onScan(QStringLiteral("rapid-%1").arg(lotName(step.lot)));
        ASSERT_TRUE(line.has_value());
        Product scanned;
        scanned.id = product;
        scanned.stockTracked = true;
        rapid.resolveLine(line->lineId, scanned);
        rapid.editBatchNo(line->lineId, lotName(step.lot));
        rapid.editQty(line->lineId, step.qty);
        rapid.editExpiry(line->lineId, QDateTime(QDate(2028, 6, 30), QTime(0, 0), QTimeZone::utc()));
        ASSERT_TRUE(std::holds_alternative<RapidReceiveFinalized>(rapid.finalize()));
        // The device books a rapid receipt only through the server: pushed and pulled at once, the lot is
        // at the branch it was received at, on both.
        const qint64 before = serverStock().value(groupOf(branchOf(step.branch), lotName(step.lot)));
        // `before` is read from the server just ahead of this push, and is 0 for a lot it does not
        // hold: R1 goes from 0 to 5. Another queued row moving the same lot would spoil the sum.
        pushAll();
        pullAll();
        EXPECT_EQ(serverStock().value(groupOf(branchOf(step.branch), lotName(step.lot))), before + step.qty)
            << "the server books the lot at the branch it was received at";
        break;
      }
      case TableStep::takeCount: {
        StockTakesRepository takes(database, clock);
        const auto take = takes.create(branchOf(step.branch), userId, slug);
        ASSERT_TRUE(take.isOk());
        // The local id again, so lines can be counted and the take finalized while its create is
        // still queued.
        lastTake = take.value().localId;
        break;
      }
      case TableStep::countLine: {
        StockTakesRepository takes(database, clock);
        // The id is looked up now and not when the take was opened. If the lot came from a receipt
        // and a pull happened since, the take's line has to answer to the server's id.
        const QString batchId = deviceBatch(step.branch, step.lot);
        // The count equals the device's figure, so the take finds no difference and the stock must
        // stay as it is when the take is finalized.
        const auto counted = takes.updateLineCount(batchId, deviceFigure(batchId), lastTake, slug);
        ASSERT_TRUE(counted.isOk()) << "the take holds a line of the lot as the device names it now";
        // The newest queued count is the one just made. The batch id inside it matters because the
        // server applies the count by that id.
        const auto row = db().queryOne(QStringLiteral("SELECT json_extract(payload_json, '$.batch_id') FROM outbox "
                                                      "WHERE kind = 'stock_take.update_count' ORDER BY id DESC LIMIT 1"));
        ASSERT_TRUE(row.has_value());
        EXPECT_EQ(row->at(0).asText(), batchId) << "the count names the batch the device holds";
        // Stays false when no item of the take has this batch, so a line that went missing and a
        // line that lost its batch number both fail the check below.
        bool numbered = false;
        for (const StockTakeItem &item : takes.itemsFor(lastTake, slug)) {
          if (item.batchId == batchId) numbered = item.batchNo == std::optional<QString>(lotName(step.lot));
        }
        EXPECT_TRUE(numbered) << "the counted line keeps its batch number";
        break;
      }
      case TableStep::directWritesWait: {
        const QString batchId = deviceBatch(step.branch, step.lot);
        const qint64 before = deviceFigure(batchId);
        // Both writes below go to the server directly and not through the queue, so a lot it does
        // not know yet cannot be written off or counted there. The two controllers refuse with
        // different codes, and the device's figure must be the same after both as before.
        WriteOffRequest request{batchId, product, step.qty, WriteOffReasonCode::damaged, std::nullopt, pinHash, userId};
        const auto written = awaitTask(container->read(writeOffActionsControllerProvider)->submit(std::move(request), IntentKey::fresh()));
        ASSERT_TRUE(written.isErr());
        EXPECT_EQ(written.error().code(), std::optional<QString>(QStringLiteral("batch_unsent")));
        const auto adjusted = awaitTask(container->read(batchActionsControllerProvider)
                                            ->adjustBatch(batchId, before - step.qty, std::nullopt, QStringLiteral("count"), pinHash,
                                                          userId, IntentKey::fresh()));
        ASSERT_TRUE(adjusted.isErr());
        EXPECT_EQ(adjusted.error().code(), std::optional<QString>(QStringLiteral("stock_moves_unsent")));
        EXPECT_EQ(deviceFigure(batchId), before);
        break;
      }
      case TableStep::finalizeTake: {
        StockTakesRepository takes(database, clock);
        ASSERT_TRUE(takes.finalize(userId, lastTake, QStringLiteral("1357"), slug).isOk());
        break;
      }
      case TableStep::pushSome:
        // Makes no demand that the queue be empty. pushAll would fail here, because a row refused
        // for its PIN is expected to remain.
        drainAll(20);
        break;
      case TableStep::putRight: {
        // A row refused for its PIN is sent again until it counts as failed and asks for the PIN.
        const auto refusedForPin = [&] {
          // Returns a new list on each call, so putting a row back in the queue does not disturb
          // the loop that walks it.
          QList<OutboxRecord> rows;
          for (const OutboxRecord &row : writer->failedRows(slug)) {
            if (row.lastError.value_or(QString()).contains(QStringLiteral("pin_invalid"))) rows.append(row);
          }
          return rows;
        };
        // Each round either supplies the PIN to rows that ask for it or drains once more so that
        // the others come to ask. The limit of 10 ends the step with a failed check instead of
        // looping without end when a row never gets there.
        for (int round = 0; round < 10 && !refusedForPin().isEmpty(); ++round) {
          for (const OutboxRecord &row : refusedForPin()) {
            // A row that is refused but not yet given up is skipped: it takes no new PIN until it
            // asks. Rows supplied with the PIN in the last round are just queued again; the push
            // step after this one sends them.
            if (!row.asksForPin) continue;
            EXPECT_TRUE(writer->requeueWithManagerPin(row.id, slug, userId, QStringLiteral("1357")));
          }
          if (!refusedForPin().isEmpty()) awaitTask(sync->drainOnce());
        }
        EXPECT_TRUE(refusedForPin().isEmpty()) << "every row refused for its PIN is put right";
        break;
      }
      case TableStep::countAndDiscard: {
        // The shelf holds the device's figure: the refused rows' goods did go (a transfer sent) or were sold.
        const QString batchId = deviceBatch(step.branch, step.lot);
        // Take 40 on both sides and a refused transfer of 3. The device shows 37 and the server
        // 40; the count of 37 brings the server to 37, and once the refused row is discarded and
        // the lot pulled, both hold 37.
        const qint64 counted = deviceFigure(batchId);
        const auto adjusted = awaitTask(container->read(batchActionsControllerProvider)
                                            ->adjustBatch(batchId, counted, std::nullopt, QStringLiteral("count"), pinHash, userId,
                                                          IntentKey::fresh()));
        ASSERT_TRUE(adjusted.isOk()) << adjusted.error().message().toStdString();
        EXPECT_EQ(standin->batchStock(slug, batchId), std::optional<qint64>(counted)) << "the server holds the shelf's count";
        // Asked before anything is discarded, since afterwards no refused row would be left to
        // name. The loop below expects the kind of each refused row in the shop to be named, so
        // this step suits sequences whose refused rows all touch this one batch.
        const QStringList named = container->read(batchActionsControllerProvider)->refusedRowKindsOf(batchId);
        EXPECT_FALSE(named.isEmpty()) << "the sheet names the refused row of the batch";
        for (const OutboxRecord &row : writer->failedRows(slug)) EXPECT_TRUE(named.contains(row.kind)) << row.kind.toStdString();
        // A refused row can be discarded once it counts as failed: until then the drain sends it again.
        for (int round = 0; round < 10 && !writer->failedRows(slug).isEmpty(); ++round) {
          // Discarding goes in rounds with a drain between them, as in putRight. Once the list is
          // empty no further drain is made, and the pull can be checked against the server's count
          // alone.
          for (const OutboxRecord &row : writer->failedRows(slug)) {
            if (!row.discardable) continue;
            EXPECT_TRUE(writer->discardPoison(row.id, slug)) << row.kind.toStdString();
          }
          if (!writer->failedRows(slug).isEmpty()) awaitTask(sync->drainOnce());
        }
        EXPECT_TRUE(writer->failedRows(slug).isEmpty());
        pullAll();
        break;
      }
      case TableStep::arrive: {
        StockTransfersRepository transfers(database, clock);
        // Receives with the PIN's hash, where send took the typed PIN. This works on the device
        // before the send is pushed, so the queue can hold both halves of a transfer.
        ASSERT_TRUE(transfers.receive(lastTransfer, pinHash, userId, std::nullopt, userId, slug).isOk());
        break;
      }
      case TableStep::count: {
        const QString batchId = deviceBatch(step.branch, step.lot);
        // Counted from the device's figure, which already leaves out unsent sales and transfers.
        // With 40 in the lot, 2 sold and 3 sent, all unsent, a difference of -1 is a typed count
        // of 34.
        const qint64 counted = deviceFigure(batchId) + step.qty;
        const auto adjusted = awaitTask(container->read(batchActionsControllerProvider)
                                            ->adjustBatch(batchId, counted, std::nullopt, QStringLiteral("count"), pinHash, userId,
                                                          IntentKey::fresh()));
        ASSERT_TRUE(adjusted.isOk()) << adjusted.error().message().toStdString();
        EXPECT_EQ(deviceFigure(batchId), counted) << "the shelf holds what the manager counted";
        break;
      }
      case TableStep::writeOff: {
        WriteOffRequest request{deviceBatch(step.branch, step.lot), product, step.qty, WriteOffReasonCode::damaged, std::nullopt,
                                pinHash, userId};
        const auto written = awaitTask(container->read(writeOffActionsControllerProvider)->submit(std::move(request), IntentKey::fresh()));
        ASSERT_TRUE(written.isOk()) << written.error().toString().toStdString();
        break;
      }
      case TableStep::buyback: {
        // The purchase is recorded through the same function a trade-in uses, which gets both the
        // queued payload and the unit row. Their ids must agree: the comparison finds an unsent
        // phone by the product_unit_id in the payload.
        ProductUnitRepository units(database, slug, clock);
        ProductUnit bought;
        bought.id = QStringLiteral("unit_buy_%1").arg(++boughtUnits);
        bought.productId = product;
        // The number is padded to two digits, so the first phone has the IMEI 356000000000001, 15
        // digits, and the IMEIs stay distinct up to 99 phones.
        bought.imei = QStringLiteral("3560000000000%1").arg(boughtUnits, 2, 10, QLatin1Char('0'));
        const Json fields{{"product_id", product.toStdString()}, {"imei", bought.imei->toStdString()},
                          {"branch_id", branchOf(step.branch).toStdString()}};
        recordTradeInPurchase(*database, *writer, units, Json{{"product_unit_id", bought.id.toStdString()}, {"fields", fields}}, bought,
                              std::nullopt);
        break;
      }
      case TableStep::live: {
        // Another till of the shop sells from the lot: the server tells its new figure.
        const QString batchId = deviceBatch(step.branch, step.lot);
        const std::optional<qint64> before = standin->batchStock(slug, batchId);
        ASSERT_TRUE(before.has_value()) << "the server holds the lot";
        // The server changes first and the device is then told the same absolute figure. With 40
        // on the server and an unsent sale of 2 the device shows 38. Another till sells 3, the
        // news says 37, and the device must go to 35: taking 37 as it stands would forget its own
        // sale.
        ASSERT_TRUE(standin->setBatchStock(slug, batchId, *before - step.qty));
        applyLiveBatchStock(db(), batchId, *before - step.qty, slug);
        break;
      }
      case TableStep::pull: pullAll(); break;
      case TableStep::push: pushAll(); break;
      case TableStep::pushBeforeOlderPage: {
        // The server builds a batches page before it takes the push; the page reaches the device after the
        // push's answer.
        ApiCallOptions options;
        options.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("limit"), QStringLiteral("500")}};
        // Taken before the request, so that it describes the device as it was when the page was
        // asked for. Taken after the push it would describe a later moment than the page does.
        const CatalogPageBasis basis = takeCatalogPageBasis(db(), slug);
        const ApiResult page = awaitTask(container->read(apiClientProvider)->getJson(QStringLiteral("/api/batches"), options));
        ASSERT_TRUE(page.isOk());
        const Json &body = page.value();
        // Accepts the items with or without a "data" wrapper, and an answer without items as an
        // empty list.
        const Json items = (body.contains("data") ? body["data"] : body).value("items", Json::array());
        pushAll();
        // Suppose the page says 40 and the sale of 2 it did not know has since been pushed. The
        // server holds 38 and nothing is pending, so after this write the device must still show
        // 38, though the page says 40.
        writeBatchesPage(db(), items, slug, basis);
        break;
      }
      case TableStep::signOut:
        // The queue is left alone while the catalogue goes, so unsent work outlives the lots it
        // was booked on. The pull brings the server's 40 and the device has to show 39 again when
        // a sale of 1 is still waiting.
        clearTenantCatalogRows(db());
        pullAll();
        break;
      // Changing the remembered workspace is enough to make the rows here look like another
      // shop's. The pull then has to rebuild the catalogue and still count this shop's unsent
      // receipts, transfers and purchases.
      case TableStep::foreignMirror:
        // The mirror holds another workspace's catalogue when this one is chosen again.
        db().execute(QStringLiteral("UPDATE sync_meta SET value = 'demo-gadgets' WHERE key = ?"), QString::fromUtf8(kCatalogLastWorkspaceKey));
        pullAll();
        break;
    }
  }

  // The comparison helpers read this at each call, so tests that bring their own shop must set it
  // before they compare lots.
  QString product;
  QString lotX;
  // A local id, set by a send and used by the next arrive; emptied when a shop starts.
  QString lastTransfer;
  QString lastTake;
  QStringList countedProducts;  // what the sync asked to read again after a count was booked
  // Doubles as the number in the last phone's id, which sendUnit relies on.
  int boughtUnits = 0;
  int salesMade = 0;

  void runAll(const QList<TableSequence> &sequences);
};

// A sequence is checked after each of its steps, so a figure that is wrong for a moment and
// repaired by a later pull still fails.
TEST_F(StandinStockTable, TheDeviceIsTheServerLessWhatItHasNotPushedAfterEveryStep) {
  // Two traces from a lot of 40. Transfer: 4 sent leaves 36, 1 sold leaves 35, the arrival puts 4
  // at the second branch and the sale there leaves 3. Live sales: 2 sold shows 38, 3 sold
  // elsewhere 35, 1 more 34, and after the push another 2 leave 32 on both sides.
  const QList<TableSequence> sequences = {
      {"a sale, pushed and pulled", {sellFrom("A", "X", 2), kPull, kPush, kPull}},
      {"a receipt pulled before and after its push, then sold from",
       {receiveAt("A", "N1", 6), kPull, kPush, kPull, sellFrom("A", "N1", 2), kPull, kPush, kPull}},
      {"a transfer sent, pulled on its way, received and pushed",
       {sendFrom("A", "X", 4), kPull, sellFrom("A", "X", 1), kPush, kPull, kArrive, kPull, kPush, sellFrom("B", "X", 1), kPush}},
      {"a count with a sale and a transfer unsent",
       {sellFrom("A", "X", 2), sendFrom("A", "X", 3), countShelf("A", "X", -1), kPull, kPush, kPull, kArrive, kPush}},
      {"a write-off between offline sales and pulls",
       {sellFrom("A", "X", 1), writeOffFrom("A", "X", 3), kPull, sellFrom("A", "X", 2), kPush, writeOffFrom("A", "X", 1), kPull}},
      {"another till's sales told live around an unsent sale",
       {sellFrom("A", "X", 2), liveSale("A", "X", 3), kPull, liveSale("A", "X", 1), kPush, liveSale("A", "X", 2), kPull}},
      {"a phone bought in and a sale, across a sign-out",
       {buyIn("A"), sellFrom("A", "X", 1), kSignOut, kPull, kPush, kPull, buyIn("B"), kSignOut, kPush}},
      {"a received lot sent to the other branch and sold there",
       {receiveAt("A", "N2", 5), kPull, kPush, kPull, sendFrom("A", "N2", 2), kArrive, kPull, kPush, sellFrom("B", "N2", 1), kPush,
        kPull}},
      {"a push taken after the page it was not asked with",
       {sellFrom("A", "X", 2), receiveAt("A", "N3", 4), kPushBeforeOlderPage, kPull, sellFrom("A", "N3", 1), kPushBeforeOlderPage, kPull}},
      {"another workspace's mirror while a receipt, a transfer and a buyback wait",
       {receiveAt("A", "N4", 5), buyIn("A"), sellFrom("A", "X", 1), kForeignMirror, sendFrom("A", "X", 2), kForeignMirror, kArrive,
        kPush}},
      {"a count, a write-off and a live figure after a transfer arrived unsent",
       {sendFrom("A", "X", 5), kArrive, countShelf("A", "X", -1), liveSale("A", "X", 2), writeOffFrom("A", "X", 1), kPull, kPush}},
      {"everything at once",
       {receiveAt("A", "N5", 7), sellFrom("A", "X", 1), buyIn("B"), sendFrom("A", "X", 2), liveSale("A", "X", 1), kPushBeforeOlderPage,
        countShelf("A", "X", 1), kArrive, kPull, sellFrom("A", "N5", 2), kSignOut, writeOffFrom("A", "N5", 1), kPush}},
  };
  // The last sequence from a lot of 40: 1 sold, 2 sent and 1 sold elsewhere leave 36, and the
  // count of one more makes 37. The second branch receives 2. The new lot goes from 7 to 5 by the
  // sale and to 4 by the write-off, across a sign-out with work still queued.
  runAll(sequences);
}

TEST_F(StandinStockTable, AReceivedTransferIsTheReceivingBranchsStockBeforeAndAfterThePull) {
  // In the second sequence 3 and then 2 arrive in one lot of the second branch, which must hold 5
  // under one batch number. The first send and its receipt are queued together, so a pull comes
  // while the server knows of neither.
  const QList<TableSequence> sequences = {
      {"a transfer received and pushed, compared before the pull, then sold from at the receiving branch",
       {sendFrom("A", "X", 4), kArrive, kPush, kPull, sellFrom("B", "X", 1), kPush, kPull}},
      {"a transfer received before its send is pushed, pulled, then received again into the same lot",
       {sendFrom("A", "X", 3), kArrive, kPull, kPush, sendFrom("A", "X", 2), kArrive, kPush, kPull}},
      {"a received transfer waiting across a sign-out",
       {sendFrom("A", "X", 2), kPush, kArrive, kSignOut, kPush, kPull}},
  };
  runAll(sequences);
}

TEST_F(StandinStockTable, AReceiptAtTheSecondBranchIsThatBranchsStockOnTheServerToo) {
  // Lot M1 gets 5 and then 2 at the second branch and must read 7 there and nothing at the first.
  // Lot M2 has one number at both branches, 3 and 4, and must not be merged into 7.
  const QList<TableSequence> sequences = {
      {"a receipt at the second branch, pushed before and after a pull",
       {receiveAt("B", "M1", 5), kPush, kPull, receiveAt("B", "M1", 2), kPull, kPush, kPull}},
      {"the same lot received at both branches", {receiveAt("A", "M2", 3), receiveAt("B", "M2", 4), kPush, kPull}},
  };
  runAll(sequences);
}

TEST_F(StandinStockTable, ALotReceivedHereIsSoldAndSentOnBeforeAPullLetsTheServersBatchTakeItsPlace) {
  // Lot N7: 5 received at the second branch, 1 sold and 2 sent on leave 2 there and 2 at the
  // first. N8: 5 received, 3 sent and 1 of those sold leave 2 at each branch. The later rows name
  // the device's own batch id although the server has booked the receipt under its own.
  const QList<TableSequence> sequences = {
      {"a receipt sold from before its push", {receiveAt("A", "N6", 6), sellFrom("A", "N6", 2), kPush, kPull}},
      {"a receipt at the second branch sold from and sent on after its push, before a pull",
       {receiveAt("B", "N7", 5), kPush, sellFrom("B", "N7", 1), sendFrom("B", "N7", 2), kPush, kArrive, kPush, kPull}},
      {"a received lot sent on, and sold at the receiving branch, before a pull",
       {receiveAt("A", "N8", 5), kPush, sendFrom("A", "N8", 3), kArrive, kPush, sellFrom("B", "N8", 1), kPush, kPull}},
  };
  runAll(sequences);
}

// Each seam between records, and between the device and what it has not sent: a row that names what an
// unsent step will make waits for that step; a count repairs the server while a refused row of its batch
// waits; every write that books stock at a branch names it; a phone travelling on a transfer is received
// whatever a pull said of it meanwhile.
TEST_F(StandinStockTable, RowsNamingWhatAnUnsentStepMakesWaitForItAndEveryBranchIsNamed) {
  // The first sequence in numbers: 6 received with a wrong PIN and 2 sold show 4 on the device.
  // After the partial push the server has none of the lot and +4 is pending, so the rule holds. If
  // the sale had gone ahead of the receipt, the server would have met a batch it does not know.
  // Put right and pushed, both hold 4.
  const QList<TableSequence> sequences = {
      {"a sale from a lot whose receipt's finalize is refused, then put right",
       {receiveMistyped("A", "S1", 6), sellFrom("A", "S1", 2), kPushSome, kPull, kPutRight, kPush, kPull}},
      {"a transfer of such a lot, sent and received before the finalize is put right",
       {receiveMistyped("A", "S2", 6), sendFrom("A", "S2", 2), kArrive, kPushSome, kPutRight, kPush, sellFrom("B", "S2", 1), kPush,
        kPull}},
      {"a phone sent on a transfer, pulled on its way, then received",
       {buyIn("A"), kPush, sendPhone("A"), kPush, kPull, kArrive, kPull, kPush, kPull}},
      {"a shelf count while a refused transfer of its batch waits",
       {sendMistyped("A", "X", 3), kPushSome, kPull, countAndDiscard("A", "X"), kPush, kPull}},
      {"a count typed after the server's batch took the place of the lot received here",
       {receiveAt("A", "T1", 5), takeAt("A"), kPush, kPull, countLineOf("A", "T1"), kPush, kFinalizeTake, kPush, kPull}},
      {"a count typed before the push of the receipt and the take",
       {receiveAt("A", "T2", 5), takeAt("A"), countLineOf("A", "T2"), kPull, kPush, kFinalizeTake, kPush, kPull}},
      {"a write-off and a count of a lot whose refused receipt is still queued, then after it is put right",
       {receiveMistyped("A", "W1", 6), kPushSome, directWritesWait("A", "W1"), kPutRight, kPush, kPull, writeOffFrom("A", "W1", 1),
        countShelf("A", "W1", -1), kPush, kPull}},
      {"a rapid receipt at the second branch", {rapidAt("B", "R1", 5), sellFrom("B", "R1", 1), kPush, kPull}},
  };
  runAll(sequences);
}

// A customer owing Tk 200 of a Tk 5,000 limit buys Tk 4,000 on account while the push waits; the next Tk 4,000
// on account is flagged however he is attached again, and his balance as the counter checks it is the
// server's once the sale is pushed. Points an unsent sale redeems are not offered again.
TEST_F(StandinStockTable, TheCountersCustomerChecksCountWhatTheDeviceHasQueued) {
  // The three places a customer's balance can come from when he is attached a second time. They
  // differ in whether the queued sale is already taken off, which is what the check has to find
  // out.
  enum class Attached { fromServer, fromTheLoweredCopy, fromTheListCopy };
  const struct Row {
    const char *name;
    Attached attached;
    const char *flag;
  } rows[] = {
      {"attached again from the server", Attached::fromServer, "pos-on-account-over-limit-error"},
      {"attached again from the copy the counter lowered", Attached::fromTheLoweredCopy, "pos-on-account-over-limit-stale"},
      {"attached again from the list's copy, which the counter did not lower", Attached::fromTheListCopy,
       "pos-on-account-over-limit-stale"},
  };
  // A failed request returns an empty customer, whose balance and limit do not match the figures
  // expected below, so the row fails there as well.
  const auto serverCustomer = [&](const char *id) {
    const ApiResult answer = awaitTask(container->read(apiClientProvider)->getJson(QStringLiteral("/api/customers/") + QLatin1String(id)));
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? Customer::fromJson(answer.value().value("customer", Json::object())) : Customer{};
  };
  // Queues a sale of one piece from lot X. Only the tender, the customer and the redeemed points
  // vary; the tender is the amount under test and is not worked out from the line.
  const auto queueSale = [&](const QString &customerId, std::optional<qint64> onAccountMinor, qint64 redeemPoints) {
    SaleInput sale;
    sale.workspaceId = slug;
    BranchContext branch;
    branch.branchId = branchOf("A");
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-%1").arg(++salesMade);
    sale.cart.lines = {outbox_test::stockLine(product, deviceBatch("A", "X"), 1)};
    sale.cart.customerId = customerId;
    sale.loyaltyRedeemPoints = redeemPoints;
    Payment tender;
    if (onAccountMinor) {
      tender.kind = PaymentKind::onAccount;
      tender.amount = Money(*onAccountMinor);
    } else {
      tender.amount = Money(1000);
    }
    sale.tenders = {tender};
    return writer->enqueueSale(sale);
  };
  for (int r = 0; r < int(std::size(rows)); ++r) {
    const Row &row = rows[r];
    SCOPED_TRACE(row.name);
    startSequence();
    if (HasFatalFailure()) return;
    // The container lives on from row to row, while the server starts afresh. Without emptying
    // both caches, a balance lowered in the row before would be taken off again.
    container->set(customersOptimisticCacheProvider, CustomerOverlay{});
    container->set(counterLoweredBalancesProvider, QHash<QString, CounterLoweredBalance>{});
    const Customer before = serverCustomer("cus_rahim");
    // A negative balance is a debt, in hundredths of a taka: -20000 is Tk 200 owed, against a
    // limit of 500000.
    ASSERT_EQ(before.onAccountBalanceMinor, -20000);
    ASSERT_EQ(before.onAccountLimitMinor, 500000);
    // The copy has to be in the cache before the sale, or there is nothing for the next call to
    // lower. The other two rows leave it out, so their balance does not contain the sale.
    if (row.attached == Attached::fromTheLoweredCopy) mutateCache(*container, [&](CustomerOverlay &copy) { copy.put(before); });
    const QString first = queueSale(before.id, 400000, 0);
    lowerCachedCustomerBalance(*container, before.id, first, 400000, clock);

    // As it stands, `again` is the list's copy from before the sale, -20000. The server still says
    // -20000 as well, because the sale is unsent; the lowered copy says -420000.
    Customer again = before;
    if (row.attached == Attached::fromServer) again = serverCustomer("cus_rahim");
    if (row.attached == Attached::fromTheLoweredCopy) again = *container->read(customersOptimisticCacheProvider).find(before.id);
    applyAttachedCustomer(*container, again, row.attached == Attached::fromServer, false);
    const std::optional<PosAttachedCustomer> attached = container->read(posAttachedCustomerProvider);
    ASSERT_TRUE(attached.has_value());
    // Both ways must come to the same debt: -20000 with 400000 queued, or -420000 with nothing
    // queued on top. Counting the sale in both places would give -820000, in neither -20000.
    EXPECT_EQ(attached->onAccountBalanceMinor - attached->queuedOnAccountMinor, -420000) << "what he owes with the sale on its way";
    TenderDraft onAccount;
    onAccount.kind = PaymentKind::onAccount;
    QStringList flags;
    // 420000 owed and 400000 more is 820000, over the limit of 500000. Seen as 20000 owed, the new
    // sale would make 420000 and pass. The expected flag also tells a fresh figure from the server
    // from one read from a copy.
    for (const PosPayFlag &flag : checkPayment({onAccount}, 400000, attached, false).flags) flags.append(flag.key);
    EXPECT_TRUE(flags.contains(QString::fromLatin1(row.flag))) << flags.join(QLatin1Char(',')).toStdString();

    // Pushed: the server owes him the same, and attached afresh nothing is counted twice.
    pushAll();
    if (HasFatalFailure()) return;
    const Customer after = serverCustomer("cus_rahim");
    EXPECT_EQ(after.onAccountBalanceMinor, -420000);
    applyAttachedCustomer(*container, after, true, false);
    const std::optional<PosAttachedCustomer> settled = container->read(posAttachedCustomerProvider);
    // The sale has moved from the queue into the server's balance, so the queued part must be 0
    // now: -420000 less nothing.
    EXPECT_EQ(settled->onAccountBalanceMinor - settled->queuedOnAccountMinor, after.onAccountBalanceMinor);
  }

  // The lowered copy replaced by the server's figure between two sales: the first sale, still unsent, counts.
  const Customer told = serverCustomer("cus_rahim");
  mutateCache(*container, [&](CustomerOverlay &copy) { copy.put(told); });
  // The sale is queued first, as its local id is an argument of the call that lowers the balance.
  // This part goes on with the shop of the last row, where he owes 420000.
  lowerCachedCustomerBalance(*container, told.id, queueSale(told.id, 1000, 0), 1000, clock);
  mutateCache(*container, [&](CustomerOverlay &copy) { copy.put(told); });
  lowerCachedCustomerBalance(*container, told.id, queueSale(told.id, 2000, 0), 2000, clock);
  // The figures in turn: -421000 after the first sale, -420000 when the server's copy replaces it,
  // -422000 after the second. The shown balance lacks the first sale, so 1000 has to be reported
  // as queued and not contained in it.
  const qint64 shown = container->read(customersOptimisticCacheProvider).find(told.id)->onAccountBalanceMinor;
  EXPECT_EQ(shown, told.onAccountBalanceMinor - 2000);
  EXPECT_EQ(queuedOnAccountNotIn(*container, told.id, shown), 1000) << "the sale the server's figure replaced is not held";
  // Clears the queue, so that the redeeming sale below is the one unsent row when the points are
  // read.
  pushAll();

  // Nasrin holds 5,000 points; an unsent sale redeems 3,000 of them.
  const QString redeemed = queueSale(QStringLiteral("cus_nasrin"), std::nullopt, 3000);
  ASSERT_FALSE(redeemed.isEmpty());
  // Asks for the account afresh each time. -1 stands for a failed read and cannot be mistaken for
  // a balance of 2000.
  const auto points = [&] {
    const auto account = awaitTask(readLoyaltyAccountNow(*container, QStringLiteral("cus_nasrin")));
    EXPECT_TRUE(account && account->isOk());
    return account && account->isOk() ? account->value().pointsBalance : -1;
  };
  EXPECT_EQ(points(), 2000) << "the points the unsent sale redeems are not offered again";
  pushAll();
  // The same answer from the other side: before the push it is 5000 less 3000 waiting, after it
  // the server's own 2000. Taking the points off once more would give -1000.
  EXPECT_EQ(points(), 2000) << "pushed, the server holds the same";
  qint64 booked = -1;
  const Json books = standin->books(slug);
  // Reads the booked points from the server's books directly, so the result does not depend on how
  // the device works its figure out.
  for (const Json &customer : books["customers"]) {
    if (customer["id"] == "cus_nasrin") booked = customer["points_balance"].get<qint64>();
  }
  EXPECT_EQ(booked, 2000);
}

void StandinStockTable::runAll(const QList<TableSequence> &sequences) {
  // Stops the whole list at the first fatal failure, while a figure that merely differs is
  // reported and the run goes on. The two traces name the sequence and the step, counted from 1.
  for (int s = 0; s < sequences.size(); ++s) {
    const TableSequence &sequence = sequences[s];
    SCOPED_TRACE(sequence.name);
    startSequence();
    if (HasFatalFailure()) return;
    for (int i = 0; i < sequence.steps.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "after step " << i + 1);
      run(sequence.steps[i]);
      if (HasFatalFailure()) return;
      expectDeviceIsServerLessPending();
    }
    // Everything answered and pulled: the device holds the server's stock exactly.
    pushAll();
    // The pull must follow the push: the other way round the device would hold figures from before
    // its own last rows were booked. With nothing pending, the comparison then asks for plain
    // equality.
    pullAll();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(pendingMovements().isEmpty());
    expectDeviceIsServerLessPending();
  }
}

TEST_F(StandinStockTable, ALineDrawnFromTwoLotsNamesBothAndItsRefundGivesEachLotBackItsOwn) {
  startSequence();
  ASSERT_FALSE(HasFatalFailure());
  // Two lots of the product at the branch hold 40 and 20 tablets, the others none (as another till's sales
  // left them): 6 strips of 10 take all of both.
  const QList<SqlRow> held = db().query(QStringLiteral("SELECT id, batch_no FROM batches WHERE product_id = ? AND branch_id = ? "
                                                       "ORDER BY expiry_date, id"),
                                        product, branchOf("A"));
  // The list is in order of expiry. The first lot is the one on the shelf and the last is the
  // second to give; those between are set to 0 so that the sale has to pass over them.
  ASSERT_GE(held.size(), 2);
  const QString shelfLot = held.first().at(0).asText();
  const QString shelfNo = held.first().at(1).asText();
  const QString nextLot = held.last().at(0).asText();
  const QString nextNo = held.last().at(1).asText();
  for (const SqlRow &lot : held) {
    const QString id = lot.at(0).asText();
    const qint64 figure = id == shelfLot ? 40 : id == nextLot ? 20 : 0;
    // The same figure goes to the server and to the device, with nothing queued, so both start
    // equal and without a pull.
    ASSERT_TRUE(standin->setBatchStock(slug, id, figure));
    applyLiveBatchStock(db(), id, figure, slug);
  }

  SaleInput sale;
  sale.workspaceId = slug;
  BranchContext branch;
  branch.branchId = branchOf("A");
  sale.branch = branch;
  sale.localSaleNo = QStringLiteral("L-1");
  // The cart line names one lot, but 6 strips of 10 are 60 tablets and that lot has 40. The other
  // 20 have to come from the second lot, which the cashier did not choose.
  CartLine strips = outbox_test::stockLine(product, shelfLot, 6);
  strips.product.packSize = 10;
  strips.batch.batchNo = shelfNo;
  sale.cart.lines = {strips};
  Payment cash;
  cash.amount = Money(6000);
  sale.tenders = {cash};
  const QString saleLocalId = writer->enqueueSale(sale);
  // The receipt names both lots; the pushed line names each with what it took.
  const QList<QList<Batch>> lots = drawnLotsOfSale(db(), saleLocalId, slug);
  // One list for each line of the sale and in it one batch for each lot drawn, in the order they
  // gave.
  ASSERT_EQ(lots.size(), 1);
  ASSERT_EQ(lots[0].size(), 2);
  EXPECT_EQ(lots[0][0].batchNo, shelfNo);
  EXPECT_EQ(lots[0][1].batchNo, nextNo);
  EXPECT_TRUE(lots[0][1].expiryDate.isValid());
  const auto line = db().queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE kind = 'sale_lines'"));
  ASSERT_TRUE(line.has_value());
  const Json pushed = Json::parse(line->at(0).asText().toStdString());
  // Order and amounts are both compared: 40 from the first lot, then 20 from the second. The
  // server needs the split, since a single batch id with 60 would take more from that lot than it
  // holds.
  EXPECT_EQ(pushed.value("batches", Json()),
            (Json::array({Json{{"batch_id", shelfLot.toStdString()}, {"batch_no", shelfNo.toStdString()}, {"base_qty", 40}},
                          Json{{"batch_id", nextLot.toStdString()}, {"batch_no", nextNo.toStdString()}, {"base_qty", 20}}})));
  pushAll();
  pullAll();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(standin->batchStock(slug, shelfLot), std::optional<qint64>(0));
  EXPECT_EQ(standin->batchStock(slug, nextLot), std::optional<qint64>(0));
  // The server counts what the line took from both lots.
  ASSERT_EQ(standin->sales(slug).size(), 1);
  const Json booked = standin->sales(slug).first();
  ASSERT_EQ(booked["lines"].size(), 1u);
  EXPECT_EQ(booked["lines"][0]["base_qty"], 60);

  // Two strips come back: 20 tablets, to the lot that gave last, and the device pulls the server's figures.
  SaleActionsController actions(writer, database, slug, nullptr, clock);
  // A refund names the server's ids of the sale and of its line, so the sale had to be pushed
  // before this point.
  const QString saleId = QString::fromStdString(booked["server_id"].get<std::string>());
  const QString lineId = QString::fromStdString(booked["lines"][0]["server_id"].get<std::string>());
  const SaleActionResult refunded =
      actions.refundSale(QStringLiteral("1357"), RefundMethod::cash, QStringLiteral("customer returned"), userId, std::nullopt,
                         saleId, QStringLiteral("S-000001"), 6000, PartialRefund{{RefundLine{lineId, 2, 2000}}});
  ASSERT_TRUE(refunded.isOk()) << refunded.error().message().toStdString();
  pushAll();
  pullAll();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(standin->refunds(slug).size(), 1);
  // 2 strips are 20 tablets, exactly what the second lot gave, so it is full again and the first
  // lot stays at 0.
  EXPECT_EQ(standin->batchStock(slug, nextLot), std::optional<qint64>(20));
  EXPECT_EQ(standin->batchStock(slug, shelfLot), std::optional<qint64>(0));
  EXPECT_EQ(deviceFigure(nextLot), 20);
  EXPECT_EQ(deviceFigure(shelfLot), 0);
  expectDeviceIsServerLessPending();

  // The rest of the line comes back: each lot has what it gave.
  const SaleActionResult rest =
      actions.refundSale(QStringLiteral("1357"), RefundMethod::cash, QStringLiteral("customer returned"), userId, std::nullopt,
                         saleId, QStringLiteral("S-000001"), 6000, PartialRefund{{RefundLine{lineId, 4, 4000}}}, 2000);
  // The final argument of the call tells that 2000 was given back before; with 4000 now that makes
  // the 6000 paid. The 4 strips are 40 tablets, and as the second lot already has its 20 back,
  // they go to the first.
  ASSERT_TRUE(rest.isOk()) << rest.error().message().toStdString();
  pushAll();
  pullAll();
  EXPECT_EQ(standin->batchStock(slug, shelfLot), std::optional<qint64>(40));
  EXPECT_EQ(standin->batchStock(slug, nextLot), std::optional<qint64>(20));
  expectDeviceIsServerLessPending();
}

// The refund page's drain: the sync under test, pushed at once.
class TableDrain final : public OutboxDrainHandle {
 public:
  explicit TableDrain(OutboxSync &sync) : sync_(sync) {}
  void scheduleDrain(int attempt) override { sync_.scheduleDrain(attempt); }
  QCoro::Task<int> drainOnce() override { return sync_.drainOnce(); }
  std::optional<QString> serverIdFor(const QString &localId) const override { return sync_.serverIdFor(localId); }
  std::optional<QString> saleNoFor(const QString &localId) const override { return sync_.saleNoFor(localId); }
  std::optional<KhataBalance> khataBalanceFor(const QString &localId) const override { return sync_.khataBalanceFor(localId); }

 private:
  OutboxSync &sync_;
};

// A refund is sent before the page calls it done: a wrong PIN is told at the counter and leaves nothing
// queued or failed, the right one is booked, and offline it waits in the queue.
TEST_F(StandinStockTable, ARefundIsSentAtOnceSoAWrongPinIsToldBeforeTheCashIsHandedOver) {
  startSequence();
  ASSERT_FALSE(HasFatalFailure());
  // 3 pieces at 1000 each, so the full refund below is 3000.
  run(sellFrom("A", "X", 3));
  pushAll();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(standin->sales(slug).size(), 1);
  const Json held = standin->sales(slug).first();
  const QString saleId = QString::fromStdString(held["server_id"].get<std::string>());
  SaleActionsController actions(writer, database, slug, nullptr, clock);
  // Queues a refund and delivers it straight away, as the refund page does. The local id comes
  // back through the last argument of refundSale and is how the delivery finds its row in the
  // outbox.
  const auto refund = [&](const QString &pin) {
    QString localId;
    const SaleActionResult queued = actions.refundSale(pin, RefundMethod::cash, QStringLiteral("customer returned"), userId,
                                                       std::nullopt, saleId, QStringLiteral("S-000001"), 3000,
                                                       FullRefund{3000}, 0, &localId);
    EXPECT_TRUE(queued.isOk());
    EXPECT_FALSE(localId.isEmpty());
    return awaitTask(deliverQueuedRefund(std::make_shared<TableDrain>(*sync), writer, slug, localId));
  };
  // Counts refund rows that meet a condition given as SQL text; "1" is true for each row and so
  // counts them all.
  const auto rows = [&](const char *where) {
    return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE kind = 'sale.refund' AND %1").arg(QLatin1String(where)))->at(0).asInt();
  };

  const RefundDelivery wrong = refund(QStringLiteral("9999"));
  // The server's refusal has to reach the caller as an outcome with its reason. The row must be
  // gone as well, because the next refund is for the same sale and should be the only one queued.
  EXPECT_EQ(wrong.outcome, RefundDeliveryOutcome::refused);
  EXPECT_EQ(wrong.reason, QStringLiteral("invalid_pin"));
  EXPECT_EQ(rows("1"), 0) << "the refused refund is withdrawn, not left to fail again";
  EXPECT_TRUE(standin->refunds(slug).isEmpty());

  // With the server out of reach the same call must not fail: the refund stays as one pending row,
  // and the push after the server returns books it exactly once.
  standin->setAway(true);
  const RefundDelivery offline = refund(QStringLiteral("1357"));
  EXPECT_EQ(offline.outcome, RefundDeliveryOutcome::queued);
  EXPECT_EQ(rows("status = 'pending'"), 1);
  EXPECT_TRUE(standin->refunds(slug).isEmpty());
  standin->setAway(false);
  pushAll();
  ASSERT_EQ(standin->refunds(slug).size(), 1);
  EXPECT_EQ(standin->refunds(slug).first()["amount_minor"], 3000);

  // Online with the right PIN it is booked before the page says so.
  run(sellFrom("A", "X", 1));
  // A second sale is pushed first so that there is a sale that has not been refunded; it is the
  // second in the server's list.
  pushAll();
  ASSERT_EQ(standin->sales(slug).size(), 2);
  const QString second = QString::fromStdString(standin->sales(slug).at(1)["server_id"].get<std::string>());
  QString localId;
  ASSERT_TRUE(actions.refundSale(QStringLiteral("1357"), RefundMethod::cash, QStringLiteral("customer returned"), userId,
                                 std::nullopt, second, QStringLiteral("S-000002"), 1000, FullRefund{1000}, 0, &localId)
                  .isOk());
  const RefundDelivery given = awaitTask(deliverQueuedRefund(std::make_shared<TableDrain>(*sync), writer, slug, localId));
  EXPECT_EQ(given.outcome, RefundDeliveryOutcome::accepted);
  // Counted before any further push, which shows that the delivery itself got the refund booked.
  EXPECT_EQ(standin->refunds(slug).size(), 2);
  pullAll();
  expectDeviceIsServerLessPending();
}

// A phone shop's day: two handsets sold by their IMEI at the counter for cash, one brought back and refunded
// in cash through the refund page's own path (queued, sent at once), pushed and pulled. The refunded handset
// is in stock again on the server and on the device, the model's stock is the same on both, and the
// dashboard's cash position is the day's cash books: the kept phone's price, with the float when a drawer
// is open. Each figure is printed beside what the books say.
// The supermarket's loose tomatoes, kept in grams, go to a second branch: 2.5 kg off a lot of 47.87 kg, sent,
// received, cancelled back once and sent again. After every push and pull the lot at each branch reads the
// same grams on the device and in the server's books.
TEST_F(StandinStockTable, AWeighedLotSentToAnotherBranchAgreesWithTheServerToTheGram) {
  startShop(ApiStandin::kSupermarket, Json{{"email", "owner@demo-supermarket.test"}, {"password", "owner-pass-1"}});
  ASSERT_FALSE(HasFatalFailure());
  // Stock of a weighed product is kept in whole grams, so the transfers below give grams, and
  // equality can be exact with no rounding.
  product = QStringLiteral("prd_000042");
  const QString lot = QStringLiteral("bat_000042_1");
  const QString from = QStringLiteral("brn_uttara");
  const auto weighed = db().queryOne(QStringLiteral("SELECT sold_by, weight_uom FROM products WHERE id = ?"), product);
  ASSERT_TRUE(weighed.has_value());
  ASSERT_EQ(weighed->at(0).asText() + weighed->at(1).asText(), QStringLiteral("weightkg")) << "tomatoes are sold by the kilogram";
  // Set on the server alone; the pull then brings it to the device, which the next check confirms
  // before anything moves.
  ASSERT_TRUE(standin->setBatchStock(slug, lot, 47870));
  pullAll();
  ASSERT_EQ(deviceFigure(lot), 47870);

  // The second branch, opened from this device.
  ASSERT_TRUE(insertOperationOutboxRow(db(), slug, QStringLiteral("branch-gulshan"), QStringLiteral("branch.create"),
                                       Json{{"client_temp_id", "brn_tmp_gulshan"}, {"name", "Gulshan"}, {"address", "Road 90"}},
                                       QStringLiteral("2026-03-01T08:00:00.000Z")));
  pushAll();
  ASSERT_FALSE(HasFatalFailure());
  QString to;
  // The branch was created under a temporary id. Its real id is in the server's answer to the
  // create, and the transfers below need that one.
  for (const Json &record : standin->appliedRecords(slug)) {
    if (record.value("kind", "") == "branch.create") to = QString::fromStdString(record["answer"].value("server_id", ""));
  }
  ASSERT_FALSE(to.isEmpty());

  const QString pinHash = sha256Hex(userId + QStringLiteral(":1357"));
  const QString batchNo = db().queryOne(QStringLiteral("SELECT batch_no FROM batches WHERE id = ?"), lot)->at(0).asText();
  const QString atSource = groupOf(from, batchNo), atDestination = groupOf(to, batchNo);
  // Both books at these grams per branch, once everything is pushed and pulled.
  const auto agreeAt = [&](qint64 source, qint64 destination, const char *when) {
    // Pushes, pulls and checks four figures, two lots on two sides. A lot that is not there reads
    // as 0, which suits the destination before the first arrival. Comparing with fixed numbers as
    // well catches the case where both sides agree on a wrong figure.
    SCOPED_TRACE(when);
    pushAll();
    pullAll();
    expectDeviceIsServerLessPending();
    const QMap<QString, qint64> device = deviceStock(), server = serverStock();
    EXPECT_EQ(device.value(atSource), source);
    EXPECT_EQ(server.value(atSource), source);
    EXPECT_EQ(device.value(atDestination), destination);
    EXPECT_EQ(server.value(atDestination), destination);
  };
  StockTransfersRepository transfers(database, clock);
  const auto sendTomatoes = [&](qint64 grams) {
    const auto draft = transfers.create(userId, from, {StockTransferDraftItem{lot, product, grams}}, std::nullopt, to, {}, slug);
    EXPECT_TRUE(draft.isOk());
    if (!draft.isOk()) return QString();
    EXPECT_TRUE(transfers.send(draft.value().localId, QStringLiteral("1357"), userId, slug).isOk());
    return draft.value().localId;
  };
  const QString first = sendTomatoes(2500);
  // 47870 less 2500 is 45370 at the source. The destination still has 0: goods on their way belong
  // to neither branch.
  agreeAt(45370, 0, "2.5 kg sent");
  ASSERT_TRUE(transfers.receive(first, pinHash, userId, std::nullopt, userId, slug).isOk());
  agreeAt(45370, 2500, "2.5 kg received at the second branch");
  ASSERT_TRUE(transfers.cancel(userId, first, pinHash, userId, QStringLiteral("wrong shop"), slug).isOk());
  // Cancelling after the receipt has to undo both halves, taking the 2500 out of the destination
  // and putting them back at the source.
  agreeAt(47870, 0, "the received transfer cancelled back");
  const QString second = sendTomatoes(1255);
  ASSERT_TRUE(transfers.receive(second, pinHash, userId, std::nullopt, userId, slug).isOk());
  // 47870 less 1255 is 46615. The second transfer is received before its send is pushed, and it
  // lands in the lot the cancelled one left at 0.
  agreeAt(46615, 1255, "1.255 kg sent and received");
}

// The tomatoes go to a branch opened on this device whose create has not gone yet: the transfer names the
// branch's temporary id. Pushed together, both books hold the 2.5 kg at the branch's server id and the
// device's transfer names it too, as does a later 1 kg picked by the temporary id; with the branch's create
// refused, the transfer waits behind it and the server books nothing under the temporary id.
TEST_F(StandinStockTable, ATransferToABranchOpenedOfflineBooksAtTheBranchsServerId) {
  // The two cases differ only in the branch's name. The empty one makes the server refuse the
  // create, so everything that depends on the branch is held back.
  const struct Case {
    const char *name;
    const char *branchName;  // an empty name is refused
  } cases[] = {{"the branch's create accepted", "Gulshan"}, {"the branch's create refused", ""}};
  int index = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const bool accepted = QByteArrayView(c.branchName) != "";
    startShop(ApiStandin::kSupermarket, Json{{"email", "owner@demo-supermarket.test"}, {"password", "owner-pass-1"}});
    // Goes into the create row's id, which makes it branch-open-1 and branch-open-2, distinct in
    // the two cases.
    ++index;
    ASSERT_FALSE(HasFatalFailure());
    product = QStringLiteral("prd_000042");
    const QString lot = QStringLiteral("bat_000042_1");
    const QString from = QStringLiteral("brn_uttara");
    ASSERT_TRUE(standin->setBatchStock(slug, lot, 47870));
    pullAll();
    const QString temporary = QStringLiteral("brn_tmp_") + newOperationUuid();
    ASSERT_TRUE(insertOperationOutboxRow(db(), slug, QStringLiteral("branch-open-%1").arg(index), QStringLiteral("branch.create"),
                                         Json{{"client_temp_id", temporary.toStdString()}, {"name", c.branchName}, {"address", "Road 90"}},
                                         QStringLiteral("2026-03-01T08:00:00.000Z")));
    StockTransfersRepository transfers(database, clock);
    const auto draft = transfers.create(userId, from, {StockTransferDraftItem{lot, product, 2500}}, std::nullopt, temporary, {}, slug);
    ASSERT_TRUE(draft.isOk());
    // The transfer is created, sent and received on the device before the branch exists on the
    // server, so the queue holds the whole chain: branch, transfer, send, receive.
    const QString transfer = draft.value().localId;
    ASSERT_TRUE(transfers.send(transfer, QStringLiteral("1357"), userId, slug).isOk());
    ASSERT_TRUE(transfers.receive(transfer, sha256Hex(userId + QStringLiteral(":1357")), userId, std::nullopt, userId, slug).isOk());
    // Not pushAll, which demands an empty queue: in the refused case the branch and the rows
    // behind it stay.
    drainAll(20);

    QString serverBranch;
    bool transferBooked = false;
    // Looks at what the server has applied and not at what the device believes. A kind beginning
    // with "stock_transfer." shows that some part of the transfer got through.
    for (const Json &record : standin->appliedRecords(slug)) {
      const std::string kind = record.value("kind", "");
      if (kind == "branch.create") serverBranch = QString::fromStdString(record["answer"].value("server_id", ""));
      if (kind.rfind("stock_transfer.", 0) == 0) transferBooked = true;
    }
    const QString batchNo = db().queryOne(QStringLiteral("SELECT batch_no FROM batches WHERE id = ?"), lot)->at(0).asText();
    if (!accepted) {
      EXPECT_TRUE(serverBranch.isEmpty());
      EXPECT_FALSE(transferBooked) << "the server met the transfer before its branch";
      EXPECT_EQ(serverStock().value(groupOf(temporary, batchNo)), 0);
      for (const SqlRow &row : db().query(QStringLiteral("SELECT kind, status, COALESCE(last_error, '') FROM outbox "
                                                         "WHERE kind LIKE 'stock_transfer.%' ORDER BY id"))) {
        SCOPED_TRACE(row.at(0).asText().toStdString());
        // Waiting is told from refused by two marks: the row is not sent and carries no error. An
        // error here would mean that the transfer was tried without its branch.
        EXPECT_NE(row.at(1).asText().toStdString(), "sent");
        EXPECT_EQ(row.at(2).asText().toStdString(), "") << "the transfer's own row was refused";
      }
      // The create names the key it waits for, made from "branch:" and the temporary id. This is
      // what ties the transfer to that one branch and holds it back.
      const auto waits = db().queryOne(QStringLiteral("SELECT COALESCE(after_key, '') FROM outbox WHERE kind = 'stock_transfer.create'"));
      EXPECT_EQ(waits->at(0).asText().toStdString(), ("branch:" + temporary).toStdString());
      continue;
    }
    ASSERT_FALSE(serverBranch.isEmpty());
    const auto header = db().queryOne(QStringLiteral("SELECT to_branch_id FROM stock_transfers WHERE local_id = ?"), transfer);
    // The stored transfer is rewritten to the server's id, not just its payload; otherwise later
    // steps and the transfer's page would still point to the temporary branch.
    EXPECT_EQ(header->at(0).asText().toStdString(), serverBranch.toStdString());
    // A list read before the create was answered still offers the temporary entry: the transfer's branch is
    // named by it, not left unknown.
    Branch opened;
    opened.id = temporary;
    opened.name = QString::fromLatin1(c.branchName);
    EXPECT_EQ(listedBranchName(*container, BranchesSnapshot{{opened}, false}, serverBranch).value_or(QString()).toStdString(), c.branchName);
    // The branch list still offers the temporary entry beside the server's: a transfer picked from it goes to
    // the same branch.
    const auto again = transfers.create(userId, from, {StockTransferDraftItem{lot, product, 1000}}, std::nullopt, temporary, {}, slug);
    // The temporary id is given once more, after the branch has its real one. It must be resolved
    // when the transfer is created, as the next check shows, for there is no queued create left to
    // wait for.
    ASSERT_TRUE(again.isOk());
    EXPECT_EQ(again.value().toBranchId.toStdString(), serverBranch.toStdString());
    ASSERT_TRUE(transfers.send(again.value().localId, QStringLiteral("1357"), userId, slug).isOk());
    ASSERT_TRUE(transfers.receive(again.value().localId, sha256Hex(userId + QStringLiteral(":1357")), userId, std::nullopt, userId, slug).isOk());
    pushAll();
    pullAll();
    expectDeviceIsServerLessPending();
    const QMap<QString, qint64> device = deviceStock(), server = serverStock();
    // 47870 less 2500 and 1000 is 44370, and the branch holds 3500. The temporary id is checked by
    // the key and not by its figure, so even an empty lot left under it fails.
    for (const QMap<QString, qint64> *books : {&device, &server}) {
      EXPECT_EQ(books->value(groupOf(from, batchNo)), 44370);
      EXPECT_EQ(books->value(groupOf(serverBranch, batchNo)), 3500);
      EXPECT_FALSE(books->contains(groupOf(temporary, batchNo))) << "stock left under the temporary id";
    }
  }
}

// A count at the supermarket finds the tomatoes' lot 295 g short and a manager finalizes it: once the server
// has booked the count, the device reads the lot again and holds the server's figure without a pull.
TEST_F(StandinStockTable, AFinalizedCountIsTheDevicesFigureAsSoonAsTheServerBookedIt) {
  startShop(ApiStandin::kSupermarket, Json{{"email", "owner@demo-supermarket.test"}, {"password", "owner-pass-1"}});
  ASSERT_FALSE(HasFatalFailure());
  product = QStringLiteral("prd_000042");
  const QString lot = QStringLiteral("bat_000042_1");
  // The supermarket's figure is set on the server before the pull, so the take opens on 47870.
  ASSERT_TRUE(standin->setBatchStock(slug, lot, 47870));
  pullAll();
  StockTakesRepository takes(database, clock);
  const auto take = takes.create(QStringLiteral("brn_uttara"), userId, slug);
  ASSERT_TRUE(take.isOk());
  // 47575 counted against 47870 is the shortage of 295. The count is queued here and finalized
  // next; the stock on the server changes when these rows are pushed.
  ASSERT_TRUE(takes.updateLineCount(lot, 47575, take.value().localId, slug).isOk());
  ASSERT_TRUE(takes.finalize(userId, take.value().localId, QStringLiteral("1357"), slug).isOk());
  pushAll();
  const Json books = standin->books(slug);
  // -1 remains if the books have no such lot, and the comparison with 47575 then fails.
  qint64 server = -1;
  for (const Json &batch : books["batches"]) {
    if (batch["id"] == lot.toStdString()) server = batch["stock_qty"].get<qint64>();
  }
  EXPECT_EQ(server, 47575);
  // Sent, the count is known by the number the server gave it.
  std::string serverNumber;
  for (const Json &record : standin->appliedRecords(slug)) {
    if (record.value("kind", "") == "stock_take.create") serverNumber = record["answer"].value("stock_take_no", std::string());
  }
  EXPECT_FALSE(serverNumber.empty());
  // Read through the repository by the local id, which stays the same when the server's number is
  // filled in.
  EXPECT_EQ(takes.getByLocalId(take.value().localId, slug)->stockTakeNo.value_or(QString()).toStdString(), serverNumber);
  // The list was filled by the sync's callback during the push. Exactly one entry is expected: the
  // product counted, told once.
  EXPECT_EQ(countedProducts, QStringList{product});
  awaitTask(container->read(tenantCatalogSyncServiceProvider)->refetchStockForProducts(countedProducts));
  // Only the counted products were fetched again. A device that kept its old 47870 or took the
  // shortage off twice, giving 47280, would differ here.
  EXPECT_EQ(deviceFigure(lot), server) << "the device kept the figure the count found";
  expectDeviceIsServerLessPending();
}

TEST_F(StandinStockTable, APhoneRefundedAfterItsSaleByImeiIsBackInStockAndTheDaysCashIsTheDashboards) {
  // The three cases cover both kinds of refund, with and without a drawer, and a handset the
  // device itself brought into stock.
  const struct Case {
    const char *name;
    bool lineByLine;     // the page's refund by line, else the whole sale
    qint64 floatMinor;   // a drawer opened with it before the sales; 0: no drawer
    bool boughtIn;       // the refunded handset was bought in from a customer on this device that day
  } cases[] = {{"whole sale, no drawer open", false, 0, false},
               {"by line, a drawer opened with Tk 500", true, 50000, false},
               {"a handset bought in here, by line, no drawer open", true, 0, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    startShop(ApiStandin::kGadgets, Json{{"email", "owner@demo-gadgets.test"}, {"password", "owner-pass-1"}});
    ASSERT_FALSE(HasFatalFailure());
    // Two handsets of one model, in stock at one branch.
    const auto model = db().queryOne(QStringLiteral(
        "SELECT product_id, branch_id FROM product_units WHERE status = 'in_stock' AND is_draft = 0 AND COALESCE(imei, '') <> '' "
        "GROUP BY product_id, branch_id HAVING COUNT(*) >= 2 ORDER BY product_id LIMIT 1"));
    // Picked by query and not by fixed ids: the model must have two units with an IMEI, in stock
    // and not drafts, at one branch. The ordering makes the choice the same on every run.
    ASSERT_TRUE(model.has_value()) << "the demo shop holds two handsets of a model";
    const QString phoneModel = model->at(0).asText();
    const QString branchId = model->at(1).asText();
    QStringList handsets;
    for (const SqlRow &row : db().query(
             QStringLiteral("SELECT imei FROM product_units WHERE product_id = ? AND branch_id = ? AND status = 'in_stock' AND is_draft = 0 "
                            "AND COALESCE(imei, '') <> '' ORDER BY id LIMIT 2"),
             phoneModel, branchId)) {
      handsets.append(row.at(0).asText());
    }
    ASSERT_EQ(handsets.size(), 2);
    // Replaces the first handset, which is the one refunded later, so the kept phone still comes
    // from the shop's own stock. It is pushed and pulled before it is sold, so the server knows
    // the unit.
    if (c.boughtIn) {
      ProductUnitRepository bookedUnits(database, slug, clock);
      ProductUnit bought;
      bought.id = QStringLiteral("unit_buy_%1").arg(++boughtUnits);
      bought.productId = phoneModel;
      bought.imei = QStringLiteral("35600000000009");
      const Json fields{{"product_id", phoneModel.toStdString()}, {"imei", bought.imei->toStdString()}, {"branch_id", branchId.toStdString()},
                        {"selling_price_minor", 2500000}};
      bought.sellingPriceMinor = 2500000;
      recordTradeInPurchase(*database, *writer, bookedUnits, Json{{"product_unit_id", bought.id.toStdString()}, {"fields", fields}}, bought,
                            std::nullopt);
      pushAll();
      pullAll();
      ASSERT_FALSE(HasFatalFailure());
      handsets[0] = *bought.imei;
    }
    std::optional<QString> shiftId;
    // The drawer is opened at the server directly, and its id goes on both sales. Without a drawer
    // `shiftId` stays empty and the expected cash has no float in it.
    if (c.floatMinor > 0) {
      const ApiResult opened = awaitTask(container->read(apiClientProvider)
                                             ->postJson(QStringLiteral("/api/shifts/open"),
                                                        Json{{"branch_id", branchId.toStdString()}, {"opening_float_minor", c.floatMinor}}));
      ASSERT_TRUE(opened.isOk());
      shiftId = QString::fromStdString(opened.value().value("id", std::string()));
    }

    // Each handset rung up as the counter does it: its IMEI found, its unit's line put in the cart, paid in cash.
    const Product phone = *container->read(productRepositoryProvider)->findById(phoneModel);
    const std::shared_ptr<ProductUnitRepository> units = container->read(productUnitRepositoryProvider);
    QStringList unitIds;
    qint64 keptPrice = 0;
    for (const QString &handset : handsets) {
      const std::optional<ProductUnit> unit = units->findByImeiOrSerial(handset);
      ASSERT_TRUE(unit.has_value()) << handset.toStdString();
      unitIds.append(unit->id);
      // A cart of its own for each phone gives two sales with one line each, so the first can be
      // refunded whole and the second stays untouched.
      PosCartNotifier cart(nullptr, timers, clock);
      ASSERT_EQ(cart.addUnitLine(phone, *unit), UnitLineRefusal::none);
      SaleInput sale;
      sale.workspaceId = slug;
      BranchContext branch;
      branch.branchId = branchId;
      sale.branch = branch;
      sale.shiftId = shiftId;
      sale.localSaleNo = QStringLiteral("L-%1").arg(++salesMade);
      sale.cart = cart.state();
      Payment cash;
      cash.amount = sale.cart.total();
      sale.tenders = {cash};
      writer->enqueueSale(sale);
      // Overwritten in each round, so after the loop it is the price of the second handset, the
      // one that is kept.
      keptPrice = sale.cart.total().minor();
    }
    pushAll();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(standin->sales(slug).size(), 2);
    const Json sold = standin->sales(slug).first();
    const qint64 refundedPrice = sold.value("total_minor", qint64(0));
    ASSERT_GT(refundedPrice, 0);

    // The first handset comes back: the refund page queues it and sends it before it says done.
    SaleActionsController actions(writer, database, slug, nullptr, clock);
    const QString saleId = QString::fromStdString(sold.value("server_id", std::string()));
    const QString lineId = QString::fromStdString(sold["lines"][0].value("server_id", std::string()));
    // The same money either way: the line's one piece at the price paid, or the whole sale's
    // total, taken from the server's sale and not from the cart.
    const RefundSpec spec = c.lineByLine ? RefundSpec(PartialRefund{{RefundLine{lineId, 1, refundedPrice}}}) : RefundSpec(FullRefund{refundedPrice});
    QString localId;
    const SaleActionResult queued = actions.refundSale(QStringLiteral("1357"), RefundMethod::cash, QStringLiteral("customer returned"),
                                                       userId, std::nullopt, saleId, QStringLiteral("S-000001"), refundedPrice, spec,
                                                       0, &localId);
    ASSERT_TRUE(queued.isOk()) << queued.error().message().toStdString();
    const RefundDelivery delivered = awaitTask(deliverQueuedRefund(std::make_shared<TableDrain>(*sync), writer, slug, localId));
    ASSERT_EQ(delivered.outcome, RefundDeliveryOutcome::accepted) << delivered.reason.toStdString();
    pushAll();
    pullAll();
    ASSERT_FALSE(HasFatalFailure());

    const auto deviceStatus = [&](const QString &id) {
      const auto row = db().queryOne(QStringLiteral("SELECT status FROM product_units WHERE id = ?"), id);
      return row ? row->at(0).asText().toStdString() : std::string("<none>");
    };
    const auto serverStatus = [&](const QString &id) {
      const std::optional<Json> held = standin->unit(slug, id);
      return held ? held->value("status", std::string("in_stock")) : std::string("<none>");
    };
    const auto deviceInStock = [&] {
      return db().queryOne(QStringLiteral("SELECT COUNT(*) FROM product_units WHERE product_id = ? AND status = 'in_stock' AND is_draft = 0"),
                           phoneModel)->at(0).asInt();
    };
    qint64 serverInStock = 0;
    const Json books = standin->books(slug);
    // Counts units of the model that are in stock and not drafts, the same conditions as the
    // device's query, so that the two totals can be compared.
    for (const Json &unit : books["units"]) {
      serverInStock += unit.value("product_id", std::string()) == phoneModel.toStdString() && unit.value("status", std::string()) == "in_stock" &&
                       !unit.value("is_draft", false);
    }
    const ApiResult today = awaitTask(container->read(apiClientProvider)->getJson(QStringLiteral("/api/today/metrics")));
    ASSERT_TRUE(today.isOk());

    // figure, the books, the device or the server
    const std::vector<std::tuple<std::string, std::string, std::string>> table{
        {"refunded handset on the server", "in_stock", serverStatus(unitIds[0])},
        {"refunded handset on the device", "in_stock", deviceStatus(unitIds[0])},
        {"kept handset on the server", "sold", serverStatus(unitIds[1])},
        {"kept handset on the device", "sold", deviceStatus(unitIds[1])},
        {"model in stock: device = server", std::to_string(serverInStock), std::to_string(deviceInStock())},
        {"dashboard cash position", std::to_string(c.floatMinor + keptPrice), std::to_string(today.value().value("cash_position_minor", qint64(-1)))}};
    // The figures are text so that statuses and amounts go through one loop. The cash line follows
    // from the day: with a float of 50000, the refunded phone's price comes in and goes out again,
    // which leaves 50000 and the kept phone's price.
    for (const auto &[figure, books, shown] : table) {
      std::printf("%-40s %14s %14s%s\n", figure.c_str(), books.c_str(), shown.c_str(), books == shown ? "" : "   <-- differs");
      EXPECT_EQ(shown, books) << figure;
    }
    // This test sets no `product`, so what counts in this call is the comparison of the units'
    // statuses.
    expectDeviceIsServerLessPending();
  }
}

// A handset sent from one branch to the other: while it travels neither till may put it in the cart; once
// received it sells at its new branch only, and the server's books hold it where the device does. (The
// server's own refusals of such sales are in its books' table.)
TEST_F(StandinStockTable, APhoneOnATransferSellsAtNeitherTillAndThenOnlyWhereItArrived) {
  startShop(ApiStandin::kGadgets, Json{{"email", "owner@demo-gadgets.test"}, {"password", "owner-pass-1"}});
  ASSERT_FALSE(HasFatalFailure());
  const auto held = db().queryOne(QStringLiteral(
      "SELECT id, product_id, branch_id, imei FROM product_units WHERE status = 'in_stock' AND is_draft = 0 "
      "AND COALESCE(imei, '') <> '' AND COALESCE(branch_id, '') <> '' ORDER BY id LIMIT 1"));
  // The handset needs a branch of its own, and it must not be the destination named below: the
  // first answer expected of the tills depends on the two being different.
  ASSERT_TRUE(held.has_value()) << "the demo shop holds a handset at a branch";
  const QString unitId = held->at(0).asText(), model = held->at(1).asText(), home = held->at(2).asText(), imei = held->at(3).asText();
  const QString other = QStringLiteral("brn_gulshan");
  const Product phone = *container->read(productRepositoryProvider)->findById(model);
  const std::shared_ptr<ProductUnitRepository> units = container->read(productUnitRepositoryProvider);
  // Looked up again at each scan, so the till judges the unit by its branch and its transfer as
  // they are now and not by an older copy.
  const auto scanned = [&] {
    const std::optional<ProductUnit> unit = units->findByImeiOrSerial(imei);
    EXPECT_TRUE(unit.has_value());
    return unit.value_or(ProductUnit{});
  };
  // What each branch's till answers when the handset is scanned into an empty cart.
  const auto tillsAnswer = [&] {
    // The first answer is the home branch's, the second the destination's. A new cart is used for
    // each, since a phone already in the cart could change the answer. A refused phone must leave
    // no line behind.
    std::pair<UnitLineRefusal, UnitLineRefusal> answers;
    for (const auto &[branch, answer] : {std::pair{home, &answers.first}, std::pair{other, &answers.second}}) {
      PosCartNotifier till(nullptr, timers, clock);
      till.setPromoBranch(branch);
      *answer = till.addUnitLine(phone, scanned());
      if (*answer == UnitLineRefusal::none) EXPECT_EQ(till.state().lines.size(), 1);
      else EXPECT_TRUE(till.state().lines.isEmpty());
    }
    return answers;
  };
  const auto queueSaleAt = [&](const QString &branchId, const Cart &cart) {
    SaleInput sale;
    sale.workspaceId = slug;
    BranchContext branch;
    branch.branchId = branchId;
    sale.branch = branch;
    sale.localSaleNo = QStringLiteral("L-%1").arg(++salesMade);
    sale.cart = cart;
    Payment cash;
    cash.amount = cart.total();
    sale.tenders = {cash};
    return writer->enqueueSale(sale);
  };
  // Sends what can go and does not check for leftovers; the server's record of the unit is
  // compared instead.
  const auto drain = [&] {
    drainAll(20);
  };
  // Compared as JSON text, so a key that is missing and a null value both read as "null". That is
  // how "on no transfer" is expected further down.
  const auto serverUnit = [&](const char *key) {
    return standin->unit(slug, unitId).value_or(Json::object()).value(key, Json()).dump();
  };

  EXPECT_EQ(tillsAnswer(), std::pair(UnitLineRefusal::none, UnitLineRefusal::otherBranch)) << "before the transfer";

  StockTransfersRepository transfers(database, clock);
  const auto draft = transfers.create(userId, home, {}, std::nullopt, other, {StockTransferDraftUnit{unitId, model}}, slug);
  ASSERT_TRUE(draft.isOk());
  ASSERT_TRUE(transfers.send(draft.value().localId, QStringLiteral("1357"), userId, slug).isOk());
  // Nothing is pushed yet: the device must hold the phone back on its own, or the home branch
  // could sell it offline while it is on the road.
  EXPECT_EQ(tillsAnswer(), std::pair(UnitLineRefusal::inTransit, UnitLineRefusal::inTransit)) << "while it travels";
  drain();
  // The server marks the unit with the transfer's local id, the one the device gave it.
  EXPECT_EQ(serverUnit("on_transfer"), Json(draft.value().localId.toStdString()).dump()) << "the server holds it as travelling";

  ASSERT_TRUE(transfers.receive(draft.value().localId, sha256Hex(userId + QStringLiteral(":1357")), userId, std::nullopt, userId, slug).isOk());
  // The answers have changed places, again before the push: the phone is refused at its old branch
  // and accepted at the new one.
  EXPECT_EQ(tillsAnswer(), std::pair(UnitLineRefusal::otherBranch, UnitLineRefusal::none)) << "once received";
  drain();
  EXPECT_EQ(serverUnit("branch_id"), Json(other.toStdString()).dump());
  EXPECT_EQ(serverUnit("on_transfer"), Json().dump());

  PosCartNotifier arrivalTill(nullptr, timers, clock);
  arrivalTill.setPromoBranch(other);
  ASSERT_EQ(arrivalTill.addUnitLine(phone, scanned()), UnitLineRefusal::none);
  // The sale is queued at the arrival branch after the receive was pushed, so the server meets it
  // with the unit already there.
  queueSaleAt(other, arrivalTill.state());
  pushAll();
  EXPECT_EQ(serverUnit("status"), Json("sold").dump());
  EXPECT_EQ(units->findById(unitId).value_or(ProductUnit{}).status.toStdString(), "sold");
  EXPECT_EQ(standin->sales(slug).size(), 1);
}

// A scale label of Tk 25.00 for 208 g of tomatoes at Tk 120 a kilogram (which would be Tk 24.96): the line
// keeps the label's amount when the till is left and reopened, in the queued row, in the server's sale and
// its detail, and in what the refund may give back.
TEST_F(StandinStockTable, APriceLabelLineKeepsItsAmountFromTheDraftToTheRefund) {
  startShop(ApiStandin::kSupermarket, Json{{"email", "owner@demo-supermarket.test"}, {"password", "owner-pass-1"}});
  ASSERT_FALSE(HasFatalFailure());
  product = QStringLiteral("prd_000042");
  const QString lot = QStringLiteral("bat_000042_1");
  ASSERT_TRUE(standin->setBatchStock(slug, lot, 47870));
  pullAll();
  const std::shared_ptr<ProductRepository> products = container->read(productRepositoryProvider);
  Product tomatoes = *products->findById(product);
  const qint64 rate = tomatoes.pricePerUomMinor.value_or(0);
  ASSERT_GT(rate, 0);
  const qint64 grams = 208;
  // The 4 added makes the label differ from the weight times the rate. Any place that works the
  // amount out again from grams and rate comes out 4 too low and fails in the table below.
  const qint64 label = weightLineNetMinor(grams, rate) + 4;  // the scale's amount, not the rate's
  Batch batch;
  for (const Batch &candidate : products->batchesFor(product)) {
    if (candidate.id == lot) batch = candidate;
  }
  // If the lot was not among the product's batches, `batch` is still empty and the test stops here
  // instead of selling from no lot.
  ASSERT_EQ(batch.id, lot);

  {
    // The block ends the till's life before the draft is read, so the cart below can only come
    // from storage. The save is flushed by hand because a pending one would not yet be in the
    // database.
    PosCartNotifier till(std::make_shared<DraftsRepository>(database, slug, clock), timers, clock);
    till.addWeightLine(tomatoes, batch, grams, label);
    ASSERT_EQ(till.state().total().minor(), label);
    till.flushPendingSave();
  }
  // The counter left and opened again: the cart is the stored draft.
  const std::optional<DraftSnapshot> restored = restoreTillDraft(*container, database, slug);
  ASSERT_TRUE(restored.has_value());
  ASSERT_EQ(restored->cart.lines.size(), 1);
  const Cart cart = restored->cart;

  SaleInput sale;
  sale.workspaceId = slug;
  BranchContext branch;
  branch.branchId = QStringLiteral("brn_uttara");
  sale.branch = branch;
  sale.localSaleNo = QStringLiteral("L-%1").arg(++salesMade);
  sale.cart = cart;
  Payment cash;
  cash.amount = cart.total();
  sale.tenders = {cash};
  writer->enqueueSale(sale);
  // The amount and the weight are read out of the queued line itself. qty_milli is in thousandths
  // of a kilogram, so 208 g is 208.
  const auto queued = db().queryOne(QStringLiteral("SELECT json_extract(payload_json, '$.line_total_minor'), "
                                                   "json_extract(payload_json, '$.qty_milli') FROM outbox WHERE kind = 'sale_lines'"));
  ASSERT_TRUE(queued.has_value());
  pushAll();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(standin->sales(slug).size(), 1);
  const Json booked = standin->sales(slug).first();
  const QString saleId = QString::fromStdString(booked.value("server_id", std::string()));
  const auto detail = awaitTask(fetchSaleDetail(container->read(apiClientProvider), saleId));
  ASSERT_TRUE(detail.isOk());
  ASSERT_EQ(detail.value().items.size(), 1);
  const SaleItem &line = detail.value().items.first();

  // Where the line's amount is read, and what it reads there.
  const std::vector<std::pair<std::string, qint64>> table{
      {"cart after reopening", cart.lines.first().lineTotal().minor()},
      {"cart total after reopening", cart.total().minor()},
      {"queued line", queued->at(0).type() == SqlType::Integer ? queued->at(0).asInt() : -1},
      {"server sale total", booked.value("total_minor", qint64(-1))},
      {"sale detail line", line.lineTotalMinor},
      {"sale detail subtotal", deriveSaleDiscountDisplay(detail.value().items, detail.value().sale.subtotalMinor).grossMinor},
      {"sale detail line discount", label - deriveLineDiscountMinor(line)},
  };
  // Every entry must give the label's amount. The queued line reads -1 unless it is an integer, so
  // an amount stored as a fraction or missing fails. The last entry is the label less the discount
  // worked out for the line: it equals the label only if no discount appears, since the odd amount
  // is not a reduction.
  for (const auto &[where, amount] : table) EXPECT_EQ(amount, label) << where;
  EXPECT_EQ(queued->at(1).asInt(), grams);

  // The whole line back, for what the detail says it was sold for.
  SaleActionsController actions(writer, database, slug, nullptr, clock);
  QString localId;
  const SaleActionResult refund =
      actions.refundSale(QStringLiteral("1357"), RefundMethod::cash, QStringLiteral("customer returned"), userId, std::nullopt, saleId,
                         QStringLiteral("S-000001"), line.lineTotalMinor,
                         RefundSpec(PartialRefund{{RefundLine{line.id, double(grams) / 1000.0, line.lineTotalMinor}}}), 0, &localId);
  // The refund gives the quantity in kilograms, 0.208, and the amount as the sale's detail states
  // it. Worked out from the rate it would be 4 short of what the customer paid.
  ASSERT_TRUE(refund.isOk()) << refund.error().message().toStdString();
  const RefundDelivery delivered = awaitTask(deliverQueuedRefund(std::make_shared<TableDrain>(*sync), writer, slug, localId));
  EXPECT_EQ(delivered.outcome, RefundDeliveryOutcome::accepted) << delivered.reason.toStdString();
  const auto refunded = db().queryOne(QStringLiteral("SELECT json_extract(payload_json, '$.refund_amount_paisa') FROM outbox WHERE local_id = ?"), localId);
  ASSERT_TRUE(refunded.has_value());
  // Read by the refund's local id after delivery: the row that was accepted asked for the label's
  // amount.
  EXPECT_EQ(refunded->at(0).asInt(), label);
}

}  // namespace tavro::test::standin_stock_table_test
