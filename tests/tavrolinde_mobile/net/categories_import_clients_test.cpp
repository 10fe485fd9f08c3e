// The storefront categories client and the product import client on a loopback API origin.
#include "tavrolinde_mobile/src/net/product_categories_client.h"
#include "tavrolinde_mobile/src/net/product_import_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {
namespace categories_import_clients_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

// Both clients share one API client, and with it the fixture's server, token store and hand-driven
// timers.
class CategoriesImportTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), std::nullopt);
    api = makeClient();
    categories = std::make_shared<ProductCategoriesClient>(api);
    imports = std::make_shared<ProductImportClient>(api);
  }
  // The content of the rows does not matter to these tests; their number does, as it sets the
  // time-out and the fallback for the created count.
  static QList<Json> rowsOf(int count) {
    QList<Json> rows;
    for (int i = 0; i < count; ++i) rows.append(Json{{"name", "Product " + std::to_string(i)}});
    return rows;
  }
  std::shared_ptr<ApiClient> api;
  std::shared_ptr<ProductCategoriesClient> categories;
  std::shared_ptr<ProductImportClient> imports;
};

TEST_F(CategoriesImportTest, TheCategoryAxisReadsCountsLeniently) {
  struct Case {
    Json uncategorized;
    qint64 count;
  };
  // Numeric text is read as a number, other text and an absent count give 0, and 7.9 is cut to 7.
  for (const Case &c : {Case{"12", 12}, Case{"twelve", 0}, Case{Json(), 0}, Case{7.9, 7}}) {
    // One category of four entries survives: the others have an empty value, no value, or are not
    // objects. Its count arrives as the text "5" and must still read as 5.
    Json data = {{"column", "category"},
                 {"categories",
                  {{{"value", "Phones"}, {"product_count", "5"}, {"listed_count", 2}},
                   {{"value", ""}, {"product_count", 3}},
                   {{"product_count", 1}},
                   "junk"}}};
    // A null in the table means that the key is left out of the answer, not sent as null.
    if (!c.uncategorized.is_null()) data["uncategorized_count"] = c.uncategorized;
    server.enqueue("GET", "/api/products/categories", okData(data));
    const StorefrontCategoryAxis axis = run(categories->fetchAxis()).value();
    EXPECT_EQ(axis.uncategorizedCount, c.count) << c.uncategorized.dump();
    EXPECT_EQ(axis.column, QStringLiteral("category"));
    ASSERT_EQ(axis.categories.size(), 1) << "categories without a value are left out";
    EXPECT_EQ(axis.categories[0], (StorefrontCategory{"Phones", 5, 2}));
  }
  // A category list of the wrong type reads as empty and is not an error.
  server.enqueue("GET", "/api/products/categories", okData(Json{{"categories", "none"}}));
  EXPECT_TRUE(run(categories->fetchAxis()).value().categories.isEmpty());
}

TEST_F(CategoriesImportTest, ARenameSendsBothValuesAndReadsItsFlags) {
  // The answer has no flags, and they default to false. The updated count is again accepted as
  // text.
  server.enqueue("POST", "/api/products/categories/rename", okData(Json{{"updated", "4"}}));
  const CategoryRenameResult plain = run(categories->rename(QStringLiteral(" phones "), QStringLiteral("Phones"))).value();
  EXPECT_EQ(plain, (CategoryRenameResult{4, false, false, false}));
  // The old value goes out with its spaces. Trimming it would ask for a rename of a different
  // stored value.
  EXPECT_EQ(server.requests().last().bodyJson(), (Json{{"from", " phones "}, {"to", "Phones"}}));
  // A noop of 1 does not set the flag; it takes a JSON true, as the other two flags show.
  server.enqueue("POST", "/api/products/categories/rename",
                 okData(Json{{"updated", 3}, {"merged", true}, {"noop", 1}, {"case_only", true}}));
  EXPECT_EQ(run(categories->rename(QStringLiteral("a"), QStringLiteral("b"))).value(),
            (CategoryRenameResult{3, true, false, true}));

  server.enqueue("POST", "/api/products/categories/rename", errorCode(422, "category_invalid", "Too long"));
  // The empty new name is not stopped by the client: the error carries the server's own code and
  // message.
  const CategoryError refused = run(categories->rename(QStringLiteral("a"), QString())).error();
  EXPECT_EQ(refused.typeName(), QStringLiteral("CategoryValidationError"));
  EXPECT_EQ(refused.code(), QStringLiteral("category_invalid"));
  EXPECT_EQ(refused.message(), QStringLiteral("Too long"));
  server.enqueue("GET", "/api/products/categories", LoopbackHttpResponse::text(401, "no"));
  EXPECT_EQ(run(categories->fetchAxis()).error().typeName(), QStringLiteral("CategoryUnauthorizedError"));
}

TEST_F(CategoriesImportTest, ACategoryTimeOutIsANetworkErrorWithTheClientsMessage) {
  server.route("GET", "/api/products/categories", LoopbackHttpResponse::stalled());
  Running<Result<StorefrontCategoryAxis, CategoryError>> slow = startTask(categories->fetchAxis());
  // The read is tried three times. Each pass waits for the request and then for an armed timer,
  // since time advanced before that would not count towards the limit. Nine seconds pass the 8
  // second limit, after which either the call is over or a back-off is pending, and one more
  // second releases the next attempt.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // The server counts requests across all attempts, so the pass with index 2 waits for the
    // third.
    ASSERT_TRUE(server.waitForRequests(attempt + 1));
    ASSERT_TRUE(test::processEventsUntil([&] { return timers.nextDueMicros().has_value(); }));
    timers.advance(std::chrono::seconds(9));
    ASSERT_TRUE(test::processEventsUntil([&] { return slow.done() || backOffPending(); }));
    if (backOffPending()) timers.advance(std::chrono::seconds(1));
  }
  ASSERT_TRUE(test::processEventsUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.value().error().kind(), CategoryErrorKind::network);
  EXPECT_EQ(slow.value().error().message(), QStringLiteral("Request timed out after 8s"));
}

TEST_F(CategoriesImportTest, TheImportTimeOutGrowsWithTheRows) {
  using std::chrono::milliseconds;
  // The limit is 30 seconds plus 50 ms per row, capped at 120 seconds. 500 rows give 30000 + 25000
  // = 55000 ms, 1800 rows reach the cap exactly, and 5000 rows would need 280000 ms and are held
  // to it.
  EXPECT_EQ(ProductImportClient::timeoutFor(0), milliseconds(30000));
  EXPECT_EQ(ProductImportClient::timeoutFor(500), milliseconds(55000));
  EXPECT_EQ(ProductImportClient::timeoutFor(1800), milliseconds(120000));
  EXPECT_EQ(ProductImportClient::timeoutFor(5000), milliseconds(120000));

  server.route("POST", "/api/products/import", LoopbackHttpResponse::stalled());
  Running<Result<ProductImportSuccess, ProductImportError>> slow = startTask(imports->submit(rowsOf(500)));
  ASSERT_TRUE(server.waitForRequests(1));
  // Moving the clock before the wait for the answer has started would shift the deadline and spoil
  // the check at 54 seconds.
  ASSERT_TRUE(answerWaitArmed(std::chrono::seconds(54)));
  timers.advance(std::chrono::seconds(54));
  // This wait is expected to run out, so its result is not asserted. It gives a time-out that came
  // too early the chance to show itself.
  test::processEventsUntil([&] { return slow.done(); }, 50);
  EXPECT_FALSE(slow.done()) << "500 rows wait 55 seconds, not the usual 8";
  // Brings the total to 56 seconds, just past the 55 allowed for 500 rows.
  timers.advance(std::chrono::seconds(2));
  ASSERT_TRUE(test::processEventsUntil([&] { return slow.done(); }));
  EXPECT_EQ(slow.value().error(), ProductImportError(ProductImportErrorKind::transient, QStringLiteral("Request timed out")));
  EXPECT_EQ(server.requestCount(), 1) << "an import is sent once";
  EXPECT_EQ(server.request(0).bodyJson()["rows"].size(), 500u);
}

TEST_F(CategoriesImportTest, ImportAnswersAndRefusals) {
  // In this answer "error" is a plain text with the message beside it, not an object with a code
  // and a message. The row errors and existing names sit under "details".
  const Json refusal = {{"ok", false},
                        {"error", "validation_failed"},
                        {"message", "2 rows have problems"},
                        {"details",
                         {{"errors",
                           {{{"index", 3}, {"error", "duplicate_sku"}, {"message", "SKU used twice"}},
                            {{"error", "missing_name"}},
                            "junk"}},
                          {"existing", {"Napa 500", 7, "Ace"}}}}};
  server.enqueue("POST", "/api/products/import", LoopbackHttpResponse::json(422, refusal));
  const ProductImportError refused = run(imports->submit(rowsOf(5))).error();
  EXPECT_EQ(refused.typeName(), QStringLiteral("ProductImportValidationError"));
  EXPECT_EQ(refused.error, QStringLiteral("validation_failed"));
  EXPECT_EQ(refused.message(), QStringLiteral("2 rows have problems"));
  // A row error without an index gets -1, so code that looks up the row must check for it first.
  // Without a message of its own it takes the one of the whole answer, and the plain text entry is
  // dropped.
  EXPECT_EQ(refused.rowErrors, (QList<ImportRowError>{{3, "duplicate_sku", "SKU used twice"},
                                                      {-1, "missing_name", "2 rows have problems"}}));
  // Names that are not texts are skipped, so 7 does not appear as "7".
  EXPECT_EQ(refused.existing, (QStringList{"Napa 500", "Ace"}));

  struct Case {
    const char *name;
    LoopbackHttpResponse answer;
    ProductImportErrorKind kind;
    const char *message;
  };
  // A 401 means unauthorized when its body is JSON; with HTML it is transient, so a page put in
  // the way does not read as a lost session. A 200 that cannot be understood is unknown, not
  // transient, since the import may have gone through. Without a message the "error" text is
  // shown, as in the first case.
  const QList<Case> cases = {
      {"401 with JSON", LoopbackHttpResponse::json(401, Json{{"ok", false}, {"error", "unauthenticated"}}),
       ProductImportErrorKind::unauthorized, "unauthenticated"},
      {"401 with HTML", LoopbackHttpResponse::text(401, "<html>login</html>", "text/html"),
       ProductImportErrorKind::transient, "Server error (HTTP 401)"},
      {"502 with JSON", LoopbackHttpResponse::json(502, Json{{"error", "upstream"}, {"message", "Try again soon"}}),
       ProductImportErrorKind::transient, "Try again soon"},
      {"200 with HTML", LoopbackHttpResponse::text(200, "<html>portal</html>", "text/html"),
       ProductImportErrorKind::unknown, "Unexpected response from server"},
      {"ok absent", LoopbackHttpResponse::json(200, Json{{"data", {{"created", 5}}}}), ProductImportErrorKind::unknown,
       "Unexpected response from server"},
      {"data not an object", LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", 5}}),
       ProductImportErrorKind::unknown, "Unexpected response from server"},
  };
  for (const Case &c : cases) {
    server.enqueue("POST", "/api/products/import", c.answer);
    const ProductImportError error = run(imports->submit(rowsOf(2))).error();
    EXPECT_EQ(error.kind(), c.kind) << c.name;
    EXPECT_EQ(error.message(), QString::fromLatin1(c.message)) << c.name;
  }

  // A count written as 4.0 is accepted as the whole number 4, and it wins over the five rows sent.
  server.enqueue("POST", "/api/products/import", okData(Json{{"created", 4.0}}));
  EXPECT_EQ(run(imports->submit(rowsOf(5))).value().created, 4);
  server.enqueue("POST", "/api/products/import", okData(Json::object()));
  EXPECT_EQ(run(imports->submit(rowsOf(5))).value().created, 5) << "no count: the rows sent";

  // A refused connection never gives an HTTP answer and is reported as transient, like a time-out.
  ProductImportClient unreachable(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  EXPECT_EQ(run(unreachable.submit(rowsOf(1))).error().kind(), ProductImportErrorKind::transient);
}

}  // namespace categories_import_clients_test
}  // namespace tavro
