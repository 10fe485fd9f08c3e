// The trade-in payouts history: its readers, the query, the CSV bytes, and the paging controller with its
// export against a loopback server.
#include "tavrolinde_mobile/src/state/trade_in_history.h"

#include "tavrolinde_mobile/src/util/csv.h"
#include "tests/tavrolinde_mobile/state/controller_test_support.h"

namespace tavro::test::api_client_support {
namespace trade_in_history_test {

using Response = LoopbackHttpResponse;

// Makes a page with ids tin_first onwards and payouts of 1000 times the number. Without a cursor
// the next_cursor key is left out altogether, which marks the last page.
Json tradeInPage(int first, int count, std::optional<std::string> cursor) {
  Json items = Json::array();
  for (int i = first; i < first + count; ++i) items.push_back(Json{{"id", "tin_" + std::to_string(i)}, {"payout_minor", 1000 * i}});
  Json data{{"items", items}};
  if (cursor) data["next_cursor"] = *cursor;
  return data;
}

// Keeps the order of the rows, so comparing the result checks their order as well as their
// presence.
QStringList idsOf(const QList<TradeInListItem> &rows) {
  QStringList ids;
  for (const TradeInListItem &row : rows) ids.append(row.id);
  return ids;
}

TEST(TradeInHistoryModels, TimestampsAndTheQuery) {
  // The two numbers sit on either side of the limit between units: up to 1000000000000 a number is
  // read as seconds, and one more makes it milliseconds, here a moment in September 2001.
  const Json seconds = 1000000000000LL;
  const Json millis = 1000000000001LL;
  const Json zero = 0;
  const Json negative = -5;
  const Json text = "2024-05-01T08:30:00Z";
  const Json junk = "soon";
  EXPECT_EQ(parseTradeInTimestamp(&seconds), QDateTime::fromSecsSinceEpoch(1000000000000LL, Qt::UTC));
  EXPECT_EQ(parseTradeInTimestamp(&millis), QDateTime::fromMSecsSinceEpoch(1000000000001LL, Qt::UTC));
  // Zero and negative numbers mean no time, not 1970 or earlier; unreadable text gives none
  // either.
  EXPECT_EQ(parseTradeInTimestamp(&zero), std::nullopt);
  EXPECT_EQ(parseTradeInTimestamp(&negative), std::nullopt);
  EXPECT_EQ(parseTradeInTimestamp(&text), QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC));
  EXPECT_EQ(parseTradeInTimestamp(&junk), std::nullopt);

  TradeInHistoryFilters filters;
  filters.branchId = QStringLiteral("brn_1");
  // The day is bounded in Dhaka time: 1 May begins at 18:00 UTC on 30 April, 1714500000. The upper
  // bound is the day's last second, 86399 later, so it is inclusive.
  filters.fromEpochSeconds = dhakaDayBoundEpochSeconds(QDate(2024, 5, 1));
  filters.toEpochSeconds = dhakaDayBoundEpochSeconds(QDate(2024, 5, 1), true);
  filters.q = QStringLiteral("iphone");
  filters.nid = QStringLiteral(" 1990123456789 ");
  // The search text iphone is missing on purpose: with both set, the query carries the nid and not
  // q. The nid goes out without its surrounding spaces.
  const ApiQuery expected{{QStringLiteral("limit"), QStringLiteral("50")},
                          {QStringLiteral("cursor"), QStringLiteral("c2")},
                          {QStringLiteral("branch_id"), QStringLiteral("brn_1")},
                          {QStringLiteral("from"), QStringLiteral("1714500000")},
                          {QStringLiteral("to"), QStringLiteral("1714586399")},
                          {QStringLiteral("nid"), QStringLiteral("1990123456789")}};
  EXPECT_EQ(buildTradeInQuery(filters, QStringLiteral("c2"), 50), expected);
  // Filters of spaces only count as unset, and an empty cursor is not sent, so just the limit
  // remains.
  const TradeInHistoryFilters spaces = TradeInHistoryFilters{}.copyWith({.q = QStringLiteral("   "), .nid = QStringLiteral(" ")});
  EXPECT_EQ(buildTradeInQuery(spaces, QString(), 50), (ApiQuery{{QStringLiteral("limit"), QStringLiteral("50")}}));
  EXPECT_TRUE(spaces.isEmpty());
  // An empty branch id still counts as a filter that is set, unlike the blank texts above.
  EXPECT_FALSE(TradeInHistoryFilters{}.copyWith({.branchId = QString()}).isEmpty());
  EXPECT_EQ(filters.copyWith({.clearQ = true, .clearNid = true}).q, std::nullopt);
}

TEST(TradeInHistoryModels, PagesRowsAndIntakes) {
  // The cursor decides whether more follows: has_more without a cursor is overruled, and a cursor
  // alone is enough.
  EXPECT_FALSE(parseTradeInPage(Json::parse(R"({"items": [], "has_more": true})")).hasMore);
  EXPECT_TRUE(parseTradeInPage(Json::parse(R"({"items": [], "next_cursor": "c"})")).hasMore);
  // A wrong type in the list, in the flag or in a single row's payout rejects the whole page, so a
  // damaged page never passes for a short one.
  EXPECT_THROW(parseTradeInPage(Json::parse(R"({"items": {}})")), std::exception);
  EXPECT_THROW(parseTradeInPage(Json::parse(R"({"has_more": "yes"})")), std::exception);
  EXPECT_THROW(parseTradeInPage(Json::parse(R"({"items": [{"payout_minor": "10"}]})")), std::exception);

  const TradeInListItem row = TradeInListItem::fromJson(Json::parse(
      R"({"id": "tin_1", "payout_minor": 4599.9, "model_name": " iPhone 12 ", "variant_label": 5,
          "customer_name": "  ", "seller_name": "রহিম উদ্দিন"})"));
  // The payout loses its fraction without rounding. The model name is trimmed and the numeric
  // variant label ignored, and the blank customer name gives way to the seller's.
  EXPECT_EQ(row.payoutMinor, 4599);
  EXPECT_EQ(row.displayName(), QStringLiteral("iPhone 12"));
  EXPECT_EQ(row.partyName(), std::optional<QString>(QStringLiteral("রহিম উদ্দিন")));

  // attrs_json and accessories_json are JSON held inside a string, so they are parsed a second
  // time. In the lists the entries of another type, 3 and 7, are skipped.
  const TradeInIntakeDetail intake = TradeInIntakeDetail::fromJson(Json::parse(R"({
      "id": "int_1", "consent_at": 1714552200, "attrs_json": "{\"ram\": \"  \", \"region\": \"JP\"}",
      "accessories_json": "[\"charger\", 3, \"box\"]", "nominee_id_hmac_status": "no_id_supplied",
      "media": [{"kind": "photo", "content_type": "video/mp4", "bytes": 10}, 7]})"));
  // A missing status reads as unknown, which does not count as voided.
  EXPECT_EQ(intake.status, QStringLiteral("unknown"));
  EXPECT_FALSE(intake.isVoided());
  EXPECT_EQ(intake.consentRecordedAt, QDateTime::fromSecsSinceEpoch(1714552200, Qt::UTC));
  EXPECT_EQ(intake.ram, std::nullopt);
  EXPECT_EQ(intake.region, std::optional<QString>(QStringLiteral("JP")));
  EXPECT_EQ(intake.accessories, (QStringList{QStringLiteral("charger"), QStringLiteral("box")}));
  EXPECT_FALSE(intake.hasNominee());
  ASSERT_EQ(intake.media.size(), 1);
  // The content type video/mp4 makes this a video although its kind says photo.
  EXPECT_TRUE(intake.media[0].isVideo());
  // Attributes given as an object instead of a string are ignored without an error; a text byte
  // count in the media still throws.
  EXPECT_EQ(TradeInIntakeDetail::fromJson(Json::parse(R"({"attrs_json": {"ram": "8GB"}})")).ram, std::nullopt);
  EXPECT_THROW(TradeInIntakeDetail::fromJson(Json::parse(R"({"media": [{"bytes": "10"}]})")), std::exception);
}

TEST(TradeInHistoryModels, PayoutsCsvBytes) {
  // Text cells that begin with = or - get a leading apostrophe so that a spreadsheet does not read
  // them as formulas. The payout of -2500 is a number and keeps its bare minus sign.
  TradeInListItem formula;
  formula.id = QStringLiteral("tin_1");
  formula.buybackNo = QStringLiteral("=HYPERLINK(\"x\")");
  formula.modelName = QStringLiteral("Galaxy, S21");
  formula.variantLabel = QStringLiteral("-8GB");
  formula.payoutMinor = -2500;
  formula.sellerName = QStringLiteral("Karim \"Bhai\"");
  formula.acquiredAt = QDateTime(QDate(2024, 5, 1), QTime(8, 30), Qt::UTC);
  TradeInListItem plain;
  plain.id = QStringLiteral("tin_2");
  plain.payoutMinor = 1000;
  // With both names present the customer's is written and the seller's appears nowhere; the first
  // row has only a seller, whose name fills the customer_name column.
  plain.customerName = QStringLiteral("Rahim");
  plain.sellerName = QStringLiteral("Seller");
  const QByteArray bytes = csvBytes(buildTradeInPayoutsCsv({formula, plain}));
  // A cell with a comma or a quote is put in quotes and its inner quotes doubled. Missing values
  // are empty cells, and the last row ends in a line break too.
  const QByteArray expected =
      "buyback_no,buyback_id,product_unit_id,model_name,variant_label,serial_no,imei,condition_grade,payout_minor,"
      "payout_method,unit_status,intake_no,customer_name,customer_id,branch_id,acquired_at\n"
      "\"'=HYPERLINK(\"\"x\"\")\",tin_1,,\"Galaxy, S21\",'-8GB,,,,-2500,,,,\"Karim \"\"Bhai\"\"\",,,2024-05-01T08:30:00.000Z\n"
      ",tin_2,,,,,,,1000,,,,Rahim,,,\n";
  EXPECT_EQ(bytes, expected);
}

class TradeInHistoryControllerTest : public ListControllerTest<TradeInHistoryController> {
 protected:
  QString listPath() const override { return QStringLiteral("/api/trade-ins"); }
};

TEST_F(TradeInHistoryControllerTest, FiltersChangedDuringASlowLoadShowOnlyTheirRows) {
  // The delay makes this first answer arrive after the filtered one.
  enqueue(okData(tradeInPage(1, 2, "c2")).withDelay(300));
  Running<bool> slow = start([](TradeInHistoryController &c) { return c.refresh(); });
  // The slow request must have reached the server before the second answer is queued and the
  // filter applied, or the filtered load could be given the delayed page.
  ASSERT_TRUE(server.waitForRequests(1));
  enqueue(okData(tradeInPage(90, 1, std::nullopt)));
  TradeInHistoryFilters byNid;
  byNid.nid = QStringLiteral("1990123456789");
  Running<bool> filtered = start([byNid](TradeInHistoryController &c) { return c.applyFilters(byNid); });
  // Both loads are finished before anything is checked, so the late page has had its chance to
  // overwrite the list. If it did, tin_1 and tin_2 would show and hasMore would be true.
  finish(filtered, slow);
  EXPECT_EQ(idsOf(state().items), QStringList{QStringLiteral("tin_90")});
  EXPECT_EQ(state().filters, byNid);
  EXPECT_FALSE(state().isLoading || state().hasMore);
  EXPECT_EQ(server.request(1).target, QByteArray("/api/trade-ins?limit=50&nid=1990123456789"));
}

TEST_F(TradeInHistoryControllerTest, NextPagesAppendAndAMalformedPageEndsTheLoad) {
  enqueue(okData(tradeInPage(1, 2, "c2")));
  runCall([](TradeInHistoryController &c) { return c.loadMore(); });  // a refresh first
  enqueue(okData(tradeInPage(3, 1, "c3")));
  runCall([](TradeInHistoryController &c) { return c.loadMore(); });
  EXPECT_EQ(server.request(1).target, QByteArray("/api/trade-ins?limit=50&cursor=c2"));
  EXPECT_EQ(state().items.size(), 3);
  // A page that cannot be read ends the load with an error but keeps the three rows already shown.
  enqueue(okData(Json::parse(R"({"items": "none"})")));
  runCall([](TradeInHistoryController &c) { return c.loadMore(); });
  EXPECT_FALSE(state().isLoadingMore);
  ASSERT_TRUE(state().error);
  EXPECT_TRUE(state().error->startsWith(QStringLiteral("Malformed trade-in page: ")));
  EXPECT_EQ(state().items.size(), 3);
}

TEST_F(TradeInHistoryControllerTest, ExportReadsEveryPageOf500) {
  // Three pages of two rows; the first two carry the cursors c1 and c2, and the third has none,
  // which ends the reading.
  for (int page = 0; page < 3; ++page) {
    enqueue(okData(tradeInPage(page * 2, 2, page < 2 ? std::optional<std::string>("c" + std::to_string(page + 1)) : std::nullopt)));
  }
  const auto exported = run(controller->exportCsvBytes());
  ASSERT_TRUE(exported.isOk());
  // One header line and six rows, each ending in a line break.
  EXPECT_EQ(exported.value().count('\n'), 7);
  EXPECT_FALSE(exported.value().startsWith("\xEF\xBB\xBF"));
  EXPECT_EQ(server.requestCount(), 3);
  EXPECT_EQ(server.request(0).target, QByteArray("/api/trade-ins?limit=500"));
  EXPECT_EQ(server.request(2).target, QByteArray("/api/trade-ins?limit=500&cursor=c2"));

  // The first page arrives and the second fails: the export gives the error and not a file with
  // part of the rows. The 503 is queued three times so that repeated attempts meet the same
  // answer.
  enqueue(okData(tradeInPage(0, 1, "c1")));
  enqueue(errorCode(503, "down", "Service unavailable"));
  enqueue(errorCode(503, "down", "Service unavailable"));
  enqueue(errorCode(503, "down", "Service unavailable"));
  const auto failed = run(controller->exportCsvBytes());
  ASSERT_TRUE(failed.isErr());
  EXPECT_EQ(failed.error(), QStringLiteral("Service unavailable"));

  auto offline = std::make_shared<TradeInHistoryController>(nullptr);
  EXPECT_EQ(run(offline->exportCsvBytes()).error(), QStringLiteral("No active workspace"));
}

TEST_F(TradeInHistoryControllerTest, WithoutAClientTheListIsEmptyAndFinished) {
  auto offline = std::make_shared<TradeInHistoryController>(nullptr);
  awaitTask(offline->refresh());
  // Without a client a refresh counts as done, with no rows and no error, whereas the export and
  // the intake detail answer "No active workspace".
  EXPECT_TRUE(offline->state().started);
  EXPECT_FALSE(offline->state().hasMore);
  EXPECT_EQ(offline->state().error, std::nullopt);
  const auto detail = run(fetchTradeInIntake(nullptr, QStringLiteral("int_1")));
  EXPECT_EQ(detail.error().message(), QStringLiteral("No active workspace"));
  // A working client is passed, so the error comes from the id itself: two dots would mean the
  // parent folder in a URL path.
  EXPECT_EQ(run(fetchTradeInIntake(makeClient(), QStringLiteral(".."))).error().code(),
            std::optional<QString>(QStringLiteral("invalid_id")));
}

}  // namespace trade_in_history_test
}  // namespace tavro::test::api_client_support
