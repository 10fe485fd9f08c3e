// Who may do what at the stand-in, as the server decides it, each with two sessions where it takes two (the
// owner's and the member's): a pushed record is done with the rights of the session that sends it and booked
// to its maker; a custom role's keys are the member's, at sign-in, in the session read and in the checks; no
// empty password signs in; a suspension ends the member's session, refresh and sign-in; a revoked session
// stays ended; a stock correction needs the right and a manager's own PIN; a discount above the cashier's
// limit needs a valid approval; a PIN is locked after too many wrong tries; what is changed by direct calls
// is in the activity log. Each refusal is read as the program reads it, with the words it shows.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/api_standin_rights.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/auth/auth_error_copy.h"
#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet_p.h"
#include "tavrolinde_mobile/src/screens/inventory/write_off_sheet_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_outbox.h"
#include "tests/support/await_task.h"
#include "tests/support/event_loop.h"
#include "tests/support/loopback_api_client.h"
#include "platform/secure_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkRequest>
#include <QWebSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

// These ids do three jobs in the tests: they name members in payloads, go into the PIN hashes, and
// are the expected actor or cashier in the assertions. Each must stay the id of the member whose
// PIN or sign-in is used beside it.
constexpr const char *kOwner = "usr_demo-pharmacy_1";
constexpr const char *kCashier = "usr_demo-pharmacy_2";
constexpr const char *kManager = "usr_demo-pharmacy_3";
constexpr const char *kNightPharmacist = "usr_pharm_farzana";
const QString kSlug = QString::fromLatin1(ApiStandin::kPharmacy);

// The hash covers "<user id>:<PIN>", the form checkPinHash recomputes, so it must be built with
// the id of the person whose PIN is checked, not the sender's. The same digits under another id
// give another hash.
std::string rightsPinHash(const std::string &userId, const std::string &pin) {
  return QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + pin), QCryptographicHash::Sha256).toHex().toStdString();
}

// Without a maker the row has no "made_by_user_id" at all, and the sale "s1" below shows that such
// a record is booked to the sender. The local id is how rejectionOf and applyCount find the record
// again, so it must be unique within a test.
Json rightsRecord(const std::string &localId, const char *kind, Json payload, const char *maker = nullptr) {
  Json row{{"local_id", localId}, {"kind", kind}, {"payload", std::move(payload)}};
  if (maker) row["made_by_user_id"] = maker;
  return row;
}

// The device's words for a pushed record's refusal, as its outbox list and the counter's banner show them.
QString pushedWords(const Json &rejection) {
  // The prefix is added here because the push answer carries the bare reason, such as "forbidden".
  // The last argument asks for the English words, which the cases compare with.
  return humanOutboxErrorText(QStringLiteral("rejected:") + QString::fromStdString(rejection.value("reason", "")), false);
}

struct Session {
  QString token;
  QString refresh;
};

// GoogleTest builds a new fixture for each test, so a lock-out, a suspension or a narrowed role in
// one test does not carry over to the next.
class ApiStandinRights : public ::testing::Test {
 protected:
  ApiStandinRights() : standin(ApiStandin::Options{dir.path()}) {}

  // One response read twice: status and body as they came over the wire, and `read` as the
  // program's own client code understands it. The cases compare both, since a right status can
  // still lead to the wrong words on the screen.
  struct Answer {
    int status = 0;
    Json body;
    // It starts as an error, so an answer that was never filled in cannot pass for a success.
    ApiResult read = Err(AuthApiError::network(QStringLiteral("not sent")));
    // Gives an empty string when the body is no object or has no error object, a body that failed
    // to parse included. A comparison with an expected code then fails as an ordinary assertion
    // instead of throwing.
    std::string code() const {
      return body.is_object() && body.contains("error") && body["error"].is_object() ? body["error"].value("code", std::string())
                                                                                       : std::string();
    }
    // The device's own words for the answer, as a screen shows a refused direct call.
    QString words(bool bn = false) const { return read.isErr() ? humanErrorText(ErrorValue(read.error()), bn) : QString(); }
  };
  Answer ask(const char *method, const QString &path, const Json &body, const QString &token) {
    const HttpResult result = awaitTask(transport.send(standinRequest(standin, method, path, body, token)));
    Answer answer;
    answer.read = readHttpResult(result);
    // When the transport itself fails, status stays 0 and body stays null, while `read` already
    // holds the error; a status assertion then shows 0.
    if (result.isErr()) return answer;
    answer.status = result.value().status;
    // Exceptions are turned off for the parse: text that is not JSON becomes a discarded value,
    // which is_object() answers with false.
    answer.body = Json::parse(result.value().body.toStdString(), nullptr, false);
    return answer;
  }
  // Asserts nothing, so the tests of refused sign-ins can use it too. It asks for a refresh token
  // each time because the suspension and revocation tests spend one afterwards; the one-time code
  // is sent only when given.
  Answer signIn(const char *email, const char *password, const char *totp = nullptr) {
    Json body{{"email", email}, {"password", password}, {"issue_refresh_token", true}};
    if (totp) body["totp"] = totp;
    return ask("POST", QStringLiteral("/api/auth/login"), body, {});
  }
  // For sign-ins that must succeed. It uses EXPECT because GoogleTest's ASSERT macros return
  // without a value and so cannot stand in a function that returns a Session.
  Session session(const char *email, const char *password, const char *totp = nullptr) {
    const Answer answer = signIn(email, password, totp);
    EXPECT_EQ(answer.status, 200) << email << " " << answer.body.dump();
    return {QString::fromStdString(answer.body["data"].value("token", "")),
            QString::fromStdString(answer.body["data"].value("refresh_token", ""))};
  }
  // Each call signs in anew, so two calls give two separate sessions of the same person; the
  // revocation test depends on this.
  Session owner() { return session("owner@demo-pharmacy.test", "owner-pass-1", "246810"); }
  Session cashier() { return session("cashier@demo-pharmacy.test", "cashier-pass-1"); }
  Session nightPharmacist() { return session("farzana@demo-pharmacy.test", "pharmacist-pass-1"); }
  // The records' answer: "records" and "rejected_records".
  Json push(const Session &who, const Json &records) {
    // A push answers 200 even when it refuses records, since each refusal is listed in the body. A
    // push that is expected to fail as a whole, as with a suspended member's token, must therefore
    // go through ask().
    const Answer answer = ask("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_rights"}, {"records", records}}, who.token);
    EXPECT_EQ(answer.status, 200) << answer.body.dump();
    return answer.body.value("data", Json::object());
  }
  // Gives a null value when the record is not among the refused ones, so callers test is_object()
  // for a refusal and is_null() for a record that was taken.
  Json rejectionOf(const Json &answer, const std::string &localId) {
    for (const Json &rejected : answer.value("rejected_records", Json::array())) {
      if (rejected.value("local_id", "") == localId) return rejected;
    }
    return Json();
  }
  Json staffMember(const Session &who, const char *id) {
    return ask("GET", QStringLiteral("/api/users/") + QLatin1String(id), Json::object(), who.token).body["data"]["user"];
  }
  Json me(const Session &who) { return ask("GET", QStringLiteral("/api/auth/me"), Json::object(), who.token).body.value("data", Json()); }
  // Sorted, so that comparisons do not depend on the order in which a role lists its keys. The
  // expected lists must be written in sorted order as well: a role set to pos.operate, sales.view,
  // inventory.view is compared as inventory.view, pos.operate, sales.view.
  static QStringList keysOf(const Json &list) {
    QStringList keys;
    for (const Json &key : list) keys << QString::fromStdString(key.get<std::string>());
    keys.sort();
    return keys;
  }

  QTemporaryDir dir;
  ApiStandin standin;
  HttpTransport transport;
};

// A cash sale of one strip at the Dhanmondi branch, with the discount given on it.
Json saleWithDiscount(const std::string &localId, qint64 subtotal, qint64 discount, Json extra = Json::object()) {
  // Total and cash tender both follow from the two amounts, so the payment covers the sale: a
  // subtotal of 1000 with a discount of 100 gives a total and a tender of 900.
  Json header{{"branch_id", "brn_dhanmondi"},
              {"subtotal_minor", subtotal},
              {"discount_minor", discount},
              {"total_minor", subtotal - discount},
              {"items", Json::array({{{"product_id", "prd_000001"}, {"batch_id", "bat_000001_2"}, {"qty", 1}}})},
              {"tenders", Json::array({{{"kind", "cash"}, {"amount_minor", subtotal - discount}}})},
              {"created_at_device", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString()}};
  // Merged last, so an extra field replaces one of the same name. The discount cases pass the
  // approver and her PIN this way.
  for (auto it = extra.begin(); it != extra.end(); ++it) header[it.key()] = it.value();
  return rightsRecord(localId, "sales", header);
}

// The sender is a signed-in member here, so pushRightsRefusal takes the rights from the session
// and ignores the maker named in the row. Naming the owner as maker must gain the cashier nothing.
TEST_F(ApiStandinRights, APushedRecordIsDoneWithTheSendersRightsAndBookedToItsMaker) {
  const Session cashierSession = cashier();
  const Session ownerSession = owner();
  // The right to the kind of record is checked before the payload's role, target or PIN is looked
  // at. That is why the fourth try fails as well, although its PIN hash is the owner's right one.
  const struct {
    const char *what;
    Json row;
  } tries[] = {
      {"the cashier makes herself the owner", rightsRecord("c1", "user.update", {{"user_id", kCashier}, {"fields", {{"role", "owner"}}}})},
      {"... naming the owner as its maker",
       rightsRecord("c2", "user.update", {{"user_id", kCashier}, {"fields", {{"role", "admin"}}}}, kOwner)},
      {"the cashier suspends the night pharmacist with her own PIN",
       rightsRecord("c3", "user.suspend",
              {{"user_id", kNightPharmacist}, {"reason", "x"}, {"suspended_by", kCashier}, {"manager_pin_hash", rightsPinHash(kCashier, "2468")}})},
      {"... with the owner's PIN, as the owner's record",
       rightsRecord("c4", "user.suspend",
              {{"user_id", kNightPharmacist}, {"reason", "x"}, {"suspended_by", kOwner}, {"manager_pin_hash", rightsPinHash(kOwner, "1357")}},
              kOwner)},
      {"the cashier opens a branch", rightsRecord("c5", "branch.create", {{"name", "Gulshan"}}, kOwner)},
  };
  // One push for each record, so that each refusal is judged alone.
  for (const auto &attempt : tries) {
    const Json answer = push(cashierSession, Json::array({attempt.row}));
    const Json rejection = rejectionOf(answer, attempt.row["local_id"]);
    // A hard stop: the lines after it read fields of the rejection, which is null if the record
    // was taken.
    ASSERT_TRUE(rejection.is_object()) << attempt.what << ": " << answer.dump();
    EXPECT_EQ(rejection["reason"], "forbidden") << attempt.what;
    EXPECT_EQ(pushedWords(rejection), QStringLiteral("You don't have permission to do this.")) << attempt.what;
  }
  // Read through the owner's session, since a refusal in the answer alone would not prove that the
  // accounts stayed unchanged.
  EXPECT_EQ(staffMember(ownerSession, kCashier)["role"], "cashier");
  EXPECT_EQ(staffMember(ownerSession, kNightPharmacist)["status"], "active");
  EXPECT_EQ(standin.applyCount(kSlug, QStringLiteral("c4")), 0);

  // The owner's session sends the cashier's sale: it goes with the owner's rights, and is still the cashier's.
  const Json sale = push(ownerSession, Json::array({saleWithDiscount("s1", 950, 0, Json::object())}));
  // This row names no maker, so the sale is expected under the sender, the owner.
  ASSERT_TRUE(sale["rejected_records"].empty()) << sale.dump();
  Json made = saleWithDiscount("s2", 950, 0);
  made["made_by_user_id"] = kCashier;
  ASSERT_TRUE(push(ownerSession, Json::array({made}))["rejected_records"].empty());
  // The two sales are read by position, in the order they were pushed; the size is asserted first
  // so that the indexes exist.
  const QList<Json> sales = standin.sales(kSlug);
  ASSERT_EQ(sales.size(), 2);
  EXPECT_EQ(sales[0]["cashier_user_id"], kOwner);
  EXPECT_EQ(sales[1]["cashier_user_id"], kCashier) << "booked to its maker";
}

// An admin gets past the right to manage staff, so these tries reach the later, owner-only checks
// of pushRightsRefusal.
TEST_F(ApiStandinRights, OnlyTheOwnerChangesAnOwnersOrAnAdminsAccountOrRole) {
  const Session ownerSession = owner();
  // The owner makes the night pharmacist an admin: hers to give.
  ASSERT_TRUE(push(ownerSession, Json::array({rightsRecord("o1", "user.update", {{"user_id", kNightPharmacist}, {"fields", {{"role", "admin"}}}})}))
                  ["rejected_records"].empty());
  // Signed in only after the promotion has been accepted, so this session is an admin's from its
  // start.
  const Session admin = nightPharmacist();
  // Each try meets the rule from another side. The first gives a high role inside "fields". The
  // second gives no role, but its target is the owner. The third is an invitation, whose role
  // stands at the top of the payload and not in "fields".
  const struct {
    const char *what;
    Json row;
  } tries[] = {
      {"an admin makes herself the owner", rightsRecord("a1", "user.update", {{"user_id", kNightPharmacist}, {"fields", {{"role", "owner"}}}})},
      {"an admin changes the owner's e-mail", rightsRecord("a2", "user.update", {{"user_id", kOwner}, {"fields", {{"email", "me@x.test"}}}})},
      {"an admin invites another admin", rightsRecord("a3", "user.invite", {{"email", "new@x.test"}, {"name", "New"}, {"role", "admin"}})},
  };
  for (const auto &attempt : tries) {
    const Json rejection = rejectionOf(push(admin, Json::array({attempt.row})), attempt.row["local_id"]);
    ASSERT_TRUE(rejection.is_object()) << attempt.what;
    EXPECT_EQ(rejection["reason"], "forbidden") << attempt.what;
    // This tells the two kinds of "forbidden" apart: an owner-only refusal lists "required_roles",
    // while a missing key would give "required_permission" instead.
    EXPECT_EQ(rejection["details"]["required_roles"], Json::array({"owner"})) << attempt.what;
  }
  // What an admin may do she still does: a cashier's account.
  EXPECT_TRUE(push(admin, Json::array({rightsRecord("a4", "user.update", {{"user_id", kCashier}, {"fields", {{"name", "Sumon Mia (day)"}}}})}))
                  ["rejected_records"].empty());
  EXPECT_EQ(staffMember(ownerSession, kOwner)["email"], "owner@demo-pharmacy.test");
}

// One session is kept through the whole test and never renewed. The keys are worked out from the
// role as the workspace holds it at that moment, so a change must show without a new sign-in.
TEST_F(ApiStandinRights, ACustomRolesKeysAreItsMembersAtSignInInTheSessionReadAndInEveryCheck) {
  const Answer signedIn = signIn("farzana@demo-pharmacy.test", "pharmacist-pass-1");
  ASSERT_EQ(signedIn.status, 200) << signedIn.body.dump();
  const QStringList seven{"compliance.view", "inventory.view",       "pos.operate", "prescriptions.manage",
                          "prescriptions.view", "sales.refund", "sales.view"};
  EXPECT_EQ(keysOf(signedIn.body["data"]["user"]["permissions"]), seven);
  EXPECT_EQ(signedIn.body["data"]["user"]["role_name"], "Night pharmacist");
  // Only the token is kept; this test never refreshes the session.
  const Session member{QString::fromStdString(signedIn.body["data"].value("token", "")), {}};
  // The sign-in and the session read must agree, or a device would show other rights after a
  // restart than after a sign-in.
  EXPECT_EQ(keysOf(me(member)["permissions"]), seven);

  // Her role holds no right to change products, whatever her base role holds.
  const Answer rename = ask("PATCH", QStringLiteral("/api/products/prd_000001"), Json{{"name", "Napa Extra"}}, member.token);
  EXPECT_EQ(rename.status, 403);
  EXPECT_EQ(rename.code(), "forbidden");
  EXPECT_EQ(rename.words(), QStringLiteral("You don't have permission to do this."));

  // Her devices follow the live channel: it tells them when her role changes.
  QWebSocket socket;
  QList<Json> events;
  QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString &text) {
    const Json frame = Json::parse(text.toStdString(), nullptr, false);
    // A frame can carry several events, so they are gathered into one flat list for the search
    // below.
    for (const Json &event : frame.value("events", Json::array())) events.append(event);
  });
  QUrl live(standin.origin());
  live.setScheme(QStringLiteral("ws"));
  live.setPath(QStringLiteral("/api/live"));
  QNetworkRequest upgrade(live);
  upgrade.setRawHeader("Authorization", "Bearer " + member.token.toUtf8());
  socket.open(upgrade);
  // The connection must be counted before the role is changed. Otherwise the event could be
  // published with nobody listening, and the wait for it further down would run out after its five
  // seconds.
  ASSERT_TRUE(processEventsUntil([&] { return standin.liveConnectionCount(kSlug) == 1; }, 5000));

  // The owner narrows the role to three keys, then widens it with the products: each holds from her next request.
  const Session ownerSession = owner();
  // Sends the whole role each time, and the list given replaces the former keys. The ASSERT inside
  // leaves only this lambda, so a failed change is reported but the test goes on.
  const auto setKeys = [&](const Json &keys) {
    const Answer changed = ask("PATCH", QStringLiteral("/api/roles/role_night_pharmacist"),
                               Json{{"name", "Night pharmacist"}, {"base_role", "pharmacist"}, {"permissions", keys}}, ownerSession.token);
    ASSERT_EQ(changed.status, 200) << changed.body.dump();
  };
  setKeys(Json::array({"pos.operate", "sales.view", "inventory.view"}));
  // The event arrives through the Qt event loop, so the loop has to run while waiting. Any
  // position in the list will do, as other events may come before it.
  ASSERT_TRUE(processEventsUntil([&] {
    return std::any_of(events.begin(), events.end(), [](const Json &event) {
      return event.value("type", "") == "user.changed" && event["payload"].value("user_id", "") == kNightPharmacist;
    });
  }, 5000));
  // Read with the token from before the change.
  EXPECT_EQ(keysOf(me(member)["permissions"]), (QStringList{"inventory.view", "pos.operate", "sales.view"}));
  const Answer activity = ask("GET", QStringLiteral("/api/activity"), Json::object(), member.token);
  EXPECT_EQ(activity.code(), "forbidden") << "compliance.view went with the narrowing";
  // Ticks one key a pharmacist may hold, inventory.manage, and one she may not, staff.manage. The
  // first must work at once; the second must be dropped by permissionsOf, both when the keys are
  // shown and when they are checked.
  setKeys(Json::array({"pos.operate", "inventory.view", "inventory.manage", "staff.manage"}));
  EXPECT_EQ(ask("PATCH", QStringLiteral("/api/products/prd_000001"), Json{{"name", "Napa Extra"}}, member.token).status, 200);
  // A key her base role may never hold is not hers, whatever the role ticks.
  EXPECT_FALSE(keysOf(me(member)["permissions"]).contains(QStringLiteral("staff.manage")));
  // The same limit seen from the push: the sender's keys go through the base role's floor there
  // too, so the ticked staff.manage does not let her invite anyone.
  const Json invite = rejectionOf(push(member, Json::array({rightsRecord("f1", "user.invite", {{"email", "z@x.test"}, {"name", "Z"}, {"role", "cashier"}})})), "f1");
  EXPECT_EQ(invite.value("reason", ""), "forbidden");
}

TEST_F(ApiStandinRights, TheKeysOfARoleAreItsCustomRolesWithinWhatItsBaseMayHold) {
  // A workspace built by hand, since permissionsOf is static and reads nothing but its two
  // arguments.
  const Json workspace{{"custom_roles", Json::array({{{"id", "role_lead"}, {"permissions", {"pos.operate", "staff.manage", "settings.manage", "reports.view"}}}})}};
  // Of the four keys ticked, the cashier's floor drops settings.manage and staff.manage and leaves
  // two, while an admin keeps all four. A role id that matches no custom role falls back to the
  // base role's keys, and an owner has the owner's keys whatever role is attached.
  const struct {
    Json user;
    QStringList keys;
  } cases[] = {
      {{{"role", "cashier"}, {"role_id", "role_lead"}}, {"pos.operate", "reports.view"}},
      {{{"role", "admin"}, {"role_id", "role_lead"}}, {"pos.operate", "reports.view", "settings.manage", "staff.manage"}},
      {{{"role", "viewer"}, {"role_id", "role_gone"}}, keysOf(ApiStandin::rolePermissions("viewer"))},
      {{{"role", "owner"}, {"role_id", "role_lead"}}, keysOf(ApiStandin::rolePermissions("owner"))},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(keysOf(ApiStandin::permissionsOf(workspace, c.user)), c.keys) << c.user.dump();
  }
}

TEST_F(ApiStandinRights, AnEmptyPasswordNeverSignsIn) {
  // The invitee has set no password yet; the others have one of their own.
  for (const char *email : {"nusrat@demo-pharmacy.test", "cashier@demo-pharmacy.test", "farzana@demo-pharmacy.test"}) {
    // The three accounts must get the same status and code, whether a password has been set or
    // not.
    const Answer answer = signIn(email, "");
    EXPECT_EQ(answer.status, 401) << email;
    EXPECT_EQ(answer.code(), "invalid_credentials") << email;
  }
  EXPECT_EQ(authErrorCopyForCode(false, QStringLiteral("invalid_credentials")),
            authErrorCopyForCode(false, QString::fromStdString(signIn("nusrat@demo-pharmacy.test", "").code())));
  // The counter-check: the same account signs in with its own password, so the refusals above came
  // from the empty one.
  EXPECT_EQ(signIn("cashier@demo-pharmacy.test", "cashier-pass-1").status, 200);
}

TEST_F(ApiStandinRights, ASuspensionEndsTheMembersSessionHerRefreshAndHerSignIn) {
  // Opened before the suspension, because afterwards this sign-in is refused.
  const Session member = cashier();
  const Session ownerSession = owner();
  // Shows that the session works first, so that the later 401 can only come from the suspension.
  ASSERT_EQ(me(member)["id"], kCashier);
  // "suspended_by" names the attester whose PIN is checked, and the hash is made with that same
  // id. The attester must hold staff.manage and the PIN must be her own; here sender and attester
  // are both the owner.
  const Json suspended = push(ownerSession, Json::array({rightsRecord("u1", "user.suspend",
                                                                {{"user_id", kCashier}, {"reason", "Left the shop"}, {"suspended_by", kOwner},
                                                                 {"manager_pin_hash", rightsPinHash(kOwner, "1357")}})}));
  ASSERT_TRUE(suspended["rejected_records"].empty()) << suspended.dump();

  const Answer read = ask("GET", QStringLiteral("/api/auth/me"), Json::object(), member.token);
  EXPECT_EQ(read.status, 401);
  EXPECT_EQ(read.code(), "unauthenticated");
  // This message comes from signedOutRefusal when the token is still listed but its member is no
  // longer active; a token that is not listed gets "Session expired". The device goes by the code,
  // so its words are the same for both.
  EXPECT_EQ(read.body["error"]["message"], "This account has been suspended");
  EXPECT_EQ(read.words(), QStringLiteral("Your session expired — please sign in again."));
  // Sent through ask(), since push() expects a 200.
  const Answer sale = ask("POST", QStringLiteral("/api/sync/push"), Json{{"records", Json::array({saleWithDiscount("s1", 950, 0)})}}, member.token);
  EXPECT_EQ(sale.status, 401) << "her open session books no sale";
  EXPECT_EQ(standin.applyCount(kSlug, QStringLiteral("s1")), 0);
  const Answer refresh = ask("POST", QStringLiteral("/api/auth/token"), Json{{"refresh_token", member.refresh.toStdString()}}, {});
  EXPECT_EQ(refresh.status, 401);
  // Unlike the session read, the refresh names the cause, and so does the sign-in below.
  EXPECT_EQ(refresh.code(), "user_inactive");
  // The second account is not touched by this test, so it must be closed from the start. Both are
  // tried with their right passwords, so the expected answer is 403 for a closed account and not
  // 401 for wrong credentials.
  for (const auto &[email, password] : {std::pair{"cashier@demo-pharmacy.test", "cashier-pass-1"}, std::pair{"sohel@demo-pharmacy.test", "cashier-pass-2"}}) {
    const Answer again = signIn(email, password);
    EXPECT_EQ(again.status, 403) << email;
    EXPECT_EQ(again.code(), "user_inactive") << email;
    EXPECT_EQ(authErrorCopyForCode(false, QString::fromStdString(again.code())),
              QStringLiteral("This account has been deactivated. Ask your workspace owner to restore it."));
  }

  // The device holding her session: its next request finds no way back, and it signs the workspace out.
  auto store = std::make_shared<SecureStore>(dir.filePath(QStringLiteral("store-suspended")));
  // Puts the ended session where the client looks for this workspace's tokens, so that it starts
  // like a device that was signed in before the suspension.
  awaitTask(store->write(QStringLiteral("jwt_") + kSlug, member.token));
  awaitTask(store->write(QStringLiteral("refresh_token_") + kSlug, member.refresh));
  int signedOut = 0;
  const auto client = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), kSlug, [&](const QString &) { ++signedOut; });
  const ApiResult answer = awaitTask(client->getJson(QStringLiteral("/api/auth/me")));
  ASSERT_TRUE(answer.isErr());
  // Exactly once: one failed request must not sign the workspace out twice.
  EXPECT_EQ(signedOut, 1);
  EXPECT_FALSE(awaitTask(store->read(QStringLiteral("refresh_token_") + kSlug)).has_value());
  EXPECT_EQ(humanErrorText(ErrorValue(answer.error()), false), QStringLiteral("Your session expired — please sign in again."));
}

// Ending a session must end both its tokens. endSessions removes the access token but keeps the
// refresh token marked as revoked, which is what lets the refresh answer "session_revoked".
TEST_F(ApiStandinRights, ARevokedSessionNeverComesBackThroughItsRefreshToken) {
  const struct {
    const char *what;
    bool others;  // all the other sessions at once, else the lost phone's by its issue time
  } ways[] = {{"one session signed out", false}, {"every other session signed out", true}};
  for (const auto &way : ways) {
    // Both sessions belong to the same owner, so only the session itself, not the person, can
    // decide which one ends.
    const Session phone = owner();
    const Session office = owner();
    // Read with the phone's own token while it still works; the issue time of the first session
    // listed is what the single revocation sends to say which one to end.
    const qint64 phoneIat = ask("GET", QStringLiteral("/api/auth/sessions"), Json::object(), phone.token).body["data"]["sessions"][0]["iat"];
    // Both ways are sent from the office session, which has to survive them, as checked below.
    const Answer revoked = way.others ? ask("POST", QStringLiteral("/api/auth/sessions/revoke-others"), Json::object(), office.token)
                                      : ask("POST", QStringLiteral("/api/auth/sessions/revoke"), Json{{"iat", phoneIat}}, office.token);
    ASSERT_EQ(revoked.status, 200) << way.what << " " << revoked.body.dump();
    EXPECT_EQ(ask("GET", QStringLiteral("/api/auth/me"), Json::object(), phone.token).status, 401) << way.what;
    const Answer refresh = ask("POST", QStringLiteral("/api/auth/token"), Json{{"refresh_token", phone.refresh.toStdString()}}, {});
    EXPECT_EQ(refresh.status, 401) << way.what;
    EXPECT_EQ(refresh.code(), "session_revoked") << way.what;
    EXPECT_EQ(me(office).value("id", ""), kOwner) << way.what << ": the office goes on";

    // The phone's program: its refused request finds no new session, and it signs the workspace out.
    auto store = std::make_shared<SecureStore>(dir.filePath(QString::fromLatin1(way.others ? "store-others" : "store-one")));
    // Each round has a store file of its own, so the second cannot find what the first left
    // behind.
    awaitTask(store->write(QStringLiteral("jwt_") + kSlug, phone.token));
    awaitTask(store->write(QStringLiteral("refresh_token_") + kSlug, phone.refresh));
    int signedOut = 0;
    const auto client = makeLoopbackApiClient(standin.origin(), store, systemTimerFactory(), kSlug, [&](const QString &) { ++signedOut; });
    EXPECT_TRUE(awaitTask(client->getJson(QStringLiteral("/api/auth/me"))).isErr()) << way.what;
    EXPECT_EQ(signedOut, 1) << way.what;
    EXPECT_FALSE(awaitTask(store->read(QStringLiteral("jwt_") + kSlug)).has_value()) << way.what;
  }
}

// Both ways of correcting stock, the recount and the write-off, must refuse the same bodies in the
// same way.
TEST_F(ApiStandinRights, AStockCorrectionNeedsTheRightAndTheManagersOwnPin) {
  const Session ownerSession = owner();
  const Session cashierSession = cashier();
  const std::string batch = "bat_000001_2";
  // Taken before any request, so that the later checks do not depend on the batch's starting
  // stock.
  const qint64 before = *standin.batchStock(kSlug, QString::fromStdString(batch));
  const auto adjust = [&](const Session &who, Json body) {
    // The recount sends the new quantity itself, not a difference, so it is worked out from the
    // starting stock.
    body["new_qty"] = before - 3;
    body["reason"] = "count";
    return ask("POST", QString::fromStdString("/api/batches/" + batch + "/adjust"), body, who.token);
  };
  const auto writeOff = [&](const Session &who, Json body) {
    body["lines"] = Json::array({{{"batch_id", batch}, {"product_id", "prd_000001"}, {"qty", 2}, {"reason_code", "damaged"}}});
    return ask("POST", QStringLiteral("/api/write-offs"), body, who.token);
  };
  // The cases follow the order of the checks in stockCorrectionRefusal. The caller's right comes
  // first, so the cashier fails even with the owner's valid PIN. Then come a wrong PIN and an
  // absent one. Last is a PIN that is right but belongs to someone without the right to change
  // stock.
  const struct {
    const char *what;
    bool cashierSends;
    Json body;
    int status;
    const char *code;
    const char *pinReason;
    const char *words;  // the sheet's words
  } cases[] = {
      {"the cashier, with the owner's own PIN", true, {{"manager_user_id", kOwner}, {"manager_pin_hash", rightsPinHash(kOwner, "1357")}}, 403,
       "forbidden", nullptr, "This needs “Add & edit products and stock”. Ask an owner or admin."},
      {"any 64 characters as the PIN", false, {{"manager_user_id", kOwner}, {"manager_pin_hash", std::string(64, 'a')}}, 403,
       "manager_pin_invalid", "pin_mismatch", "Manager PIN required or incorrect."},
      {"no PIN", false, {{"manager_user_id", kOwner}}, 403, "manager_pin_required", nullptr, "Manager PIN required or incorrect."},
      {"the cashier's own PIN", false, {{"manager_user_id", kCashier}, {"manager_pin_hash", rightsPinHash(kCashier, "2468")}}, 403,
       "manager_pin_invalid", "role_insufficient", "Manager PIN required or incorrect."},
  };
  for (const auto &c : cases) {
    const Session &who = c.cashierSends ? cashierSession : ownerSession;
    // Each body is sent twice, so the wrong hash reaches the PIN check two times. As it is the
    // same hash, it counts as one wrong try, far from the lock, and the owner's right PIN at the
    // end still works.
    for (const bool isAdjust : {true, false}) {
      const Answer answer = isAdjust ? adjust(who, c.body) : writeOff(who, c.body);
      EXPECT_EQ(answer.status, c.status) << c.what << (isAdjust ? " (adjust)" : " (write-off)");
      EXPECT_EQ(answer.code(), c.code) << c.what;
      if (c.pinReason) {
        EXPECT_EQ(answer.body["details"]["pin_reason"], c.pinReason) << c.what;
      }
      const QString message = QString::fromStdString(answer.body["error"].value("message", ""));
      // Each sheet has its own error type and its own wording function; both are fed the message
      // and code from the answer, and both must give the same words.
      const QString words = isAdjust ? StockAdjustSheet::messageFor(BatchActionError(BatchActionErrorKind::rejected, message,
                                                                                     QString::fromStdString(answer.code())), false)
                                     : WriteOffSheet::messageFor(WriteOffActionError(WriteOffActionErrorKind::rejected, message,
                                                                                     QString::fromStdString(answer.code())), false);
      EXPECT_EQ(words, QString::fromUtf8(c.words)) << c.what;
    }
  }
  // Checked before the accepted corrections below, which do change the stock.
  EXPECT_EQ(standin.batchStock(kSlug, QString::fromStdString(batch)), std::optional<qint64>(before)) << "nothing refused moved stock";
  const Json own{{"manager_user_id", kOwner}, {"manager_pin_hash", rightsPinHash(kOwner, "1357")}};
  EXPECT_EQ(adjust(ownerSession, own).status, 200);
  EXPECT_EQ(writeOff(ownerSession, own).status, 200);
  // The recount sets the stock to three less and the write-off then takes two, five in all. The
  // order matters: a recount sent last would set the stock to three less and hide the write-off.
  EXPECT_EQ(standin.batchStock(kSlug, QString::fromStdString(batch)), std::optional<qint64>(before - 5));
}

// saleOverrideRefusal compares hundredths of a percent. A discount of 50 on 1000 is 500, equal to
// the limit of 500, and passes; 100 is 1000 and needs approval. The owner's 300 would be 3000, but
// she is exempt by role before anything is computed.
TEST_F(ApiStandinRights, ADiscountAboveTheCashiersLimitNeedsAValidApproval) {
  const Session cashierSession = cashier();
  const Session ownerSession = owner();
  // 10 % off against the shop's limit of 5 %.
  const struct {
    const char *what;
    const Session *who;
    qint64 discount;
    // Merged into the sale's payload. The PIN goes as typed, not as a hash, because a sale's
    // override is checked by checkPlainPin.
    Json approval;
    // A wrong PIN and a right PIN of someone who may not approve share one code, so the device
    // shows the same words for both; only "pin_reason" in the details differs.
    const char *reason;  // "" taken
    const char *words;
  } cases[] = {
      {"within the limit", &cashierSession, 50, Json::object(), "", nullptr},
      {"above it, unapproved", &cashierSession, 100, Json::object(), "override_required",
       "This sale needed a manager override — it was not accepted."},
      {"above it, a wrong manager PIN", &cashierSession, 100, {{"override_user_id", kManager}, {"override_pin", "9999"}},
       "override_pin_invalid", "The PIN is incorrect. Please try again."},
      {"above it, approved by the cashier herself", &cashierSession, 100, {{"override_user_id", kCashier}, {"override_pin", "2468"}},
       "override_pin_invalid", "The PIN is incorrect. Please try again."},
      {"above it, the manager's own PIN", &cashierSession, 100, {{"override_user_id", kManager}, {"override_pin", "1470"}}, "", nullptr},
      {"the owner's own discount", &ownerSession, 300, Json::object(), "", nullptr},
  };
  int n = 0;
  for (const auto &c : cases) {
    // A new id for each case, so that applyCount tells whether this very sale was booked.
    const std::string id = "d" + std::to_string(++n);
    const Json answer = push(*c.who, Json::array({saleWithDiscount(id, 1000, c.discount, c.approval)}));
    const Json rejection = rejectionOf(answer, id);
    if (std::string(c.reason).empty()) {
      EXPECT_TRUE(rejection.is_null()) << c.what << ": " << rejection.dump();
      EXPECT_EQ(standin.applyCount(kSlug, QString::fromStdString(id)), 1) << c.what;
      continue;
    }
    ASSERT_TRUE(rejection.is_object()) << c.what;
    EXPECT_EQ(rejection["reason"], c.reason) << c.what;
    EXPECT_EQ(pushedWords(rejection), QString::fromUtf8(c.words)) << c.what;
    EXPECT_EQ(standin.applyCount(kSlug, QString::fromStdString(id)), 0) << c.what;
  }
}

TEST_F(ApiStandinRights, AManagersPinIsLockedAfterTooManyWrongTries) {
  const Session ownerSession = owner();
  // The owner asks and the manager approves, because approvalRefusal turns away an approver who is
  // also the one asking. The number only gives each drop its own id.
  const auto drop = [&](int n, const char *pin) {
    return ask("POST", QStringLiteral("/api/cash-drops"),
               Json{{"id", "cdr_" + std::to_string(n)}, {"amount_minor", 100000}, {"branch_id", "brn_dhanmondi"},
                    {"manager_user_id", kManager}, {"manager_pin_hash", rightsPinHash(kManager, pin)}},
               ownerSession.token);
  };
  // Guesses, each another PIN; the same wrong one again (a retried record) is no new guess.
  const auto guess = [](int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')).toStdString(); };
  // With the limit at 5 this sends four different PINs, 0001 to 0004, each twice under different
  // drop ids. That makes eight requests but only four wrong tries, so none of them may lock yet.
  for (int n = 1; n < standin_rights::kPinTriesBeforeLock; ++n) {
    EXPECT_EQ(drop(n, guess(n).c_str()).code(), "invalid_manager_pin") << n;
    EXPECT_EQ(drop(100 + n, guess(n).c_str()).code(), "invalid_manager_pin") << n;
  }
  // The fifth different PIN reaches the limit, and its own answer is already the 429, not one more
  // "invalid_manager_pin".
  const Answer locking = drop(standin_rights::kPinTriesBeforeLock, guess(standin_rights::kPinTriesBeforeLock).c_str());
  EXPECT_EQ(locking.status, 429);
  EXPECT_EQ(locking.code(), "too_many_attempts");
  const Answer right = drop(99, "1470");
  EXPECT_EQ(right.status, 429) << "the right PIN is refused too while locked";
  // The seconds still left of the fifteen minutes, so the exact figure depends on how long the
  // test has run.
  EXPECT_GT(right.body["details"].value("retry_after_seconds", 0), 0);
  EXPECT_EQ(right.words(), QStringLiteral("Too many attempts. Please try again shortly."));
  // The lock is the manager's, wherever her PIN is asked: her own stock correction waits as well.
  const Answer adjust = ask("POST", QStringLiteral("/api/batches/bat_000001_2/adjust"),
                            Json{{"new_qty", 1}, {"reason", "count"}, {"manager_user_id", kManager}, {"manager_pin_hash", rightsPinHash(kManager, "1470")}},
                            session("manager@demo-pharmacy.test", "manager-pass-1").token);
  // The session for this call was opened with her password while the PIN was locked, so the lock
  // does not reach the sign-in. A stock correction allows the caller's own PIN, so only the lock
  // can refuse this one.
  EXPECT_EQ(adjust.code(), "too_many_attempts");
  // A right PIN before the lock clears the count.
  const Session managerSession = session("manager@demo-pharmacy.test", "manager-pass-1");
  // The roles are swapped: the manager asks and the owner approves. Tries are counted for each
  // person, so the owner starts from none although the manager is locked.
  const auto ownerDrop = [&](int n, const char *pin) {
    return ask("POST", QStringLiteral("/api/cash-drops"),
               Json{{"id", "cdr_o" + std::to_string(n)}, {"amount_minor", 100000}, {"branch_id", "brn_dhanmondi"},
                    {"manager_user_id", kOwner}, {"manager_pin_hash", rightsPinHash(kOwner, pin)}},
               managerSession.token);
  };
  // Four wrong tries, one short of the lock.
  for (int n = 1; n < standin_rights::kPinTriesBeforeLock; ++n) EXPECT_EQ(ownerDrop(n, guess(n).c_str()).code(), "invalid_manager_pin");
  // A right PIN empties the whole entry, the count as well as the list of wrong PINs already seen.
  EXPECT_EQ(ownerDrop(10, "1357").status, 200);
  // The PIN 0007 has not been tried before, so it counts as a new wrong try. Had the four earlier
  // ones still stood, it would be the fifth and the answer would be "too_many_attempts".
  EXPECT_EQ(ownerDrop(11, guess(7).c_str()).code(), "invalid_manager_pin") << "the count started again";
}

TEST_F(ApiStandinRights, WhatIsChangedByDirectCallsIsInTheActivityLog) {
  const Session ownerSession = owner();
  // Three different kinds of direct change, each asserted as successful, so that an absent entry
  // below can only mean that the change was not logged.
  ASSERT_EQ(ask("PATCH", QStringLiteral("/api/roles/role_night_pharmacist"),
                Json{{"name", "Night pharmacist"}, {"base_role", "pharmacist"}, {"permissions", {"pos.operate", "inventory.manage"}}},
                ownerSession.token)
                .status,
            200);
  ASSERT_EQ(ask("POST", QStringLiteral("/api/users/usr_pharm_farzana/pin/reset"), Json::object(), ownerSession.token).status, 200);
  ASSERT_EQ(ask("POST", QStringLiteral("/api/batches/bat_000001_2/adjust"),
                Json{{"new_qty", 7}, {"reason", "count"}, {"manager_user_id", kOwner}, {"manager_pin_hash", rightsPinHash(kOwner, "1357")}},
                ownerSession.token)
                .status,
            200);
  // Read once, after all three changes; the searches below run over this copy.
  const Json items = ask("GET", QStringLiteral("/api/activity"), Json::object(), ownerSession.token).body["data"]["items"];
  // Finds the first entry of an action and gives null if there is none, which the assertion below
  // turns into a failure that prints the whole list.
  const auto entry = [&](const char *action) {
    for (const Json &item : items) {
      if (item.value("action", "") == action) return item;
    }
    return Json();
  };
  const struct {
    const char *action;
    const char *target;
  } expected[] = {{"role.updated", "role_night_pharmacist"}, {"user.pin_reset", kNightPharmacist}, {"stock.adjusted", "bat_000001_2"}};
  for (const auto &e : expected) {
    const Json found = entry(e.action);
    ASSERT_TRUE(found.is_object()) << e.action << " " << items.dump();
    EXPECT_EQ(found["target_id"], e.target) << e.action;
    EXPECT_EQ(found["actor_user_id"], kOwner) << e.action;
  }
  // "diff_json" holds the changes as JSON text, not as an object, so the key is looked for as a
  // piece of that text.
  EXPECT_NE(entry("role.updated").value("diff_json", "").find("inventory.manage"), std::string::npos) << "the widening is named";
  // Looks for a field name ending in pin with its closing quote. An entry without any diff passes
  // as well, since the text is then empty.
  EXPECT_EQ(entry("user.pin_reset").value("diff_json", "").find("pin\""), std::string::npos) << "no PIN in the log";
}

}  // namespace
}  // namespace tavro::test
