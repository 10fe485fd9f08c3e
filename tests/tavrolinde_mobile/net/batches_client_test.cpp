// The batches client against a loopback server: the create and adjust bodies as received, the lenient
// batch rows, the raw flag change with its refusals and failures, and the demo batches.
#include "tavrolinde_mobile/src/net/batches_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::batches_client_test {

using namespace test::api_client_support;
using test::LoopbackHttpResponse;

// The keys come in the order the object yields them, so comparing with a list checks order as well
// as presence. The expected lists are not alphabetical, so they match only while Json keeps the
// order of insertion.
QStringList bodyKeys(const Json &object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
  return keys;
}

// The tests share one client per test and find a request by its index in the server's log, so the
// order of the calls matters to the checks.
class BatchesClientTest : public ApiClientFixture {
 protected:
  // The base has to run first: it creates the store that makeClient passes on.
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_shared<BatchesClient>(makeClient());
  }
  std::shared_ptr<BatchesClient> client;
};

TEST_F(BatchesClientTest, CreateSendsItsKeysInOrderAndLeavesOutTheEmptyOnes) {
  BatchCreateBody body;
  body.productId = QStringLiteral("p1");
  body.batchNo = QStringLiteral("B-1");
  body.expiryDate = 1767225600;
  body.stockQty = 40;
  body.costMinor = 120;
  // The zero price and the empty branch id both count as not given and must be missing from the
  // keys. "is_sample" is expected although it was never set, so that flag is sent even when left
  // at its default.
  body.mrpMinor = 0;
  body.branchId = QString();
  body.supplierId = QStringLiteral("sup_1");
  EXPECT_EQ(bodyKeys(body.toJson()), (QStringList{"product_id", "batch_no", "expiry_date", "stock_qty", "cost_minor",
                                                  "is_sample", "supplier_id"}));
  // The place of a key does not depend on when its field was set: the supplier was filled in first
  // and still comes last.
  body.clientRequestId = QStringLiteral("req-1");
  body.mrpMinor = 1500;
  body.branchId = QStringLiteral("br_1");
  EXPECT_EQ(bodyKeys(body.toJson()), (QStringList{"product_id", "batch_no", "expiry_date", "stock_qty", "cost_minor",
                                                  "is_sample", "client_request_id", "mrp_minor", "branch_id",
                                                  "supplier_id"}));

  // The first answer is wrapped in the ok/data envelope and the second is the bare row with status
  // 201, and both must decode. In the second, "stock_qty" wins over "qty_on_hand" and 7.8 is cut
  // to 7.
  server.enqueue("POST", "/api/batches",
                 {okData(Json{{"id", "b1"}, {"qty_on_hand", 40}, {"is_recalled", "true"}, {"is_sample", "yes"}}),
                  LoopbackHttpResponse::json(201, Json{{"id", "b2"}, {"stock_qty", 7.8}, {"qty_on_hand", 40},
                                                       {"is_recalled", 1}})});
  const auto wrapped = run(client->createBatch(body));
  ASSERT_TRUE(wrapped.isOk()) << wrapped.error().message().toStdString();
  EXPECT_EQ(wrapped.value().id, QStringLiteral("b1"));
  EXPECT_EQ(wrapped.value().stockQty, 40) << "qty_on_hand stands in for stock_qty";
  EXPECT_TRUE(wrapped.value().isRecalled);
  EXPECT_FALSE(wrapped.value().isSample) << "\"yes\" is not a true flag";
  EXPECT_EQ(server.request(0).bodyJson(), body.toJson());
  const auto bare = run(client->createBatch(body));
  ASSERT_TRUE(bare.isOk());
  EXPECT_EQ(bare.value().id, QStringLiteral("b2"));
  EXPECT_EQ(bare.value().stockQty, 7);
  EXPECT_TRUE(bare.value().isRecalled);
}

TEST_F(BatchesClientTest, FlagsAreReadLeniently) {
  // Numbers are cut to whole ones before the test for zero: 0.5 becomes 0 and is false, 1.5
  // becomes 1 and is true, and -2 is true as well. Of the texts only "true" and "1" count, and
  // case matters.
  const std::vector<std::pair<Json, bool>> cases = {{true, true},  {1, true},      {-2, true},    {1.5, true},
                                                    {0.5, false},  {0, false},     {"true", true}, {"1", true},
                                                    {"yes", false}, {"TRUE", false}, {nullptr, false}};
  for (const auto &[value, flag] : cases) EXPECT_EQ(batchFlag(&value), flag) << value.dump();
}

TEST_F(BatchesClientTest, PatchIsSentOnceAndItsAnswersAreDecoded) {
  // An empty optional leaves its key out of the request, while false is sent as false.
  struct Case {
    const char *name;
    std::optional<bool> recalled;
    std::optional<bool> coldChain;
    LoopbackHttpResponse response;
    Json body;
    QString error;  // type name; empty: success
    QString detail;  // code or message
  };
  // With neither flag set an empty object is still sent. Two rows have status 502 but end
  // differently: the HTML page is a server error, while the JSON object without an envelope is a
  // validation error with the code "unknown".
  const QList<Case> cases = {
      {"recall only", true, std::nullopt, okData(Json{{"id", "b1"}, {"is_recalled", true}}),
       Json{{"is_recalled", true}}, {}, {}},
      {"neither flag", std::nullopt, std::nullopt, LoopbackHttpResponse::json(200, Json{{"id", "b1"}}),
       Json::object(), {}, {}},
      {"both flags", false, true, okData(Json{{"id", "b1"}}),
       Json{{"is_recalled", false}, {"is_cold_chain_broken", true}}, {}, {}},
      {"HTML error page", true, std::nullopt, LoopbackHttpResponse::text(502, "<html>bad</html>", "text/html"),
       Json{{"is_recalled", true}}, "BatchesServerError", "Response was not JSON"},
      {"not found", true, std::nullopt, errorCode(404, "not_found", "No such batch"), Json{{"is_recalled", true}},
       "BatchesNotFoundError", "No such batch"},
      {"other refusal", true, std::nullopt, errorCode(409, "batch_locked"), Json{{"is_recalled", true}},
       "BatchesValidationError", "batch_locked"},
      {"error status with an object but no envelope", true, std::nullopt,
       LoopbackHttpResponse::json(502, Json{{"message", "Bad gateway"}}), Json{{"is_recalled", true}},
       "BatchesValidationError", "unknown"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    server.enqueue("PATCH", "/api/batches/b1", c.response);
    // This is also the index of the next request. The check for exactly one more holds for the 502
    // rows too; run() steps over any back-off wait, so a retry would have been sent and counted.
    const int before = server.requestCount();
    const auto result = run(client->patchBatch(QStringLiteral("b1"), c.recalled, c.coldChain));
    ASSERT_EQ(server.requestCount(), before + 1);
    EXPECT_EQ(server.request(before).bodyJson(), c.body);
    if (c.error.isEmpty()) {
      ASSERT_TRUE(result.isOk()) << result.error().message().toStdString();
      EXPECT_EQ(result.value().id, QStringLiteral("b1"));
      continue;
    }
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), c.error);
    // The row's detail is compared with the code where the error has one and with its message
    // otherwise.
    if (result.error().code()) {
      EXPECT_EQ(*result.error().code(), c.detail);
    } else {
      EXPECT_EQ(result.error().message(), c.detail);
    }
    // The server answered 502, but the error reports 500 when the body was not JSON.
    if (c.error == QLatin1String("BatchesServerError")) { EXPECT_EQ(result.error().status(), 500); }
  }

  // Nothing answers at this origin, so the call fails before any status exists. Only the start of
  // the message is compared.
  BatchesClient offline(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  const auto refused = run(offline.patchBatch(QStringLiteral("b1"), true, std::nullopt));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().typeName(), QStringLiteral("BatchesNetworkError"));
  EXPECT_TRUE(refused.error().message().startsWith(QStringLiteral("PATCH failed: ")));
}

TEST_F(BatchesClientTest, AdjustSendsItsBodyAndKeepsTheIdOneSegment) {
  // The slash in the id has to arrive as %2F, or "b/1" would become two path segments and miss
  // this route. The null "product_id" must not stop the answer from decoding.
  server.enqueue("POST", "/api/batches/b%2F1/adjust",
                 {okData(Json{{"id", "b/1"}, {"stock_qty", 38}, {"qty_delta", -2}, {"product_id", nullptr}}),
                  errorCode(403, "manager_pin_invalid", "Wrong PIN")});
  const auto adjusted = run(client->adjustBatch(QStringLiteral("b/1"), 40, std::nullopt, QStringLiteral("count"),
                                                QStringLiteral("hash"), QStringLiteral("usr_1"), IntentKey::fresh()));
  ASSERT_TRUE(adjusted.isOk()) << adjusted.error().message().toStdString();
  // The result holds the server's count of 38 and not the 40 that was asked for.
  EXPECT_EQ(adjusted.value(), (AdjustBatchResult{QStringLiteral("b/1"), 38, -2}));
  const Json sent = server.request(0).bodyJson();
  // No cost was given, so "cost_minor" is missing, and the intent key is no part of the body.
  EXPECT_EQ(bodyKeys(sent), (QStringList{"new_qty", "reason", "manager_pin_hash", "manager_user_id"}));
  EXPECT_EQ(sent["new_qty"], 40);

  const auto refused = run(client->adjustBatch(QStringLiteral("b/1"), 40, 150, QStringLiteral("count"),
                                               QStringLiteral("hash"), QStringLiteral("usr_1"), IntentKey::fresh()));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), QStringLiteral("manager_pin_invalid"));
  EXPECT_EQ(server.request(1).bodyJson()["cost_minor"], 150);

  // Escaping cannot help with "..", because dots stay as they are and the segment would mean the
  // parent path. The call has to fail before sending.
  const auto badId = run(client->adjustBatch(QStringLiteral(".."), 1, std::nullopt, {}, {}, {}, IntentKey::fresh()));
  ASSERT_TRUE(badId.isErr());
  EXPECT_EQ(server.requestCount(), 2) << "an id that cannot be one segment is never sent";
}

TEST_F(BatchesClientTest, DemoBatchesFollowTheDemoPage) {
  // The time is fixed late in the UTC day. The demo dates are counted from 2025-03-10, so using
  // the local date of a zone ahead of UTC could move them by a day.
  clock.setNow(QDateTime(QDate(2025, 3, 10), QTime(23, 30), Qt::UTC));
  const auto napa = mockBatchesFor(QStringLiteral("prd_demo_napa"), clock.nowMicros());
  ASSERT_EQ(napa.size(), 2);
  EXPECT_EQ(napa[0]["quantity_on_hand"], 280);
  // The expiry is 420 days after the fixed date, and the date of manufacture below is 365 days
  // before it.
  EXPECT_EQ(napa[0]["expiry_date"], "2026-05-04");
  EXPECT_EQ(napa[0]["mfg_date"], "2024-03-10");
  EXPECT_EQ(napa[0]["id"], "btc_prd_demo_napa_" + napa[0]["batch_no"].get<std::string>());
  const auto recalled = mockBatchesFor(QStringLiteral("prd_demo_azith"), clock.nowMicros());
  ASSERT_EQ(recalled.size(), 2);
  EXPECT_EQ(recalled[1]["is_recalled"], true);
  EXPECT_EQ(recalled[1]["is_sample"], false);
  const auto sixth = mockBatchesFor(QStringLiteral("prd_demo_metfor"), clock.nowMicros());
  ASSERT_EQ(sixth.size(), 1);
  EXPECT_EQ(sixth[0]["expiry_date"], "2025-03-07") << "the sixth demo medicine is already expired";
  // A demo medicine without stock gives an empty list, while an id outside the demo set, as in the
  // next call, gets one generic batch.
  EXPECT_TRUE(mockBatchesFor(QStringLiteral("prd_demo_ors"), clock.nowMicros()).isEmpty());
  const auto other = mockBatchesFor(QStringLiteral("prd_x"), clock.nowMicros());
  ASSERT_EQ(other.size(), 1);
  EXPECT_EQ(other[0]["batch_no"], "GENERIC-2025-A01");
  EXPECT_EQ(other[0]["quantity_on_hand"], 24);
  // This is 180 days after the fixed date.
  EXPECT_EQ(other[0]["expiry_date"], "2025-09-06");

  QStringList numbers;
  for (const char *id : {"prd_demo_napa", "prd_demo_seclo", "prd_demo_azith", "prd_demo_montel", "prd_demo_fexo",
                         "prd_demo_metfor"}) {
    for (const Json &record : mockBatchesFor(QString::fromLatin1(id), clock.nowMicros())) {
      numbers.append(QString::fromStdString(record["batch_no"].get<std::string>()));
    }
  }
  // The total is checked before duplicates are removed, so a missing batch cannot pass as a unique
  // set.
  EXPECT_EQ(numbers.size(), 9);
  numbers.removeDuplicates();
  EXPECT_EQ(numbers.size(), 9) << "every demo batch number is unique";
}

}  // namespace tavro::batches_client_test
