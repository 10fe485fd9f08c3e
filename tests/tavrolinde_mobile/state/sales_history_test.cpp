// The sales history: its models and derivations, and the paging controller against a loopback server whose
// answers can be slow, so that a filter change in the middle of a load can be seen.
#include "tavrolinde_mobile/src/state/sales_history.h"

#include "tests/tavrolinde_mobile/state/controller_test_support.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace sales_history_test {

using Response = LoopbackHttpResponse;

// Just the fields the tests look at are written, so each parse also shows that a sale may lack the
// others. The sale number is built from the id: sal_1 gives S-sal_1.
Json saleJson(const char *id, qint64 total = 1000, const char *status = "completed") {
  Json sale = Json::object();
  sale["id"] = id;
  sale["sale_no"] = std::string("S-") + id;
  sale["total_minor"] = total;
  sale["status"] = status;
  sale["created_at"] = 1735700000;
  return sale;
}

// A cursor or flag of nullopt leaves its key out of the JSON altogether. That matters because a
// missing has_more and a has_more of false are read differently.
Json pageJson(std::initializer_list<const char *> ids, std::optional<const char *> cursor, std::optional<bool> more) {
  Json data = Json::object();
  Json items = Json::array();
  for (const char *id : ids) items.push_back(saleJson(id));
  data["items"] = items;
  if (cursor) data["next_cursor"] = *cursor;
  if (more) data["has_more"] = *more;
  return data;
}

// Keeps the order of the list, so a comparison of ids also checks the order of the rows.
QStringList idsOf(const QList<Sale> &sales) {
  QStringList ids;
  for (const Sale &sale : sales) ids.append(sale.id);
  return ids;
}

TEST(SalesHistoryModels, PagesHaveMoreOnlyWithACursor) {
  struct Case {
    Json data;
    bool hasMore;
    std::optional<QString> cursor;
  };
  // A cursor without has_more counts as more to come, while has_more without a usable cursor does
  // not, as there would be nothing to ask the next page with. An empty cursor is treated as
  // missing. An explicit false wins over a cursor, yet the cursor itself is still kept.
  const std::vector<Case> cases = {
      {Json::parse(R"({"items": [], "next_cursor": "c2"})"), true, QStringLiteral("c2")},
      {Json::parse(R"({"items": [], "has_more": true})"), false, std::nullopt},
      {Json::parse(R"({"items": [], "has_more": true, "next_cursor": ""})"), false, std::nullopt},
      {Json::parse(R"({"items": [], "has_more": false, "next_cursor": "c2"})"), false, QStringLiteral("c2")},
      {Json::parse(R"({})"), false, std::nullopt},
  };
  for (const Case &c : cases) {
    const SalesPage page = parseSalesPage(c.data);
    EXPECT_EQ(page.hasMore, c.hasMore) << c.data.dump();
    EXPECT_EQ(page.nextCursor, c.cursor) << c.data.dump();
  }
  // Entries that are not objects are skipped and the good row between them survives.
  const SalesPage mixed = parseSalesPage(Json::parse(R"({"items": [3, {"id": "sal_1"}, "x"]})"));
  EXPECT_EQ(idsOf(mixed.items), QStringList{QStringLiteral("sal_1")});
  // An object with an id of the wrong type is not skipped: it throws and takes the whole page with
  // it. The controller turns such a failure into its error text, as
  // FailuresEndLoadingAndKeepTheRows shows.
  EXPECT_THROW(parseSalesPage(Json::parse(R"({"items": [{"id": 7}]})")), std::exception);
}

TEST(SalesHistoryModels, TimestampsInSecondsMillisecondsAndTextAgree) {
  const QDateTime expected = QDateTime::fromSecsSinceEpoch(1735700000, Qt::UTC);
  const Json seconds = 1735700000;
  const Json millis = 1735700000000LL;
  // The offset has to be applied: 08:53:20 at +06:00 is 02:53:20 UTC, the same instant as
  // 1735700000 seconds.
  const Json text = "2025-01-01T08:53:20+06:00";
  EXPECT_EQ(parseSaleTimestamp(&seconds), expected);
  EXPECT_EQ(parseSaleTimestamp(&millis), expected);
  EXPECT_EQ(parseSaleTimestamp(&text), expected);
  // Text that is no date, like a missing value below, gives the epoch and does not throw, so one
  // bad timestamp does not cost the sale.
  const Json junk = "yesterday";
  EXPECT_EQ(parseSaleTimestamp(&junk), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
  EXPECT_EQ(parseSaleTimestamp(nullptr), QDateTime::fromMSecsSinceEpoch(0, Qt::UTC));
}

TEST(SalesHistoryModels, ReadsASaleAndItsWireTexts) {
  // Each field here arrives in a form the model has to bend: a number for a text, an empty id, odd
  // letter case, a null and a fraction.
  const Sale sale = Sale::fromJson(Json::parse(R"({"id": "sal_9", "sale_no": 1042, "customer_id": "",
      "status": "Completed", "primary_payment_method": "CARD_VISA", "voided_at": null,
      "refunded_amount_minor": 250.7})"));
  EXPECT_EQ(sale.saleNo, QStringLiteral("1042"));
  EXPECT_EQ(sale.customerId, std::nullopt);
  // Status texts are matched by exact case, so the capital C makes this unknown. The payment
  // method below is more lenient: CARD_VISA is accepted as card.
  EXPECT_EQ(sale.status, SaleStatus::unknown);
  EXPECT_EQ(sale.primaryPaymentMethod, std::optional<PaymentProvider>(PaymentProvider::card));
  EXPECT_EQ(sale.voidedAt, std::nullopt);
  // The fraction is cut off, not rounded; rounding 250.7 would give 251.
  EXPECT_EQ(sale.refundedAmountMinor, 250);
  EXPECT_EQ(parsePaymentProvider(QStringLiteral("on_account")), PaymentProvider::onAccount);
  EXPECT_EQ(parsePaymentProvider(std::nullopt), PaymentProvider::other);
  EXPECT_EQ(SalePayment::fromJson(Json::object()).provider, PaymentProvider::other);
}

TEST(SalesHistoryModels, ServerQueryOfTheFilter) {
  SalesFilter filter;
  filter.from = 100;
  filter.to = 200;
  filter.status = SaleStatus::refunded;
  filter.cashierUserId = QStringLiteral("usr_2");
  // The refunded status goes out as refunded_any, not under its own name.
  const ApiQuery dated{{QStringLiteral("from"), QStringLiteral("100")},
                       {QStringLiteral("to"), QStringLiteral("200")},
                       {QStringLiteral("status"), QStringLiteral("refunded_any")},
                       {QStringLiteral("cashier_user_id"), QStringLiteral("usr_2")}};
  EXPECT_EQ(filter.toServerQuery(), dated);

  // Trimmed, this is a single letter, too short for a search. No q is sent and the date range
  // stays in the query.
  const SalesFilter one = filter.copyWith(QStringLiteral(" a "));
  EXPECT_EQ(one.toServerQuery(), dated);
  EXPECT_FALSE(one.isSearching());

  // Two letters after trimming are enough. The search then replaces the date range, so from and to
  // disappear, while status and cashier still narrow it.
  const SalesFilter searching = filter.copyWith(QStringLiteral(" ab "));
  const ApiQuery searched{{QStringLiteral("q"), QStringLiteral("ab")},
                          {QStringLiteral("status"), QStringLiteral("refunded_any")},
                          {QStringLiteral("cashier_user_id"), QStringLiteral("usr_2")}};
  EXPECT_EQ(searching.toServerQuery(), searched);

  SalesFilter plain;
  EXPECT_FALSE(plain.isActive());
  // One letter marks the filter as active although it changes nothing in what the server is asked.
  EXPECT_TRUE(plain.copyWith(QStringLiteral("a")).isActive());
  EXPECT_FALSE(plain.copyWith(QStringLiteral("a")).hasServerFilters());
  // The payment method is not part of the server query either; applyClientFilters applies it to
  // the rows already loaded.
  plain.paymentMethod = PaymentProvider::bkash;
  EXPECT_TRUE(plain.isActive());
  EXPECT_TRUE(plain.toServerQuery().isEmpty());
}

TEST(SalesHistoryModels, FiguresOfTheListAndTheDetail) {
  auto sale = [](SaleStatus status, qint64 total, qint64 refunded) {
    Sale s;
    s.status = status;
    s.totalMinor = total;
    s.refundedAmountMinor = refunded;
    return s;
  };
  // The first sale has more refunded than it took, so it counts as 0 and not as -200: revenue is 0
  // + (5000 - 1000) = 4000. The voided 700 is left out. The refund total takes in the completed
  // sales, 1200 + 1000, and not the 3000 of the sale with status refunded.
  const QList<Sale> sales{sale(SaleStatus::completed, 1000, 1200), sale(SaleStatus::completed, 5000, 1000),
                          sale(SaleStatus::refunded, 3000, 3000), sale(SaleStatus::voided, 700, 0)};
  EXPECT_EQ(revenueMinor(sales), 4000);
  EXPECT_EQ(refundedMinorTotal(sales), 2200);

  auto item = [](double qty, qint64 unit, qint64 total) {
    SaleItem i;
    i.quantity = qty;
    i.unitPriceMinor = unit;
    i.lineTotalMinor = total;
    return i;
  };
  // 2 * 500 is 1000 at list price, billed at 900, so the discount is 100.
  EXPECT_EQ(deriveLineDiscountMinor(item(2, 500, 900)), 100);
  EXPECT_EQ(deriveLineDiscountMinor(item(0.5, 12000, 6000)), 0);
  // Billed 200 above the list price: the difference is held at 0 and does not become a negative
  // discount.
  EXPECT_EQ(deriveLineDiscountMinor(item(1, 500, 700)), 0);
  // The first figure is the list sum, 1000 + 300 = 1300; the second is what separates it from the
  // total of 1200.
  EXPECT_EQ(deriveSaleDiscountDisplay({item(2, 500, 900), item(3, 100, 300)}, 1200), (SaleDiscountDisplay{1300, 100}));

  // Loose tablets of a strip of 10 at Tk 9.56: the wire's rate is 95 paisa, the line was billed the strip's
  // price shared out (4.78 for 5). Such a line is its own list, so the subtotal is the lines' sum.
  struct LooseCase {
    double qty;
    qint64 rate, billed, list, discount;
  };
  // The exact share is 95.6 a tablet, so 5 cost 478, 1 costs 96 and 3 cost 287, a little above
  // 475, 95 and 285 by the cut rate. Those small gaps count as rounding and the billed amount
  // becomes the list amount. Billed below the rate, 470 against 475 is a real discount of 5. At
  // 481 the gap of 6 is too wide for rounding, so the list stays at 475.
  for (const LooseCase &c : QList<LooseCase>{{5, 95, 478, 478, 0},
                                             {1, 95, 96, 96, 0},
                                             {3, 95, 287, 287, 0},
                                             {5, 95, 470, 475, 5},
                                             {5, 95, 481, 475, 0}}) {
    EXPECT_EQ(saleItemListMinor(item(c.qty, c.rate, c.billed)), c.list) << c.qty << " x " << c.rate << " = " << c.billed;
    EXPECT_EQ(deriveLineDiscountMinor(item(c.qty, c.rate, c.billed)), c.discount) << c.billed;
  }
  // By the wire's rates the lines would add up to 9475, less than the total of 9478. Using the
  // billed 478 for the loose line makes both sides meet with no discount.
  const QList<SaleItem> mixed{item(5, 95, 478), item(2, 3000, 6000), item(0.25, 12000, 3000)};
  EXPECT_EQ(deriveSaleDiscountDisplay(mixed, 478 + 6000 + 3000), (SaleDiscountDisplay{9478, 0}));

  SaleItem phone;
  // With both numbers set, the IMEI is shown before the serial number, with its blanks trimmed.
  phone.imei = QStringLiteral(" 356938035643809 ");
  phone.serialNo = QStringLiteral("SN-1");
  EXPECT_EQ(saleLineIdentityLabel(phone, false), std::optional<QString>(QStringLiteral("IMEI: 356938035643809")));
  // An IMEI of blanks counts as none, so the label falls back to the serial number, here in Bangla
  // because of the flag.
  phone.imei = QStringLiteral("  ");
  EXPECT_EQ(saleLineIdentityLabel(phone, true), std::optional<QString>(QStringLiteral("সিরিয়াল: SN-1")));
  EXPECT_EQ(saleLineIdentityLabel(SaleItem{}, false), std::nullopt);

  Sale bkash;
  bkash.primaryPaymentMethod = PaymentProvider::bkash;
  SalesFilter byBkash;
  byBkash.paymentMethod = PaymentProvider::bkash;
  // The second sale has no payment method and drops out once the filter asks for one.
  EXPECT_EQ(applyClientFilters({bkash, Sale{}}, byBkash).size(), 1);
}

TEST(SalesHistoryModels, QuickRangesFollowTheDhakaDayWhateverTheDevicesZone) {
  // Dhaka is UTC+6: 18:00 UTC is the next day's midnight there. The bounds must not move with the zone the
  // device runs in (the test machine runs in UTC).
  const auto utc = [](int day, int hour, int minute) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), QTimeZone::utc());
  };
  const QDateTime now = utc(10, 3, 0);  // 09:00 on 10 March in Dhaka
  auto at = [](const QDateTime &instant) {
    Sale s;
    // The instant doubles as the id, which keeps the ids distinct and makes a failed comparison
    // show the times involved.
    s.id = instant.toString(Qt::ISODate);
    s.createdAt = instant;
    return s;
  };
  const Sale startOfToday = at(utc(9, 18, 0));    // 00:00 on 10 March in Dhaka
  const Sale lastYesterday = at(utc(9, 17, 59));  // 23:59 on 9 March
  const Sale sixDaysAgo = at(utc(3, 18, 0));      // 00:00 on 4 March
  const Sale sevenDaysAgo = at(utc(3, 17, 59));   // 23:59 on 3 March
  const Sale tomorrow = at(utc(10, 18, 0));       // 00:00 on 11 March
  const QList<Sale> sales{startOfToday, lastYesterday, sixDaysAgo, sevenDaysAgo, tomorrow};
  EXPECT_EQ(idsOf(filterByRange(sales, SalesDateRange::today, now)), QStringList{startOfToday.id});
  EXPECT_EQ(idsOf(filterByRange(sales, SalesDateRange::yesterday, now)), QStringList{lastYesterday.id});
  // Seven days means today and the six before it, 4 to 10 March. The first instant of 4 March is
  // in, the minute before it is out, and the first instant of 11 March is out as well.
  EXPECT_EQ(idsOf(filterByRange(sales, SalesDateRange::last7d, now)),
            (QStringList{startOfToday.id, lastYesterday.id, sixDaysAgo.id}));
  // Late evening in UTC is already the next Dhaka day.
  EXPECT_EQ(idsOf(filterByRange(sales, SalesDateRange::today, utc(10, 19, 0))), QStringList{tomorrow.id});
}

// The loopback server and the helpers that run controller calls come from the base; this class
// adds the path of the list they work on.
class SalesHistoryControllerTest : public ListControllerTest<SalesHistoryController> {
 protected:
  QString listPath() const override { return QStringLiteral("/api/sales"); }
};

TEST_F(SalesHistoryControllerTest, PagesAppendAndTheLastPageEndsTheList) {
  enqueue(okData(pageJson({"sal_1", "sal_2"}, "c2", true)));
  runCall([](SalesHistoryController &c) { return c.loadMore(); });  // nothing loaded yet: a refresh
  EXPECT_TRUE(state().loaded);
  EXPECT_EQ(server.request(0).target, QByteArray("/api/sales?limit=50"));
  // An answer with neither cursor nor flag ends the list, which is what stops the last call below.
  enqueue(okData(pageJson({"sal_3"}, std::nullopt, std::nullopt)));
  runCall([](SalesHistoryController &c) { return c.loadMore(); });
  EXPECT_EQ(server.requests().last().target, QByteArray("/api/sales?limit=50&cursor=c2"));
  EXPECT_EQ(idsOf(state().items), (QStringList{QStringLiteral("sal_1"), QStringLiteral("sal_2"), QStringLiteral("sal_3")}));
  EXPECT_FALSE(state().hasMore);
  EXPECT_EQ(state().nextCursor, std::nullopt);
  // The count is taken after the last page, so the comparison shows that a further call sends no
  // request at all.
  const int requests = server.requestCount();
  runCall([](SalesHistoryController &c) { return c.loadMore(); });
  EXPECT_EQ(server.requestCount(), requests);
}

TEST_F(SalesHistoryControllerTest, AFilterChangeDuringASlowLoadShowsOnlyTheNewRows) {
  // The delay makes the first answer arrive after the second, the order in which old rows could
  // overwrite new ones.
  enqueue(okData(pageJson({"old_1", "old_2"}, "c2", true)).withDelay(300));
  Running<bool> slow = start([](SalesHistoryController &c) { return c.refresh(); });
  // The first request must have reached the server before the filter changes; otherwise the
  // filtered call might be the one to take the slow answer.
  ASSERT_TRUE(server.waitForRequests(1));

  enqueue(okData(pageJson({"new_1"}, std::nullopt, false)));
  SalesFilter voided;
  voided.status = SaleStatus::voided;
  Running<bool> filtered = start([voided](SalesHistoryController &c) { return c.applyFilter(voided); });
  // Both calls are waited for. Checking after the filtered one alone would look at the state
  // before the late answer had a chance to spoil it.
  finish(filtered, slow);
  EXPECT_EQ(server.request(1).target, QByteArray("/api/sales?limit=50&status=voided"));
  EXPECT_EQ(idsOf(state().items), QStringList{QStringLiteral("new_1")});
  EXPECT_EQ(state().filter, voided);
  EXPECT_FALSE(state().isLoading);
}

TEST_F(SalesHistoryControllerTest, ARefreshDropsARunningNextPage) {
  enqueue(okData(pageJson({"a_1"}, "c2", true)));
  runCall([](SalesHistoryController &c) { return c.refresh(); });
  // This page belongs to the list that the refresh below replaces. Appended late, it would put
  // stale_2 under b_1 and wipe the cursor c9.
  enqueue(okData(pageJson({"stale_2"}, std::nullopt, false)).withDelay(300));
  Running<bool> more = start([](SalesHistoryController &c) { return c.loadMore(); });
  ASSERT_TRUE(server.waitForRequests(2));
  enqueue(okData(pageJson({"b_1"}, "c9", true)));
  Running<bool> again = start([](SalesHistoryController &c) { return c.refresh(); });
  finish(again, more);
  EXPECT_EQ(idsOf(state().items), QStringList{QStringLiteral("b_1")});
  EXPECT_EQ(state().nextCursor, std::optional<QString>(QStringLiteral("c9")));
  // The dropped load must not leave its own flag behind, or the list would look busy for good.
  EXPECT_FALSE(state().isLoading || state().isLoadingMore);
}

TEST_F(SalesHistoryControllerTest, FiltersThatSendTheSameQueryDoNotReload) {
  // A one-letter search and a payment method both leave the server query as empty as it was at the
  // start, so neither call loads anything, though the filter in the state is still updated. The
  // second letter further down changes the query and brings the first request.
  runCall([](SalesHistoryController &c) { return c.applyFilter(SalesFilter{}.copyWith(QStringLiteral("x"))); });
  SalesFilter cash;
  cash.paymentMethod = PaymentProvider::cash;
  runCall([cash](SalesHistoryController &c) { return c.applyFilter(cash); });
  EXPECT_EQ(server.requestCount(), 0);
  EXPECT_EQ(state().filter, cash);
  runCall([](SalesHistoryController &c) { return c.applyFilter(SalesFilter{}.copyWith(QStringLiteral("xy"))); });
  EXPECT_EQ(server.request(0).target, QByteArray("/api/sales?limit=50&q=xy"));
}

TEST_F(SalesHistoryControllerTest, FailuresEndLoadingAndKeepTheRows) {
  enqueue(okData(pageJson({"sal_1"}, "c2", true)));
  runCall([](SalesHistoryController &c) { return c.refresh(); });
  // The answer is a success as far as HTTP goes, but total_minor is a text, so it fails while
  // being read. Nothing of that page is added, not even its id.
  enqueue(okData(Json::parse(R"({"items": [{"id": "sal_2", "total_minor": "lots"}]})")));
  runCall([](SalesHistoryController &c) { return c.loadMore(); });
  EXPECT_FALSE(state().isLoadingMore);
  ASSERT_TRUE(state().error);
  EXPECT_TRUE(state().error->startsWith(QStringLiteral("Malformed sales page: "))) << state().error->toStdString();
  EXPECT_EQ(idsOf(state().items), QStringList{QStringLiteral("sal_1")});

  // A refusal by the server shows the server's own message, without the prefix used for unreadable
  // pages. The rows on screen outlive a failed refresh too.
  enqueue(errorCode(422, "bad_filter", "The filter is not valid"));
  runCall([](SalesHistoryController &c) { return c.refresh(); });
  EXPECT_FALSE(state().isLoading);
  EXPECT_EQ(state().error, std::optional<QString>(QStringLiteral("The filter is not valid")));
  EXPECT_EQ(idsOf(state().items), QStringList{QStringLiteral("sal_1")});
}

TEST_F(SalesHistoryControllerTest, TheDetailPathTakesTheIdAsOneSegment) {
  // The slash and the question mark have to be escaped: left as they are, the id would add path
  // segments and begin a query string. The stray 5 among the items is skipped, which leaves one
  // item.
  server.enqueue(QStringLiteral("GET"), QStringLiteral("/api/sales/sal_1%2F..%3Fx"),
                 okData(Json::parse(R"({"id": "sal_1", "items": [{"id": "l1", "qty": 2}, 5],
                                        "payments": [{"provider": "bkash", "amount_minor": 300}]})")));
  const auto detail = run(fetchSaleDetail(makeClient(), QStringLiteral("sal_1/..?x")));
  ASSERT_TRUE(detail.isOk()) << detail.error().message().toStdString();
  EXPECT_EQ(detail.value().items.size(), 1);
  EXPECT_EQ(detail.value().payments, (QList<SalePayment>{{PaymentProvider::bkash, 300}}));
  // Escaping cannot help these: an empty id leaves no segment, and dots are not changed by
  // percent-encoding, so they would still read as path steps. They are refused on the device, and
  // the request count stays at the one call above.
  for (const char *id : {"", ".", ".."}) {
    const auto refused = run(fetchSaleDetail(makeClient(), QString::fromUtf8(id)));
    ASSERT_TRUE(refused.isErr());
    EXPECT_EQ(refused.error().code(), std::optional<QString>(QStringLiteral("invalid_id")));
  }
  EXPECT_EQ(server.requestCount(), 1);
}

}  // namespace sales_history_test
}  // namespace tavro::test::api_client_support
