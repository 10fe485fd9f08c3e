// The stand-in answers the invoice-scan client's calls in the shapes it reads: a sheet uploaded, read into
// three lines matched against the pharmacy's products, listed with the two the pharmacy had, and confirmed
// once into a draft receipt.
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_adopt.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::invoice_scans_standin_test {

using test::awaitTask;

TEST(InvoiceScansStandin, ASheetIsReadListedAndConfirmedOnce) {
  QTemporaryDir dir;
  test::ApiStandin standin(test::ApiStandin::Options{QDir(dir.path()).filePath(QStringLiteral("state"))});
  ASSERT_TRUE(standin.isListening());
  auto store = std::make_shared<SecureStore>(QDir(dir.path()).filePath(QStringLiteral("store")));
  // This client is built without a pharmacy slug, as no token is stored under one yet. The
  // temporary lives until awaitTask has returned.
  const ApiResult login = awaitTask(test::makeLoopbackApiClient(standin.origin(), store, systemTimerFactory())->postJson(
      QStringLiteral("/api/auth/login"), Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}));
  ASSERT_TRUE(login.isOk()) << login.error().message().toStdString();
  const QString slug = QString::fromLatin1(test::ApiStandin::kPharmacy);
  // The token goes under "jwt_" plus the same slug that the next client is built with. An answer
  // without a token would store an empty string and not stop the test here.
  awaitTask(store->write(QStringLiteral("jwt_") + slug, QString::fromStdString(login.value().value("token", ""))));
  InvoiceScansClient client(test::makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug));

  // The length 7 counts two escaped bytes and the five letters of "photo".
  const InvoiceScanCallResult<QString> id =
      awaitTask(client.upload(QByteArray("\xff\xd8photo", 7), QStringLiteral("image/jpeg"), QStringLiteral("challan.jpg"), QStringLiteral("sup_square")));
  ASSERT_TRUE(id.isOk()) << id.error().message().toStdString();
  const InvoiceScanCallResult<InvoiceScanDetailDto> started = awaitTask(client.extract(id.value()));
  ASSERT_TRUE(started.isOk()) << started.error().message().toStdString();
  // Extract only reports that reading has begun; the lines are taken from the get that follows.
  EXPECT_EQ(started.value().status, QStringLiteral("extracting"));
  const InvoiceScanCallResult<InvoiceScanDetailDto> read = awaitTask(client.get(id.value()));
  ASSERT_TRUE(read.isOk()) << read.error().message().toStdString();
  ASSERT_EQ(read.value().lines.size(), 3);
  EXPECT_FALSE(read.value().failed());
  // The three lines cover three cases: a match chosen in advance, candidates left for the user to
  // choose from, and no candidate at all.
  EXPECT_TRUE(read.value().lines[0].preselect);
  EXPECT_FALSE(read.value().lines[1].preselect);
  EXPECT_FALSE(read.value().lines[1].candidates.isEmpty());
  EXPECT_TRUE(read.value().lines[2].candidates.isEmpty());

  InvoiceConfirmBody body;
  body.supplierId = QStringLiteral("sup_square");
  body.branchId = QStringLiteral("br_main");
  InvoiceConfirmLine line;
  line.productId = read.value().lines[0].best->productId;
  line.batchNo = QStringLiteral("NP-2291");
  line.qtyReceived = 50;
  line.unitCostMinor = 12000;
  body.lines = {line};
  const InvoiceScanCallResult<InvoiceConfirmResult> confirmed = awaitTask(client.confirm(id.value(), body));
  ASSERT_TRUE(confirmed.isOk()) << confirmed.error().message().toStdString();
  EXPECT_FALSE(confirmed.value().goodsReceiptId.isEmpty());
  // The same id and body go out again, so the refusal can only come from the sheet's state.
  const InvoiceScanCallResult<InvoiceConfirmResult> again = awaitTask(client.confirm(id.value(), body));
  ASSERT_TRUE(again.isErr());
  EXPECT_EQ(again.error().code(), QStringLiteral("already_confirmed"));

  const InvoiceScanCallResult<QList<InvoiceScanSummaryDto>> listed = awaitTask(client.list());
  ASSERT_TRUE(listed.isOk());
  // Newest first: this sheet, then the pharmacy's two earlier ones, the one read and the one unreadable.
  ASSERT_EQ(listed.value().size(), 3);
  EXPECT_EQ(listed.value()[0].id, id.value());
  EXPECT_EQ(listed.value()[0].status, QStringLiteral("confirmed"));
  // The receipt id still equals the first confirm's, so the refused repeat did not replace it.
  EXPECT_EQ(listed.value()[0].goodsReceiptId, confirmed.value().goodsReceiptId);
  EXPECT_EQ(listed.value()[1].status, QStringLiteral("extracted"));
  EXPECT_EQ(listed.value()[2].status, QStringLiteral("failed"));
  const InvoiceScanCallResult<InvoiceScanDetailDto> earlier = awaitTask(client.get(listed.value()[1].id));
  ASSERT_TRUE(earlier.isOk()) << earlier.error().message().toStdString();
  EXPECT_EQ(earlier.value().lines.size(), 3);
  const InvoiceScanCallResult<InvoiceScanDetailDto> unreadable = awaitTask(client.get(listed.value()[2].id));
  ASSERT_TRUE(unreadable.isOk()) << unreadable.error().message().toStdString();
  // An unreadable sheet is still a successful call: the failure is told by failed() on the detail,
  // not by an error result.
  EXPECT_TRUE(unreadable.value().failed());

  // Adopting a line: the search by name finds the product the reader matched, and the fetch by id answers
  // that one product alone.
  const auto api = test::makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  const QString matched = read.value().lines[0].best->name;
  // Two leading spaces and capitals are added to show that neither keeps the search from finding
  // the product.
  const InvoiceScanExistingProduct existing = awaitTask(invoiceScanFindExistingProduct(api, QStringLiteral("  ") + matched.toUpper()));
  EXPECT_FALSE(existing.failed);
  ASSERT_TRUE(existing.hit);
  EXPECT_EQ(existing.hit->id, read.value().lines[0].best->productId);
  const std::optional<OrderProductHit> fetched = awaitTask(invoiceScanProductById(api, existing.hit->id));
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->name, matched);
  // An unknown id gives an empty optional, not some other product.
  EXPECT_FALSE(awaitTask(invoiceScanProductById(api, QStringLiteral("prd_no_such"))));
}

}  // namespace tavro::invoice_scans_standin_test
