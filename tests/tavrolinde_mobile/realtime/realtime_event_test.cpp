// Reading live frames into events, the payload readers, the websocket address and the back-off.
#include "tavrolinde_mobile/src/realtime/realtime_event.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavro {
namespace realtime_event_test {

// Type and tenant are fixed because the payload readers under test do not depend on them; a test
// varies the payload and, where it matters, the event's own order id.
RealtimeEvent withPayload(const Json &payload, std::optional<QString> orderId = std::nullopt) {
  return RealtimeEvent(RealtimeEventType::stockChanged, QStringLiteral("vz_1"), std::nullopt, QString(), payload,
                       std::move(orderId));
}

TEST(RealtimeFrameTest, DropsMalformedEventsAndKeepsTheRestOfTheFrame) {
  // The first five entries fall out: no tenant, empty type, empty tenant, numeric type, not an
  // object. The last two stay although some of their other fields have the wrong kind, because
  // type and tenant are what an event cannot do without.
  const std::optional<RealtimeFrame> frame = RealtimeFrame::parse(QString::fromUtf8(R"({"events":[
      {"type":"stock.changed","payload":{"product_id":"p1"}},
      {"type":"","virarozi_id":"vz_1"},
      {"type":"stock.changed","virarozi_id":""},
      {"type":7,"virarozi_id":"vz_1"},
      "not an object",
      {"type":"Stock.Changed","virarozi_id":"vz_1","branch_id":5,"ts":9,"order_id":"o-1","payload":{"k":[1,2]}},
      {"type":"product.changed","virarozi_id":"vz_1","branch_id":"brn_2","ts":"2025-01-01T00:00:00Z","payload":"x"}
    ]})"));
  ASSERT_TRUE(frame.has_value());
  EXPECT_FALSE(frame->hello);
  ASSERT_EQ(frame->events.size(), 2);

  const RealtimeEvent &unknown = frame->events[0];
  EXPECT_EQ(unknown.type(), RealtimeEventType::unknown);  // names compare exactly
  EXPECT_EQ(unknown.payload(), Json::parse(R"({"k":[1,2]})"));
  // The number 5 is not turned into text: a branch of the wrong kind reads as absent, and likewise
  // a numeric ts becomes an empty string.
  EXPECT_EQ(unknown.branchId(), std::nullopt);
  EXPECT_EQ(unknown.ts(), QString());
  EXPECT_EQ(unknown.orderId(), QStringLiteral("o-1"));
  EXPECT_EQ(unknown.toString(), QStringLiteral("RealtimeEvent(unknown, pharmacy=vz_1, branch=null)"));

  const RealtimeEvent &product = frame->events[1];
  EXPECT_EQ(product.type(), RealtimeEventType::productChanged);
  // A payload that is not an object becomes an empty one, so the payload readers can look up keys
  // without checking its kind first.
  EXPECT_EQ(product.payload(), Json::object());
  EXPECT_EQ(product.ts(), QStringLiteral("2025-01-01T00:00:00Z"));
  EXPECT_EQ(product.toString(), QStringLiteral("RealtimeEvent(product.changed, pharmacy=vz_1, branch=brn_2)"));
}

TEST(RealtimeFrameTest, GreetingsAndFramesWithoutEvents) {
  const std::optional<RealtimeFrame> hello = RealtimeFrame::parse(
      QStringLiteral(R"({"hello":true,"events":[{"type":"stock.changed","virarozi_id":"vz_1"}]})"));
  ASSERT_TRUE(hello.has_value());
  // The frame is parsed and flagged instead of being refused; ignoring the events of a greeting is
  // left to whoever reads the flag.
  EXPECT_TRUE(hello->hello);
  // Only JSON true is a greeting.
  const std::optional<RealtimeFrame> notHello = RealtimeFrame::parse(
      QStringLiteral(R"({"hello":"true","events":[{"type":"stock.low","virarozi_id":"vz_1"}]})"));
  ASSERT_TRUE(notHello.has_value());
  EXPECT_FALSE(notHello->hello);
  EXPECT_EQ(notHello->events.size(), 1);

  // Events of the wrong shape leave a usable frame with an empty list, whereas the two texts
  // below, a top-level array and broken JSON, give no frame at all.
  EXPECT_TRUE(RealtimeFrame::parse(QStringLiteral(R"({"events":{"type":"stock.low"}})"))->events.isEmpty());
  EXPECT_FALSE(RealtimeFrame::parse(QStringLiteral("[1,2]")).has_value());
  EXPECT_FALSE(RealtimeFrame::parse(QStringLiteral("not json")).has_value());
}

TEST(RealtimeEventTest, EveryWireNameRoundTrips) {
  // Walks the enum by number, so it relies on the values running from 0 without gaps and on
  // userChanged being the last. A type added after it needs the bound moved.
  for (int i = 0; i <= int(RealtimeEventType::userChanged); ++i) {
    const auto type = RealtimeEventType(i);
    EXPECT_EQ(realtimeEventTypeFromWire(realtimeEventTypeWireName(type)), type) << i;
  }
  // Type names are not trimmed, in contrast to the quantities and ids below, where surrounding
  // spaces are dropped.
  EXPECT_EQ(realtimeEventTypeFromWire(QStringLiteral(" stock.changed")), RealtimeEventType::unknown);
  EXPECT_EQ(realtimeEventTypeWireName(RealtimeEventType::paymentCleared), QStringLiteral("payment.cleared"));
}

TEST(RealtimeEventTest, QuantitiesReadFromNumbersAndTexts) {
  struct Case {
    Json value;
    std::optional<qint64> expected;
  };
  // Fractions are cut towards zero, so 7.9 gives 7 and -2.5 gives -2 rather than -3. Text is
  // trimmed and must then be a number as a whole. NaN and infinity have no integer value and must
  // be refused before a conversion, and true does not count as 1.
  const Case cases[] = {
      {Json(7.9), 7},
      {Json(-2.5), -2},
      {Json(" 12 "), 12},
      {Json("12a"), std::nullopt},
      {Json(""), std::nullopt},
      {Json(40), 40},
      {Json(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
      {Json(std::numeric_limits<double>::infinity()), std::nullopt},
      {Json(true), std::nullopt},
      {Json::array({3}), std::nullopt},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(withPayload(Json::object({{"new_qty", c.value}})).newQty(), c.expected) << c.value.dump();
  }
  // Amounts accept numeric text as the quantities do.
  EXPECT_EQ(withPayload(Json::object({{"amount_minor", "150"}})).amountMinor(), 150);
}

TEST(RealtimeEventTest, IdsAndBatchStock) {
  struct Case {
    Json payload;
    std::optional<QString> batchId;
    bool authoritative;
  };
  // A figure is authoritative with both a usable batch id and a quantity of zero or more. Zero
  // counts, since it means sold out; -1 does not, though its batch id still reads. Ids are
  // trimmed, a blank one counts as missing, and a numeric 12 is not taken as an id.
  const Case cases[] = {
      {Json::parse(R"({"batch_id":" b-1 ","new_qty":0})"), QStringLiteral("b-1"), true},
      {Json::parse(R"({"batch_id":"b-1","new_qty":-1})"), QStringLiteral("b-1"), false},
      {Json::parse(R"({"batch_id":"   ","new_qty":3})"), std::nullopt, false},
      {Json::parse(R"({"batch_id":12,"new_qty":3})"), std::nullopt, false},
      {Json::parse(R"({"new_qty":3})"), std::nullopt, false},
      {Json::parse(R"({"batch_id":"b-2"})"), QStringLiteral("b-2"), false},
  };
  for (const Case &c : cases) {
    const RealtimeEvent event = withPayload(c.payload);
    EXPECT_EQ(event.batchId(), c.batchId) << c.payload.dump();
    EXPECT_EQ(event.hasAuthoritativeBatchStock(), c.authoritative) << c.payload.dump();
  }

  // The payload's order id first, the event's own when the payload has none or only spaces.
  EXPECT_EQ(withPayload(Json::parse(R"({"order_id":"o-p"})"), QStringLiteral("o-top")).orderIdPayload(),
            QStringLiteral("o-p"));
  EXPECT_EQ(withPayload(Json::parse(R"({"order_id":"  "})"), QStringLiteral("o-top")).orderIdPayload(),
            QStringLiteral("o-top"));
  // With neither source the result is an empty optional, not an empty string.
  EXPECT_EQ(withPayload(Json::object()).orderIdPayload(), std::nullopt);
}

TEST(RealtimeLiveUriTest, SchemeMappedPathReplacedHostPortAndQueryKept) {
  struct Case {
    const char *origin;
    const char *expected;
  };
  // https becomes wss and http becomes ws, while ws and wss stay as they are; a scheme outside
  // these, such as ftp, ends up as wss. The whole path goes, so /v1/x leaves no trace, and a port
  // is kept when given but not added when absent.
  const Case cases[] = {
      {"https://api.example.com:8443", "wss://api.example.com:8443/api/live"},
      {"https://api.example.com/v1/x?tenant=a&b=2", "wss://api.example.com/api/live?tenant=a&b=2"},
      {"http://127.0.0.1:8080", "ws://127.0.0.1:8080/api/live"},
      {"ws://h:1", "ws://h:1/api/live"},
      {"wss://h", "wss://h/api/live"},
      {"ftp://h:21", "wss://h:21/api/live"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(realtimeLiveUri(QString::fromLatin1(c.origin)).toString(), QString::fromLatin1(c.expected)) << c.origin;
  }
}

TEST(RealtimeBackoffTest, DoublesUpToThirtySecondsWithUpToHalfAgainOfJitter) {
  using std::chrono::milliseconds;
  const RealtimeRandom lowest = [](qint64) { return qint64(0); };
  // Returns the bound itself, so the bound belongs to the range a random source may give.
  const RealtimeRandom highest = [](qint64 bound) { return bound; };
  struct Case {
    int attempt;
    qint64 base;
  };
  // The base is 1000 ms doubled per attempt: attempt 4 gives 16000, and attempt 5 would give 32000
  // but is held at 30000. A negative attempt counts as 0, and 40 checks that a long outage stays
  // at the cap instead of doubling on.
  const Case cases[] = {{-3, 1000}, {0, 1000}, {1, 2000}, {2, 4000}, {3, 8000}, {4, 16000}, {5, 30000}, {40, 30000}};
  for (const Case &c : cases) {
    EXPECT_EQ(realtimeBackoffBase(c.attempt), milliseconds(c.base)) << c.attempt;
    EXPECT_EQ(realtimeBackoffWithJitter(c.attempt, lowest), milliseconds(c.base)) << c.attempt;
    // Jitter is added to the capped base, so the longest possible wait is 30000 + 15000 = 45000
    // ms, not 30000.
    EXPECT_EQ(realtimeBackoffWithJitter(c.attempt, highest), milliseconds(c.base + c.base / 2)) << c.attempt;
  }
  const RealtimeRandom system = systemRealtimeRandom();
  // Real random values cannot be compared exactly, so a number of draws are held against the range
  // for attempt 5, both ends included.
  for (int i = 0; i < 50; ++i) {
    const milliseconds delay = realtimeBackoffWithJitter(5, system);
    EXPECT_GE(delay.count(), 30000);
    EXPECT_LE(delay.count(), 45000);
  }
}

}  // namespace realtime_event_test
}  // namespace tavro
