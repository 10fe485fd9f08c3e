// A supplier payment's reversal as the state sends it, against the stand-in's books: nothing without a
// workspace, and a reversal asked again under the same key after its answer was lost books one reversal,
// the purchasing lists read again after each answer the server kept.
#include "tavrolinde_mobile/src/state/supplier_payments.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// Wrapping the client in an override of apiClientProvider is what sets a test's situation: a null
// pointer gives the state of an app without a workspace, a loopback client that of a signed-in
// one.
std::unique_ptr<ProviderContainer> containerOver(std::shared_ptr<ApiClient> api) {
  return std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(apiClientProvider, std::move(api))});
}

TEST(SupplierPaymentsState, WithoutAWorkspaceNothingIsSent) {
  auto container = containerOver(nullptr);
  EXPECT_FALSE(canReverseSupplierPayments(*container));
  // The calls answer an optional around a result. An empty optional means that no request was
  // tried, which is different from a result holding the server's refusal, so has_value() is the
  // thing checked here.
  EXPECT_FALSE(awaitTask(readSupplierPaymentForReversal(*container, QStringLiteral("spay_000001"))).has_value());
  EXPECT_FALSE(awaitTask(reverseSupplierPayment(*container, QStringLiteral("spay_000001"), QStringLiteral("Paid twice"),
                                                QStringLiteral("usr"), QStringLiteral("1234"), QStringLiteral("key-1")))
                   .has_value());
  // The counter makes the purchasing lists load again, so a call that sent nothing must leave it
  // at 0.
  EXPECT_EQ(container->read(purchasingCacheBumpProvider), 0);
}

TEST(SupplierPaymentsState, AReversalAskedAgainUnderItsKeyIsBookedOnce) {
  QTemporaryDir dir;
  QTemporaryDir storeDir;
  ApiStandin standin(ApiStandin::Options{dir.path()});
  ASSERT_TRUE(standin.isListening());
  // One store serves both clients below. The first logs in while the store holds no token, and the
  // second works with the token that login gave.
  auto store = std::make_shared<SecureStore>(storeDir.path());
  const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
  auto signedOut = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  const ApiResult login = awaitTask(signedOut->postJson(QStringLiteral("/api/auth/login"),
                                                        Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}));
  ASSERT_TRUE(login.isOk());
  // The key is the prefix jwt_ followed by the workspace slug, and the write is awaited so that
  // the token is in place before the owner's requests go out.
  awaitTask(store->write(QStringLiteral("jwt_") + slug, QString::fromStdString(login.value().value("token", std::string()))));
  auto api = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  auto container = containerOver(api);
  // The reversal sheet attests with the signed-in owner's own id and PIN.
  const QString owner = QString::fromStdString(login.value()["user"].value("id", std::string()));
  ASSERT_FALSE(owner.isEmpty());

  // Read first to show that the payment starts out unreversed; otherwise the reversedAt found at
  // the end would prove nothing about this test's reversal.
  const auto before = awaitTask(readSupplierPaymentForReversal(*container, QStringLiteral("spay_000001")));
  ASSERT_TRUE(before.has_value());
  ASSERT_TRUE(before->isOk());
  EXPECT_FALSE(before->value().reversedAt.has_value());

  const auto first = awaitTask(reverseSupplierPayment(*container, QStringLiteral("spay_000001"), QStringLiteral("Paid twice"),
                                                      owner, QStringLiteral("1357"), QStringLiteral("key-1")));
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(first->isOk());
  EXPECT_EQ(container->read(purchasingCacheBumpProvider), 1);
  // Every argument repeats the first call, above all key-1, as when an app that never saw the
  // answer asks again.
  const auto again = awaitTask(reverseSupplierPayment(*container, QStringLiteral("spay_000001"), QStringLiteral("Paid twice"),
                                                      owner, QStringLiteral("1357"), QStringLiteral("key-1")));
  ASSERT_TRUE(again.has_value());
  ASSERT_TRUE(again->isOk()) << "the same attempt answers the same reversal";
  // Success alone would also fit a second reversal; the equal id shows that both calls were
  // answered with the same one.
  EXPECT_EQ(again->value().id, first->value().id);

  // The books are asked directly through the client, so the count rests on the server's rows and
  // not on anything the state holds.
  const ApiResult listed = awaitTask(api->getJson(QStringLiteral("/api/supplier-payments?supplier_id=sup_beximco&limit=50&page=1")));
  ASSERT_TRUE(listed.isOk());
  int reversalRows = 0;
  qint64 reversedMinor = 0;
  for (const Json &row : listed.value()["items"]) {
    // A row without this field reads as an empty string and is passed over, as is a reversal of
    // another payment.
    if (row.value("reversal_of_payment_id", std::string()) != "spay_000001") continue;
    ++reversalRows;
    reversedMinor += row.value("amount_minor", 0LL);
  }
  EXPECT_EQ(reversalRows, 1) << "the books hold one reversal";
  const auto after = awaitTask(readSupplierPaymentForReversal(*container, QStringLiteral("spay_000001")));
  ASSERT_TRUE(after.has_value());
  ASSERT_TRUE(after->isOk());
  EXPECT_TRUE(after->value().reversedAt.has_value());
  // The sum runs over all matching rows: for a payment of 5000, one reversal gives -5000 and
  // passes, while two would give -10000 and fail.
  EXPECT_EQ(reversedMinor, -after->value().amountMinor) << "the reversal takes back the payment's amount, once";
}

}  // namespace
}  // namespace tavro::test
