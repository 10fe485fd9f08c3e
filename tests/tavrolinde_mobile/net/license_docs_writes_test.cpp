// The licence documents client's writes and download against a loopback server: the create and update bodies
// byte for byte (JSON and multipart), the refusals each answer becomes, the delete's attestation and the
// scan's media type.
#include "tavrolinde_mobile/src/net/license_docs_client.h"

#include "tavrolinde_mobile/src/net/media_client.h"
#include "tests/support/multipart_parts.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <functional>
#include <memory>

namespace tavro::test::api_client_support {
namespace {

// Covers what the licence documents client sends when it saves or deletes, and what it makes of
// the answers. Each test prepares answers on the loopback server, runs one call to its end and
// then looks at the recorded request, the result or both. Saves start from one sample input, and
// storedDoc is the document the server gives back. A save goes out as JSON without a file and as a
// multipart form with one, and the two treat missing values differently. Errors are told apart by
// class name, code and message.
Json storedDoc(const char *id) {
  return Json::object({{"id", id}, {"branch_id", "brn_1"}, {"doc_type", "trade_license"}, {"title", "Trade 2026"},
                       {"doc_number", "TRAD/77"}, {"has_file", true}});
}

// The dates and the note stay unset for the tests to fill in. The four fields set here are
// repeated in the expected JSON head and the expected form, so a change here must be made there
// too.
LicenseDocInput sampleInput() {
  LicenseDocInput input;
  input.docType = LicenseDocType::tradeLicense;
  input.branchId = QStringLiteral("brn_1");
  input.title = QStringLiteral("Trade 2026");
  input.docNumber = QStringLiteral("TRAD/77");
  return input;
}

// The client is built anew for each test, after the base SetUp has run, since makeClient() belongs
// to that fixture. The pointer lets it be created there and not in a constructor.
class LicenseDocsWritesTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    client = std::make_unique<LicenseDocsClient>(makeClient());
  }
  std::unique_ptr<LicenseDocsClient> client;
};

// Missing dates are sent as null in both kinds of save. A note that is blank after trimming is
// left out of a create, where there is nothing to clear, but is sent as null by an update so that
// the stored note goes away.
TEST_F(LicenseDocsWritesTest, JsonBodiesKeepTheFieldOrderAndTellCreateFromUpdateByTheNote) {
  struct Case {
    const char *name;
    bool update;
    std::optional<qint64> issued;
    std::optional<qint64> expires;
    std::optional<QString> note;
    QByteArray body;
  };
  // Every case begins with the same four fields, so the expected bodies differ only in the dates
  // and the note.
  const QByteArray head = R"({"doc_type":"trade_license","branch_id":"brn_1","title":"Trade 2026","doc_number":"TRAD/77",)";
  const Case cases[] = {
      {"create, no dates, blank note", false, std::nullopt, std::nullopt, QStringLiteral("  \n "),
       head + R"("issued_at":null,"expires_at":null})"},
      {"update, no dates, blank note clears it", true, std::nullopt, std::nullopt, QStringLiteral("  "),
       head + R"("issued_at":null,"expires_at":null,"note":null})"},
      {"update, no note at all", true, 1'735'668'000, std::nullopt, std::nullopt,
       head + R"("issued_at":1735668000,"expires_at":null,"note":null})"},
      {"create, dates and a trimmed note", false, 1'735'668'000, 1'767'204'000, QStringLiteral(" Renew at DNCC\n"),
       head + R"("issued_at":1735668000,"expires_at":1767204000,"note":"Renew at DNCC"})"},
  };
  server.route(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), okData(storedDoc("d1")));
  // The PATCH answer nests the document one level deeper than the POST answer; both must yield the
  // id "d1".
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1"), okData(Json::object({{"data", storedDoc("d1")}})));
  for (const Case &c : cases) {
    LicenseDocInput input = sampleInput();
    input.issuedAt = c.issued;
    input.expiresAt = c.expires;
    input.note = c.note;
    const auto answer = c.update ? run(client->update(QStringLiteral("d1"), input)) : run(client->create(input));
    ASSERT_TRUE(answer.isOk()) << c.name;
    EXPECT_EQ(answer.value().id, QStringLiteral("d1")) << c.name << ": the document, one \"data\" level down or not";
    const LoopbackHttpRequest &sent = server.requests().back();
    EXPECT_EQ(sent.method, QLatin1String(c.update ? "PATCH" : "POST")) << c.name;
    EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/json")) << c.name;
    // Bytes are compared, not parsed JSON, so a change in key order or spacing fails as well.
    EXPECT_EQ(sent.body, c.body) << c.name;
    EXPECT_TRUE(formParts(sent).isEmpty()) << c.name << ": no file, no form";
  }
}

// A form has no null, so an unset date or blank note is simply absent, on an update too. A blank
// file name becomes "scan" and an empty type becomes application/octet-stream.
TEST_F(LicenseDocsWritesTest, AScanGoesAsAMultipartFormWithTheFieldsInOrderThenTheFile) {
  struct Case {
    const char *name;
    bool update;
    std::optional<qint64> issued;
    std::optional<qint64> expires;
    std::optional<QString> note;
    QString fileName;
    QString contentType;
    QString sentName;
    QString sentType;
  };
  // The content includes zero bytes, so a body treated as a zero-terminated string would be cut
  // short and fail the comparison.
  const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");
  const Case cases[] = {
      {"create with both dates and a note", false, 1'735'668'000, 1'767'204'000, QStringLiteral(" Renewed "),
       QStringLiteral("  trade scan.png "), QStringLiteral("image/png"), QStringLiteral("trade scan.png"), QStringLiteral("image/png")},
      {"update without dates, blank note, nameless file", true, std::nullopt, std::nullopt, QStringLiteral("   "),
       QStringLiteral("  "), QStringLiteral("application/pdf"), QStringLiteral("scan"), QStringLiteral("application/pdf")},
      {"a file without a type", false, std::nullopt, 1'767'204'000, std::nullopt, QStringLiteral("licence"), QString(),
       QStringLiteral("licence"), QStringLiteral("application/octet-stream")},
  };
  server.route(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), okData(storedDoc("d1")));
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1"), okData(storedDoc("d1")));
  for (const Case &c : cases) {
    LicenseDocInput input = sampleInput();
    input.issuedAt = c.issued;
    input.expiresAt = c.expires;
    input.note = c.note;
    const LicenseDocUpload file{png, c.fileName, c.contentType};
    const auto answer = c.update ? run(client->update(QStringLiteral("d1"), input, file)) : run(client->create(input, file));
    ASSERT_TRUE(answer.isOk()) << c.name;
    const LoopbackHttpRequest &sent = server.requests().back();
    const QByteArray type = sent.header("Content-Type");
    // This has to stop the test on failure, because the next step cuts the boundary out of the
    // header, skipping the 9 characters of "boundary=".
    ASSERT_TRUE(type.startsWith("multipart/form-data; boundary=")) << c.name;
    // The same form built by hand on the request's own boundary: equal to the byte.
    MultipartForm expected(type.mid(type.indexOf("boundary=") + 9));
    expected.addField(QStringLiteral("doc_type"), QStringLiteral("trade_license"));
    expected.addField(QStringLiteral("branch_id"), QStringLiteral("brn_1"));
    expected.addField(QStringLiteral("title"), QStringLiteral("Trade 2026"));
    expected.addField(QStringLiteral("doc_number"), QStringLiteral("TRAD/77"));
    if (c.issued) expected.addField(QStringLiteral("issued_at"), QString::number(*c.issued));
    if (c.expires) expected.addField(QStringLiteral("expires_at"), QString::number(*c.expires));
    // A note of three spaces on an update adds no field here, whereas the JSON body for the same
    // input would say "note":null.
    if (c.note && !c.note->trimmed().isEmpty()) expected.addField(QStringLiteral("note"), c.note->trimmed());
    expected.addFile(QStringLiteral("file"), c.sentName, c.sentType, png);
    EXPECT_EQ(sent.body, expected.body()) << c.name;
    // Reading the form back checks it independently of MultipartForm, which built the expected
    // body, and shows that the file is the last part.
    const QList<FormPart> parts = formParts(sent);
    ASSERT_FALSE(parts.isEmpty()) << c.name;
    EXPECT_EQ(parts.back().fileName, c.sentName) << c.name;
    EXPECT_EQ(parts.back().data, png) << c.name;
  }
}

// A malformed type is thrown as an exception and does not come back as an error result, so callers
// that only look at isErr() would not see it. The request count shows that it happens before any
// traffic.
TEST_F(LicenseDocsWritesTest, AScanTypeThatIsNoMediaTypeStopsTheSaveBeforeAnythingIsSent) {
  const LicenseDocUpload file{QByteArray("x"), QStringLiteral("scan.png"), QStringLiteral("not a type")};
  EXPECT_THROW(run(client->create(sampleInput(), file)), MalformedMediaType);
  EXPECT_EQ(server.requestCount(), 0);
}

// One row of the refusal table. The answer is queued twice, once for a create and once for a
// delete, and both must decode to the same class.
struct Refusal {
  const char *name;
  LoopbackHttpResponse answer;
  const char *typeName;
  QString code;     // the validation code; empty for the other classes
  QString message;  // empty: not checked
  int status = 0;
};

// The same answer to a create and to a delete decodes the same way, except a success without JSON.
TEST_F(LicenseDocsWritesTest, RefusalsBecomeTheirClassByCode) {
  // Here the error is plain text, not an object, and that text has to serve as both code and
  // message.
  Json bareText = Json::object({{"ok", false}, {"error", "title_required"}});
  // With no "ok" key in the body, the 409 status alone marks this as a failure, and the code is
  // still read from the error object.
  Json withoutOk = Json::object({{"error", {{"code", "doc_number_taken"}, {"message", "That number is on file"}}}});
  // The code picks the class before the status does: three 403 answers become the unauthorised
  // error, others the PIN error, and "ok" false is a refusal even on a 200. The longer PIN code is
  // given no message, so the code itself is expected as the text.
  const std::vector<Refusal> cases = {
      {"pin_invalid", errorCode(403, "pin_invalid", "Wrong PIN"), "LicenseDocsPinRejectedError", {}, QStringLiteral("Wrong PIN")},
      {"a longer pin code", errorCode(403, "pin_invalid_locked_5m"), "LicenseDocsPinRejectedError", {}, QStringLiteral("pin_invalid_locked_5m")},
      {"a bare text error", LoopbackHttpResponse::json(400, bareText), "LicenseDocsValidationError", QStringLiteral("title_required"),
       QStringLiteral("title_required")},
      {"not_found", errorCode(404, "not_found", "No such document"), "LicenseDocsNotFoundError", {}, QStringLiteral("No such document")},
      {"branch_not_found", errorCode(422, "branch_not_found", "No branch"), "LicenseDocsBranchNotFoundError", {}, {}},
      {"unauthenticated", errorCode(403, "unauthenticated"), "LicenseDocsUnauthorizedError", {}, {}},
      {"session_expired", errorCode(403, "session_expired"), "LicenseDocsUnauthorizedError", {}, {}},
      {"invalid_credentials", errorCode(403, "invalid_credentials"), "LicenseDocsUnauthorizedError", {}, {}},
      {"another code", errorCode(422, "expiry_in_past", "Expiry is in the past"), "LicenseDocsValidationError",
       QStringLiteral("expiry_in_past"), QStringLiteral("Expiry is in the past")},
      {"ok false on a 200", errorCode(200, "quota"), "LicenseDocsValidationError", QStringLiteral("quota"), {}},
      {"an error status whose body says no ok", LoopbackHttpResponse::json(409, withoutOk), "LicenseDocsValidationError",
       QStringLiteral("doc_number_taken"), QStringLiteral("That number is on file")},
  };
  for (const Refusal &c : cases) {
    // Both answers are queued and used up within one turn of the loop, so no case can receive the
    // answer of the one before.
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), c.answer);
    server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/license-docs/d1"), c.answer);
    const auto created = run(client->create(sampleInput()));
    const auto deleted = run(client->remove(QStringLiteral("d1"), QStringLiteral("hash"), QStringLiteral("usr_1")));
    // Both must be errors before error() is read on either, so this stops the test instead of just
    // noting the failure.
    ASSERT_TRUE(created.isErr() && deleted.isErr()) << c.name;
    for (const LicenseDocsError *error : {&created.error(), &deleted.error()}) {
      EXPECT_EQ(error->typeName(), QLatin1String(c.typeName)) << c.name;
      if (!c.code.isEmpty()) {
        EXPECT_EQ(error->code(), c.code) << c.name;
      }
      if (!c.message.isEmpty()) {
        EXPECT_EQ(error->message(), c.message) << c.name;
      }
    }
  }
}

// A delete needs nothing from the body, so plain text or an empty 204 is enough. A save must
// return the stored document, so a 200 without JSON cannot count as success.
TEST_F(LicenseDocsWritesTest, AnAnswerThatIsNoJsonIsSuccessForADeleteAndAServerErrorForASave) {
  for (const LoopbackHttpResponse &plain : {LoopbackHttpResponse::text(200, "OK"), LoopbackHttpResponse::empty(204)}) {
    server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/license-docs/d1"), plain);
    EXPECT_TRUE(run(client->remove(QStringLiteral("d1"), QStringLiteral("hash"), QStringLiteral("usr_1"))).isOk());
  }
  server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/license-docs"), LoopbackHttpResponse::text(200, "OK"));
  const auto created = run(client->create(sampleInput()));
  ASSERT_TRUE(created.isErr());
  EXPECT_EQ(created.error().typeName(), QStringLiteral("LicenseDocsServerError"));
  EXPECT_EQ(created.error().message(), QStringLiteral("Response was not JSON"));
  // The server answered 200, yet the error carries 500, so its status is not always the one on the
  // wire.
  EXPECT_EQ(created.error().status(), 500);

  // A dropped connection leaves it unknown whether the server applied the change, so the client
  // must not repeat the write by itself. The single PATCH counted below checks that.
  server.enqueue(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1"), LoopbackHttpResponse::connectionReset());
  const auto dropped = run(client->update(QStringLiteral("d1"), sampleInput()));
  ASSERT_TRUE(dropped.isErr());
  EXPECT_EQ(dropped.error().typeName(), QStringLiteral("LicenseDocsNetworkError"));
  EXPECT_TRUE(dropped.error().message().startsWith(QStringLiteral("PATCH failed: "))) << dropped.error().message().toStdString();
  EXPECT_EQ(server.requestCount(QStringLiteral("PATCH"), QStringLiteral("/api/license-docs/d1")), 1) << "a write is sent once";

  // Plain text passes for a delete only with a success status. This 502 has no code to go by and
  // ends as a network error, not a server error.
  server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/license-docs/d1"), LoopbackHttpResponse::text(502, "Bad gateway"));
  const auto gateway = run(client->remove(QStringLiteral("d1"), QStringLiteral("hash"), QString()));
  ASSERT_TRUE(gateway.isErr());
  EXPECT_EQ(gateway.error().typeName(), QStringLiteral("LicenseDocsNetworkError"));
  EXPECT_TRUE(gateway.error().message().startsWith(QStringLiteral("DELETE failed: ")));
}

TEST_F(LicenseDocsWritesTest, ADeleteCarriesTheHashAndTheManagerOnlyWhenThereIsOne) {
  // Both the slash and the question mark must be escaped: a raw "/" would split the id and a raw
  // "?" would start a query, and the request would then name another path.
  server.route(QStringLiteral("DELETE"), QStringLiteral("/api/license-docs/a%2Fb%3Fc"), okData(Json::object()));
  ASSERT_TRUE(run(client->remove(QStringLiteral("a/b?c"), QStringLiteral("abc123"), QStringLiteral("usr_1"))).isOk());
  EXPECT_EQ(server.requests().back().body, QByteArray(R"({"manager_pin_hash":"abc123","manager_user_id":"usr_1"})"));
  EXPECT_EQ(server.requests().back().path, QStringLiteral("/api/license-docs/a%2Fb%3Fc")) << "the id is one segment";
  // An empty manager id drops the key altogether, so the server never sees an empty
  // manager_user_id.
  ASSERT_TRUE(run(client->remove(QStringLiteral("a/b?c"), QStringLiteral("abc123"), QString())).isOk());
  EXPECT_EQ(server.requests().back().body, QByteArray(R"({"manager_pin_hash":"abc123"})"));
}

TEST_F(LicenseDocsWritesTest, TheScanComesWithItsMediaTypeAndItsFailuresByStatus) {
  const QString path = QStringLiteral("/api/license-docs/a%2Fb%3Fc/file");
  const QByteArray bytes = QByteArray::fromHex("89504e470d0a1a0a");
  // This answer is put together by hand so that no Content-Type is set on it.
  LoopbackHttpResponse bare;
  bare.status = 200;
  bare.body = "%PDF-1.4";
  // Five answers wait on one path and are used in order, one per fetchFile call below, so a call
  // added or moved shifts all the later ones.
  server.enqueue(QStringLiteral("GET"), path, LoopbackHttpResponse::text(200, bytes, "image/png; x=y"));
  server.enqueue(QStringLiteral("GET"), path, bare);
  server.enqueue(QStringLiteral("GET"), path, LoopbackHttpResponse::text(404, "gone"));
  server.enqueue(QStringLiteral("GET"), path, LoopbackHttpResponse::text(401, "no"));
  server.enqueue(QStringLiteral("GET"), path, LoopbackHttpResponse::text(500, "boom"));

  const auto image = run(client->fetchFile(QStringLiteral("a/b?c")));
  ASSERT_TRUE(image.isOk());
  EXPECT_EQ(image.value().bytes, bytes);
  // The parameter after the semicolon is cut off: "image/png; x=y" gives image/png.
  EXPECT_EQ(image.value().contentType, QStringLiteral("image/png"));
  EXPECT_TRUE(image.value().isImage());
  EXPECT_EQ(server.requests().back().path, path);
  EXPECT_EQ(server.requests().back().header("Accept"), QByteArray("*/*"));

  const auto untyped = run(client->fetchFile(QStringLiteral("a/b?c")));
  ASSERT_TRUE(untyped.isOk());
  // The type falls back to the generic one although the body starts with "%PDF"; it is not guessed
  // from the bytes.
  EXPECT_EQ(untyped.value().contentType, QStringLiteral("application/octet-stream"));
  EXPECT_FALSE(untyped.value().isImage());

  // These bodies are plain text with no code, so the status chooses the class: 404, 401, then 500.
  // A null message means that only the start of the text is fixed and the rest is left open.
  const struct {
    const char *typeName;
    const char *message;
  } failures[] = {{"LicenseDocsNotFoundError", "No file"}, {"LicenseDocsUnauthorizedError", "Unauthorized"},
                  {"LicenseDocsNetworkError", nullptr}};
  for (const auto &failure : failures) {
    const auto failed = run(client->fetchFile(QStringLiteral("a/b?c")));
    ASSERT_TRUE(failed.isErr()) << failure.typeName;
    EXPECT_EQ(failed.error().typeName(), QLatin1String(failure.typeName));
    if (failure.message) {
      EXPECT_EQ(failed.error().message(), QLatin1String(failure.message));
    } else {
      EXPECT_TRUE(failed.error().message().startsWith(QStringLiteral("File fetch failed: ")));
    }
  }
}

}  // namespace
}  // namespace tavro::test::api_client_support
