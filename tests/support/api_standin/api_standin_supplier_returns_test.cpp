// The stand-in's returns to suppliers spoken to through the program's own returns client: the pharmacy's
// demo returns with their filters and cursor, the returnable stock, a new draft from chosen lines, finalize
// and credit under the user's own PIN (a wrong one refused with its reason), a file's round trip, and the
// suppliers' total due.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

TEST(ApiStandinSupplierReturns, AReturnGoesFromDraftToCreditedWithItsFile) {
  QTemporaryDir dir;
  QTemporaryDir storeDir;
  ApiStandin standin(ApiStandin::Options{dir.path()});
  ASSERT_TRUE(standin.isListening());
  auto store = std::make_shared<SecureStore>(storeDir.path());
  const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
  // This first client has no token yet and serves only the login call. The token goes into the
  // store it shares with the second client, which is built after that write and carries every
  // later request.
  auto signedOut = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  const ApiResult login = awaitTask(signedOut->postJson(QStringLiteral("/api/auth/login"),
                                                        Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}}));
  ASSERT_TRUE(login.isOk());
  // The user id is kept because it is half of the text hashed for the PIN further down.
  const QString userId = QString::fromStdString(login.value()["user"].value("id", std::string()));
  awaitTask(store->write(QStringLiteral("jwt_") + slug, QString::fromStdString(login.value().value("token", std::string()))));
  auto api = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  SupplierReturnsClient client(api);

  SupplierReturnsListQuery drafts;
  drafts.status = QStringLiteral("draft");
  // Both seeded lists are read before anything is created. The new draft would otherwise raise the
  // draft count to 2 and the second page to 2 items.
  const auto seeded = awaitTask(client.list(drafts));
  ASSERT_TRUE(seeded.isOk());
  ASSERT_EQ(seeded.value().items.size(), 1);
  SupplierReturnsListQuery paged;
  // Three seeded returns at two a page give 2 items with a cursor, then 1 item without one. The
  // missing cursor is what marks the last page.
  paged.limit = 2;
  const auto first = awaitTask(client.list(paged));
  ASSERT_TRUE(first.isOk());
  ASSERT_EQ(first.value().items.size(), 2);
  ASSERT_TRUE(first.value().nextCursor.has_value());
  paged.cursor = first.value().nextCursor;
  const auto second = awaitTask(client.list(paged));
  ASSERT_TRUE(second.isOk());
  EXPECT_EQ(second.value().items.size(), 1);
  EXPECT_FALSE(second.value().nextCursor.has_value());

  const auto stock = awaitTask(client.returnableStock());
  ASSERT_TRUE(stock.isOk());
  ASSERT_FALSE(stock.value().suppliers.isEmpty());
  // The reference points into stock, which lives to the end of the test, so the group stays valid
  // while the line is filled from it.
  const ReturnableSupplierGroupDto &group = stock.value().suppliers.first();
  ASSERT_TRUE(group.supplierId.has_value());
  SupplierReturnCreateLine line;
  line.productId = group.batchLines.first().productId;
  line.batchId = group.batchLines.first().batchId;
  line.qty = 3;
  line.costMinor = group.batchLines.first().costMinor;
  line.reason = QStringLiteral("near_expiry");
  const auto created = awaitTask(client.create(*group.supplierId, {line}));
  ASSERT_TRUE(created.isOk());
  const QString id = created.value().summary.id;
  EXPECT_EQ(created.value().summary.status, QStringLiteral("draft"));
  // The total is checked as quantity times unit cost: 3 pieces at the batch's own costMinor.
  EXPECT_EQ(created.value().summary.totalMinor, 3 * line.costMinor);

  // The hash covers the user id, a colon and the PIN, so the same PIN gives another hash for
  // another user. The refusal comes first, and the finalize that follows on the same id shows that
  // it left the draft usable.
  const auto refused = awaitTask(client.finalize(id, sha256Hex(userId + QStringLiteral(":0000")), userId));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("manager_pin_invalid")));
  EXPECT_EQ(refused.error().pinReason(), std::optional<QString>(QStringLiteral("pin_mismatch")));
  const QString hash = sha256Hex(userId + QStringLiteral(":2468"));
  ASSERT_TRUE(awaitTask(client.finalize(id, hash, userId)).isOk());
  ASSERT_TRUE(awaitTask(client.credit(id, 250, hash, userId)).isOk());
  const auto read = awaitTask(client.get(id));
  ASSERT_TRUE(read.isOk());
  EXPECT_EQ(read.value().summary.status, QStringLiteral("credited"));
  EXPECT_EQ(read.value().summary.creditMinor, 250);

  const auto uploaded = awaitTask(client.uploadAttachment(id, QByteArray("%PDF-1.4 memo"), QStringLiteral("memo.pdf"), QStringLiteral("application/pdf")));
  ASSERT_TRUE(uploaded.isOk());
  const auto file = awaitTask(client.downloadAttachment(id, uploaded.value().id, QStringLiteral("memo.pdf")));
  ASSERT_TRUE(file.isOk());
  EXPECT_EQ(file.value().bytes, QByteArray("%PDF-1.4 memo"));
  ASSERT_TRUE(awaitTask(client.deleteAttachment(id, uploaded.value().id)).isOk());
  const auto files = awaitTask(client.listAttachments(id));
  ASSERT_TRUE(files.isOk());
  EXPECT_TRUE(files.value().isEmpty());

  const ApiResult owed = awaitTask(api->getJson(QStringLiteral("/api/suppliers/due-aging")));
  ASSERT_TRUE(owed.isOk());
  // The default of 0 makes a missing total fail the check as well.
  EXPECT_GT(owed.value().value("total_due_minor", qint64(0)), 0);
  EXPECT_TRUE(standin.unanswered().isEmpty()) << standin.unanswered().join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace tavro::test
