// The VAT return export client against a loopback server: the period forms checked before sending, the
// bundle's Base64 files and the summary's required and optional members.
#include "tavrolinde_mobile/src/net/mushak_export_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// The two helpers build the answer's data by hand, so a test can leave out or spoil a single
// member and keep the rest as the client expects it. The server, makeClient and run come from the
// shared fixture.
class MushakExportClientTest : public ApiClientFixture {
 protected:
  // Holds just the members the client insists on. The tests below add fiscal_year, branch_id and
  // vat_reconciliation_paisa where they need them. The VAT has a fraction on purpose, so that
  // reading it as a whole number can be seen to cut 93750.75 to 93750.
  static Json summary() {
    return Json::object({{"sales_count", 42}, {"total_revenue_paisa", 1250000}, {"total_vat_paisa", 93750.75},
                         {"generated_at_iso", "2024-06-01T00:00:00Z"}});
  }
  // The parts are taken as Json and not as text, so that a case can put a number where a file
  // belongs or a list where the summary belongs.
  static Json bundle(Json csv, Json pdf, Json sum) {
    return Json::object({{"csv_b64", std::move(csv)}, {"pdf_b64", std::move(pdf)}, {"summary", std::move(sum)}});
  }
};

TEST_F(MushakExportClientTest, PeriodsAreCheckedBeforeAnythingIsSent) {
  MushakExportClient client(makeClient());
  // Each text breaks the form in its own way: a month of one digit, months outside 01 to 12, a
  // year of two digits, and nothing at all. The one with a line break starts with a good month, so
  // a pattern that stopped at the end of the first line would let it through.
  for (const char *month : {"2024-5", "2024-00", "2024-13", "24-05", "2024-05\n2024-06", ""}) {
    const Result<ExportBundle, AuthApiError> refused = run(client.generateMushakExport(QString::fromLatin1(month)));
    ASSERT_TRUE(refused.isErr()) << month;
    EXPECT_EQ(refused.error(), AuthApiError::validation(QStringLiteral("invalid_month"), QStringLiteral("Month must be YYYY-MM")));
  }
  // A small q, quarters on both sides of 1 to 4, and a missing hyphen. The quarter has its own
  // code and message, apart from those of the month.
  for (const char *period : {"2024-q4", "2024-Q0", "2024-Q5", "2024Q1"}) {
    const Result<ExportBundle, AuthApiError> refused = run(client.generateNbrExport(QString::fromLatin1(period)));
    ASSERT_TRUE(refused.isErr()) << period;
    EXPECT_EQ(refused.error().code(), QStringLiteral("invalid_period"));
    EXPECT_EQ(refused.error().message(), QStringLiteral("Period must be YYYY-Q[1-4]"));
  }
  // Counted after both loops, so it covers all ten refused calls: a bad period costs no round
  // trip.
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(MushakExportClientTest, AValidPeriodIsSentTrimmedAndItsFilesDecoded) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"),
               okData(bundle(QByteArray("a,b\n1,2\n").toBase64().toStdString(), "", summary())));
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/nbr"),
               okData(bundle("", QByteArray("%PDF-1.7").toBase64().toStdString(), summary())));
  MushakExportClient client(makeClient());
  const Result<ExportBundle, AuthApiError> month = run(client.generateMushakExport(QStringLiteral(" 2024-05 ")));
  ASSERT_TRUE(month.isOk());
  // The whole body is compared, which shows both that the spaces around the month are gone and
  // that no other member goes along.
  EXPECT_EQ(server.request(0).bodyJson(), Json::object({{"month", "2024-05"}}));
  EXPECT_EQ(month.value().csv, QByteArray("a,b\n1,2\n"));
  EXPECT_TRUE(month.value().pdf.isEmpty()) << "empty Base64 is an empty file";
  EXPECT_EQ(month.value().summary.totalVatPaisa, 93750) << "a fraction is cut";
  EXPECT_EQ(month.value().summary.salesCount, 42);
  EXPECT_EQ(month.value().summary.fiscalYear, std::nullopt);
  EXPECT_EQ(month.value().summary.branchId, std::nullopt);
  EXPECT_EQ(month.value().summary.vatReconciliationPaisa, std::nullopt);

  const Result<ExportBundle, AuthApiError> quarter = run(client.generateNbrExport(QStringLiteral("2024-Q4")));
  ASSERT_TRUE(quarter.isOk());
  // Requests are numbered across routes in the order they arrive, so the quarter's call is number
  // 1 after the month's number 0.
  EXPECT_EQ(server.request(1).bodyJson(), Json::object({{"period", "2024-Q4"}}));
  EXPECT_EQ(quarter.value().pdf, QByteArray("%PDF-1.7"));
}

TEST_F(MushakExportClientTest, AnswersThatCannotMakeABundleAreServerErrors) {
  Json noGenerated = summary();
  noGenerated.erase("generated_at_iso");
  Json textCount = summary();
  // Digits in quotes are refused here: the summary's count has to be a JSON number, and one wrong
  // required member fails the whole bundle.
  textCount["sales_count"] = "42";
  Json optional = summary();
  optional["fiscal_year"] = "2023-24";
  optional["branch_id"] = 9;
  // Negative with a fraction, to tell cutting from rounding down: -120.5 must read as -120, where
  // rounding down would give -121.
  optional["vat_reconciliation_paisa"] = -120.5;
  const std::string good = QByteArray("x").toBase64().toStdString();
  // A null message marks the case that succeeds. The bad PDF text begins with the valid group QUJD
  // and then has a star, which is outside the Base64 alphabet, so a decoder that skips foreign
  // characters would wrongly accept it.
  struct Case {
    const char *what;
    Json data;
    const char *message;
  } cases[] = {
      {"no generated_at_iso", bundle(good, good, noGenerated), "Export summary malformed"},
      {"a count as text", bundle(good, good, textCount), "Export summary malformed"},
      {"no csv", Json::object({{"pdf_b64", good}, {"summary", summary()}}), "Export envelope missing fields"},
      {"pdf a number", bundle(good, 12, summary()), "Export envelope missing fields"},
      {"summary a list", bundle(good, good, Json::array()), "Export envelope missing fields"},
      {"bad pdf", bundle(good, "QUJD*", summary()), "Export bytes base64-decode failed"},
      {"fine", bundle(good, good, optional), nullptr},
  };
  MushakExportClient client(makeClient());
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    server.enqueue(QStringLiteral("POST"), QStringLiteral("/api/exports/mushak"), okData(c.data));
    const Result<ExportBundle, AuthApiError> result = run(client.generateMushakExport(QStringLiteral("2024-12")));
    if (!c.message) {
      ASSERT_TRUE(result.isOk());
      EXPECT_EQ(result.value().summary.fiscalYear, QStringLiteral("2023-24"));
      EXPECT_EQ(result.value().summary.branchId, std::nullopt) << "a number where text belongs reads as missing";
      EXPECT_EQ(result.value().summary.vatReconciliationPaisa, -120);
      continue;
    }
    ASSERT_TRUE(result.isErr());
    // An answer that arrived but cannot be used is reported as a server error with status 500 and
    // no wire code, so the message alone tells a bad summary from a missing field or bad Base64.
    EXPECT_EQ(result.error(), AuthApiError::server(500, std::nullopt, QLatin1String(c.message)));
  }
}

TEST_F(MushakExportClientTest, TheApiClientsErrorsPassUnchanged) {
  // A refusal by the server keeps the type and message the API client gave it. It is not turned
  // into the status 500 error used for a malformed bundle.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/exports/nbr"), errorCode(403, "forbidden", "Owners only"));
  const Result<ExportBundle, AuthApiError> result = run(MushakExportClient(makeClient()).generateNbrExport(QStringLiteral("2025-Q1")));
  ASSERT_TRUE(result.isErr());
  EXPECT_EQ(result.error().typeName(), QStringLiteral("AuthValidationError"));
  EXPECT_EQ(result.error().message(), QStringLiteral("Owners only"));
}

}  // namespace
}  // namespace tavro::test::api_client_support
