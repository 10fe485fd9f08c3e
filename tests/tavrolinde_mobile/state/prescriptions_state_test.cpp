// The review queue's reading of the server's list and its provider: the time rule, the statuses, what is
// skipped and what fails the load, and when the samples stand in.
#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/state/prescriptions.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tests/support/await_task.h"
#include "tests/support/loopback_api_client.h"
#include "tests/support/loopback_http_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro {
namespace {

using Json = nlohmann::ordered_json;
using test::LoopbackHttpResponse;

// Builds the expected times in local time, the form in which the parser is meant to return numeric
// ones.
QDateTime localMs(qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime); }

// The ISO text and the digit text are the same instant: 2026-03-10 09:30 UTC is 1773135000000 ms.
// Their order in the result therefore shows that the sort is stable.
TEST(PrescriptionQueueParse, TimesFollowTheRuleAndSortNewestFirstWithNoneLast) {
  const Json data = Json::parse(R"({"items": [
      {"id": "rx_none"},
      {"id": "rx_iso", "created_at": "2026-03-10T09:30:00Z"},
      {"id": "rx_digits", "created_at": "1773135000000"},
      {"id": "rx_number", "created_at": 1773100000000},
      {"id": "rx_zero", "created_at": 0},
      {"id": "rx_real", "created_at": 1773000000000.7},
      "not an object", 7, null,
      {"id": "rx_junk", "created_at": "soon"}
  ]})");
  const QList<Prescription> list = parsePrescriptionList(data);
  QStringList ids;
  for (const Prescription &p : list) ids << p.id;
  EXPECT_EQ(ids, (QStringList{"rx_iso", "rx_digits", "rx_number", "rx_real", "rx_none", "rx_zero", "rx_junk"}))
      << "entries that are not objects are skipped; those without a usable time go last, in their order";
  // QDateTime compares instants, so a time in UTC equals the same moment held in local time.
  EXPECT_EQ(list[0].createdAt, QDateTime(QDate(2026, 3, 10), QTime(9, 30), Qt::UTC)) << "ISO text is that instant";
  EXPECT_EQ(list[1].createdAt, localMs(1773135000000)) << "digit text is milliseconds";
  // The stored number ends in .7; the fraction is dropped, not rounded up.
  EXPECT_EQ(list[3].createdAt, localMs(1773000000000));
  // An entry without a time gets the epoch itself. A missing time, a zero and the unreadable
  // "soon" thus share one value, which sorts last.
  EXPECT_EQ(list[4].createdAt, localMs(0));
  // Equality ignores the time zone, so the calendar date is compared as well. West of Greenwich
  // the epoch falls on the last day of 1969 in local time, and a UTC result would show there.
  EXPECT_EQ(list[4].createdAt.date(), QDateTime::fromMSecsSinceEpoch(0, Qt::LocalTime).date());
}

TEST(PrescriptionQueueParse, StatusesReadTheirWireValuesAndAnythingElseIsPending) {
  // An unfamiliar text and a null both end up in the review queue instead of failing. A status
  // that is neither text nor null is another matter and throws, as the next test shows.
  const struct {
    Json status;
    PrescriptionStatus expected;
  } cases[] = {{"pending_review", PrescriptionStatus::pendingReview}, {"validated", PrescriptionStatus::validated},
               {"dispensed", PrescriptionStatus::dispensed},          {"expired", PrescriptionStatus::expired},
               {"voided", PrescriptionStatus::voided},                {"on_hold", PrescriptionStatus::pendingReview},
               {nullptr, PrescriptionStatus::pendingReview}};
  for (const auto &c : cases) {
    EXPECT_EQ(Prescription::fromJson(Json{{"id", "rx"}, {"status", c.status}}).status, c.expected) << c.status.dump();
  }
}

TEST(PrescriptionQueueParse, AValueOfTheWrongKindOrATimeOutOfRangeFailsTheLoad) {
  // One such item is enough to fail the whole list, unlike an entry that is no object, which is
  // skipped. The two times are numbers, but far beyond the roughly 9.2e18 a signed 64-bit
  // millisecond count can hold.
  for (const char *item : {R"({"id": 42})", R"({"id": "rx", "doctor_name": 5})", R"({"id": "rx", "status": true})",
                           R"({"id": "rx", "ocr_status": 1})", R"({"id": "rx", "created_at": 1e300})",
                           R"({"id": "rx", "updated_at": 1e30})"}) {
    SCOPED_TRACE(item);
    const Json data = Json{{"items", Json::array({Json::parse(item)})}};
    EXPECT_THROW(parsePrescriptionList(data), PrescriptionFormatError);
  }
  // Wrong kinds are refused inside an item only; an "items" value that is no array counts as
  // having none.
  EXPECT_TRUE(parsePrescriptionList(Json{{"items", "nope"}}).isEmpty()) << "no list is an empty list";
}

// The folder and the server are fixture members, so they outlive the containers and clients that
// the test bodies create.
class PrescriptionsProviderTest : public ::testing::Test {
 protected:
  std::shared_ptr<ApiClient> client() {
    auto store = std::make_shared<SecureStore>(dir_.path());
    return test::makeLoopbackApiClient(server_.origin(), std::move(store), systemTimerFactory(), QStringLiteral("shop"));
  }
  QTemporaryDir dir_;
  test::LoopbackHttpServer server_;
};

TEST_F(PrescriptionsProviderTest, SamplesStandInOnlyWhenNobodyIsSignedIn) {
  // A null client is how the provider is told that nobody is signed in.
  ProviderContainer signedOut({overrideWithValue(apiClientProvider, std::shared_ptr<ApiClient>())});
  const PrescriptionsSnapshot samples = test::awaitTask(signedOut.future(prescriptionsProvider));
  EXPECT_TRUE(samples.isMock);
  ASSERT_EQ(samples.items.size(), 5);
  EXPECT_EQ(samples.items[0].id, QStringLiteral("rx_mock_1"));
  EXPECT_EQ(samples.items[4].status, PrescriptionStatus::voided);
  EXPECT_EQ(samples.items[1].createdAt, localMs(1779015600000));

  server_.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"),
                LoopbackHttpResponse::json(500, Json{{"ok", false}, {"error", {{"code", "internal"}, {"message", "Database down"}}}}));
  ProviderContainer signedIn({overrideWithValue(apiClientProvider, client())});
  // A try block instead of EXPECT_THROW, because the error carried by the exception is examined
  // too. ADD_FAILURE only records the failure and does not throw, so it can't end up in the
  // handler.
  try {
    test::awaitTask(signedIn.future(prescriptionsProvider));
    ADD_FAILURE() << "a failed request must fail the load, not show samples";
  } catch (const PrescriptionsLoadFailure &failure) {
    EXPECT_TRUE(failure.error().isServer());
  }
  const QList<test::LoopbackHttpRequest> asked = server_.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"));
  // Exactly one request: the answer with status 500 was not tried again during this load.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("limit")), QStringLiteral("20"));
}

TEST_F(PrescriptionsProviderTest, AServerListIsRealData) {
  server_.route(QStringLiteral("GET"), QStringLiteral("/api/prescriptions"),
                LoopbackHttpResponse::json(200, Json{{"ok", true}, {"data", {{"items", Json::array({Json{{"id", "rx_1"}, {"doctor_name", "Dr. A"}}})}}}}));
  ProviderContainer signedIn({overrideWithValue(apiClientProvider, client())});
  const PrescriptionsSnapshot snapshot = test::awaitTask(signedIn.future(prescriptionsProvider));
  // The flag tells real data from samples, so it must be false even for a list as short as this
  // one.
  EXPECT_FALSE(snapshot.isMock);
  ASSERT_EQ(snapshot.items.size(), 1);
  EXPECT_EQ(snapshot.items[0].doctorName, QStringLiteral("Dr. A"));
}

}  // namespace
}  // namespace tavro
