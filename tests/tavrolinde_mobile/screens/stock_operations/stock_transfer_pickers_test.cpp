// What a new transfer may carry, read from a real database file: the batch picker's rows (stock, flags,
// expiry, the source branch's scope, the cap) and the devices in stock at the source branch.
#include "tavrolinde_mobile/src/db/stock_transfer_pickers.h"

#include "tests/tavrolinde_mobile/db/operations_test_support.h"

namespace tavro::stock_transfer_pickers_test {

// Runs on the database that OperationsTest opens. The helpers boil a read down to ids in the order
// the reader returned them, so an expected list checks the filter and the sort at once. The
// branch, the workspace and the day are fixed here, and a row that differs from them is meant to
// drop out.
class TransferPickersTest : public operations_test::OperationsTest {
 protected:
  // The day passed in is fixed at 2025-03-10, so the expiry cases don't depend on the clock. A
  // source of nullopt reads without a branch scope.
  QStringList batchIds(const std::optional<QString> &source) {
    QStringList ids;
    for (const TransferableBatch &batch : readTransferableBatches(*database_, source, QStringLiteral("2025-03-10"))) ids.append(batch.batchId);
    return ids;
  }
  // Inserts a unit that would be offered (in stock, at br-a, in workspace shop) and then overrides
  // single columns. The column name is spliced into the SQL because an identifier can't be bound,
  // so pass literals here; the values are bound. A null QVariant writes NULL, which is how a unit
  // without a branch is made.
  void addUnit(const QString &id, const QString &productId, const std::vector<std::pair<const char *, QVariant>> &columns = {}) {
    db().execute(QStringLiteral("INSERT INTO product_units (workspace_id, id, product_id, status, branch_id, updated_at)"
                                " VALUES ('shop', ?, ?, 'in_stock', 'br-a', 'x')"),
                 id, productId);
    for (const auto &[column, value] : columns) {
      if (value.isNull()) {
        db().execute(QStringLiteral("UPDATE product_units SET %1 = NULL WHERE id = ?").arg(QString::fromLatin1(column)), id);
      } else {
        db().execute(QStringLiteral("UPDATE product_units SET %1 = ? WHERE id = ?").arg(QString::fromLatin1(column)), value.toString(), id);
      }
    }
  }
  // leaveOut stands for the units already on the form. The read is for br-a in workspace shop, the
  // same pair addUnit writes by default.
  QStringList unitIds(const QSet<QString> &leaveOut = {}) {
    QStringList ids;
    for (const TransferableUnit &unit : readTransferableUnits(*database_, QStringLiteral("br-a"), leaveOut, QStringLiteral("shop"))) ids.append(unit.unitId);
    return ids;
  }
};

TEST_F(TransferPickersTest, BatchesWithStockThatMayLeaveAreOfferedByNameAndExpiry) {
  addProduct(QStringLiteral("p-b"), QStringLiteral("Beta"));
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
  // The rows go in out of order on purpose: late before soon, and Beta's batch between the two of
  // Alpha. Insertion order therefore can't produce the expected list.
  addBatch(QStringLiteral("late"), QStringLiteral("p-a"), QStringLiteral("A2"), 4, std::nullopt, QStringLiteral("2026-05-01"));
  addBatch(QStringLiteral("beta"), QStringLiteral("p-b"), QStringLiteral("B1"), 4);
  // Expires on the very day of the read and is still offered; the batch dated 2025-03-09 below is
  // one day past and is not. The pair pins the boundary.
  addBatch(QStringLiteral("soon"), QStringLiteral("p-a"), QStringLiteral("A1"), 4, std::nullopt, QStringLiteral("2025-03-10"));
  addBatch(QStringLiteral("empty"), QStringLiteral("p-a"), QStringLiteral("E"), 0);
  // The last two arguments are the recalled and the sample flag. Both rows have stock and a far
  // expiry, so the flag alone keeps them out.
  addBatch(QStringLiteral("recalled"), QStringLiteral("p-a"), QStringLiteral("R"), 5, std::nullopt, QStringLiteral("2027-01-31"), 1);
  addBatch(QStringLiteral("sample"), QStringLiteral("p-a"), QStringLiteral("S"), 5, std::nullopt, QStringLiteral("2027-01-31"), 0, 1);
  addBatch(QStringLiteral("expired"), QStringLiteral("p-a"), QStringLiteral("X1"), 5, std::nullopt, QStringLiteral("2025-03-09"));
  // Alpha comes before Beta by product name, and within Alpha 2025-03-10 comes before 2026-05-01.
  EXPECT_EQ(batchIds(std::nullopt), (QStringList{"soon", "late", "beta"}));
  const QList<TransferableBatch> rows = readTransferableBatches(*database_, std::nullopt, QStringLiteral("2025-03-10"));
  EXPECT_EQ(rows[0].productName, QStringLiteral("Alpha"));
  EXPECT_EQ(rows[0].expiryDate, QStringLiteral("2025-03-10"));
  EXPECT_EQ(rows[0].stockQty, 4);
}

TEST_F(TransferPickersTest, ASourceBranchIsOfferedOnlyItsOwnBatchesAndThoseOfNoBranch) {
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
  addBatch(QStringLiteral("of-a"), QStringLiteral("p-a"), QStringLiteral("A"), 3, QStringLiteral("br-a"));
  addBatch(QStringLiteral("of-b"), QStringLiteral("p-a"), QStringLiteral("B"), 3, QStringLiteral("br-b"));
  addBatch(QStringLiteral("of-none"), QStringLiteral("p-a"), QStringLiteral("N"), 3);
  struct Case {
    std::optional<QString> source;
    QStringList offered;
  };
  // A named branch adds the batches of no branch to its own. No source, an empty id and
  // brn_local_dev all lift the scope, so batches of both branches come back.
  const QList<Case> cases = {
      {QStringLiteral("br-a"), {"of-a", "of-none"}},
      {QStringLiteral("br-b"), {"of-b", "of-none"}},
      {std::nullopt, {"of-a", "of-b", "of-none"}},
      {QString(), {"of-a", "of-b", "of-none"}},
      {QStringLiteral("brn_local_dev"), {"of-a", "of-b", "of-none"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.source.value_or(QStringLiteral("<none>")).toStdString());
    QStringList got = batchIds(c.source);
    // Sorted because this test is about which batches are offered, not in what order.
    got.sort();
    EXPECT_EQ(got, c.offered);
  }
}

TEST_F(TransferPickersTest, TheBranchScopeIsAppliedBeforeTheCap) {
  addProduct(QStringLiteral("p-a"), QStringLiteral("Alpha"));
  // 210 batches of br-b, more than the cap of 200. If the cap were applied first, they could fill
  // the whole read and leave br-a with nothing.
  for (int i = 0; i < 210; ++i) addBatch(QStringLiteral("b-%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("p-a"), QStringLiteral("B"), 1, QStringLiteral("br-b"));
  addBatch(QStringLiteral("z-own"), QStringLiteral("p-a"), QStringLiteral("A"), 1, QStringLiteral("br-a"), QStringLiteral("2099-01-01"));
  EXPECT_EQ(batchIds(QStringLiteral("br-a")), QStringList{"z-own"});
  // Without a scope 211 batches qualify, and the read stops at the limit.
  EXPECT_EQ(batchIds(std::nullopt).size(), kTransferPickerLimit);
}

TEST_F(TransferPickersTest, OnlyInStockDevicesOfTheBranchAndWorkspaceOfSerializedProductsAreOffered) {
  addProduct(QStringLiteral("p-phone"), QStringLiteral("Phone"), 1000, QStringLiteral("serialized"));
  addProduct(QStringLiteral("p-pooled"), QStringLiteral("Cable"));
  // The unit that passes each check. The others up to "pooled" each break one condition, so a
  // wrongly offered id points at the filter that failed.
  addUnit(QStringLiteral("ok"), QStringLiteral("p-phone"), {{"imei", "356938035643809"}});
  addUnit(QStringLiteral("sold"), QStringLiteral("p-phone"), {{"status", "sold"}});
  addUnit(QStringLiteral("draft"), QStringLiteral("p-phone"), {{"is_draft", "1"}});
  addUnit(QStringLiteral("other-branch"), QStringLiteral("p-phone"), {{"branch_id", "br-b"}});
  addUnit(QStringLiteral("no-branch"), QStringLiteral("p-phone"), {{"branch_id", QVariant()}});
  addUnit(QStringLiteral("other-shop"), QStringLiteral("p-phone"), {{"workspace_id", "shop-b"}});
  // No product p-gone is added, so this unit has no product row to match.
  addUnit(QStringLiteral("absent"), QStringLiteral("p-gone"));
  addUnit(QStringLiteral("pooled"), QStringLiteral("p-pooled"));
  addUnit(QStringLiteral("bare"), QStringLiteral("p-phone"), {{"serial_no", "SN-1"}, {"variant_label", "Blue 8/256"}, {"condition_grade", "like_new"}});
  EXPECT_EQ(unitIds(), (QStringList{"bare", "ok"})) << "nulls first: the unit without an IMEI leads";
  EXPECT_EQ(unitIds({QStringLiteral("bare")}), QStringList{"ok"});
  const QList<TransferableUnit> units = readTransferableUnits(*database_, QStringLiteral("br-a"), {}, QStringLiteral("shop"));
  // Without an IMEI the label falls back to the serial number; units[1] has an IMEI and shows
  // that.
  EXPECT_EQ(units[0].identityLabel(), QStringLiteral("SN-1"));
  // The detail joins the variant and the grade, and the stored like_new is shown with a space.
  EXPECT_EQ(units[0].detailLabel(), QStringLiteral("Blue 8/256 · like new"));
  EXPECT_EQ(units[1].identityLabel(), QStringLiteral("356938035643809"));
  EXPECT_EQ(units[1].productName, QStringLiteral("Phone"));
}

TEST_F(TransferPickersTest, UnitsOnTheFormStillCountTowardsTheCap) {
  addProduct(QStringLiteral("p-phone"), QStringLiteral("Phone"), 1000, QStringLiteral("serialized"));
  QSet<QString> onForm;
  // One unit more than the cap. The cap takes u-000 to u-199 and the five on the form are dropped
  // afterwards, so 195 remain, starting at u-005. u-200 is not pulled in to fill the gap.
  for (int i = 0; i < 201; ++i) {
    const QString id = QStringLiteral("u-%1").arg(i, 3, 10, QChar(u'0'));
    // The counter is padded to four digits, so the IMEIs sort as text in the same order as the
    // ids.
    addUnit(id, QStringLiteral("p-phone"), {{"imei", QStringLiteral("35693803564%1").arg(i, 4, 10, QChar(u'0'))}});
    if (i < 5) onForm.insert(id);
  }
  const QStringList ids = unitIds(onForm);
  EXPECT_EQ(ids.size(), kTransferPickerLimit - 5);
  EXPECT_EQ(ids.first(), QStringLiteral("u-005"));
  EXPECT_FALSE(ids.contains(QStringLiteral("u-200"))) << "beyond the first 200";
}

}  // namespace tavro::stock_transfer_pickers_test
