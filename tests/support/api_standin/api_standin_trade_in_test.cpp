// The stand-in's buyback identity paths through the program's own transport and envelope reader, signed in
// to the gadget shop: a phone code asked for, refused too soon, a wrong code, the logged code accepted and a
// verified number needing none; a phone-capture session read back and revoked; an identity upload kept.
#include "tests/support/api_standin/api_standin.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/util/imei.h"
#include "tests/support/await_task.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// A Qt message handler is a plain function and cannot capture, so the running test hands over its
// list through this pointer. While it is null, messages are dropped.
QStringList *loggedLines = nullptr;
void keepLine(QtMsgType, const QMessageLogContext &, const QString &message) {
  if (loggedLines) loggedLines->append(message);
}

class ApiStandinTradeInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    // The token is still empty here, so the login goes out without an Authorization header; every
    // later request carries the token. A failed assertion in SetUp keeps the test body from
    // running.
    const ApiResult answer =
        call("POST", QStringLiteral("/api/auth/login"), Json{{"email", "owner@demo-gadgets.test"}, {"password", "owner-pass-1"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  // The raw exchange beneath the other helpers. Tests call it directly when they need the bare
  // status or a body that is not JSON.
  HttpResult send(const char *method, const QString &path, QByteArray body, const QByteArray &type) {
    HttpRequest request;
    request.method = method;
    request.url = QUrl(standin->origin() + path);
    request.headers.set("Accept", "application/json");
    // The content type decides whether a body is sent at all: with an empty type the body argument
    // is ignored.
    if (!type.isEmpty()) {
      request.headers.set("Content-Type", type);
      request.body = std::move(body);
    }
    if (!token.isEmpty()) request.headers.set("Authorization", "Bearer " + token.toUtf8());
    request.timeouts.connect = request.timeouts.send = request.timeouts.receive = std::chrono::seconds(5);
    request.resendable = false;
    return awaitTask(transport.send(std::move(request)));
  }
  // Sends JSON, or nothing when no body is given, and reads the answer through the program's
  // envelope reader. A refusal therefore comes back as an error result, not as data.
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(send(method, path, body ? QByteArray::fromStdString(body->dump()) : QByteArray(), body ? "application/json" : ""));
  }
  // The refusal's code and HTTP status.
  std::pair<int, std::string> refusal(const char *method, const QString &path, const Json &body) {
    const HttpResult result = send(method, path, QByteArray::fromStdString(body.dump()), "application/json");
    // A transport failure gives a status of 0, which matches no expected refusal, so the
    // comparison fails visibly.
    if (result.isErr()) return {0, ""};
    const Json envelope = Json::parse(result.value().body.toStdString(), nullptr, false);
    // Reads "error" as plain text, the form the phone-code and capture-session refusals have.
    // Where "error" is an object with a code and a message, as in an intake's 404, value() would
    // throw, so those answers are checked through call() instead.
    return {result.value().status, envelope.value("error", std::string())};
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinTradeInTest, APhoneCodeIsLoggedAndVerifiedOnce) {
  const QString request = QStringLiteral("/api/trade-ins/phone-otp/request");
  const QString verify = QStringLiteral("/api/trade-ins/phone-otp/verify");
  QStringList lines;
  loggedLines = &lines;
  // The handler is global to the process, so it is installed just around the one request whose log
  // line is wanted.
  const QtMessageHandler previous = qInstallMessageHandler(keepLine);
  const ApiResult sent = call("POST", request, Json{{"phone", "+8801711000001"}});
  // Restored before the first assertion: a failing ASSERT leaves the function at once, and the
  // handler would then write through a pointer to a list that no longer exists.
  qInstallMessageHandler(previous);
  loggedLines = nullptr;
  ASSERT_TRUE(sent.isOk());
  EXPECT_EQ(sent.value()["delivery"], "log_only");
  EXPECT_EQ(sent.value()["resend_after_seconds"], 60);
  // The request used "+8801711000001" but the log names 01711000001, so the number is brought to
  // its local form. The group captures the six digits that the verify calls below need.
  const QRegularExpressionMatch logged =
      QRegularExpression(QStringLiteral("phone code for 01711000001: (\\d{6})")).match(lines.join(QLatin1Char('\n')));
  ASSERT_TRUE(logged.hasMatch()) << lines.join(QLatin1Char('\n')).toStdString();
  const std::string code = logged.captured(1).toStdString();

  // Asked again within the 60 seconds and in the other spelling: the refusal shows that both
  // spellings count as one number.
  EXPECT_EQ(refusal("POST", request, Json{{"phone", "01711000001"}}), (std::pair<int, std::string>{429, "resend_too_soon"}));
  EXPECT_EQ(refusal("POST", request, Json{{"phone", "12345"}}), (std::pair<int, std::string>{400, "invalid_phone"}));
  // A well-formed number that never asked for a code is told there is none, which differs from a
  // wrong code.
  EXPECT_EQ(refusal("POST", verify, Json{{"phone", "01811000002"}, {"code", "123456"}}), (std::pair<int, std::string>{400, "otp_not_found"}));
  // Chosen to differ from the real code whatever that is, so the mismatch below does not depend on
  // chance.
  const std::string wrong = code == "000000" ? "111111" : "000000";
  EXPECT_EQ(refusal("POST", verify, Json{{"phone", "01711000001"}, {"code", wrong}}), (std::pair<int, std::string>{400, "otp_mismatch"}));

  // The wrong try before this did not use the code up; the right one is still accepted.
  const ApiResult verified = call("POST", verify, Json{{"phone", "01711000001"}, {"code", code}});
  ASSERT_TRUE(verified.isOk());
  EXPECT_GT(verified.value()["verified_at"].get<qint64>(), 0);
  EXPECT_EQ(refusal("POST", verify, Json{{"phone", "01711000001"}, {"code", code}}), (std::pair<int, std::string>{400, "otp_not_found"}))
      << "a code is good once";
  // Still inside the waiting time, yet not refused: a verified number is answered before the wait
  // is considered.
  const ApiResult again = call("POST", request, Json{{"phone", "01711000001"}});
  ASSERT_TRUE(again.isOk());
  EXPECT_EQ(again.value()["already_verified"], true);
}

TEST_F(ApiStandinTradeInTest, FiveWrongCodesLockTheCode) {
  const QString verify = QStringLiteral("/api/trade-ins/phone-otp/verify");
  ASSERT_TRUE(call("POST", QStringLiteral("/api/trade-ins/phone-otp/request"), Json{{"phone", "01911000003"}}).isOk());
  // Six digits never sent: the stand-in's codes are 100000 and up.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(refusal("POST", verify, Json{{"phone", "01911000003"}, {"code", "012345"}}).second, "otp_mismatch") << i;
  }
  // The fifth wrong try is itself answered with otp_locked, not with one more mismatch. The sixth
  // shows that the lock stays.
  EXPECT_EQ(refusal("POST", verify, Json{{"phone", "01911000003"}, {"code", "012345"}}).second, "otp_locked");
  EXPECT_EQ(refusal("POST", verify, Json{{"phone", "01911000003"}, {"code", "012345"}}).second, "otp_locked");
}

TEST_F(ApiStandinTradeInTest, ACaptureSessionIsReadBackUntilRevoked) {
  const ApiResult minted = call("POST", QStringLiteral("/api/kyc-handoff/mint"), Json{{"draft_id", "hd 1"}});
  ASSERT_TRUE(minted.isOk());
  EXPECT_FALSE(minted.value().value("token", "").empty());
  EXPECT_EQ(minted.value()["capture_url"], (standin->origin() + QStringLiteral("/capture/kyc")).toStdString());
  // The draft id "hd 1" has a space, sent plainly in the JSON and as %20 in the path. The session
  // is found only if the path is decoded before the lookup.
  const QString staging = QStringLiteral("/api/trade-ins/staging/hd%201/media");
  ApiResult read = call("GET", staging);
  ASSERT_TRUE(read.isOk());
  EXPECT_EQ(read.value()["staged"], Json::array());
  EXPECT_EQ(read.value()["session"]["live"], true);
  // The same expiry in both answers ties the session read back to the one just minted.
  EXPECT_EQ(read.value()["session"]["expires_at"], minted.value()["expires_at"]);
  ASSERT_TRUE(call("POST", QStringLiteral("/api/kyc-handoff/revoke"), Json{{"draft_id", "hd 1"}}).isOk());
  // Revoking does not make the draft unreadable: the read still succeeds and only the live flag
  // changes.
  read = call("GET", staging);
  ASSERT_TRUE(read.isOk());
  EXPECT_EQ(read.value()["session"]["live"], false);
  // Nothing was staged for this draft, so there is no object to fetch. The raw send is used
  // because only the status matters.
  EXPECT_EQ(send("GET", staging + QStringLiteral("/seller_selfie/object"), {}, {}).value().status, 404);
  // A session belongs to a draft, so minting one without a draft_id is refused.
  EXPECT_EQ(refusal("POST", QStringLiteral("/api/kyc-handoff/mint"), Json::object()).second, "validation_error");
}

TEST_F(ApiStandinTradeInTest, AnIdentityUploadIsTaken) {
  const QByteArray boundary = "b0undary";
  // A multipart form written by hand: every delimiter is "--" plus the boundary, and the last one
  // ends in another "--". The line break before a delimiter belongs to the delimiter and not to
  // the part.
  const QByteArray form = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"seller_selfie.jpg\"\r\n"
                          "Content-Type: image/jpeg\r\n\r\nJPEGBYTES\r\n--" + boundary +
                          "\r\nContent-Disposition: form-data; name=\"kind\"\r\n\r\nseller_selfie\r\n--" + boundary + "--\r\n";
  const ApiResult taken =
      readHttpResult(send("PUT", QStringLiteral("/api/trade-ins/tin_1/media"), form, "multipart/form-data; boundary=" + boundary));
  ASSERT_TRUE(taken.isOk());
  EXPECT_EQ(taken.value()["kind"], "seller_selfie");
  // The nine letters of JPEGBYTES; a count of 11 would mean that the closing line break was taken
  // as content.
  EXPECT_EQ(taken.value()["bytes"], 9);
  // Only the closing delimiter, so the form has no parts: neither file nor kind arrives, and the
  // upload is refused.
  const HttpResult empty = send("PUT", QStringLiteral("/api/trade-ins/tin_1/media"), "--" + boundary + "--\r\n",
                                "multipart/form-data; boundary=" + boundary);
  ASSERT_TRUE(empty.isOk());
  EXPECT_EQ(empty.value().status, 400);
}

// A buyback pushed through the outbox is listed first, found by its seller or NID, and opens as its intake.
TEST_F(ApiStandinTradeInTest, APushedBuybackIsListedAndOpensAsItsIntake) {
  const Json fields{{"model_name", "Galaxy S21"}, {"imei", "490154203237518"}, {"storage", "256GB"}, {"color", "Black"},
                    {"payout_minor", 3800000}, {"payout_method", "cash"},
                    {"seller_kyc", {{"intake_id", "tin_abc"}, {"seller_name", "Rahim Uddin"}, {"id_number", "1990123456789"}, {"consent_given", true},
                                    {"consent_at_device", 1765756800}, {"consent_version", "v1"}}}};
  const Json record{{"local_id", "loc_bb1"}, {"kind", "product_unit.receive"},
                    {"payload", {{"product_unit_id", "pun_1"}, {"fields", fields}, {"manager_pin_hash", "h"}, {"manager_user_id", "u"}}}};
  ASSERT_TRUE(call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_1"}, {"records", Json::array({record})}}).isOk());

  // A page of two that still reports more needs at least three entries: this purchase and two or
  // more demo buybacks.
  const ApiResult all = call("GET", QStringLiteral("/api/trade-ins?limit=2"));
  ASSERT_TRUE(all.isOk());
  // A reference into the answer, so that answer must stay alive as long as the row is read.
  const Json &first = all.value()["items"][0];
  // The row is identified by its unit, while the intake id is the one the identity record gave.
  // Derived from the unit it would have been "tin_1".
  EXPECT_EQ(first["id"], "pun_1");
  EXPECT_EQ(first["intake_id"], "tin_abc");
  EXPECT_EQ(first["variant_label"], "256GB · Black");
  EXPECT_EQ(first["buyback_no"], "BB-000001");
  EXPECT_FALSE(first.contains("nid")) << "the number is never sent";
  EXPECT_EQ(all.value()["has_more"], true);
  ASSERT_TRUE(all.value().contains("next_cursor"));

  // The search finds the row by a number that the answer itself does not contain.
  const ApiResult byNid = call("GET", QStringLiteral("/api/trade-ins?nid=1990123456789"));
  ASSERT_TRUE(byNid.isOk());
  EXPECT_EQ(byNid.value()["items"].size(), 1u);
  // The page is opened by the intake id, not by the unit id that identifies the row.
  const ApiResult detail = call("GET", QStringLiteral("/api/trade-ins/tin_abc"));
  ASSERT_TRUE(detail.isOk());
  EXPECT_EQ(detail.value()["seller_name"], "Rahim Uddin");
  EXPECT_EQ(detail.value()["id_hmac_status"], "ok");
  EXPECT_FALSE(detail.value().contains("id_number"));
  EXPECT_EQ(detail.value()["consent_given"], true);
  EXPECT_TRUE(call("GET", QStringLiteral("/api/trade-ins/int_101")).isOk()) << "the demo buybacks open too";
  // An unknown intake gets a 404, which the envelope reader turns into an error.
  EXPECT_TRUE(call("GET", QStringLiteral("/api/trade-ins/tin_none")).isErr());
}

}  // namespace
}  // namespace tavro::test

namespace tavro::test {
namespace {

// A buyback of a model the shop already lists: the bought phone's cost on the server is what the shop paid,
// with its warranty and both IMEIs, and the history names the model, not only its variant.
TEST_F(ApiStandinTradeInTest, ABuybackOfAListedModelKeepsItsCostWarrantyAndName) {
  // Only model_id names the phone and there is no seller_kyc, so the name must come from the
  // catalogue and the intake id from the unit: "pun_2" gives "tin_2".
  const Json fields{{"model_id", "prd_000001"}, {"imei", "490154203237518"}, {"imei2", "356938035643809"},
                    {"storage", "128GB"}, {"color", "Charcoal"}, {"selling_price_minor", 1600000},
                    {"buyback_cost_minor", 1300000}, {"payout_minor", 1300000}, {"payout_method", "cash"},
                    {"warranty_days", 30}};
  const Json record{{"local_id", "loc_bb2"}, {"kind", "product_unit.receive"},
                    {"payload", {{"product_unit_id", "pun_2"}, {"fields", fields}, {"manager_pin_hash", "h"}, {"manager_user_id", "u"}}}};
  ASSERT_TRUE(call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_1"}, {"records", Json::array({record})}}).isOk());

  const std::optional<Json> unit = standin->unit(QString::fromLatin1(ApiStandin::kGadgets), QStringLiteral("pun_2"));
  ASSERT_TRUE(unit);
  EXPECT_EQ(unit->value("cost_minor", qint64(0)), 1300000);
  EXPECT_EQ(unit->value("warranty_days", qint64(0)), 30);
  EXPECT_EQ(unit->value("imei2", std::string()), "356938035643809");

  // One row is enough, because the newest purchase is listed first.
  const ApiResult all = call("GET", QStringLiteral("/api/trade-ins?limit=1"));
  ASSERT_TRUE(all.isOk());
  const Json &first = all.value()["items"][0];
  EXPECT_EQ(first.value("model_name", ""), "Galaxy A15 128GB");
  EXPECT_EQ(first.value("variant_label", ""), "128GB · Charcoal");
  EXPECT_EQ(first.value("unit_status", ""), "in_stock");
  // The push named no intake, so the id is taken from the row, which also checks that the list and
  // the page use the same one.
  const ApiResult detail = call("GET", QString::fromStdString("/api/trade-ins/" + first.value("intake_id", "")));
  ASSERT_TRUE(detail.isOk());
  EXPECT_EQ(detail.value().value("model_name", ""), "Galaxy A15 128GB");
  // Paid out in cash with no drawer open: the day's cash is that much less.
  const ApiResult paidOut = call("GET", QStringLiteral("/api/today/metrics"));
  ASSERT_TRUE(paidOut.isOk());
  // An absolute figure, which holds because the fresh workspace has no other cash movement today.
  EXPECT_EQ(paidOut.value().value("cash_position_minor", qint64(0)), -1300000);

  // Resold today for Tk 16,000: the dashboard's profit is the Tk 3,000 over what the shop paid, not the price.
  const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
  // The unit_id links the sale to the very phone bought above; its cost is what the profit is
  // measured against.
  const Json item{{"product_id", "prd_000001"}, {"unit_id", "pun_2"}, {"qty", 1}, {"unit_price_minor", 1600000}};
  const Json sale{{"local_id", "sal_resold"}, {"kind", "sales"},
                  {"payload", {{"branch_id", "brn_bashundhara"}, {"total_minor", 1600000}, {"created_at_device", now},
                               {"items", Json::array({item})}, {"tenders", Json::array({Json{{"kind", "cash"}, {"amount_minor", 1600000}}})}}}};
  // The same item goes out twice: inside the sale and as a sale_lines record tied to it by
  // sale_local_id. The figures below hold only if it is counted once.
  Json line = item;
  line["sale_local_id"] = "sal_resold";
  ASSERT_TRUE(call("POST", QStringLiteral("/api/sync/push"),
                   Json{{"device_id", "dev_1"}, {"records", Json::array({sale, Json{{"local_id", "sal_resold-line"}, {"kind", "sale_lines"}, {"payload", line}}})}})
                  .isOk());
  const ApiResult today = call("GET", QStringLiteral("/api/today/metrics"));
  ASSERT_TRUE(today.isOk());
  EXPECT_EQ(today.value().value("revenue_minor", qint64(0)), 1600000);
  // 1600000 received less the 1300000 paid for the phone.
  EXPECT_EQ(today.value().value("profit_today_minor", qint64(0)), 300000);
  // -1300000 from the payout plus 1600000 from the sale. It equals the profit only because the
  // phone was bought and sold for cash on the same day.
  EXPECT_EQ(today.value().value("cash_position_minor", qint64(0)), 300000) << "the sale's cash less the payout";
  // The intake follows its unit: sold now, in the list and on its page.
  const ApiResult after = call("GET", QStringLiteral("/api/trade-ins?limit=1"));
  ASSERT_TRUE(after.isOk());
  // The row was in_stock before the sale. The status now comes from the unit, since the purchase
  // record itself has not changed.
  EXPECT_EQ(after.value()["items"][0].value("unit_status", ""), "sold");
  const ApiResult page = call("GET", QString::fromStdString("/api/trade-ins/" + first.value("intake_id", "")));
  ASSERT_TRUE(page.isOk());
  EXPECT_EQ(page.value().value("unit_status", ""), "sold");
}

// The demo shop's handsets carry numbers an IMEI checker accepts: each last digit checks the others.
TEST_F(ApiStandinTradeInTest, TheDemoHandsetsPassTheirCheckDigit) {
  // One large page, so that the loop does not have to follow further pages.
  const ApiResult listed = call("GET", QStringLiteral("/api/product-units?page=1&limit=1000"));
  ASSERT_TRUE(listed.isOk());
  int handsets = 0;
  for (const Json &unit : listed.value().value("items", Json::array())) {
    const QString imei = QString::fromStdString(unit.value("imei", std::string()));
    // Units without an IMEI have no check digit to test. The count below keeps the test from
    // passing when no handset was listed at all.
    if (imei.isEmpty()) continue;
    ++handsets;
    EXPECT_TRUE(isLikelyValidImei(imei)) << imei.toStdString();
  }
  EXPECT_GT(handsets, 0);
}

// A phone taken in with no cost recorded earns no known profit when sold: its price is not all margin.
TEST_F(ApiStandinTradeInTest, APhoneWithoutItsCostCountsNoProfit) {
  // The profit is the expected change caused by one sale, in minor units; an empty cost means that
  // the key is not sent.
  const struct Case {
    const char *name;
    std::optional<qint64> cost;
    qint64 profit;
  } cases[] = {{"cost recorded", 1300000, 300000}, {"no cost recorded", std::nullopt, 0}};
  int n = 0;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string unitId = "pun_cost_" + std::to_string(++n);
    Json fields{{"model_id", "prd_000001"}, {"imei", n == 1 ? "490154203237518" : "356938035643809"}, {"selling_price_minor", 1600000}};
    // Left out altogether rather than sent as 0: a cost of zero would be a known cost and would
    // make the whole price profit.
    if (c.cost) fields["cost_minor"] = *c.cost;
    // An ordinary stock-in and not a buyback, so no payout is involved.
    const Json stockIn{{"local_id", "in_" + unitId}, {"kind", "product_unit.new_receive"},
                       {"payload", {{"product_unit_id", unitId}, {"fields", fields}}}};
    const std::string now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
    const Json item{{"product_id", "prd_000001"}, {"unit_id", unitId}, {"qty", 1}, {"unit_price_minor", 1600000}};
    const std::string saleId = "sal_" + unitId;
    Json line = item;
    line["sale_local_id"] = saleId;
    const Json sale{{"local_id", saleId}, {"kind", "sales"},
                    {"payload", {{"branch_id", "brn_bashundhara"}, {"total_minor", 1600000}, {"created_at_device", now},
                                 {"items", Json::array({item})}, {"tenders", Json::array({Json{{"kind", "cash"}, {"amount_minor", 1600000}}})}}}};
    // Taken anew for each case, because the sale of the first case is already in the day's figures
    // when the second one starts.
    const ApiResult before = call("GET", QStringLiteral("/api/today/metrics"));
    ASSERT_TRUE(before.isOk());
    // The stock-in leads the batch, ahead of the sale that names its unit.
    const ApiResult pushed = call("POST", QStringLiteral("/api/sync/push"),
                                  Json{{"device_id", "dev_1"},
                                       {"records", Json::array({stockIn, sale, Json{{"local_id", saleId + "-line"}, {"kind", "sale_lines"}, {"payload", line}}})}});
    ASSERT_TRUE(pushed.isOk());
    // A push can succeed as a whole and still reject single records, so the list of rejections is
    // checked as well.
    ASSERT_EQ(pushed.value().value("rejected_records", Json::array()).size(), 0u) << pushed.value().dump();
    const ApiResult today = call("GET", QStringLiteral("/api/today/metrics"));
    ASSERT_TRUE(today.isOk());
    // 1600000 less 1300000 gives 300000 with a cost, and the figure does not move without one.
    EXPECT_EQ(today.value().value("profit_today_minor", qint64(0)) - before.value().value("profit_today_minor", qint64(0)), c.profit);
  }
}

}  // namespace
}  // namespace tavro::test
