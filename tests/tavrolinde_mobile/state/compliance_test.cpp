// The drug registers' state: the NCD filter's quarter, bounds and query, the entry reading table, the
// samples while signed out, errors (never samples) while signed in, and a filter change during a read.
#include "tavrolinde_mobile/src/state/compliance.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/api_error_exception.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

#include <QTimeZone>

namespace tavro::test::api_client_support {
namespace {

// `h` is an hour in UTC. The expected quarter bounds use 18, because 18:00 UTC is midnight at
// UTC+6: 2025-12-31 18:00 UTC is 2026-01-01 00:00 there.
qint64 registerUtcSeconds(int y, int m, int d, int h) {
  return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()).toSecsSinceEpoch();
}

QString ncdQueryValue(const ApiQuery &query, const char *key) {
  for (const auto &[k, v] : query) {
    if (k == QLatin1String(key)) return v;
  }
  return QStringLiteral("<none>");
}

TEST(NcdRegisterFilter, TheQuarterOfTheLocalDateAndItsBounds) {
  FakeClock clock;
  // Noon local time keeps the date on the intended day whatever zone the test machine runs in. 31
  // March and 1 April are the two sides of a quarter's edge, so a month calculation that is off by
  // one fails here.
  clock.setNow(QDateTime(QDate(2026, 3, 31), QTime(12, 0), Qt::LocalTime));
  EXPECT_EQ(NcdRegisterFilter::thisQuarter(clock).quarter, NcdQuarter::q1);
  clock.setNow(QDateTime(QDate(2026, 4, 1), QTime(12, 0), Qt::LocalTime));
  const NcdRegisterFilter april = NcdRegisterFilter::thisQuarter(clock);
  EXPECT_EQ(april.quarter, NcdQuarter::q2);
  EXPECT_EQ(april.year, 2026);

  // A range starts at local midnight of the quarter's first day and ends at local midnight of the
  // day after its last. For Q1 of 2026 the end is 31 March 18:00 UTC, which is 1 April 00:00 at
  // UTC+6. Q1 also shows the start falling in the previous UTC year.
  EXPECT_EQ(ncdQuarterRange(NcdQuarter::q1, 2026),
            std::make_pair(registerUtcSeconds(2025, 12, 31, 18), registerUtcSeconds(2026, 3, 31, 18)));
  EXPECT_EQ(ncdQuarterRange(NcdQuarter::q4, 2026),
            std::make_pair(registerUtcSeconds(2026, 9, 30, 18), registerUtcSeconds(2026, 12, 31, 18)));

  // The clock still stands at 1 April 2026, so the notifier starts from Q2 of 2026. Choosing Q4
  // replaces the quarter and keeps the year, hence a `from` of 30 September 2026 18:00 UTC.
  NcdRegisterFilterNotifier notifier(clock);
  notifier.setQuarter(NcdQuarter::q4);
  notifier.setClass(NcdClassValue::b);
  notifier.setBranch(QStringLiteral("br-1"));
  ApiQuery query = notifier.state().toQuery();
  EXPECT_EQ(notifier.state().year, 2026);
  EXPECT_EQ(ncdQueryValue(query, "limit"), QStringLiteral("200"));
  EXPECT_EQ(ncdQueryValue(query, "from"), QString::number(registerUtcSeconds(2026, 9, 30, 18)));
  EXPECT_EQ(ncdQueryValue(query, "ncd_class"), QStringLiteral("B"));
  EXPECT_EQ(ncdQueryValue(query, "branch_id"), QStringLiteral("br-1"));
  // An empty branch and an absent class both mean "no filter": their keys must vanish from the
  // query, not travel with empty values.
  notifier.setBranch(QString());
  notifier.setClass(std::nullopt);
  query = notifier.state().toQuery();
  EXPECT_EQ(ncdQueryValue(query, "branch_id"), QStringLiteral("<none>"));
  EXPECT_EQ(ncdQueryValue(query, "ncd_class"), QStringLiteral("<none>"));
  // copyWith: a clear flag wins; equal values compare equal and hash alike.
  const NcdRegisterFilter a = april.copyWith({.branchId = QStringLiteral("x"), .clearBranch = true});
  EXPECT_EQ(a, april);
  EXPECT_EQ(qHash(a), qHash(april));
  // One differing field is enough to make two filters unequal.
  EXPECT_NE(april.copyWith({.ncdClass = NcdClassValue::c}), april);
}

TEST(ComplianceRegisters, TheEntryReadingTable) {
  // Four items go in and three entries come out: the bare string is dropped without failing the
  // list. The three objects use different key names for the same facts, so each one exercises
  // other fallbacks of the reader.
  const Json data = Json::object({{"items", Json::array({
      Json::object({{"sale_item_id", "si-1"}, {"drug_brand", "Napa"}, {"drug_generic", ""}, {"qty", 3.9}, {"dispensed_at", 1700000000},
                    {"doctor_name", "Dr. Rahman"}, {"prescriber_reg_no", "A-1"}, {"pharmacist_name", "Sabina"}}),
      Json::object({{"id", "e2"}, {"product_id", "p-9"}, {"dispensed_at", "not a time"}, {"created_at", 1700000000123LL},
                    {"override_pin_user_id", "u-7"}}),
      Json::object({{"id", "e3"}, {"brand_name", "Seclo"}, {"generic_name", "Omeprazole"}, {"dispensed_at", "2026-05-26T09:15:00+06:00"}}),
      "skipped"})}});
  const QList<RxRegisterEntry> entries = parseRxEntries(data);
  ASSERT_EQ(entries.size(), 3);
  EXPECT_EQ(entries[0].id, QStringLiteral("si-1"));
  EXPECT_EQ(entries[0].drug, QStringLiteral("Napa")) << "the brand alone, without the separator";
  // The fraction is cut off, not rounded: 3.9 becomes 3.
  EXPECT_EQ(entries[0].qty, 3);
  // A time of 1700000000 is taken as seconds and scaled to milliseconds. The second item's
  // 1700000000123 is already in milliseconds and is kept as it stands, so numbers of both sizes
  // end in the same unit.
  EXPECT_EQ(entries[0].dispensedAt, 1'700'000'000'000);
  EXPECT_EQ(entries[0].prescriberName, QStringLiteral("Dr. Rahman"));
  EXPECT_EQ(entries[0].prescriberRegNo, QStringLiteral("A-1"));
  EXPECT_EQ(entries[0].pharmacistOnDuty, QStringLiteral("Sabina"));
  // With neither brand nor generic name in the item, the product id stands in, so the row still
  // says which drug it was.
  EXPECT_EQ(entries[1].drug, QStringLiteral("p-9"));
  EXPECT_EQ(entries[1].dispensedAt, 1'700'000'000'123) << "an unreadable time lets the next key count";
  EXPECT_EQ(entries[1].pharmacistOnDuty, QStringLiteral("u-7"));
  EXPECT_EQ(entries[2].drug, QStringLiteral("Seclo • Omeprazole"));
  // The text carries its own offset: 09:15 at +06:00 is 03:15 UTC.
  EXPECT_EQ(entries[2].dispensedAt, QDateTime(QDate(2026, 5, 26), QTime(3, 15), QTimeZone::utc()).toMSecsSinceEpoch());
  EXPECT_TRUE(parseRxEntries(Json::object()).isEmpty());
  // A field of the wrong type is treated more strictly than an item of the wrong type: a number as
  // the customer's name throws for the whole list, while the bare string above was merely skipped.
  EXPECT_THROW(parseRxEntries(Json::object({{"items", Json::array({Json::object({{"customer_name", 5}})})}})), WireFieldTypeError);

  // The class letter is read in either case, so "b" gives class b. An unknown letter such as "D"
  // leaves the class empty but keeps the row, since a dispensing must not drop out of the register
  // over its class.
  const QList<NcdRegisterEntry> ncd = parseNcdEntries(Json::object({{"items", Json::array({
      Json::object({{"ncd_class", "b"}, {"dispense_date", 1700000000}}), Json::object({{"ncd_class", "D"}})})}}));
  ASSERT_EQ(ncd.size(), 2);
  EXPECT_EQ(ncd[0].ncdClass, NcdClassValue::b);
  EXPECT_EQ(ncd[0].dispensedAt, 1'700'000'000'000);
  EXPECT_EQ(ncd[1].ncdClass, std::nullopt);

  // Usage rows of an unknown class are dropped here, unlike register entries. The two A rows stay
  // separate in the list and are added up on demand, 2 + 5 = 7, and the total is also 7 because
  // the 9 of class D do not count.
  const ComplianceSummary summary = ComplianceSummary::fromJson(
      Json::object({{"ncd_quarter_usage", Json::array({Json::object({{"ncd_class", "A"}, {"dispenses", 2}}),
                                                       Json::object({{"ncd_class", "A"}, {"dispenses", 5}}),
                                                       Json::object({{"ncd_class", "D"}, {"dispenses", 9}})})}}),
      false);
  EXPECT_EQ(summary.ncdQuarterUsage.size(), 2);
  EXPECT_EQ(summary.ncdDispensesFor(NcdClassValue::a), 7);
  EXPECT_EQ(summary.totalNcdDispenses(), 7);
  // A count that the answer lacks stays unknown instead of turning into 0, which would read as "no
  // blocks today".
  EXPECT_EQ(summary.hardBlocksToday, std::nullopt);
  EXPECT_EQ(parseRecalls(Json::object({{"items", Json::array({Json::object({{"id", "r1"}})})}})).size(), 1);
}

class ComplianceStateTest : public ApiClientFixture {
 protected:
  // A null `api` stands for the signed-out state. The clock and the timers are passed as pointers
  // to members of the fixture, so the container must be destroyed before the fixture is; the tests
  // keep it in a local variable, which ensures that.
  std::unique_ptr<ProviderContainer> containerWith(std::shared_ptr<ApiClient> api) {
    return std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(apiClientProvider, std::move(api)), overrideWithValue(clockProvider, static_cast<Clock *>(&clock)),
        overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers))});
  }
};

TEST_F(ComplianceStateTest, SignedOutTheSamplesCarryTheirMarks) {
  auto container = containerWith(nullptr);
  const RxRegisterSnapshot rx = awaitTask(container->future(rxRegisterProvider));
  EXPECT_TRUE(rx.isMock);
  ASSERT_EQ(rx.entries.size(), 2);
  EXPECT_EQ(rx.entries[1].overrideReason, QStringLiteral("Regular customer, verbal confirmation"));
  EXPECT_EQ(rx.entries[0].dispensedAt, QDateTime(QDate(2026, 5, 26), QTime(3, 15), QTimeZone::utc()).toMSecsSinceEpoch());
  EXPECT_TRUE(awaitTask(container->future(antibioticRegisterProvider)).isMock);
  const NcdRegisterSnapshot ncd = awaitTask(container->future(ncdRegisterProvider));
  EXPECT_TRUE(ncd.isMock);
  ASSERT_EQ(ncd.entries.size(), 3);
  EXPECT_EQ(ncd.entries[1].ncdClass, NcdClassValue::c);
  EXPECT_EQ(awaitTask(container->future(recallsProvider)).recalls.size(), 2);
  const ComplianceSummary summary = awaitTask(container->future(complianceSummaryProvider));
  EXPECT_TRUE(summary.isMock);
  EXPECT_EQ(summary.totalNcdDispenses(), 31);
  EXPECT_EQ(summary.hardBlocksToday, std::optional<qint64>(1));
  // Checked last, after all five providers have been read, so it shows that none of the samples
  // needed a request.
  EXPECT_EQ(server.requestCount(), 0);
}

// Three ways a signed-in read can go wrong: an error status, an answer without its list, and no
// connection. The first and the last must throw, because sample rows shown to a signed-in shop
// would pass for its real register.
TEST_F(ComplianceStateTest, SignedInAFailedReadIsAnErrorNeverTheSample) {
  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), errorCode(500, "boom", "Broken"));
  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/rx-register"),
               okData(Json::object({{"next_cursor", nullptr}})));
  auto container = containerWith(makeClient());
  EXPECT_THROW(run(container->future(ncdRegisterProvider)), ApiErrorException);
  const RxRegisterSnapshot missing = run(container->future(rxRegisterProvider));
  EXPECT_TRUE(missing.entries.isEmpty()) << "a missing list is an empty register";
  EXPECT_FALSE(missing.isMock);
  // The prescription register asks for 100 rows, while the NCD filter's query asks for 200.
  EXPECT_EQ(server.requests().back().query.queryItemValue(QStringLiteral("limit")), QStringLiteral("100"));

  // This client points at an origin that refuses connections. The failure has no HTTP status, yet
  // it reaches the reader as the same exception type as the 500 above.
  auto refused = containerWith(makeLoopbackApiClient(refusingLoopbackOrigin(), store, timers, QStringLiteral("shop")));
  EXPECT_THROW(run(refused->future(complianceSummaryProvider)), ApiErrorException);
}

TEST_F(ComplianceStateTest, AFilterChangeDuringAReadShowsOnlyTheNewReading) {
  // Shared ownership lets the route's handler keep the gate for the answers it holds back, while
  // the test keeps its own handle to release them.
  auto gate = std::make_shared<LoopbackHttpGate>();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/compliance/ncd-register"), [gate](const LoopbackHttpRequest &request) {
    // The query tells the two reads apart: without `ncd_class` it is the first, unfiltered read,
    // whose answer "all" is held at the gate; with the class set, "only-a" goes out at once.
    const QString cls = request.query.queryItemValue(QStringLiteral("ncd_class"));
    LoopbackHttpResponse answer = okData(Json::object({{"items", Json::array({Json::object({{"id", cls.isEmpty() ? "all" : "only-a"}})})}}));
    if (cls.isEmpty()) answer.heldBy(gate);
    return answer;
  });
  auto container = containerWith(makeClient());
  std::vector<QString> seen;
  ProviderSubscription watching = container->listen(
      ncdRegisterProvider, [&](const std::optional<AsyncValue<NcdRegisterSnapshot>> &, const AsyncValue<NcdRegisterSnapshot> &next) {
        if (next.hasValue() && !next.value().entries.isEmpty()) seen.push_back(next.value().entries[0].id);
      });
  // The first read has to be at the server before the filter changes. Otherwise the change could
  // come before that read and nothing would overlap.
  ASSERT_TRUE(server.waitForRequests(1));
  container->notifier(ncdRegisterFilterProvider).setClass(NcdClassValue::a);
  ASSERT_TRUE(processEventsUntil([&] { return !seen.empty(); }));
  // Released after the new reading has been seen, so the outdated answer arrives last, the order
  // in which it could overwrite the newer one.
  gate->release();
  // The result is ignored on purpose: the condition comes true just when a second reading is
  // shown. The wait gives the late "all" a chance to turn up before the list is compared.
  processEventsUntil([&] { return seen.size() > 1; }, 200);
  EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("only-a")});
}

}  // namespace
}  // namespace tavro::test::api_client_support
