// The stand-in's supplier account paths spoken to through the program's own clients: a supplier with a
// ledger that agrees with its statement, the statement's link, and a payment's voucher and its reversal,
// recorded once per idempotency key.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_reversal_client.h"
#include "tavrolinde_mobile/src/net/supplier_payment_voucher_client.h"
#include "tavrolinde_mobile/src/net/supplier_statement_client.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// Walks one story in order: sign in, compare ledger and statement, read a voucher, reverse its
// payment three times, then read it again. The later checks rely on the state the earlier steps
// left, so the order matters.
TEST(ApiStandinSupplierAccount, TheLedgerTheStatementAndAReversalAgree) {
  QTemporaryDir dir;
  QTemporaryDir storeDir;
  ApiStandin standin(ApiStandin::Options{dir.path()});
  ASSERT_TRUE(standin.isListening());
  auto store = std::make_shared<SecureStore>(storeDir.path());
  const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
  auto signedOut = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  const ApiResult login = awaitTask(signedOut->postJson(QStringLiteral("/api/auth/login"),
                                                        Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}));
  ASSERT_TRUE(login.isOk());
  // The login is made with a client that has no token yet. Its token is put in the store under the
  // shop's own key before the client for the remaining requests is made.
  awaitTask(store->write(QStringLiteral("jwt_") + slug, QString::fromStdString(login.value().value("token", std::string()))));
  auto api = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);

  PurchasingClient purchasing(api);
  const auto square = awaitTask(purchasing.getSupplier(QStringLiteral("sup_square")));
  ASSERT_TRUE(square.isOk());
  ASSERT_TRUE(square.value().ledger.has_value());
  EXPECT_EQ(square.value().ledger->invoiceCount, 1);
  SupplierStatementClient statements(api);
  const auto statement = awaitTask(statements.statement(QStringLiteral("sup_square")));
  ASSERT_TRUE(statement.isOk());
  // The statement and the ledger come from two separate requests but from the same entries, so
  // their balances must be equal whatever the demo amounts are.
  EXPECT_EQ(statement.value().closingBalanceMinor, square.value().ledger->balanceDueMinor);
  EXPECT_FALSE(statement.value().entries.isEmpty());
  EXPECT_TRUE(awaitTask(statements.statementLink(QStringLiteral("sup_square"))).has_value());
  EXPECT_FALSE(awaitTask(purchasing.getSupplier(QStringLiteral("sup_nobody"))).isOk());

  // The reversal sheet attests with the signed-in owner's own PIN, as the hash of "<user id>:<pin>".
  const QString owner = QString::fromStdString(login.value()["user"].value("id", std::string()));
  ASSERT_FALSE(owner.isEmpty());
  const QString pinHash = sha256Hex(owner + QStringLiteral(":1357"));
  SupplierPaymentReversalClient reversals(api);
  const auto voucher = awaitTask(reversals.getVoucher(QStringLiteral("spay_000001")));
  ASSERT_TRUE(voucher.isOk());
  EXPECT_EQ(voucher.value().supplierId, QStringLiteral("sup_beximco"));
  // Checked before the reversal, so that the reversed date seen afterwards is known to come from
  // it.
  EXPECT_FALSE(voucher.value().reversedAt.has_value());
  const auto first = awaitTask(reversals.reverse(QStringLiteral("spay_000001"), QStringLiteral("Paid twice"), pinHash, owner,
                                                 QStringLiteral("key-1")));
  ASSERT_TRUE(first.isOk());
  // The same key stands for a retry after a lost answer: it must succeed with the same id and
  // record nothing new.
  const auto again = awaitTask(reversals.reverse(QStringLiteral("spay_000001"), QStringLiteral("Paid twice"), pinHash, owner,
                                                 QStringLiteral("key-1")));
  ASSERT_TRUE(again.isOk()) << "the same attempt answers the same reversal";
  EXPECT_EQ(again.value().id, first.value().id);
  // A new key makes this a new attempt on a payment that is already reversed, so it must be
  // refused with the code the client tells apart.
  const auto other = awaitTask(reversals.reverse(QStringLiteral("spay_000001"), QStringLiteral("Paid twice"), pinHash, owner,
                                                 QStringLiteral("key-2")));
  ASSERT_TRUE(other.isErr());
  EXPECT_EQ(other.error().code(), std::optional<QString>(QStringLiteral("already_reversed")));
  SupplierPaymentVoucherClient vouchers(api);
  const auto after = awaitTask(vouchers.voucher(QStringLiteral("spay_000001")));
  ASSERT_TRUE(after.isOk());
  EXPECT_TRUE(after.value().reversedAt.has_value());
  // The link is checked from both ends: the original shows when it was reversed, and the reversal,
  // read as a voucher under its own id, names the payment it undoes.
  const auto reversal = awaitTask(vouchers.voucher(first.value().id));
  ASSERT_TRUE(reversal.isOk());
  EXPECT_EQ(reversal.value().reversalOfPaymentId, std::optional<QString>(QStringLiteral("spay_000001")));
  const ApiResult listed = awaitTask(api->getJson(QStringLiteral("/api/supplier-payments?supplier_id=sup_beximco&limit=50&page=1")));
  ASSERT_TRUE(listed.isOk());
  int reversalRows = 0;
  for (const Json &row : listed.value()["items"]) {
    // The supplier's other payments are passed over; what counts is the rows that point back to
    // this payment.
    if (row.value("reversal_of_payment_id", std::string()) != "spay_000001") continue;
    ++reversalRows;
    EXPECT_LT(row.value("amount_minor", 0LL), 0);
    // The key is kept for recognising retries and must not appear in the list that clients read.
    EXPECT_FALSE(row.contains("idempotency_key"));
  }
  // Three attempts were made with two keys, and still one row is expected.
  EXPECT_EQ(reversalRows, 1) << "the supplier's payments list shows the reversal once";
}

}  // namespace
}  // namespace tavro::test
