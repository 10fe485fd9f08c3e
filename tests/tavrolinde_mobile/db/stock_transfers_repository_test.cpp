/*
 * Takes stock transfers through their life on a test database: drafted, sent, received or
 * cancelled, listed, and merged with the server's list. A send takes goods out of the source
 * batch, a receive puts them into a batch of the same lot at the other branch, and a cancel books
 * the opposite of whatever was moved. Steps must come in that order, so a repeated or early one is
 * refused by a typed error. The tests watch stock, movement rows, device flags and queued outbox
 * rows, and compare whole-table snapshots where a refusal must leave no trace.
 */
#include "tavrolinde_mobile/src/db/stock_transfers_repository.h"

#include "tavrolinde_mobile/src/net/stock_transfers_client.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::stock_transfers_test {

using operations_test::keysOf;

// Must equal the 'shop-a' written into the raw SQL below, or the repository would look in another
// workspace than the rows are in.
const QString kShop = QStringLiteral("shop-a");
// Stands for a PIN already hashed: receive and cancel take the hash, while send takes the PIN
// itself and hashes it.
const QString kHash = QStringLiteral("pinhash");

class StockTransfersRepositoryTest : public operations_test::OperationsTest {
 protected:
  // The quantities here are the base of the sums below: b-1 holds 10 and b-2 holds 3, both at
  // br-a, where the device u-1 is in stock too.
  StockTransfersRepositoryTest() {
    addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
    addProduct(QStringLiteral("p-phone"), QStringLiteral("Phone"), 1000, QStringLiteral("serialized"));
    addBatch(QStringLiteral("b-1"), QStringLiteral("p-a"), QStringLiteral("A1"), 10, QStringLiteral("br-a"));
    addBatch(QStringLiteral("b-2"), QStringLiteral("p-a"), QStringLiteral("A2"), 3, QStringLiteral("br-a"));
    addUnit(QStringLiteral("u-1"), QStringLiteral("in_stock"));
  }
  // A new repository for each call, so whatever one step leaves for the next has to be found in
  // the database.
  StockTransfersRepository repo() { return StockTransfersRepository(database_, clock_); }
  // Devices differ in id and status alone; they share one IMEI, and is_draft is left to the
  // column's default.
  void addUnit(const QString &id, const QString &status) {
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, imei, branch_id,"
                                " updated_at) VALUES ('shop-a', ?, 'p-phone', ?, '356938035643809', 'br-a', 'x')"),
                 id, status);
  }
  // The row is dereferenced unchecked, so the id must exist. It is read anew at each call, which
  // lets a test compare a device before and after a step.
  SqlRow unit(const QString &id) {
    return *db().queryOne(QStringLiteral("SELECT status, is_draft, branch_id FROM product_units WHERE id = ?"), id);
  }
  // Drafts run from br-a to br-b. A failed create is reported with EXPECT, since ASSERT cannot be
  // used in a function that returns a value; the caller then goes on with an empty id.
  QString draft(const QList<StockTransferDraftItem> &items, const QList<StockTransferDraftUnit> &units = {}) {
    auto made = repo().create(QStringLiteral("u-1"), QStringLiteral("br-a"), items, QStringLiteral("for the fair"),
                              QStringLiteral("br-b"), units, kShop);
    EXPECT_TRUE(made.isOk());
    return made.isOk() ? made.value().localId : QString();
  }
  // Signed changes of one batch in the order they were booked, so {-4, 4} reads as sent, then
  // undone. Each row must also carry the reason "transfer".
  QList<qint64> movements(const QString &batchId) {
    QList<qint64> deltas;
    for (const SqlRow &row : db().query(QStringLiteral("SELECT delta, reason FROM stock_movements WHERE batch_id = ?"
                                                       " ORDER BY id"),
                                        batchId)) {
      EXPECT_EQ(row.at(1).asText(), QStringLiteral("transfer"));
      deltas.append(row.at(0).asInt());
    }
    return deltas;
  }
};

// The refused drafts share one snapshot, taken before the first and compared after the last, so a
// write by any of them shows.
TEST_F(StockTransfersRepositoryTest, CreateRefusesBadDraftsAndBlockedBatchesBeforeWriting) {
  // Recalled and long expired at once: the case below expects "recalled", which fixes which reason
  // wins when both apply.
  addBatch(QStringLiteral("b-recalled"), QStringLiteral("p-a"), QStringLiteral("R"), 5, std::nullopt,
           QStringLiteral("2020-01-01"), 1);
  // The far expiry date leaves the sample flag as the one ground for refusal.
  addBatch(QStringLiteral("b-sample"), QStringLiteral("p-a"), QStringLiteral("S"), 5, std::nullopt,
           QStringLiteral("2027-01-01"), 0, 1);
  // This batch and the next lie on either side of the limit: the test's today is 2025-03-10, so
  // the 9th is refused and the 10th passes.
  addBatch(QStringLiteral("b-expired"), QStringLiteral("p-a"), QStringLiteral("E"), 5, std::nullopt,
           QStringLiteral("2025-03-09"));
  addBatch(QStringLiteral("b-today"), QStringLiteral("p-a"), QStringLiteral("T"), 5, std::nullopt,
           QStringLiteral("2025-03-10"));
  struct Case {
    const char *name;
    QString to;
    QList<StockTransferDraftItem> items;
    const char *error;
    // Compared as an optional, so the first three cases also require that no compliance reason is
    // set on other errors.
    std::optional<StockTransferComplianceReason> reason;
  };
  const auto item = [](const char *batch, qint64 qty) {
    return StockTransferDraftItem{QString::fromUtf8(batch), QStringLiteral("p-a"), qty};
  };
  const QList<Case> cases = {
      {"same branch", QStringLiteral("br-a"), {item("b-1", 1)}, "StockTransferSameBranch", {}},
      {"no lines", QStringLiteral("br-b"), {}, "StockTransferNoItems", {}},
      {"zero quantity", QStringLiteral("br-b"), {item("b-1", 0)}, "StockTransferNoItems", {}},
      {"recalled before expired", QStringLiteral("br-b"), {item("b-1", 1), item("b-recalled", 1)},
       "StockTransferComplianceBlocked", StockTransferComplianceReason::recalled},
      {"sample", QStringLiteral("br-b"), {item("b-sample", 1)}, "StockTransferComplianceBlocked",
       StockTransferComplianceReason::sample},
      {"expired yesterday", QStringLiteral("br-b"), {item("b-expired", 1)}, "StockTransferComplianceBlocked",
       StockTransferComplianceReason::expired},
  };
  const QString before = tablesSnapshot();
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // No devices are passed, so "no lines" means neither batches nor devices. A draft of devices
    // alone is accepted, as the test of device labels relies on.
    const auto result = repo().create(QStringLiteral("u"), QStringLiteral("br-a"), c.items, std::nullopt, c.to, {}, kShop);
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QString::fromUtf8(c.error));
    EXPECT_EQ(result.error().reason, c.reason);
  }
  EXPECT_EQ(tablesSnapshot(), before);
  // Expiring today still travels; so does a batch the device does not hold.
  EXPECT_TRUE(repo()
                  .create(QStringLiteral("u"), QStringLiteral("br-a"), {item("b-today", 1), item("b-elsewhere", 2)},
                          std::nullopt, QStringLiteral("br-b"), {}, kShop)
                  .isOk());
}

// One draft makes one outbox row, with batch lines and device lines together in its items,
// although the repository reads the two kinds back separately.
TEST_F(StockTransfersRepositoryTest, CreateQueuesBatchesThenDevicesInOnePayload) {
  const QString id = draft({{QStringLiteral("b-1"), QStringLiteral("p-a"), 4}, {QStringLiteral("b-2"), QStringLiteral("p-a"), 1}},
                           {{QStringLiteral("u-1"), QStringLiteral("p-phone")}});
  const auto rows = outbox();
  ASSERT_EQ(rows.size(), 1);
  // The row's own id is derived from the transfer's id, which ties the queued create to the draft
  // it came from.
  EXPECT_EQ(rows[0].localId, QStringLiteral("xfer-create-") + id);
  EXPECT_EQ(rows[0].keys(),
            (QStringList{"local_id", "from_branch_id", "to_branch_id", "items", "notes", "created_by", "created_at"}));
  // Two batches and one device give three items, the batches first.
  const Json &items = rows[0].payload["items"];
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(keysOf(items[0]), (QStringList{"batch_id", "product_id", "qty"}));
  // A device line carries its id and nothing else; product and quantity belong to batch lines.
  EXPECT_EQ(items[2], (Json{{"unit_id", "u-1"}}));
  const auto lines = repo().itemsFor(id, kShop);
  ASSERT_EQ(lines.size(), 2);
  // Still 10 with 4 of them drafted, because a draft reserves nothing.
  EXPECT_EQ(lines[0].availableQty, 10);
  const auto units = repo().unitItemsFor(id, kShop);
  ASSERT_EQ(units.size(), 1);
  EXPECT_EQ(units[0].identityLabel(), QStringLiteral("356938035643809"));
  EXPECT_EQ(stockOf(QStringLiteral("b-1")), 10);  // a draft moves nothing
}

// The first line could be met (2 of 10) and the second cannot (5 of 3). The equal snapshots show
// that the good line is not left half done when a later one fails.
TEST_F(StockTransfersRepositoryTest, SendingMoreThanABatchHoldsChangesNothing) {
  const QString id = draft({{QStringLiteral("b-1"), QStringLiteral("p-a"), 2}, {QStringLiteral("b-2"), QStringLiteral("p-a"), 5}});
  const QString before = tablesSnapshot();
  // With its blanks this PIN is four characters long, like the accepted "1234", so the refusal
  // shows that blanks do not count towards its length.
  EXPECT_EQ(repo().send(id, QStringLiteral(" 12 "), QStringLiteral("mgr"), kShop).error().typeName(),
            QStringLiteral("StockTransferMissingPin"));
  const auto refused = repo().send(id, QStringLiteral("1234"), QStringLiteral("mgr"), kShop);
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("StockTransferInsufficientStock"));
  // The error names the short batch with both figures, not the first batch of the draft.
  EXPECT_EQ(refused.error().batchId, QStringLiteral("b-2"));
  EXPECT_EQ(refused.error().available, 3);
  EXPECT_EQ(refused.error().requested, 5);
  EXPECT_EQ(tablesSnapshot(), before);
}

// Follows b-1 and u-1 through a whole transfer: 10 becomes 6 at the send, and the 4 appear at br-b
// at the receive.
TEST_F(StockTransfersRepositoryTest, SendAndReceiveMoveStockAndDevicesAcrossBranches) {
  // Added as sold from the start: create takes such a device without complaint, and its status is
  // checked at the send.
  addUnit(QStringLiteral("u-sold"), QStringLiteral("sold"));
  // A phone sold since the draft was made stops the send, and nothing of the draft moves.
  const QString withSold = draft({{QStringLiteral("b-1"), QStringLiteral("p-a"), 1}},
                                 {{QStringLiteral("u-sold"), QStringLiteral("p-phone")}});
  EXPECT_EQ(repo().send(withSold, QStringLiteral("1234"), QStringLiteral("mgr"), kShop).error().typeName(),
            QStringLiteral("StockTransferUnitUnavailable"));
  // The batch line of 1 could have gone, yet the unavailable device holds back the whole transfer.
  EXPECT_EQ(stockOf(QStringLiteral("b-1")), 10);
  const QString id = draft({{QStringLiteral("b-1"), QStringLiteral("p-a"), 4}}, {{QStringLiteral("u-1"), QStringLiteral("p-phone")}});
  ASSERT_EQ(repo().send(id, QStringLiteral(" 1234 "), QStringLiteral("mgr"), kShop).value().status, StockTransferStatus::sent);
  EXPECT_EQ(stockOf(QStringLiteral("b-1")), 6);
  EXPECT_EQ(movements(QStringLiteral("b-1")), (QList<qint64>{-4}));
  // is_draft is set on a device while it travels and cleared when it is received or the transfer
  // is cancelled.
  EXPECT_EQ(unit(QStringLiteral("u-1"))["is_draft"].asInt(), 1);
  // The refused send did not mark its device either.
  EXPECT_EQ(unit(QStringLiteral("u-sold"))["is_draft"].asInt(), 0);
  const auto sent = outbox(QStringLiteral("stock_transfer.send"));
  // One row for two attempts: the refused send queued nothing.
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].keys(), (QStringList{"local_id", "sent_by", "sent_at", "manager_pin_hash", "manager_user_id"}));
  // The hash covers the manager's id, a colon and the trimmed PIN: " 1234 " given by mgr is hashed
  // as "mgr:1234".
  EXPECT_EQ(sent[0].payload["manager_pin_hash"], utf8FromQString(sha256Hex(QStringLiteral("mgr:1234"))));
  // A second send has to be refused, or b-1 would fall from 6 to 2.
  EXPECT_EQ(repo().send(id, QStringLiteral("1234"), QStringLiteral("mgr"), kShop).error().typeName(),
            QStringLiteral("StockTransferNotDraft"));

  // A blank hash and then a blank manager are turned down. Neither attempt uses up the transfer,
  // since the receive after them succeeds.
  EXPECT_EQ(repo().receive(id, QStringLiteral(" "), QStringLiteral("mgr"), std::nullopt, QStringLiteral("u-2"), kShop)
                .error()
                .typeName(),
            QStringLiteral("StockTransferActionMissingPin"));
  EXPECT_EQ(repo().receive(id, kHash, QStringLiteral(" "), std::nullopt, QStringLiteral("u-2"), kShop).error().typeName(),
            QStringLiteral("StockTransferActionMissingActor"));
  // The receiving manager may be another than the sending one.
  ASSERT_TRUE(repo().receive(id, kHash, QStringLiteral("mgr-b"), QStringLiteral("  "), QStringLiteral("u-2"), kShop).isOk());
  // The goods are the receiving branch's: a batch of the lot made there (the device held none), named as a
  // receipt's batch so that the server's batch of the lot takes its place at a pull; the source keeps 6.
  EXPECT_EQ(stockOf(QStringLiteral("b-1")), 6);
  // Receiving books nothing on the source batch; its -4 dates from the send.
  EXPECT_EQ(movements(QStringLiteral("b-1")), (QList<qint64>{-4}));
  // Built from product, lot number and receiving branch: p-a, A1 and br-b give brl_p-a_A1@br-b.
  const QString arrived = QStringLiteral("brl_p-a_A1@br-b");
  const auto made = db().queryOne(QStringLiteral("SELECT batch_no, branch_id, expiry_date FROM batches WHERE id = ?"), arrived);
  ASSERT_TRUE(made.has_value());
  EXPECT_EQ(made->at(0).asText(), QStringLiteral("A1"));
  EXPECT_EQ(made->at(1).asText(), QStringLiteral("br-b"));
  // The expiry date is taken over from the source batch, so the goods keep it at the new branch.
  EXPECT_EQ(made->at(2).asText(),
            db().queryOne(QStringLiteral("SELECT expiry_date FROM batches WHERE id = 'b-1'"))->at(0).asText());
  EXPECT_EQ(stockOf(arrived), 4);
  EXPECT_EQ(movements(arrived), (QList<qint64>{4}));
  EXPECT_EQ(unit(QStringLiteral("u-1"))["is_draft"].asInt(), 0);
  EXPECT_EQ(unit(QStringLiteral("u-1"))["branch_id"].asText(), QStringLiteral("br-b"));
  const auto received = outbox(QStringLiteral("stock_transfer.receive"));
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].keys(),
            (QStringList{"local_id", "received_by", "received_at", "manager_pin_hash", "manager_user_id"}));
  // Were a second receive let through, the new batch would go from 4 to 8.
  EXPECT_EQ(repo().receive(id, kHash, QStringLiteral("m"), std::nullopt, QStringLiteral("u"), kShop).error().typeName(),
            QStringLiteral("StockTransferNotSent"));
}

// The refusal names the device as the draft's lines show it: the IMEI, else the serial number, else its id;
// an IMEI stored empty names nothing and is passed over.
TEST_F(StockTransfersRepositoryTest, ADeviceThatCannotLeaveIsNamedAsItsLineShowsIt) {
  struct Case {
    const char *unit;
    std::optional<QString> imei;
    std::optional<QString> serial;
    const char *label;
  };
  // An empty QString is stored as empty text and nullopt as NULL, and both must fall through to
  // the next name. "u-bare" has two empty texts and so ends at its id.
  const QList<Case> cases = {
      {"u-imei", QStringLiteral("356938035643817"), QStringLiteral("SN-1"), "356938035643817"},
      {"u-empty-imei", QString(""), QStringLiteral("SN-77"), "SN-77"},
      {"u-serial", std::nullopt, QStringLiteral("SN-9"), "SN-9"},
      {"u-bare", QString(""), QString(""), "u-bare"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.unit);
    const QString id = QString::fromLatin1(c.unit);
    // Stored as sold so that the send below is bound to refuse and has to name the device.
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, imei, serial_no, branch_id,"
                                " updated_at) VALUES ('shop-a', ?, 'p-phone', 'sold', ?, ?, 'br-a', 'x')"),
                 id, c.imei, c.serial);
    const QString transfer = draft({}, {{id, QStringLiteral("p-phone")}});
    const auto refused = repo().send(transfer, QStringLiteral("1234"), QStringLiteral("mgr"), kShop);
    ASSERT_TRUE(refused.isErr());
    EXPECT_EQ(refused.error().typeName(), QStringLiteral("StockTransferUnitUnavailable"));
    EXPECT_EQ(refused.error().unitLabel, QString::fromLatin1(c.label));
    // Compares the error with the line as displayed, so the two cannot drift apart. value(0)
    // yields a default line when the list is empty, which fails the comparison instead of reading
    // out of range.
    EXPECT_EQ(refused.error().unitLabel, repo().unitItemsFor(transfer, kShop).value(0).identityLabel());
  }
}

// Cancels a transfer in each of three states, received, sent and draft; what has to be undone
// depends on how far it had got.
TEST_F(StockTransfersRepositoryTest, CancellingUndoesWhatTheTransferMoved) {
  // Received into the receiving branch's own batch of the lot, then undone: the goods leave it for the
  // source again, the device back at the source branch.
  addBatch(QStringLiteral("b-1-there"), QStringLiteral("p-a"), QStringLiteral("A1"), 2, QStringLiteral("br-b"));
  const QString received = draft({{QStringLiteral("b-1"), QStringLiteral("p-a"), 4}}, {{QStringLiteral("u-1"), QStringLiteral("p-phone")}});
  ASSERT_TRUE(repo().send(received, QStringLiteral("1234"), QStringLiteral("mgr"), kShop).isOk());
  ASSERT_TRUE(repo().receive(received, kHash, QStringLiteral("mgr"), std::nullopt, QStringLiteral("u"), kShop).isOk());
  EXPECT_EQ(stockOf(QStringLiteral("b-1")), 6);
  // The lot A1 already had a batch at br-b, so the goods joined it: 2 + 4 = 6. That b-1 also
  // stands at 6 comes from 10 - 4.
  EXPECT_EQ(stockOf(QStringLiteral("b-1-there")), 6);
  // With a batch of the lot present, none with a derived id is made.
  EXPECT_FALSE(db().queryOne(QStringLiteral("SELECT 1 FROM batches WHERE id LIKE 'brl%'")).has_value());
  ASSERT_TRUE(repo().cancel(QStringLiteral("u"), received, kHash, QStringLiteral("mgr"), QStringLiteral(" mistake "), kShop).isOk());
  EXPECT_EQ(stockOf(QStringLiteral("b-1")), 10);
  EXPECT_EQ(stockOf(QStringLiteral("b-1-there")), 2);
  // Undoing adds opposite movements and keeps the old ones, so the history still adds up to the
  // stock: 10 - 4 + 4 = 10.
  EXPECT_EQ(movements(QStringLiteral("b-1")), (QList<qint64>{-4, 4}));
  EXPECT_EQ(movements(QStringLiteral("b-1-there")), (QList<qint64>{4, -4}));
  EXPECT_EQ(unit(QStringLiteral("u-1"))["branch_id"].asText(), QStringLiteral("br-a"));
  const auto cancelled = outbox(QStringLiteral("stock_transfer.cancel"));
  ASSERT_EQ(cancelled.size(), 1);
  // The reason is trimmed before it is queued.
  EXPECT_EQ(cancelled[0].payload["reason"], "mistake");
  // A cancelled transfer is closed; undoing it twice would return the 4 a second time.
  EXPECT_EQ(repo().cancel(QStringLiteral("u"), received, kHash, QStringLiteral("mgr"), std::nullopt, kShop).error().typeName(),
            QStringLiteral("StockTransferNotEditable"));

  // Sent: the stock comes back and the device is released where it is.
  const QString sent = draft({{QStringLiteral("b-2"), QStringLiteral("p-a"), 3}}, {{QStringLiteral("u-1"), QStringLiteral("p-phone")}});
  ASSERT_TRUE(repo().send(sent, QStringLiteral("1234"), QStringLiteral("mgr"), kShop).isOk());
  EXPECT_EQ(stockOf(QStringLiteral("b-2")), 0);
  ASSERT_TRUE(repo().cancel(QStringLiteral("u"), sent, kHash, QStringLiteral("mgr"), std::nullopt, kShop).isOk());
  EXPECT_EQ(stockOf(QStringLiteral("b-2")), 3);
  EXPECT_EQ(unit(QStringLiteral("u-1"))["is_draft"].asInt(), 0);

  // Draft: nothing to undo.
  const QString drafted = draft({{QStringLiteral("b-2"), QStringLiteral("p-a"), 1}});
  ASSERT_TRUE(repo().cancel(QStringLiteral("u"), drafted, kHash, QStringLiteral("mgr"), std::nullopt, kShop).isOk());
  // The two are the -3 and +3 of the sent transfer before; cancelling the draft adds none.
  EXPECT_EQ(movements(QStringLiteral("b-2")).size(), 2);
  EXPECT_EQ(repo().send(QStringLiteral("nope"), QStringLiteral("1234"), QStringLiteral("m"), kShop).error().typeName(),
            QStringLiteral("StockTransferNotFound"));
}

TEST_F(StockTransfersRepositoryTest, AFilterOnReceivedAlsoFindsFinalizedTransfers) {
  // Written by raw SQL to put in statuses that must be read without being known by their own name:
  // "finalized" is taken as received, "odd" as draft.
  db().exec(QStringLiteral(
      "INSERT INTO stock_transfers (workspace_id, local_id, from_branch_id, to_branch_id, status, created_at, updated_at)"
      " VALUES ('shop-a', 't-fin', 'br-a', 'br-b', 'finalized', '2025-01-01T00:00:00.000Z', '2025-01-01T00:00:00.000Z'),"
      " ('shop-a', 't-rec', 'br-a', 'br-b', 'received', '2025-01-02T00:00:00.000Z', '2025-01-02T00:00:00.000Z'),"
      " ('shop-a', 't-odd', 'br-a', 'br-b', 'odd', '2025-01-03T00:00:00.000Z', '2025-01-03T00:00:00.000Z');"));
  const auto received = repo().list(StockTransferStatus::received, kShop);
  ASSERT_EQ(received.size(), 2);
  // Newest first by creation time, so the transfer of January 2nd comes before that of the 1st.
  EXPECT_EQ(received[0].localId, QStringLiteral("t-rec"));
  EXPECT_EQ(received[1].localId, QStringLiteral("t-fin"));
  EXPECT_EQ(received[1].status, StockTransferStatus::received);
  const auto all = repo().list(std::nullopt, kShop);
  // Without a filter the row with the unknown status is listed as well, and as the newest it
  // leads.
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(all[0].status, StockTransferStatus::draft);
  EXPECT_EQ(repo().list(StockTransferStatus::draft, kShop).size(), 0);  // "odd" reads as draft but is stored otherwise
}

// The server's list of the branch's transfers, taken in: one another branch's device sent here arrives with its
// lines and can be received here; a draft made elsewhere stays its maker's; the server's number reaches the
// device's own transfer; and a step this device made that has not reached the server stands.
TEST_F(StockTransfersRepositoryTest, TheServersTransfersOfTheBranchAreTakenInWithoutUndoingQueuedSteps) {
  const QString mine = draft({{QStringLiteral("b-1"), QStringLiteral("p-a"), 4}});
  // The queued send is left in the outbox on purpose: it is what protects the local status in the
  // first merge.
  ASSERT_TRUE(repo().send(mine, QStringLiteral("1357"), QStringLiteral("u-1"), kShop).isOk());
  // Builds a transfer on its way here, from br-b to br-a; the cases below change what they need.
  const auto transfer = [](const char *localId, const char *status, const char *number) {
    ServerStockTransfer t;
    t.localId = QString::fromLatin1(localId);
    t.transferNo = QString::fromLatin1(number);
    t.fromBranchId = QStringLiteral("br-b");
    t.toBranchId = QStringLiteral("br-a");
    t.status = QString::fromLatin1(status);
    t.createdAt = QStringLiteral("2025-03-09T08:00:00.000Z");
    return t;
  };
  ServerStockTransfer arriving = transfer("t-arriving", "sent", "TR-000007");
  // A line names either a batch or a device, with nullopt for the other; the device's line has
  // quantity 0.
  arriving.lines = {ServerStockTransferLine{QStringLiteral("b-2"), std::nullopt, QStringLiteral("p-a"), 2},
                    ServerStockTransferLine{std::nullopt, QStringLiteral("u-1"), QStringLiteral("p-phone"), 0}};
  // The device's own transfer under its local id, with the branches turned round because it goes
  // out. The server still has it as a draft.
  ServerStockTransfer ours = transfer("", "draft", "TR-000006");
  ours.localId = mine;
  ours.fromBranchId = QStringLiteral("br-a");
  ours.toBranchId = QStringLiteral("br-b");
  ServerStockTransfer broken = transfer("t-broken", "sent", "TR-000009");
  // Without a receiving branch the entry is passed over, while the rest of the list is still taken
  // in.
  broken.toBranchId.clear();
  const QList<ServerStockTransfer> listed{arriving, transfer("t-elsewhere-draft", "draft", "TR-000008"), ours, broken,
                                          transfer("t-odd", "lost", "TR-000010")};

  // Two of five count: the arriving transfer is new, and ours gains its number though its status
  // is kept.
  EXPECT_EQ(repo().mergeFromServer(listed, kShop), 2);
  const std::optional<StockTransfer> here = repo().getByLocalId(QStringLiteral("t-arriving"), kShop);
  ASSERT_TRUE(here.has_value());
  EXPECT_EQ(here->status, StockTransferStatus::sent);
  EXPECT_EQ(here->transferNo, std::optional<QString>(QStringLiteral("TR-000007")));
  ASSERT_EQ(repo().itemsFor(QStringLiteral("t-arriving"), kShop).size(), 1);
  EXPECT_EQ(repo().itemsFor(QStringLiteral("t-arriving"), kShop).first().qty, 2);
  EXPECT_EQ(repo().unitItemsFor(QStringLiteral("t-arriving"), kShop).size(), 1);
  // An unknown status from the server keeps a transfer out, unlike one already stored, which reads
  // as draft.
  for (const char *left : {"t-elsewhere-draft", "t-broken", "t-odd"}) {
    EXPECT_FALSE(repo().getByLocalId(QString::fromLatin1(left), kShop).has_value()) << left;
  }
  const std::optional<StockTransfer> sentHere = repo().getByLocalId(mine, kShop);
  EXPECT_EQ(sentHere->transferNo, std::optional<QString>(QStringLiteral("TR-000006")));
  EXPECT_EQ(sentHere->status, StockTransferStatus::sent) << "the queued send stands against the server's draft";
  EXPECT_TRUE(repo().receive(QStringLiteral("t-arriving"), kHash, QStringLiteral("u-1"), std::nullopt, QStringLiteral("u-1"), kShop).isOk())
      << "received where it arrived";

  // Once this device's steps have reached the server, the server's word on the status is taken.
  db().execute(QStringLiteral("UPDATE outbox SET status = 'sent'"));
  ours.status = QStringLiteral("received");
  // The number is stored already, so the status alone makes this a change. With no step waiting,
  // it moves from sent to received.
  EXPECT_EQ(repo().mergeFromServer({ours}, kShop), 1);
  EXPECT_EQ(repo().getByLocalId(mine, kShop)->status, StockTransferStatus::received);
  EXPECT_EQ(repo().mergeFromServer({ours}, kShop), 0) << "nothing changes twice";
}

}  // namespace tavro::stock_transfers_test
