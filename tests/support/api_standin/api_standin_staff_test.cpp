// The stand-in's staff side through the program's own transport and envelope reader: the demo staff and who
// may read them, custom roles written and refused, staff rows pushed and attested, invite resends up to
// their limit and the activity log's pages.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinStaffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
  }
  // Gives the raw HTTP answer, for tests that check the status itself. An error status such as 409
  // is still an ok HttpResult here. The token is a parameter, so that signing in can send an empty
  // one.
  HttpResult exchange(const char *method, const QString &path, const std::optional<Json> &body, const QString &token) {
    return awaitTask(transport.send(standinRequest(*standin, method, path, body, token)));
  }
  // Sends with the token of the last sign-in, so the same path can be answered differently before
  // and after a change of user. A refusal comes back as an error carrying the server's code,
  // message and details. Leaving out the body differs from passing Json::object(), which sends an
  // empty object.
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(exchange(method, path, body, token));
  }
  // Logs in with an empty token, so the request doesn't carry the earlier user's session. An
  // assertion that fails here returns from this helper only, and the token stays as it was.
  void signIn(const char *email, const char *password, const char *totp = nullptr) {
    Json body{{"email", email}, {"password", password}};
    if (totp) body["totp"] = totp;
    const ApiResult answer = readHttpResult(exchange("POST", QStringLiteral("/api/auth/login"), body, QString()));
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  void signInOwner() { signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810"); }
  // The query is appended to the path as it stands, so it must bring its own "?". Names keep the
  // order of the answer. A refused listing fails the test and gives an empty list.
  QStringList staffNames(const QString &query = QString()) {
    const ApiResult listed = call("GET", QStringLiteral("/api/users") + query);
    EXPECT_TRUE(listed.isOk());
    QStringList names;
    if (listed.isOk()) {
      for (const Json &item : listed.value()["items"]) names << QString::fromStdString(item.value("name", ""));
    }
    return names;
  }
  // Checks only that the push as a whole was accepted. Single records can still be refused inside
  // an ok answer, under rejected_records, so callers look there themselves.
  Json push(Json records) {
    const ApiResult answer = call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_1"}, {"records", std::move(records)}});
    EXPECT_TRUE(answer.isOk());
    return answer.isOk() ? answer.value() : Json();
  }
  // Returns the first row with exactly this name, or a null Json if there is none. On a null Json,
  // contains() is false but value() throws, so a missing person ends the test with an exception
  // when a field is read.
  Json staffNamed(const char *name) {
    const ApiResult listed = call("GET", QStringLiteral("/api/users"));
    if (listed.isOk()) {
      for (const Json &item : listed.value()["items"]) {
        if (item.value("name", "") == name) return item;
      }
    }
    return Json();
  }

  QTemporaryDir dir;
  HttpTransport transport;
  std::unique_ptr<ApiStandin> standin;
  QString token;
  // The pharmacy's first sign-in, its owner (PIN 1357).
  const std::string ownerId = "usr_demo-pharmacy_1";
};

TEST_F(ApiStandinStaffTest, TheDemoStaffAreListedToThoseWhoMaySeeThem) {
  signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  const ApiResult refused = call("GET", QStringLiteral("/api/users"));
  ASSERT_TRUE(refused.isErr());
  EXPECT_EQ(refused.error().code(), QStringLiteral("forbidden"));
  ASSERT_TRUE(refused.error().details().has_value());
  EXPECT_EQ(refused.error().details()->value("required_permission", ""), "staff.view");

  // The new token replaces the cashier's, so the listings below are the owner's view.
  signInOwner();
  const QStringList everyone = staffNames();
  EXPECT_TRUE(everyone.contains(QStringLiteral("Farzana Akter")));
  EXPECT_TRUE(everyone.contains(QStringLiteral("Sohel Rana")));
  EXPECT_EQ(staffNames(QStringLiteral("?status=suspended")), QStringList{QStringLiteral("Sohel Rana")});
  EXPECT_EQ(staffNames(QStringLiteral("?role=pharmacist")), QStringList{QStringLiteral("Farzana Akter")});
  EXPECT_EQ(staffNames(QStringLiteral("?role=manager")).size(), 1) << "the shop's manager is a role of its own";
  // A sign-in is when the staff list says one last signed in; who never signed in has no such time.
  const ApiResult me = call("GET", QStringLiteral("/api/users/") + QString::fromStdString(ownerId));
  ASSERT_TRUE(me.isOk());
  // value() takes its result type from the default, so qint64(0) keeps the time in 64 bits where a
  // plain 0 would read it as int.
  EXPECT_GT(me.value()["user"].value("last_login_at", qint64(0)), qint64(0));
  EXPECT_FALSE(staffNamed("Farzana Akter").contains("last_login_at"));
  const Json invited = staffNamed("নুসরাত জাহান");
  EXPECT_EQ(invited.value("invite_status", ""), "pending");
  EXPECT_FALSE(invited.contains("password"));
  const ApiResult one = call("GET", QStringLiteral("/api/users/usr_pharm_farzana"));
  ASSERT_TRUE(one.isOk());
  EXPECT_EQ(one.value()["user"].value("pharmacist_grade", ""), "B");
  EXPECT_EQ(call("GET", QStringLiteral("/api/users/usr_nobody")).error().code(), QStringLiteral("not_found"));
}

TEST_F(ApiStandinStaffTest, CustomRolesAreWrittenAndRefusedAsTheRolesScreenExpects) {
  signInOwner();
  const ApiResult listed = call("GET", QStringLiteral("/api/roles"));
  ASSERT_TRUE(listed.isOk());
  QStringList custom;
  int system = 0;
  for (const Json &role : listed.value()["items"]) {
    if (role.value("is_system", false)) {
      ++system;
    } else {
      custom << QString::fromStdString(role.value("name", ""));
      // This one member is why deleting the role is refused further down.
      EXPECT_EQ(role.value("member_count", 0), 1);
    }
  }
  EXPECT_EQ(system, 6);
  EXPECT_EQ(custom, QStringList{QStringLiteral("Night pharmacist")});

  const Json role{{"name", " Evening "}, {"base_role", "cashier"}, {"permissions", {"pos.operate"}}};
  const ApiResult made = call("POST", QStringLiteral("/api/roles"), role);
  ASSERT_TRUE(made.isOk());
  const QString id = QString::fromStdString(made.value()["role"].value("id", ""));
  EXPECT_EQ(made.value()["role"].value("name", ""), "Evening");
  EXPECT_EQ(call("POST", QStringLiteral("/api/roles"), role).error().message(), QStringLiteral("Name taken"));

  // The name differs from the existing "Night pharmacist" only in its capital, so the refusal
  // shows that names are compared without regard to case. The raw exchange is used because the
  // test reads the status as well as the message.
  const HttpResult taken = exchange("PATCH", QStringLiteral("/api/roles/") + id,
                                    Json{{"name", "night pharmacist"}, {"base_role", "cashier"}, {"permissions", Json::array()}}, token);
  ASSERT_TRUE(taken.isOk());
  EXPECT_EQ(taken.value().status, 409);
  EXPECT_EQ(decodeResponseJson(taken.value()).value()["error"].value("message", ""), "Name taken");
  EXPECT_EQ(exchange("PATCH", QStringLiteral("/api/roles/role_sys_owner"), Json{{"name", "Boss"}}, token).value().status, 403);
  EXPECT_EQ(exchange("DELETE", QStringLiteral("/api/roles/role_night_pharmacist"), std::nullopt, token).value().status, 409)
      << "a role with members stays";
  EXPECT_EQ(exchange("DELETE", QStringLiteral("/api/roles/") + id, std::nullopt, token).value().status, 200);
  // Repeating the deletion gives 404, which shows that the first one really removed the role.
  EXPECT_EQ(exchange("DELETE", QStringLiteral("/api/roles/") + id, std::nullopt, token).value().status, 404);
}

TEST_F(ApiStandinStaffTest, PushedStaffRowsChangeTheStaffUnderTheManagersPin) {
  signInOwner();
  // The PIN is attested as the lower-case hex SHA-256 of user id, colon and PIN, here
  // "usr_demo-pharmacy_1:1357". With the id in the hash, the value fits only the person named in
  // suspended_by or archived_by.
  const std::string hash =
      QCryptographicHash::hash(QByteArray::fromStdString(ownerId + ":1357"), QCryptographicHash::Sha256).toHex().toStdString();
  // The order within the batch matters: loc_u1 introduces usr_tmp_1 and loc_u2 then refers to it.
  // loc_u3 carries the right hash, loc_u4 a wrong one, so exactly one record should be refused
  // while the other three take effect.
  const Json answer = push(Json::array(
      {Json{{"local_id", "loc_u1"}, {"kind", "user.invite"},
            {"payload", {{"client_temp_id", "usr_tmp_1"}, {"email", "rina@demo-pharmacy.test"}, {"name", "Rina"}, {"role", "cashier"}}}},
       Json{{"local_id", "loc_u2"}, {"kind", "user.update"},
            {"payload", {{"user_id", "usr_tmp_1"}, {"fields", {{"phone", "01711000777"}}}}}},
       Json{{"local_id", "loc_u3"}, {"kind", "user.suspend"},
            {"payload", {{"user_id", "usr_pharm_farzana"}, {"reason", "late"}, {"manager_pin_hash", hash}, {"suspended_by", ownerId}}}},
       Json{{"local_id", "loc_u4"}, {"kind", "user.archive"},
            {"payload", {{"user_id", "usr_pharm_sohel"}, {"reason", "left"}, {"manager_pin_hash", "0000"}, {"archived_by", ownerId}}}}}));
  ASSERT_EQ(answer["rejected_records"].size(), 1);
  EXPECT_EQ(answer["rejected_records"][0].value("local_id", ""), "loc_u4");
  const Json rina = staffNamed("Rina");
  EXPECT_EQ(rina.value("phone", ""), "01711000777") << "a change queued under the temporary id reaches the new user";
  EXPECT_EQ(rina.value("invite_status", ""), "pending");
  EXPECT_EQ(staffNamed("Farzana Akter").value("status", ""), "suspended");
  // He is already suspended in the demo data, so an unchanged row still reads "suspended" and not
  // archived.
  EXPECT_EQ(staffNamed("Sohel Rana").value("status", ""), "suspended") << "a wrong PIN changes nothing";

  // Resends until the limit, then the wait the server asks for.
  const QString resend = QStringLiteral("/api/users/%1/invite/resend").arg(QString::fromStdString(rina.value("id", "")));
  // The loop counts from 1 so that i equals the count the server reports: 1 to 5 are accepted and
  // the sixth request, after the loop, is refused.
  for (int i = 1; i <= 5; ++i) {
    const ApiResult sent = call("POST", resend, Json::object());
    ASSERT_TRUE(sent.isOk());
    EXPECT_EQ(sent.value().value("invite_resend_count", 0), i);
  }
  const ApiResult limited = call("POST", resend, Json::object());
  ASSERT_TRUE(limited.isErr());
  EXPECT_EQ(limited.error().code(), QStringLiteral("rate_limited"));
  EXPECT_EQ(limited.error().details()->value("retry_after_seconds", 0), 3600);
  // This relies on loc_u3 having suspended her above.
  EXPECT_EQ(call("POST", QStringLiteral("/api/users/usr_pharm_farzana/invite/resend"), Json::object()).error().code(),
            QStringLiteral("user_inactive"));
  const ApiResult pin = call("POST", QStringLiteral("/api/users/%1/pin/reset").arg(QString::fromStdString(rina.value("id", ""))));
  ASSERT_TRUE(pin.isOk());
  EXPECT_EQ(pin.value().value("pin", "").size(), 4u);
}

TEST_F(ApiStandinStaffTest, TheActivityLogPagesByCursorAndTellsTheSalesOfTheBooks) {
  signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  EXPECT_EQ(call("GET", QStringLiteral("/api/activity")).error().code(), QStringLiteral("forbidden"));
  signInOwner();
  // A fresh shop's log names no sale: it has sold nothing yet.
  const ApiResult fresh = call("GET", QStringLiteral("/api/activity?kind=sale."));
  ASSERT_TRUE(fresh.isOk());
  EXPECT_TRUE(fresh.value()["items"].empty()) << fresh.value().dump();
  // Twenty-five sales of two rows each: a log of more than one page, a sale entry for each.
  Json records = Json::array();
  // Each sale goes in ahead of its line, which points to it by local id: "sale-1-line" names
  // "sale-1". The line's 1 × 1000 matches the sale's total. That makes 50 records but 25 sale
  // entries in the log, since a line gets no "sale." entry of its own.
  for (int i = 1; i <= 25; ++i) {
    const std::string sale = "sale-" + std::to_string(i);
    records.push_back(Json{{"local_id", sale}, {"kind", "sales"}, {"payload", {{"branch_id", "brn_dhanmondi"}, {"total_minor", 1000}}}});
    records.push_back(Json{{"local_id", sale + "-line"}, {"kind", "sale_lines"},
                           {"payload", {{"sale_local_id", sale}, {"product_id", "prd_000001"}, {"qty", 1}, {"unit_price_minor", 1000}}}});
  }
  const ApiResult pushed = call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_1"}, {"records", records}});
  ASSERT_TRUE(pushed.isOk());
  ASSERT_TRUE(pushed.value()["rejected_records"].empty());
  EXPECT_EQ(call("GET", QStringLiteral("/api/activity?kind=sale.")).value()["items"].size(), 25u);
  const ApiResult first = call("GET", QStringLiteral("/api/activity?limit=50"));
  ASSERT_TRUE(first.isOk());
  EXPECT_EQ(first.value()["items"].size(), 50);
  EXPECT_TRUE(first.value().value("has_more", false));
  const std::string cursor = first.value().value("next_cursor", "");
  ASSERT_FALSE(cursor.empty());
  const ApiResult second = call("GET", QStringLiteral("/api/activity?limit=50&cursor=") + QString::fromStdString(cursor));
  ASSERT_TRUE(second.isOk());
  EXPECT_FALSE(second.value()["items"].empty());
  // The default is the opposite of what is expected, here and for the first page, so an answer
  // without has_more fails instead of passing by default.
  EXPECT_FALSE(second.value().value("has_more", true));
  EXPECT_TRUE(second.value()["next_cursor"].is_null());
  const qint64 last = first.value()["items"].back().value("created_at", qint64(0));
  // Equal times are allowed, as neighbouring entries can share one.
  EXPECT_GE(last, second.value()["items"].front().value("created_at", qint64(0))) << "newest first across pages";

  const ApiResult violations = call("GET", QStringLiteral("/api/activity?kind=compliance."));
  ASSERT_TRUE(violations.isOk());
  ASSERT_EQ(violations.value()["items"].size(), 1);
  EXPECT_EQ(violations.value()["items"][0].value("action", ""), "compliance.violation.expired_batch");
  EXPECT_EQ(violations.value()["items"][0].value("actor_role", ""), "system");

  // The entries carry what the detail sheet tells: the change as JSON text, the role, device and address.
  int withDiff = 0;
  // A copy of the first page, to which the second is added, so the checks below cover both.
  Json both = first.value()["items"];
  for (const Json &item : second.value()["items"]) both.push_back(item);
  for (const Json &item : both) {
    // diff_json holds JSON as text inside the entry, so it is parsed separately. accept() reports
    // bad text as false instead of throwing.
    if (!item.value("diff_json", "").empty()) {
      ++withDiff;
      EXPECT_TRUE(Json::accept(item.value("diff_json", ""))) << item.dump();
    }
    // Entries with a null actor are not held to having a device and a role.
    if (!item["actor_user_id"].is_null()) {
      EXPECT_FALSE(item.value("device_id", "").empty());
      EXPECT_FALSE(item.value("actor_role", "").empty());
    }
  }
  EXPECT_GT(withDiff, 3);
  // The log runs newest first, so the first item of the first page has the latest time. The bound
  // is inclusive: an entry made at exactly that time may be returned.
  const qint64 newest = first.value()["items"][0].value("created_at", qint64(0));
  const ApiResult recent = call("GET", QStringLiteral("/api/activity?since=%1").arg(newest));
  ASSERT_TRUE(recent.isOk());
  for (const Json &item : recent.value()["items"]) EXPECT_GE(item.value("created_at", qint64(0)), newest);
}

}  // namespace
}  // namespace tavro::test
