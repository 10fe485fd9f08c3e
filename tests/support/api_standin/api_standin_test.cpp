// The cloud API stand-in, spoken to through the program's own transport and envelope reader: sign-in with a
// second factor, one-use refresh tokens, the idempotent push (also across a restart and a dropped
// connection), the outage faults and the per-workspace catalog.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/bulk_prices_client.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/network_stock_client.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/sessions_client.h"
#include "tavrolinde_mobile/src/net/stock_alerts_clients.h"
#include "tavrolinde_mobile/src/permissions/permission_explanations.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/state/batches_list.h"
#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tests/support/await_task.h"

#include "tests/support/event_loop.h"
#include "tests/support/temp_database.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinTest : public ::testing::Test {
 protected:
  // Every call opens the same directory, so a second server started after the first is gone finds
  // what the first one stored; the restart test rests on this. The listening check is an EXPECT
  // because an ASSERT cannot be used in a function that returns a value.
  std::unique_ptr<ApiStandin> start() {
    auto standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    EXPECT_TRUE(standin->isListening());
    return standin;
  }

  // Stops before the envelope reader, for the tests that need the failure kind, such as a timeout,
  // or the bare HTTP status. An empty token stands for a request from nobody signed in.
  HttpResult exchange(const ApiStandin &standin, const char *method, const QString &path,
                      const std::optional<Json> &body = std::nullopt, const QString &token = {},
                      std::chrono::milliseconds patience = std::chrono::seconds(5)) {
    HttpRequest request = standinRequest(standin, method, path, body, token);
    // One patience covers connecting, sending and receiving alike, so a test that expects a stall
    // can shorten the whole wait with a single argument.
    request.timeouts.connect = request.timeouts.send = request.timeouts.receive = patience;
    return awaitTask(transport.send(std::move(request)));
  }
  // A refusal by the server and a lost connection both come back as an error here; tests tell them
  // apart through isUnauthorized(), isNetwork() or the error's code.
  ApiResult call(const ApiStandin &standin, const char *method, const QString &path,
                 const std::optional<Json> &body = std::nullopt, const QString &token = {}) {
    return readHttpResult(exchange(standin, method, path, body, token));
  }
  // Works only for users without a second factor: the pharmacy's owner would be answered with
  // 2fa_required, so tests that need that owner post the code themselves. On failure the test is
  // marked failed and goes on with an empty token.
  QString signIn(const ApiStandin &standin, const char *email, const char *password) {
    const ApiResult answer = call(standin, "POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", email}, {"password", password}, {"issue_refresh_token", true}});
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? QString::fromStdString(answer.value().value("token", "")) : QString();
  }
  // The smallest sale the push takes: a total and no lines or tenders. The local id is what makes
  // it repeatable, so two different sales in one test need different ids.
  static Json sale(const char *localId, qint64 totalMinor) {
    return Json{{"local_id", localId}, {"kind", "sale.create"}, {"payload", {{"total_minor", totalMinor}}}};
  }
  // An ok result means only that the push as a whole was answered. A record the server refuses is
  // listed under rejected_records of that same ok answer, so tests that care must look there too.
  ApiResult pushRecords(const ApiStandin &standin, const QString &token, Json records) {
    return call(standin, "POST", QStringLiteral("/api/sync/push"),
                Json{{"device_id", "dev_1"}, {"records", std::move(records)}}, token);
  }

  QTemporaryDir dir;
  HttpTransport transport;
};

// Runs the sign-in cases from a table, then follows one refresh token through its single use:
// exchanged once for a working session, refused the second time.
TEST_F(ApiStandinTest, SignInAsksForTheSecondFactorWhereTheUserHasOneAndRefreshTokensServeOnce) {
  auto standin = start();
  const struct {
    const char *name;
    Json body;
    const char *code;  // nullptr: signed in
  } cases[] = {
      {"cashier", Json{{"email", "Cashier@demo-pharmacy.test"}, {"password", "cashier-pass-1"}}, nullptr},
      {"wrong password", Json{{"email", "cashier@demo-pharmacy.test"}, {"password", "nope"}}, "invalid_credentials"},
      {"unknown user", Json{{"email", "who@nowhere.test"}, {"password", "cashier-pass-1"}}, "invalid_credentials"},
      {"owner, no code", Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}}, "2fa_required"},
      {"owner, wrong code", Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "1"}},
       "invalid_2fa"},
      {"owner, right code",
       Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}}, nullptr},
  };
  // The first case writes the address with a capital letter and still signs in, so addresses are
  // matched without regard to case. An unknown user and a wrong password expect the same code, so
  // the answer does not tell which of the two was wrong.
  for (const auto &c : cases) {
    const ApiResult answer = call(*standin, "POST", QStringLiteral("/api/auth/login"), c.body);
    if (!c.code) {
      ASSERT_TRUE(answer.isOk()) << c.name;
      EXPECT_EQ(answer.value()["virarozi"]["slug"], ApiStandin::kPharmacy) << c.name;
      // The user object is sent to the client, so the password kept for the demo user must not
      // travel with it.
      EXPECT_FALSE(answer.value()["user"].contains("password")) << c.name;
      continue;
    }
    // Checked before error() is read below. The code is then compared through a string_view
    // because comparing two char pointers would compare addresses, not text.
    ASSERT_TRUE(answer.isErr()) << c.name;
    // A refused password is a plain 401, which the sign-in shows as wrong credentials.
    if (std::string_view(c.code) == "invalid_credentials") {
      EXPECT_TRUE(answer.error().isUnauthorized()) << c.name;
    } else {
      // The error's code is optional, so the expected value is wrapped the same way; an answer
      // without a code then fails the comparison instead of being read as empty text.
      EXPECT_EQ(answer.error().code(), std::optional<QString>(QString::fromLatin1(c.code))) << c.name;
    }
  }

  // A user of another workspace starts the refresh part. The flag asks for the refresh token that
  // the next step reads from the answer.
  const ApiResult first = call(*standin, "POST", QStringLiteral("/api/auth/login"),
                               Json{{"email", "cashier@demo-gadgets.test"}, {"password", "cashier-pass-1"},
                                    {"issue_refresh_token", true}});
  ASSERT_TRUE(first.isOk());
  // The body is kept so that exactly the same token can be sent twice: once to be exchanged and
  // once to be refused.
  const Json refresh{{"refresh_token", first.value()["refresh_token"]}};
  const ApiResult rotated = call(*standin, "POST", QStringLiteral("/api/auth/token"), refresh);
  ASSERT_TRUE(rotated.isOk());
  // The exchange yields a new access token, and the read of the user that follows proves that it
  // opens a session for the same person.
  const QString next = QString::fromStdString(rotated.value()["token"].get<std::string>());
  const ApiResult me = call(*standin, "GET", QStringLiteral("/api/auth/me"), std::nullopt, next);
  ASSERT_TRUE(me.isOk());
  EXPECT_EQ(me.value()["email"], "cashier@demo-gadgets.test");
  EXPECT_EQ(me.value()["business_type"], "gadget");

  // The token was spent by the exchange above, so this identical request must be answered as
  // unauthorized.
  const ApiResult reused = call(*standin, "POST", QStringLiteral("/api/auth/token"), refresh);
  ASSERT_TRUE(reused.isErr());
  EXPECT_TRUE(reused.error().isUnauthorized());
  // Sent without a token: a list that belongs to a workspace cannot be read anonymously.
  const ApiResult anonymous = call(*standin, "GET", QStringLiteral("/api/branches"));
  ASSERT_TRUE(anonymous.isErr());
  EXPECT_TRUE(anonymous.error().isUnauthorized());
}

// Only a sale the server takes is numbered: one refused after its checks leaves no gap, so the number the
// receipt prints is the number the sales list shows next to it.
TEST_F(ApiStandinTest, ARefusedSaleTakesNoNumber) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  // An ordinary sale is turned into one that redeems far more points than the customer has, so it
  // is well formed and fails only when the points are checked.
  Json greedy = sale("loc_points", 500);
  greedy["payload"]["customer_id"] = "cus_rahim";
  greedy["payload"]["loyalty_redeem_points"] = 99999999;
  const ApiResult refused = pushRecords(*standin, token, Json::array({greedy}));
  // The push succeeds although its only record is refused; the refusal and its reason are read
  // from the record's own entry.
  ASSERT_TRUE(refused.isOk());
  ASSERT_EQ(refused.value().value("rejected_records", Json::array()).size(), 1u);
  EXPECT_EQ(refused.value()["rejected_records"][0]["reason"], "insufficient_points");
  const ApiResult taken = pushRecords(*standin, token, Json::array({sale("loc_next", 700)}));
  ASSERT_TRUE(taken.isOk());
  // Had the refused sale used up a number, this one would be S-000002.
  EXPECT_EQ(taken.value()["records"][0]["sale_no"], "S-000001");
  const ApiResult listed = call(*standin, "GET", QStringLiteral("/api/sales"), std::nullopt, token);
  ASSERT_TRUE(listed.isOk());
  // The refused sale is not listed either, so the one row must be the sale that was numbered.
  ASSERT_EQ(listed.value().value("items", Json::array()).size(), 1u) << listed.value().dump();
  EXPECT_EQ(listed.value()["items"][0]["sale_no"], "S-000001");
}

// Follows three sales through a normal push, a push whose answer is lost, and a restart. Local ids
// must keep both the first answer and the single application through all of it.
TEST_F(ApiStandinTest, ARepeatedLocalIdGetsTheFirstAnswerAndIsAppliedOnceAlsoAfterADropAndARestart) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  // Two sales in one batch take numbers 1 and 2 in the order they stand in the batch, which is why
  // the later loc_3 is expected to be S-000003.
  const ApiResult first = pushRecords(*standin, token, Json::array({sale("loc_1", 500), sale("loc_2", 700)}));
  ASSERT_TRUE(first.isOk());
  // A copy of the whole record answer, compared in full after the restart, so any field that
  // differs in the repeated answer fails the test.
  const Json firstAnswer = first.value()["records"][0];
  EXPECT_EQ(firstAnswer["sale_no"], "S-000001");

  // Applied, then the connection goes: the client sees a failure and sends the batch again.
  standin->dropAfterNextPushApply();
  // Sent through exchange() because no envelope is expected: the connection ends before an answer
  // arrives.
  const HttpResult dropped = exchange(*standin, "POST", QStringLiteral("/api/sync/push"),
                                      Json{{"records", Json::array({sale("loc_3", 900)})}}, token);
  EXPECT_TRUE(dropped.isErr());
  // The client saw a failure, yet the sale is on the server. This is the state in which a client
  // sends the batch again, and only the local id then prevents a second sale.
  EXPECT_EQ(standin->applyCount(QString::fromLatin1(ApiStandin::kPharmacy), QStringLiteral("loc_3")), 1);

  // The old server is destroyed first. Assigning start() directly would build the new one while
  // the old one still held the port and the directory.
  standin.reset();
  standin = start();
  // loc_1 comes back with a different total, 999 instead of 500, to show that the stored answer
  // wins over new content under a known id. The token is the one from before the restart, so
  // sessions outlive it as well.
  const ApiResult repeat = pushRecords(*standin, token, Json::array({sale("loc_1", 999), sale("loc_3", 900)}));
  ASSERT_TRUE(repeat.isOk());
  EXPECT_EQ(repeat.value()["records"][0], firstAnswer);
  // The number was given in the push whose answer was lost; the repeat only reports it.
  EXPECT_EQ(repeat.value()["records"][1]["sale_no"], "S-000003");
  const QString pharmacy = QString::fromLatin1(ApiStandin::kPharmacy);
  for (const char *id : {"loc_1", "loc_2", "loc_3"}) EXPECT_EQ(standin->applyCount(pharmacy, QString::fromLatin1(id)), 1) << id;
  // The first applied record is loc_1, and its total is still the one first sent.
  EXPECT_EQ(standin->appliedRecords(pharmacy).at(0)["payload"]["total_minor"], 500) << "the repeat changed nothing";
  // Applied records are kept per workspace, so the pharmacy's sales must not appear under the
  // other shop.
  EXPECT_TRUE(standin->appliedRecords(QString::fromLatin1(ApiStandin::kGadgets)).isEmpty());

  // Without a local id a record cannot be recognised when repeated, so it is rejected. The push
  // around it is still answered as ok.
  const ApiResult invalid = pushRecords(*standin, token, Json::array({Json{{"kind", "sale.create"}}}));
  ASSERT_TRUE(invalid.isOk());
  EXPECT_EQ(invalid.value()["rejected_records"].size(), 1u);
}

// Tries three kinds of outage: away lasts until it is switched off, a failure is served to the
// next matching request, and a stall leaves the client waiting until its own timeout.
TEST_F(ApiStandinTest, FaultsPlayOutagesAndEndWhenTold) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");

  standin->setAway(true);
  const ApiResult away = call(*standin, "GET", QStringLiteral("/api/branches"), std::nullopt, token);
  ASSERT_TRUE(away.isErr());
  // Away must look like a network failure and not like a refusal from the server, since the
  // program treats the two differently.
  EXPECT_TRUE(away.error().isNetwork());
  EXPECT_TRUE(pushRecords(*standin, token, Json::array({sale("loc_away", 1)})).isErr());
  // Unlike the dropped push, a push made while the server is away never reaches the books, so its
  // count stays at 0.
  EXPECT_EQ(standin->applyCount(QString::fromLatin1(ApiStandin::kPharmacy), QStringLiteral("loc_away")), 0);
  standin->setAway(false);
  const ApiResult back = call(*standin, "GET", QStringLiteral("/api/branches"), std::nullopt, token);
  ASSERT_TRUE(back.isOk());
  EXPECT_EQ(back.value()["items"].size(), 2u);

  standin->failNext(QStringLiteral("GET"), QStringLiteral("/api/site-config"), 503, QStringLiteral("unavailable"));
  const ApiResult failed = call(*standin, "GET", QStringLiteral("/api/site-config"), std::nullopt, token);
  ASSERT_TRUE(failed.isErr());
  // A 503 must be classed as transient, the kind of failure worth trying again.
  EXPECT_TRUE(isTransient(failed.error()));
  // The same request succeeds right after, so the planned failure was used up by one request.
  EXPECT_TRUE(call(*standin, "GET", QStringLiteral("/api/site-config"), std::nullopt, token).isOk());

  // The path is given without a query, yet it applies to the request below that carries branch_id;
  // faults are matched on method and path.
  standin->stallNext(QStringLiteral("GET"), QStringLiteral("/api/shifts/current"));
  // 300 milliseconds are enough to prove the timeout, where the default patience would hold the
  // test for seconds.
  const HttpResult stalled = exchange(*standin, "GET", QStringLiteral("/api/shifts/current?branch_id=brn_dhanmondi"),
                                      std::nullopt, token, std::chrono::milliseconds(300));
  ASSERT_TRUE(stalled.isErr());
  EXPECT_EQ(stalled.error().kind, HttpFailureKind::timeout);
}

// Reads two catalogs in turn to show that they stay apart, then takes one shift from opening
// through a cash sale to closing.
TEST_F(ApiStandinTest, EachWorkspaceReadsItsOwnCatalogAndShiftsKeepTheirRules) {
  auto standin = start();
  const QString pharmacy = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  const QString gadgets = signIn(*standin, "cashier@demo-gadgets.test", "cashier-pass-1");
  int pharmacyProducts = 0;
  // The loop has no upper bound of its own and ends when the server says there is no more. With
  // 200 products and 50 to a page that is after the fourth page.
  for (int page = 1;; ++page) {
    const ApiResult answer =
        call(*standin, "GET", QStringLiteral("/api/products?page=%1&limit=50").arg(page), std::nullopt, pharmacy);
    ASSERT_TRUE(answer.isOk());
    pharmacyProducts += int(answer.value()["items"].size());
    // Another workspace's pull in between must not mix its catalog into this one.
    const ApiResult phones = call(*standin, "GET", QStringLiteral("/api/products?page=1&limit=50"), std::nullopt, gadgets);
    ASSERT_TRUE(phones.isOk());
    EXPECT_EQ(phones.value()["items"][0]["inventory_mode"], "serialized");
    // Tested after the other workspace's read, so that read follows each page, the last one
    // included.
    if (answer.value()["has_more"] != true) break;
  }
  // Compared with the server's own count first and with the fixed 200 second, which tells a paging
  // error from a change in the demo data.
  EXPECT_EQ(pharmacyProducts, standin->productCount(QString::fromLatin1(ApiStandin::kPharmacy)));
  EXPECT_EQ(pharmacyProducts, 200);

  const ApiResult opened = call(*standin, "POST", QStringLiteral("/api/shifts/open"),
                                Json{{"branch_id", "brn_dhanmondi"}, {"opening_float_minor", 100000}}, pharmacy);
  ASSERT_TRUE(opened.isOk());
  // The branch already has an open shift, so a second one is refused with its own code; a branch
  // has at most one at a time.
  const ApiResult twice = call(*standin, "POST", QStringLiteral("/api/shifts/open"),
                               Json{{"branch_id", "brn_dhanmondi"}}, pharmacy);
  ASSERT_TRUE(twice.isErr());
  EXPECT_EQ(twice.error().code(), std::optional<QString>(QStringLiteral("shift_already_open")));
  const std::string shiftId = opened.value()["id"].get<std::string>();
  Json cashSale = sale("loc_cash", 0);
  // Replaces the payload that sale() built, so the total of 0 is gone and the cash tender alone
  // carries the amount. The shift id ties that cash to the drawer being counted.
  cashSale["payload"] = Json{{"shift_id", shiftId}, {"tenders", Json::array({{{"method", "cash"}, {"amount_minor", 25000}}})}};
  ASSERT_TRUE(pushRecords(*standin, pharmacy, Json::array({cashSale})).isOk());
  const ApiResult closed = call(*standin, "POST", QStringLiteral("/api/shifts/%1/close").arg(QString::fromStdString(shiftId)),
                                Json{{"closing_counted_minor", 124000}}, pharmacy);
  ASSERT_TRUE(closed.isOk());
  // The float of 100000 and the cash tender of 25000 make 125000 expected. The 124000 counted is
  // 1000 short, so the variance is negative for missing cash.
  EXPECT_EQ(closed.value()["expected_cash_minor"], 125000);
  EXPECT_EQ(closed.value()["variance_minor"], -1000);
  const ApiResult current = call(*standin, "GET", QStringLiteral("/api/shifts/current?branch_id=brn_dhanmondi"),
                                 std::nullopt, pharmacy);
  ASSERT_TRUE(current.isOk());
  // With the shift closed the request still succeeds and the key is present; null is how the
  // answer says that no shift is open.
  EXPECT_TRUE(current.value()["shift"].is_null());
}

// The inventory list and the catalogue pull read one product list: beside the pull's keys each item has the
// brand name, the price and MRP in paisa and the stock on hand the inventory reads, and the list filters as
// the inventory asks.
TEST_F(ApiStandinTest, TheProductListAnswersInTheShapeTheInventoryListReads) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  const ApiResult page =
      call(*standin, "GET", QStringLiteral("/api/products?page=1&limit=50&branch_id=brn_dhanmondi"), std::nullopt, token);
  ASSERT_TRUE(page.isOk());
  // Parsed with the reader the inventory list uses, so a renamed or missing key shows up here as
  // an empty name or a zero price.
  const InventorySnapshot listed = InventorySnapshot::fromJson(page.value());
  ASSERT_EQ(listed.products.size(), 50);
  // The total counts the whole filtered list and not the page, hence 200 beside 50 products.
  EXPECT_EQ(listed.total, 200);
  EXPECT_TRUE(listed.hasMore);
  // Each product's stock at Dhanmondi is its lots' there on the books: two batches, 40 and 80, and for Napa and
  // Seclo last week's delivery besides.
  std::map<std::string, qint64> atDhanmondi;
  // The batches are copied into a Json of their own, which the loop keeps alive; the books object
  // returned by the call is gone once the loop has been set up.
  for (const Json &batch : Json(standin->books(QString::fromLatin1(ApiStandin::kPharmacy))["batches"])) {
    // Only this branch is summed because the page was asked for this branch. A lot without a
    // quantity counts as 0.
    if (batch.value("branch_id", "") == "brn_dhanmondi") atDhanmondi[batch.value("product_id", "")] += batch.value("stock_qty", qint64(0));
  }
  // This product had no extra delivery, so its two lots give 40 + 80 = 120. Checking it guards
  // against comparing zeros with zeros in the loop below.
  EXPECT_EQ(atDhanmondi["prd_000003"], 120);
  for (const inventory::Product &product : listed.products) {
    EXPECT_FALSE(product.name.isEmpty()) << product.id.toStdString();
    EXPECT_GT(product.pricePaisa, 0) << product.id.toStdString();
    // The selling price may equal the MRP but never exceed it.
    EXPECT_GE(product.mrpPaisa, product.pricePaisa) << product.id.toStdString();
    EXPECT_EQ(product.stockOnHand, atDhanmondi[product.id.toStdString()]) << product.id.toStdString();
  }
  EXPECT_TRUE(duplicateProductIds(listed.products).isEmpty());
  // The pull reads one key and the inventory the other, so both must be present and carry the same
  // text.
  EXPECT_EQ(page.value()["items"][0]["name"], page.value()["items"][0]["brand_name"]);
  EXPECT_TRUE(page.value()["items"][0].contains("selling_price_minor"));

  // Each query is compared by total and not by rows, because a page holds 50 products unless the
  // query asks for more. The upper-case NAPA shows that the search ignores case, and status=all
  // does not narrow the list.
  const struct {
    const char *query;
    qint64 total;
  } filters[] = {{"q=NAPA", 10},           {"in_stock=true", 200},  {"low_stock=true", 0},
                 {"hidden_online=true", 0}, {"status=archived", 0}, {"status=all&limit=100", 200},
                 {"rx_required=true", 66},  {"manufacturer=square%20pharmaceuticals", 200}};
  for (const auto &filter : filters) {
    // The queries are written already percent-encoded, as in square%20pharmaceuticals, and are
    // appended as they are.
    const ApiResult answer = call(*standin, "GET", QStringLiteral("/api/products?") + QLatin1String(filter.query), std::nullopt, token);
    ASSERT_TRUE(answer.isOk()) << filter.query;
    EXPECT_EQ(InventorySnapshot::fromJson(answer.value()).total, filter.total) << filter.query;
  }
  const ApiResult napa = call(*standin, "GET", QStringLiteral("/api/products?q=napa"), std::nullopt, token);
  for (const inventory::Product &product : InventorySnapshot::fromJson(napa.value()).products) {
    // The search must return nothing beyond the products of that name; the total of 10 above
    // checks how many there are.
    EXPECT_TRUE(product.name.startsWith(QLatin1String("Napa"))) << product.name.toStdString();
  }
}

// The supermarket's loose tomatoes are kept in grams: their level of 10 is 10 kg on the product list's
// low-stock filter and the landing page's count, and their lots and expiry alerts name the product's unit
// so that the device reads them as a weight.
TEST_F(ApiStandinTest, AWeighedProductIsLowAtTenKilogramsAndItsRowsNameItsUnit) {
  auto standin = start();
  const QString token = signIn(*standin, "owner@demo-supermarket.test", "owner-pass-1");
  const QString supermarket = QString::fromLatin1(ApiStandin::kSupermarket);
  const QString lot = QStringLiteral("bat_000042_1");
  // Asks for the filtered list anew on each call, since the stock changes between calls. The limit
  // of 100 leaves room for other low products on the same page.
  const auto lowIds = [&] {
    std::set<std::string> ids;
    const ApiResult page = call(*standin, "GET", QStringLiteral("/api/products?low_stock=true&limit=100"), std::nullopt, token);
    EXPECT_TRUE(page.isOk());
    for (const inventory::Product &product : InventorySnapshot::fromJson(page.value()).products) ids.insert(product.id.toStdString());
    return ids;
  };
  // A missing count becomes -1, a value no real count can have, so an absent field cannot pass for
  // an empty list.
  const auto lowCount = [&] {
    const ApiResult today = call(*standin, "GET", QStringLiteral("/api/today/metrics"), std::nullopt, token);
    EXPECT_TRUE(today.isOk());
    return today.isOk() ? today.value().value("low_stock_count", qint64(-1)) : qint64(-1);
  };
  // The level is inclusive: at 10000 grams the product is low, at 10001 it is not. A server that
  // compared grams with the bare level of 10 would report none of these as low.
  const struct Case { qint64 grams; bool low; } cases[] = {{50000, false}, {10001, false}, {10000, true}, {9500, true}};
  ASSERT_EQ(standin->batchStock(supermarket, lot), 50000);
  // Measured while the tomatoes stand at 50 kg and are not low, so it counts only the other
  // products. Each case then expects this number, plus one when the tomatoes are low.
  const qint64 others = lowCount();
  for (const Case &c : cases) {
    ASSERT_TRUE(standin->setBatchStock(supermarket, lot, c.grams));
    // The list and the landing page's count are checked for the same weight, so the two cannot
    // apply different rules for what is low.
    EXPECT_EQ(lowIds().count("prd_000042"), c.low ? 1u : 0u) << c.grams;
    EXPECT_EQ(lowCount(), others + (c.low ? 1 : 0)) << c.grams;
  }

  const ApiResult batches = call(*standin, "GET", QStringLiteral("/api/batches?product_id=prd_000042"), std::nullopt, token);
  ASSERT_TRUE(batches.isOk());
  ASSERT_FALSE(batches.value()["items"].empty());
  EXPECT_EQ(inventory::Batch::fromJson(batches.value()["items"][0]).weighedUnit, QStringLiteral("kg"));
  const ApiResult alerts = call(*standin, "GET", QStringLiteral("/api/expiry-alerts?status=pending&page=1&limit=50"), std::nullopt, token);
  ASSERT_TRUE(alerts.isOk());
  for (const Json &item : alerts.value()["items"]) {
    const ExpiryAlertRow row = ExpiryAlertRow::fromJson(item);
    // Checked both ways: the tomatoes must name a unit and every other product must not, since a
    // unit on a product sold by the piece would make the device read its count as a weight.
    EXPECT_EQ(row.weighedUnit.has_value(), item.value("product_id", "") == "prd_000042") << item.dump();
  }
}

// One phone model in three colours: the variant rows the product page lists (the server's stock of each) and
// the device's own count of the same units, mirrored from the server, agree for every variant. A unit held
// back as a draft (received, not released) is in neither: it cannot be sold.
TEST_F(ApiStandinTest, AVariantGroupsStockIsTheSameOnTheServersRowsAndOnTheDevice) {
  auto standin = start();
  const QString slug = QString::fromLatin1(ApiStandin::kGadgets);
  const QString token = signIn(*standin, "cashier@demo-gadgets.test", "cashier-pass-1");
  const ApiResult rows = call(*standin, "GET", QStringLiteral("/api/products?variant_group_id=vg_galaxy_a15&limit=50"), std::nullopt, token);
  const ApiResult units = call(*standin, "GET", QStringLiteral("/api/product-units?page=1&limit=1000"), std::nullopt, token);
  ASSERT_TRUE(rows.isOk() && units.isOk());
  // The default of true makes a missing flag fail. All units must fit in this one page, or the
  // device would count only part of them.
  ASSERT_FALSE(units.value().value("has_more", true));
  const Json &variants = rows.value()["items"];
  ASSERT_EQ(variants.size(), 3u);

  TempAppDatabase device;
  SqliteDatabase &db = device.open()->connection();
  std::vector<const Json *> products;
  // The chunk writer takes pointers, and these point into the server's answer, which stays alive
  // and unchanged until the test ends.
  for (const Json &item : variants) products.push_back(&item);
  writeProductsChunk(db, products.data(), qsizetype(products.size()), {});
  writeProductUnitsPage(db, units.value()["items"], slug);
  // Counted by the device's own query over the mirrored tables, so the comparison below sets two
  // separate counts side by side.
  const QHash<QString, qint64> onDevice = variantGroupStockByProduct(db, QStringLiteral("vg_galaxy_a15"), slug);

  qint64 drafts = 0;
  // Each unit adds 1 when it belongs to this variant and is a draft, and 0 otherwise.
  for (const Json &unit : units.value()["items"]) drafts += unit.value("product_id", "") == "prd_000001" && unit.value("is_draft", false);
  // Without at least one draft in the data, equal counts would not show that drafts are left out.
  EXPECT_GE(drafts, 1) << "the model's light blue phones include one held as a draft";
  for (const Json &variant : variants) {
    const QString id = QString::fromStdString(variant.value("id", ""));
    // A variant the device has no count for gives -1, so it cannot pass as one with no stock.
    EXPECT_EQ(variant.value("stock_on_hand", qint64(-1)), onDevice.value(id, -1)) << variant.value("variant_label", "");
  }
  EXPECT_EQ(onDevice.value(QStringLiteral("prd_000001")), 4) << "five light blue phones, one of them a draft";
}

// A real workspace gives its system roles their permissions: the demo users carry theirs, none that the
// role floors keep from their base role, and land where the landing rule sends such a user.
TEST_F(ApiStandinTest, EachDemoUserCarriesThePermissionsOfItsRole) {
  auto standin = start();
  // The owner's number of keys follows the program's own label table, so a permission added there
  // must also be given to the owner. The cashier's 7 is fixed and changes only with the role.
  const struct {
    const char *email;
    const char *password;
    const char *totp;
    int keys;
    const char *landing;
  } users[] = {{"owner@demo-pharmacy.test", "owner-pass-1", "246810", int(kPermissionLabels.size()), "/home/today"},
               {"cashier@demo-pharmacy.test", "cashier-pass-1", nullptr, 7, "/home/today"}};
  for (const auto &user : users) {
    Json body{{"email", user.email}, {"password", user.password}};
    // Only a user with a second factor sends a code; building a Json from a null char pointer is
    // not allowed.
    if (user.totp) body["totp"] = user.totp;
    const ApiResult answer = call(*standin, "POST", QStringLiteral("/api/auth/login"), body);
    ASSERT_TRUE(answer.isOk()) << user.email;
    const Json &signedIn = answer.value()["user"];
    const QString role = QString::fromStdString(signedIn.value("role", ""));
    // A set, so a key sent twice counts once and the sizes below compare distinct permissions.
    QSet<QString> keys;
    for (const Json &key : signedIn["permissions"]) keys.insert(QString::fromStdString(key.get<std::string>()));
    EXPECT_EQ(keys.size(), user.keys) << user.email;
    for (const QString &key : keys) {
      const std::optional<PermissionRoleFloor> floor = roleFloorFor(key);
      // A key fails when its floor bars it from the user's role. Keys without a floor pass, and
      // floors that are scoped to a feature are left out of this check.
      EXPECT_FALSE(floor && !floor->featureScoped && isFloorBlocked(key, role)) << user.email << " holds " << key.toStdString();
    }
    EXPECT_EQ(landingRoute([&](const QString &key) { return keys.contains(key); }, true).toStdString(), user.landing) << user.email;
    // The session read tells the same.
    const QString token = QString::fromStdString(answer.value().value("token", ""));
    // Uses the token of the sign-in just made. If the two answers differed, a user's rights would
    // change merely by reading the session again.
    const ApiResult me = call(*standin, "GET", QStringLiteral("/api/auth/me"), std::nullopt, token);
    ASSERT_TRUE(me.isOk());
    EXPECT_EQ(me.value()["permissions"], signedIn["permissions"]);
  }
  const Json cashier = ApiStandin::rolePermissions("cashier");
  EXPECT_NE(std::find(cashier.begin(), cashier.end(), Json("pos.operate")), cashier.end());
  // The refund test relies on this: a cashier who attests a refund is refused because the role
  // lacks this key.
  EXPECT_EQ(std::find(cashier.begin(), cashier.end(), Json("sales.refund")), cashier.end());
  EXPECT_TRUE(ApiStandin::rolePermissions("cook").empty());
}

// The lists and pages the inventory, receiving and back-office screens read, each read back with the
// program's own reader: names, prices and stock where the demo data has them, and no path unknown.
TEST_F(ApiStandinTest, TheScreensListsAnswerInTheShapesTheirClientsRead) {
  auto standin = start();
  // Signed in as the owner with the second factor, because this session must see costs further
  // down.
  const ApiResult owner = call(*standin, "POST", QStringLiteral("/api/auth/login"),
                               Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
  ASSERT_TRUE(owner.isOk());
  const QString session = QString::fromStdString(owner.value().value("token", ""));
  // Reports a failed request with its path and hands back an empty object, so the failure is named
  // where it happened. The answer is returned by value and does not depend on the request's
  // result.
  const auto get = [&](const char *path) {
    const ApiResult answer = call(*standin, "GET", QString::fromLatin1(path), std::nullopt, session);
    EXPECT_TRUE(answer.isOk()) << path;
    return answer.isOk() ? answer.value() : Json::object();
  };

  const Json batches = get("/api/batches?limit=200");
  ASSERT_EQ(batches["items"].size(), 200u);
  for (const Json &item : batches["items"]) {
    const inventory::Batch batch = inventory::Batch::fromJson(item);
    EXPECT_FALSE(batch.brandName.isEmpty()) << batch.id.toStdString();
    EXPECT_GT(batch.stockQty, 0) << batch.id.toStdString();
  }
  // Each product's stock is its lots' on the books: 120 tablets in two lots, and for Napa and Seclo the lot
  // of last week's delivery besides.
  std::map<std::string, qint64> onBooks;
  // Sums over all branches, as the network stock does, where the product list test sums Dhanmondi
  // alone.
  for (const Json &batch : Json(standin->books(QString::fromLatin1(ApiStandin::kPharmacy))["batches"])) {
    onBooks[batch.value("product_id", "")] += batch.value("stock_qty", qint64(0));
  }
  EXPECT_EQ(onBooks["prd_000003"], 120);
  const Json network = get("/api/inventory/network-stock?page=1&limit=50");
  ASSERT_EQ(network["items"].size(), 50u);
  for (const Json &item : network["items"]) {
    const NetworkStockItem stock = NetworkStockItem::fromJson(item);
    EXPECT_FALSE(stock.brandName.isEmpty());
    EXPECT_EQ(stock.branches.size(), 2);  // Dhanmondi and Mirpur
    // The total across branches must match the books and not only the sum the answer itself
    // carries.
    EXPECT_EQ(stock.totalStockQty, onBooks[item.value("product_id", "")]) << item.value("product_id", "");
  }
  const Json detail = get("/api/products/prd_000002/detail");
  EXPECT_EQ(inventory::Product::fromJson(detail).name.toStdString(), "Seclo 500 mg #2");
  EXPECT_EQ(inventory::Product::fromJson(detail).stockOnHand, onBooks["prd_000002"]);
  // Seclo has last week's delivery on top of the usual 120, so the comparison above also covers a
  // product with a third lot.
  EXPECT_GT(onBooks["prd_000002"], 120);

  // The first batch of every product runs out within 90 days: one pending alert each, until dismissed.
  const Json alerts = get("/api/expiry-alerts?status=pending&page=1&limit=50");
  ASSERT_EQ(alerts["items"].size(), 50u);
  const ExpiryAlertRow first = ExpiryAlertRow::fromJson(alerts["items"][0]);
  EXPECT_FALSE(first.name.isEmpty());
  EXPECT_GT(first.stockQty, 0);
  // daysLeft() counts from a time in microseconds, so the clock's milliseconds are multiplied by
  // 1000.
  const qint64 nowMicros = QDateTime::currentMSecsSinceEpoch() * 1000;
  EXPECT_GT(first.daysLeft(nowMicros), 30);
  EXPECT_LE(first.daysLeft(nowMicros), 90);
  // Sent through exchange() because the HTTP status itself is checked.
  const HttpResult dismissed = exchange(*standin, "PATCH", QStringLiteral("/api/expiry-alerts/") + first.id,
                                        Json{{"status", "dismissed"}}, session);
  ASSERT_TRUE(dismissed.isOk());
  EXPECT_EQ(dismissed.value().status, 200);
  // The list is ordered the same way on both reads, so a different first id shows that the
  // dismissed alert has left the pending ones.
  EXPECT_NE(get("/api/expiry-alerts?status=pending&page=1&limit=50")["items"][0]["id"], alerts["items"][0]["id"]);

  int catalogAlerts = 0;
  const Json notices = get("/api/catalog-alerts?page=1&limit=30");
  // The reader returns nothing for an item it cannot use, so only readable alerts are counted and
  // an unreadable one makes the sum too small.
  for (const Json &item : notices["items"]) catalogAlerts += CatalogAlert::fromJson(item).has_value();
  EXPECT_EQ(catalogAlerts, 2);
  EXPECT_EQ(get("/api/catalog-alerts?page=1&limit=30&kinds=recall")["items"].size(), 1u);
  // A recall circular names a lot of the shop's: that lot is recalled on its books, so no till sells it.
  for (const Json &recall : get("/api/catalog-alerts?page=1&limit=30&kinds=recall")["items"]) {
    // The request helper takes a plain char pointer, so the built path is kept in a variable that
    // outlives the call.
    const std::string path = "/api/batches?page=1&limit=50&product_id=" + recall.value("product_id", "");
    const Json lots = get(path.c_str());
    int named = 0;
    for (const Json &lot : lots["items"]) {
      if (lot.value("batch_no", "") != recall.value("batch_no", "")) continue;
      ++named;
      EXPECT_TRUE(lot.value("is_recalled", false)) << lot.dump();
    }
    // Exactly one lot must carry the circular's number: with none the recall would name a lot the
    // shop does not have, and with two it would be unclear which one is meant.
    EXPECT_EQ(named, 1) << recall.dump();
  }

  const BulkPricePage prices = BulkPricePage::fromJson(get("/api/products/bulk-prices?limit=30"));
  ASSERT_EQ(prices.rows.size(), 30);
  // Costs are shown because the owner is asking; the cost and margin checks below depend on it.
  EXPECT_TRUE(prices.canViewCost);
  EXPECT_TRUE(prices.hasMore);
  EXPECT_FALSE(prices.rows.front().name.isEmpty());
  EXPECT_GT(prices.rows.front().unitPriceMinor.value_or(0), 0);
  // Napa's strip of ten tablets, each bought for 70 paisa, sells for 9.51 taka.
  EXPECT_EQ(prices.rows.front().name, QStringLiteral("Napa 500 mg #1"));
  // The cost is for the strip, the unit the price is for: 10 tablets at 70 paisa make 700.
  EXPECT_EQ(prices.rows.front().avgUnitCostMinor, std::optional<qint64>(700));
  // The margin is a share of the selling price in hundredths of a percent: 251 * 10000 / 951 is
  // 2639 after the division drops the remainder, about 26.4 percent.
  EXPECT_EQ(prices.rows.front().marginBps, std::optional<qint64>((951 - 700) * 10000 / 951));

  for (const char *list : {"/api/suppliers?limit=50&page=1&status=active", "/api/purchase-orders?limit=50&page=1",
                           "/api/goods-receipts?limit=50&page=1", "/api/supplier-invoices?limit=50&page=1",
                           "/api/supplier-payments?limit=50&page=1", "/api/devices?page=1&limit=50"}) {
    const Json answer = get(list);
    EXPECT_FALSE(answer["items"].empty()) << list;
    // Each list fits on one page, and saying so matters: a client that pages until has_more is
    // false would otherwise ask on.
    EXPECT_EQ(answer["has_more"], false) << list;
  }
  EXPECT_EQ(get("/api/purchase-orders?open=true")["items"].size(), 1u);
  // The open order carries the lines the stock receipt form prefills, none of them received yet: its delivery
  // is still a draft receipt.
  const PurchaseOrderDetailDto open = PurchaseOrderDetailDto::fromJson(get("/api/purchase-orders/po_000002"));
  ASSERT_EQ(open.lines.size(), 2);
  EXPECT_EQ(open.lines[1].qtyOrdered, 100);
  EXPECT_EQ(open.lines[1].qtyReceived, 0);
  // Part of the name in capitals finds the supplier, so the search matches fragments and ignores
  // case.
  const Json beximco = get("/api/suppliers?page=1&limit=50&q=BEXIM&status=active");
  ASSERT_EQ(beximco["items"].size(), 1u);
  EXPECT_EQ(beximco["items"][0]["id"], "sup_beximco");
  // The session list shows when this session signed in and was last active.
  const Json sessions = get("/api/auth/sessions");
  // Only this test's own sign-in exists on the fresh server, so there is one session and it is the
  // current one.
  ASSERT_EQ(sessions["sessions"].size(), 1u);
  EXPECT_EQ(sessions["sessions"][0]["current"], true);
  const OperatorSession mine = OperatorSession::fromJson(sessions["sessions"][0]);
  EXPECT_TRUE(mine.refreshedAt.has_value());
  EXPECT_EQ(get("/api/email-quota")["remaining"], 50);
  EXPECT_EQ(get("/api/products/facets")["brands"], Json::array({"Square Pharmaceuticals"}));
  EXPECT_TRUE(standin->unanswered().isEmpty()) << standin->unanswered().join(QStringLiteral(", ")).toStdString();
}

// A pushed sale as the program writes it: the header, one line and one cash tender, and the line's stock
// movement.
Json programSale(const std::string &localId, const char *batchId, qint64 totalMinor) {
  // The line has an id of its own because every pushed record is recognised by its local id; it
  // refers to its sale through sale_local_id.
  const std::string lineId = localId + "_line";
  // The order is fixed: header first, line second, stock movement third, and callers change
  // records by these positions. The quantity is 2 at half the total, so an even total keeps price
  // times quantity exact, and the movement takes the same 2 from the lot.
  return Json::array(
      {{{"local_id", localId},
        {"kind", "sales"},
        {"payload",
         {{"local_id", localId},
          {"local_sale_no", "PROV-1"},
          {"branch_id", "brn_dhanmondi"},
          {"total_minor", totalMinor},
          {"subtotal_minor", totalMinor},
          {"created_at_device", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()},
          {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", totalMinor}}})}}}},
       {{"local_id", lineId},
        {"kind", "sale_lines"},
        {"payload", {{"sale_local_id", localId}, {"product_id", "prd_000001"}, {"name", "Napa"}, {"qty", 2},
                     {"unit_price_minor", totalMinor / 2}}}},
       {{"local_id", localId + "_move"},
        {"kind", "stock_movements"},
        {"payload", {{"sale_local_id", localId}, {"batch_id", batchId}, {"product_id", "prd_000001"}, {"delta", -2}}}}});
}

// A pull pages through the batches in order and the batches tab jumps about: each page is the same slice of
// the whole list however the pages before it were asked (a page goes on from where the last one ended only
// when it is that one's next).
TEST_F(ApiStandinTest, TheBatchPagesAreTheSameSlicesInOrderOutOfOrderAndBetweenOtherWalks) {
  auto standin = start();
  const ApiResult owner = call(*standin, "POST", QStringLiteral("/api/auth/login"),
                               Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
  ASSERT_TRUE(owner.isOk());
  const QString session = QString::fromStdString(owner.value().value("token", ""));
  // Returns the ids in the order listed, or an empty list when the request fails. The flag for
  // further pages is written only when the caller passes a place for it.
  const auto ids = [&](const QString &path, bool *more = nullptr) {
    const ApiResult answer = call(*standin, "GET", path, std::nullopt, session);
    EXPECT_TRUE(answer.isOk()) << path.toStdString();
    std::vector<std::string> found;
    if (!answer.isOk()) return found;
    for (const Json &item : answer.value()["items"]) found.push_back(item.value("id", ""));
    if (more) *more = answer.value().value("has_more", false);
    return found;
  };
  // The reference for every comparison below: the whole list in a single request, read before any
  // paging.
  const std::vector<std::string> whole = ids(QStringLiteral("/api/batches?limit=500"));
  constexpr int kLimit = 7;
  // More than three full pages are needed so that the jumps among the first pages land on real
  // rows.
  ASSERT_GT(whole.size(), std::size_t(3 * kLimit));
  // Both ends are held within the list, so the last page may be short and a page past the end is
  // empty instead of reading out of range.
  const auto slice = [&](int page) {
    const auto from = std::min(whole.size(), std::size_t(page - 1) * kLimit);
    const auto to = std::min(whole.size(), from + kLimit);
    return std::vector<std::string>(whole.begin() + std::ptrdiff_t(from), whole.begin() + std::ptrdiff_t(to));
  };
  const auto pagePath = [](int page) { return QStringLiteral("/api/batches?page=%1&limit=%2").arg(page).arg(kLimit); };
  // Rounds up so that a partly filled last page counts: 22 batches at 7 to a page give (22 + 6) /
  // 7 = 4 pages.
  const int pages = int((whole.size() + kLimit - 1) / kLimit);
  for (int page = 1; page <= pages; ++page) {
    bool more = false;
    EXPECT_EQ(ids(pagePath(page), &more), slice(page)) << "page " << page << " in order";
    // Only the last page may say that nothing follows, also when the rows fill it exactly.
    EXPECT_EQ(more, page < pages) << "page " << page;
  }
  // The cases break the in-order walk by jumping ahead, going back, asking for one page twice, and
  // coming after a page of a different walk. In the last case page 4 of eights ends at row 32
  // while page 5 of sevens starts after row 28, so going on from the other walk would skip four
  // rows.
  const struct {
    int page;
    const char *before;  // a request asked just before it, or none
  } cases[] = {{3, nullptr}, {1, nullptr}, {2, nullptr}, {2, nullptr},
               {4, "/api/batches?page=3&limit=7&product_id=prd_000001"}, {5, "/api/batches?page=4&limit=8"}};
  for (const auto &c : cases) {
    // The answer is thrown away; the request is made only so that the server's last page belongs
    // to another list or another page size.
    if (c.before) ids(QString::fromLatin1(c.before));
    EXPECT_EQ(ids(pagePath(c.page)), slice(c.page)) << "page " << c.page << " after " << (c.before ? c.before : "the last");
  }
}

// Opens two sockets, one with an unknown token and one signed in, then pushes a sale and reads the
// messages it causes. Socket messages arrive through the event loop, so each expectation waits for
// its condition.
TEST_F(ApiStandinTest, TheLiveChannelGreetsASignedInSocketAndTellsOfSalesAndStock) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  const QString pharmacy = QString::fromLatin1(ApiStandin::kPharmacy);
  QUrl live(standin->origin());
  live.setScheme(QStringLiteral("ws"));
  live.setPath(QStringLiteral("/api/live"));

  QWebSocket stranger;
  QNetworkRequest noToken(live);
  noToken.setRawHeader("Authorization", "Bearer at_not-a-token");
  stranger.open(noToken);
  QWebSocket till;
  QStringList frames;
  // Connected before the socket is opened, so the greeting cannot arrive unheard. Frames are kept
  // in order, and the checks below go by position.
  QObject::connect(&till, &QWebSocket::textMessageReceived, [&](const QString &frame) { frames << frame; });
  QNetworkRequest signedIn(live);
  signedIn.setRawHeader("Authorization", "Bearer " + token.toUtf8());
  till.open(signedIn);
  ASSERT_TRUE(processEventsUntil([&] { return !frames.isEmpty(); })) << "the greeting";
  EXPECT_EQ(Json::parse(frames.first().toStdString())["hello"], true);
  // The socket with the unknown token is closed by the server, so the count that follows is 1 and
  // not 2.
  EXPECT_TRUE(processEventsUntil([&] { return stranger.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(standin->liveConnectionCount(pharmacy), 1);
  // Plain requests still go through the same port.
  EXPECT_TRUE(call(*standin, "GET", QStringLiteral("/api/branches"), std::nullopt, token).isOk());

  // Read before the sale, so the new quantity can be checked against it without fixing the demo
  // stock in this test.
  const qint64 stock = *standin->batchStock(pharmacy, QStringLiteral("bat_000001_1"));
  ASSERT_TRUE(pushRecords(*standin, token, programSale("loc_live", "bat_000001_1", 2400)).isOk());
  // The greeting, the sale and the stock change make three frames. Waiting for the third ensures
  // that the two read below have arrived.
  ASSERT_TRUE(processEventsUntil([&] { return frames.size() >= 3; })) << frames.join(QLatin1Char('\n')).toStdString();
  const Json sold = Json::parse(frames.at(1).toStdString())["events"][0];
  EXPECT_EQ(sold["type"], "sale.created");
  EXPECT_EQ(sold["virarozi_id"], ApiStandin::kPharmacy);
  // The message names the sale by the id the server gave it, not by the device's local id.
  EXPECT_EQ(sold["payload"]["sale_id"], standin->sales(pharmacy).first()["server_id"]);
  const Json moved = Json::parse(frames.at(2).toStdString())["events"][0];
  EXPECT_EQ(moved["type"], "stock.changed");
  EXPECT_EQ(moved["payload"]["batch_id"], "bat_000001_1");
  // The message carries the quantity after the sale, with the 2 sold already taken off.
  EXPECT_EQ(moved["payload"]["new_qty"], stock - 2);

  // Gone: the live socket drops with everything else.
  standin->setAway(true);
  EXPECT_TRUE(processEventsUntil([&] { return till.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(standin->liveConnectionCount(pharmacy), 0);
}

// The sales list answers the filters the sales history and the reports send: a window of days, a status,
// a cashier, a branch, a search and pages; a fresh shop's list of today is empty.
TEST_F(ApiStandinTest, TheSalesListKeepsOnlyTheSalesItsFiltersAskFor) {
  auto standin = start();
  const QString cashier = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  // The owner needs the second factor, which signIn() does not send, so the token is fetched here
  // by a lambda that is called at once.
  const QString owner = [&] {
    const ApiResult answer = call(*standin, "POST", QStringLiteral("/api/auth/login"),
                                  Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? QString::fromStdString(answer.value().value("token", "")) : QString();
  }();
  // Read once, so the sale times and every filter window are measured from the same moment,
  // however long the requests take.
  const qint64 now = QDateTime::currentSecsSinceEpoch();
  const auto made = [](qint64 secs) { return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC).toString(Qt::ISODateWithMs).toStdString(); };
  // The device's time and the branch vary, because those are what the filters look at; lines are
  // not needed for the list.
  const auto saleAt = [&](const char *id, qint64 secs, const char *branch, qint64 total) {
    return Json{{"local_id", id}, {"kind", "sales"},
                {"payload", {{"branch_id", branch}, {"total_minor", total}, {"created_at_device", made(secs)},
                             {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", total}}})}}}};
  };
  // Two sales of the cashier today (one at Mirpur), one of the owner two days ago, and the first voided.
  ASSERT_TRUE(pushRecords(*standin, cashier, Json::array({saleAt("t1", now - 60, "brn_dhanmondi", 1000),
                                                         saleAt("t2", now - 30, "brn_mirpur", 2000)})).isOk());
  ASSERT_TRUE(pushRecords(*standin, owner, Json::array({saleAt("o1", now - 2 * 86'400, "brn_dhanmondi", 4000)})).isOk());
  // The PIN never travels as typed: the hash is taken over the manager's user id, a colon and the
  // PIN, so the same PIN gives a different hash for another user.
  const std::string pinHash =
      QCryptographicHash::hash("usr_demo-pharmacy_1:1357", QCryptographicHash::Sha256).toHex().toStdString();
  // The void names the sale by its local id, which the server resolves just as the refund test's
  // server id is resolved.
  const ApiResult voided = pushRecords(*standin, owner, Json::array({Json{{"local_id", "v1"}, {"kind", "sale.void"},
      {"payload", {{"sale_id", "t1"}, {"manager_user_id", "usr_demo-pharmacy_1"}, {"manager_pin_hash", pinHash}}}}}));
  ASSERT_TRUE(voided.isOk());
  ASSERT_TRUE(voided.value()["rejected_records"].empty()) << voided.value().dump();

  // Adds up the totals of the listed sales. The amounts 1000, 2000 and 4000 give a different sum
  // for every combination, so the sum alone tells which sales the filter kept.
  const auto totals = [&](const QString &query) {
    const ApiResult page = call(*standin, "GET", QStringLiteral("/api/sales?") + query, std::nullopt, cashier);
    EXPECT_TRUE(page.isOk()) << query.toStdString();
    qint64 sum = 0;
    for (const Json &item : page.isOk() ? page.value()["items"] : Json::array()) sum += item.value("total_minor", qint64(0));
    return sum;
  };
  // A window in epoch seconds from an hour ago to just past now. It holds both of today's sales
  // and leaves out the one from two days ago.
  const QString today = QStringLiteral("from=%1&to=%2").arg(now - 3600).arg(now + 1);
  // Without a filter the voided sale is listed as well, hence 7000. Today gives 1000 + 2000, and
  // asking for completed ones drops the voided 1000. The window from three days to one day ago
  // keeps only the owner's 4000, and one that starts in the future keeps nothing.
  const struct {
    QString query;
    qint64 total;
  } cases[] = {
      {QString(), 7000},
      {today, 3000},
      {today + QStringLiteral("&status=completed"), 2000},
      {QStringLiteral("status=voided"), 1000},
      {QStringLiteral("cashier_user_id=usr_demo-pharmacy_1"), 4000},
      {QStringLiteral("branch_id=brn_mirpur"), 2000},
      {QStringLiteral("from=%1&to=%2").arg(now - 3 * 86'400).arg(now - 86'400), 4000},
      {QStringLiteral("from=%1").arg(now + 60), 0},
  };
  for (const auto &c : cases) EXPECT_EQ(totals(c.query), c.total) << c.query.toStdString();

  // Pages of one: each sale once, newest first, then no more.
  std::vector<qint64> paged;
  QString cursor;
  // Three rounds are expected; the limit of five ends the test with a wrong list, instead of
  // never, if the server kept promising more.
  for (int i = 0; i < 5; ++i) {
    const ApiResult page = call(*standin, "GET", QStringLiteral("/api/sales?limit=1") + (cursor.isEmpty() ? QString() : QStringLiteral("&cursor=") + cursor),
                                std::nullopt, cashier);
    ASSERT_TRUE(page.isOk());
    for (const Json &item : page.value()["items"]) paged.push_back(item["total_minor"]);
    if (!page.value().value("has_more", false)) break;
    // The next request continues from the server's own marker and not from a page number.
    cursor = QString::fromStdString(page.value().value("next_cursor", ""));
  }
  // The sale of 4000 comes first although its device time is two days old: it was pushed last, so
  // newest means latest to arrive.
  EXPECT_EQ(paged, (std::vector<qint64>{4000, 2000, 1000}));
}

// A sale on Rahim's account of six whole strips and five loose tablets: the list names the customer and what
// went on account, the detail says which unit each line's count is in.
TEST_F(ApiStandinTest, ASalesListNamesItsCustomerAndItsDetailTheUnitEachCountIsIn) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  // Starts from the records the program writes and reshapes them by position: 0 is the header, 1
  // is the line.
  Json records = programSale("loc_khata", "bat_000001_1", 7100);
  records[0]["payload"]["customer_id"] = "cus_rahim";
  records[0]["payload"]["tenders"] = Json::array({{{"kind", "on_account"}, {"amount_minor", 7100}}});
  // Six strips at 1100 make 6600 and five loose tablets at 100 make 500, together the 7100 put on
  // account.
  records[1]["payload"]["qty"] = 6;
  records[1]["payload"]["is_loose"] = false;
  records[1]["payload"]["unit_price_minor"] = 1100;
  // Copied from the finished strip line, so it keeps the reference to the sale. It needs its own
  // local id, or it would be taken for a repeat of that line.
  Json loose = records[1];
  loose["local_id"] = "loc_khata_loose";
  loose["payload"]["qty"] = 5;
  loose["payload"]["is_loose"] = true;
  loose["payload"]["unit_price_minor"] = 100;
  // Placed after the strip line and before the stock movement, so the detail lists the strips
  // first, as the checks below expect.
  records.insert(records.begin() + 2, loose);
  ASSERT_TRUE(pushRecords(*standin, token, records).isOk());
  const Json sale = standin->sales(QString::fromLatin1(ApiStandin::kPharmacy)).first();

  // The search text is in the customer's name and not in the sale itself, so finding the row shows
  // that the list searches names too, in any case.
  const ApiResult listed = call(*standin, "GET", QStringLiteral("/api/sales?q=rahim"), std::nullopt, token);
  ASSERT_TRUE(listed.isOk());
  ASSERT_EQ(listed.value()["items"].size(), 1u);
  EXPECT_EQ(listed.value()["items"][0]["customer_name"], "Rahim Uddin");
  EXPECT_EQ(listed.value()["items"][0]["on_account_minor"], 7100);
  const ApiResult detail = call(*standin, "GET", QStringLiteral("/api/sales/") + QString::fromStdString(sale["server_id"]), std::nullopt, token);
  ASSERT_TRUE(detail.isOk());
  const Json &items = detail.value()["items"];
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]["qty"], 6);
  EXPECT_EQ(items[0]["sold_uom"], "strip");
  EXPECT_EQ(items[1]["is_loose"], true);
  // Null tells the reader that the count is in loose pieces, so 5 means five tablets and not five
  // strips.
  EXPECT_TRUE(items[1]["sold_uom"].is_null()) << items[1].dump();
}

TEST_F(ApiStandinTest, RefundsNeedTheManagersPinAndTheZReportCountsSalesRefundsAndTheDrawer) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  const QString pharmacy = QString::fromLatin1(ApiStandin::kPharmacy);
  // Opened before the sale so that the cash lands in this shift; the sale is pushed without a
  // shift id and is expected to get this one.
  const ApiResult opened = call(*standin, "POST", QStringLiteral("/api/shifts/open"),
                                Json{{"branch_id", "brn_dhanmondi"}, {"opening_float_minor", 50000}}, token);
  ASSERT_TRUE(opened.isOk());
  ASSERT_TRUE(pushRecords(*standin, token, programSale("loc_a", "bat_000001_1", 2400)).isOk());
  const Json sale = standin->sales(pharmacy).first();
  ASSERT_EQ(sale["lines"].size(), 1u);
  EXPECT_TRUE(QString::fromStdString(sale["server_id"].get<std::string>()).startsWith(QLatin1String("sal_")));
  EXPECT_EQ(sale["shift_id"], opened.value()["id"]);

  const ApiResult listed = call(*standin, "GET", QStringLiteral("/api/sales?limit=50"), std::nullopt, token);
  ASSERT_TRUE(listed.isOk());
  EXPECT_EQ(listed.value()["items"][0]["sale_no"], sale["sale_no"]);
  const ApiResult detail = call(*standin, "GET", QStringLiteral("/api/sales/") + QString::fromStdString(sale["server_id"]), std::nullopt, token);
  ASSERT_TRUE(detail.isOk());
  EXPECT_EQ(detail.value()["items"][0]["id"], sale["lines"][0]["server_id"]);
  EXPECT_EQ(detail.value()["items"][0]["line_total_minor"], 2400);

  // The refund is the owner's: a cashier's role never holds the right, whatever PIN they type.
  const std::string owner = "usr_demo-pharmacy_1";
  const std::string cashier = "usr_demo-pharmacy_2";
  // The cashier's session pushes every refund, while the payload names who attests it; the right
  // is judged by the attester. The PIN is hashed together with that person's id, so a PIN matches
  // only for the user named.
  const auto refund = [&](const char *localId, const std::string &attester, const char *pin, qint64 amount) {
    const std::string hash = QCryptographicHash::hash(QByteArray::fromStdString(attester + ":" + pin), QCryptographicHash::Sha256)
                                 .toHex()
                                 .toStdString();
    return pushRecords(*standin, token,
                       Json::array({{{"local_id", localId},
                                     {"kind", "sale.refund"},
                                     {"payload",
                                      {{"sale_id", sale["server_id"]}, {"refund_amount_paisa", amount}, {"refund_method", "cash"},
                                       {"manager_pin_hash", hash}, {"manager_user_id", attester}, {"lines", Json::array()}}}}}));
  };
  // The cases run in this order on one sale of 2400. One paisa too much is refused, then half is
  // refunded, and of the 1200 left 1201 is again too much. Had a refused attempt been counted, the
  // half refund would fail.
  const struct {
    const char *localId;
    const std::string &attester;
    const char *pin;
    qint64 amount;
    const char *reason;  // nullptr: applied
  } cases[] = {
      {"ref_wrong_pin", owner, "2468", 1200, "invalid_pin"},
      {"ref_by_cashier", cashier, "2468", 1200, "forbidden"},
      {"ref_too_much", owner, "1357", 2401, "already_refunded"},
      {"ref_half", owner, "1357", 1200, nullptr},
      {"ref_rest_too_much", owner, "1357", 1201, "already_refunded"},
  };
  for (const auto &c : cases) {
    const ApiResult answer = refund(c.localId, c.attester, c.pin, c.amount);
    ASSERT_TRUE(answer.isOk()) << c.localId;
    if (c.reason) {
      ASSERT_EQ(answer.value()["rejected_records"].size(), 1u) << c.localId;
      EXPECT_EQ(answer.value()["rejected_records"][0]["reason"], c.reason) << c.localId;
      if (std::string(c.reason) == "forbidden") {
        // A missing right is named in the details, so the program can tell the user which
        // permission is needed.
        EXPECT_EQ(answer.value()["rejected_records"][0]["details"]["required_permission"], "sales.refund");
      }
    } else {
      EXPECT_TRUE(answer.value()["rejected_records"].empty()) << c.localId;
    }
  }
  // Five attempts leave a single refund on the books, and the sale carries its amount.
  ASSERT_EQ(standin->refunds(pharmacy).size(), 1);
  EXPECT_EQ(standin->sales(pharmacy).first()["refunded_amount_minor"], 1200);

  // Expected cash: the float, the cash sale, less the cash refunded.
  const QString shiftId = QString::fromStdString(opened.value()["id"].get<std::string>());
  // The count of 1000 is far from the expected 51200, so closing needs an attestation and is
  // refused. The shift stays open, which lets the second attempt below succeed.
  const ApiResult drifting = call(*standin, "POST", QStringLiteral("/api/shifts/%1/close").arg(shiftId),
                                  Json{{"closing_counted_minor", 1000}}, token);
  ASSERT_TRUE(drifting.isErr());
  EXPECT_EQ(drifting.error().code(), std::optional<QString>(QStringLiteral("cash_drift_unattested")));
  ASSERT_TRUE(drifting.error().details().has_value());
  // The refusal reports the difference it found, 1000 - 51200 = -50200, so the cashier can be
  // shown it.
  EXPECT_EQ((*drifting.error().details())["variance_minor"], 1000 - (50000 + 2400 - 1200));
  // This count is 200 short, a difference small enough to close without attestation.
  const ApiResult closed = call(*standin, "POST", QStringLiteral("/api/shifts/%1/close").arg(shiftId),
                                Json{{"closing_counted_minor", 51000}}, token);
  ASSERT_TRUE(closed.isOk());
  EXPECT_EQ(closed.value()["expected_cash_minor"], 50000 + 2400 - 1200);

  // The report's day is the shop's local day, six hours ahead of UTC: at 20:00 UTC it is already
  // 02:00 of the next day there, and the plain UTC date would ask for the wrong report.
  const QString today = QDateTime::currentDateTimeUtc().addSecs(6 * 3600).date().toString(Qt::ISODate);
  const ApiResult z = call(*standin, "GET", QStringLiteral("/api/sales/z-report?date=") + today, std::nullopt, token);
  ASSERT_TRUE(z.isOk());
  EXPECT_EQ(z.value()["sales"]["count"], 1);
  // Sales stay at their full 2400; the refund is reported beside them and not taken off.
  EXPECT_EQ(z.value()["sales"]["total_minor"], 2400);
  EXPECT_EQ(z.value()["refunds"]["total_minor"], 1200);
  EXPECT_EQ(z.value()["payment_breakdown"][0]["provider"], "cash");
  // The variance is that of the accepted close, -200; the refused attempt leaves no trace in the
  // report.
  EXPECT_EQ(z.value()["shift_reconciliation"]["total_variance_minor"], 51000 - 51200);
  EXPECT_TRUE(standin->unanswered().isEmpty());
}

// Reads a single customer and the overdue sums, then pushes a new customer, a changed limit and an
// archived customer in one batch and checks the resulting list.
TEST_F(ApiStandinTest, CustomersAreReadOneByOneAgedByDueAndChangedByPushedRows) {
  auto standin = start();
  const QString token = signIn(*standin, "cashier@demo-pharmacy.test", "cashier-pass-1");
  ASSERT_FALSE(token.isEmpty());
  const ApiResult one = call(*standin, "GET", QStringLiteral("/api/customers/cus_rahim"), std::nullopt, token);
  ASSERT_TRUE(one.isOk());
  EXPECT_EQ(one.value()["customer"].value("name", ""), "Rahim Uddin");
  // The single customer read leaves the points balance out, so a client must not expect it there.
  EXPECT_FALSE(one.value()["customer"].contains("points_balance"));
  EXPECT_FALSE(call(*standin, "GET", QStringLiteral("/api/customers/cus_nobody"), std::nullopt, token).isOk());
  const ApiResult aging = call(*standin, "GET", QStringLiteral("/api/customers/due-aging"), std::nullopt, token);
  ASSERT_TRUE(aging.isOk());
  EXPECT_EQ(aging.value().value("total_due_minor", 0), 20000) << "Rahim owes 200 taka";
  EXPECT_EQ(aging.value().value("customer_count", 0), 1);

  // Each kind has its own shape: a new customer brings a temporary id made on the device, an
  // update carries only the changed fields, and archiving needs a reason beside the id.
  const Json rows = Json::array(
      {Json{{"local_id", "loc_c1"}, {"kind", "customer.create"},
            {"payload", {{"client_temp_id", "cus_tmp_1"}, {"name", "Nasima"}, {"phone", "01911000999"}, {"on_account_limit_paisa", 100000}}}},
       Json{{"local_id", "loc_c2"}, {"kind", "customer.update"},
            {"payload", {{"customer_id", "cus_rahim"}, {"fields", {{"on_account_limit_paisa", 900000}}}}}},
       Json{{"local_id", "loc_c3"}, {"kind", "customer.archive"}, {"payload", {{"customer_id", "cus_nasrin"}, {"reason", "moved"}}}}});
  ASSERT_TRUE(pushRecords(*standin, token, rows).isOk());
  const ApiResult listed = call(*standin, "GET", QStringLiteral("/api/customers"), std::nullopt, token);
  ASSERT_TRUE(listed.isOk());
  QStringList names;
  for (const Json &item : listed.value()["items"]) names << QString::fromStdString(item.value("name", ""));
  // The archived customer is gone from the list and the new one stands after Rahim, so the
  // positions used below are settled by this comparison.
  EXPECT_EQ(names, (QStringList{"Rahim Uddin", "Nasima"}));
  // Pushed as on_account_limit_paisa and read back as on_account_limit_minor: the names differ
  // while the amount stays the same.
  EXPECT_EQ(listed.value()["items"][0].value("on_account_limit_minor", 0), 900000);
  EXPECT_EQ(listed.value()["items"][1].value("on_account_limit_minor", 0), 100000);
}

}  // namespace
}  // namespace tavro::test
