// The supplier returns client against a loopback server: the list filters and bodies as the server reads
// them, the readers' defaults, the refusals (a manager-PIN reason among them), the files of a return, the
// ids kept to one path segment and the writes that must not be sent twice.
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::supplier_returns_client_test {

using namespace test::purchasing_support;
using test::LoopbackHttpRequest;
using test::LoopbackHttpResponse;
using Q = QList<std::pair<QString, QString>>;

// Drives one client through a loopback HTTP server and checks both directions of the wire: what
// the client put into each request, and what it made of each answer. SetUp builds the client, so a
// test scripts the server with a default handler, a route or a queue of answers, runs the client's
// tasks to their end with run, and then looks at the result or at the recorded requests. Queued
// answers are used up in order and recorded requests are indexed by arrival, so calls inside a
// test cannot be reordered without changing the expectations after them.
class SupplierReturnsClientTest : public PurchasingWireFixture {
 protected:
  // The base fixture is set up before makeClient is called. gtest builds a fresh fixture for each
  // test, so no test sees another's client.
  void SetUp() override {
    PurchasingWireFixture::SetUp();
    client = std::make_shared<SupplierReturnsClient>(makeClient());
  }
  std::shared_ptr<SupplierReturnsClient> client;
};

// Gives the keys in the order the object iterates them, so a comparison checks order as well as
// presence. The lists expected below are not alphabetical ("supplier_id" comes before "lines"), so
// they hold only while Json keeps insertion order.
QStringList keysOf(const Json &object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
  return keys;
}

TEST_F(SupplierReturnsClientTest, RequestsCarryOnlyTheFiltersAndKeysGiven) {
  // Every call gets the same small answer and its result is thrown away, since this test looks
  // only at the recorded requests.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"id", "sr_1"}}); });
  (void)run(client->list(SupplierReturnsListQuery{QString(), QString(), QString(), std::nullopt, std::nullopt, std::nullopt}));
  (void)run(client->list(SupplierReturnsListQuery{QStringLiteral("sup_1"), QStringLiteral("draft"), QStringLiteral("napa"),
                                            std::nullopt, qint64(0), qint64(1'748'200'000), 10}));
  (void)run(client->returnableStock());
  (void)run(client->create(QStringLiteral("sup_1"),
                     {SupplierReturnCreateLine{QStringLiteral("prd_napa"), QStringLiteral("bat_1"), std::nullopt, 20, 80,
                                               QStringLiteral("expired")},
                      SupplierReturnCreateLine{QStringLiteral("prd_a15"), std::nullopt, QString(), 1, 1'800'000,
                                               QStringLiteral("defective")}}));
  (void)run(client->finalize(QStringLiteral("sr_1"), QStringLiteral("hash"), QStringLiteral("usr_1")));
  (void)run(client->credit(QStringLiteral("sr_1"), 250'000, QStringLiteral("hash"), QStringLiteral("usr_1"), QString()));
  (void)run(client->credit(QStringLiteral("sr_1"), 250'000, QStringLiteral("hash"), QStringLiteral("usr_1"),
                     QStringLiteral("Credit note CN-7")));
  (void)run(client->reopen(QStringLiteral("sr_1"), QStringLiteral("hash"), QStringLiteral("usr_1")));
  // Has to stop the test on a mismatch: indexes 0 to 7 below follow the order of the eight calls
  // above, so one missing or repeated request would make the later checks read the wrong one.
  ASSERT_EQ(server.requestCount(), 8);
  // Empty strings and nullopt filters leave no key behind, while page and a limit of 50 are sent
  // although the query names neither.
  EXPECT_EQ(server.request(0).query.queryItems(), (Q{{"page", "1"}, {"limit", "50"}}));
  // A from of 0 is a given bound and goes out as "0"; only nullopt means no bound. The items are
  // compared in wire order, which differs from the order of the query's fields: the 10 given last
  // is sent second.
  EXPECT_EQ(server.request(1).query.queryItems(), (Q{{"page", "1"},
                                                     {"limit", "10"},
                                                     {"status", "draft"},
                                                     {"q", "napa"},
                                                     {"supplier_id", "sup_1"},
                                                     {"from", "0"},
                                                     {"to", "1748200000"}}));
  EXPECT_EQ(server.request(2).path, QStringLiteral("/api/supplier-returns/returnable-stock"));
  // The call above passes no argument, so the 180 is the client's own default.
  EXPECT_EQ(server.request(2).query.queryItems(), (Q{{"days_ahead", "180"}}));
  const Json created = server.request(3).bodyJson();
  EXPECT_EQ(keysOf(created), (QStringList{"supplier_id", "lines"}));
  // Absence is decided by nullopt, not by emptiness. The first line has a batch and a nullopt
  // unit, so unit_id is dropped; the second has a nullopt batch, so batch_id is dropped, but its
  // empty unit id keeps its key.
  EXPECT_EQ(keysOf(created["lines"][0]), (QStringList{"product_id", "batch_id", "qty", "cost_minor", "reason"}));
  EXPECT_EQ(keysOf(created["lines"][1]), (QStringList{"product_id", "unit_id", "qty", "cost_minor", "reason"}));
  EXPECT_EQ(created["lines"][1]["unit_id"], "") << "an empty id is written as it is";
  EXPECT_EQ(server.request(4).path, QStringLiteral("/api/supplier-returns/sr_1/finalize"));
  EXPECT_EQ(server.request(4).bodyJson(), (Json{{"manager_pin_hash", "hash"}, {"manager_user_id", "usr_1"}}));
  // This credit was called with an empty note, and an empty note is left out altogether, unlike
  // the empty unit id above. The next request carries the same call with a text.
  EXPECT_EQ(keysOf(server.request(5).bodyJson()), (QStringList{"manager_pin_hash", "manager_user_id", "credit_minor"}));
  EXPECT_EQ(server.request(6).bodyJson()["note"], "Credit note CN-7");
  EXPECT_EQ(server.request(7).path, QStringLiteral("/api/supplier-returns/sr_1/reopen"));
  EXPECT_EQ(keysOf(server.request(7).bodyJson()), (QStringList{"manager_pin_hash", "manager_user_id"}));
}

TEST_F(SupplierReturnsClientTest, ReadersTakeTheirDefaults) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"),
               okData(Json{{"items", Json::array({Json{{"id", "sr_1"}}, Json{{"id", "sr_2"}, {"status", nullptr}}, 3,
                                                  Json{{"id", "sr_3"}, {"status", "credited"}}})}}));
  const auto page = run(client->list());
  ASSERT_TRUE(page.isOk());
  // Four entries go in and three come out: the bare number 3 is skipped without failing the page,
  // so the indexes below stand for sr_1, sr_2 and sr_3.
  ASSERT_EQ(page.value().items.size(), 3);
  EXPECT_EQ(page.value().items[0].status, QStringLiteral("draft"));
  // A null status counts as a missing one and takes the same default as sr_1, which has no status
  // key.
  EXPECT_EQ(page.value().items[1].status, QStringLiteral("draft"));
  EXPECT_EQ(page.value().items[2].status, QStringLiteral("credited"));
  EXPECT_EQ(page.value().nextCursor, std::nullopt);
  // An answer without an items key reads as an empty page, not as an error.
  EXPECT_TRUE(SupplierReturnsPageDto::fromJson(Json::object()).items.isEmpty());

  // Only the empty string stands for no unit. The id is not trimmed, so a single blank in the next
  // check already makes a unit line.
  EXPECT_FALSE(SupplierReturnLineDto::fromJson(Json{{"unit_id", ""}}).isUnitLine());
  EXPECT_TRUE(SupplierReturnLineDto::fromJson(Json{{"unit_id", " "}}).isUnitLine());
  // A label of the wrong kind is dropped; it is neither turned into the text "7" nor raised as an
  // error.
  EXPECT_EQ(SupplierReturnLineDto::fromJson(Json{{"variant_label", 7}}).variantLabel, std::nullopt);
  // Empty identifiers are passed over as if absent, which leaves the unit id as the last resort.
  // With an imei present, as in the next check, the imei is shown instead of "u9".
  EXPECT_EQ(ReturnableUnitLineDto::fromJson(Json{{"unit_id", "u9"}, {"serial_no", ""}, {"imei", ""}}).displayIdentifier(),
            QStringLiteral("u9"));
  EXPECT_EQ(ReturnableUnitLineDto::fromJson(Json{{"unit_id", "u9"}, {"imei", "3560"}}).displayIdentifier(),
            QStringLiteral("3560"));
  EXPECT_EQ(SupplierReturnFinalizeResult::fromJson(Json{{"skipped_unit_ids", Json::array({"u1", 7, "u2"})}}).skippedUnitIds,
            (QStringList{"u1", "u2"}));

  // The flags hold a text and a number, the supplier id is null and unit_lines is a string where a
  // list belongs. The reader has to get past all of these and still deliver the one batch line.
  const ReturnableStockDto stock = ReturnableStockDto::fromJson(
      Json{{"truncated", "yes"},
           {"has_expiry", 1},
           {"suppliers", Json::array({Json{{"supplier_id", nullptr},
                                           {"batch_lines", Json::array({Json{{"batch_no", "NP-1"}, {"days_until_expiry", -3},
                                                                             {"bucket", "expired"}}})},
                                           {"unit_lines", "none"}}})}});
  ASSERT_EQ(stock.suppliers.size(), 1);
  EXPECT_EQ(stock.suppliers[0].supplierId, std::nullopt);
  // value(0) returns a default-built line when the list is empty, so a lost batch line shows up as
  // a failed comparison and not as an access out of range. The negative count is kept as it came
  // and not clamped to 0.
  EXPECT_EQ(stock.suppliers[0].batchLines.value(0).daysUntilExpiry, -3);
  EXPECT_TRUE(stock.suppliers[0].unitLines.isEmpty());
}

TEST_F(SupplierReturnsClientTest, RefusalsKeepTheirCodeAndAPinReason) {
  const QString finalize = QStringLiteral("/api/supplier-returns/sr_1/finalize");
  // Puts details beside error and not inside it, which is where the client looks for pin_reason.
  auto refusal = [](int status, const char *code, const Json &details) {
    return LoopbackHttpResponse::json(status, Json{{"ok", false},
                                                   {"error", Json{{"code", code}, {"message", "Refused"}}},
                                                   {"details", details}});
  };
  // Six answers for the six finalize calls below, handed out in this order; a call added or
  // removed in between shifts each later expectation.
  server.enqueue(QStringLiteral("POST"), finalize,
                 {refusal(403, "manager_pin_invalid", Json{{"pin_reason", "pin_mismatch"}}),
                  refusal(409, "conflict", Json{{"pin_reason", "pin_mismatch"}}),
                  refusal(403, "manager_pin_invalid", Json{{"pin_reason", 4}}), errorCode(404, "not_found", "Gone"),
                  errorCode(501, "nope", "No"), LoopbackHttpResponse::text(401, "no")});
  const auto pin = run(client->finalize(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u")));
  ASSERT_TRUE(pin.isErr());
  // The 403 with this code is a validation refusal and not a missing session: the user can correct
  // the PIN and try again.
  EXPECT_EQ(pin.error().kind(), SupplierReturnsErrorKind::validation);
  EXPECT_EQ(pin.error().pinReason(), QStringLiteral("pin_mismatch"));
  EXPECT_EQ(run(client->finalize(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u"))).error().pinReason(),
            std::nullopt)
      << "a reason under another code";
  EXPECT_EQ(run(client->finalize(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u"))).error().pinReason(),
            std::nullopt)
      << "a reason that is no text";
  EXPECT_EQ(run(client->finalize(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u"))).error().typeName(),
            QStringLiteral("SupplierReturnsNotFoundError"));
  const auto server501 = run(client->finalize(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u")));
  // A 501 counts as transient although it carries a readable error body with a code of its own.
  EXPECT_EQ(server501.error().typeName(), QStringLiteral("SupplierReturnsTransientError"));
  // The plain text 401 has no code to read, so the status alone gives the type.
  EXPECT_EQ(run(client->finalize(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u"))).error().typeName(),
            QStringLiteral("SupplierReturnsUnauthorizedError"));

  // Set up as a route and not as a queue, so that the answer stays the same however often the list
  // is asked for.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns"), errorCode(503, "unavailable", "Down"));
  const auto down = run(client->list());
  ASSERT_TRUE(down.isErr()) << "no sample rows for returns";
  EXPECT_EQ(down.error().kind(), SupplierReturnsErrorKind::transient);
}

TEST_F(SupplierReturnsClientTest, FilesOfAReturnReadTheirRefusalsWhateverTheStatus) {
  const QString files = QStringLiteral("/api/supplier-returns/sr_1/attachments");
  // One answer for each upload below: a success, a 200 without an object, a 500 with a refusal, a
  // 200 that refuses with a bare string, and a 503 in plain text.
  server.enqueue(QStringLiteral("POST"), files,
                 {okData(Json{{"id", "att_1"}, {"filename", "memo.pdf"}}), LoopbackHttpResponse::json(200, "[1]"),
                  LoopbackHttpResponse::json(500, Json{{"error", Json{{"code", "forbidden"}, {"message", "Not allowed"}}}}),
                  LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", "session_expired"}}),
                  LoopbackHttpResponse::text(503, "down")});
  const QByteArray pdf("%PDF-1.4 memo");
  auto upload = [&] {
    return run(client->uploadAttachment(QStringLiteral("sr_1"), pdf, QStringLiteral("memo.pdf"),
                                        QStringLiteral("application/pdf")));
  };
  const auto uploaded = upload();
  ASSERT_TRUE(uploaded.isOk());
  // The server named only the id and the filename. The content type falls back to
  // application/octet-stream, not to the application/pdf that was sent, and the two numbers fall
  // back to 0.
  EXPECT_EQ(uploaded.value(), (SupplierReturnAttachmentDto{QStringLiteral("att_1"), QStringLiteral("memo.pdf"),
                                                           QStringLiteral("application/octet-stream"), 0, 0}));
  const QList<test::FormPart> parts = test::formParts(server.request(0));
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].name, QStringLiteral("file"));
  EXPECT_EQ(parts[0].fileName, QStringLiteral("memo.pdf"));
  EXPECT_EQ(parts[0].contentType, QByteArray("application/pdf"));
  // A success status is not enough: "[1]" holds no object to read, and it gets the message used
  // for a body that is not JSON.
  EXPECT_EQ(upload().error().message(), QStringLiteral("Upload response was not JSON"));
  const auto forbidden = upload();
  EXPECT_EQ(forbidden.error().kind(), SupplierReturnsErrorKind::validation) << "a 500 with a body is its refusal";
  EXPECT_EQ(forbidden.error().code(), QStringLiteral("forbidden"));
  EXPECT_EQ(forbidden.error().message(), QStringLiteral("Not allowed"));
  const auto session = upload();
  // Here error is a plain string inside a 200. The string serves both as the code that picks the
  // unauthorized kind and as the message shown.
  EXPECT_EQ(session.error().kind(), SupplierReturnsErrorKind::unauthorized);
  EXPECT_EQ(session.error().message(), QStringLiteral("session_expired"));
  // With no JSON to read, the message is built from the status.
  EXPECT_EQ(upload().error().message(), QStringLiteral("Upload failed: HTTP 503"));

  const QString file = QStringLiteral("/api/supplier-returns/sr_1/attachments/att_1/file");
  server.enqueue(QStringLiteral("GET"), file,
                 {LoopbackHttpResponse::text(200, "PNGDATA", "image/png; charset=x"),
                  errorCode(404, "other", "Whatever"), errorCode(409, "locked", "Locked"),
                  LoopbackHttpResponse::text(500, "oops")});
  auto download = [&] {
    return run(client->downloadAttachment(QStringLiteral("sr_1"), QStringLiteral("att_1"), QStringLiteral("photo.png")));
  };
  // The file name is the one the caller passed in, and the content type loses its parameters:
  // "image/png; charset=x" becomes "image/png".
  EXPECT_EQ(download().value(), (SupplierReturnAttachmentFile{QByteArray("PNGDATA"), QStringLiteral("photo.png"),
                                                              QStringLiteral("image/png")}));
  // A 404 has a fixed message; the "Whatever" in its body is ignored.
  EXPECT_EQ(download().error().message(), QStringLiteral("Attachment not found"));
  EXPECT_EQ(download().error().code(), QStringLiteral("locked")) << "another refusal's body is read";
  EXPECT_EQ(download().error().message(), QStringLiteral("Download failed: HTTP 500"));

  const QString one = QStringLiteral("/api/supplier-returns/sr_1/attachments/att_1");
  server.enqueue(QStringLiteral("DELETE"), one,
                 {LoopbackHttpResponse::empty(204), LoopbackHttpResponse::text(200, "ok"),
                  LoopbackHttpResponse::json(200, Json{{"ok", false}, {"error", Json{{"code", "return_credited"}}}})});
  // Covers the empty 204 and the 200 with the text "ok": a delete that succeeds needs no JSON
  // body. The third answer, a 200 with ok set to false, is still a refusal.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(run(client->deleteAttachment(QStringLiteral("sr_1"), QStringLiteral("att_1"))).isOk());
  }
  EXPECT_EQ(run(client->deleteAttachment(QStringLiteral("sr_1"), QStringLiteral("att_1"))).error().code(),
            QStringLiteral("return_credited"));
}

TEST_F(SupplierReturnsClientTest, IdsStayOneSegmentAndAnEmptyOneIsNeverSent) {
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json{{"id", "x"}}); });
  // Left raw, the slash would add a path segment and the question mark would start a query, so the
  // request would reach another endpoint.
  const QString id = QStringLiteral("a/b?c");
  (void)run(client->get(id));
  (void)run(client->finalize(id, QStringLiteral("h"), QStringLiteral("u")));
  (void)run(client->credit(id, 1, QStringLiteral("h"), QStringLiteral("u")));
  (void)run(client->reopen(id, QStringLiteral("h"), QStringLiteral("u")));
  (void)run(client->listAttachments(id));
  (void)run(client->downloadAttachment(id, id, QStringLiteral("f")));
  (void)run(client->deleteAttachment(id, id));
  QStringList sent;
  for (const LoopbackHttpRequest &request : server.requests()) sent.append(request.path);
  const QString e = QStringLiteral("/api/supplier-returns/a%2Fb%3Fc");
  // An id is encoded in each position it takes, so the two attachment calls show it twice. The
  // order is that of the calls above.
  EXPECT_EQ(sent, (QStringList{e, e + "/finalize", e + "/credit", e + "/reopen", e + "/attachments",
                               e + "/attachments/a%2Fb%3Fc/file", e + "/attachments/a%2Fb%3Fc"}));
  // An unchanged count proves that the bad ids were refused before anything was sent, and not by
  // the server.
  const int before = server.requestCount();
  EXPECT_EQ(run(client->get(QString())).error().kind(), SupplierReturnsErrorKind::validation);
  // Percent-encoding cannot help with "..", since dots stay as they are and a URL may be
  // normalised to the parent path; it has to be refused outright.
  EXPECT_TRUE(run(client->finalize(QStringLiteral(".."), QStringLiteral("h"), QStringLiteral("u"))).isErr());
  // An empty attachment id would leave the path of the whole attachment list, so a delete must not
  // go out with it.
  EXPECT_TRUE(run(client->deleteAttachment(QStringLiteral("sr_1"), QString())).isErr());
  EXPECT_EQ(server.requestCount(), before);
}

TEST_F(SupplierReturnsClientTest, LifecycleWritesAnsweredAfterTheReceiveTimeOutAreSentOnce) {
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return LoopbackHttpResponse::stalled(); });
  // Each lambda is a coroutine that reaches the fixture through its captured this. The captures
  // live in the lambda object and not in the coroutine frame, so this list has to stay alive until
  // every task has finished.
  const QList<std::pair<const char *, std::function<QCoro::Task<bool>()>>> writes = {
      {"create", [this]() -> QCoro::Task<bool> {
         co_return (co_await client->create(QStringLiteral("sup_1"), QList<SupplierReturnCreateLine>())).isErr();
       }},
      {"finalize", [this]() -> QCoro::Task<bool> {
         co_return (co_await client->finalize(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u"))).isErr();
       }},
      {"credit", [this]() -> QCoro::Task<bool> {
         co_return (co_await client->credit(QStringLiteral("sr_1"), 5, QStringLiteral("h"), QStringLiteral("u"))).isErr();
       }},
      {"reopen", [this]() -> QCoro::Task<bool> {
         co_return (co_await client->reopen(QStringLiteral("sr_1"), QStringLiteral("h"), QStringLiteral("u"))).isErr();
       }},
  };
  for (const auto &[name, write] : writes) {
    // Taken anew for each write, because the server's count keeps growing across the loop.
    const int before = server.requestCount();
    EXPECT_TRUE(runPastTimeouts(write())) << name;
    // Keeps the event loop turning for a while after the failure, so that a delayed second attempt
    // would arrive and be counted. In the good case the condition never holds and the wait runs
    // out.
    processEventsUntil([&] { return server.requestCount() > before + 1; }, 50);
    EXPECT_EQ(server.requestCount(), before + 1) << name << " was sent again";
  }
}

TEST_F(SupplierReturnsClientTest, AnAnswerOfTheWrongKindIsTheCatchAllWithOneCrashLogEntry) {
  // Has to exist before the call, so that the entry written while the answer is being read is
  // captured.
  CrashLogCapture crashes(clock);
  // A numeric supplier_name is not defaulted like the numeric variant_label earlier: it fails the
  // whole answer, and the failure comes back as an error result instead of escaping from the task.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/supplier-returns/returnable-stock"),
               okData(Json{{"suppliers", Json::array({Json{{"supplier_name", 12}}})}}));
  const auto stock = run(client->returnableStock());
  ASSERT_TRUE(stock.isErr());
  EXPECT_EQ(stock.error().typeName(), QStringLiteral("SupplierReturnsUnknownError"));
  EXPECT_TRUE(stock.error().message().startsWith(QStringLiteral("Unexpected answer: ")));
  EXPECT_EQ(crashes.messages().size(), 1);
}

}  // namespace tavro::supplier_returns_client_test
