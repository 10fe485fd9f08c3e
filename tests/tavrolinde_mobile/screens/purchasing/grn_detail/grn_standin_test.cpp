// The stand-in answers the stock receipt detail's calls in the shapes its clients read: the pharmacy's two
// receipts in detail (the draft over its order on one line and with a line the order does not list), a
// draft cancelled, an attachment uploaded, listed, downloaded and deleted, a hand-off session minted and
// read back, and the label templates and barcodes of the print-labels button.
#include "tavrolinde_mobile/src/net/labels_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"
#include "tavrolinde_mobile/src/net/receipt_handoff_client.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_po_variance_gate.h"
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

TEST_F(GrnStandinTest, TheDemoDraftIsOverItsOrderAndCanBeCancelled) {
  PurchasingClient client(api);
  const PurchasingResult<GoodsReceiptDetailDto> draft = awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000002")));
  ASSERT_TRUE(draft.isOk()) << draft.error().message().toStdString();
  EXPECT_EQ(draft.value().summary.status, QStringLiteral("draft"));
  const PurchasingResult<PurchaseOrderDetailDto> order = awaitTask(client.getPurchaseOrder(*draft.value().summary.poId));
  ASSERT_TRUE(order.isOk());
  const QList<GrnLocalVarianceLine> over = overReceiptLines(draft.value().lines, order.value().lines);
  ASSERT_EQ(over.size(), 1);
  EXPECT_EQ(over[0].overBy, 10);
  EXPECT_EQ(offPoLines(draft.value().lines).size(), 1);
  const PurchasingResult<GoodsReceiptDetailDto> finalized = awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000001")));
  ASSERT_TRUE(finalized.isOk());
  EXPECT_TRUE(finalized.value().summary.hasCharges());

  PurchasingEditClient editor(api);
  Json edit = Json{{"notes", "Recounted at the door"},
                   {"lines", Json::array({Json{{"product_id", "prd_000001"}, {"batch_no", "NP-2702"}, {"qty_received", 150}, {"unit_cost_minor", 180}}})}};
  ASSERT_TRUE(awaitTask(editor.editGoodsReceipt(QStringLiteral("grn_000002"), edit)).isOk());
  const PurchasingResult<GoodsReceiptDetailDto> edited = awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000002")));
  ASSERT_EQ(edited.value().lines.size(), 1);
  EXPECT_EQ(edited.value().lines[0].qtyReceived, 150);
  EXPECT_EQ(edited.value().notes, QStringLiteral("Recounted at the door"));

  ASSERT_TRUE(awaitTask(client.cancelGoodsReceipt(QStringLiteral("grn_000002"))).isOk());
  EXPECT_EQ(awaitTask(client.getGoodsReceipt(QStringLiteral("grn_000002"))).value().summary.status, QStringLiteral("cancelled"));
  const auto drafts = awaitTask(client.listGoodsReceipts(50, QStringLiteral("draft")));
  ASSERT_TRUE(drafts.isOk());
  EXPECT_TRUE(drafts.value().items.isEmpty());
}

TEST_F(GrnStandinTest, AnAttachmentGoesUpComesBackAndGoes) {
  PurchasingClient client(api);
  const QString grn = QStringLiteral("grn_000001");
  const auto uploaded = awaitTask(client.uploadGrnAttachment(QByteArray("%PDF-challan"), QStringLiteral("application/pdf"),
                                                             QStringLiteral("challan.pdf"), grn));
  ASSERT_TRUE(uploaded.isOk()) << uploaded.error().message().toStdString();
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
  awaitTask(handoff.revoke(QStringLiteral("rcpt_demo")));
  EXPECT_FALSE(awaitTask(handoff.readback(QStringLiteral("rcpt_demo")))->live);

  LabelsClient labels(api);
  const QList<LabelTemplate> templates = awaitTask(labels.fetchTemplates()).value();
  ASSERT_GE(templates.size(), 1);
  EXPECT_TRUE(templates[0].isDefault);
  const auto codes = awaitTask(labels.assignBarcodes({QStringLiteral("prd_000001"), QStringLiteral("prd_000002")}));
  ASSERT_TRUE(codes.isOk());
  EXPECT_EQ(codes.value().size(), 2);
  EXPECT_FALSE(codes.value().value(QStringLiteral("prd_000001")).barcode.isEmpty());
}

}  // namespace tavro::grn_standin_test
