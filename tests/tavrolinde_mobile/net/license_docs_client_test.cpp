// The licence documents client against a loopback server: the list's query and documents, the detail's
// unwrapping and one-segment id, and the error family.
#include "tavrolinde_mobile/src/net/license_docs_client.h"

#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Runs the licence documents client's reads against canned answers and checks both the parsed
// documents and the request that was sent. clientLicenceDoc supplies a document on the wire with a
// fractional expiry and no title, so that number handling and absent fields are covered too.
// Routes answer every matching request, while queued answers are used up one by one, so the order
// of the queued failures must match the order of the expected error types.
Json clientLicenceDoc(const char *id, const char *type) {
  return Json::object({{"id", id}, {"branch_id", "br-1"}, {"doc_type", type}, {"doc_number", "DL-1"}, {"expires_at", 1800000000.9},
                       {"has_file", true}, {"days_to_expiry", -3}, {"created_at", 1700000000}});
}

class LicenseDocsClientTest : public ApiClientFixture {};

TEST_F(LicenseDocsClientTest, TheClientReadsDocumentsAndMapsItsErrors) {
  // The bare 4 is not a document and is dropped, which leaves two items of three.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs"),
               okData(Json::object({{"items", Json::array({clientLicenceDoc("d1", "ncd_permit"), clientLicenceDoc("d2", "passport"), 4})}})));
  // okData adds the usual envelope and the document sits one more "data" level down, so the client
  // has to unwrap twice. The slash of "a/b" must arrive as %2F, or the id would become two path
  // segments.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/license-docs/a%2Fb"),
               okData(Json::object({{"data", clientLicenceDoc("a/b", "tin")}})));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs/gone"), errorCode(404, "not_found", "No such document"));
  // The code carries a suffix, so the PIN error has to be recognised by how the code begins and
  // not by the whole word.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs/gone"), errorCode(403, "pin_invalid_3", "Wrong PIN"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs/gone"), errorCode(422, "branch_not_found", "No branch"));
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs/gone"), errorCode(422, "bad_doc", "Bad"));
  // Here the status decides: a 500 is a server error whatever its code, while the unknown code on
  // the 422 above is a validation error.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/license-docs/gone"), errorCode(500, "boom", "Broken"));
  LicenseDocsClient client(makeClient());
  const LicenseDocsPage page = run(client.list(LicenseDocType::ncdPermit)).value();
  EXPECT_EQ(server.requests().back().rawQuery, QByteArray("page=1&limit=100&doc_type=ncd_permit"));
  ASSERT_EQ(page.items.size(), 2);
  EXPECT_EQ(page.items[0].docType, LicenseDocType::ncdPermit);
  EXPECT_EQ(page.items[1].docType, LicenseDocType::drugLicense) << "an unknown type reads as the drug licence";
  // The fraction is cut off, not rounded: 1800000000.9 reads as 1800000000.
  EXPECT_EQ(page.items[0].expiresAt, std::optional<qint64>(1'800'000'000));
  EXPECT_EQ(page.items[0].daysToExpiry, std::optional<qint64>(-3));
  EXPECT_TRUE(page.items[0].hasFile);
  EXPECT_EQ(page.items[0].title, std::nullopt);
  ASSERT_TRUE(run(client.list()).isOk());
  EXPECT_EQ(server.requests().back().rawQuery, QByteArray("page=1&limit=100"));

  const LicenseDoc one = run(client.get(QStringLiteral("a/b"))).value();
  EXPECT_EQ(one.id, QStringLiteral("a/b"));
  EXPECT_EQ(one.docType, LicenseDocType::tin);
  const char *expected[] = {"LicenseDocsNotFoundError", "LicenseDocsPinRejectedError", "LicenseDocsBranchNotFoundError",
                            "LicenseDocsValidationError", "LicenseDocsServerError"};
  for (const char *type : expected) {
    const auto failed = run(client.get(QStringLiteral("gone")));
    ASSERT_TRUE(failed.isErr());
    EXPECT_EQ(failed.error().typeName(), QLatin1String(type));
  }
  // The count is taken first to prove that ".." is refused locally. As a path segment it would
  // mean the parent path and not a document.
  const int sent = server.requestCount();
  EXPECT_EQ(run(client.get(QStringLiteral(".."))).error().code(), QStringLiteral("invalid_id"));
  EXPECT_EQ(server.requestCount(), sent);
  // A missing field is tolerated but one of the wrong type is not: "yes" for a boolean or 7 for a
  // text throws instead of falling back to a default.
  EXPECT_THROW(LicenseDoc::fromJson(Json::object({{"has_file", "yes"}})), WireFieldTypeError);
  EXPECT_THROW(LicenseDoc::fromJson(Json::object({{"doc_number", 7}})), WireFieldTypeError);
}

}  // namespace
}  // namespace tavro::test::api_client_support
