// The reports home's summary: its Dhaka-day windows on the fake clock, the sales paged and added up over the
// loopback server (the cap, the stops, a failed later page failing the summary), the top sellers and the
// payment mix that may fail alone, and the sample when signed out.
#include "tavrolinde_mobile/src/state/reports.h"

#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/state/report_state_test_support.h"

#include <QDateTime>
#include <QTimeZone>

#include <vector>

namespace tavro::test::report_state_support {
namespace {

qint64 utcSeconds(int y, int m, int d, int h = 0) {
  return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

// Builds one page of sales with the same total on each. The cursor key is left out entirely when
// `next` is empty, and it is independent of has_more, so a page can claim more without saying
// where. Ids start again at s0 on each page, so sales on different pages share ids and still have
// to be counted separately.
Json salesPage(int count, bool hasMore, const std::optional<std::string> &next, qint64 each = 100) {
  Json items = Json::array();
  for (int i = 0; i < count; ++i) items.push_back(Json::object({{"id", "s" + std::to_string(i)}, {"total_minor", each}}));
  Json page = Json::object({{"items", items}, {"has_more", hasMore}});
  if (next) page["next_cursor"] = *next;
  return page;
}

// Dhaka is six hours ahead of UTC, so its midnight falls at 18:00 UTC on the day before: 15 March
// begins at 18:00 UTC on 14 March.
qint64 dhakaMidnight(int y, int m, int d) { return utcSeconds(y, m, d) - 6 * 3600; }

// The windows are Dhaka days: between midnight and six in the morning in Dhaka the UTC day is still
// yesterday, and "Today" showed it.
TEST(ReportSummaryBounds, DhakaDaysEndingAtTheNextDhakaMidnight) {
  FakeClock clock;
  clock.setNow(QDateTime(QDate(2025, 3, 14), QTime(20, 0), QTimeZone::utc()));  // 02:00 on the 15th in Dhaka
  EXPECT_EQ(rangeBounds(ReportsRange::today, clock), (ReportsWindow{dhakaMidnight(2025, 3, 15), dhakaMidnight(2025, 3, 16)}))
      << "the Dhaka day that has begun, not the UTC day that is ending";
  // The week ends where today ends, at the midnight that opens 16 March, and reaches back seven
  // full days to the start of 9 March.
  const ReportsWindow week = rangeBounds(ReportsRange::thisWeek, clock);
  EXPECT_EQ(week.to - week.from, 7 * 86'400);
  EXPECT_EQ(week.from, dhakaMidnight(2025, 3, 9));
  EXPECT_EQ(rangeBounds(ReportsRange::thisMonth, clock).from, dhakaMidnight(2025, 3, 1));

  // 17:59 UTC is still the 1st in Dhaka; a minute later it is the 2nd.
  clock.setNow(QDateTime(QDate(2025, 4, 1), QTime(17, 59, 59), QTimeZone::utc()));
  // On the first of the month the month so far is one day long, so both windows have the same
  // bounds.
  EXPECT_EQ(rangeBounds(ReportsRange::thisMonth, clock), rangeBounds(ReportsRange::today, clock)) << "day 1 of the month";
  EXPECT_EQ(rangeBounds(ReportsRange::today, clock).from, dhakaMidnight(2025, 4, 1));
  clock.setNow(QDateTime(QDate(2025, 4, 1), QTime(18, 0), QTimeZone::utc()));
  EXPECT_EQ(rangeBounds(ReportsRange::today, clock).from, dhakaMidnight(2025, 4, 2));
  // Passing midnight moves the start of today to 2 April, while the month keeps its start.
  EXPECT_EQ(rangeBounds(ReportsRange::thisMonth, clock).from, dhakaMidnight(2025, 4, 1));
  // The last day of a month in Dhaka opens the next month once its own midnight passes.
  clock.setNow(QDateTime(QDate(2025, 4, 30), QTime(18, 30), QTimeZone::utc()));
  EXPECT_EQ(rangeBounds(ReportsRange::thisMonth, clock), rangeBounds(ReportsRange::today, clock)) << "1 May in Dhaka";
}

TEST(ReportSummaryParts, TopSellersAndPaymentMix) {
  const QList<ReportsTopSeller> sellers = parseTopSellers(Json::object(
      {{"items", Json::array({Json::object({{"brand_name", "Napa"}, {"units_sold", 2.5}, {"revenue_paisa", 999.9}, {"product_id", "p1"}}),
                              "junk", Json::object({{"manufacturer", "Square"}, {"units_sold", -2.5}})})}}));
  ASSERT_EQ(sellers.size(), 2);
  // Units are rounded and revenue is cut: 2.5 units become 3, and 999.9 becomes 999. A missing
  // manufacturer is an empty string. The "junk" entry between the two objects is skipped, so the
  // second seller sits at index 1.
  EXPECT_EQ(sellers[0], (ReportsTopSeller{QStringLiteral("Napa"), QString(), std::nullopt, 3, 999}));
  EXPECT_EQ(sellers[1].unitsSold, -3) << "halves away from zero";
  EXPECT_EQ(sellers[1].manufacturer, QStringLiteral("Square"));
  // Leniency ends at the fields: an entry that is no object is skipped, but an object whose
  // product_id is a number throws.
  EXPECT_THROW(parseTopSellers(Json::object({{"items", Json::array({Json::object({{"product_id", 7}})})}})), WireFieldTypeError);

  // The methods add up to 1,000. The stub's 50 joins bkash, giving 200 or 0.2. Bank has no slice
  // of its own yet counts in the whole, which is why the four shares add up to 0.9 and not 1.
  const Json cash = Json::object({{"totals", Json::object({{"by_method", Json::object({{"cash", 700}, {"bkash", 150}, {"bkash_stub", 50},
                                                                                      {"bank", 100}})}})}});
  const std::optional<QList<ReportsPaymentSlice>> mix = parsePaymentMix(&cash);
  ASSERT_TRUE(mix.has_value());
  // Four slices come back in a fixed order, with a share of 0 for methods the answer did not
  // mention.
  ASSERT_EQ(mix->size(), 4);
  const char *methods[] = {"cash", "bkash", "nagad", "card"};
  const double shares[] = {0.7, 0.2, 0.0, 0.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((*mix)[i].method, QLatin1String(methods[i]));
    EXPECT_DOUBLE_EQ((*mix)[i].share, shares[i]) << methods[i];
  }
  const Json noMoney = Json::object({{"totals", Json::object({{"by_method", Json::object({{"cash", 0}})}})}});
  const Json noMethods = Json::object({{"totals", Json::object()}});
  // A null pointer, methods that add up to zero and totals without by_method all give no mix. With
  // a zero sum there is nothing to divide the shares by.
  EXPECT_EQ(parsePaymentMix(nullptr), std::nullopt);
  EXPECT_EQ(parsePaymentMix(&noMoney), std::nullopt);
  EXPECT_EQ(parsePaymentMix(&noMethods), std::nullopt);
}

class ReportSummaryTest : public ReportStateFixture {
 protected:
  void SetUp() override {
    // The base fixture is set up first, and the clock is then moved to the instant these tests
    // need.
    ReportStateFixture::SetUp();
    // This is 02:00 on 15 March in Dhaka but still the 14th in UTC, so a window cut by UTC days
    // would show up in the queries checked below.
    clock.setNow(QDateTime(QDate(2025, 3, 14), QTime(20, 0), QTimeZone::utc()));
  }
  // Pages answered in order by their cursor ("c1", "c2", ...); the first page has none.
  void servePages(std::vector<LoopbackHttpResponse> pages) {
    // The pages are captured by copy because the handler runs after this function has returned.
    server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), [pages](const LoopbackHttpRequest &request) {
      const QString cursor = request.query.queryItemValue(QStringLiteral("cursor"));
      // The digits after the first letter are the index: no cursor is page 0 and "c2" is page 2. A
      // cursor past the end gets a 404, so reading one page too many fails the summary instead of
      // passing unnoticed.
      const std::size_t index = cursor.isEmpty() ? 0 : std::size_t(cursor.mid(1).toInt());
      return index < pages.size() ? pages[index] : errorCode(404, "not_found");
    });
  }
  void serveSides(LoopbackHttpResponse top, LoopbackHttpResponse cash) {
    server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/top-sellers"), std::move(top));
    server.route(QStringLiteral("GET"), QStringLiteral("/api/reports/cash-position"), std::move(cash));
  }
  // The methods add up to 1,000, which makes the cash share 0.7.
  static LoopbackHttpResponse someCash() {
    return okData(Json::object({{"totals", Json::object({{"by_method", Json::object({{"cash", 700}, {"bkash", 200}, {"bank", 100}})}})}}));
  }
  QList<LoopbackHttpRequest> salesRequests() const { return server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/sales")); }
};

TEST_F(ReportSummaryTest, ThreePagesAreAddedUpAndTheSidesJoin) {
  // The pages hold 200 + 200 + 37 = 437 sales of 100 each, so the total is 43,700 and the average
  // ticket 100.
  servePages({okData(salesPage(200, true, "c1")), okData(salesPage(200, true, "c2")), okData(salesPage(37, false, std::nullopt))});
  Json sellers = Json::array();
  // Seven sellers are offered so that the cut to five can be seen.
  for (int i = 0; i < 7; ++i) sellers.push_back(Json::object({{"brand_name", "Brand " + std::to_string(i)}, {"units_sold", 2.5}}));
  serveSides(okData(Json::object({{"items", sellers}})), someCash());
  makeContainer();
  const ReportSummary summary = value(reportSummaryProvider(ReportsRange::today));
  EXPECT_EQ(summary.transactionCount, 437);
  EXPECT_EQ(summary.totalPaisa, 43'700);
  EXPECT_EQ(summary.avgTicketPaisa, 100);
  // One check covers both flags: it fails if either is set.
  EXPECT_FALSE(summary.salesCapReached || summary.isMock);
  ASSERT_EQ(summary.topSellers.size(), 5) << "at most five";
  EXPECT_EQ(summary.topSellerName, QStringLiteral("Brand 0"));
  EXPECT_EQ(summary.topSellers[0].unitsSold, 3);
  ASSERT_EQ(summary.paymentMix.size(), 4);
  EXPECT_DOUBLE_EQ(summary.paymentMix[0].share, 0.7);

  const QList<LoopbackHttpRequest> pages = salesRequests();
  ASSERT_EQ(pages.size(), 3);
  const QString window = QStringLiteral("from=%1&to=%2").arg(dhakaMidnight(2025, 3, 15)).arg(dhakaMidnight(2025, 3, 16));
  EXPECT_EQ(QString::fromLatin1(pages[0].rawQuery), window + QStringLiteral("&limit=200&status=completed"));
  // The third request carries the cursor handed out by the second page and repeats the window,
  // limit and status of the first.
  EXPECT_EQ(QString::fromLatin1(pages[2].rawQuery), window + QStringLiteral("&limit=200&status=completed&cursor=c2"));
  EXPECT_EQ(QString::fromLatin1(server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/reports/top-sellers"))[0].rawQuery),
            window + QStringLiteral("&limit=5"));
}

TEST_F(ReportSummaryTest, TheThreeReadsAreOnTheirWayBeforeTheSalesAnswer) {
  const std::shared_ptr<LoopbackHttpGate> gate = LoopbackHttpGate::create();
  LoopbackHttpResponse held = okData(salesPage(3, false, std::nullopt));
  // The sales answer stays held until the gate is released, so anything that arrives meanwhile was
  // sent without waiting for it.
  servePages({held.heldBy(gate)});
  serveSides(okData(Json::object()), someCash());
  makeContainer();
  // The task is started without being awaited; value() would block here, since the sales cannot
  // answer before the release further down.
  Running<ReportSummary> summary = startTask(readFuture(container(), reportSummaryProvider(ReportsRange::today)));
  ASSERT_TRUE(server.waitForRequests(3)) << "the sides did not wait for the sales";
  EXPECT_FALSE(summary.done());
  // The release has to come before finish(), which otherwise would be waiting for an answer that
  // is still held.
  gate->release();
  finish(summary);
  ASSERT_TRUE(summary.done());
  EXPECT_EQ(summary.value().transactionCount, 3);
  EXPECT_EQ(summary.value().paymentMix.size(), 4);
}

TEST_F(ReportSummaryTest, PagingStopsAndCounts) {
  // Starts from two sales of 100 and a page that claims more but gives no cursor. An object
  // without a total, one with its total as text and a bare number are then added.
  Json odd = salesPage(2, true, std::nullopt);
  odd["items"].push_back(Json::object({{"id", "no-total"}}));
  odd["items"].push_back(Json::object({{"total_minor", "300"}}));
  odd["items"].push_back(7);
  servePages({okData(odd)});
  serveSides(errorCode(500, "boom"), someCash());
  makeContainer();
  const ReportSummary summary = value(reportSummaryProvider(ReportsRange::thisWeek));
  EXPECT_EQ(salesRequests().size(), 1) << "more, but no cursor: the paging ends";
  EXPECT_EQ(summary.transactionCount, 4) << "every object counts, a number does not";
  EXPECT_EQ(summary.totalPaisa, 200) << "a sale without a numeric total adds nothing";
  // The sales without a usable total still count in the divisor: 200 / 4 = 50.
  EXPECT_EQ(summary.avgTicketPaisa, 50);
  EXPECT_TRUE(summary.topSellers.isEmpty()) << "a failed top-sellers read leaves them out";
  EXPECT_EQ(summary.topSellerName, std::nullopt);
  EXPECT_EQ(summary.paymentMix.size(), 4);
}

// The revenue is what the sales kept: a sale partly refunded counts what is left of it.
TEST_F(ReportSummaryTest, RefundsAreTakenOutOfTheRevenue) {
  Json page = Json::object({{"items", Json::array({Json::object({{"total_minor", 7133}, {"refunded_amount_minor", 1902}}),
                                                   Json::object({{"total_minor", 13390}}),
                                                   Json::object({{"total_minor", 500}, {"refunded_amount_minor", 500}})})},
                            {"has_more", false}});
  servePages({okData(page)});
  serveSides(okData(Json::object()), someCash());
  makeContainer();
  const ReportSummary summary = value(reportSummaryProvider(ReportsRange::today));
  // The fully refunded sale stays in the count although it adds 500 - 500 = 0 to the revenue.
  EXPECT_EQ(summary.transactionCount, 3);
  EXPECT_EQ(summary.totalPaisa, 7133 - 1902 + 13390);
}

TEST_F(ReportSummaryTest, TheCapStopsAtTenPagesAndSaysSo) {
  std::vector<LoopbackHttpResponse> pages;
  // Page i hands out cursor "c" + i, which leads to the next page in the list. An eleventh page is
  // there to be had, so stopping after ten is the reader's own doing: 10 * 200 * 250 = 500,000.
  for (int i = 1; i <= 11; ++i) pages.push_back(okData(salesPage(200, true, "c" + std::to_string(i), 250)));
  servePages(pages);
  serveSides(okData(Json::object()), errorCode(503, "down"));
  makeContainer();
  const ReportSummary summary = value(reportSummaryProvider(ReportsRange::thisMonth));
  EXPECT_EQ(salesRequests().size(), 10);
  EXPECT_EQ(summary.transactionCount, 2000);
  EXPECT_EQ(summary.totalPaisa, 500'000);
  EXPECT_TRUE(summary.salesCapReached) << "the server had more: the totals are partial";
  EXPECT_TRUE(summary.paymentMix.isEmpty()) << "a failed cash position leaves the mix out";

  // The new answer is empty yet claims more and repeats the cursor "c1", so following has_more and
  // the cursor alone would ask for it again and again.
  server.route(QStringLiteral("GET"), QStringLiteral("/api/sales"), okData(salesPage(0, true, "c1")));
  // Invalidating the family makes the same range compute again; the next read is meant to reach
  // the server, not to find the earlier totals.
  container().invalidate(reportSummaryProvider);
  const ReportSummary none = value(reportSummaryProvider(ReportsRange::thisMonth));
  EXPECT_EQ(salesRequests().size(), 11) << "an empty page ends the paging";
  EXPECT_EQ(none.transactionCount, 0);
  // With no sales the average is 0, and no division by the count takes place.
  EXPECT_EQ(none.avgTicketPaisa, 0);
  EXPECT_TRUE(none.paymentMix.isEmpty()) << "no sales, no mix";
}

TEST_F(ReportSummaryTest, AnyFailedPageFailsTheSummary) {
  for (const bool later : {false, true}) {
    std::vector<LoopbackHttpResponse> pages;
    // In the second pass a good page comes first, so the error sits at index 1 and is reached
    // through "c1". The sales already added up must not be returned as a partial result.
    if (later) pages.push_back(okData(salesPage(200, true, "c1")));
    pages.push_back(errorCode(422, "bad_window", "Window too long"));
    servePages(pages);
    // Both sides answer well, so a failure of the summary can come only from the sales.
    serveSides(okData(Json::object()), someCash());
    // A fresh container per pass keeps the failure of the first pass from being read again in the
    // second.
    makeContainer();
    const std::optional<AuthApiError> error = apiFailure(reportSummaryProvider(ReportsRange::today));
    ASSERT_TRUE(error.has_value()) << (later ? "a later page" : "the first page");
    EXPECT_EQ(error->code(), QStringLiteral("bad_window"));
  }

  // The answer is a 200, but its items are an object. This surfaces as a field type error and not
  // as an API error, so it is checked through failure() rather than apiFailure().
  servePages({okData(Json::object({{"items", Json::object()}}))});
  makeContainer();
  EXPECT_TRUE(isProviderErrorOf<WireFieldTypeError>(failure(reportSummaryProvider(ReportsRange::today))));
}

TEST_F(ReportSummaryTest, SignedOutTheSampleScaledToTheWindow) {
  makeContainer(false);
  // Total and count grow by the same factor, 6 for the week and 24 for the month: 1,842,500 * 6 =
  // 11,055,000 and 47 * 6 = 282. The average ticket is therefore 39,202 in all three rows, with
  // the fraction dropped.
  const struct {
    ReportsRange range;
    qint64 total;
    qint64 count;
  } cases[] = {{ReportsRange::today, 1'842'500, 47}, {ReportsRange::thisWeek, 11'055'000, 282}, {ReportsRange::thisMonth, 44'220'000, 1'128}};
  for (const auto &c : cases) {
    const ReportSummary sample = value(reportSummaryProvider(c.range));
    EXPECT_TRUE(sample.isMock);
    EXPECT_EQ(sample.totalPaisa, c.total);
    EXPECT_EQ(sample.transactionCount, c.count);
    EXPECT_EQ(sample.avgTicketPaisa, 39'202);
    EXPECT_EQ(sample.topSellers.size(), 5);
    // value(0) gives a default seller on an empty list, so a missing sample fails this comparison
    // instead of indexing out of range.
    EXPECT_EQ(sample.topSellerName, sample.topSellers.value(0).brandName);
    ASSERT_EQ(sample.paymentMix.size(), 4);
    EXPECT_DOUBLE_EQ(sample.paymentMix[0].share, 0.72);
  }
  // The sample is made locally: none of the three windows sent a request.
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
}  // namespace tavro::test::report_state_support
