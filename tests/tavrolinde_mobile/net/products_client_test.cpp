// The products client against a loopback server: the create body as the server receives it, how every
// create outcome is classified (and whether it may be saved offline), the raw refusals of delete and the unit
// calls, and the lenient readers of galleries, siblings and bulk answers.
#include "tavrolinde_mobile/src/net/products_client.h"

#include "tavrolinde_mobile/src/net/unit_photos_client.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro {

// Drives the products and product units clients against a loopback server and checks both what
// they send and what they make of the answers. Calls that are answered go through run; those that
// stall or cannot connect go through runPastTimeouts, which moves the fake clock to the next timer
// until the call ends. Many checks read the last request in the server's log, so they must stand
// before the next call. The printer for ProductsError lets GoogleTest show a failed comparison
// with its message, status, code and before-send flag.
inline void PrintTo(const ProductsError &error, std::ostream *out) {
  *out << error.typeName().toStdString() << "(\"" << error.message().toStdString() << "\", status " << error.status()
       << ", code " << error.code().value_or(QStringLiteral("none")).toStdString() << ", before send "
       << error.failedBeforeSend() << ")";
}

namespace products_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::processEventsUntil;
using test::LoopbackHttpResponse;

// The list follows the object's own order. The tests compare it with lists that are not
// alphabetical, so a body must match in the order of its keys as well as in which keys it has.
QStringList keysOf(const Json &object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
  return keys;
}

// The smallest input the cases start from. Its body holds the three base keys and is_local, so a
// further key in a case comes from what that case sets.
CreateProductInput napa() {
  CreateProductInput input;
  input.name = QStringLiteral("Napa Extend");
  input.mrpMinor = 1500;
  input.sellingPriceMinor = 1400;
  return input;
}

class ProductsClientTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, so that the client is made from a fixture that is already
    // prepared.
    ApiClientFixture::SetUp();
    client = std::make_shared<ProductsClient>(makeClient());
  }

  // Runs a call whose answer may wait on the fake time-outs: once the request is in (when it can reach the
  // server at all), the clock is moved past the 8-second (or 30-second) limits until the call ends.
  template <class T>
  T runPastTimeouts(QCoro::Task<T> task, bool reachesServer = true) {
    // Counted before the task starts. A request sent during startTask would otherwise be part of
    // the count, and the wait below would look for one more that never comes.
    const int before = server.requestCount();
    Running<T> running = startTask(std::move(task));
    // Throws because the function returns a T, where a fatal assertion cannot be used. With
    // reachesServer false the wait is skipped, since a refused connection leaves no request in the
    // log.
    if (reachesServer && !server.waitForRequests(before + 1)) throw std::runtime_error("no request arrived");
    // Ten steps bound the loop, so a call that keeps arming new timers ends in the exception below
    // and does not hang the test.
    for (int step = 0; step < 10 && !running.done(); ++step) {
      processEventsUntil([&] { return running.done() || timers.nextDueMicros().has_value(); });
      if (running.done()) break;
      if (const std::optional<qint64> due = timers.nextDueMicros()) {
        // The due time is absolute and advance takes a distance. With a timer due at 8,000,000 and
        // the clock at 0, the step is 8,000,001 microseconds, which lands just past the limit.
        timers.advance(std::chrono::microseconds(*due - clock.nowMicros() + 1));
      }
    }
    // Firing a timer does not finish the coroutine by itself; its continuation may still need the
    // event loop, so events are processed once more before the call is judged.
    processEventsUntil([&] { return running.done(); });
    if (!running.done()) throw std::runtime_error("the call did not finish");
    return running.value();
  }

  std::shared_ptr<ProductsClient> client;
};

TEST_F(ProductsClientTest, TheCreateBodyReachesTheServerUnderItsRules) {
  // Each row changes a fresh napa input. The field keys is the complete key list in order, while
  // expected names only the values worth checking; an empty object there leaves the key list to do
  // the work.
  struct Case {
    const char *name;
    std::function<void(CreateProductInput &)> set;
    QStringList keys;
    Json expected;  // values the body must hold
  };
  const QStringList base = {"name", "mrp_minor", "selling_price_minor"};
  const QList<Case> cases = {
      {"catalog link wins over the local flag",
       [](CreateProductInput &in) {
         // Set on purpose against the catalog link below: with a link, the body says is_local
         // false and may carry the catalog source and product type.
         in.isLocal = true;
         in.catalogProductId = QStringLiteral("cat_9");
         in.catalogSource = QStringLiteral("mobile");
         in.productType = QStringLiteral("phone");
         in.variantGroupId = QStringLiteral("vg_1");
       },
       base + QStringList{"catalog_product_id", "is_local", "catalog_source", "product_type", "variant_group_id"},
       Json{{"is_local", false}, {"catalog_product_id", "cat_9"}}},
      {"a local product sends neither catalog source nor type",
       [](CreateProductInput &in) {
         // The same source and type as in the row above, but with no catalog link, so neither key
         // is sent. The variant label does not depend on the link and stays.
         in.isLocal = true;
         in.catalogSource = QStringLiteral("mobile");
         in.productType = QStringLiteral("phone");
         in.variantLabel = QStringLiteral("128 GB");
       },
       base + QStringList{"is_local", "variant_label"}, Json{{"is_local", true}}},
      {"zero mrp is sent, zero compare-at and warranty are not",
       [](CreateProductInput &in) {
         in.mrpMinor = 0;
         in.compareAtPriceMinor = 0;
         in.warrantyDays = 0;
       },
       base + QStringList{"is_local"}, Json{{"mrp_minor", 0}}},
      {"positive compare-at and warranty, zero reorder level and pack size",
       [](CreateProductInput &in) {
         in.compareAtPriceMinor = 1800;
         in.warrantyDays = 365;
         // Zero is a real value for the reorder level and is sent, unlike the zero compare-at
         // price and warranty of the row before.
         in.reorderLevel = 0;
         in.packSize = 10;
       },
       base + QStringList{"compare_at_price_minor", "pack_size", "reorder_level", "warranty_days", "is_local"},
       Json{{"reorder_level", 0}, {"warranty_days", 365}}},
      {"listed only as false, flags only as true",
       [](CreateProductInput &in) {
         // The two kinds of flag work in opposite ways: listed is written only when false, the
         // drug flags only when true. The false isAntibiotic therefore leaves no key.
         in.listed = false;
         in.isAntibiotic = false;
         in.rxRequired = true;
       },
       base + QStringList{"rx_required", "listed", "is_local"}, Json{{"listed", false}, {"rx_required", true}}},
      {"a listed product sends no listed key", [](CreateProductInput &in) { in.listed = true; },
       base + QStringList{"is_local"}, Json::object()},
      {"weight with a price of 0 sends none of the trio",
       [](CreateProductInput &in) {
         // sold_by, price_per_uom_minor and weight_uom go together or not at all. The unit and the
         // kind of sale are valid here, but the price of 0 drops all three.
         in.soldBy = QStringLiteral("weight");
         in.pricePerUomMinor = 0;
         in.weightUom = QStringLiteral("kg");
       },
       base + QStringList{"is_local"}, Json::object()},
      {"sold by each never sends the trio",
       [](CreateProductInput &in) {
         in.soldBy = QStringLiteral("each");
         in.pricePerUomMinor = 900;
         in.weightUom = QStringLiteral("kg");
       },
       base + QStringList{"is_local"}, Json::object()},
      {"volume with a price and a unit sends the trio",
       [](CreateProductInput &in) {
         in.soldBy = QStringLiteral("volume");
         in.pricePerUomMinor = 900;
         in.weightUom = QStringLiteral("l");
       },
       base + QStringList{"sold_by", "price_per_uom_minor", "weight_uom", "is_local"},
       Json{{"sold_by", "volume"}, {"price_per_uom_minor", 900}}},
      {"empty texts are left out, an empty NCD class is sent",
       [](CreateProductInput &in) {
         in.genericName = QString();
         in.barcode = QString();
         // Set in the same way as the generic name and barcode above, yet this one reaches the
         // body as an empty string while the other two leave no key.
         in.ncdClass = QString();
         in.minLicenseGrade = QStringLiteral("B");
       },
       base + QStringList{"ncd_class", "min_license_grade", "is_local"}, Json{{"ncd_class", ""}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("POST", "/api/products", okData(Json{{"product", {{"id", "prd_1"}}}}));
    CreateProductInput input = napa();
    c.set(input);
    // The count and the check after the call prove that the last request in the log belongs to
    // this case, not to the one before it.
    const int before = server.requestCount();
    ASSERT_TRUE(run(client->createProduct(input)).isOk());
    ASSERT_EQ(server.requestCount(), before + 1);
    const Json body = server.requests().last().bodyJson();
    EXPECT_EQ(body, input.toJson()) << "what is posted is what an offline save stores";
    EXPECT_EQ(keysOf(body), c.keys);
    for (auto it = c.expected.begin(); it != c.expected.end(); ++it) EXPECT_EQ(body[it.key()], it.value()) << it.key();
  }
  server.enqueue("POST", "/api/products", okData(Json{{"product", {{"id", "prd_2"}}}}));
  // allow_duplicate comes from the call's second argument and not from the input. The stored form
  // of the same input therefore has no such key, as the last check shows.
  ASSERT_TRUE(run(client->createProduct(napa(), true)).isOk());
  EXPECT_EQ(server.requests().last().bodyJson()["allow_duplicate"], true);
  EXPECT_FALSE(napa().toJson().contains("allow_duplicate"));
}

TEST_F(ProductsClientTest, CreateAnswersAreClassifiedSoOnlyAnUnsentRequestMaySaveOffline) {
  struct Case {
    const char *name;
    LoopbackHttpResponse response;
    std::optional<ProductsError> error;  // none: created
  };
  // The details stand beside the error object, not inside it. The client has to read them from the
  // top level of the body to fill in the reason and the existing product.
  const Json duplicateDetails = {{"ok", false},
                                 {"error", {{"code", "duplicate_product"}, {"message", "Already there"}}},
                                 {"details",
                                  {{"reason", "catalog_product_id"},
                                   {"existing_product_id", "prd_7"},
                                   {"existing_product_name", "Napa"}}}};
  // The rows with 502 and with a plain 503 become network errors that did not fail before sending,
  // because the product may exist by then. A suspended tenant is the exception among the 503s and
  // counts as a server error. A 200 whose body is unusable is reported as status 500. A duplicate
  // without details falls back to a fixed message, the reason "name" and empty product fields.
  const QList<Case> cases = {
      {"the product under data.product", okData(Json{{"product", {{"id", "prd_1"}, {"name", "Napa"}}}}), std::nullopt},
      {"no id", okData(Json{{"name", "Napa"}}), ProductsError::server(QStringLiteral("create response malformed"), 500)},
      {"not JSON", LoopbackHttpResponse::text(200, "<html>"),
       ProductsError::server(QStringLiteral("Response was not JSON"), 500)},
      {"duplicate with details", LoopbackHttpResponse::json(409, duplicateDetails),
       ProductsError::duplicate(QStringLiteral("Already there"), QStringLiteral("catalog_product_id"),
                                QStringLiteral("prd_7"), QStringLiteral("Napa"))},
      {"duplicate without details", errorCode(409, "duplicate_product"),
       ProductsError::duplicate(QStringLiteral("A matching product already exists"), QStringLiteral("name"), QString(),
                                QString())},
      {"503 outage", errorCode(503, "unavailable", "Down"), ProductsError::network(QStringLiteral("Down"), false)},
      {"503 suspended tenant", errorCode(503, "tenant_suspended", "Suspended"),
       ProductsError::server(QStringLiteral("Suspended"), 503)},
      {"refusal with a code", errorCode(422, "invalid_price", "Bad price"),
       ProductsError::validation(QStringLiteral("invalid_price"), QStringLiteral("Bad price"))},
      {"401 without a body", LoopbackHttpResponse::empty(401), ProductsError::unauthorized(QStringLiteral("Unauthorized"))},
      {"404 without JSON", LoopbackHttpResponse::text(404, "nope"), ProductsError::server(QStringLiteral("HTTP 404"), 404)},
      {"502 without JSON", LoopbackHttpResponse::text(502, "bad gateway"),
       ProductsError::network(QStringLiteral("create not confirmed: HTTP 502"), false)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("POST", "/api/products", c.response);
    // Counting from here shows that the 502 and 503 rows are not retried either; a repeated POST
    // could create the product twice.
    const int before = server.requestCount();
    const ProductsResult<CreatedProduct> result = run(client->createProduct(napa()));
    EXPECT_EQ(server.requestCount(), before + 1) << "a create is sent once";
    if (!c.error) {
      ASSERT_TRUE(result.isOk());
      EXPECT_EQ(result.value(), (CreatedProduct{QStringLiteral("prd_1"), QStringLiteral("Napa"), QString()}));
      continue;
    }
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error(), *c.error);
  }
}

TEST_F(ProductsClientTest, ARefusedConnectionFailedBeforeSendAndAStalledAnswerDidNot) {
  // This client points at an origin that refuses connections, not at the fixture's server. No
  // request will be logged, which is why the call below passes false.
  ProductsClient refused(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  const ProductsResult<CreatedProduct> unsent = runPastTimeouts(refused.createProduct(napa()), false);
  ASSERT_TRUE(unsent.isErr());
  EXPECT_EQ(unsent.error().kind(), ProductsErrorKind::network);
  EXPECT_TRUE(unsent.error().failedBeforeSend());
  EXPECT_TRUE(unsent.error().message().startsWith(QStringLiteral("create failed before send: ")));

  // Here the request does arrive and only the answer is held back. The outcome is unknown, so the
  // error must not claim that the call failed before sending.
  server.enqueue("POST", "/api/products", LoopbackHttpResponse::stalled());
  const ProductsResult<CreatedProduct> unknown = runPastTimeouts(client->createProduct(napa()));
  ASSERT_TRUE(unknown.isErr());
  EXPECT_FALSE(unknown.error().failedBeforeSend());
  EXPECT_TRUE(unknown.error().message().startsWith(QStringLiteral("create not confirmed (timeout): ")))
      << unknown.error().message().toStdString();
  // One entry covers both calls: the refused one never got here, and the stalled one was not sent
  // again after its time-out.
  EXPECT_EQ(server.requestsTo("POST", "/api/products").size(), 1);
  EXPECT_EQ(server.requests().last().bodyJson(), napa().toJson()) << "the body was read before the stall";
}

TEST_F(ProductsClientTest, DeleteReadsRefusalsAndNamesEveryOtherFailureOneWay) {
  server.enqueue("DELETE", "/api/products/prd%2F1%3Fx",
                 LoopbackHttpResponse::json(409, Json{{"ok", false},
                                                      {"error", {{"code", "product_has_stock"}, {"message", "Stock"}}},
                                                      {"details", {{"stock_qty", 3}}}}));
  // The id holds a slash and a question mark, which must arrive encoded for the queued answer to
  // match. The PIN hash and the user id travel in the body of the DELETE.
  const ProductsResult<QString> refused =
      run(client->deleteProduct(QStringLiteral("prd/1?x"), QStringLiteral("hash"), QStringLiteral("usr_1")));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), QStringLiteral("product_has_stock"));
  EXPECT_EQ(refused.error().detailInt("stock_qty"), 3);
  EXPECT_EQ(server.requests().last().path, QStringLiteral("/api/products/prd%2F1%3Fx")) << "one path segment";
  EXPECT_EQ(keysOf(server.requests().last().bodyJson()), (QStringList{"manager_pin_hash", "manager_user_id"}));

  // A 500 that carries a JSON object without "ok" false is still a failure, never a deletion.
  server.enqueue("DELETE", "/api/products/prd_2", LoopbackHttpResponse::json(500, Json{{"error", "boom"}}));
  const ProductsResult<QString> failed =
      run(client->deleteProduct(QStringLiteral("prd_2"), QStringLiteral("h"), QStringLiteral("u")));
  ASSERT_TRUE(failed.isErr());
  // The error is a bare string here and not an object with a code, and the string itself becomes
  // the code.
  EXPECT_EQ(failed.error().code(), QStringLiteral("boom"));

  // An error page that is no JSON is the server's failure, not the connection's.
  server.enqueue("DELETE", "/api/products/prd_2", LoopbackHttpResponse::text(502, "<html>Bad gateway</html>"));
  const ProductsResult<QString> page =
      run(client->deleteProduct(QStringLiteral("prd_2"), QStringLiteral("h"), QStringLiteral("u")));
  ASSERT_TRUE(page.isErr());
  // A create that meets a 502 without JSON reports a network error, because its outcome matters
  // for saving offline. Delete reports the same kind of answer as a server error.
  EXPECT_EQ(page.error().kind(), ProductsErrorKind::server);
  EXPECT_EQ(page.error().message(), QStringLiteral("Response was not JSON"));

  server.enqueue("DELETE", "/api/products/prd_3", LoopbackHttpResponse::stalled());
  const ProductsResult<QString> timedOut =
      runPastTimeouts(client->deleteProduct(QStringLiteral("prd_3"), QStringLiteral("h"), QStringLiteral("u")));
  ASSERT_TRUE(timedOut.isErr());
  // A stalled purge of a unit, further down, does name its time-out; deleting a product uses this
  // one prefix.
  EXPECT_TRUE(timedOut.error().message().startsWith(QStringLiteral("DELETE failed: "))) << "never a time-out text";

  server.enqueue("DELETE", "/api/products/prd_4", okData(Json::object()));
  // The answer holds no id, so the result is the id that was asked for.
  EXPECT_EQ(run(client->deleteProduct(QStringLiteral("prd_4"), QStringLiteral("h"), QStringLiteral("u"))).value(),
            QStringLiteral("prd_4"));
}

TEST_F(ProductsClientTest, VariantLinksArchiveAndRepriceSendWhatTheServerReads) {
  server.route("PATCH", "/api/products/prd_1", okData(Json::object()));
  // Four fields, four outcomes: the blank variant id leaves no key, the image key is trimmed, the
  // empty label is sent as an empty string, and the group id, which is not set here, goes out as
  // null.
  ProductVariantLink link;
  link.catalogVariantId = QStringLiteral("   ");
  link.catalogImageR2Key = QStringLiteral(" r2/key ");
  link.variantLabel = QString();
  ASSERT_TRUE(run(client->updateProduct(QStringLiteral("prd_1"), link)).isOk());
  EXPECT_EQ(server.requests().last().bodyJson(),
            (Json{{"variant_group_id", nullptr}, {"variant_label", ""}, {"catalog_image_r2_key", "r2/key"}}));

  server.route("POST", "/api/products/bulk-status", okData(Json{{"count", 2}}));
  // An answer that holds only count gives 0. The call names no status, and the body shows that it
  // defaults to archived.
  EXPECT_EQ(run(client->bulkSetStatus({QStringLiteral("a"), QStringLiteral("b")})).value(), 0);
  EXPECT_EQ(server.requests().last().bodyJson(), (Json{{"ids", {"a", "b"}}, {"status", "archived"}}));

  server.route("POST", "/api/products/prd_1/reprice-units", okData(Json{{"repriced", 4.0}}));
  // The server wrote 4.0, and the reader accepts it as the whole number 4. The request itself has
  // no body at all, not even an empty object.
  EXPECT_EQ(run(client->repriceUnits(QStringLiteral("prd_1"))).value(), 4);
  EXPECT_TRUE(server.requests().last().body.isEmpty());

  server.route("POST", "/api/products/bad/reprice-units", errorCode(403, "forbidden", "No"));
  const ProductsResult<qint64> forbidden = run(client->repriceUnits(QStringLiteral("bad")));
  ASSERT_TRUE(forbidden.isErr());
  EXPECT_EQ(forbidden.error(), ProductsError::validation(QStringLiteral("forbidden"), QStringLiteral("No")));
}

TEST_F(ProductsClientTest, GalleriesAndSiblingsAreReadLeniently) {
  // An image without a usable address is dropped, as is the number 5, so one image remains in each
  // list. An image_url of blanks counts as missing.
  server.route("GET", "/api/products/prd_1/detail",
               okData(Json{{"images", {{{"key", "k1"}, {"url", "https://img/1"}}, {{"key", "k2"}, {"url", ""}}, 5}},
                           {"catalog_images", {{{"url", "https://cat/1"}}, {{"url", ""}}}},
                           {"image_url", "   "}}));
  const ProductGallery gallery = run(client->fetchProductGallery(QStringLiteral("prd_1"))).value();
  EXPECT_EQ(gallery.images, (QList<ProductGalleryImage>{{QStringLiteral("k1"), QStringLiteral("https://img/1")}}));
  EXPECT_EQ(gallery.catalogImageUrls, QStringList{QStringLiteral("https://cat/1")});
  EXPECT_FALSE(gallery.imageUrl);

  // The first item has no listed key and reads as listed, and its price comes from price_paisa
  // because selling_price_minor is absent. The third item has no id and is dropped.
  server.route("GET", "/api/products", okData(Json{{"items",
                                                     {{{"id", "p1"}, {"price_paisa", 9900}, {"inventory_mode", "SERIALIZED"}},
                                                      {{"id", "p2"}, {"listed", false}, {"status", "archived"},
                                                       {"inventory_mode", " serialized "}, {"selling_price_minor", 100}},
                                                      {{"variant_label", "no id"}}}}}));
  const QList<VariantSiblingSummary> siblings = run(client->listByVariantGroup(QStringLiteral(" vg_1 ")));
  ASSERT_EQ(siblings.size(), 2);
  EXPECT_TRUE(siblings[0].listed);
  EXPECT_EQ(siblings[0].sellingPriceMinor, 9900);
  // The mode is trimmed but compared with its case: " serialized " is recognised, while
  // "SERIALIZED" falls back to pooled.
  EXPECT_EQ(siblings[0].inventoryMode, QStringLiteral("pooled"));
  EXPECT_EQ(siblings[1].inventoryMode, QStringLiteral("serialized"));
  EXPECT_TRUE(siblings[1].isArchived());
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("variant_group_id")), QStringLiteral("vg_1"));
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));

  const int before = server.requestCount();
  EXPECT_TRUE(run(client->listByVariantGroup(QStringLiteral("  "))).isEmpty());
  // Three characters long, but one after trimming: the length is judged on the trimmed text.
  EXPECT_TRUE(run(client->searchExisting(QStringLiteral(" a "))).isEmpty());
  EXPECT_EQ(server.requestCount(), before) << "blank group and one-letter probe send nothing";
}

TEST_F(ProductsClientTest, TheDuplicateProbeReadsMatchesAndNamesCompareByTheirKey) {
  // The second item has no name and is dropped, so p3 becomes the second match. Its neighbour's
  // strength is trimmed, and the empty form reads as missing.
  server.route("GET", "/api/products",
               okData(Json{{"items", {{{"id", "p1"}, {"name", "Napa"}, {"strength", " 500 mg "}, {"form", ""}},
                                      {{"id", "p2"}},
                                      {{"id", "p3"}, {"name", "Napa Extend"}, {"catalog_product_id", "cat_1"}}}}}));
  const QList<ExistingProductMatch> matches = run(client->searchExisting(QStringLiteral(" Na ")));
  ASSERT_EQ(matches.size(), 2);
  EXPECT_EQ(matches[0].strength, QStringLiteral("500 mg"));
  EXPECT_FALSE(matches[0].form);
  EXPECT_EQ(matches[1].catalogProductId, QStringLiteral("cat_1"));
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("q")), QStringLiteral("Na"));
  EXPECT_EQ(server.requests().last().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("10"));

  // Replaces the route above. The probe returns a plain list and no error, so a failed search
  // looks the same to its caller as one without matches.
  server.route("GET", "/api/products", LoopbackHttpResponse::text(500, "down"));
  EXPECT_TRUE(run(client->searchExisting(QStringLiteral("Napa"))).isEmpty());
  // The key is trimmed, put in lower case, and each run of blanks or tabs becomes one space.
  EXPECT_EQ(normalizeProductName(QStringLiteral("  Napa\t  EXTEND   500 ")), QStringLiteral("napa extend 500"));
}

TEST_F(ProductsClientTest, UnitEditsSendPresentFieldsAndClearWithNull) {
  // A field of this input has three states: left alone it gives no key, set to fieldClear it gives
  // null, and with a value it gives that value. An untouched input is therefore an empty object.
  UpdateUnitInput clear;
  clear.color = fieldClear;
  EXPECT_EQ(clear.toJson(), (Json{{"color", nullptr}}));
  EXPECT_EQ(UpdateUnitInput{}.toJson(), Json::object());
  UpdateUnitInput edit;
  edit.sellingPriceMinor = 5000000;
  edit.batteryHealthPct = qint64(91);
  edit.photosR2Keys = QStringList{QStringLiteral("k1")};
  edit.conditionGrade = QStringLiteral("A");
  // The keys come out in the order fixed by toJson, not in the order of the assignments above,
  // where the grade was set last.
  EXPECT_EQ(keysOf(edit.toJson()), (QStringList{"selling_price_minor", "condition_grade", "battery_health_pct",
                                                "photos_r2_keys"}));
  // The first member is the IMEI. Given as an empty string it is left out, so the unit is
  // described by its serial number alone.
  EXPECT_EQ((SerializeUnitInput{QString(), QStringLiteral("SN1")}.toJson()), (Json{{"serial_no", "SN1"}}));
  EXPECT_EQ(SerializeUnitInput{}.toJson(), Json::object());

  server.route("PATCH", "/api/product-units/u%2F1", okData(Json{{"color", nullptr}}));
  const ProductsResult<QString> updated = run(client->updateUnit(QStringLiteral("u/1"), clear));
  EXPECT_EQ(updated.value(), QStringLiteral("u/1")) << "an answer without id names the edited unit";
  EXPECT_EQ(server.requests().last().bodyJson(), (Json{{"color", nullptr}}));
}

TEST_F(ProductsClientTest, UnitRemovalsCarryTheAttestationAndNameTheirFailures) {
  server.enqueue("DELETE", "/api/product-units/u1", errorCode(403, "manager_pin_invalid", "Wrong PIN"));
  // No reason is given here, and the body checked below still carries the key with null.
  const ProductsResult<QString> refused =
      run(client->deleteUnit(QStringLiteral("u1"), QStringLiteral("hash"), QStringLiteral("usr"), std::nullopt));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().kind(), ProductsErrorKind::validation);
  EXPECT_EQ(refused.error().code(), QStringLiteral("manager_pin_invalid"));
  EXPECT_EQ(server.requests().last().bodyJson(),
            (Json{{"manager_pin_hash", "hash"}, {"manager_user_id", "usr"}, {"reason", nullptr}}));

  server.enqueue("DELETE", "/api/product-units/u1", LoopbackHttpResponse::text(403, "Forbidden"));
  const ProductsResult<QString> bare =
      run(client->deleteUnit(QStringLiteral("u1"), QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("lost")));
  ASSERT_TRUE(bare.isErr());
  // The 403 has no JSON to take a code or message from, so the text is built from the HTTP status.
  EXPECT_EQ(bare.error().message(), QStringLiteral("DELETE failed: HTTP 403"));

  server.enqueue("DELETE", "/api/product-units/u1/purge", LoopbackHttpResponse::stalled());
  const ProductsResult<QString> purge =
      runPastTimeouts(client->purgeUnit(QStringLiteral("u1"), QStringLiteral("h"), QStringLiteral("u"), std::nullopt));
  ASSERT_TRUE(purge.isErr());
  EXPECT_TRUE(purge.error().message().startsWith(QStringLiteral("PURGE timed out: ")));

  server.enqueue("DELETE", "/api/product-units/u1/purge", okData(Json{{"id", "u1-gone"}}));
  // The id in the answer wins over the one asked for; compare the delete of prd_4, where the
  // answer had none.
  EXPECT_EQ(run(client->purgeUnit(QStringLiteral("u1"), QStringLiteral("h"), QStringLiteral("u"), std::nullopt)).value(),
            QStringLiteral("u1-gone"));
}

TEST_F(ProductsClientTest, BulkUnitCallsSendOnlyTheGivenAttestationAndReadCounts) {
  server.route("POST", "/api/product-units/bulk", okData(Json{{"affected", 2}}));
  // Without an attestation the three manager and reason keys are absent, not null as they would be
  // for the reason of a single delete.
  EXPECT_EQ(run(client->bulkUnitAction(QStringLiteral("set_draft"), {QStringLiteral("u1"), QStringLiteral("u2")})).value(), 2);
  EXPECT_EQ(keysOf(server.requests().last().bodyJson()), (QStringList{"ids", "action"}));
  ASSERT_TRUE(run(client->bulkUnitAction(QStringLiteral("write_off"), {QStringLiteral("u1")}, QStringLiteral("h"),
                                         QStringLiteral("usr"), QStringLiteral("damaged")))
                  .isOk());
  EXPECT_EQ(keysOf(server.requests().last().bodyJson()),
            (QStringList{"ids", "action", "manager_pin_hash", "manager_user_id", "reason"}));

  server.route("POST", "/api/products/bulk-serialize",
               okData(Json{{"serialized", {"p1", "", 4}}}));
  const BulkSerializeResult bulk = run(client->bulkSerialize()).value();
  // The empty string and the number 4 are dropped from the list. The answer has no list of skipped
  // products, which reads as an empty one.
  EXPECT_EQ(bulk.serialized, QStringList{QStringLiteral("p1")});
  EXPECT_TRUE(bulk.skippedWithStock.isEmpty());
  EXPECT_EQ(server.requests().last().bodyJson(), Json::object());

  server.route("POST", "/api/products/p%2F1/serialize", okData(Json{{"converted_units", 2}}));
  // The second unit has neither number and still keeps its place, sent as an empty object, so the
  // list stays as long as the one passed in.
  const ProductsResult<qint64> converted = run(client->serializeUnits(
      QStringLiteral("p/1"), {SerializeUnitInput{QStringLiteral("3567"), std::nullopt}, SerializeUnitInput{}}));
  EXPECT_EQ(converted.value(), 2);
  EXPECT_EQ(server.requests().last().bodyJson(), (Json{{"units", {{{"imei", "3567"}}, Json::object()}}}));
}

TEST_F(ProductsClientTest, AnImageGoesAsOneFilePartWithLongTimeouts) {
  server.route("POST", "/api/products/prd_1/image",
               okData(Json{{"images", {{{"key", "k1"}, {"url", "https://img/1"}}}}}));
  const ProductsResult<QList<ProductGalleryImage>> images = run(client->uploadProductImage(
      CapturedPhoto{QByteArray("jpegbytes"), QStringLiteral("shelf.jpg"), QStringLiteral("image/jpeg")},
      QStringLiteral("prd_1")));
  ASSERT_TRUE(images.isOk());
  EXPECT_EQ(images.value().size(), 1);
  const LoopbackHttpRequest &sent = server.requests().last();
  // Only the start is compared, because a multipart type goes on with a boundary.
  EXPECT_TRUE(sent.header("Content-Type").startsWith("multipart/form-data"));
  EXPECT_TRUE(sent.body.contains("name=\"file\"; filename=\"shelf.jpg\""));

  // Stalled past the 8 seconds of other calls, the upload still waits for its answer.
  server.enqueue("POST", "/api/products/prd_1/image", LoopbackHttpResponse::stalled());
  const int sentBefore = server.requestCount();
  // Started without waiting for its end, because the test has to look at the call while it is
  // still open.
  Running<ProductsResult<QList<ProductGalleryImage>>> stalled = startTask(client->uploadProductImage(
      CapturedPhoto{QByteArray("x"), QStringLiteral("b.png"), QStringLiteral("image/png")}, QStringLiteral("prd_1")));
  ASSERT_TRUE(server.waitForRequests(sentBefore + 1));
  // The clock may move only once the wait for the answer is armed. A timer set after the advance
  // would count from the later time, and the check at 9 seconds would prove nothing.
  ASSERT_TRUE(answerWaitArmed(std::chrono::seconds(9)));
  timers.advance(std::chrono::seconds(9));
  // The result is not checked, since running out of time is what should happen: the wait gives a
  // wrongly expired call the chance to show itself as done.
  processEventsUntil([&] { return stalled.done(); }, 300);
  EXPECT_FALSE(stalled.done()) << "8 seconds are not the upload's limit";
  // 9 and 22 seconds make 31, just past the 30-second limit of an upload.
  timers.advance(std::chrono::seconds(22));
  ASSERT_TRUE(processEventsUntil([&] { return stalled.done(); }));
  EXPECT_TRUE(stalled.value().error().message().startsWith(QStringLiteral("Image upload timed out: ")));
}

}  // namespace products_client_test

namespace unit_photos_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;

// Adds nothing to the base fixture; it gives these tests a suite of their own, and each test makes
// its own client.
class ProductUnitsClientTest : public ApiClientFixture {};

TEST_F(ProductUnitsClientTest, AFailedPhotoIsSkippedAndTheStampKeepsTheUnitsEarlierKeys) {
  ProductUnitsClient client(makeClient());
  server.route("POST", "/api/product-units/photo-upload-url", okData(Json{{"granted", true}}));
  // The handler below holds this counter by reference and numbers the uploads with it. The second
  // PUT is refused, so the keys handed out are r2/1 and r2/3.
  int put = 0;
  server.route("PUT", "/api/product-units/u1/photo", [&put](const LoopbackHttpRequest &) {
    ++put;
    if (put == 2) return LoopbackHttpResponse::json(500, Json{{"ok", false}});
    return okData(Json{{"key", "r2/" + std::to_string(put)}});
  });
  // The unit already has one photo. The client has to read it before the PATCH, which replaces the
  // whole list and would otherwise lose r2/old.
  server.route("GET", "/api/product-units/u1", okData(Json{{"id", "u1"}, {"photos_r2_keys", {"r2/old"}}}));
  server.route("PATCH", "/api/product-units/u1", okData(Json::object()));
  const QList<UnitPhotoUpload> photos = {
      {QByteArray("a"), QStringLiteral("a.jpg"), QStringLiteral("image/jpeg")},
      {QByteArray("b"), QStringLiteral("b.jpg"), QStringLiteral("image/jpeg")},
      {QByteArray("c"), QStringLiteral("c.jpg"), QStringLiteral("image/jpeg")},
  };
  const UnitPhotoStampResult stamped = run(client.uploadAndStampPhotos(photos, QStringLiteral("u1")));
  EXPECT_EQ(stamped.keys(), (QStringList{QStringLiteral("r2/1"), QStringLiteral("r2/3")}));
  // The index is the photo's place in the list passed in, not among the uploaded ones: the third
  // photo is second here but keeps index 2.
  EXPECT_EQ(stamped.uploaded[1].index, 2);
  EXPECT_TRUE(stamped.stamped);
  EXPECT_EQ(server.requestsTo("PATCH", "/api/product-units/u1").last().bodyJson(),
            (Json{{"photos_r2_keys", {"r2/old", "r2/1", "r2/3"}}}));

  server.route("GET", "/api/product-units/u2", okData(Json::array({Json{{"id", "u2"}}})));
  EXPECT_FALSE(run(client.fetchDossier(QStringLiteral("u2")))) << "a list is no dossier";

  // Replaces the granting route. The announcement itself is the one request counted below, and the
  // PUTs that would follow it are not sent.
  server.route("POST", "/api/product-units/photo-upload-url", errorCode(403, "forbidden"));
  const int before = server.requestCount();
  EXPECT_TRUE(run(client.uploadPhotos(photos, QStringLiteral("u1"))).isEmpty());
  EXPECT_EQ(server.requestCount(), before + 1) << "no photo goes after a refused announcement";
}

TEST_F(ProductUnitsClientTest, AnAnswerWithoutAUsableKeyStoresNothingAndTheUnitIsLeftAlone) {
  ProductUnitsClient client(makeClient());
  server.route("POST", "/api/product-units/photo-upload-url", okData(Json{{"granted", true}}));
  // Answers that name no key: an empty key, a key that is a number, a refusal, a body that is no object.
  server.enqueue("PUT", "/api/product-units/u1/photo",
                 {okData(Json{{"key", ""}}), okData(Json{{"key", 42}}),
                  LoopbackHttpResponse::json(200, Json{{"ok", false}, {"key", "r2/refused"}}),
                  LoopbackHttpResponse::json(200, Json::array({"r2/listed"}))});
  const QList<UnitPhotoUpload> photos = {
      {QByteArray("a"), QStringLiteral("a.jpg"), QStringLiteral("image/jpeg")},
      {QByteArray("b"), QStringLiteral("b.jpg"), QStringLiteral("image/jpeg")},
      {QByteArray("c"), QStringLiteral("c.jpg"), QStringLiteral("image/jpeg")},
      {QByteArray("d"), QStringLiteral("d.jpg"), QStringLiteral("image/jpeg")},
  };
  // Four photos meet four answers, each with status 200. The third even names a key, but its "ok"
  // is false, so the key is not used.
  const UnitPhotoStampResult stamped = run(client.uploadAndStampPhotos(photos, QStringLiteral("u1")));
  EXPECT_EQ(server.requestsTo("PUT", "/api/product-units/u1/photo").size(), 4) << "every photo was tried";
  EXPECT_TRUE(stamped.uploaded.isEmpty());
  EXPECT_FALSE(stamped.stamped);
  EXPECT_TRUE(server.requestsTo("PATCH", "/api/product-units/u1").isEmpty()) << "no keys, no change of the unit";
  // The unit is not read either, since its earlier keys are needed only when there is something to
  // add to them.
  EXPECT_TRUE(server.requestsTo("GET", "/api/product-units/u1").isEmpty());

  // A key beside the answer's "data" is read from the body itself.
  server.enqueue("PUT", "/api/product-units/u1/photo", {LoopbackHttpResponse::json(200, Json{{"ok", true}, {"key", "r2/top"}})});
  const QList<UploadedUnitPhoto> top = run(client.uploadPhotos({photos.first()}, QStringLiteral("u1")));
  // Fatal, because first() must not be called on an empty list.
  ASSERT_EQ(top.size(), 1);
  EXPECT_EQ(top.first().key, QStringLiteral("r2/top"));
}

}  // namespace unit_photos_client_test
}  // namespace tavro
