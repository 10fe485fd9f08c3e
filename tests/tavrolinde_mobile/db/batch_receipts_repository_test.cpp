/*
 * Takes receipts of goods through their life on the device: a draft is created, loses lines, and
 * is cancelled or finalized, while the outbox collects what the server has to be told. The tests
 * act through the repository and then read the tables and queued payloads back, which fixes both
 * the local stock and the exact keys sent. A second road, createViaGrn, queues a create and a
 * finalize and leaves the other tables alone. Since repo() builds a new repository for each call,
 * whatever carries over from one step to the next lives in the database.
 */
#include "tavrolinde_mobile/src/db/batch_receipts_repository.h"

#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tests/tavrolinde_mobile/db/operations_test_support.h"

#include <QRegularExpression>

namespace tavro::batch_receipts_test {

using operations_test::keysOf;

const QString kShop = QStringLiteral("shop-a");

// A valid batch line with no cost, VAT, discount, notes or units. Its expiry of 2027-01-31 is the
// date the payloads, the server pages and the refusal message repeat, so changing it here breaks
// those expectations.
BatchReceiptLineInput line(const QString &productId, const QString &batchNo, qint64 qty,
                           std::optional<qint64> mrp = std::nullopt) {
  BatchReceiptLineInput l;
  l.productId = productId;
  l.batchNo = batchNo;
  l.qtyReceived = qty;
  l.expiryDate = QDateTime(QDate(2027, 1, 31), QTime(0, 0), QTimeZone::utc());
  l.mrpMinor = mrp;
  return l;
}

BranchContext branch(const QString &id) {
  BranchContext context;
  context.branchId = id;
  return context;
}

class BatchReceiptsRepositoryTest : public operations_test::OperationsTest {
 protected:
  // Just these two products get a local row. Ids such as p-unknown, p-unmirrored and p-phone have
  // none, and the tests using them rely on that.
  BatchReceiptsRepositoryTest() {
    addProduct(QStringLiteral("p-napa"), QStringLiteral("Napa"));
    addProduct(QStringLiteral("p-ace"), QStringLiteral("Ace"));
  }
  // The repository and its outbox writer share the fixture's database and clock, so rows and
  // timestamps of both follow clock_.
  BatchReceiptsRepository repo() {
    return BatchReceiptsRepository(database_, std::make_shared<OutboxWriter>(database_, OutboxWriter::AfterEnqueue{}, clock_),
                                   clock_);
  }
  // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and cannot
  // stand in a function that returns one. After a failed create the value() call is still reached.
  QString createDraft(const QList<BatchReceiptLineInput> &lines) {
    auto made = repo().create(QStringLiteral("u-1"), lines, QStringLiteral("sup-1"), kShop);
    EXPECT_TRUE(made.isOk());
    return made.value().localId;
  }
  // Adds up the product's batches over all branches, which is how goods counted twice would show.
  // COALESCE turns the NULL that SUM gives for no rows into 0.
  qint64 productStock(const QString &productId) {
    return db().queryOne(QStringLiteral("SELECT COALESCE(SUM(stock_qty), 0) FROM batches WHERE product_id = ?"),
                         productId)
        ->at(0)
        .asInt();
  }
};

TEST(BatchReceiptLineValidation, FirstBrokenRuleGivesItsMessage) {
  // Each case starts from the same valid line of 2 pieces and changes just what it names, so the
  // message can be traced to that change.
  const auto with = [](auto change) {
    BatchReceiptLineInput l = line(QStringLiteral("p"), QStringLiteral("B1"), 2);
    change(l);
    return l;
  };
  GrnUnitInput unitWithImei;
  unitWithImei.imei = QStringLiteral("356938035643809");
  GrnUnitInput blankUnit;
  // Spaces alone count as no serial number. In the blank unit case three units meet a quantity of
  // 3, so the count rule passes and the blank rule has to catch it.
  blankUnit.serialNo = QStringLiteral("   ");
  struct Case {
    const char *name;
    BatchReceiptLineInput input;
    const char *message;  // empty: passes
  };
  // The discount limit is quantity times cost plus VAT: 2 × 100 + 30 = 230, so 230 passes and 231
  // fails. A missing cost counts as 0. In the huge case 4 × 4611686018427387904 is 2^64, which
  // would wrap to 0 in 64 bits and make the discount of 5 look too large.
  const QList<Case> cases = {
      {"goods plus vat equal", with([](auto &l) { l.costPriceMinor = 100; l.vatMinor = 30; l.discountMinor = 230; }), ""},
      {"one above", with([](auto &l) { l.costPriceMinor = 100; l.vatMinor = 30; l.discountMinor = 231; }),
       "A line discount cannot exceed that line's own goods plus its own VAT."},
      {"no cost, vat 0, discount 1", with([](auto &l) { l.vatMinor = 0; l.discountMinor = 1; }),
       "A line discount cannot exceed that line's own goods plus its own VAT."},
      {"no cost, discount 0", with([](auto &l) { l.vatMinor = 0; l.discountMinor = 0; }), ""},
      {"huge cost does not wrap", with([](auto &l) { l.qtyReceived = 4; l.costPriceMinor = 4611686018427387904LL; l.discountMinor = 5; }), ""},
      {"blank product", with([](auto &l) { l.productId = QStringLiteral(" "); }), "Product id is required."},
      {"blank batch", with([](auto &l) { l.batchNo = QStringLiteral(" "); }), "Batch number is required."},
      {"zero quantity", with([](auto &l) { l.qtyReceived = 0; }), "Quantity received must be greater than zero."},
      {"negative vat", with([](auto &l) { l.vatMinor = -1; }), "VAT cannot be negative."},
      {"serialized, two of three",
       with([&](auto &l) { l.batchNo.clear(); l.qtyReceived = 3; l.units = {unitWithImei, unitWithImei}; }),
       "Each serialized unit needs one serial/IMEI (count must equal the quantity)."},
      {"serialized, a blank unit",
       with([&](auto &l) { l.batchNo.clear(); l.qtyReceived = 3; l.units = {unitWithImei, blankUnit, unitWithImei}; }),
       "Every unit needs a serial number or IMEI."},
      {"serialized needs no batch",
       with([&](auto &l) { l.batchNo.clear(); l.qtyReceived = 1; l.units = {unitWithImei}; }), ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<BatchReceiptError> error = validateBatchReceiptLine(c.input);
    if (QByteArray(c.message).isEmpty()) {
      EXPECT_FALSE(error);
    } else {
      // The assertion guards the dereferences below it; a missing error ends the whole table here,
      // under the case name given by SCOPED_TRACE.
      ASSERT_TRUE(error);
      EXPECT_EQ(error->typeName(), QStringLiteral("BatchReceiptInvalidLine"));
      EXPECT_EQ(error->message(), QString::fromUtf8(c.message));
    }
  }
}

TEST_F(BatchReceiptsRepositoryTest, CreateStoresTheDraftAndQueuesOneCreateRow) {
  BatchReceiptLineInput first = line(QStringLiteral("p-napa"), QStringLiteral("N1"), 10, 1200);
  first.costPriceMinor = 80;
  // A note that is set but empty is treated like none: it reads back as unset and its key is left
  // out of the payload.
  first.notes = QString();
  // 20:00 UTC is already the next day in Dhaka.
  first.expiryDate = QDateTime(QDate(2027, 1, 30), QTime(20, 0), QTimeZone::utc());
  // A draft takes a line whose product has no local row, so goods can be noted down before the
  // catalog knows them.
  BatchReceiptLineInput second = line(QStringLiteral("p-unknown"), QStringLiteral("X9"), 1);
  second.notes = QStringLiteral("torn box");
  const auto made = repo().create(QStringLiteral("u-1"), {first, second}, QStringLiteral("sup-1"), kShop);
  ASSERT_TRUE(made.isOk());
  EXPECT_EQ(made.value().status, BatchReceiptStatus::draft);
  EXPECT_EQ(made.value().supplierId, QStringLiteral("sup-1"));
  EXPECT_EQ(made.value().localId.size(), 36);

  const auto items = repo().itemsFor(made.value().localId, kShop);
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0].productId, QStringLiteral("p-unknown"));  // no local product: first, no name
  EXPECT_FALSE(items[0].productName);
  EXPECT_EQ(items[1].productName, QStringLiteral("Napa"));
  // 20:00 UTC on the 30th is 02:00 on the 31st in Dhaka, six hours ahead. The Dhaka day is what is
  // stored, as midnight UTC.
  EXPECT_EQ(items[1].expiryDate, QDateTime(QDate(2027, 1, 31), QTime(0, 0), QTimeZone::utc()));
  EXPECT_FALSE(items[1].notes);

  const auto rows = outbox();
  // The whole draft travels in one row, with its lines inside the payload, instead of one row per
  // line.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].localId, QStringLiteral("breceipt-create-") + made.value().localId);
  EXPECT_EQ(rows[0].kind, QStringLiteral("batch_receipt.create"));
  EXPECT_EQ(rows[0].workspaceId, kShop);
  EXPECT_EQ(rows[0].keys(), (QStringList{"local_id", "supplier_id", "created_by", "created_at", "items"}));
  EXPECT_EQ(rows[0].payload["created_at"], "2025-03-10T09:30:00.250Z");
  // The payload keeps the order in which the lines were given, Napa first, whereas itemsFor above
  // listed the unknown product first.
  const Json &sent = rows[0].payload["items"];
  ASSERT_EQ(sent.size(), 2u);
  // Optional fields that were not set have no key at all, here the VAT, the discount and the
  // notes.
  EXPECT_EQ(keysOf(sent[0]), (QStringList{"product_id", "batch_no", "qty_received", "expiry_date", "cost_price_minor",
                                          "mrp_minor"}));
  EXPECT_EQ(sent[0]["expiry_date"], "2027-01-31");
  EXPECT_EQ(sent[1]["notes"], "torn box");
}

TEST_F(BatchReceiptsRepositoryTest, ARepeatedProductAndBatchIsRefusedBeforeAnythingIsWritten) {
  // The snapshot covers the outbox as well as the other tables, so equality at the end shows that
  // the refusal left neither a draft nor a queued row.
  const QString before = tablesSnapshot();
  const auto made = repo().create(QStringLiteral("u-1"),
                                  {line(QStringLiteral("p-napa"), QStringLiteral("N1"), 2),
                                   line(QStringLiteral("p-napa"), QStringLiteral("N1"), 3)},
                                  std::nullopt, kShop);
  ASSERT_TRUE(made.isErr());
  EXPECT_EQ(made.error().typeName(), QStringLiteral("BatchReceiptInvalidLine"));
  EXPECT_TRUE(made.error().message().contains(QStringLiteral("N1")));
  EXPECT_EQ(tablesSnapshot(), before);
  // An unresolved workspace is a programming error and throws, where bad input comes back as an
  // error value. The empty line list is not the cause, as createDraft({}) succeeds elsewhere with
  // the shop's id.
  EXPECT_THROW((void)repo().create(QStringLiteral("u"), {}, std::nullopt, QStringLiteral("__unknown__")), StateError);
}

TEST_F(BatchReceiptsRepositoryTest, RemovingLinesRewritesTheOnePendingCreateRow) {
  const QString id = createDraft({line(QStringLiteral("p-napa"), QStringLiteral("N1"), 2),
                                  line(QStringLiteral("p-ace"), QStringLiteral("A1"), 3)});
  ASSERT_TRUE(repo().removeLine(QStringLiteral("N1"), id, QStringLiteral("p-napa"), kShop).isOk());
  // Removing a line that is already gone is Ok too, so a repeated tap does no harm. The other
  // product's line stays, as product and batch number together pick the line.
  ASSERT_TRUE(repo().removeLine(QStringLiteral("N1"), id, QStringLiteral("p-napa"), kShop).isOk());
  auto rows = outbox();
  // Two removals later there is still one row: the waiting create is rewritten in place, so the
  // server will not hear of the removed line.
  ASSERT_EQ(rows.size(), 1);
  ASSERT_EQ(rows[0].payload["items"].size(), 1u);
  EXPECT_EQ(rows[0].payload["items"][0]["batch_no"], "A1");
  EXPECT_EQ(rows[0].payload["items"][0]["expiry_date"], "2027-01-31");
  EXPECT_EQ(rows[0].payload["created_at"], "2025-03-10T09:30:00.250Z");

  // Once the create row went, the server keeps the lines: the draft is no longer edited here.
  markSent(QStringLiteral("breceipt-create-"));
  const auto refused = repo().removeLine(QStringLiteral("A1"), id, QStringLiteral("p-ace"), kShop);
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("BatchReceiptNotEditable"));
  EXPECT_EQ(repo().itemsFor(id, kShop).size(), 1);
  // The sent create row still counts here, so 1 means that the refused removal queued nothing.
  EXPECT_EQ(outbox().size(), 1);
  EXPECT_EQ(repo().removeLine(QStringLiteral("A1"), QStringLiteral("nope"), QStringLiteral("p-ace"), kShop).error().typeName(),
            QStringLiteral("BatchReceiptNotFound"));
}

// A null reason leaves the key out, while two spaces are passed on as they are, without trimming.
// Both receipts are cancelled with their create rows still waiting.
TEST_F(BatchReceiptsRepositoryTest, CancelSendsTheReasonOnlyWhenGiven) {
  const QString quiet = createDraft({line(QStringLiteral("p-napa"), QStringLiteral("N1"), 2)});
  const QString spaced = createDraft({line(QStringLiteral("p-napa"), QStringLiteral("N2"), 2)});
  ASSERT_EQ(repo().cancel(QStringLiteral("u-2"), quiet, QString(), kShop).value().status, BatchReceiptStatus::cancelled);
  ASSERT_TRUE(repo().cancel(QStringLiteral("u-2"), spaced, QStringLiteral("  "), kShop).isOk());
  const auto rows = outbox(QStringLiteral("batch_receipt.cancel"));
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].localId, QStringLiteral("breceipt-cancel-") + quiet);
  EXPECT_EQ(rows[0].keys(), (QStringList{"local_id", "cancelled_by", "cancelled_at"}));
  EXPECT_EQ(rows[1].payload["reason"], "  ");
  // A cancelled receipt cannot be cancelled again; the refusal leaves the first cancel row as the
  // only one for this receipt.
  EXPECT_EQ(repo().cancel(QStringLiteral("u-2"), quiet, QString(), kShop).error().typeName(),
            QStringLiteral("BatchReceiptNotEditable"));
  // The create rows stay queued ahead of the cancels.
  EXPECT_EQ(outbox(QStringLiteral("batch_receipt.create")).size(), 2);
}

TEST_F(BatchReceiptsRepositoryTest, FinalizeRefusesShortPinsFirstAndFinishedReceipts) {
  // The PIN is trimmed before its length is checked: these are four characters but two digits. The
  // receipt does not exist either, so the PIN error shows which check runs first.
  EXPECT_EQ(repo().finalize(QStringLiteral("u"), QStringLiteral("missing"), QStringLiteral(" 12 "), kShop).error().typeName(),
            QStringLiteral("BatchReceiptMissingPin"));
  // The same missing receipt with a long enough PIN now gets as far as the lookup.
  EXPECT_EQ(repo().finalize(QStringLiteral("u"), QStringLiteral("missing"), QStringLiteral("1234"), kShop).error().typeName(),
            QStringLiteral("BatchReceiptNotFound"));
  // A draft without lines may be created, and the refusal comes when it is finalized.
  const QString empty = createDraft({});
  EXPECT_EQ(repo().finalize(QStringLiteral("u"), empty, QStringLiteral("1234"), kShop).error().typeName(),
            QStringLiteral("BatchReceiptNoLines"));
  ASSERT_TRUE(repo().cancel(QStringLiteral("u"), empty, QString(), kShop).isOk());
  // The receipt is now both cancelled and empty, and the answer is NotEditable: the status is
  // checked before the lines.
  EXPECT_EQ(repo().finalize(QStringLiteral("u"), empty, QStringLiteral("1234"), kShop).error().typeName(),
            QStringLiteral("BatchReceiptNotEditable"));
}

TEST_F(BatchReceiptsRepositoryTest, FinalizeAddsToTheBranchsBatchOfThatNumberOrMakesOneForTheBranch) {
  // Two branches hold the same product under the same batch number, so a match on product and
  // number alone could add the goods to the wrong branch.
  addBatch(QStringLiteral("srv-a"), QStringLiteral("p-napa"), QStringLiteral("N1"), 10, QStringLiteral("br-a"));
  addBatch(QStringLiteral("srv-b"), QStringLiteral("p-napa"), QStringLiteral("N1"), 7, QStringLiteral("br-b"));
  // The three lines take three roads: N1 finds a batch in the branch, A1 has none there and gets a
  // new one, and Z1 belongs to a product with no local row.
  const QString id = createDraft({line(QStringLiteral("p-napa"), QStringLiteral("N1"), 5, 0),
                                  line(QStringLiteral("p-ace"), QStringLiteral("A1"), 4),
                                  line(QStringLiteral("p-unmirrored"), QStringLiteral("Z1"), 9)});
  const auto done = repo().finalize(QStringLiteral("mgr"), id, QStringLiteral(" 4321 "), kShop, branch(QStringLiteral("br-a")));
  ASSERT_TRUE(done.isOk());
  EXPECT_EQ(done.value().status, BatchReceiptStatus::finalized);
  // 10 in stock plus 5 received gives 15, while the 7 of the other branch stay untouched.
  EXPECT_EQ(stockOf(QStringLiteral("srv-a")), 15);
  EXPECT_EQ(stockOf(QStringLiteral("srv-b")), 7);
  // The id of a batch made on the device is put together from product, batch number and branch, so
  // the same batch number can be made for two branches without a clash.
  EXPECT_EQ(stockOf(QStringLiteral("brl_p-ace_A1@br-a")), 4);
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT branch_id, expiry_date FROM batches WHERE id = 'brl_p-ace_A1@br-a'"))->at(0),
            SqlValue(QStringLiteral("br-a")));
  // A line for an unknown product does not block the finalize; it just makes no local batch.
  EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM batches WHERE product_id = 'p-unmirrored'")), 0);

  const auto rows = outbox(QStringLiteral("batch_receipt.finalize"));
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].localId, QStringLiteral("breceipt-finalize-") + id);
  EXPECT_EQ(rows[0].keys(),
            (QStringList{"local_id", "finalized_by", "finalized_at", "manager_pin_hash", "manager_user_id", "branch_id"}));
  // The hash covers the user id, a colon and the trimmed PIN, so the spaces typed around 4321 do
  // not change it.
  EXPECT_EQ(rows[0].payload["manager_pin_hash"], utf8FromQString(sha256Hex(QStringLiteral("mgr:4321"))));
  EXPECT_EQ(rows[0].payload["branch_id"], "br-a") << "the server books the goods where the device took them in";
  EXPECT_TRUE(outbox(QStringLiteral("product.update")).isEmpty());  // MRP 0 or none confirms nothing
}

TEST_F(BatchReceiptsRepositoryTest, FinalizeConfirmsEachProductsLastMrpAfterCommitting) {
  // Napa comes twice with different prices, 1300 and 1350, and yields one update with the later
  // one. The lines are given with Napa first, but the updates follow the order in which they are
  // read back.
  const QString id = createDraft({line(QStringLiteral("p-napa"), QStringLiteral("N1"), 1, 1300),
                                  line(QStringLiteral("p-napa"), QStringLiteral("N2"), 1, 1350),
                                  line(QStringLiteral("p-ace"), QStringLiteral("A1"), 1, 900)});
  ASSERT_TRUE(repo().finalize(QStringLiteral("mgr"), id, QStringLiteral("4321"), kShop).isOk());
  const auto updates = outbox(QStringLiteral("product.update"));
  // Products in the order the lines are read (by name): Ace, then Napa with its later line's MRP.
  ASSERT_EQ(updates.size(), 2);
  EXPECT_EQ(updates[0].payload["product_id"], "p-ace");
  EXPECT_EQ(updates[1].payload["product_id"], "p-napa");
  EXPECT_EQ(updates[1].payload["fields"]["mrp_minor"], 1350);
  // The confirmed price is also written to the local product and not just queued.
  EXPECT_EQ(db().queryOne(QStringLiteral("SELECT mrp_minor FROM products WHERE id = 'p-ace'"))->at(0).asInt(), 900);
}

TEST_F(BatchReceiptsRepositoryTest, AnExpiryThatDiffersFromTheStoredBatchRefusesTheFinalize) {
  // The stored batch has no branch and the finalize below passes none, so the two meet and their
  // expiry dates are compared.
  addBatch(QStringLiteral("srv-a"), QStringLiteral("p-napa"), QStringLiteral("N1"), 10, std::nullopt,
           QStringLiteral("2026-12-31"));
  const QString id = createDraft({line(QStringLiteral("p-napa"), QStringLiteral("N1"), 5)});
  // Taken after the draft was made, so equality at the end means the refused finalize changed no
  // stock, left the draft as it was and queued nothing.
  const QString before = tablesSnapshot();
  const auto refused = repo().finalize(QStringLiteral("mgr"), id, QStringLiteral("4321"), kShop);
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("BatchReceiptInvalidLine"));
  EXPECT_EQ(refused.error().message(),
            QStringLiteral("Batch N1 is stored with expiry 2026-12-31, but this receipt says 2027-01-31."));
  EXPECT_EQ(tablesSnapshot(), before);
}

TEST_F(BatchReceiptsRepositoryTest, ReceivedGoodsCountOnceWhenTheServerBatchesArrive) {
  addBatch(QStringLiteral("srv-1"), QStringLiteral("p-napa"), QStringLiteral("N1"), 10, QStringLiteral("br-a"));
  const QString id = createDraft({line(QStringLiteral("p-napa"), QStringLiteral("N1"), 5),
                                  line(QStringLiteral("p-napa"), QStringLiteral("N2"), 4)});
  ASSERT_TRUE(repo().finalize(QStringLiteral("mgr"), id, QStringLiteral("4321"), kShop, branch(QStringLiteral("br-a"))).isOk());
  // 10 already there, plus 5 of N1 and 4 of the new N2. The total has to stay at 19 through both
  // server pages below.
  ASSERT_EQ(productStock(QStringLiteral("p-napa")), 19);

  // srv-1 is the batch the device already holds. srv-2 is the server's own id for N2, which the
  // device has so far only under an id it made itself.
  const auto serverPage = [](qint64 n1, qint64 n2) {
    return Json::array({Json{{"id", "srv-1"}, {"product_id", "p-napa"}, {"batch_no", "N1"},
                             {"expiry_date", "2027-01-31"}, {"stock_qty", n1}, {"branch_id", "br-a"}},
                        Json{{"id", "srv-2"}, {"product_id", "p-napa"}, {"batch_no", "N2"},
                             {"expiry_date", "2027-01-31"}, {"stock_qty", n2}, {"branch_id", "br-a"}}});
  };
  // The server has not heard of the receipt yet.
  writeBatchesPage(db(), serverPage(10, 0), kShop);
  // While the finalize still waits, its goods are added to the server's figures: 10 + 5 for N1 and
  // 0 + 4 for N2. Taking the page as it stands would drop the total to 10.
  EXPECT_EQ(productStock(QStringLiteral("p-napa")), 19);
  // The device's own N2 batch gives way to srv-2, which takes over its 4 pieces. Keeping both
  // would count them twice.
  EXPECT_EQ(stockOf(QStringLiteral("brl_p-napa_N2@br-a")), -1);
  EXPECT_EQ(stockOf(QStringLiteral("srv-2")), 4);

  // Once the finalize row went, the server's figures hold the goods.
  markSent(QStringLiteral("breceipt-finalize-"));
  writeBatchesPage(db(), serverPage(15, 4), kShop);
  // Now 15 and 4 are taken as they are; adding the receipt once more would give 28.
  EXPECT_EQ(productStock(QStringLiteral("p-napa")), 19);
}

TEST_F(BatchReceiptsRepositoryTest, ListsNewestFirstAndByStatus) {
  const QString first = createDraft({});
  // Without the step both drafts would carry the same creation time, and newest first would not
  // settle their order.
  clock_.advance(std::chrono::seconds(5));
  const QString second = createDraft({});
  ASSERT_TRUE(repo().cancel(QStringLiteral("u"), first, QString(), kShop).isOk());
  const auto all = repo().list(std::nullopt, kShop);
  ASSERT_EQ(all.size(), 2);
  // With no status given the cancelled receipt is listed too; the draft filter below leaves it
  // out.
  EXPECT_EQ(all[0].localId, second);
  const auto drafts = repo().list(BatchReceiptStatus::draft, kShop);
  ASSERT_EQ(drafts.size(), 1);
  EXPECT_EQ(drafts[0].localId, second);
  EXPECT_TRUE(repo().list(std::nullopt, QStringLiteral("shop-b")).isEmpty());
  EXPECT_EQ(toString(BatchReceiptStatus::finalized), QStringLiteral("BatchReceiptStatus.finalized"));
}

// The refusals come first and must queue nothing, which lets the second half count on an empty
// outbox.
TEST_F(BatchReceiptsRepositoryTest, GoodsReceiptQueuesCreateThenFinalizeAndStoresNothing) {
  struct Refusal {
    const char *name;
    QString supplier, branchId, pin;
    QList<BatchReceiptLineInput> lines;
    const char *error;
  };
  const QList<BatchReceiptLineInput> one = {line(QStringLiteral("p-napa"), QStringLiteral("N1"), 2)};
  // The first and third rows break two rules at once and so fix the order of the checks: supplier
  // before branch, and lines before PIN. Three digits are too short for a PIN.
  const QList<Refusal> refusals = {
      {"no supplier, no branch", QStringLiteral(" "), QString(), QStringLiteral("1234"), one, "Supplier is required."},
      {"no branch", QStringLiteral("s"), QString(), QStringLiteral("1234"), one, "Branch is required."},
      {"no lines", QStringLiteral("s"), QStringLiteral("br"), QStringLiteral("123"), {}, "BatchReceiptNoLines"},
      {"short pin", QStringLiteral("s"), QStringLiteral("br"), QStringLiteral("123"), one, "BatchReceiptMissingPin"},
  };
  for (const Refusal &r : refusals) {
    SCOPED_TRACE(r.name);
    // Branch, user, PIN, supplier and workspace are all plain strings, so a swapped pair would
    // still compile; keep to this order.
    const auto result = repo().createViaGrn(r.branchId, QStringLiteral("mgr"), r.lines, r.pin, r.supplier, kShop);
    ASSERT_TRUE(result.isErr());
    const QString expected = QString::fromUtf8(r.error);
    // The table's last column holds either a full message or an error type, so a match with one of
    // them is enough.
    EXPECT_TRUE(result.error().typeName() == expected || result.error().message() == expected);
  }
  EXPECT_TRUE(outbox().isEmpty());

  GrnUnitInput phone;
  phone.imei = QStringLiteral("356938035643809");
  // As with the notes of a draft, an empty colour is left out of the unit that is sent.
  phone.color = QString();
  phone.conditionGrade = QStringLiteral("A");
  BatchReceiptLineInput serialized = line(QStringLiteral("p-phone"), QString(), 1);
  // The units make this a serialized line: it needs no batch number, and its payload carries
  // neither batch_no nor expiry_date although line() set an expiry.
  serialized.units = {phone};
  serialized.costPriceMinor = 250000;
  BatchReceiptLineInput pooled = line(QStringLiteral("p-napa"), QStringLiteral("N1"), 2);
  pooled.expiryDate = QDateTime(QDate(2027, 1, 31), QTime(0, 0, 0, 999), QTimeZone::utc());
  const QString before = tablesSnapshot();
  const auto grn = repo().createViaGrn(QStringLiteral("br-a"), QString(), {pooled, serialized}, QStringLiteral("1234"),
                                       QStringLiteral("sup-1"), kShop);
  ASSERT_TRUE(grn.isOk());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^grn_[0-9a-f]{32}$")).match(grn.value()).hasMatch());
  const auto rows = outbox();
  // The create stands ahead of the finalize, since the server has to know the receipt before it
  // can finalize it.
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].localId, QStringLiteral("grn-create-") + grn.value());
  EXPECT_EQ(rows[0].keys(), (QStringList{"id", "supplier_id", "branch_id", "lines"}));
  const Json &lines = rows[0].payload["lines"];
  // unit_cost_minor is sent even though this line has no cost, unlike cost_price_minor in a
  // draft's payload, which is left out.
  EXPECT_EQ(keysOf(lines[0]), (QStringList{"product_id", "qty_received", "unit_cost_minor", "batch_no", "expiry_date"}));
  // This payload carries the expiry as whole seconds since 1970 and not as a date text. It is
  // midnight UTC of 2027-01-31; the 999 ms set above are cut, not rounded up.
  EXPECT_EQ(lines[0]["expiry_date"], 1801353600);
  EXPECT_EQ(keysOf(lines[1]), (QStringList{"product_id", "qty_received", "unit_cost_minor", "units"}));
  EXPECT_EQ(lines[1]["units"], Json::array({Json{{"imei", "356938035643809"}, {"condition_grade", "A"}}}));
  EXPECT_EQ(rows[1].kind, QStringLiteral("grn.finalize"));
  // The same finalize the receipt's own page queues: with no acting user, neither a manager nor a finalizer.
  EXPECT_EQ(rows[1].keys(), (QStringList{"id", "manager_pin_hash", "finalized_at"}));
  // With no user the part before the colon is empty, but the colon stays in the hashed text.
  EXPECT_EQ(rows[1].payload["manager_pin_hash"], utf8FromQString(sha256Hex(QStringLiteral(":1234"))));
  EXPECT_EQ(rows[1].payload["finalized_at"], "2025-03-10T09:30:00.250Z");
  // Only the two outbox rows were added.
  db().execute(QStringLiteral("DELETE FROM outbox"));
  // The snapshot was taken with an empty outbox, so once the queued rows are deleted a leftover
  // batch or receipt would show as a difference.
  EXPECT_EQ(tablesSnapshot(), before);
}

// The quick receive queues the receipt's finalize in the one shape every finalize takes: the acting manager
// attests and is the finalizer, at the time of the queueing.
TEST_F(BatchReceiptsRepositoryTest, AGoodsReceiptsFinalizeNamesItsManagerAndTime) {
  const auto grn = repo().createViaGrn(QStringLiteral("br-a"), QStringLiteral("mgr"),
                                       {line(QStringLiteral("p-napa"), QStringLiteral("N1"), 2)}, QStringLiteral(" 1234 "),
                                       QStringLiteral("sup-1"), kShop);
  ASSERT_TRUE(grn.isOk());
  const auto rows = outbox();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[1].kind, QStringLiteral("grn.finalize"));
  EXPECT_EQ(rows[1].keys(), (QStringList{"id", "manager_pin_hash", "manager_user_id", "finalized_at", "finalized_by"}));
  EXPECT_EQ(rows[1].payload["id"], utf8FromQString(grn.value()));
  // The PIN is trimmed here as in a draft's finalize, so both roads give the same hash for the
  // same manager and PIN.
  EXPECT_EQ(rows[1].payload["manager_pin_hash"], utf8FromQString(sha256Hex(QStringLiteral("mgr:1234"))));
  EXPECT_EQ(rows[1].payload["manager_user_id"], "mgr");
  EXPECT_EQ(rows[1].payload["finalized_by"], "mgr");
  EXPECT_EQ(rows[1].payload["finalized_at"], "2025-03-10T09:30:00.250Z");
}

}  // namespace tavro::batch_receipts_test
