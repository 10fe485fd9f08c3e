// The stand-in's central catalogue look-up and product create, spoken to through the program's own
// transport: a known code answers its item, an unknown one 404; a create is kept and a second one of the
// same name or barcode is refused the way the server refuses it.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/grocery_catalog_client.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavro::test::standin_quick_add_test {

using Json = ApiStandin::Json;

// Each test builds its own caller over its own temporary folder, so a product created in one test
// cannot cause a conflict in another. A failed sign-in only leaves the token empty, which is why
// the tests assert on it where it matters.
struct StandinCaller {
  StandinCaller() : standin(ApiStandin::Options{dir.path()}) {
    // The constructor's body runs after all members are built, so send() can be used here. This
    // one request goes out with the token still empty.
    const HttpResult login = send("POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", "cashier@demo-supermarket.test"}, {"password", "cashier-pass-1"}});
    const ApiResult answer = readHttpResult(login);
    if (answer.isOk()) token = QString::fromStdString(answer.value().value("token", ""));
  }
  HttpResult send(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return awaitTask(transport.send(standinRequest(standin, method, path, body, token)));
  }
  // The HTTP status and the body of an answer, refused or not.
  std::pair<int, Json> exchange(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    const HttpResult result = send(method, path, body);
    // Status 0 means that no HTTP answer came at all. It equals none of the expected statuses, so
    // a broken connection fails the test's comparison.
    if (!result.isOk()) return {0, Json()};
    // The last argument turns parse exceptions off: a body that is not JSON gives a discarded
    // value and does not throw out of the test.
    return {result.value().status, Json::parse(result.value().body.toStdString(), nullptr, false)};
  }

  QTemporaryDir dir;
  ApiStandin standin;
  HttpTransport transport;
  QString token;
};

TEST(ApiStandinQuickAdd, TheCatalogueKnowsItsDemoCodesAndNoOthers) {
  StandinCaller caller;
  ASSERT_FALSE(caller.token.isEmpty());
  const ApiResult found = readHttpResult(caller.send("GET", QStringLiteral("/api/grocery-catalog/lookup?barcode=8941000012346")));
  ASSERT_TRUE(found.isOk());
  const std::optional<GroceryCatalogProduct> item = GroceryCatalogProduct::fromJson(found.value());
  ASSERT_TRUE(item.has_value());
  EXPECT_EQ(item->packQty, 8);
  EXPECT_EQ(item->mrpMinor, 16000);
  EXPECT_FALSE(item->displayName(QStringLiteral("bn")).isEmpty());
  // exchange() is used here because the check is on the bare status.
  EXPECT_EQ(caller.exchange("GET", QStringLiteral("/api/grocery-catalog/lookup?barcode=0000")).first, 404);
}

TEST(ApiStandinQuickAdd, ACreateIsKeptAndASecondOfTheSameNameOrCodeIsRefused) {
  StandinCaller caller;
  // This juice is also in the central table, but that does not block the create: only the caller's
  // own products are compared.
  const Json body{{"name", "Pran Mango Juice 250 ml"}, {"mrp_minor", 3000}, {"selling_price_minor", 2800},
                  {"barcode", "8941100600013"}, {"is_local", true}};
  const auto [status, answer] = caller.exchange("POST", QStringLiteral("/api/products"), body);
  ASSERT_EQ(status, 201);
  // The status has to be asserted first, since answer is const and a refusal has no "data" to
  // index.
  const std::string id = answer["data"]["product"]["id"].get<std::string>();
  EXPECT_FALSE(id.empty());

  // No barcode is sent, so only the name rule can refuse this one. The case and the outer blanks
  // differ on purpose.
  const auto [sameName, named] = caller.exchange("POST", QStringLiteral("/api/products"),
                                                 Json{{"name", " pran mango juice 250 ML "}, {"mrp_minor", 1}, {"selling_price_minor", 1}});
  EXPECT_EQ(sameName, 409);
  EXPECT_EQ(named["error"]["code"], "duplicate_product");
  EXPECT_EQ(named["details"]["existing_product_id"], id);
  EXPECT_EQ(named["details"]["existing_product_name"], "Pran Mango Juice 250 ml");

  Json sameCode = body;
  // With a new name and the old code, only the barcode rule is left to refuse it.
  sameCode["name"] = "Another juice";
  const auto [codeStatus, coded] = caller.exchange("POST", QStringLiteral("/api/products"), sameCode);
  EXPECT_EQ(codeStatus, 409);
  EXPECT_EQ(coded["error"]["code"], "barcode_conflict");

  // The new product is in the workspace's list from now on.
  const ApiResult listed = readHttpResult(caller.send("GET", QStringLiteral("/api/products?q=mango")));
  ASSERT_TRUE(listed.isOk());
  bool seen = false;
  // The match is by id, so another product with mango in its name cannot satisfy the check.
  for (const Json &item : listed.value()["items"]) seen = seen || item.value("id", std::string()) == id;
  EXPECT_TRUE(seen);
}

}  // namespace tavro::test::standin_quick_add_test
