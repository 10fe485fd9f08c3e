// The online orders client against a loopback server: the list query and its pages, the lenient reading of
// orders and product hits, the new order's body, the status change read from the raw answer, and the
// mapping of refusals and failures.
#include "tavrolinde_mobile/src/net/orders_client.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/timed_api_fixture.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace orders_client_test {

using Response = LoopbackHttpResponse;

// The result is dereferenced without a check, so the text passed in has to be valid JSON.
Json parsed(const char *text) { return *parseJson(std::string_view(text)); }

// Rows with nothing but an id, o0 up to one below the count. That is enough to be read as a row,
// since the other members have defaults.
Json rowsOf(int count) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) items.push_back(Json::object({{"id", "o" + std::to_string(i)}}));
  return items;
}

class OrdersClientTest : public TimedApiClientFixture {
 protected:
  // Each call makes a new client. The temporary lives until the end of the full expression, so in
  // run(client().listOrders(1)) it is still there while the answer is awaited.
  OrdersClient client() { return OrdersClient(makeClient()); }
};

TEST_F(OrdersClientTest, TheListAsksForItsPageAndStatus) {
  struct Case {
    std::optional<OrderStatus> status;
    const char *expectedStatus;  // none: no "status" key
  };
  // The expected texts are the names on the wire, with underscores where the enum has capitals.
  // Without a status the key must be absent, since an empty one would still be a filter in the
  // query.
  const Case cases[] = {{OrderStatus::outForDelivery, "out_for_delivery"}, {std::nullopt, nullptr},
                        {OrderStatus::placed, "placed"}, {OrderStatus::refunded, "refunded"}};
  server.route("GET", "/api/orders", okData(Json::object({{"items", Json::array()}})));
  int index = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.expectedStatus ? c.expectedStatus : "all");
    ASSERT_TRUE(run(client().listOrders(3, c.status)).isOk());
    // The index moves on once for each case, which holds as long as every listing makes exactly
    // one request.
    const QUrlQuery &query = server.request(index++).query;
    EXPECT_EQ(query.queryItemValue("page"), "3");
    EXPECT_EQ(query.queryItemValue("limit"), "20");
    EXPECT_EQ(query.hasQueryItem("status"), c.expectedStatus != nullptr);
    if (c.expectedStatus) {
      EXPECT_EQ(query.queryItemValue("status"), QString::fromLatin1(c.expectedStatus));
    }
  }
}

TEST_F(OrdersClientTest, APageWithoutHasMoreIsFullAtTwentyRowsAndKeepsTheRequestedPage) {
  // Without has_more the client has to guess from the number of rows: twenty, the limit it asks
  // for, means there may be another page. The page asked for is always 4, so an expected 4 shows
  // the fallback and another number shows the server's own page.
  struct Case {
    const char *name;
    Json data;
    qint64 expectedPage;
    bool expectedMore;
    qsizetype expectedRows;
  };
  // Twenty-one entries but only nineteen rows. If the entries were counted before the junk is
  // dropped, the page would look full and promise a page that may not exist.
  Json nineteenAndJunk = rowsOf(19);
  nineteenAndJunk.push_back("not a row");
  nineteenAndJunk.push_back(7);
  // What the server says goes before the guess, both ways: twenty rows with has_more false are the
  // end, and three rows with has_more true are not. A page of 7.9 is cut to 7.
  const Case cases[] = {
      {"twenty rows", Json::object({{"items", rowsOf(20)}}), 4, true, 20},
      {"nineteen rows and junk", Json::object({{"items", nineteenAndJunk}}), 4, false, 19},
      {"says none more", Json::object({{"items", rowsOf(20)}, {"has_more", false}, {"page", 2}}), 2, false, 20},
      {"says more", Json::object({{"items", rowsOf(3)}, {"has_more", true}, {"page", 7.9}}), 7, true, 3},
      {"items not a list", Json::object({{"items", "x"}}), 4, false, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("GET", "/api/orders", okData(c.data));
    const OrdersResult<OrdersPage> page = run(client().listOrders(4));
    ASSERT_TRUE(page.isOk());
    EXPECT_EQ(page.value().page, c.expectedPage);
    EXPECT_EQ(page.value().hasMore, c.expectedMore);
    EXPECT_EQ(page.value().items.size(), c.expectedRows);
  }
}

TEST_F(OrdersClientTest, RowsReadTheirNumbersAndStatusesLeniently) {
  struct Case {
    Json total;
    qint64 expected;
  };
  // Numbers are cut towards zero, so 125.9 gives 125 and -3.7 gives -3. Text counts only when all
  // of it is a whole number: "125" is read, while "12.5" and " 7" with its space give 0, as true
  // and null do.
  const Case cases[] = {{"125", 125}, {125.9, 125}, {"12.5", 0}, {-3.7, -3}, {true, 0}, {nullptr, 0}, {" 7", 0}};
  Json items = Json::array();
  for (const Case &c : cases) items.push_back(Json::object({{"total_minor", c.total}}));
  items.push_back(Json::object({{"id", "o1"},
                                {"order_no", "WEB-1"},
                                {"customer_phone", "01711000000"},
                                {"payment_status", "paid"},
                                {"order_status", "out_for_delivery"},
                                {"placed_at", "1735689600"}}));
  // Words the client does not know, and an id that is a number. The row must still appear, with
  // pending and placed as its statuses and an empty id.
  items.push_back(Json::object({{"payment_status", "chargeback"}, {"order_status", "shipped"}, {"id", 42}}));
  items.push_back(Json::object({{"order_status", 3}, {"customer_phone", 1711}}));
  server.route("GET", "/api/orders", okData(Json::object({{"items", items}})));
  const OrdersResult<OrdersPage> page = run(client().listOrders(1));
  ASSERT_TRUE(page.isOk());
  const QList<OrderListItem> &rows = page.value().items;
  // None of the rows above is dropped, not even those without an id. The seven number cases come
  // first, so the three special rows are found at size, size + 1 and size + 2.
  ASSERT_EQ(rows.size(), std::size(cases) + 3);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(rows[i].totalMinor, cases[i].expected) << cases[i].total.dump();
  const OrderListItem &known = rows[std::size(cases)];
  EXPECT_EQ(known.orderNo, "WEB-1");
  EXPECT_EQ(known.customerPhone, QStringLiteral("01711000000"));
  EXPECT_EQ(known.paymentStatus, OrderPaymentStatus::paid);
  EXPECT_EQ(known.orderStatus, OrderStatus::outForDelivery);
  // The time came as text and counts seconds since 1970 in UTC: 1735689600 is midnight at the
  // start of 2025. Comparing in UTC keeps the test free of the machine's own time zone.
  EXPECT_EQ(known.placedAtDateTime(), QDateTime(QDate(2025, 1, 1), QTime(0, 0), QTimeZone::utc()));
  const OrderListItem &unknown = rows[std::size(cases) + 1];
  EXPECT_EQ(unknown.paymentStatus, OrderPaymentStatus::pending);
  EXPECT_EQ(unknown.orderStatus, OrderStatus::placed);
  EXPECT_EQ(unknown.id, QString());
  const OrderListItem &wrongTypes = rows[std::size(cases) + 2];
  EXPECT_EQ(wrongTypes.orderStatus, OrderStatus::placed);
  // A phone sent as a number is not turned into text but counts as missing, since the leading zero
  // of a phone number would be lost that way.
  EXPECT_EQ(wrongTypes.customerPhone, std::nullopt);
  EXPECT_EQ(wrongTypes.placedAt, 0);
}

TEST_F(OrdersClientTest, AnOrderIsReadWithItsLinesAndPlanUnderAnEncodedId) {
  // One order with mixed quality: amounts as text, as a number and with a fraction, a null note,
  // no phone, and a line list with junk in the middle. The id has a slash and a question mark,
  // which would otherwise split the path or begin the query.
  Json order = parsed(R"({"id":"a/b?c","order_no":"WEB-9","customer_name":"রহিম","delivery_slot":"today",
      "subtotal_minor":"10000","delivery_fee_minor":6000,"vat_minor":0,"total_minor":16000.4,
      "payment_method":"cod","payment_status":"pending","order_status":"validated","placed_at":1735689600,
      "prescription_id":"rx_1","source":"storefront","fulfillment_type":"delivery","notes":null,
      "customer_id":"c1","validated_at":1735690000,
      "items":[{"id":"l1","name":"Napa 500","sku":"NP5","qty":"2","unit_price_minor":5000,"line_total_minor":10000},
               "junk",{"qty":1.9}],
      "emi":{"months":6,"monthly_minor":"2700","down_payment_minor":0,"provider":"bank"}})");
  server.route("GET", "/api/orders/a%2Fb%3Fc", okData(order));
  const OrdersResult<OrderDetail> detail = run(client().fetchOrder(QStringLiteral("a/b?c")));
  ASSERT_TRUE(detail.isOk()) << detail.error().message().toStdString();
  const OrderDetail &d = detail.value();
  EXPECT_EQ(d.customerName, QStringLiteral("রহিম"));
  EXPECT_EQ(d.subtotalMinor, 10000);
  EXPECT_EQ(d.totalMinor, 16000);
  EXPECT_EQ(d.orderStatus, OrderStatus::validated);
  // A null member and an absent one come out alike, as the phone on the next line shows.
  EXPECT_EQ(d.notes, std::nullopt);
  EXPECT_EQ(d.customerPhone, std::nullopt);
  // Three entries give two lines: the text is skipped, and the last object is kept though it has
  // only a quantity, with 1.9 cut to 1 and an empty name.
  ASSERT_EQ(d.items.size(), 2);
  EXPECT_EQ(d.items[0].qty, 2);
  EXPECT_EQ(d.items[0].sku, QStringLiteral("NP5"));
  EXPECT_EQ(d.items[1].qty, 1);
  EXPECT_EQ(d.items[1].name, QString());
  ASSERT_TRUE(d.emi.has_value());
  EXPECT_EQ(d.emi->monthlyMinor, 2700);
  EXPECT_EQ(d.emi->provider, QStringLiteral("bank"));

  // Members of the wrong kind do not fail the order: text in place of the lines gives no lines,
  // and text in place of the plan gives no plan.
  server.route("GET", "/api/orders/o2", okData(Json::object({{"items", "none"}, {"emi", "none"}})));
  const OrdersResult<OrderDetail> bare = run(client().fetchOrder(QStringLiteral("o2")));
  ASSERT_TRUE(bare.isOk());
  EXPECT_TRUE(bare.value().items.isEmpty());
  EXPECT_FALSE(bare.value().emi.has_value());
}

TEST_F(OrdersClientTest, IdsThatCannotStandAsOneSegmentAreRefusedUnsent) {
  // Percent-encoding cannot help with these ids. An empty one leaves no segment at all, and dots
  // are not encoded, so "." and ".." would be resolved as path steps and the call could reach
  // another address.
  for (const char *id : {"", ".", ".."}) {
    SCOPED_TRACE(id);
    const OrdersResult<OrderDetail> detail = run(client().fetchOrder(QString::fromLatin1(id)));
    ASSERT_TRUE(detail.isErr());
    EXPECT_EQ(detail.error().typeName(), "OrdersRequestError");
    EXPECT_EQ(detail.error().code(), "invalid_id");
    const OrdersResult<OrderStatus> moved = run(client().updateStatus(QString::fromLatin1(id), OrderStatus::delivered));
    ASSERT_TRUE(moved.isErr());
    EXPECT_EQ(moved.error().code(), "invalid_id");
    const OrdersResult<Shipment> refreshed = run(client().refreshShipment(QString::fromLatin1(id)));
    ASSERT_TRUE(refreshed.isErr());
    EXPECT_EQ(refreshed.error().code(), "invalid_id");
  }
  // Three ids through three calls each, nine refusals in all, and none of them reached the server.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST(OrderProductHitTest, ReadsTheSearchHitTable) {
  struct Case {
    const char *json;
    QString name;
    std::optional<QString> variantLabel;
    std::optional<qint64> packSize;
    QString inventoryMode;
  };
  // The name falls back to brand_name when it is null or not text, but a real name wins. A variant
  // label is trimmed, and a blank one counts as none. The pack size reads " 10 " as 10 and cuts
  // 10.7 to 10, while "x", true and null give none. A missing or null mode means pooled.
  const Case cases[] = {
      {R"({"name":null,"brand_name":"Napa","variant_label":"   ","pack_size":" 10 "})", "Napa", std::nullopt, 10, "pooled"},
      {R"({"brand_name":"Ace","variant_label":" 128GB ","pack_size":10.7,"inventory_mode":"serialized"})", "Ace",
       QStringLiteral("128GB"), 10, "serialized"},
      {R"({"name":"Seclo","brand_name":"Ignored","pack_size":"x"})", "Seclo", std::nullopt, std::nullopt, "pooled"},
      {R"({"name":5,"brand_name":"Fallback","pack_size":true,"variant_label":7})", "Fallback", std::nullopt,
       std::nullopt, "pooled"},
      {R"({"pack_size":null,"inventory_mode":null})", "", std::nullopt, std::nullopt, "pooled"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.json);
    const OrderProductHit hit = OrderProductHit::fromJson(parsed(c.json));
    EXPECT_EQ(hit.name, c.name);
    EXPECT_EQ(hit.variantLabel, c.variantLabel);
    EXPECT_EQ(hit.packSize, c.packSize);
    EXPECT_EQ(hit.inventoryMode, c.inventoryMode);
    EXPECT_EQ(hit.isSerialized(), c.inventoryMode == "serialized");
  }
  const OrderProductHit priced = OrderProductHit::fromJson(parsed(
      R"({"id":"p1","mrp_minor":"100","selling_price_minor":99.9,"generic_name":"Paracetamol","base_uom":"tablet",
          "dosage_form":"tablet","uom_hierarchy_json":"{\"strip\":10}","sku":"NP"})"));
  // Prices are stricter than the pack size: "100" in quotes gives no price at all, not 0, while
  // the number 99.9 is cut to 99.
  EXPECT_EQ(priced.mrpMinor, std::nullopt);
  EXPECT_EQ(priced.sellingPriceMinor, 99);
  EXPECT_EQ(priced.genericName, QStringLiteral("Paracetamol"));
  // The hierarchy is JSON inside a text. It is passed on as text and not parsed here.
  EXPECT_EQ(priced.uomHierarchyJson, QStringLiteral("{\"strip\":10}"));
}

TEST_F(OrdersClientTest, ProductSearchTrimsSkipsBlankQueriesAndNeverFails) {
  // The search returns a plain list and no result type, so a caller cannot tell a failure from no
  // hits. Blank text gives the empty list without a request, which the count below confirms.
  EXPECT_TRUE(run(client().searchProducts(QStringLiteral("   "))).isEmpty());
  EXPECT_TRUE(run(client().searchProducts(QString())).isEmpty());
  EXPECT_EQ(server.requestCount(), 0);

  server.enqueue("GET", "/api/products",
                 okData(parsed(R"({"items":[{"id":"p1","name":"Napa"},"junk",{"id":"p2","brand_name":"Ace"}]})")));
  const QList<OrderProductHit> hits = run(client().searchProducts(QStringLiteral("  napa ")));
  ASSERT_EQ(hits.size(), 2);
  EXPECT_EQ(hits[1].name, "Ace");
  const QUrlQuery &query = server.request(0).query;
  EXPECT_EQ(query.queryItemValue("q"), "napa");
  EXPECT_EQ(query.queryItemValue("in_stock"), "true");
  EXPECT_EQ(query.queryItemValue("limit"), "10");

  // A refusal also ends as an empty list, though the search before it found two products with the
  // same text.
  server.enqueue("GET", "/api/products", errorCode(403, "forbidden"));
  EXPECT_TRUE(run(client().searchProducts(QStringLiteral("napa"))).isEmpty());
}

TEST_F(OrdersClientTest, ANewOrderIsSentInKeyOrderWithTrimmedNames) {
  server.route("POST", "/api/orders", okData(Json::object({{"order_id", "ord_1"}, {"order_no", "WEB-7"}})));
  CreateOrderRequest request;
  request.customerName = QStringLiteral("  Rahim Uddin ");
  request.customerPhone = QStringLiteral(" 01711000000");
  request.customerAddress = QStringLiteral("House 4, Road 2  ");
  request.lines = {{QStringLiteral("p1"), 2, 5000}, {QStringLiteral("p2"), 1, 0}};
  request.fulfillment = QStringLiteral("pickup");
  // An empty slot must leave no delivery_slot key in the body, as the pickup order below shows.
  // The prescription was never set and is left out in the same way.
  request.deliverySlot = QString();
  request.paymentMethod = QStringLiteral("cod");
  request.subtotalMinor = 10000;
  const OrdersResult<CreateOrderResult> created = run(client().createOrder(request));
  ASSERT_TRUE(created.isOk());
  EXPECT_EQ(created.value().orderId, "ord_1");
  // The body is compared as raw text, which fixes the key order as well as the values. A price of
  // 0 is still written, and the total of 10000 is the one given in the request: 2 times 5000 plus
  // 1 times 0.
  EXPECT_EQ(server.request(0).body,
            R"({"customer":{"name":"Rahim Uddin","phone":"01711000000","address":"House 4, Road 2"},)"
            R"("items":[{"product_id":"p1","qty":2,"price_paisa":5000},{"product_id":"p2","qty":1,"price_paisa":0}],)"
            R"("fulfillment":"pickup","payment_method":"cod","subtotal_paisa":10000})");

  request.fulfillment = QStringLiteral("delivery");
  request.deliverySlot = QStringLiteral("tomorrow");
  request.prescriptionId = QStringLiteral("rx_9");
  // The answer names no order. The call still succeeds, with an empty order id, so a caller that
  // needs the id has to look for that.
  server.route("POST", "/api/orders", okData(Json::object()));
  const OrdersResult<CreateOrderResult> second = run(client().createOrder(request));
  ASSERT_TRUE(second.isOk());
  EXPECT_EQ(second.value().orderId, QString());
  const Json body = server.request(1).bodyJson();
  EXPECT_EQ(body["delivery_slot"], "tomorrow");
  EXPECT_EQ(body["prescription_id"], "rx_9");
  // The keys are gathered in the order they stand in the body: the slot takes its place between
  // fulfillment and payment_method, and the prescription comes last.
  std::vector<std::string> keys;
  for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"customer", "items", "fulfillment", "delivery_slot", "payment_method",
                                            "subtotal_paisa", "prescription_id"}));
}

TEST_F(OrdersClientTest, FailuresOfTheEnvelopeCallsMapToTheOrdersFamily) {
  // A null message is not compared, since the text for a dropped connection comes from the network
  // stack.
  struct Case {
    const char *name;
    Response response;
    const char *typeName;
    const char *code;
    const char *message;
    int requests;  // 0: not counted (the network stack itself sends a read again on a dropped connection)
  };
  // The 503 is asked for three times in all, while a refusal or a 401 is taken at its word after
  // one request. A session code makes the error unauthorized even under status 200, and its code
  // becomes "unauthenticated" while the server's message is kept.
  const Case cases[] = {
      {"non-JSON 401", Response::text(401, "nope"), "OrdersUnauthorizedError", "unauthenticated", "Unauthorized", 1},
      {"non-JSON 404", Response::text(404, "<h1>no</h1>", "text/html"), "OrdersServerError", "server_error", "HTTP 404", 1},
      {"503", Response::text(503, "down"), "OrdersServerError", "server_error", "HTTP 503", 3},
      {"refusal", errorCode(422, "prescription_not_validated", "Not yet"), "OrdersRequestError",
       "prescription_not_validated", "Not yet", 1},
      {"session code", errorCode(200, "session_expired", "Sign in again"), "OrdersUnauthorizedError", "unauthenticated",
       "Sign in again", 1},
      {"connection reset", Response::connectionReset(), "OrdersNetworkError", "network", nullptr, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The server counts over the whole test, so each case subtracts what the earlier ones sent.
    const int before = server.requestCount();
    // A route keeps answering, which the 503 case needs, since it sends the same request three
    // times. A single queued answer would cover just the first.
    server.route("GET", "/api/orders", c.response);
    const OrdersResult<OrdersPage> listed = run(client().listOrders(1));
    ASSERT_TRUE(listed.isErr());
    EXPECT_EQ(listed.error().typeName(), c.typeName);
    EXPECT_EQ(listed.error().code(), c.code);
    if (c.message) {
      EXPECT_EQ(listed.error().message(), c.message);
    }
    if (c.requests > 0) {
      EXPECT_EQ(server.requestCount() - before, c.requests);
    }
  }
}

TEST_F(OrdersClientTest, ATimedOutListIsANetworkError) {
  server.route("GET", "/api/orders", Response::stalled());
  // The 3 matches the three tries a failing read gets. The result is optional, so a call that
  // still has not ended is caught by the check on has_value.
  const std::optional<OrdersResult<OrdersPage>> listed = runPastTimeouts(client().listOrders(1), 3);
  ASSERT_TRUE(listed.has_value());
  ASSERT_TRUE(listed->isErr());
  EXPECT_EQ(listed->error(), OrdersError::network(QStringLiteral("Request timed out after 8s")));
}

TEST_F(OrdersClientTest, AStatusChangeIsSentOnceAndReadFromTheRawAnswer) {
  // When a status is expected the last three texts are null and are not looked at; otherwise all
  // three are compared.
  struct Case {
    const char *name;
    Response response;
    std::optional<OrderStatus> expected;  // none: an error
    const char *typeName;
    const char *code;
    const char *message;
  };
  // This call reads the raw answer, so its rules differ from those of the list. The status may
  // stand in data or at the top, and an answer without one gives placed, not the status that was
  // asked for. An error may be a plain text or an object, and a missing message is replaced by the
  // code, as with "conflict". A 404 without JSON is a request error here but a server error for
  // the list, and a session code outweighs status 500.
  const Case cases[] = {
      {"empty data", okData(Json::object()), OrderStatus::placed, nullptr, nullptr, nullptr},
      {"status in data", okData(Json::object({{"order_status", "delivered"}})), OrderStatus::delivered, nullptr, nullptr,
       nullptr},
      {"status at the top", Response::json(200, R"({"order_status":"preparing"})"), OrderStatus::preparing, nullptr,
       nullptr, nullptr},
      {"session expired", Response::json(200, R"({"ok":false,"error":"session_expired"})"), std::nullopt,
       "OrdersUnauthorizedError", "unauthenticated", "session_expired"},
      {"refused", Response::json(200, R"({"ok":false,"error":{"code":"bad_transition","message":"Not from here"}})"),
       std::nullopt, "OrdersRequestError", "bad_transition", "Not from here"},
      {"not JSON", Response::text(200, "fine"), std::nullopt, "OrdersServerError", "server_error",
       "Response was not JSON"},
      {"404 without JSON", Response::text(404, "missing"), std::nullopt, "OrdersRequestError", "http_error", "HTTP 404"},
      {"401 without JSON", Response::text(401, "who"), std::nullopt, "OrdersUnauthorizedError", "unauthenticated",
       "Unauthorized"},
      {"503 without JSON", Response::text(503, "down"), std::nullopt, "OrdersServerError", "server_error", "HTTP 503"},
      {"409 with a code", Response::json(409, R"({"ok":false,"error":{"code":"conflict"}})"), std::nullopt,
       "OrdersRequestError", "conflict", "conflict"},
      {"500 naming the session", Response::json(500, R"({"error":"unauthenticated","message":"Gone"})"), std::nullopt,
       "OrdersUnauthorizedError", "unauthenticated", "Gone"},
      {"redirect", Response::empty(302).addHeader("Location", "/elsewhere"), std::nullopt, "OrdersRequestError",
       "http_error", "HTTP 302"},
  };
  int index = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.route("PATCH", "/api/orders/o%2F1/status", c.response);
    const OrdersResult<OrderStatus> moved = run(client().updateStatus(QStringLiteral("o/1"), OrderStatus::outForDelivery));
    // The exact total shows that the 503 is not tried again, unlike for the list, and that the
    // redirect is not followed, since a second request would be counted as well. A repeated change
    // could act twice on the order.
    ASSERT_EQ(server.requestCount(), index + 1) << "one request, never retried";
    const LoopbackHttpRequest &request = server.request(index++);
    EXPECT_EQ(request.method, "PATCH");
    EXPECT_EQ(request.body, R"({"status":"out_for_delivery"})");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    if (c.expected) {
      // The streamed text is evaluated only when the check fails, so asking a good result for its
      // error does not happen here.
      ASSERT_TRUE(moved.isOk()) << moved.error().typeName().toStdString();
      EXPECT_EQ(moved.value(), *c.expected);
    } else {
      ASSERT_TRUE(moved.isErr());
      EXPECT_EQ(moved.error().typeName(), c.typeName);
      EXPECT_EQ(moved.error().code(), c.code);
      EXPECT_EQ(moved.error().message(), c.message);
    }
  }
}

TEST_F(OrdersClientTest, AStatusChangeThatIsNeverAnsweredTimesOutOnce) {
  server.route("PATCH", "/api/orders/o1/status", Response::stalled());
  // One timeout ends the call, where the list above waits through three. The message also differs,
  // as it has no number of seconds.
  const std::optional<OrdersResult<OrderStatus>> moved =
      runPastTimeouts(client().updateStatus(QStringLiteral("o1"), OrderStatus::cancelled), 1);
  ASSERT_TRUE(moved.has_value());
  ASSERT_TRUE(moved->isErr());
  EXPECT_EQ(moved->error(), OrdersError::network(QStringLiteral("Request timed out")));
}

TEST_F(OrdersClientTest, TheOrderDetailProviderNeedsAWorkspace) {
  // A null API client means that nobody is signed in. The orders client is then null as well, and
  // code that reads it has to check for that.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  EXPECT_EQ(signedOut.read(ordersClientProvider), nullptr);
  // The provider reports failure by throwing OrdersFailure, which carries the same OrdersError the
  // client returns in its result. If nothing is thrown, FAIL ends the test.
  try {
    (void)awaitTask(signedOut.future(orderDetailProvider(QStringLiteral("o1"))));
    FAIL() << "signed out, the detail cannot load";
  } catch (const OrdersFailure &failure) {
    EXPECT_EQ(failure.error(), OrdersError::unauthorized(QStringLiteral("No active workspace")));
    EXPECT_EQ(failure.error().code(), "unauthenticated");
  }
  EXPECT_EQ(server.requestCount(), 0);

  server.route("GET", "/api/orders/o1", okData(Json::object({{"id", "o1"}, {"order_no", "WEB-1"}})));
  server.route("GET", "/api/orders/o2", errorCode(404, "not_found", "No such order"));
  // A second container with a real client in the override, so nothing remembered from the
  // signed-out one can reach these reads.
  ProviderContainer signedIn({overrideWithValue(apiClientProvider, makeClient())});
  EXPECT_EQ(awaitTask(signedIn.future(orderDetailProvider(QStringLiteral("o1")))).orderNo, "WEB-1");
  try {
    (void)awaitTask(signedIn.future(orderDetailProvider(QStringLiteral("o2"))));
    FAIL() << "the refusal fails the provider";
  } catch (const OrdersFailure &failure) {
    // With a JSON error in the body a 404 is a request error that keeps the server's code and
    // message, and it arrives unchanged through the provider.
    EXPECT_EQ(failure.error(), OrdersError::request(QStringLiteral("No such order"), QStringLiteral("not_found")));
  }
}

}  // namespace orders_client_test
}  // namespace tavro::test::api_client_support
