// The goods-receipt actions over a real database file: the receipt as stored (serialized and batch lines,
// bill and line charges), the MRPs confirmed on the products, the finalize checks and variance keys, and the
// attachment lists without a workspace.
#include "tavrolinde_mobile/src/state/grn_actions.h"

#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/tavrolinde_mobile/state/till_test_support.h"

#include <gtest/gtest.h>

namespace tavro::grn_actions_test {

using test::tillTestUser;
using test::tillTestWorkspace;

// Works on the real controller and a real outbox table: an action counts as done when its row
// waits there to be sent, and no server takes part.
class GrnActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AuthUser user;
    user.id = QStringLiteral("usr_7");
    // The user's id ends up in created_by and goes into the hash of the manager PIN, so the tests
    // can predict both from "usr_7".
    till.container->set(tillTestUser, std::optional<AuthUser>(user));
    till.addProductRow(QStringLiteral("prd_1"), QStringLiteral("Napa"), 10);
    till.addProductRow(QStringLiteral("prd_2"), QStringLiteral("Seclo"), 10);
  }
  GrnActionsController &actions() { return *till.container->read(grnActionsControllerProvider); }
  // Gives the queued operations of one kind, oldest first, with their payloads parsed. Because of
  // the order by rowid, last() on the result is the newest one.
  QList<std::pair<QString, Json>> rows(const char *kind) {
    QList<std::pair<QString, Json>> out;
    for (const SqlRow &row : till.db().query(QStringLiteral("SELECT kind, payload_json FROM outbox WHERE kind = ?"
                                                            " ORDER BY rowid"),
                                             QString::fromLatin1(kind))) {
      out.append({row.at(0).asText(), *parseJson(row.at(1).asText())});
    }
    return out;
  }
  // Reads the product's own row and not the outbox, so it shows whether a confirmed MRP took
  // effect on this device. The product must exist, as the row is used without a check.
  qint64 mrpOf(const char *productId) {
    return till.db().queryOne(QStringLiteral("SELECT mrp_minor FROM products WHERE id = ?"), QString::fromLatin1(productId))
        ->at(0)
        .asInt();
  }
  // A line counted by quantity and batch, without units. Its VAT is an explicit 0 and not an
  // absent value, which matters because the two are stored differently on a line. With nullopt for
  // the MRP the line leaves the product's price alone.
  static GoodsReceiptLineInput batchLine(const char *productId, std::optional<qint64> mrp) {
    GoodsReceiptLineInput line;
    line.productId = QString::fromLatin1(productId);
    line.batchNo = QStringLiteral("B-1");
    line.expiryDate = 1'790'000'000;
    line.qtyReceived = 5;
    line.unitCostMinor = 300;
    line.mrpMinor = mrp;
    line.vatMinor = 0;
    return line;
  }
  // The invoice number of spaces and the VAT of 0 are there to show what is left out of the
  // payload, and the discount of 40 to show what is kept.
  static GoodsReceiptFormInput receipt(QList<GoodsReceiptLineInput> lines, const char *branch = "brn_main") {
    GoodsReceiptFormInput input;
    input.supplierId = QStringLiteral("sup_1");
    input.branchId = QString::fromLatin1(branch);
    input.supplierInvoiceNo = QStringLiteral("   ");
    input.vatMinor = 0;
    input.discountMinor = 40;
    input.lines = std::move(lines);
    return input;
  }

  test::TillFixture till;
};

TEST_F(GrnActionsTest, AReceiptIsStoredWithItsSerializedAndBatchLines) {
  GoodsReceiptLineInput phones;
  phones.productId = QStringLiteral("prd_2");
  phones.qtyReceived = 3;
  phones.unitCostMinor = 2'000'000;
  // Three units for a received quantity of 3. The first has only an IMEI, the others only a serial
  // number, and the second also a colour and an empty text, so each unit shows which of its fields
  // are written.
  phones.units = {GoodsReceiptUnitInput{{}, QStringLiteral("356938035643809"), {}, {}},
                  GoodsReceiptUnitInput{QStringLiteral("SN-2"), {}, QStringLiteral("Black"), QStringLiteral("")},
                  GoodsReceiptUnitInput{QStringLiteral("SN-3"), {}, {}, {}}};
  const PurchasingActionResult created = actions().createGoodsReceipt(receipt({phones, batchLine("prd_1", std::nullopt)}));
  ASSERT_TRUE(created.isOk());
  // The result is an id made on this device. The same id goes along as client_temp_id, so the
  // receipt can be referred to before the server has seen it.
  EXPECT_TRUE(created.value().startsWith(QLatin1String("grn_tmp_")));
  const auto stored = rows("grn.create");
  ASSERT_EQ(stored.size(), 1);
  const Json &payload = stored[0].second;
  EXPECT_EQ(payload["client_temp_id"], created.value().toStdString());
  EXPECT_FALSE(payload.contains("vat_minor")) << "a bill VAT of 0 is left out";
  // A number of nothing but spaces counts as none, and its key is missing instead of holding an
  // empty text.
  EXPECT_FALSE(payload.contains("supplier_invoice_no"));
  EXPECT_EQ(payload["discount_minor"], 40);
  EXPECT_EQ(payload["created_by"], "usr_7");
  const Json &serialized = payload["lines"][0];
  EXPECT_EQ(serialized["qty_received"], 3);
  EXPECT_FALSE(serialized.contains("batch_no"));
  EXPECT_FALSE(serialized.contains("expiry_date"));
  // A unit writes only the fields that were filled in; the empty text of the second one leaves no
  // key behind. The outer parentheses keep the commas inside the braces from being read as further
  // arguments of the macro.
  EXPECT_EQ(serialized["units"], (Json::array({Json{{"imei", "356938035643809"}}, Json{{"serial_no", "SN-2"}, {"color", "Black"}},
                                              Json{{"serial_no", "SN-3"}}})));
  const Json &batch = payload["lines"][1];
  EXPECT_EQ(batch["batch_no"], "B-1");
  // A line differs from the bill here: the bill's 0 is dropped, while the line's 0 is written.
  EXPECT_EQ(batch["vat_minor"], 0) << "a line VAT of 0 is sent";
  EXPECT_FALSE(batch.contains("units"));
  // Raised once for the receipt, not once per line.
  EXPECT_EQ(till.container->read(purchasingCacheBumpProvider), 1);
}

// The three lines bring 1200 for prd_1, 0 for prd_2 and then 1350 for prd_1 again. The last value
// above 0 wins for each product, so prd_1 gets 1350 in one update and the 1200 is never queued.
TEST_F(GrnActionsTest, TheLaterMrpOfAProductIsConfirmedOnce) {
  ASSERT_TRUE(actions()
                  .createGoodsReceipt(receipt({batchLine("prd_1", 1200), batchLine("prd_2", 0), batchLine("prd_1", 1350)}))
                  .isOk());
  EXPECT_EQ(mrpOf("prd_1"), 1350);
  EXPECT_EQ(mrpOf("prd_2"), 1000) << "an MRP of 0 confirms nothing";
  const auto updates = rows("product.update");
  ASSERT_EQ(updates.size(), 1);
  EXPECT_EQ(updates[0].second["product_id"], "prd_1");
  EXPECT_EQ(updates[0].second["fields"], (Json{{"mrp_minor", 1350}}));
}

// A line of a product this device does not hold cannot have its MRP confirmed here: the receipt still
// goes, and the refusal is kept in the crash log rather than lost.
TEST_F(GrnActionsTest, AnMrpThatCannotBeConfirmedIsReportedAndTheReceiptStands) {
  QList<ErrorReport> reports;
  // The sink holds a reference to the local list. It is put back before the first check, because
  // an ASSERT that fails returns from the test, and a later report would then write into a list
  // that no longer exists.
  const ErrorReportSink previous = setErrorReportSink([&](const ErrorReport &report) { reports.append(report); });
  const PurchasingActionResult created =
      actions().createGoodsReceipt(receipt({batchLine("prd_gone", 1500), batchLine("prd_1", 1250)}));
  setErrorReportSink(previous);
  ASSERT_TRUE(created.isOk());
  EXPECT_EQ(rows("grn.create").size(), 1);
  EXPECT_EQ(mrpOf("prd_1"), 1250) << "the other line's MRP is confirmed";
  ASSERT_EQ(reports.size(), 1);
  // The report has to name the product, the error and the step, since the caller gets a successful
  // result and learns nothing of the failure from it.
  EXPECT_TRUE(reports[0].text.contains(QLatin1String("prd_gone"))) << reports[0].text.toStdString();
  EXPECT_TRUE(reports[0].text.contains(QLatin1String("ProductNotFoundError"))) << reports[0].text.toStdString();
  EXPECT_TRUE(reports[0].text.contains(QLatin1String("grn.confirm_mrp"))) << reports[0].text.toStdString();
}

TEST_F(GrnActionsTest, ChecksComeFirstAndFinalizeSendsTheVarianceOnlyWhenAccepted) {
  // The lines are fine here and only the branch is the placeholder, so the message can only come
  // from the check of the branch.
  EXPECT_EQ(actions().createGoodsReceipt(receipt({batchLine("prd_1", 100)}, kPlaceholderBranchId)).error().message(),
            QStringLiteral("Select a branch"));
  EXPECT_EQ(actions().createGoodsReceipt(receipt({})).error().message(), QStringLiteral("Add at least one line"));
  struct Case {
    bool accept;
    std::optional<QString> fingerprint;
    QStringList tail;
  };
  // A fingerprint without acceptance is dropped, acceptance without a fingerprint is sent alone,
  // and both together are sent as a pair. The tail holds the keys expected after the fixed ones.
  const QList<Case> cases = {{false, QStringLiteral("fp"), {}},
                             {true, std::nullopt, {"accept_po_variance"}},
                             {true, QStringLiteral("fp"), {"accept_po_variance", "reviewed_receipt_fingerprint"}}};
  int n = 0;
  for (const Case &c : cases) {
    // A receipt of its own each: a receipt whose finalize waits takes no second one.
    const QString grn = QStringLiteral("grn_9_%1").arg(++n);
    ASSERT_TRUE(actions().finalizeGoodsReceipt(grn, c.accept, QStringLiteral(" 2468 "), c.fingerprint).isOk());
    // The same call again is refused, because the first finalize of this receipt is still waiting
    // in the outbox.
    EXPECT_TRUE(actions().finalizeGoodsReceipt(grn, c.accept, QStringLiteral(" 2468 "), c.fingerprint).isErr());
    const Json payload = rows("grn.finalize").last().second;
    QStringList keys;
    for (auto it = payload.begin(); it != payload.end(); ++it) keys.append(QString::fromStdString(it.key()));
    // The lists are compared in order, so this fixes the sequence of the keys in the payload as
    // well as their presence.
    EXPECT_EQ(keys, (QStringList{"id", "manager_pin_hash", "manager_user_id", "finalized_at", "finalized_by"} + c.tail));
    // The PIN is trimmed before it is hashed together with the user's id: " 2468 " gives the hash
    // of "usr_7:2468". The payload has a key for the hash and none for the PIN itself.
    EXPECT_EQ(payload["manager_pin_hash"], sha256Hex(QStringLiteral("usr_7:2468")).toStdString());
  }
  till.container->set(tillTestUser, std::nullopt);
  EXPECT_EQ(actions().finalizeGoodsReceipt(QStringLiteral("grn_9"), false, QStringLiteral("2468")).error().typeName(),
            QStringLiteral("PurchasingActionMissingActor"));
  // The user is still missing here, yet the error is about the PIN: a blank PIN is noticed before
  // the missing user.
  EXPECT_EQ(actions().finalizeGoodsReceipt(QStringLiteral("grn_9"), false, QStringLiteral("  ")).error().typeName(),
            QStringLiteral("PurchasingActionMissingPin"));
  // One row for each case: neither the repeated calls nor the ones without a user or PIN left
  // anything in the outbox. Likewise, the two failed receipts at the start queued no grn.create.
  EXPECT_EQ(rows("grn.finalize").size(), 3);
  EXPECT_EQ(rows("grn.create").size(), 0);
}

// The variance gate's rows: a finalize the server refused for a purchase-order variance is found for its own
// receipt only, and withdrawn only while it stays refused, so an accepted finalize can be queued in its place.
TEST_F(GrnActionsTest, ARefusedVarianceFinalizeIsFoundForItsReceiptAndWithdrawnOnce) {
  ASSERT_TRUE(actions().finalizeGoodsReceipt(QStringLiteral("grn_1"), false, QStringLiteral("2468")).isOk());
  ASSERT_TRUE(actions().finalizeGoodsReceipt(QStringLiteral("grn_2"), false, QStringLiteral("2468")).isOk());
  EXPECT_EQ(actions().refusedVarianceFinalize(QStringLiteral("grn_1")), std::nullopt) << "waiting to be sent is not refused";
  // No server runs here, so the refusals are written straight into last_error. The code after
  // "rejected:" tells the two apart: po_receipt_variance opens the gate for grn_1, bad_total does
  // not for grn_2.
  till.db().execute(QStringLiteral("UPDATE outbox SET last_error = 'rejected:po_receipt_variance: 3 over' "
                                   "WHERE kind = 'grn.finalize' AND payload_json LIKE '%grn_1%'"));
  till.db().execute(QStringLiteral("UPDATE outbox SET last_error = 'rejected:bad_total' "
                                   "WHERE kind = 'grn.finalize' AND payload_json LIKE '%grn_2%'"));

  // The value found is the handle for withdrawing: it is passed on to withdrawRefusedFinalize() as
  // it is.
  const std::optional<qint64> refused = actions().refusedVarianceFinalize(QStringLiteral("grn_1"));
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(actions().refusedVarianceFinalize(QStringLiteral("grn_2")), std::nullopt) << "another refusal opens no gate";
  EXPECT_FALSE(actions().hasQueuedFinalize(QStringLiteral("grn_1"))) << "a refused finalize waits for the user";

  ASSERT_TRUE(actions().withdrawRefusedFinalize(*refused));
  // The first call removed the row, so the same id finds nothing and gives false; a user who taps
  // twice does no harm to other rows.
  EXPECT_FALSE(actions().withdrawRefusedFinalize(*refused)) << "withdrawn once";
  EXPECT_EQ(actions().refusedVarianceFinalize(QStringLiteral("grn_1")), std::nullopt);
  EXPECT_EQ(rows("grn.finalize").size(), 1) << "only grn_2's row is left";
  // With the refused row gone, the receipt takes a new finalize, this time with the variance
  // accepted and the fingerprint of what was reviewed.
  ASSERT_TRUE(actions().finalizeGoodsReceipt(QStringLiteral("grn_1"), true, QStringLiteral("2468"), QStringLiteral("fp")).isOk());

  // Without a workspace there is nothing to look in or withdraw from.
  till.container->set(tillTestWorkspace, std::nullopt);
  EXPECT_EQ(actions().refusedVarianceFinalize(QStringLiteral("grn_2")), std::nullopt);
  EXPECT_FALSE(actions().withdrawRefusedFinalize(*refused + 1));
}

// Both lists fail with the same message but with an error type of their own, so code that handles
// one of them does not catch the other's. The awaited future gives a result that holds the error;
// it does not throw.
TEST_F(GrnActionsTest, WithoutAWorkspaceTheAttachmentListsHoldTheTransientError) {
  till.container->set(tillTestWorkspace, std::nullopt);
  const QString expected = QStringLiteral("No workspace \u2014 connect to load attachments");
  const auto receipts = test::awaitTask(till.container->future(goodsReceiptAttachmentsProvider(QStringLiteral("grn_1"))));
  ASSERT_TRUE(receipts.isErr());
  EXPECT_EQ(receipts.error().typeName(), QStringLiteral("PurchasingTransientError"));
  EXPECT_EQ(receipts.error().message(), expected);
  const auto returns = test::awaitTask(till.container->future(supplierReturnAttachmentsProvider(QStringLiteral("sr_1"))));
  ASSERT_TRUE(returns.isErr());
  EXPECT_EQ(returns.error().typeName(), QStringLiteral("SupplierReturnsTransientError"));
  EXPECT_EQ(returns.error().message(), expected);
}

}  // namespace tavro::grn_actions_test
