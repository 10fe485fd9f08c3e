// The prescription reading client against a loopback server: its own envelope reading, the mapping of
// codes, statuses and transport failures, the loose readers, the list of summaries and the 45-second wait.
#include "tavrolinde_mobile/src/net/rx_ocr_client.h"

#include "tests/tavrolinde_mobile/net/timed_api_fixture.h"

namespace tavro::test::api_client_support {
namespace {

// Each refusal is checked as a kind of error, with a message and sometimes a code, because the
// client turns every failed call here into one error value. The helper read() queues a single
// answer and runs a new client against it, so a test can call it repeatedly without leftovers from
// the call before. The time-out tests instead start a call and move the fixture's timers by hand,
// so no test has to wait for real.
class RxOcrClientTest : public TimedApiClientFixture {
 protected:
  const QString runPath = QStringLiteral("/api/prescriptions/rx_9/ocr");
  // The id is passed with spaces around it while the answer is queued under the trimmed path, so
  // each use also depends on the trimming. The temporary client lives until the whole return
  // expression ends, which covers the run of its task.
  Result<OcrResult, RxOcrError> read(const LoopbackHttpResponse &response) {
    server.enqueue(QStringLiteral("POST"), runPath, response);
    return run(RxOcrClient(makeClient()).run(QStringLiteral("  rx_9 ")));
  }
};

TEST_F(RxOcrClientTest, ABlankIdIsRefusedUnsent) {
  // The spaces are trimmed away before the check, so this id counts as missing and no request goes
  // out.
  const Result<OcrResult, RxOcrError> result = run(RxOcrClient(makeClient()).run(QStringLiteral("   ")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("RxOcrNoImage"));
  EXPECT_EQ(result.error().message, QStringLiteral("Missing prescription id"));
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(RxOcrClientTest, RefusalsMapByCodeAndStatus) {
  // Here the error is a bare text and not an object: the text becomes the code, and the message
  // falls back to "Request failed".
  const Json aiErrorString = Json::object({{"ok", false}, {"error", "ai_error"}});
  // The rows fix which sign wins. A 401 means unauthorized even when the code says ai_unavailable,
  // and a known code is obeyed even under status 200. An unknown code becomes a server error that
  // keeps the code. Without a JSON body the status is used, so a 500 reads "HTTP 500".
  struct Case {
    const char *what;
    LoopbackHttpResponse response;
    const char *type;
    // Null where the text comes from the transport: the message then only has to be non-empty.
    const char *message;
    // Empty means the code is not checked, not that it has to be empty.
    const char *code;
  } cases[] = {
      {"too large", errorCode(200, "image_too_large", "Image over 10 MB"), "RxOcrImageTooLarge", "Image over 10 MB", ""},
      {"error as a string", LoopbackHttpResponse::json(200, aiErrorString), "RxOcrAiFailed", "Request failed", "ai_error"},
      {"401 whatever the code", errorCode(401, "ai_unavailable", "Sign in"), "RxOcrUnauthorized", "Sign in", ""},
      {"503 unavailable", errorCode(503, "ai_unavailable", "Reader off"), "RxOcrAiUnavailable", "Reader off", ""},
      {"500 not JSON", LoopbackHttpResponse::text(500, "<html>oops</html>"), "RxOcrServerError", "HTTP 500", ""},
      {"2xx not JSON", LoopbackHttpResponse::text(200, "fine"), "RxOcrServerError", "Response was not JSON", ""},
      {"not found", errorCode(404, "not_found", "No such prescription"), "RxOcrNoImage", "No such prescription", ""},
      {"session code", errorCode(200, "session_expired", "Expired"), "RxOcrUnauthorized", "Expired", ""},
      {"unknown code", errorCode(422, "weird", "Odd"), "RxOcrServerError", "Odd", "weird"},
      {"dropped", LoopbackHttpResponse::connectionReset(), "RxOcrNetworkError", nullptr, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    const Result<OcrResult, RxOcrError> result = read(c.response);
    ASSERT_TRUE(result.isErr());
    EXPECT_EQ(result.error().typeName(), QLatin1String(c.type));
    if (c.message) {
      EXPECT_EQ(result.error().message, QString::fromUtf8(c.message));
    } else {
      EXPECT_FALSE(result.error().message.isEmpty());
    }
    if (*c.code) {
      EXPECT_EQ(result.error().code, QLatin1String(c.code));
    }
  }
  // Ten rows, ten requests: a retry, even after the dropped connection, would raise the count.
  EXPECT_EQ(server.requestsTo(QStringLiteral("POST"), runPath).size(), int(std::size(cases))) << "nothing is retried";
}

TEST_F(RxOcrClientTest, ALineIsReadLoosely) {
  // Numbers and booleans in text fields become their text, so 500 reads as "500" and true as
  // "true", while an empty name_guess reads as none. A price of 2.9 is cut to 2, and the candidate
  // that is a bare 3 is dropped.
  const Json line = Json::object({{"raw_text", "Napa 500 1+0+1"},
                                  {"name_guess", ""},
                                  {"strength", 500},
                                  {"form", true},
                                  {"qty_guess", "2"},
                                  {"candidates", Json::array({Json::object({{"product_id", "p1"}, {"name", "Napa"}, {"mrp_minor", 2.9}}), 3})}});
  // A null assistive_only reads as true. Of the four lines the text "x" is dropped, which leaves
  // three and moves the later ones up by one.
  const Json body = Json::object({{"id", "rx_9"}, {"assistive_only", nullptr}, {"doctor_name", 42},
                                  {"lines", Json::array({line, "x", Json::object({{"qty_guess", 2.9}}), Json::object({{"qty_guess", "two"}})})}});
  // No "data": the body itself holds the reading.
  const Result<OcrResult, RxOcrError> result = read(LoopbackHttpResponse::json(200, body));
  ASSERT_TRUE(result.isOk());
  const OcrResult &ocr = result.value();
  EXPECT_EQ(ocr.id, QStringLiteral("rx_9"));
  EXPECT_TRUE(ocr.assistiveOnly);
  EXPECT_EQ(ocr.doctorName, QStringLiteral("42"));
  ASSERT_EQ(ocr.lines.size(), 3);
  EXPECT_EQ(ocr.lines[0].nameGuess, std::nullopt);
  EXPECT_EQ(ocr.lines[0].strength, QStringLiteral("500"));
  EXPECT_EQ(ocr.lines[0].form, QStringLiteral("true"));
  EXPECT_EQ(ocr.lines[0].qtyGuess, 2);
  ASSERT_EQ(ocr.lines[0].candidates.size(), 1);
  EXPECT_EQ(ocr.lines[0].candidates[0].mrpMinor, 2);
  EXPECT_EQ(ocr.lines[1].qtyGuess, 2);
  // "two" is no number, so the quantity stays empty while the line itself is kept.
  EXPECT_EQ(ocr.lines[2].qtyGuess, std::nullopt);
  EXPECT_EQ(server.request(0).path, QStringLiteral("/api/prescriptions/rx_9/ocr")) << "the id is sent trimmed";
  EXPECT_TRUE(server.request(0).body.isEmpty());

  // Only an explicit false among these answers turns the flag off. This reading also arrives under
  // "data", unlike the one above.
  const Result<OcrResult, RxOcrError> notAssistive = read(okData(Json::object({{"assistive_only", false}})));
  EXPECT_FALSE(notAssistive.value().assistiveOnly);
}

TEST_F(RxOcrClientTest, TheListDropsSummariesWithoutAnIdAndAsksForOnePageOfThirty) {
  // The entry without an id and the bare 7 are dropped, which leaves two. A created_at of 0 reads
  // as no date, not as 1970, and the numeric phone becomes text.
  const Json items = Json::array({Json::object({{"id", "rx_1"}, {"status", "pending_review"}, {"created_at", 1748566800}}),
                                  Json::object({{"status", "validated"}}), 7,
                                  Json::object({{"id", "rx_2"}, {"created_at", 0}, {"customer_phone", 1711}})});
  server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), okData(Json::object({{"items", items}})));
  const Result<QList<ServerPrescriptionSummary>, RxOcrError> list = run(RxOcrClient(makeClient()).listServerPrescriptions());
  ASSERT_TRUE(list.isOk());
  ASSERT_EQ(list.value().size(), 2);
  EXPECT_EQ(list.value()[0].createdAt, QDateTime::fromSecsSinceEpoch(1748566800, Qt::UTC));
  EXPECT_EQ(list.value()[1].createdAt, std::nullopt);
  EXPECT_EQ(list.value()[1].customerPhone, QStringLiteral("1711"));
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(server.request(0).query.queryItemValue(QStringLiteral("limit")), QStringLiteral("30"));
}

TEST_F(RxOcrClientTest, ShortIdsTakeTheTailAfterTheLastUnderscore) {
  // At most eight characters are shown: the tail "01HZX9ABCDEFG" has thirteen and keeps its last
  // eight. When nothing follows the underscore, the last eight of the whole id are used, so
  // "prescription_" gives "ription_".
  const std::pair<const char *, const char *> cases[] = {
      {"abc12345", "abc12345"}, {"rx_01HZX9ABCDEFG", "9ABCDEFG"}, {"rx_ab", "ab"}, {"prescription_", "ription_"}, {"", ""}};
  for (const auto &[id, shown] : cases) {
    ServerPrescriptionSummary summary;
    summary.id = QLatin1String(id);
    EXPECT_EQ(summary.shortId(), QLatin1String(shown)) << id;
  }
}

TEST_F(RxOcrClientTest, AReadingMayTakeFortyFiveSecondsThenTimesOutAsAnAiFailure) {
  server.route(QStringLiteral("POST"), runPath, LoopbackHttpResponse::stalled());
  RxOcrClient client(makeClient());
  // The task is started and not run to its end, so that the timers can be moved while it is still
  // pending.
  Running<Result<OcrResult, RxOcrError>> running = startTask(client.run(QStringLiteral("rx_9")));
  // The request has to have arrived before the timers move, or the 44 seconds might pass before
  // the client's wait has begun.
  ASSERT_TRUE(server.waitForRequests(1));
  timers.advance(std::chrono::seconds(44));
  // This gives an early time-out the chance to show itself before the check that the call is still
  // pending.
  processEventsUntil([&] { return running.done(); }, 100);
  EXPECT_FALSE(running.done()) << "still waiting at 44 s";
  // 44 and 2 make 46 seconds, just past the limit of 45.
  timers.advance(std::chrono::seconds(2));
  ASSERT_TRUE(processEventsUntil([&] { return running.done(); }));
  ASSERT_TRUE(running.value().isErr());
  EXPECT_EQ(running.value().error().typeName(), QStringLiteral("RxOcrAiFailed"));
  EXPECT_EQ(running.value().error().code, QStringLiteral("ai_timeout"));
  EXPECT_EQ(running.value().error().message, QString::fromUtf8("The AI read timed out — try again"));
  // The count is still one, so the time-out did not lead to a second reading.
  EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(RxOcrClientTest, TheListsTimeOutIsAnAiFailureToo) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"), LoopbackHttpResponse::stalled());
  const auto result = runPastTimeouts(RxOcrClient(makeClient()).listServerPrescriptions(), 1);
  // The result is tested for being there before its error is looked at.
  ASSERT_TRUE(result && result->isErr());
  EXPECT_EQ(result->error().typeName(), QStringLiteral("RxOcrAiFailed"));
}

}  // namespace
}  // namespace tavro::test::api_client_support
