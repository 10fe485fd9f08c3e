// The stand-in as the catalogue service and the status page, asked by the program's own clients: the
// unauthenticated health check, the manufacturers and the dump the catalogue bootstrap walks, and the
// public status page.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/platform_status.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.filePath(QStringLiteral("standin"))});
    ASSERT_TRUE(standin->isListening());
  }

  // The demo pharmacy's API client, signed in as its cashier.
  std::shared_ptr<ApiClient> signedInClient() {
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(standin->origin() + QStringLiteral("/api/auth/login"));
    request.headers.set("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(
        Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}}.dump());
    request.resendable = false;
    const ApiResult login = readHttpResult(awaitTask(transport.send(std::move(request))));
    EXPECT_TRUE(login.isOk());
    auto store = std::make_shared<SecureStore>(dir.filePath(QStringLiteral("store")));
    const QString slug = QString::fromLatin1(ApiStandin::kPharmacy);
    // The token is written under "jwt_" and the slug before the client is built with the same
    // store and slug. After a failed sign-in an empty token is written, and the EXPECT above has
    // already marked the test failed.
    awaitTask(store->write(QStringLiteral("jwt_") + slug,
                           login.isOk() ? QString::fromStdString(login.value().value("token", "")) : QString()));
    return makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), slug);
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
};

TEST_F(ApiStandinCatalogueTest, TheBootstrapsCallsAreAnsweredInTheirShapes) {
  CatalogClient client(standin->origin(), signedInClient());

  const CatalogResult<CatalogHealth> health = awaitTask(client.health());
  ASSERT_TRUE(health.isOk()) << health.error().message().toStdString();
  // A lower bound and not an exact match, so raising the catalogue's version does not break the
  // test.
  EXPECT_GE(health.value().latestVersion, 1);

  const CatalogResult<QHash<QString, QString>> makers = awaitTask(client.fetchManufacturers());
  ASSERT_TRUE(makers.isOk()) << makers.error().message().toStdString();
  EXPECT_EQ(makers.value().size(), 5);

  const CatalogResult<CatalogPage> dump = awaitTask(client.fetchFull());
  ASSERT_TRUE(dump.isOk()) << dump.error().message().toStdString();
  const CatalogPage &page = dump.value();
  // Asserted, not just expected, because first() below must not be called on an empty list.
  ASSERT_EQ(page.products.size(), ApiStandin::catalogueProductCount()) << "every product is a well-formed one";
  EXPECT_FALSE(page.hasMore);
  const CatalogProduct &napa = page.products.first();
  EXPECT_EQ(napa.brandName, QStringLiteral("Napa"));
  EXPECT_EQ(napa.genericName, QStringLiteral("Paracetamol"));
  EXPECT_EQ(napa.strength, QStringLiteral("500 mg"));
  EXPECT_TRUE(napa.updatedAt.isValid());
  QSet<QString> ids;
  for (const CatalogProduct &product : page.products) {
    EXPECT_TRUE(product.id.startsWith(QStringLiteral("cat_"))) << product.id.toStdString();
    // Each product must name a maker from the list fetched above, or the two answers do not fit
    // together.
    EXPECT_TRUE(makers.value().contains(product.manufacturerId)) << product.manufacturerId.toStdString();
    ids.insert(product.id);
  }
  // The set drops repeats, so equal sizes mean that no id occurs twice.
  EXPECT_EQ(ids.size(), page.products.size());
  EXPECT_TRUE(standin->unanswered().isEmpty()) << standin->unanswered().join(QStringLiteral(", ")).toStdString();
}

TEST_F(ApiStandinCatalogueTest, TheDumpPagesByItsCursorAndNeedsASignIn) {
  // An empty token leaves the Authorization header out altogether, which is how the anonymous case
  // is asked.
  const auto page = [&](const QString &query, const QString &token) {
    HttpRequest request;
    request.url = QUrl(standin->origin() + QStringLiteral("/api/catalog/full") + query);
    if (!token.isEmpty()) request.headers.set("Authorization", "Bearer " + token.toUtf8());
    return readHttpResult(awaitTask(transport.send(std::move(request))));
  };
  const ApiResult anonymous = page(QStringLiteral("?limit=30"), QString());
  ASSERT_TRUE(anonymous.isErr());
  EXPECT_TRUE(anonymous.error().isUnauthorized());

  const std::shared_ptr<ApiClient> client = signedInClient();
  // The token is read back through the client, then sent by hand, because the pages are asked over
  // the bare transport.
  const std::optional<QString> token = awaitTask(client->readJwt());
  ASSERT_TRUE(token.has_value());
  QStringList seen;
  std::optional<QString> cursor;
  // With 100 products and 30 a page the walk takes four pages: the cursors are 30, 60 and 90, and
  // the last page holds 10. The bound of ten pages stops a cursor that never ends; it also means
  // that more than 300 products would not all be seen.
  for (int pages = 0; pages < 10; ++pages) {
    const ApiResult answer =
        page(QStringLiteral("?limit=30") + (cursor ? QStringLiteral("&cursor=") + *cursor : QString()), *token);
    ASSERT_TRUE(answer.isOk());
    for (const Json &item : answer.value()["items"]) seen.append(QString::fromStdString(item["id"].get<std::string>()));
    // This must come before the cursor is read: the last page's next_cursor is null, and taking a
    // string from it would throw.
    if (!answer.value().value("has_more", false)) break;
    cursor = QString::fromStdString(answer.value()["next_cursor"].get<std::string>());
  }
  EXPECT_EQ(seen.size(), ApiStandin::catalogueProductCount());
  // The count alone would miss one product repeated in place of another; the set of distinct ids
  // rules that out.
  EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), seen.size()) << "no product on two pages";
}

TEST_F(ApiStandinCatalogueTest, TheStatusPageSaysUp) {
  PlatformStatusClient client;
  const std::optional<PlatformStatus> status = awaitTask(client.fetch(standin->origin()));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->overall, QStringLiteral("up"));
}

}  // namespace
}  // namespace tavro::test
