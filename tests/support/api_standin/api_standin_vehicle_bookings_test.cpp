// The stand-in's bookings and sales for the demo showroom through the program's own transport: the bookings
// list with its filter and cursor, queued creates and releases applied to bookings and units, and a sale that
// numbers itself, sells the unit, completes its booking and refuses a unit already sold.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinVehicleBookingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", "owner@demo-motors.test"}, {"password", "owner-pass-1"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  // Waits for the transport's task, so a test reads as a plain sequence of requests. The content
  // type is set only when there is a body.
  HttpResult send(const char *method, const QString &path, const QByteArray &body = {}) {
    HttpRequest request = standinRequest(*standin, method, path, std::nullopt, token);
    if (!body.isEmpty()) request.headers.set("Content-Type", "application/json");
    request.body = body;
    return awaitTask(transport.send(std::move(request)));
  }
  // Without a body nothing is serialised; an empty JSON object would still be sent, as "{}".
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(body ? send(method, path, QByteArray::fromStdString(body->dump())) : send(method, path));
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed page is
  // reported and then gives an empty list.
  std::vector<std::string> ids(const QString &path, const char *key = "id") {
    const ApiResult page = call("GET", path);
    EXPECT_TRUE(page.isOk()) << path.toStdString();
    std::vector<std::string> found;
    if (page.isOk()) {
      for (const Json &item : page.value()["items"]) found.push_back(item.value(key, ""));
    }
    return found;
  }
  // A unit that is not in the list gives an empty string, which no expected status equals.
  std::string unitStatus(const std::string &id) {
    const ApiResult page = call("GET", QStringLiteral("/api/vehicles/units"));
    for (const Json &unit : page.value()["items"]) {
      if (unit.value("id", "") == id) return unit.value("status", "");
    }
    return {};
  }
  // Checks only that the push as a whole was answered, not whether its row was accepted. The local
  // id is made from the kind, so a second push of the same kind in one test would repeat it.
  void push(const char *kind, const Json &payload) {
    const ApiResult answer = call("POST", QStringLiteral("/api/sync/push"),
                                  Json{{"device_id", "dev_1"}, {"records", Json::array({Json{{"local_id", std::string("loc_") + kind}, {"kind", kind}, {"payload", payload}}})}});
    ASSERT_TRUE(answer.isOk());
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinVehicleBookingsTest, TheShowroomListsItsBookingsNewestFirstFilteredByOutcome) {
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/bookings?limit=30")),
            (std::vector<std::string>{"vbk_demo_premio", "vbk_demo_pulsar", "vbk_demo_axio"}));
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/bookings?outcome=pending")), std::vector<std::string>{"vbk_demo_premio"});
  // Three bookings at two a page leave one over, so the cursor is "2" and the page from there
  // holds the oldest booking alone.
  const ApiResult first = call("GET", QStringLiteral("/api/vehicles/bookings?limit=2"));
  EXPECT_EQ(first.value().value("next_cursor", ""), "2");
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/bookings?limit=2&cursor=2")), std::vector<std::string>{"vbk_demo_axio"});
}

TEST_F(ApiStandinVehicleBookingsTest, QueuedCreatesAndReleasesMoveTheBookingAndItsUnit) {
  push("vehicle_booking.create", Json{{"vehicle_booking_id", "vbk_new"},
                                      {"fields", {{"vehicle_unit_id", "veh_demo_fz"}, {"buyer_name", "Karim"}, {"buyer_phone", "017"},
                                                  {"agreed_price_paisa", 28000000}, {"deposit_paisa", 0}, {"hold_until", 1741149000}}}});
  const ApiResult page = call("GET", QStringLiteral("/api/vehicles/bookings?outcome=pending"));
  // The new booking joins the pending premio. It comes first because it was created just now and
  // the premio's booking is 30 hours old.
  ASSERT_EQ(page.value()["items"].size(), 2u);
  EXPECT_EQ(page.value()["items"][0].value("hold_until", ""), "2025-03-05T04:30:00.000Z");
  EXPECT_EQ(unitStatus("veh_demo_fz"), "booked");
  // The release names only the booking; the unit that becomes available again is the one stored
  // with it.
  push("vehicle_booking.release", Json{{"vehicle_booking_id", "vbk_new"}, {"fields", {{"outcome", "released"}}},
                                       {"manager_pin_hash", "h"}, {"manager_user_id", "usr_1"}});
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/bookings?outcome=released")), std::vector<std::string>{"vbk_new"});
  EXPECT_EQ(unitStatus("veh_demo_fz"), "available");
}

TEST_F(ApiStandinVehicleBookingsTest, ASaleNumbersItselfSellsTheUnitAndCompletesItsBooking) {
  // The body has neither tenders nor a deposit, so the sums are 0 and only the unit and the
  // booking can stop the sale.
  const Json body{{"buyer_name", "Rafiqul Islam"}, {"sale_price_paisa", 240000000}, {"booking_id", "vbk_demo_premio"},
                  {"payment_method", "cash"}};
  const ApiResult sold = call("POST", QStringLiteral("/api/vehicles/units/veh_demo_premio/sell"), body);
  ASSERT_TRUE(sold.isOk());
  EXPECT_EQ(sold.value().value("sale_no", ""), "V-0042");
  EXPECT_EQ(unitStatus("veh_demo_premio"), "sold");
  // The list is ordered by creation and not by sale, so the premio, booked 30 hours ago, comes
  // before the pulsar at 400.
  EXPECT_EQ(ids(QStringLiteral("/api/vehicles/bookings?outcome=completed")),
            (std::vector<std::string>{"vbk_demo_premio", "vbk_demo_pulsar"}));
  // The unit is now "sold", which is refused before the price or the payment is looked at.
  const ApiResult again = call("POST", QStringLiteral("/api/vehicles/units/veh_demo_premio/sell"), Json{{"buyer_name", "X"}, {"sale_price_paisa", 1}});
  ASSERT_TRUE(again.isErr());
  // The due names no customer, so the sale is refused before anything is written; the status check
  // that follows shows the unit is still available.
  const ApiResult onAccount = call("POST", QStringLiteral("/api/vehicles/units/veh_demo_fz/sell"),
                                   Json{{"buyer_name", "X"}, {"sale_price_paisa", 1}, {"tenders", Json::array({Json{{"method", "on_account"}}})}});
  ASSERT_TRUE(onAccount.isErr());
  EXPECT_EQ(unitStatus("veh_demo_fz"), "available");
}

// The premio's booking holds Tk 100,000: a sale settles at most that against its price, and a refused one
// leaves the unit booked and its booking pending.
TEST_F(ApiStandinVehicleBookingsTest, ASaleSettlesNoMoreDepositThanItsBookingHolds) {
  struct Case {
    const char *name;
    std::optional<qint64> deposit;
    qint64 price;
    bool sold;
  };
  const Case cases[] = {
      {"Tk 500,000 against the Tk 100,000 held", 50000000, 240000000, false},
      {"one paisa over what is held", 10000001, 240000000, false},
      {"the whole deposit on a price below it", 10000000, 9000000, false},
      {"the deposit held, to the paisa", 10000000, 240000000, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Json body{{"buyer_name", "Rafiqul Islam"}, {"sale_price_paisa", c.price}, {"booking_id", "vbk_demo_premio"}, {"payment_method", "cash"}};
    if (c.deposit) body["deposit_adjust_paisa"] = *c.deposit;
    const ApiResult answer = call("POST", QStringLiteral("/api/vehicles/units/veh_demo_premio/sell"), body);
    EXPECT_EQ(answer.isOk(), c.sold);
    if (answer.isErr()) {
      EXPECT_EQ(answer.error().code(), QStringLiteral("deposit_exceeds_booking"));
    }
    EXPECT_EQ(unitStatus("veh_demo_premio"), c.sold ? "sold" : "booked");
    const std::vector<std::string> pending = ids(QStringLiteral("/api/vehicles/bookings?outcome=pending"));
    // The booking must still be pending exactly when the sale was refused, so one comparison
    // covers both outcomes.
    EXPECT_EQ(std::find(pending.begin(), pending.end(), "vbk_demo_premio") != pending.end(), !c.sold);
  }
}

// The premio's Tk 100,000 deposit settled against Tk 2,400,000: the tenders pay at most the Tk 2,300,000 left.
// A larger down payment is refused and leaves the unit booked; the whole of what is left sells it.
TEST_F(ApiStandinVehicleBookingsTest, TheTendersPayNoMoreThanThePriceLessTheDeposit) {
  struct Case {
    const char *name;
    qint64 down;
    bool sold;
  };
  // What is left is 240,000,000 - 10,000,000 = 230,000,000, so 230,000,001 is one too many. The
  // accepted case is last because it sells the unit the others need.
  const Case cases[] = {{"Tk 2,000,000 more than is left", 430000000, false},
                        {"one paisa over what is left", 230000001, false},
                        {"what is left, to the paisa", 230000000, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // The bank tender has no amount and is not on account, so it adds nothing and the cash alone
    // is measured against what is left.
    const Json body{{"buyer_name", "Rafiqul Islam"}, {"sale_price_paisa", 240000000}, {"booking_id", "vbk_demo_premio"},
                    {"deposit_adjust_paisa", 10000000},
                    {"tenders", Json::array({Json{{"method", "cash"}, {"amount_paisa", c.down}}, Json{{"method", "bank"}}})}};
    const ApiResult answer = call("POST", QStringLiteral("/api/vehicles/units/veh_demo_premio/sell"), body);
    EXPECT_EQ(answer.isOk(), c.sold);
    if (answer.isErr()) {
      EXPECT_EQ(answer.error().code(), QStringLiteral("tender_mismatch"));
    }
    EXPECT_EQ(unitStatus("veh_demo_premio"), c.sold ? "sold" : "booked");
  }
}

// One open booking per unit: a unit another buyer holds, or one sold, takes no second booking and deposit.
TEST_F(ApiStandinVehicleBookingsTest, AUnitWithAnOpenBookingOrSoldTakesNoSecondBooking) {
  // The push's verdict on the booking: the reason it was refused, empty when it was applied.
  const auto create = [this](const char *id, const char *unit) {
    // The local id is made from the booking's id, so the pushes in this test each carry a
    // different one.
    const Json record{{"local_id", std::string("loc_") + id},
                      {"kind", "vehicle_booking.create"},
                      {"payload", Json{{"vehicle_booking_id", id},
                                       {"fields", {{"vehicle_unit_id", unit}, {"buyer_name", "Karim"}, {"buyer_phone", "017"},
                                                   {"agreed_price_paisa", 28000000}, {"deposit_paisa", 5000000}}}}}};
    const ApiResult answer =
        call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_1"}, {"records", Json::array({record})}});
    EXPECT_TRUE(answer.isOk());
    // Each push holds one record, so the first rejected record is the one just sent and the loop
    // returns at once.
    for (const Json &rejected : answer.isOk() ? answer.value().value("rejected_records", Json::array()) : Json::array()) {
      // A rejection without a reason gives "refused", so it cannot be mistaken for the empty
      // string that means the booking was applied.
      return rejected.value("reason", std::string("refused"));
    }
    return std::string();
  };
  EXPECT_EQ(create("vbk_first", "veh_demo_fz"), "");
  EXPECT_EQ(create("vbk_second", "veh_demo_fz"), "unit_already_booked") << "another buyer holds it";
  EXPECT_EQ(create("vbk_third", "veh_demo_premio"), "unit_already_booked") << "the demo booking holds it";
  // Selling against "vbk_first" completes that booking, so the next refusal is due to the sold
  // unit and no longer to an open booking.
  const ApiResult sold = call("POST", QStringLiteral("/api/vehicles/units/veh_demo_fz/sell"),
                              Json{{"buyer_name", "Karim"}, {"sale_price_paisa", 28000000}, {"booking_id", "vbk_first"},
                                   {"payment_method", "cash"}});
  ASSERT_TRUE(sold.isOk());
  EXPECT_EQ(create("vbk_fourth", "veh_demo_fz"), "unit_not_available") << "sold";
  const std::vector<std::string> pending = ids(QStringLiteral("/api/vehicles/bookings?outcome=pending"));
  // Only the demo booking is left: the first was completed by the sale, and the refused ones were
  // not stored.
  EXPECT_EQ(pending, std::vector<std::string>{"vbk_demo_premio"});
}

}  // namespace
}  // namespace tavro::test
