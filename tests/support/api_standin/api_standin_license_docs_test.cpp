// The stand-in's licence vault spoken to through the program's own licence documents client: the pharmacy's
// demo documents and feed, a scan, a new document with its scan, a change, and a delete that needs the
// manager PIN of a user who has one.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/license_docs_client.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

TEST(ApiStandinLicenseDocs, ThePharmacysVaultListsChangesAndDeletesUnderThePin) {
  QTemporaryDir dir;
  QTemporaryDir storeDir;
  ApiStandin standin(ApiStandin::Options{dir.path()});
  ASSERT_TRUE(standin.isListening());
  auto store = std::make_shared<SecureStore>(storeDir.path());
  const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
  // This client has no token in the store yet and is used for the login alone.
  auto signedOut = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug);
  const ApiResult login = awaitTask(signedOut->postJson(QStringLiteral("/api/auth/login"),
                                                        Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}}));
  ASSERT_TRUE(login.isOk());
  const QString userId = QString::fromStdString(login.value()["user"].value("id", std::string()));
  // The write is awaited so that the token is in the store, under the slug both clients are built
  // with, before the documents client makes its first call.
  awaitTask(store->write(QStringLiteral("jwt_") + slug, QString::fromStdString(login.value().value("token", std::string()))));
  LicenseDocsClient client(makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), slug));

  const auto all = awaitTask(client.list());
  ASSERT_TRUE(all.isOk());
  ASSERT_EQ(all.value().items.size(), 7);  // with the Mirpur branch's drug and trade licences
  const auto permits = awaitTask(client.list(LicenseDocType::ncdPermit));
  ASSERT_TRUE(permits.isOk());
  ASSERT_EQ(permits.value().items.size(), 1);
  EXPECT_EQ(permits.value().items[0].daysToExpiry, std::optional<qint64>(10));
  const auto feed = awaitTask(client.expiring());
  ASSERT_TRUE(feed.isOk());
  EXPECT_EQ(feed.value().expiredCount, 1);
  EXPECT_EQ(feed.value().expiringCount, 2);

  const auto scan = awaitTask(client.fetchFile(QStringLiteral("lic_drug")));
  ASSERT_TRUE(scan.isOk());
  EXPECT_TRUE(scan.value().isImage());
  EXPECT_FALSE(QImage::fromData(scan.value().bytes).isNull());
  // Asking for this document's file must give the typed not-found error rather than an empty file.
  EXPECT_EQ(awaitTask(client.fetchFile(QStringLiteral("lic_tin"))).error().typeName(), QStringLiteral("LicenseDocsNotFoundError"));

  LicenseDocInput input;
  input.docType = LicenseDocType::drugLicense;
  input.branchId = QStringLiteral("brn_mirpur");
  input.title = QStringLiteral("Mirpur drug license");
  input.docNumber = QStringLiteral("DL-DHK-2024-11872");
  // Epoch seconds: 90 days is 7,776,000 seconds ahead of now.
  input.expiresAt = QDateTime::currentSecsSinceEpoch() + 90 * 86'400;
  input.note = QStringLiteral("New shop");
  const auto made = awaitTask(client.create(input, LicenseDocUpload{QByteArray("%PDF-1.4"), QStringLiteral("mirpur.pdf"),
                                                                    QStringLiteral("application/pdf")}));
  ASSERT_TRUE(made.isOk());
  EXPECT_TRUE(made.value().hasFile);
  EXPECT_EQ(made.value().note, QStringLiteral("New shop"));
  // The title, type and dates stay as accepted above, so the error has to name the branch.
  input.branchId = QStringLiteral("brn_nowhere");
  EXPECT_EQ(awaitTask(client.create(input)).error().typeName(), QStringLiteral("LicenseDocsBranchNotFoundError"));

  // The same input is reused for the change, so the known branch must be put back first. Resetting
  // the two optionals checks that a field left blank is cleared on the server and does not keep
  // its old value.
  input.branchId = QStringLiteral("brn_mirpur");
  input.note.reset();
  input.expiresAt.reset();
  const auto changed = awaitTask(client.update(made.value().id, input));
  ASSERT_TRUE(changed.isOk());
  EXPECT_EQ(changed.value().note, std::nullopt) << "a blank note is cleared";
  EXPECT_EQ(changed.value().expiresAt, std::nullopt);
  EXPECT_TRUE(changed.value().hasFile) << "a change without a scan keeps it";

  // The PIN travels as the SHA-256 of "userId:pin", so the same PIN gives a different hash for
  // each user. The wrong PIN is tried first: the refusal must leave the document in place, or the
  // correct delete after it would have nothing to remove.
  const auto wrong = awaitTask(client.remove(made.value().id, sha256Hex(userId + QStringLiteral(":0000")), userId));
  ASSERT_TRUE(wrong.isErr());
  EXPECT_EQ(wrong.error().typeName(), QStringLiteral("LicenseDocsPinRejectedError"));
  ASSERT_TRUE(awaitTask(client.remove(made.value().id, sha256Hex(userId + QStringLiteral(":2468")), userId)).isOk());
  EXPECT_EQ(awaitTask(client.get(made.value().id)).error().typeName(), QStringLiteral("LicenseDocsNotFoundError"));
  // Checked last so that it covers the calls above; on failure the joined list shows which entries
  // were left.
  EXPECT_TRUE(standin.unanswered().isEmpty()) << standin.unanswered().join(QLatin1Char(',')).toStdString();
}

}  // namespace
}  // namespace tavro::test
