// The stand-in's bulk product import, asked by the program's own import client: a file's rows are all created
// (and listed by the next product read) or, with any refused row, none; each refused row is named by its
// position and a taken SKU names the product that holds it.
#include "tests/support/api_standin/api_standin.h"

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/product_import_client.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinProductImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.filePath(QStringLiteral("standin"))});
    ASSERT_TRUE(standin->isListening());
  }

  // Signs in with a bare request, since no token exists yet, then puts the token where the
  // returned client looks for it: under "jwt_" and the shop's slug.
  std::shared_ptr<ApiClient> signedIn(const char *email, const char *password) {
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(standin->origin() + QStringLiteral("/api/auth/login"));
    request.headers.set("Content-Type", "application/json");
    request.body = QByteArray::fromStdString(Json{{"email", email}, {"password", password}}.dump());
    request.resendable = false;
    const ApiResult login = readHttpResult(awaitTask(transport.send(std::move(request))));
    // A fatal assertion needs a function returning void, so a failed login is only recorded here
    // and the client goes on with an empty token.
    EXPECT_TRUE(login.isOk());
    // A store of its own: the two users' tokens are for one shop.
    auto store = std::make_shared<SecureStore>(dir.filePath(QStringLiteral("store-") + QString::fromLatin1(email)));
    const QString slug = QString::fromLatin1(ApiStandin::kSupermarket);
    awaitTask(store->write(QStringLiteral("jwt_") + slug,
                           login.isOk() ? QString::fromStdString(login.value().value("token", "")) : QString()));
    return makeLoopbackApiClient(standin->origin(), store, systemTimerFactory(), slug);
  }

  // The supermarket's products whose name holds `text`, as the product list answers them.
  Json listed(const std::shared_ptr<ApiClient> &api, const QString &text) {
    // The text goes into the URL as given, so it must need no escaping; an empty text puts no
    // filter on the name.
    const ApiResult page = awaitTask(api->getJson(QStringLiteral("/api/products?status=all&limit=500&q=") + text));
    EXPECT_TRUE(page.isOk());
    // A failed read also gives an empty list, but the expectation above has already marked the
    // test as failed, so it cannot pass for "no products".
    return page.isOk() ? page.value().value("items", Json::array()) : Json::array();
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
};

TEST_F(ApiStandinProductImportTest, AllRowsAreCreatedOrNoneAndEachRefusedRowIsNamed) {
  const std::shared_ptr<ApiClient> owner = signedIn("owner@demo-supermarket.test", "owner-pass-1");
  const Json firstListed = listed(owner, QStringLiteral("Mojo"));
  // The demo catalogue must hold no such name, or the counts further down would include products
  // the import did not create.
  ASSERT_TRUE(firstListed.empty());
  // Any product will do here; its SKU and name are read from the catalogue instead of being
  // written into the test.
  const Json held = listed(owner, QString()).at(0);
  const std::string heldSku = held["sku"].get<std::string>();

  ProductImportClient client(owner);
  // Row 0 is valid and must still not be created. Row 1 takes a SKU the shop holds, row 2 has a
  // negative amount, row 3 sends both prices, and row 4 repeats row 0's SKU in lower case, which
  // shows that SKUs are compared without regard to case.
  const QList<Json> refusedRows = {
      Json{{"name", "Mojo Cola 500ml"}, {"sku", "MOJO-500"}, {"mrp_minor", 5000}, {"selling_price_minor", 4500}},
      Json{{"name", "Mojo Cola 250ml"}, {"sku", heldSku}, {"selling_price_minor", 2500}},
      Json{{"name", "Mojo Cola 1L"}, {"mrp_minor", -1}, {"selling_price_minor", 9000}},
      Json{{"name", "Mojo Cola 2L"}, {"selling_price_minor", 1}, {"selling_price_per_piece_minor", 1}},
      Json{{"name", "Mojo Cola Can"}, {"sku", "mojo-500"}, {"selling_price_minor", 4000}},
  };
  const Result<ProductImportSuccess, ProductImportError> refused = awaitTask(client.submit(refusedRows));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().kind(), ProductImportErrorKind::validation);
  EXPECT_EQ(refused.error().error, QStringLiteral("validation_failed"));
  QList<qint64> indexes;
  QStringList codes;
  for (const ImportRowError &row : refused.error().rowErrors) {
    indexes.append(row.index);
    codes.append(row.error);
  }
  // Position 0 is missing because only refused rows are named, and the positions count from zero.
  EXPECT_EQ(indexes, (QList<qint64>{1, 2, 3, 4}));
  EXPECT_EQ(codes, (QStringList{"sku_taken", "invalid_amount", "price_required", "duplicate_sku"}));
  // Only the SKU held by a product adds a name; the one repeated within the file, at row 4, adds
  // none.
  EXPECT_EQ(refused.error().existing, QStringList{QString::fromStdString(held["name"].get<std::string>())});
  EXPECT_TRUE(listed(owner, QStringLiteral("Mojo")).empty()) << "a refused import creates nothing";

  // Row 0 of the refused file is sent again unchanged: it would meet "sku_taken" if the refusal
  // had left anything behind. The second row has no SKU and gives the price of one piece.
  const QList<Json> rows = {
      Json{{"name", "Mojo Cola 500ml"}, {"sku", "MOJO-500"}, {"mrp_minor", 5000}, {"selling_price_minor", 4500}},
      Json{{"name", "Mojo Cola Can"}, {"pack_size", 24}, {"mrp_minor", 96000}, {"selling_price_per_piece_minor", 3500}},
  };
  const Result<ProductImportSuccess, ProductImportError> created = awaitTask(client.submit(rows));
  ASSERT_TRUE(created.isOk()) << created.error().message().toStdString();
  EXPECT_EQ(created.value().created, 2);
  const Json books = listed(owner, QStringLiteral("Mojo"));
  ASSERT_EQ(books.size(), 2u);
  std::map<std::string, Json> byName;
  // Looked up by name so that the checks do not depend on the order of the list.
  for (const Json &product : books) byName[product["name"].get<std::string>()] = product;
  EXPECT_EQ(byName["Mojo Cola 500ml"]["sku"], "MOJO-500");
  EXPECT_EQ(byName["Mojo Cola 500ml"]["selling_price_minor"], 4500);
  // A piece price is kept as the pack's price, as the add-product form stores it.
  EXPECT_EQ(byName["Mojo Cola Can"]["selling_price_minor"], 3500 * 24);
  EXPECT_EQ(byName["Mojo Cola Can"]["mrp_minor"], 96000);

  // The row sent is valid by itself, so the refusal can only come from the cashier's rights.
  const std::shared_ptr<ApiClient> cashier = signedIn("cashier@demo-supermarket.test", "cashier-pass-1");
  const Result<ProductImportSuccess, ProductImportError> forbidden =
      awaitTask(ProductImportClient(cashier).submit({Json{{"name", "Mojo Cola 2L"}, {"selling_price_minor", 9000}}}));
  ASSERT_TRUE(forbidden.isErr());
  EXPECT_EQ(forbidden.error().error, QStringLiteral("forbidden"));
  // Counted through the owner's client: still the two products from before.
  EXPECT_EQ(listed(owner, QStringLiteral("Mojo")).size(), 2u);
}

}  // namespace
}  // namespace tavro::test
