// The stand-in's online orders, couriers and notifications through the program's own transport and envelope
// reader: the order pages and their filter, the allowed status moves, booking and refreshing a parcel, and
// the notifications' cursor pages, read marks and cleanup.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    // Stops the setup here when the port could not be opened; signing in would only add a second,
    // misleading failure.
    ASSERT_TRUE(standin->isListening());
    token = signIn("cashier@demo-pharmacy.test");
  }
  // Takes the bearer as a parameter because sign-in has to go out before there is a token.
  HttpResult exchange(const char *method, const QString &path, const std::optional<Json> &body, const QString &bearer) {
    return awaitTask(transport.send(standinRequest(*standin, method, path, body, bearer)));
  }
  // A failed sign-in is recorded but does not stop the test: the token comes back empty, and later
  // calls go out without a valid one.
  QString signIn(const char *email) {
    const ApiResult answer = readHttpResult(
        exchange("POST", QStringLiteral("/api/auth/login"), Json{{"email", email}, {"password", "cashier-pass-1"}}, QString()));
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? QString::fromStdString(answer.value().value("token", "")) : QString();
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(exchange(method, path, body, token));
  }
  // Returns an empty string for an answer that unexpectedly succeeded, so the caller's comparison
  // with a code fails as well, and error() is never read on a success.
  std::string refusalCode(const ApiResult &answer) {
    EXPECT_FALSE(answer.isOk());
    return answer.isOk() ? std::string() : answer.error().code().value_or(QString()).toStdString();
  }

  QTemporaryDir dir;
  HttpTransport transport;
  std::unique_ptr<ApiStandin> standin;
  QString token;
};

// The pharmacy's cashier sees 26 orders: with a limit of 20 the first page is full and announces
// more, the second holds the remaining 6 and ends the list.
TEST_F(ApiStandinOrdersTest, OrderPagesFollowTheFilterAndSayWhenMoreRemain) {
  const ApiResult first = call("GET", QStringLiteral("/api/orders?page=1&limit=20"));
  ASSERT_TRUE(first.isOk());
  EXPECT_EQ(first.value()["items"].size(), 20u);
  EXPECT_TRUE(first.value()["has_more"].get<bool>());
  const ApiResult second = call("GET", QStringLiteral("/api/orders?page=2&limit=20"));
  ASSERT_TRUE(second.isOk());
  EXPECT_EQ(second.value()["items"].size(), 6u);
  EXPECT_FALSE(second.value()["has_more"].get<bool>());
  EXPECT_NE(first.value()["items"][0]["id"], second.value()["items"][0]["id"]);

  const ApiResult placed = call("GET", QStringLiteral("/api/orders?page=1&limit=20&status=placed"));
  ASSERT_TRUE(placed.isOk());
  // Without this check the loop below would pass on an empty page and prove nothing about the
  // filter.
  ASSERT_FALSE(placed.value()["items"].empty());
  for (const Json &row : placed.value()["items"]) EXPECT_EQ(row["order_status"], "placed");

  // Each shop sees its own orders.
  token = signIn("cashier@demo-gadgets.test");
  const ApiResult gadgets = call("GET", QStringLiteral("/api/orders?page=1&limit=20"));
  ASSERT_TRUE(gadgets.isOk());
  EXPECT_EQ(gadgets.value()["items"].size(), 8u);
  const ApiResult phone = call("GET", QStringLiteral("/api/orders/ord_2100"));
  ASSERT_TRUE(phone.isOk());
  EXPECT_TRUE(phone.value().contains("emi"));
}

TEST_F(ApiStandinOrdersTest, AnOrderMovesOnlyAlongTheAllowedStepsAndTheMoveIsKept) {
  // ord_2001 is placed, paid on delivery.
  const struct {
    // The steps run in order on one order, each starting from where the last accepted one left it.
    // "delivered" is refused at first because the order is still placed, yet accepted after
    // "out_for_delivery"; repeating "validated" gives "no_op" rather than "invalid_transition".
    const char *to;
    const char *refusal;  // nullptr: accepted
  } steps[] = {{"delivered", "invalid_transition"}, {"validated", nullptr},       {"validated", "no_op"},
               {"out_for_delivery", nullptr},       {"delivered", nullptr},       {"placed", "invalid_transition"},
               {"refunded", nullptr},               {"cancelled", "invalid_transition"}};
  for (const auto &step : steps) {
    SCOPED_TRACE(step.to);
    const ApiResult moved = call("PATCH", QStringLiteral("/api/orders/ord_2001/status"), Json{{"status", step.to}});
    if (step.refusal) {
      EXPECT_EQ(refusalCode(moved), step.refusal);
    } else {
      ASSERT_TRUE(moved.isOk());
      EXPECT_EQ(moved.value()["order_status"], step.to);
    }
  }
  const ApiResult order = call("GET", QStringLiteral("/api/orders/ord_2001"));
  ASSERT_TRUE(order.isOk());
  EXPECT_EQ(order.value()["order_status"], "refunded");
  EXPECT_EQ(order.value()["payment_status"], "refunded");
  EXPECT_EQ(refusalCode(call("GET", QStringLiteral("/api/orders/ord_9999"))), "not_found");
}

TEST_F(ApiStandinOrdersTest, AParcelIsBookedForItsOrderAndStepsOnWhenRefreshed) {
  const ApiResult providers = call("GET", QStringLiteral("/api/courier/providers"));
  ASSERT_TRUE(providers.isOk());
  EXPECT_EQ(providers.value()["providers"].size(), 4u);

  // Both refusals come before the real booking; the listing further down must then hold exactly
  // one parcel, which shows that a refused booking leaves nothing behind.
  EXPECT_EQ(refusalCode(call("POST", QStringLiteral("/api/courier/shipments"), Json{{"order_id", "ord_2001"}, {"provider", "redx"}})),
            "provider_disabled");
  EXPECT_EQ(refusalCode(call("POST", QStringLiteral("/api/courier/shipments"), Json{{"order_id", "ord_9999"}, {"provider", "stub"}})),
            "not_found");
  const ApiResult booked = call("POST", QStringLiteral("/api/courier/shipments"), Json{{"order_id", "ord_2001"}, {"provider", "pathao"}});
  ASSERT_TRUE(booked.isOk());
  EXPECT_EQ(booked.value()["status"], "created");
  EXPECT_EQ(booked.value()["fee_minor"], 6000);
  // A cash-on-delivery order has the courier collect its total.
  const ApiResult order = call("GET", QStringLiteral("/api/orders/ord_2001"));
  ASSERT_TRUE(order.isOk());
  EXPECT_EQ(booked.value()["cod_amount_minor"], order.value()["total_minor"]);

  const ApiResult listed = call("GET", QStringLiteral("/api/courier/shipments?order_id=ord_2001"));
  ASSERT_TRUE(listed.isOk());
  ASSERT_EQ(listed.value()["items"].size(), 1u);
  EXPECT_TRUE(call("GET", QStringLiteral("/api/courier/shipments?order_id=ord_2003")).value()["items"].empty());

  const QString refresh = QStringLiteral("/api/courier/shipments/") + QString::fromStdString(booked.value()["id"].get<std::string>()) +
                          QStringLiteral("/refresh");
  // Each refresh advances the parcel by one status. "delivered" stands twice because it is the
  // last one: a further refresh still succeeds and changes nothing.
  for (const char *next : {"picked_up", "in_transit", "delivered", "delivered"}) {
    const ApiResult refreshed = call("POST", refresh);
    ASSERT_TRUE(refreshed.isOk());
    EXPECT_EQ(refreshed.value()["status"], next);
  }
}

TEST_F(ApiStandinOrdersTest, NotificationsPageByCursorAndTheirReadMarksCountAndClear) {
  std::vector<std::string> ids;
  QString path = QStringLiteral("/api/notifications?limit=20");
  // 28 notifications at 20 a page need two rounds. The bound of five keeps a cursor that never
  // reaches the end from looping forever.
  for (int pages = 0; pages < 5; ++pages) {
    const ApiResult page = call("GET", path);
    ASSERT_TRUE(page.isOk());
    for (const Json &item : page.value()["items"]) ids.push_back(item["id"].get<std::string>());
    if (!page.value()["has_more"].get<bool>()) break;
    path = QStringLiteral("/api/notifications?limit=20&cursor=") + QString::fromStdString(page.value()["next_cursor"].get<std::string>());
  }
  EXPECT_EQ(ids.size(), 28u);
  // The count alone could hide one item served twice and another skipped; equal sizes show that no
  // id repeats across the pages.
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());

  const auto unread = [&] { return call("GET", QStringLiteral("/api/notifications/unread-count")).value()["count"].get<int>(); };
  EXPECT_EQ(unread(), 4);
  ASSERT_TRUE(call("POST", QStringLiteral("/api/notifications/ntf_1/read")).isOk());
  EXPECT_EQ(unread(), 3);
  EXPECT_EQ(refusalCode(call("POST", QStringLiteral("/api/notifications/ntf_999/read"))), "not_found");

  const ApiResult cleared = call("DELETE", QStringLiteral("/api/notifications/cleanup?mode=read"));
  ASSERT_TRUE(cleared.isOk());
  // One of the 4 unread was marked read above, leaving 3 unread of 28, so clearing the read ones
  // removes 25.
  EXPECT_EQ(cleared.value()["removed"], 25);
  const ApiResult marked = call("POST", QStringLiteral("/api/notifications/read-all"));
  ASSERT_TRUE(marked.isOk());
  EXPECT_EQ(marked.value()["marked"], 3);
  EXPECT_EQ(unread(), 0);
  // Marking as read deletes nothing: the 3 that survived the cleanup are still listed, now read.
  EXPECT_EQ(call("GET", QStringLiteral("/api/notifications?limit=20")).value()["items"].size(), 3u);
}

}  // namespace
}  // namespace tavro::test
