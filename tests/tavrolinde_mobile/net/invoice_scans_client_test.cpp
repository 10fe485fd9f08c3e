// The invoice scans client against a loopback server: the upload's form, the extract's query and time
// limit, the envelope and status rules of the raw paths, the core errors mapped for get, list and confirm,
// the crash log (a real store, read back) written only for unexpected failures, the readers' defaults,
// the confirm body's keys, and the extraction poll run over this client on the fake clock.
#include "tavrolinde_mobile/src/net/invoice_scans_client.h"

#include "tavrolinde_mobile/src/pos/invoice_scan_math.h"
#include "tavrolinde_mobile/src/pos/invoice_scan_rows.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/purchasing_test_support.h"

namespace tavro::invoice_scans_client_test {

using namespace test::purchasing_support;
using test::LoopbackHttpResponse;
using Q = QList<std::pair<QString, QString>>;
using Kind = InvoiceScanErrorKind;

// Lists the keys in the order the object iterates them, which the confirm body test compares as
// written. The expected lists are not alphabetical (supplier_id before branch_id), so Json has to
// keep insertion order for this to work.
QStringList scanKeysOf(const Json &object) {
  QStringList keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.append(QString::fromStdString(it.key()));
  return keys;
}

class InvoiceScansClientTest : public PurchasingWireFixture {
 protected:
  void SetUp() override {
    PurchasingWireFixture::SetUp();
    client = std::make_shared<InvoiceScansClient>(makeClient());
  }
  InvoiceScanCallResult<QString> upload(std::optional<QString> supplier = std::nullopt) {
    // The 12 counts two escaped bytes and the ten characters of jpeg-bytes, so it must change with
    // the text. The escape \xd8 ends at j because j is no hex digit; text starting with a to f
    // would be swallowed into it.
    return run(client->upload(QByteArray("\xff\xd8jpeg-bytes", 12), QStringLiteral("image/jpeg"), QStringLiteral("challan-1.jpg"),
                              std::move(supplier)));
  }

  CrashLogCapture crashes{clock};
  std::shared_ptr<InvoiceScansClient> client;
};

TEST_F(InvoiceScansClientTest, UploadSendsTheFileThenTheSupplierOnlyWhenGiven) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans"), okData(Json{{"id", "scan_1"}}));
  EXPECT_EQ(upload(QStringLiteral("sup_9")).value(), QStringLiteral("scan_1"));
  (void)upload(QString());
  (void)upload();
  ASSERT_EQ(server.requestCount(), 3);
  const QList<test::FormPart> parts = test::formParts(server.request(0));
  ASSERT_EQ(parts.size(), 2);
  EXPECT_EQ(parts[0].name, QStringLiteral("file"));
  EXPECT_EQ(parts[0].fileName, QStringLiteral("challan-1.jpg"));
  EXPECT_EQ(parts[0].contentType, QByteArray("image/jpeg"));
  EXPECT_EQ(parts[0].data, QByteArray("\xff\xd8jpeg-bytes", 12));
  EXPECT_EQ(parts[1].name, QStringLiteral("supplier_id"));
  EXPECT_EQ(parts[1].data, QByteArray("sup_9"));
  for (int i : {1, 2}) EXPECT_EQ(test::formParts(server.request(i)).size(), 1) << "request " << i;
  EXPECT_TRUE(crashes.messages().isEmpty());
}

// What the raw paths make of each answer, and whether it is worth a crash-log entry.
TEST_F(InvoiceScansClientTest, RawAnswersMapByEnvelopeCodeThenByStatus) {
  // A row with an id expects success, and its kind, code and message are then not compared. The
  // code is compared only for the validation kind, so the transient and unauthorized rows leave it
  // empty. The last number is how many crash-log entries the call must leave.
  struct Row {
    const char *name;
    LoopbackHttpResponse response;
    std::optional<QString> id;
    Kind kind;
    QString code;
    QString message;
    int entries;
  };
  // The body goes before the status: db_unavailable is transient, tenant_suspended on the same 503
  // is validation, and another code on a 500 is validation too. An error given as plain text
  // becomes the code, and the message as well when none is sent. With no refusal in the body the
  // status decides: 401, 502 and 409 give unauthorized, transient and validation. In these rows a
  // status of 500 or above leaves an entry, except with tenant_suspended.
  const std::vector<Row> rows = {
      {"top-level id", LoopbackHttpResponse::json(200, R"({"id":"scan_7"})"), QStringLiteral("scan_7"), Kind::unknown, {}, {}, 0},
      {"empty id", okData(Json{{"id", ""}}), {}, Kind::unknown, {}, QStringLiteral("Upload response missing scan id"), 0},
      {"a list", LoopbackHttpResponse::json(200, R"([{"id":"scan_7"}])"), {}, Kind::unknown, {}, QStringLiteral("Response was not JSON"), 0},
      {"503 db_unavailable", LoopbackHttpResponse::json(503, R"({"ok":false,"error":{"code":"db_unavailable"}})"), {}, Kind::transient, {},
       QStringLiteral("db_unavailable"), 1},
      {"503 tenant_suspended", LoopbackHttpResponse::json(503, R"({"ok":false,"error":{"code":"tenant_suspended","message":"Paused"}})"), {},
       Kind::validation, QStringLiteral("tenant_suspended"), QStringLiteral("Paused"), 0},
      {"500 other code", LoopbackHttpResponse::json(500, R"({"ok":false,"error":{"code":"reader_crashed","message":"Reader died"}})"), {},
       Kind::validation, QStringLiteral("reader_crashed"), QStringLiteral("Reader died"), 1},
      {"error text with message", LoopbackHttpResponse::json(422, R"({"ok":false,"error":"blurry_photo","message":"Too blurry"})"), {},
       Kind::validation, QStringLiteral("blurry_photo"), QStringLiteral("Too blurry"), 0},
      {"error text alone", LoopbackHttpResponse::json(200, R"({"ok":false,"error":"blurry_photo"})"), {}, Kind::validation,
       QStringLiteral("blurry_photo"), QStringLiteral("blurry_photo"), 0},
      {"401 without JSON", LoopbackHttpResponse::text(401, "nope"), {}, Kind::unauthorized, {}, QStringLiteral("Unauthorized"), 0},
      {"502 without JSON", LoopbackHttpResponse::text(502, "<html>"), {}, Kind::transient, {}, QStringLiteral("HTTP 502"), 1},
      {"409 JSON without refusal", LoopbackHttpResponse::json(409, R"({"ok":true})"), {}, Kind::validation, QStringLiteral("http_error"),
       QStringLiteral("HTTP 409"), 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // A new capture per row keeps the count to this row's own entries.
    CrashLogCapture log(clock);
    server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans"), row.response);
    const InvoiceScanCallResult<QString> result = upload();
    if (row.id) {
      ASSERT_TRUE(result.isOk());
      EXPECT_EQ(result.value(), *row.id);
    } else {
      ASSERT_TRUE(result.isErr());
      EXPECT_EQ(result.error().kind(), row.kind);
      EXPECT_EQ(result.error().message(), row.message);
      if (row.kind == Kind::validation) { EXPECT_EQ(result.error().code(), row.code); }
    }
    const QStringList entries = log.messages();
    ASSERT_EQ(entries.size(), row.entries) << entries.join(QStringLiteral(" | ")).toStdString();
    for (const QString &entry : entries) EXPECT_TRUE(entry.contains(QStringLiteral("invoice_scan.upload"))) << entry.toStdString();
  }
}

// The slash in the id has to travel as %2F, or the path would gain a segment. The number 2.0 is
// accepted as page count 2, while the text "2" is a fault in a later test.
TEST_F(InvoiceScansClientTest, ExtractPostsAsyncWithoutABodyAndReadsTheScan) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/scan%2F1/extract"),
               okData(Json{{"id", "scan/1"}, {"status", "extracting"}, {"page_no", 1}, {"page_count", 2.0}}));
  const InvoiceScanCallResult<InvoiceScanDetailDto> result = run(client->extract(QStringLiteral("scan/1")));
  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().status, QStringLiteral("extracting"));
  EXPECT_EQ(result.value().pageCount, 2);
  ASSERT_EQ(server.requestCount(), 1);
  EXPECT_EQ(server.request(0).query.queryItems(), (Q{{"async", "1"}}));
  EXPECT_TRUE(server.request(0).body.isEmpty());
}

// It is the not_found code in the body, not the 404, that makes a not-found error. A 404 without
// that body becomes a validation error with http_error, so a path the server does not know is not
// mistaken for a scan that is gone.
TEST_F(InvoiceScansClientTest, ExtractNotFoundByCodeAndOtherwiseByStatus) {
  const QString path = QStringLiteral("/api/invoice-scans/scan_1/extract");
  server.route(QStringLiteral("POST"), path, LoopbackHttpResponse::json(404, R"({"ok":false,"error":{"code":"not_found","message":"Scan gone"}})"));
  InvoiceScanCallResult<InvoiceScanDetailDto> result = run(client->extract(QStringLiteral("scan_1")));
  EXPECT_EQ(result.error(), InvoiceScanError::notFound(QStringLiteral("Scan gone")));
  EXPECT_EQ(result.error().typeName(), QStringLiteral("InvoiceScanNotFoundError"));
  server.route(QStringLiteral("POST"), path, LoopbackHttpResponse::text(404, "Not Found"));
  result = run(client->extract(QStringLiteral("scan_1")));
  EXPECT_EQ(result.error(), InvoiceScanError::validation(QStringLiteral("http_error"), QStringLiteral("HTTP 404")));
  EXPECT_TRUE(crashes.messages().isEmpty());
}

TEST_F(InvoiceScansClientTest, ExtractStalledPastFifteenSecondsTimesOutOnce) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/scan_1/extract"), LoopbackHttpResponse::stalled());
  const qint64 startedMicros = clock.nowMicros();
  const InvoiceScanCallResult<InvoiceScanDetailDto> result = runPastTimeouts(client->extract(QStringLiteral("scan_1")));
  EXPECT_EQ(result.error(), InvoiceScanError::transient(QStringLiteral("Request timed out")));
  // Whole-second division turns anything from 15 up to just under 16 into 15. The 8-second limit
  // would give 8 here, and a second attempt of the same length would about double the figure.
  EXPECT_EQ((clock.nowMicros() - startedMicros) / 1'000'000, 15) << "15 s to receive, not the connection's 8";
  EXPECT_EQ(server.requestCount(), 1) << "never tried again";
  const QStringList entries = crashes.messages();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_TRUE(entries[0].contains(QStringLiteral("timed out"))) << entries[0].toStdString();
  EXPECT_TRUE(entries[0].contains(QStringLiteral("invoice_scan.extract")));
}

TEST_F(InvoiceScansClientTest, AMalformedExtractAnswerIsAnUnknownErrorWithOneEntry) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/scan_1/extract"),
               okData(Json{{"id", "scan_1"}, {"page_count", "2"}}));
  const InvoiceScanCallResult<InvoiceScanDetailDto> result = run(client->extract(QStringLiteral("scan_1")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().kind(), Kind::unknown);
  EXPECT_TRUE(result.error().message().startsWith(QStringLiteral("Extract failed: "))) << result.error().message().toStdString();
  const QStringList entries = crashes.messages();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_TRUE(entries[0].contains(QStringLiteral("invoice_scan.extract")));
}

// The item that is not an object is skipped, and the one with only an id reads as pending. The
// has_more flag does not lead to a second page: this route would answer it with the same items,
// and the list would be longer than two.
TEST_F(InvoiceScansClientTest, ListAsksForTheFirstFiftyAndReadsTheItems) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans"),
               okData(Json{{"items", Json::array({Json{{"id", "scan_2"}, {"goods_receipt_id", "grn_4"}, {"status", "confirmed"},
                                                        {"created_at", 1'797'000'000.7}},
                                                   Json{{"id", "scan_1"}}, "not an object"})},
                           {"has_more", true}}));
  const InvoiceScanCallResult<QList<InvoiceScanSummaryDto>> result = run(client->list());
  ASSERT_TRUE(result.isOk());
  ASSERT_EQ(result.value().size(), 2);
  EXPECT_EQ(result.value()[0].goodsReceiptId, QStringLiteral("grn_4"));
  EXPECT_EQ(result.value()[0].createdAt, 1'797'000'000);
  EXPECT_EQ(result.value()[1].status, QStringLiteral("pending"));
  EXPECT_EQ(server.request(0).query.queryItems(), (Q{{"page", "1"}, {"limit", "50"}}));
}

// A malformed answer on the JSON paths is an error the review can show, not an exception it never sees.
TEST_F(InvoiceScansClientTest, AMalformedGetAnswerIsReturnedAndLoggedOnce) {
  // One quantity given as the word ten spoils the whole scan: the answer is refused, not read
  // without that line.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/scan_1"),
               okData(Json{{"id", "scan_1"}, {"lines", Json::array({Json{{"name", "Napa"}, {"qty", "ten"}}})}}));
  const InvoiceScanCallResult<InvoiceScanDetailDto> result = run(client->get(QStringLiteral("scan_1")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().kind(), Kind::unknown);
  EXPECT_TRUE(result.error().message().startsWith(QStringLiteral("Unexpected answer: "))) << result.error().message().toStdString();
  const QStringList entries = crashes.messages();
  ASSERT_EQ(entries.size(), 1);
  EXPECT_TRUE(entries[0].contains(QStringLiteral("invoice_scan.get")));
}

TEST_F(InvoiceScansClientTest, ARefusedConfirmKeepsItsDetailsForTheCartonPass) {
  // The details object sits beside error in the envelope, not inside it, and is kept whole,
  // including the extra key that the lot hint has no need of.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/scan_1/confirm"),
               LoopbackHttpResponse::json(409, R"({"ok":false,"error":{"code":"batch_expiry_mismatch","message":"Batch B7 has another expiry"},
                 "details":{"line_index":1,"batch_no":"B7","existing_expiry_date":1830297600,"extra":[1,2]}})"));
  InvoiceConfirmBody body;
  body.supplierId = QStringLiteral("sup_1");
  body.branchId = QStringLiteral("br_1");
  const InvoiceScanCallResult<InvoiceConfirmResult> result = run(client->confirm(QStringLiteral("scan_1"), body));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().code(), QStringLiteral("batch_expiry_mismatch"));
  EXPECT_EQ(result.error().details(),
            (Json{{"line_index", 1}, {"batch_no", "B7"}, {"existing_expiry_date", 1830297600}, {"extra", Json::array({1, 2})}}));
  // The hint turns line_index 1, counted from 0, into the key of the second row. The expiry
  // 1830297600 divided by 86400 is 21184 days after 1 January 1970, which is 1 January 2028 in
  // UTC.
  QList<InvoiceScanGridRow> rows(3);
  for (int i = 0; i < 3; ++i) rows[i].rowKey = QStringLiteral("row-%1").arg(i);
  EXPECT_EQ(invoiceScanLotHint(result.error(), rows), (InvoiceScanLotHint{QStringLiteral("row-1"), QDate(2028, 1, 1)}));
  // With one row left, index 1 points past the end, and the hint must come back empty instead of
  // reading outside the list.
  EXPECT_FALSE(invoiceScanLotHint(result.error(), rows.mid(0, 1))) << "an index outside the rows names no line";
  EXPECT_TRUE(crashes.messages().isEmpty());
}

// A confirm whose answer was lost must not be sent again: a second draft receipt would be made.
TEST_F(InvoiceScansClientTest, AConfirmAnsweredTooLateIsSentOnce) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/scan_1/confirm"), LoopbackHttpResponse::stalled());
  const InvoiceScanCallResult<InvoiceConfirmResult> result = runPastTimeouts(client->confirm(QStringLiteral("scan_1"), InvoiceConfirmBody{}));
  ASSERT_TRUE(result.isErr());
  // A transient error does not mean that the client tries again: unlike the IMEI checkout, which
  // is resent under its key, a confirm goes out a single time.
  EXPECT_TRUE(result.error().isTransient());
  processEventsUntil([&] { return server.requestCount() > 1; }, 100);
  EXPECT_EQ(server.requestCount(), 1);
  EXPECT_EQ(crashes.messages().size(), 1) << "a time-out is unexpected";
}

TEST_F(InvoiceScansClientTest, CoreErrorsMapByTheirExactClass) {
  struct Row {
    AuthApiError error;
    Kind kind;
    int entries;
  };
  // The class decides the kind: a server error is transient even with tenant_suspended, which the
  // raw paths above treat as validation, and here that code only spares the log entry. The
  // not_found code is the exception, turning a validation error into not found. A cancelled call
  // is transient but leaves no entry, unlike a time-out or a network failure.
  const std::vector<Row> rows = {
      {AuthApiError::validation(QStringLiteral("not_found"), QStringLiteral("gone")), Kind::notFound, 0},
      {AuthApiError::validation(QStringLiteral("weak_photo"), QStringLiteral("blur"), Json{{"x", 1}}), Kind::validation, 0},
      {AuthApiError::server(500, std::nullopt, QStringLiteral("HTTP 500")), Kind::transient, 1},
      {AuthApiError::server(503, QStringLiteral("tenant_suspended"), QStringLiteral("Paused")), Kind::transient, 0},
      {AuthApiError::unauthorized(QStringLiteral("expired")), Kind::unauthorized, 0},
      {AuthApiError::timeout(QStringLiteral("slow")), Kind::transient, 1},
      {AuthApiError::network(QStringLiteral("offline")), Kind::transient, 1},
      {AuthApiError::cancelled(QStringLiteral("cancelled")), Kind::transient, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.error.typeName().toStdString());
    CrashLogCapture log(clock);
    const InvoiceScanError mapped = mapInvoiceScanApiError(row.error, QStringLiteral("list"));
    EXPECT_EQ(mapped.kind(), row.kind);
    EXPECT_EQ(mapped.message(), row.error.message());
    if (row.kind == Kind::validation) {
      EXPECT_EQ(mapped.code(), row.error.code());
      EXPECT_EQ(mapped.details(), row.error.details());
    }
    EXPECT_EQ(log.messages().size(), row.entries);
  }
}

// The extraction poll over this client: every 3 s, a transient answer ignored, any other error returned.
class InvoiceScanPollTest : public InvoiceScansClientTest {
 protected:
  // Runs extractAndAwait over this client and drives the fake clock by hand. Each pass lets the
  // real loopback traffic settle, then jumps to the next timer, until the poll has a result.
  InvoiceScanResult poll() {
    const InvoiceScanCall start = [this]() { return client->extract(QStringLiteral("scan_1")); };
    const InvoiceScanCall fetch = [this]() { return client->get(QStringLiteral("scan_1")); };
    Running<InvoiceScanResult> running = startTask(extractAndAwait(start, fetch, timers, clock));
    // The cap of 200 steps ends a poll that would otherwise go on for ever; the longest one here
    // makes 30 polls.
    for (int step = 0; step < 200 && !running.done(); ++step) {
      // Steps over the poll waits and the API client's back-offs, never over a request's own time-outs.
      processEventsUntil([&] {
        // The 3'000'000 microseconds are the poll's own wait, and the comparison includes it. A
        // request in flight has a limit of 8 or 15 seconds, further off than that, so the loop
        // then waits for the answer instead of timing it out.
        const std::optional<qint64> due = timers.nextDueMicros();
        return running.done() || (due && *due - clock.nowMicros() <= 3'000'000);
      });
      if (running.done()) break;
      // Moves exactly to the next due time, not by a fixed step, so no timer is overshot and the
      // polls keep their 3-second spacing. advance takes a span, hence the difference from now.
      if (const std::optional<qint64> due = timers.nextDueMicros()) timers.advance(std::chrono::microseconds(*due - clock.nowMicros()));
    }
    // A GoogleTest ASSERT cannot be used in a function that returns a value, so a poll that hangs
    // is reported by throwing.
    if (!running.done()) throw std::runtime_error("the poll did not finish");
    return running.value();
  }
  // Gives the fake-clock second at which each GET arrived, counted from the first request, which
  // is the extract. It pairs arrivalsMicros with the server's requests by index, so both must
  // cover the same requests, which no longer holds once a test clears the arrivals.
  std::vector<qint64> getTimesSeconds() const {
    std::vector<qint64> seconds;
    for (int i = 0; i < server.requestCount(); ++i) {
      if (server.request(i).method == "GET") seconds.push_back((arrivalsMicros[size_t(i)] - arrivalsMicros[0]) / 1'000'000);
    }
    return seconds;
  }
};

TEST_F(InvoiceScanPollTest, PollsEveryThreeSecondsPastATransientAnswer) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/scan_1/extract"), okData(Json{{"id", "scan_1"}, {"status", "pending"}}));
  // Five answers serve three polls. The first, at 3 s, says extracting; the second, at 6 s, uses
  // up the three 503 answers in its own retries and ends transient, which the poll ignores; the
  // third, at 9 s, gets the finished scan.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/scan_1"),
                 QList<LoopbackHttpResponse>{okData(Json{{"status", "extracting"}}), LoopbackHttpResponse::text(503, "down"),
                                             LoopbackHttpResponse::text(503, "down"), LoopbackHttpResponse::text(503, "down"),
                                             okData(Json{{"status", "extracted"}, {"lines", Json::array({Json{{"name", "Napa"}}})}})});
  const InvoiceScanResult result = poll();
  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().status, QStringLiteral("extracted"));
  EXPECT_FALSE(result.value().failed());
  // The outage took its three attempts inside the second poll.
  EXPECT_EQ(getTimesSeconds(), (std::vector<qint64>{3, 6, 6, 6, 9}));
}

TEST_F(InvoiceScanPollTest, StopsAtANotFoundAndGivesUpAfterNinetySeconds) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/invoice-scans/scan_1/extract"), okData(Json{{"id", "scan_1"}, {"status", "pending"}}));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/scan_1"),
                 QList<LoopbackHttpResponse>{okData(Json{{"status", "extracting"}}),
                                             LoopbackHttpResponse::json(404, R"({"ok":false,"error":{"code":"not_found","message":"gone"}})")});
  InvoiceScanResult result = poll();
  EXPECT_EQ(result.error(), InvoiceScanError::notFound(QStringLiteral("gone")));

  server.route(QStringLiteral("GET"), QStringLiteral("/api/invoice-scans/scan_1"), okData(Json{{"status", "extracting"}}));
  arrivalsMicros.clear();
  const int before = server.requestCount();
  result = poll();
  // Giving up is a success holding the last scan, not an error, so the caller has to look at the
  // status to tell it from a finished one.
  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(result.value().status, QStringLiteral("extracting")) << "the last answer it had";
  // 90 seconds at one poll every 3 gives 30 GETs, and the extract's POST makes 31. Requests from
  // the first run are subtracted because the server counts across both.
  EXPECT_EQ(server.requestCount() - before, 31) << "the extract and 30 polls";
}

// --- The readers and the confirm body -------------------------------------------------------------------------

TEST(InvoiceScanDto, ReadersTakeTheirDefaults) {
  // failed() has two causes: the status failed, even when lines came with it, and the absence of
  // lines, even when the status is extracted.
  const InvoiceScanDetailDto failedWithLines =
      InvoiceScanDetailDto::fromJson(Json{{"status", "failed"}, {"lines", Json::array({Json{{"name", "Napa"}}})}});
  EXPECT_TRUE(failedWithLines.failed());
  EXPECT_TRUE(InvoiceScanDetailDto::fromJson(Json{{"status", "extracted"}}).failed()) << "no lines";
  // No status is given, and a detail then reads as extracted, where a summary reads as pending.
  // The number among the lines is skipped, a header that is text counts as no header, and the text
  // "true" does not set partial.
  const InvoiceScanDetailDto plain = InvoiceScanDetailDto::fromJson(
      Json{{"lines", Json::array({Json{{"name", "Napa"}}, 7})}, {"header", "net 100"}, {"partial", "true"}});
  EXPECT_EQ(plain.status, QStringLiteral("extracted"));
  EXPECT_EQ(plain.lines.size(), 1);
  EXPECT_FALSE(plain.netPayableMinor);
  EXPECT_FALSE(plain.partial);
  EXPECT_EQ(InvoiceScanDetailDto::fromJson(Json{{"header", {{"net_payable_minor", 123456}}}, {"partial", true}}).netPayableMinor, 123456);
  EXPECT_EQ(InvoiceScanSummaryDto::fromJson(Json::object()).status, QStringLiteral("pending"));

  // Preselect holds only when there is a best match to adopt, so the true sent here reads as
  // false. A candidate without a confidence gets 0, and the text among the candidates is skipped.
  const InvoiceExtractLineDto noBest = InvoiceExtractLineDto::fromJson(
      Json{{"match", {{"preselect", true}, {"candidates", Json::array({Json{{"product_id", "p1"}, {"name", "Napa"}}, "p2"})}}}});
  EXPECT_FALSE(noBest.preselect) << "nothing to adopt";
  ASSERT_EQ(noBest.candidates.size(), 1);
  EXPECT_EQ(noBest.candidates[0].confidence, 0);
  const InvoiceExtractLineDto adopted = InvoiceExtractLineDto::fromJson(
      Json{{"expiry_printed", true}, {"match", {{"preselect", true}, {"margin", 0.125}, {"best", {{"product_id", "p1"}, {"confidence", 0.93}}}}}});
  EXPECT_TRUE(adopted.preselect);
  EXPECT_TRUE(adopted.expiryPrinted);
  EXPECT_EQ(adopted.margin, 0.125);
  EXPECT_EQ(adopted.best->confidence, 0.93);
  const InvoiceExtractLineDto textMatch = InvoiceExtractLineDto::fromJson(Json{{"match", "p1"}});
  EXPECT_TRUE(textMatch.candidates.isEmpty());
  EXPECT_FALSE(textMatch.best);
  EXPECT_FALSE(textMatch.margin);
}

// A match or header given as text is read as missing, but a name, quantity or amount of the wrong
// kind throws. That keeps a bad figure from turning into a silent 0, and the calls above turn such
// a fault into an unknown error.
TEST(InvoiceScanDto, AValueOfTheWrongKindIsAFault) {
  // The text "3" is refused as a quantity though it could be converted, unlike the IMEI prices,
  // which accept "1500".
  for (const Json &bad : {Json{{"name", 5}}, Json{{"qty", "3"}}, Json{{"line_total_minor", "100"}},
                          Json{{"match", {{"best", {{"confidence", "high"}}}}}}, Json{{"match", {{"margin", "0.1"}}}}}) {
    EXPECT_THROW(InvoiceExtractLineDto::fromJson(bad), WireFieldTypeError) << dumpJson(bad).toStdString();
  }
  EXPECT_THROW(InvoiceScanDetailDto::fromJson(Json{{"invoice_date", 20261214}}), WireFieldTypeError) << "read for its type only";
  EXPECT_THROW(InvoiceConfirmResult::fromJson(Json{{"total_minor", "10"}}), WireFieldTypeError);
}

TEST(InvoiceScanDto, TheConfirmBodyWritesItsKeysInOrderAndOnlyWhenTheyCount) {
  InvoiceConfirmLine line;
  line.productId = QStringLiteral("p1");
  line.batchNo = QStringLiteral("B7");
  // This is 1 January 2100 in UTC, 47482 days of 86400 seconds. It is above 2147483647, so a
  // signed 32-bit field could not hold it.
  line.expiryDate = 4'102'444'800;
  line.qtyReceived = 30;
  line.unitCostMinor = 5400;
  line.vatMinor = 0;
  InvoiceConfirmBody body;
  body.supplierId = QStringLiteral("sup_1");
  body.branchId = QStringLiteral("br_1");
  body.lines = {line};
  // A VAT of 0 on the body is left out, as the expected keys show, while the line's VAT of 0 above
  // is sent, so the two zeros must not be treated alike.
  body.vatMinor = 0;
  body.discountMinor = 150;
  struct Row {
    std::optional<QString> number;
    std::optional<qint64> amount;
    QStringList keys;
  };
  const QStringList base{"supplier_id", "branch_id", "lines"};
  // The discount of 150 is in all four rows. invoice_no and invoice_amount_minor go together and
  // need both a number and an amount: the first row has an amount of 0, the last two have no
  // number or an empty one, and each goes without the pair. For supplier_invoice_no the number
  // alone is enough.
  for (const Row &row : {Row{QStringLiteral("INV-9"), 0, base + QStringList{"supplier_invoice_no", "discount_minor"}},
                         Row{QStringLiteral("INV-9"), 250000,
                             base + QStringList{"supplier_invoice_no", "discount_minor", "invoice_no", "invoice_amount_minor"}},
                         Row{std::nullopt, 250000, base + QStringList{"discount_minor"}},
                         Row{QString(), 250000, base + QStringList{"discount_minor"}}}) {
    body.supplierInvoiceNo = row.number;
    body.invoiceAmountMinor = row.amount;
    const Json json = body.toJson();
    EXPECT_EQ(scanKeysOf(json), row.keys) << dumpJson(json).toStdString();
    // The body is given no separate value for this key; it repeats the supplier's invoice number.
    if (json.contains("invoice_no")) {
      EXPECT_EQ(json["invoice_no"], "INV-9");
    }
  }
  const Json wireLine = body.toJson()["lines"][0];
  EXPECT_EQ(scanKeysOf(wireLine), (QStringList{"product_id", "batch_no", "expiry_date", "qty_received", "unit_cost_minor", "vat_minor"}));
  EXPECT_EQ(wireLine["vat_minor"], 0) << "a line's VAT of 0 is still sent";
}

}  // namespace tavro::invoice_scans_client_test
