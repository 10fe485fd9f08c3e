// The stand-in's purchase order, reorder and supplier invoice paths spoken to through the program's own
// clients: the orders of each approval step with their lines, an order's edit, the reorder suggestions and
// their draft order, and an invoice with its payments and dispute flag.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"
#include "tavrolinde_mobile/src/net/reorder_client.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QTemporaryDir>

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// One owner session runs through the whole test, and the order of its steps matters. The seeded
// orders are listed before a draft is added to them, the suggestions are fetched on both sides of
// the write-offs, and the invoice is read as partly paid before it is flagged.
TEST(ApiStandinPurchasePaper, OrdersReorderDraftsAndAnInvoiceWithItsDispute) {
  QTemporaryDir dir;
  QTemporaryDir storeDir;
  ApiStandin standin(ApiStandin::Options{dir.path()});
  ASSERT_TRUE(standin.isListening());
  auto store = std::make_shared<SecureStore>(storeDir.path());
  const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
  // This client exists to log in, while the store still holds no token.
  auto signedOut = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  const ApiResult login = awaitTask(signedOut->postJson(QStringLiteral("/api/auth/login"),
                                                        Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}));
  ASSERT_TRUE(login.isOk());
  // The token goes into the shared store under "jwt_" plus the slug, and the second client is
  // built over that same store. A login answer without a token would write an empty string here,
  // and the calls below would then show the failure.
  awaitTask(store->write(QStringLiteral("jwt_") + slug, QString::fromStdString(login.value().value("token", std::string()))));
  auto api = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  PurchasingClient purchasing(api);

  const auto orders = awaitTask(purchasing.listPurchaseOrders(50));
  ASSERT_TRUE(orders.isOk());
  QStringList statuses;
  for (const PurchaseOrderSummaryDto &order : orders.value().items) statuses.append(order.status);
  // The lists are compared in sequence, so a change in the order of the rows fails as surely as a
  // changed status.
  EXPECT_EQ(statuses, (QStringList{QStringLiteral("draft"), QStringLiteral("pending_approval"), QStringLiteral("rejected"),
                                   QStringLiteral("sent"), QStringLiteral("received")}));
  // With the flag set, the list drops the draft, pending, rejected and fully received orders.
  const auto open = awaitTask(purchasing.listPurchaseOrders(50, true));
  ASSERT_TRUE(open.isOk());
  ASSERT_EQ(open.value().items.size(), 1) << "only the sent order can receive goods";
  const auto pending = awaitTask(purchasing.getPurchaseOrder(QStringLiteral("po_000004")));
  ASSERT_TRUE(pending.isOk());
  EXPECT_EQ(pending.value().summary.submittedByUserId, QStringLiteral("usr_pharm_farzana"));
  EXPECT_TRUE(pending.value().summary.approvalRequired);
  EXPECT_EQ(pending.value().lines.size(), 1);
  EXPECT_EQ(awaitTask(purchasing.getPurchaseOrder(QStringLiteral("po_000002"))).value().lines.size(), 2) << "the screens' own order";
  // The notes are sent as an explicit null, and the test asks just that such an edit is accepted.
  EXPECT_TRUE(awaitTask(PurchasingEditClient(api).editPurchaseOrder(QStringLiteral("po_000005"), Json{{"notes", nullptr}})).isOk());

  // The reorder suggestions are the products the books hold at or below their level: none in the fresh shop;
  // after write-offs leave Napa (last received from Square) at 5 and Ace (never received) at 8, those two, by
  // supplier, each with what it takes to hold twice its level in whole strips.
  ReorderClient reorder(api);
  // This first fetch is the baseline: without it, the two groups found later could not be put down
  // to the write-offs.
  const auto none = awaitTask(reorder.fetchSuggestions(std::nullopt, 30));
  ASSERT_TRUE(none.isOk());
  EXPECT_TRUE(none.value().groups.empty());
  // The hash covers the user id, a colon and the PIN, so it matches for this user alone.
  const std::string pinHash =
      QCryptographicHash::hash("usr_demo-pharmacy_1:1357", QCryptographicHash::Sha256).toHex().toStdString();
  // The first three batches lose 5,065 pieces together and the last two 112. Each is posted as a
  // write-off of its own, and a refusal stops the test, since the stock figures below depend on
  // the full sum.
  for (const auto &[batch, qty] : {std::pair{"bat_000001_1", 40}, std::pair{"bat_000001_2", 75}, std::pair{"bat_grn_000001_1", 4950},
                                   std::pair{"bat_000003_1", 40}, std::pair{"bat_000003_2", 72}}) {
    ASSERT_TRUE(awaitTask(api->postJson(QStringLiteral("/api/write-offs"),
                                        Json{{"manager_pin_hash", pinHash},
                                             {"lines", Json::array({Json{{"batch_id", batch}, {"qty", qty}, {"reason_code", "damaged"}}})}}))
                    .isOk());
  }
  const auto suggestions = awaitTask(reorder.fetchSuggestions(std::nullopt, 30));
  ASSERT_TRUE(suggestions.isOk());
  ASSERT_EQ(suggestions.value().groups.size(), 2);
  // The group with a supplier comes first, and products without one share a group whose supplier
  // id is unset.
  EXPECT_EQ(suggestions.value().groups[0].supplierId, QStringLiteral("sup_square"));
  EXPECT_FALSE(suggestions.value().groups[1].supplierId.has_value());
  ASSERT_EQ(suggestions.value().groups[0].lines.size(), 1);
  ASSERT_EQ(suggestions.value().groups[1].lines.size(), 1);
  const ReorderLine &first = suggestions.value().groups[0].lines.front();
  EXPECT_EQ(first.productId, QStringLiteral("prd_000001"));
  EXPECT_EQ(first.onHand, 5);
  EXPECT_EQ(first.suggestedQty, 20);  // 2 x 10 - 5, rounded up to strips of ten
  EXPECT_EQ(suggestions.value().groups[1].lines.front().onHand, 8);
  // The draft asks for 24, not the suggested 20: the quantity is the caller's to choose.
  const auto draft = awaitTask(reorder.createDraftPo(QStringLiteral("sup_square"), QStringLiteral("brn_dhanmondi"), {DraftPoLine{first.productId, 24}}));
  ASSERT_TRUE(draft.isOk());
  EXPECT_EQ(draft.value().poNo, QStringLiteral("PO-000005"));
  // The same supplier and line with an empty branch are refused, so the branch is what makes the
  // difference.
  EXPECT_TRUE(awaitTask(reorder.createDraftPo(QStringLiteral("sup_square"), QString(), {DraftPoLine{first.productId, 24}})).isErr());

  const auto invoice = awaitTask(purchasing.getSupplierInvoice(QStringLiteral("sinv_000001")));
  ASSERT_TRUE(invoice.isOk());
  EXPECT_EQ(invoice.value().summary.status, QStringLiteral("partial"));
  EXPECT_EQ(invoice.value().payments.size(), 1);
  // The dispute flag shows up as the invoice's status: the next read gives "disputed" where it
  // gave "partial", although the payment is still there.
  ASSERT_TRUE(awaitTask(purchasing.setSupplierInvoiceDisputed(QStringLiteral("sinv_000001"), true, QStringLiteral("Short by two cartons"))).isOk());
  EXPECT_EQ(awaitTask(purchasing.getSupplierInvoice(QStringLiteral("sinv_000001"))).value().summary.status, QStringLiteral("disputed"));
  // An unknown id has to arrive as the client's own typed error, which callers can tell from other
  // failures.
  EXPECT_EQ(awaitTask(purchasing.getSupplierInvoice(QStringLiteral("sinv_404"))).error().typeName(), QStringLiteral("PurchasingNotFoundError"));
}

}  // namespace
}  // namespace tavro::test
