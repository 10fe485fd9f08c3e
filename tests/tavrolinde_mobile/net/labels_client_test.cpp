// The labels client on a loopback API origin: template list and writes, barcode assignment and the
// product search, with and without a workspace.
#include "tavrolinde_mobile/src/net/labels_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {
namespace labels_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

// Checks both directions of LabelsClient: the requests it sends and the values it builds from a
// loopback server's answers. A test sets the answer for a method and path, and setting it again
// changes what the next call gets, so each route must stand before its call. Template and barcode
// calls return either a value or a LabelsError, while the product search has no error to return
// and falls back to an empty list. The request checks read the last request received, so they must
// come straight after the call they are about.
class LabelsClientTest : public ApiClientFixture {
 protected:
  // The tokens for "shop" are stored before the client is made, so it starts out with a workspace,
  // unlike the client built on a null pointer in the first test.
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("bearer-1"), std::nullopt);
    client = std::make_shared<LabelsClient>(makeClient());
  }
  // The id and the system flag are set on purpose, so that the create test can show that neither
  // is sent. Media, sizes, gap and symbology are left at their defaults, which that test spells
  // out.
  static LabelTemplate rollTemplate() {
    LabelTemplate label;
    label.id = QStringLiteral("local-id");
    label.name = QStringLiteral("Shelf 50x30");
    label.fields.fields = {QStringLiteral("name"), QStringLiteral("price")};
    label.isSystem = true;
    return label;
  }
  std::shared_ptr<LabelsClient> client;
};

TEST_F(LabelsClientTest, WithoutAWorkspaceListsAreEmptyAndWritesAskToSignIn) {
  // A null API client stands for having no workspace.
  LabelsClient signedOut(nullptr);
  EXPECT_TRUE(run(signedOut.fetchTemplates()).value().isEmpty());
  EXPECT_TRUE(run(signedOut.searchProducts(QStringLiteral("napa"))).isEmpty());
  // One expected error serves the create, update and delete calls; assigning barcodes has its own
  // message because it belongs to printing.
  const LabelsError manage(LabelsErrorKind::missingWorkspace, QStringLiteral("Sign in to manage templates."));
  EXPECT_EQ(run(signedOut.createTemplate(rollTemplate())).error(), manage);
  EXPECT_EQ(run(signedOut.updateTemplate(QStringLiteral("t1"), rollTemplate())).error(), manage);
  EXPECT_EQ(run(signedOut.deleteTemplate(QStringLiteral("t1"))).error(), manage);
  EXPECT_EQ(run(signedOut.assignBarcodes({QStringLiteral("p1")})).error().message(),
            QStringLiteral("Sign in to print labels."));
  EXPECT_EQ(manage.typeName(), QStringLiteral("LabelsMissingWorkspaceError"));
  // The count covers all methods and paths: each call above was answered without touching the
  // network.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(LabelsClientTest, TemplatesAreListedAndSavedWithTheirBody) {
  server.route("GET", "/api/labels/templates",
               okData(Json{{"templates",
                            {{{"id", "t1"}, {"name", "Roll"}},
                             {{"id", "t3"}, {"media_kind", "sheet"}, {"sheet_cols", 3}, {"sheet_rows", 8}},
                             "junk"}}}));
  const QList<LabelTemplate> listed = run(client->fetchTemplates()).value();
  ASSERT_EQ(listed.size(), 2) << "what is not an object is left out";
  // Index 1 is t3: the string entry was skipped and the order kept.
  EXPECT_EQ(listed[1].sheetRows, 8);
  // A template whose values have the wrong type fails the whole fetch: never a list that quietly lacks it.
  server.route("GET", "/api/labels/templates",
               okData(Json{{"templates", {{{"id", "t1"}, {"name", "Roll"}}, {{"id", 9}}}}}));
  const auto unreadable = run(client->fetchTemplates());
  ASSERT_TRUE(unreadable.isErr());
  // The HTTP answer itself was a success, yet a numeric id of 9 is reported as a server error, and
  // the message names the field that could not be read.
  EXPECT_EQ(unreadable.error().kind(), LabelsErrorKind::server);
  EXPECT_TRUE(unreadable.error().message().contains(QStringLiteral("id"))) << unreadable.error().message().toStdString();
  server.route("GET", "/api/labels/templates", okData(Json{{"templates", "none"}}));
  EXPECT_TRUE(run(client->fetchTemplates()).value().isEmpty()) << "an answer without a list is an empty list";
  server.route("GET", "/api/labels/templates", LoopbackHttpResponse::json(503, Json{{"ok", false}, {"error", {{"code", "unavailable"}, {"message", "down"}}}}));
  const auto failed = run(client->fetchTemplates());
  ASSERT_TRUE(failed.isErr()) << "a failed request is not an empty list";
  EXPECT_EQ(failed.error().kind(), LabelsErrorKind::server);
  // The four are the mixed list, the bad id, the text in place of a list, and the 503. A retry
  // after the 503 would make it 5.
  EXPECT_EQ(server.requestCount("GET", "/api/labels/templates"), 4) << "one attempt each, no retry";

  server.route("POST", "/api/labels/templates",
               okData(Json{{"template", {{"id", "srv-1"}, {"name", "Shelf 50x30"}, {"is_system", false}}}}));
  const LabelTemplate created = run(client->createTemplate(rollTemplate())).value();
  // The result is built from the server's answer, so "local-id" has given way to "srv-1".
  EXPECT_EQ(created.id, QStringLiteral("srv-1"));
  const Json body = server.requests().last().bodyJson();
  // Comparing the dumped text is stricter than comparing values: 50 and 50.0 are equal as JSON
  // numbers here but print differently. An extra key would show as well.
  EXPECT_EQ(body.dump(),
            Json({{"name", "Shelf 50x30"},
                  {"media_kind", "roll"},
                  {"width_mm", 50},
                  {"height_mm", 30},
                  {"gap_mm", 2},
                  {"symbology", "code128"},
                  {"fields", {{"fields", {"name", "price"}}, {"show_price_large", false}}},
                  {"is_default", false}})
                .dump())
      << "a roll sends no sheet keys, never the id or the system flag";

  // The same template turned into a sheet must now send the keys that a roll leaves out.
  LabelTemplate sheet = rollTemplate();
  sheet.media = LabelMedia::sheet;
  sheet.sheetCols = 3;
  sheet.sheetRows = 8;
  sheet.catalogSource = QStringLiteral("drug");
  // The slash in the id has to travel as %2F, or the path would gain a segment and miss this
  // route.
  server.route("PATCH", "/api/labels/templates/a%2Fb", okData(Json{{"template", {{"id", "a/b"}}}}));
  EXPECT_EQ(run(client->updateTemplate(QStringLiteral("a/b"), sheet)).value().id, QStringLiteral("a/b"));
  const Json patched = server.requests().last().bodyJson();
  EXPECT_EQ(patched["sheet_cols"], 3);
  EXPECT_EQ(patched["catalog_source"], "drug");
  // Percent-encoding leaves dots alone, so it cannot help with ".." as it does with "a/b"; the id
  // is turned down as a validation error instead.
  EXPECT_EQ(run(client->updateTemplate(QStringLiteral(".."), sheet)).error().kind(), LabelsErrorKind::validation)
      << "an id that would climb a path segment is refused before sending";

  // An empty object is enough for a delete to succeed, as no template is expected back.
  server.route("DELETE", "/api/labels/templates/t1", okData(Json::object()));
  EXPECT_TRUE(run(client->deleteTemplate(QStringLiteral("t1"))).isOk());
  server.route("DELETE", "/api/labels/templates/t2", errorCode(409, "template_in_use", "Template in use"));
  const LabelsError refused = run(client->deleteTemplate(QStringLiteral("t2"))).error();
  // The server's own message and code reach the caller unchanged, so the screen can say why the
  // delete was refused.
  EXPECT_EQ(refused.message(), QStringLiteral("Template in use"));
  EXPECT_EQ(refused.code(), QStringLiteral("template_in_use"));
}

TEST_F(LabelsClientTest, AssignedBarcodesAndProductRows) {
  // Four results become two codes: the one without a product id is left out, and of the two for p2
  // the later one wins.
  server.route("POST", "/api/labels/assign-barcodes",
               okData(Json{{"results",
                            {{{"product_id", "p1"}, {"barcode", 8941000012346}, {"generated", true}},
                             {{"barcode", "lost"}},
                             {{"product_id", "p2"}, {"barcode", "old"}},
                             {{"product_id", "p2"}, {"barcode", "P000002"}, {"label_code", "pos1|p|p2"}}}}}));
  const QHash<QString, AssignedCode> codes =
      run(client->assignBarcodes({QStringLiteral("p1"), QStringLiteral("p2")})).value();
  EXPECT_EQ(server.requests().last().bodyJson(), (Json{{"product_ids", {"p1", "p2"}}}));
  ASSERT_EQ(codes.size(), 2);
  // The barcode came as a number too large for 32 bits and must turn into text digit for digit.
  // The absent label code becomes an empty string.
  EXPECT_EQ(codes.value(QStringLiteral("p1")), (AssignedCode{"8941000012346", "", true}));
  // A missing generated flag reads as false.
  EXPECT_EQ(codes.value(QStringLiteral("p2")), (AssignedCode{"P000002", "pos1|p|p2", false}));

  server.route("GET", "/api/products",
               okData(Json{{"items",
                            {{{"id", "p1"}, {"name", "Napa 500"}, {"brand_name", "Napa"}, {"price_paisa", 250.5}},
                             {{"id", "p2"}, {"name", "Ace"}},
                             {{"id", 3}, {"name", "numeric id"}}}}}));
  const QList<LabelProductRow> rows = run(client->searchProducts(QStringLiteral(" napa ")));
  // The row with a numeric id is left out and the rest are kept, whereas the same mistake in a
  // template fails the whole fetch.
  ASSERT_EQ(rows.size(), 2);
  // The brand name is preferred to the product name "Napa 500"; Ace has no brand, so its name is
  // used.
  EXPECT_EQ(rows[0].name, QStringLiteral("Napa"));
  // A price of 250.5 comes out as the whole number 250, and a missing price below as 0.
  EXPECT_EQ(rows[0].pricePaisa, 250);
  EXPECT_EQ(rows[1].name, QStringLiteral("Ace"));
  EXPECT_EQ(rows[1].pricePaisa, 0);
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("25"));
  // The spaces around " napa " are trimmed before sending.
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("napa"));
  // Three spaces trim down to nothing, so the search answers with an empty list and sends no
  // request.
  const int before = server.requestCount();
  EXPECT_TRUE(run(client->searchProducts(QStringLiteral("   "))).isEmpty());
  EXPECT_EQ(server.requestCount(), before);
  server.route("GET", "/api/products", LoopbackHttpResponse::text(500, "boom"));
  // A failed search looks the same to the caller as one without hits, unlike a failed template
  // fetch.
  EXPECT_TRUE(run(client->searchProducts(QStringLiteral("napa"))).isEmpty());
}

}  // namespace labels_client_test
}  // namespace tavro
