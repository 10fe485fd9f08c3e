// The stand-in answers the stock receipt detail's calls in the shapes its clients read: the pharmacy's two
// receipts in detail (the draft over its order on one line and with a line the order does not list), a
// draft cancelled, an attachment uploaded, listed, downloaded and deleted, a hand-off session minted and
// read back, and the label templates and barcodes of the print-labels button.
#include "tavrolinde_mobile/src/net/labels_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"
#include "tavrolinde_mobile/src/net/receipt_handoff_client.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate.h"
#include "tavrolinde_mobile/src/state/grn_actions.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_sign_in.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::grn_standin_test {

using test::awaitTask;

class GrnStandinTest : public ::testing::Test {
 protected:
  // The login result is not handed to the client; both are given the same store, and the session
  // reaches the client through it, so sign-in has to come first. A failed ASSERT here makes gtest
  // skip the test body, so no test runs with a null api.
  void SetUp() override {
    standin = std::make_unique<test::ApiStandin>(test::ApiStandin::Options{QDir(dir.path()).filePath(QStringLiteral("state"))});
    ASSERT_TRUE(standin->isListening());
    store = std::make_shared<SecureStore>(QDir(dir.path()).filePath(QStringLiteral("store")));
    const QString slug = QString::fromLatin1(test::ApiStandin::kPharmacy);
    const ApiResult login = test::signInAtStandin(*standin, store, slug, Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
    ASSERT_TRUE(login.isOk()) << login.error().message().toStdString() << " " << int(login.error().kind());
    api = test::makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), slug);
  }

  QTemporaryDir dir;
  std::unique_ptr<test::ApiStandin> standin;
  std::shared_ptr<SecureStore> store;
  std::shared_ptr<ApiClient> api;
};

// The order of steps matters: the variance checks need the seeded lines, which the edit
// overwrites, and the final list check needs the cancel to have happened.
TEST_F(GrnStandinTest, TheDemoDraftIsOverItsOrderAndCanBeCancelled) {
  PurchasingClient client(api);
  const PurchasingResult<GoodsReceiptDetailDto> draft = awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000002")));
  ASSERT_TRUE(draft.isOk()) << draft.error().message().toStdString();
  EXPECT_EQ(draft.value().summary.status, QStringLiteral("draft"));
  const PurchasingResult<PurchaseOrderDetailDto> order = awaitTask(client.getPurchaseOrder(*draft.value().summary.poId));
  ASSERT_TRUE(order.isOk());
  // An over-receipt is found by comparing the receipt's lines with the order's, while an off-order
  // line is told from the receipt's lines alone.
  const QList<GrnLocalVarianceLine> over = overReceiptLines(draft.value().lines, order.value().lines);
  ASSERT_EQ(over.size(), 1);
  EXPECT_EQ(over[0].overBy, 10);
  EXPECT_EQ(offPoLines(draft.value().lines).size(), 1);
  const PurchasingResult<GoodsReceiptDetailDto> finalized = awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000001")));
  ASSERT_TRUE(finalized.isOk());
  EXPECT_TRUE(finalized.value().summary.hasCharges());

  PurchasingEditClient editor(api);
  // The edit sends one line where the draft held more, and the read-back expects exactly one: the
  // sent list replaces the stored lines and is not merged into them.
  Json edit = Json{{"notes", "Recounted at the door"},
                   {"lines", Json::array({Json{{"product_id", "prd_000001"}, {"batch_no", "NP-2702"}, {"qty_received", 150}, {"unit_cost_minor", 180}}})}};
  ASSERT_TRUE(awaitTask(editor.editGoodsReceipt(QStringLiteral("grn_000002"), edit)).isOk());
  const PurchasingResult<GoodsReceiptDetailDto> edited = awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000002")));
  ASSERT_EQ(edited.value().lines.size(), 1);
  EXPECT_EQ(edited.value().lines[0].qtyReceived, 150);
  EXPECT_EQ(edited.value().notes, QStringLiteral("Recounted at the door"));

  ASSERT_TRUE(awaitTask(client.cancelGoodsReceipt(QStringLiteral("grn_000002"))).isOk());
  EXPECT_EQ(awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000002"))).value().summary.status, QStringLiteral("cancelled"));
  // The empty list also relies on the demo data holding no other draft; seeding a second one would
  // fail this check.
  const auto drafts = awaitTask(client.listGoodsReceipts(50, QStringLiteral("draft")));
  ASSERT_TRUE(drafts.isOk());
  EXPECT_TRUE(drafts.value().items.isEmpty());
}

// The id from the upload's answer is what the download and the delete use. Finding exactly one
// file after the upload relies on grn_000001 starting without attachments.
TEST_F(GrnStandinTest, AnAttachmentGoesUpComesBackAndGoes) {
  PurchasingClient client(api);
  const QString grn = QStringLiteral("grn_000001");
  const auto uploaded = awaitTask(client.uploadGrnAttachment(QByteArray("%PDF-challan"), QStringLiteral("application/pdf"),
                                                             QStringLiteral("challan.pdf"), grn));
  ASSERT_TRUE(uploaded.isOk()) << uploaded.error().message().toStdString();
  // 5 bytes for %PDF- and 7 for challan; a QByteArray built from a literal leaves out the
  // terminating null.
  EXPECT_EQ(uploaded.value().sizeBytes, 12);
  const auto listed = awaitTask(client.listGrnAttachments(grn));
  ASSERT_TRUE(listed.isOk());
  ASSERT_EQ(listed.value().size(), 1);
  EXPECT_EQ(listed.value()[0].filename, QStringLiteral("challan.pdf"));
  const auto file = awaitTask(client.downloadGrnAttachment(grn, uploaded.value().id, QStringLiteral("challan.pdf")));
  ASSERT_TRUE(file.isOk());
  EXPECT_EQ(file.value().bytes, QByteArray("%PDF-challan"));
  ASSERT_TRUE(awaitTask(client.deleteGrnAttachment(grn, uploaded.value().id)).isOk());
  EXPECT_TRUE(awaitTask(client.listGrnAttachments(grn)).value().isEmpty());
}

TEST_F(GrnStandinTest, AHandoffSessionAndTheLabelCallsAnswer) {
  ReceiptHandoffClient handoff(api);
  const std::optional<ReceiptHandoffSession> session = awaitTask(handoff.mint(QStringLiteral("rcpt_demo")));
  ASSERT_TRUE(session.has_value());
  EXPECT_TRUE(session->qrPayload().contains(QLatin1String("t=")));
  const std::optional<ReceiptHandoffReadback> live = awaitTask(handoff.readback(QStringLiteral("rcpt_demo")));
  ASSERT_TRUE(live.has_value());
  EXPECT_TRUE(live->live);
  // The readback that follows is what proves the revoke. A revoked session still answers with a
  // readback, one whose live is false, and not with an empty optional.
  awaitTask(handoff.revoke(QStringLiteral("rcpt_demo")));
  EXPECT_FALSE(awaitTask(handoff.readback(QStringLiteral("rcpt_demo")))->live);

  LabelsClient labels(api);
  const QList<LabelTemplate> templates = awaitTask(labels.fetchTemplates()).value();
  ASSERT_GE(templates.size(), 1);
  EXPECT_TRUE(templates[0].isDefault);
  const auto codes = awaitTask(labels.assignBarcodes({QStringLiteral("prd_000001"), QStringLiteral("prd_000002")}));
  ASSERT_TRUE(codes.isOk());
  EXPECT_EQ(codes.value().size(), 2);
  // value() gives a default-constructed entry for a missing key, so a product left out of the
  // answer fails here as an empty barcode.
  EXPECT_FALSE(codes.value().value(QStringLiteral("prd_000001")).barcode.isEmpty());
}

// A receipt keeps its goods as its total and its bill's charges beside it: the detail's grand total and the
// supplier invoice it pre-fills come to the challan's amount, VAT counted once, whether the bill or its
// lines carry the VAT.
TEST_F(GrnStandinTest, AReceiptComesToItsChallanWithTheVatCountedOnce) {
  PurchasingClient client(api);
  const PurchasingResult<PurchaseOrderDetailDto> order = awaitTask(client.getPurchaseOrder(QStringLiteral("po_000004")));
  ASSERT_TRUE(order.isOk());
  // Taken from the order and reused as the first case's expected amount, so the receipt is held to
  // what the order itself comes to: 1,800,000 + 313,200 = 2,113,200 minor units.
  const qint64 orderChallan = order.value().summary.totalMinor;
  ASSERT_EQ(orderChallan, 2'113'200) << "Tk 18,000 of Napa and Tk 3,132 of VAT";

  // An omitted VAT or discount stays nullopt, which is a different input from zero, and a null
  // poLine leaves the line tied to no order line.
  const auto line = [](const char *product, const char *batch, qint64 qty, qint64 cost, std::optional<qint64> vat = std::nullopt,
                       std::optional<qint64> discount = std::nullopt, const char *poLine = nullptr) {
    GoodsReceiptLineInput input;
    input.productId = QString::fromLatin1(product);
    input.batchNo = QString::fromLatin1(batch);
    input.expiryDate = QDateTime(QDate(2028, 6, 30), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    input.qtyReceived = qty;
    input.unitCostMinor = cost;
    input.vatMinor = vat;
    input.discountMinor = discount;
    if (poLine) input.poLineId = QString::fromLatin1(poLine);
    return input;
  };
  struct Case {
    const char *what;
    GoodsReceiptFormInput input;
    qint64 goods;
    qint64 challan;
  };
  // VAT on the bill only: 1,000 x 1,800 = 1,800,000 of goods, and the bill's 313,200 brings it to
  // 2,113,200.
  GoodsReceiptFormInput byOrder;
  byOrder.supplierId = QStringLiteral("sup_square");
  byOrder.branchId = QStringLiteral("brn_dhanmondi");
  byOrder.poId = QStringLiteral("po_000004");
  byOrder.vatMinor = 313'200;
  byOrder.lines = {line("prd_000001", "NP-2806", 1000, 1800, std::nullopt, std::nullopt, "pol_4_1")};
  // VAT on the lines only: goods of 65,000 + 72,000 = 137,000, then 1,500 shipping and 23,838 VAT
  // added and 500 discount taken off, which makes 161,838.
  GoodsReceiptFormInput byLines;
  byLines.supplierId = QStringLiteral("sup_beximco");
  byLines.branchId = QStringLiteral("brn_dhanmondi");
  byLines.shippingCostMinor = 1'500;
  byLines.lines = {line("prd_000002", "SC-2806", 100, 650, 11'310, 500), line("prd_000003", "MO-2806", 40, 1'800, 12'528)};
  // Charges in both places: the bill's win, giving 30,000 + 9,000 - 2,000 = 37,000. Adding the
  // line's 5,000 and 700 as well would give 41,300, the double count this case guards against.
  GoodsReceiptFormInput billAndLines;
  billAndLines.supplierId = QStringLiteral("sup_incepta");
  billAndLines.branchId = QStringLiteral("brn_dhanmondi");
  billAndLines.vatMinor = 9'000;
  billAndLines.discountMinor = 2'000;
  billAndLines.lines = {line("prd_000002", "SC-2807", 50, 600, 5'000, 700)};
  const Case cases[] = {
      {"PO-000004 with the bill's VAT", byOrder, 1'800'000, orderChallan},
      {"VAT and a discount on the lines only, and shipping", byLines, 65'000 + 72'000, 65'000 + 72'000 + 1'500 + 11'310 + 12'528 - 500},
      {"the bill's VAT and discount stand for the lines'", billAndLines, 30'000, 30'000 + 9'000 - 2'000},
  };
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    // The counter keeps local_id and client_temp_id distinct from case to case, so no push repeats
    // an earlier record.
    const std::string localId = "grn-challan-" + std::to_string(++n);
    Json payload = c.input.toJson();
    payload["client_temp_id"] = "grn_tmp_challan_" + std::to_string(n);
    const ApiResult pushed = awaitTask(api->postJson(
        QStringLiteral("/api/sync/push"),
        Json{{"device_id", "dev_challan"}, {"records", Json::array({Json{{"local_id", localId}, {"kind", "grn.create"}, {"payload", payload}}})}}));
    ASSERT_TRUE(pushed.isOk()) << pushed.error().message().toStdString();

    // The push answer is checked only for success, so the new receipt's id is looked up among the
    // drafts.
    const auto listed = awaitTask(client.listGoodsReceipts(50, QStringLiteral("draft")));
    ASSERT_TRUE(listed.isOk());
    std::optional<QString> id;
    for (const GoodsReceiptSummaryDto &summary : listed.value().items) {
      // The prefix rules out the seeded receipts, such as grn_000002, and the supplier tells this
      // case's draft from those of earlier cases, which are still listed. A new case therefore
      // needs a supplier of its own.
      if (summary.supplierId == c.input.supplierId && !summary.id.startsWith(QLatin1String("grn_00000"))) id = summary.id;
    }
    ASSERT_TRUE(id.has_value());
    const PurchasingResult<GoodsReceiptDetailDto> receipt = awaitTask(client.getGoodsReceipt(*id));
    ASSERT_TRUE(receipt.isOk());
    EXPECT_EQ(receipt.value().summary.totalMinor, c.goods) << "the goods alone";
    EXPECT_EQ(grnInvoiceAmountMinor(receipt.value().summary), c.challan) << "the grand total and the invoice's pre-fill";
    EXPECT_TRUE(grnInvoiceLocation(receipt.value().summary).contains(QStringLiteral("amount_minor=%1").arg(c.challan)));
  }
}

}  // namespace tavro::grn_standin_test
