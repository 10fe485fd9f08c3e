// What a call gives for each kind of answer: the envelope of 2xx answers and the mapping of error statuses.
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include "tavrolinde_mobile/src/util/user_agent.h"
#include "tavrolinde_shared/src/utils/json_depth.h"
#include "tests/support/deep_nesting.h"

namespace tavro::test::api_client_support {
namespace envelope_test {

using Response = LoopbackHttpResponse;

struct EnvelopeCase {
  // Names the case in failures and also ends its request path, so it must be unique within a list
  // and use plain path characters.
  const char *name;
  Response response;
  ApiResult expected;
};

// The status is 500 whatever the server really sent: a 200 or 204 whose body can't be read is
// treated as the server's failure.
AuthApiError notJson() { return AuthApiError::server(500, std::nullopt, QStringLiteral("Response was not JSON")); }

// For literals known to parse: the result is taken without looking at an error.
Json js(const char *text) { return parseJson(std::string_view(text)).value(); }

// Builds an object from key and value pairs in order; a key given twice keeps its last value.
Json object(std::initializer_list<std::pair<const char *, Json>> fields) {
  Json out = Json::object();
  for (const auto &[key, value] : fields) out[key] = value;
  return out;
}

class ApiEnvelopeTest : public ApiClientFixture {
 protected:
  void expectCases(const std::vector<EnvelopeCase> &cases) {
    // The signed-out client: a 401 here has no session to end.
    const auto client = makeClient(QString());
    for (const EnvelopeCase &c : cases) {
      SCOPED_TRACE(c.name);
      // A path for each case keeps the answers apart, although one client and one server handle
      // the whole list.
      const QString path = QStringLiteral("/api/case/") + QString::fromLatin1(c.name);
      server.route("GET", path, c.response);
      ApiCallOptions options;
      // With retries off, an error status is judged from its single answer, which keeps cases such
      // as the 500 and 503 ones to one request.
      options.retry = false;
      const ApiResult result = run(client->getJson(path, options));
      // A mismatch here is reported but doesn't stop the list. Both branches below are then
      // skipped, as there is no value or error common to both sides to compare.
      EXPECT_EQ(result.isOk(), c.expected.isOk());
      if (result.isOk() && c.expected.isOk()) {
        EXPECT_EQ(dumpJson(result.value()).toStdString(), dumpJson(c.expected.value()).toStdString());
      } else if (result.isErr() && c.expected.isErr()) {
        EXPECT_EQ(result.error().typeName().toStdString(), c.expected.error().typeName().toStdString());
        EXPECT_EQ(result.error().message().toStdString(), c.expected.error().message().toStdString());
        EXPECT_EQ(result.error().code(), c.expected.error().code());
        EXPECT_EQ(result.error().status(), c.expected.error().status());
        // Details are optional, so "none" stands for their absence. It can't be mistaken for
        // dumped details, which are JSON objects in these cases and start with a brace.
        EXPECT_EQ(result.error().details() ? dumpJson(*result.error().details()).toStdString() : "none",
                  c.expected.error().details() ? dumpJson(*c.expected.error().details()).toStdString() : "none");
      }
    }
  }
};

TEST_F(ApiEnvelopeTest, SuccessStatusesReadTheEnvelope) {
  // Used both inside "data" and as the expected result, which shows that a data object is handed
  // out without its envelope.
  const Json items = object({{"items", Json::array({1, 2})}});
  // A data object is unwrapped, but a list, or an answer without data, gives the whole envelope,
  // so the caller still gets an object. Only the boolean false in "ok" is a refusal; "false" and 0
  // are not. A refusal's message comes from the error object, then the top level, then the code,
  // and a missing code is "unknown". Session codes become an unauthorized error even on a 200.
  // Details are kept if they are an object, so [2] is dropped.
  expectCases({
      {"data_object", Response::json(200, object({{"ok", true}, {"data", items}})), Ok(items)},
      {"data_list", Response::json(200, R"({"ok":true,"data":[1,2]})"), Ok(js(R"({"ok":true,"data":[1,2]})"))},
      {"no_ok_field", Response::json(201, object({{"data", items}})), Ok(items)},
      {"no_data", Response::json(200, R"({"count":3})"), Ok(js(R"({"count":3})"))},
      {"ok_text_false_is_not_a_refusal", Response::json(200, object({{"ok", "false"}, {"data", items}})), Ok(items)},
      {"ok_zero_is_not_a_refusal", Response::json(200, object({{"ok", 0}, {"data", items}})), Ok(items)},
      {"refusal_text", Response::json(200, R"({"ok":false,"error":"forbidden"})"),
       Err(AuthApiError::validation(QStringLiteral("forbidden"), QStringLiteral("forbidden")))},
      {"refusal_text_top_message", Response::json(200, R"({"ok":false,"error":"forbidden","message":"Not yours"})"),
       Err(AuthApiError::validation(QStringLiteral("forbidden"), QStringLiteral("Not yours")))},
      {"refusal_session_code", Response::json(200, R"({"ok":false,"error":{"code":"session_expired","message":"Again"}})"),
       Err(AuthApiError::unauthorized(QStringLiteral("Again")))},
      {"refusal_object_without_code", Response::json(200, R"({"ok":false,"error":{"message":"Odd"}})"),
       Err(AuthApiError::validation(QStringLiteral("unknown"), QStringLiteral("Odd")))},
      {"refusal_bare", Response::json(200, R"({"ok":false})"),
       Err(AuthApiError::validation(QStringLiteral("unknown"), QStringLiteral("unknown")))},
      {"refusal_details_object",
       Response::json(200, R"({"ok":false,"error":"stock_low","details":{"left":2}})"),
       Err(AuthApiError::validation(QStringLiteral("stock_low"), QStringLiteral("stock_low"), object({{"left", 2}})))},
      {"refusal_details_list_dropped", Response::json(200, R"({"ok":false,"error":"stock_low","details":[2]})"),
       Err(AuthApiError::validation(QStringLiteral("stock_low"), QStringLiteral("stock_low")))},
  });
}

TEST_F(ApiEnvelopeTest, SuccessWithoutAJsonObjectIsAServerError) {
  // Being valid JSON is not enough. A list or a text fails because the envelope must be an object,
  // and object_sent_as_text fails although its body would parse, because the content type doesn't
  // say JSON.
  expectCases({
      {"empty_json", Response::json(200, ""), Err(notJson())},
      {"json_list", Response::json(200, "[1,2]"), Err(notJson())},
      {"json_text", Response::json(200, "\"ok\""), Err(notJson())},
      {"broken_json", Response::json(200, "{\"ok\":tru"), Err(notJson())},
      {"html_page", Response::text(200, "<html>{\"ok\":true}</html>", "text/html"), Err(notJson())},
      {"object_sent_as_text", Response::text(200, R"({"ok":true,"data":{}})"), Err(notJson())},
      {"no_body", Response::empty(204), Err(notJson())},
  });
}

// An answer nested past the depth cap is malformed like any other; the next call reads as usual, and an
// answer nested exactly to the cap (the envelope is one level) is read whole.
TEST_F(ApiEnvelopeTest, AnAnswerNestedPastTheDepthCapIsNotJson) {
  // The object around the arrays is one level, so n arrays make an answer n + 1 levels deep.
  const auto enveloped = [](int arrays) {
    return QByteArray(R"({"ok":true,"data":)") + test::nestedJsonArrays(arrays, "1") + "}";
  };
  // kMaxJsonDepth - 1 arrays and the envelope make exactly kMaxJsonDepth levels, the deepest
  // answer that is still read. One more array, as in one_past_the_cap, is refused.
  const QByteArray atCap = enveloped(kMaxJsonDepth - 1);
  // On an error status an unreadable body does not turn into the "not JSON" error: the 422 keeps
  // its status, with no code and the text "HTTP 422". The readable case comes last, on the same
  // client, after the refused ones.
  expectCases({
      {"far_too_deep", Response::json(200, enveloped(test::kFarTooDeep)), Err(notJson())},
      {"one_past_the_cap", Response::json(200, enveloped(kMaxJsonDepth)), Err(notJson())},
      {"far_too_deep_refusal", Response::json(422, QByteArray(R"({"error":)") + test::nestedJsonArrays(test::kFarTooDeep) + "}"),
       Err(AuthApiError::server(422, std::nullopt, QStringLiteral("HTTP 422")))},
      {"to_the_cap", Response::json(200, enveloped(kMaxJsonDepth - 1)), Ok(js(atCap.constData()))},
  });
}

TEST_F(ApiEnvelopeTest, FieldOfTheWrongTypeEndsAsAnUnexpectedNetworkError) {
  const auto client = makeClient(QString());
  // Each body is sound JSON and a proper refusal but for one field: a number as code, a list as
  // message, an object as message.
  const char *bodies[] = {
      R"({"ok":false,"error":{"code":5}})",
      R"({"ok":false,"error":{"code":"x","message":["a"]}})",
      R"({"ok":false,"error":"x","message":{"en":"a"}})",
  };
  for (const char *body : bodies) {
    SCOPED_TRACE(body);
    // All bodies share one path, so each is queued for a single request and used up before the
    // next pass.
    server.enqueue("GET", "/api/odd", Response::json(200, body));
    ApiCallOptions options;
    options.retry = false;
    const ApiResult result = run(client->getJson(QStringLiteral("/api/odd"), options));
    ASSERT_TRUE(result.isErr());
    // A field of the wrong type must come out as an error value and not as an exception out of the
    // call. It isn't reported as a validation error, as there is no readable code or message to
    // put in one.
    EXPECT_EQ(result.error().typeName(), QStringLiteral("AuthNetworkError"));
    // Only the start of the text is fixed; what follows it is left open.
    EXPECT_TRUE(result.error().message().startsWith(QStringLiteral("Unexpected: ")))
        << result.error().message().toStdString();
  }
  // The same holds for an error status.
  server.enqueue("GET", "/api/odd", Response::json(422, R"({"error":{"code":false}})"));
  ApiCallOptions options;
  options.retry = false;
  // A readable 422 would be a validation error, but a boolean code can't be read, so this ends the
  // same way as the 200 answers above.
  const ApiResult result = run(client->getJson(QStringLiteral("/api/odd"), options));
  ASSERT_TRUE(result.isErr());
  EXPECT_TRUE(result.error().isNetwork());
  EXPECT_TRUE(result.error().message().startsWith(QStringLiteral("Unexpected: ")));
}

TEST_F(ApiEnvelopeTest, ErrorStatusesMapByStatusAndBody) {
  // Some codes outrank the status: the second factor codes give a validation error and
  // invalid_credentials an unauthorized one, even on a 500. Otherwise a JSON 4xx is a validation
  // error and a 5xx a server error that keeps its code. Without JSON the status alone decides: 401
  // is unauthorized, 404 a server error. A body with no error field has the code "http_error", an
  // error object without a code "unknown". A redirect is not followed but reported as a 302.
  expectCases({
      {"html_404", Response::text(404, "<h1>nope</h1>", "text/html"),
       Err(AuthApiError::server(404, std::nullopt, QStringLiteral("HTTP 404")))},
      {"html_401", Response::text(401, "<h1>who</h1>", "text/html"),
       Err(AuthApiError::unauthorized(QStringLiteral("Unauthorized")))},
      {"redirect", Response::empty(302).addHeader("Location", "https://elsewhere.example/"),
       Err(AuthApiError::server(302, std::nullopt, QStringLiteral("HTTP 302")))},
      {"second_factor_403", Response::json(403, R"({"error":{"code":"2fa_required"}})"),
       Err(AuthApiError::validation(QStringLiteral("2fa_required"), QStringLiteral("HTTP 403")))},
      {"second_factor_any_status", Response::json(500, R"({"error":{"code":"invalid_2fa","message":"Wrong code"}})"),
       Err(AuthApiError::validation(QStringLiteral("invalid_2fa"), QStringLiteral("Wrong code")))},
      {"session_code_any_status", Response::json(500, R"({"error":{"code":"invalid_credentials","message":"No"}})"),
       Err(AuthApiError::unauthorized(QStringLiteral("No")))},
      {"validation_with_details",
       Response::json(422, R"({"error":{"code":"bad_input","message":"Bad"},"details":{"field":"name"}})"),
       Err(AuthApiError::validation(QStringLiteral("bad_input"), QStringLiteral("Bad"), object({{"field", "name"}})))},
      {"no_error_top_message", Response::json(409, R"({"message":"Taken"})"),
       Err(AuthApiError::validation(QStringLiteral("http_error"), QStringLiteral("Taken")))},
      {"error_object_without_code", Response::json(400, R"({"error":{}})"),
       Err(AuthApiError::validation(QStringLiteral("unknown"), QStringLiteral("HTTP 400")))},
      {"server_error_text_code", Response::json(500, R"({"error":"boom"})"),
       Err(AuthApiError::server(500, QStringLiteral("boom"), QStringLiteral("HTTP 500")))},
      {"suspended", errorCode(503, "tenant_suspended", "Suspended"),
       Err(AuthApiError::server(503, QStringLiteral("tenant_suspended"), QStringLiteral("Suspended")))},
  });
}

TEST_F(ApiEnvelopeTest, TooManyRequestsTakesTheBackOffFromTheHeader) {
  // A null retryAfter leaves the header out.
  const auto limited = [](const char *body, const char *retryAfter) {
    Response r = Response::json(429, body);
    if (retryAfter) r.addHeader("Retry-After", retryAfter);
    return r;
  };
  // Code and message are the same in all the cases, so the details are what tells them apart.
  const auto rateLimited = [](std::optional<Json> details) {
    return Err(AuthApiError::validation(QStringLiteral("rate_limited"), QStringLiteral("Slow down"), std::move(details)));
  };
  const char *plain = R"({"error":{"code":"rate_limited","message":"Slow down"}})";
  // The header counts if it is a single whole number above zero, with spaces around it allowed: "
  // 12 " gives 12. Zero, a date or a repeated header adds no details. A number already in the
  // details wins, so 2.5 stays against a header of 30, while the text "5" is replaced by 30. Other
  // details, such as the scope, stay beside the added seconds.
  expectCases({
      {"header_30", limited(plain, "30"), rateLimited(object({{"retry_after_seconds", 30}}))},
      {"header_padded", limited(plain, " 12 "), rateLimited(object({{"retry_after_seconds", 12}}))},
      {"header_zero", limited(plain, "0"), rateLimited(std::nullopt)},
      {"header_date", limited(plain, "Wed, 21 Oct 2015 07:28:00 GMT"), rateLimited(std::nullopt)},
      {"header_twice", limited(plain, "30").addHeader("Retry-After", "40"), rateLimited(std::nullopt)},
      {"details_kept_and_extended",
       limited(R"({"error":{"code":"rate_limited","message":"Slow down"},"details":{"scope":"otp"}})", "7"),
       rateLimited(object({{"scope", "otp"}, {"retry_after_seconds", 7}}))},
      {"details_number_wins",
       limited(R"({"error":{"code":"rate_limited","message":"Slow down"},"details":{"retry_after_seconds":2.5}})", "30"),
       rateLimited(object({{"retry_after_seconds", 2.5}}))},
      {"details_text_replaced",
       limited(R"({"error":{"code":"rate_limited","message":"Slow down"},"details":{"retry_after_seconds":"5"}})", "30"),
       rateLimited(object({{"retry_after_seconds", 30}}))},
  });
}

TEST_F(ApiEnvelopeTest, RequestsCarryTheDefaultsTheBodyAndTheCallersHeaders) {
  server.route("POST", "/api/sales", okData(object({{"id", "s1"}})));
  const auto client = makeClient();
  ApiCallOptions options;
  options.headers.add("Idempotency-Key", "k-1");
  // The note is Bengali text, so the comparison at the end also covers characters outside ASCII on
  // their way through the request body.
  const Json body = object({{"total_minor", 1200}, {"note", "চা"}});
  const ApiResult result = run(client->postJson(QStringLiteral("/api/sales"), body, options));
  ASSERT_TRUE(result.isOk());
  EXPECT_EQ(readString(result.value(), "id"), QStringLiteral("s1"));

  // Must hold before request(0) is read, and it shows that the call was sent once.
  ASSERT_EQ(server.requestCount(), 1);
  const LoopbackHttpRequest &sent = server.request(0);
  EXPECT_EQ(sent.header("Accept"), QByteArray("application/json"));
  EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json"));
  EXPECT_EQ(sent.header("Idempotency-Key"), QByteArray("k-1"));
  EXPECT_EQ(sent.header("User-Agent"), tavrolindeUserAgent().toUtf8());
  // An ordinary first request must not carry the retry marker.
  EXPECT_FALSE(sent.headers.contains("X-Session-Retry"));
  EXPECT_FALSE(sent.headers.contains("Authorization"));  // nothing stored for "shop"
  EXPECT_EQ(dumpJson(sent.bodyJson()), dumpJson(body));
}

TEST_F(ApiEnvelopeTest, QueryAndEncodedPathReachTheServerIntact) {
  // Answers any path, so a path changed on the way still gets an answer and is caught by the
  // comparison below.
  server.setDefaultHandler([](const LoopbackHttpRequest &) { return okData(Json::object()); });
  const auto client = makeClient();
  ApiCallOptions options;
  // The value is made of characters that have a meaning of their own in a query. Left unescaped,
  // the & would end it after "a+b" and the plus could be read as a space.
  options.query = {{QStringLiteral("q"), QStringLiteral("a+b&c=d é")}, {QStringLiteral("page"), QStringLiteral("2")}};
  // The path is encoded already: %2F and %3F are a slash and a question mark inside one segment.
  // Decoding them would split the segment and start a query after "b"; encoding them again would
  // give %252F.
  const ApiResult result = run(client->getJson(QStringLiteral("/api/items/a%2Fb%3Fc"), options));
  ASSERT_TRUE(result.isOk());
  ASSERT_EQ(server.requestCount(), 1);
  const LoopbackHttpRequest &sent = server.request(0);
  EXPECT_EQ(sent.path, QStringLiteral("/api/items/a%2Fb%3Fc"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded), QStringLiteral("a+b&c=d é"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("page")), QStringLiteral("2"));
}

TEST_F(ApiEnvelopeTest, ResolvesRelativePathsAgainstTheOriginAndKeepsAbsoluteOnes) {
  // The origin ends in a slash and the path starts with one, yet the result has a single slash
  // between them.
  EXPECT_EQ(resolveApiUrl(QStringLiteral("https://api.example.com/"), QStringLiteral("/api/x")).toString(),
            QStringLiteral("https://api.example.com/api/x"));
  // With a slash on neither side, one is put in.
  EXPECT_EQ(resolveApiUrl(QStringLiteral("https://api.example.com"), QStringLiteral("api/x")).toString(),
            QStringLiteral("https://api.example.com/api/x"));
  // A full address keeps its own host, and the origin plays no part in the result.
  EXPECT_EQ(resolveApiUrl(QStringLiteral("https://api.example.com"), QStringLiteral("https://cdn.example.com/i.png"))
                .toString(),
            QStringLiteral("https://cdn.example.com/i.png"));
  // The path brings a query of its own. The extra item is added after it with &, and the space in
  // "2 3" is written as %20.
  EXPECT_EQ(resolveApiUrl(QStringLiteral("https://api.example.com"), QStringLiteral("/api/x?a=1"),
                          {{QStringLiteral("b"), QStringLiteral("2 3")}})
                .toString(QUrl::FullyEncoded),
            QStringLiteral("https://api.example.com/api/x?a=1&b=2%203"));
}

}  // namespace envelope_test
}  // namespace tavro::test::api_client_support
