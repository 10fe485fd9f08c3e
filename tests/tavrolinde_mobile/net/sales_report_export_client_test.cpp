// The sales report export client against a loopback server: the days checked before sending, the body's
// keys and columns, and the decoding of the answer's files and summary for each format.
#include "tavrolinde_mobile/src/net/sales_report_export_client.h"

#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Gives the well-formed summary that the tests start from; the malformed cases copy it and spoil
// one member. It is deliberately uneven: vat_paisa has a fraction, which is read back as 450, and
// several amounts are left out, which are read back as 0.
Json summaryJson() {
  return Json::object({{"sales_count", 12}, {"vat_paisa", 450.9}, {"net_total_paisa", 12000}, {"from", "2025-03-01"},
                       {"to", "2025-03-31"}, {"generated_at", "2025-04-01 09:00"}, {"group_by", "day"}});
}

// Takes the text up to its first NUL, so a file with zero bytes inside cannot be built with it.
std::string b64(const char *text) { return QByteArray(text).toBase64().toStdString(); }

class SalesReportExportClientTest : public ApiClientFixture {
 protected:
  // Builds a new client for each call, while the server and its request count stay shared through
  // the fixture. The client is a local that lives until run has returned the result, so the task
  // never outlasts it.
  Result<SalesReportBundle, AuthApiError> generate(SalesReportRequest request) {
    SalesReportExportClient client(makeClient());
    return run(client.generateReport(std::move(request)));
  }
  // Sets only the two days. The other members keep their defaults, and the body test relies on
  // these: csv format, no grouping, a null branch and no watermark.
  static SalesReportRequest days(const char *from, const char *to) {
    SalesReportRequest request;
    request.fromDay = QString::fromLatin1(from);
    request.toDay = QString::fromLatin1(to);
    return request;
  }
  // One call serves every later POST to this path until the path is routed again, so a test may
  // send several requests after a single call.
  void answer(const Json &data) { server.route(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"), okData(data)); }
};

TEST_F(SalesReportExportClientTest, DaysAreCheckedBeforeAnythingIsSent) {
  // A good answer is in place before the refused ranges are tried, so a range that was sent by
  // mistake would come back Ok and fail the test.
  answer(Json::object({{"csv_b64", b64("a\n")}, {"summary", summaryJson()}}));
  // The second row ends in a newline, which a pattern whose end anchor also matches before a final
  // newline would let through. The third has two well-formed days in the wrong order, one day
  // apart.
  const struct {
    const char *from;
    const char *to;
    const char *message;
  } refused[] = {{"2025-3-01", "2025-03-31", "Dates must be YYYY-MM-DD"},
                 {"2025-03-01", "2025-03-31\n", "Dates must be YYYY-MM-DD"},
                 {"2025-03-02", "2025-03-01", "From date must not be after To date"}};
  for (const auto &c : refused) {
    const Result<SalesReportBundle, AuthApiError> result = generate(days(c.from, c.to));
    ASSERT_TRUE(result.isErr()) << c.from;
    EXPECT_EQ(result.error(), AuthApiError::validation(QStringLiteral("invalid_range"), QLatin1String(c.message)));
  }
  EXPECT_EQ(server.requestCount(), 0);

  // Only the shape is checked on the device: month 13 has the right digits and dashes, and since
  // both days are equal the order check passes too.
  EXPECT_TRUE(generate(days("2025-13-01", "2025-13-01")).isOk()) << "the right shape is left to the server";
  // The order check refuses a from day later than the to day, not an equal one.
  EXPECT_TRUE(generate(days("2025-03-05", "2025-03-05")).isOk()) << "one day";
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(SalesReportExportClientTest, TheBodyCarriesTheAllowedColumnsAndTheWatermark) {
  answer(Json::object({{"csv_b64", b64("a\n")}, {"summary", summaryJson()}}));
  SalesReportRequest detailed = days("2025-03-01", "2025-03-31");
  // Of these two only total reaches the body; profit is not among the columns that may be sent.
  detailed.columns = {QStringLiteral("total"), QStringLiteral("profit")};
  detailed.watermark = true;
  // Trimming leaves nothing of this text, so the watermark goes out with its enabled flag and
  // without a text key.
  detailed.watermarkText = QStringLiteral("   ");
  ASSERT_TRUE(generate(detailed).isOk());
  // Comparing the whole text also fixes the order of the keys, and shows that a missing branch is
  // sent as null instead of being left out.
  EXPECT_EQ(dumpJson(server.request(0).bodyJson()),
            QStringLiteral(R"({"from":"2025-03-01","to":"2025-03-31","branch_id":null,"format":"csv","group_by":"none",)"
                           R"("columns":["total"],"watermark":{"enabled":true}})"));

  const QStringList defaults{QStringLiteral("sale_no"), QStringLiteral("datetime"), QStringLiteral("branch"), QStringLiteral("cashier"),
                             QStringLiteral("status"),  QStringLiteral("payment_method"), QStringLiteral("total")};
  // A list with no allowed column is treated like an empty one: both fall back to the seven
  // defaults, in this order, so an ungrouped export never asks for zero columns.
  for (const QStringList &asked : {QStringList{QStringLiteral("profit")}, QStringList{}}) {
    SalesReportRequest request = days("2025-03-01", "2025-03-31");
    request.columns = asked;
    // The body is built directly here, without a client or a request.
    const Json body = salesReportBody(request);
    QStringList sent;
    for (const Json &column : body["columns"]) sent.append(QString::fromStdString(column.get<std::string>()));
    EXPECT_EQ(sent, defaults) << asked.join(u',').toStdString();
    EXPECT_FALSE(body.contains("watermark"));
  }

  SalesReportRequest grouped = days("2025-03-01", "2025-03-31");
  grouped.groupBy = SalesReportGroupBy::paymentMethod;
  // Asked for, but absent from the expected body: a grouped report carries no columns key.
  grouped.columns = {QStringLiteral("total")};
  grouped.branchId = QStringLiteral("brn_1");
  grouped.format = SalesReportFormat::both;
  grouped.watermark = true;
  grouped.watermarkText = QStringLiteral("  Draft copy ");
  EXPECT_EQ(dumpJson(salesReportBody(grouped)),
            QStringLiteral(R"({"from":"2025-03-01","to":"2025-03-31","branch_id":"brn_1","format":"both",)"
                           R"("group_by":"payment_method","watermark":{"enabled":true,"text":"Draft copy"}})"));
  // A second grouping shows that the columns are dropped for more than the payment method.
  grouped.groupBy = SalesReportGroupBy::day;
  EXPECT_FALSE(salesReportBody(grouped).contains("columns"));
}

TEST_F(SalesReportExportClientTest, AnswersAreDecodedForTheFormatAskedFor) {
  // Three ways to spoil the summary: a key removed, a null and a text in place of a number. The
  // first two are reported as a malformed summary; the third ends in a different error and is
  // checked after the table.
  Json noGenerated = summaryJson();
  noGenerated.erase("generated_at");
  Json nullCount = summaryJson();
  nullCount["sales_count"] = nullptr;
  Json textVat = summaryJson();
  textVat["vat_paisa"] = "450";
  // The format decides which files must be present. A null file counts as missing, while a number
  // counts as failed decoding. The asterisk in "QUJD*" lies outside the base64 alphabet, so
  // decoding must be strict. When both files are wanted and neither is there, the csv is the one
  // reported.
  const struct {
    const char *what;
    SalesReportFormat format;
    Json data;
    const char *message;  // nullptr: Ok
  } cases[] = {
      {"no summary", SalesReportFormat::csv, Json::object({{"csv_b64", b64("a")}}), "Export envelope missing summary"},
      {"summary a text", SalesReportFormat::csv, Json::object({{"csv_b64", b64("a")}, {"summary", "x"}}), "Export envelope missing summary"},
      {"no generated_at", SalesReportFormat::csv, Json::object({{"csv_b64", b64("a")}, {"summary", noGenerated}}), "Export summary malformed"},
      {"a null count", SalesReportFormat::csv, Json::object({{"csv_b64", b64("a")}, {"summary", nullCount}}), "Export summary malformed"},
      {"bad base64", SalesReportFormat::csv, Json::object({{"csv_b64", "QUJD*"}, {"summary", summaryJson()}}),
       "Export bytes base64-decode failed"},
      {"a number for a file", SalesReportFormat::pdf, Json::object({{"pdf_b64", 5}, {"summary", summaryJson()}}),
       "Export bytes base64-decode failed"},
      {"csv with only a pdf", SalesReportFormat::csv, Json::object({{"pdf_b64", b64("%PDF")}, {"summary", summaryJson()}}),
       "Export envelope missing csv_b64"},
      {"both with neither", SalesReportFormat::both, Json::object({{"csv_b64", nullptr}, {"summary", summaryJson()}}),
       "Export envelope missing csv_b64"},
      {"both with a csv only", SalesReportFormat::both, Json::object({{"csv_b64", b64("a")}, {"summary", summaryJson()}}),
       "Export envelope missing pdf_b64"},
  };
  for (const auto &c : cases) {
    // The decoder gets an already successful answer, with no HTTP exchange, so the status 500 in
    // the expected error is set by the decoder itself.
    const Result<SalesReportBundle, AuthApiError> decoded = decodeSalesReportBundle(Ok(c.data), c.format);
    ASSERT_TRUE(decoded.isErr()) << c.what;
    EXPECT_EQ(decoded.error(), AuthApiError::server(500, std::nullopt, QLatin1String(c.message))) << c.what;
  }
  const Result<SalesReportBundle, AuthApiError> wrongType =
      decodeSalesReportBundle(Ok(Json::object({{"csv_b64", b64("a")}, {"summary", textVat}})), SalesReportFormat::csv);
  ASSERT_TRUE(wrongType.isErr());
  EXPECT_EQ(wrongType.error().code(), QStringLiteral("unexpected_answer")) << "a wrong type ends the export, never a bundle";

  answer(Json::object({{"csv_b64", b64("sale_no,total\nS-1,120.00\n")}, {"pdf_b64", b64("%PDF-1.4")}, {"summary", summaryJson()}}));
  SalesReportRequest pdf = days("2025-03-01", "2025-03-31");
  pdf.format = SalesReportFormat::pdf;
  // Only the pdf is asked for, yet the server sends both files; the extra one must be kept without
  // disturbing the one requested.
  const Result<SalesReportBundle, AuthApiError> both = generate(pdf);
  ASSERT_TRUE(both.isOk());
  EXPECT_EQ(both.value().pdf, QByteArray("%PDF-1.4"));
  EXPECT_EQ(both.value().csv, QByteArray("sale_no,total\nS-1,120.00\n")) << "a file not asked for still comes back";
  // The values are positional. The sales count 12 comes first, 450.9 has become 450, and each 0
  // stands for an amount that summaryJson leaves out.
  EXPECT_EQ(both.value().summary, (SalesReportSummary{12, 0, 0, 0, 0, 450, 12000, 0, QStringLiteral("2025-03-01"),
                                                     QStringLiteral("2025-03-31"), QStringLiteral("2025-04-01 09:00")}));

  const Result<SalesReportBundle, AuthApiError> emptyCsv =
      decodeSalesReportBundle(Ok(Json::object({{"csv_b64", ""}, {"summary", summaryJson()}})), SalesReportFormat::csv);
  ASSERT_TRUE(emptyCsv.isOk());
  // Compared with an optional that holds a value, so a decoder that left csv unset would fail
  // here.
  EXPECT_EQ(emptyCsv.value().csv, std::optional<QByteArray>(QByteArray())) << "an empty text is an empty file";

  // Routing the same path again replaces the good answer given above.
  server.route(QStringLiteral("POST"), QStringLiteral("/api/reports/sales-export"), errorCode(403, "forbidden", "No export right"));
  const Result<SalesReportBundle, AuthApiError> refused = generate(pdf);
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), QStringLiteral("forbidden"));
}

TEST(SalesReportGroupByWire, EveryWireValueReadsBackAndOthersAreNone) {
  // The enumerators are listed by hand, so a new grouping is covered only once it is added here.
  for (const SalesReportGroupBy groupBy : {SalesReportGroupBy::none, SalesReportGroupBy::day, SalesReportGroupBy::branch,
                                           SalesReportGroupBy::cashier, SalesReportGroupBy::paymentMethod,
                                           SalesReportGroupBy::customer}) {
    EXPECT_EQ(parseSalesReportGroupBy(salesReportGroupByWire(groupBy)), groupBy);
  }
  // Matching is case-sensitive: "Day" is not "day", and an unknown value falls back to none
  // without an error.
  EXPECT_EQ(parseSalesReportGroupBy(QStringLiteral("Day")), SalesReportGroupBy::none);
  EXPECT_EQ(parseSalesReportGroupBy(std::nullopt), SalesReportGroupBy::none);
}

}  // namespace
}  // namespace tavro::test::api_client_support
