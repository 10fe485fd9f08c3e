// What the stand-in answers around a sign-in, a counter's pairing, the products changed from the inventory
// and the catalogues read item by item, as the server answers it: each road from its first request to what
// it leaves in the books.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tests/support/await_task.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinAccounts : public ::testing::Test {
 protected:
  ApiStandinAccounts() : standin(ApiStandin::Options{dir.path()}) {}

  // Status 0 with a null body stands for a request that got no HTTP answer, which no expected
  // status matches.
  struct Answer {
    int status = 0;
    Json body;
  };
  // The defaults make a request with an empty object as its body and no sign-in. The fingerprint
  // header is set only when one is given, so a test can renew a device with the right fingerprint
  // or a wrong one.
  Answer ask(const char *method, const QString &path, const Json &body = Json::object(), const QString &token = {},
             const QByteArray &fingerprint = {}) {
    HttpRequest request = standinRequest(standin, method, path, body, token);
    if (!fingerprint.isEmpty()) request.headers.set("X-Device-Fingerprint", fingerprint);
    const HttpResult result = awaitTask(transport.send(std::move(request)));
    if (result.isErr()) return {};
    // Parsing without exceptions turns a body that is not JSON into a discarded value. The status
    // can still be checked then, and codeOf reads such a body as having no error code.
    return {result.value().status, Json::parse(result.value().body.toStdString(), nullptr, false)};
  }
  // Gives the code under "error", or an empty string when the body has no such object. Comparing
  // it with an expected code therefore fails cleanly on an answer that succeeded, instead of
  // reading a field that is not there.
  static std::string codeOf(const Answer &answer) {
    return answer.body.is_object() && answer.body.contains("error") && answer.body["error"].is_object()
               ? answer.body["error"].value("code", std::string())
               : std::string();
  }
  // The second factor is sent only when given: the owner of demo-pharmacy signs in with one, the
  // cashiers and managers here without. The status is checked with EXPECT because GoogleTest's
  // ASSERT macros return from the function without a value and so cannot be used in one that
  // returns a QString.
  QString signIn(const char *email, const char *password, const char *totp = nullptr) {
    Json body{{"email", email}, {"password", password}};
    if (totp) body["totp"] = totp;
    const Answer answer = ask("POST", QStringLiteral("/api/auth/login"), body);
    EXPECT_EQ(answer.status, 200) << answer.body.dump();
    return QString::fromStdString(answer.body["data"].value("token", std::string()));
  }
  // Tells whether a token still works: the tests expect 200 for a live one and 401 for one that
  // was ended.
  int meStatus(const QString &token) { return ask("GET", QStringLiteral("/api/auth/me"), Json::object(), token).status; }
  // Copies the matching entries, so a result kept by a test does not change with later requests.
  // The list runs from the start of the test, so sizes are running totals: a resend of a mail adds
  // to the count of the first one.
  std::vector<Json> mailsOf(const char *kind) {
    std::vector<Json> found;
    for (const Json &mail : standin.mails()) {
      if (mail.value("kind", std::string()) == kind) found.push_back(mail);
    }
    return found;
  }

  QTemporaryDir dir;
  ApiStandin standin;
  HttpTransport transport;
};

TEST_F(ApiStandinAccounts, ASignUpChecksItsAddressVerifiesItsPhoneAndWaitsForTheEmail) {
  const struct {
    const char *slug;
    bool available;
    const char *reason;
  } addresses[] = {{"demo-pharmacy", false, "taken"}, {"A", false, "invalid"}, {"bad--dash", false, "invalid"}, {"rahman-drugs", true, nullptr}};
  for (const auto &address : addresses) {
    // A taken or malformed address is still answered with 200; the verdict is in "available", and
    // "reason" is compared only for the rows that name one.
    const Answer answer = ask("GET", QStringLiteral("/api/signup/check-slug?slug=") + QString::fromLatin1(address.slug));
    ASSERT_EQ(answer.status, 200) << address.slug;
    EXPECT_EQ(answer.body["data"]["available"], address.available) << address.slug;
    if (address.reason) {
      EXPECT_EQ(answer.body["data"]["reason"], address.reason) << address.slug;
    }
  }
  EXPECT_EQ(ask("GET", QStringLiteral("/api/signup/check-slug?slug=demo-pharmacy")).body["data"]["suggestions"][0], "demo-pharmacy-2");

  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/signup/phone-otp/request"), Json{{"phone", "12345"}})), "invalid_phone");
  // One number is written three ways here: sent with a dash, recorded as +8801711000111, and
  // verified as 01711000111. The dash is dropped and the leading 0 gives way to +880, so a code
  // asked for in one spelling can be verified in another.
  ASSERT_EQ(ask("POST", QStringLiteral("/api/signup/phone-otp/request"), Json{{"phone", "01711-000111"}}).status, 200);
  const std::vector<Json> codes = mailsOf("phone_code");
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(codes[0]["to"], "+8801711000111");
  const std::string code = codes[0]["code"];
  // The wrong code goes first on purpose: the right one is accepted after it, so a failed guess
  // does not spend the code.
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/signup/phone-otp/verify"), Json{{"phone", "01711000111"}, {"code", "000000"}})), "invalid_code");
  const Answer verified = ask("POST", QStringLiteral("/api/signup/phone-otp/verify"), Json{{"phone", "01711000111"}, {"code", code}});
  ASSERT_EQ(verified.status, 200);
  // The ticket is the proof that the phone was verified, and the sign-up has to carry it.
  const std::string ticket = verified.body["data"]["verify_ticket"];

  const Json signup{{"email", "Rahman@Example.test"}, {"password", "long-enough-1"}, {"virarozi_name", "Rahman Drugs"},
                    {"slug", "rahman-drugs"}, {"phone", "01711000111"}, {"phone_verify_ticket", ticket}};
  // Both refused attempts are copies of the good sign-up with one field changed, so the code in
  // the answer can come from that field alone. They run before the good one, whose success shows
  // that a refusal uses up neither the ticket nor the address.
  Json forged = signup;
  forged["phone_verify_ticket"] = "pvt_forged";
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/signup"), forged)), "phone_not_verified");
  Json taken = signup;
  taken["slug"] = "demo-gadgets";
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/signup"), taken)), "slug_taken");
  const Answer made = ask("POST", QStringLiteral("/api/signup"), signup);
  ASSERT_EQ(made.status, 200) << made.body.dump();
  EXPECT_EQ(made.body["data"]["verification_required"], true);
  EXPECT_EQ(mailsOf("verify_email").size(), 1u);
  // The sign-up sent the address with a capital letter; it is kept and mailed in lower case.
  EXPECT_EQ(mailsOf("verify_email")[0]["to"], "rahman@example.test");
  // The address is taken from now on, and the verification mail can be sent again within its budget.
  EXPECT_EQ(ask("GET", QStringLiteral("/api/signup/check-slug?slug=rahman-drugs")).body["data"]["available"], false);
  // The mail sent by the sign-up itself counts as the first of the hour and this one as the
  // second, which leaves 5 - 2 = 3.
  const Answer resent = ask("POST", QStringLiteral("/api/auth/resend-verification"), Json{{"virarozi", "rahman-drugs"}});
  EXPECT_EQ(resent.status, 200);
  EXPECT_EQ(resent.body["remaining"], 3);  // two of five sent this hour
}

TEST_F(ApiStandinAccounts, ResetMailsKeepAnHourlyBudgetAndTellNobodyWhoHasAnAccount) {
  // An unknown shop is told apart with a 404, but an unknown person in a known shop gets the same
  // accepted answer as a real one. The empty list of mails is the only place where the difference
  // shows.
  EXPECT_EQ(ask("POST", QStringLiteral("/api/auth/forgot-password"), Json{{"slug", "nowhere"}, {"email", "a@b.test"}}).status, 404);
  const Answer stranger = ask("POST", QStringLiteral("/api/auth/forgot-password"), Json{{"slug", "demo-pharmacy"}, {"email", "who@nowhere.test"}});
  EXPECT_EQ(stranger.status, 200);
  EXPECT_EQ(stranger.body["data"]["accepted"], true);
  EXPECT_TRUE(mailsOf("password_reset").empty());
  // The budget is five: the first request leaves 4 and the fifth leaves 0. The stranger's request
  // above took nothing from it, or the first answer here would already be lower.
  for (int sent = 1; sent <= 5; ++sent) {
    const Answer answer = ask("POST", QStringLiteral("/api/auth/forgot-password"),
                              Json{{"slug", "demo-pharmacy"}, {"email", "Cashier@demo-pharmacy.test"}});
    ASSERT_EQ(answer.status, 200) << sent;
    EXPECT_EQ(answer.body["data"]["remaining"], 5 - sent);
  }
  // The sixth request spells the address in lower case where the loop used a capital, and is still
  // refused, so the budget belongs to the person and not to the spelling.
  const Answer over = ask("POST", QStringLiteral("/api/auth/forgot-password"), Json{{"slug", "demo-pharmacy"}, {"email", "cashier@demo-pharmacy.test"}});
  EXPECT_EQ(over.status, 429);
  EXPECT_EQ(over.body["retry_after_seconds"], 3600);
  // Five mails after six requests: the refused one sent nothing.
  EXPECT_EQ(mailsOf("password_reset").size(), 5u);
}

TEST_F(ApiStandinAccounts, AMagicLinkSignsInOnceAndAsksForTheSecondFactorFirst) {
  // An unknown address is told the link was sent, and the check below shows that no mail went out.
  EXPECT_EQ(ask("POST", QStringLiteral("/api/auth/magic-link/request"), Json{{"email", "who@nowhere.test"}}).body["data"]["sent"], true);
  EXPECT_TRUE(mailsOf("magic_link").empty());
  ASSERT_EQ(ask("POST", QStringLiteral("/api/auth/magic-link/request"), Json{{"email", "owner@demo-pharmacy.test"}, {"virarozi", "demo-pharmacy"}}).status, 200);
  ASSERT_EQ(mailsOf("magic_link").size(), 1u);
  const std::string token = mailsOf("magic_link")[0]["token"];
  // The rows run in order against one link and depend on each other. The wrong shop, the missing
  // second factor and the wrong one must leave the link usable, or the fifth row could not sign
  // in; that row spends it, so the same body is refused in the sixth. Moving the successful row up
  // would make the rows after it fail with another code.
  const struct {
    Json body;
    const char *code;  // nullptr: signed in
  } steps[] = {
      {Json{{"token", "ml_unknown"}}, "invalid_or_expired_token"},
      {Json{{"token", token}, {"virarozi", "demo-gadgets"}}, "invalid_or_expired_token"},
      {Json{{"token", token}}, "2fa_required"},
      {Json{{"token", token}, {"totp", "111111"}}, "invalid_2fa"},
      {Json{{"token", token}, {"totp", "246810"}}, nullptr},
      {Json{{"token", token}, {"totp", "246810"}}, "invalid_or_expired_token"},  // spent
  };
  for (const auto &step : steps) {
    const Answer answer = ask("POST", QStringLiteral("/api/auth/magic-link/consume"), step.body);
    if (step.code) {
      EXPECT_EQ(codeOf(answer), step.code) << step.body.dump();
      continue;
    }
    ASSERT_EQ(answer.status, 200) << answer.body.dump();
    EXPECT_EQ(answer.body["data"]["virarozi"]["slug"], "demo-pharmacy");
    // The answer describes the user without the second factor, which must not travel to the
    // client.
    EXPECT_FALSE(answer.body["data"]["user"].contains("totp"));
    EXPECT_EQ(meStatus(QString::fromStdString(answer.body["data"]["token"])), 200);
  }
}

TEST_F(ApiStandinAccounts, EndingSessionsEndsTheirTokensAndKeepsTheCallers) {
  // Two sessions of one person and one of another, so that the count below can tell "the caller's
  // other sessions" from "the shop's other sessions".
  const QString first = signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  const QString second = signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  const QString other = signIn("manager@demo-pharmacy.test", "manager-pass-1");
  const Answer ended = ask("POST", QStringLiteral("/api/auth/sessions/revoke-others"), Json::object(), first);
  ASSERT_EQ(ended.status, 200);
  // Of the three sessions one ends: the caller's own is spared and the manager's is not the
  // cashier's to end.
  EXPECT_EQ(ended.body["data"]["revoked_count"], 1);
  EXPECT_EQ(meStatus(first), 200);
  EXPECT_EQ(meStatus(second), 401);
  EXPECT_EQ(meStatus(other), 200) << "another person's session is theirs";
  // Its own session, named by its issue time, ends the caller's token.
  const qint64 iat = ask("GET", QStringLiteral("/api/auth/sessions"), Json::object(), first).body["data"]["sessions"][0]["iat"];
  // An issue time that matches no session is refused and ends nothing; the caller's token still
  // carries the next request.
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/auth/sessions/revoke"), Json{{"iat", iat + 999}}, first)), "not_found");
  const Answer own = ask("POST", QStringLiteral("/api/auth/sessions/revoke"), Json{{"iat", iat}}, first);
  ASSERT_EQ(own.status, 200);
  // The answer says that the session ended was the one asking, which also confirms that the issue
  // time read above was the caller's own.
  EXPECT_EQ(own.body["data"]["current"], true);
  EXPECT_EQ(meStatus(first), 401);
}

TEST_F(ApiStandinAccounts, TheColdStartSampleIsKeptAsSentAndAMalformedOneRefused) {
  const QString token = signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  EXPECT_EQ(ask("POST", QStringLiteral("/api/telemetry/client-perf"), Json{{"metric", "cold_start_ms"}}).status, 401);
  // The three bad samples are a negative duration, one with no metric name, and one that is not a
  // whole number of milliseconds.
  for (const Json &bad : {Json{{"metric", "cold_start_ms"}, {"value_ms", -1}}, Json{{"value_ms", 5}}, Json{{"metric", "cold_start_ms"}, {"value_ms", 1.5}}}) {
    EXPECT_EQ(ask("POST", QStringLiteral("/api/telemetry/client-perf"), bad, token).status, 400) << bad.dump();
  }
  const Json sample{{"metric", "cold_start_ms"}, {"value_ms", 812}, {"platform", "windows"}, {"app_version", "1.4.0"}, {"batch_size_bucket", ""}};
  ASSERT_EQ(ask("POST", QStringLiteral("/api/telemetry/client-perf"), sample, token).status, 200);
  const QList<Json> kept = standin.clientPerfSamples(QString::fromLatin1(ApiStandin::kPharmacy));
  // One sample is held after five requests, so the unsigned one and the three malformed ones left
  // nothing behind.
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept[0]["value_ms"], 812);
  EXPECT_EQ(kept[0]["app_version"], "1.4.0");
  EXPECT_EQ(kept[0]["user_id"], "usr_demo-pharmacy_2");
}

TEST_F(ApiStandinAccounts, ACounterIsPairedOnceRenewsWithItsFingerprintAndIsToldWhenRemoved) {
  const QString cashier = signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  const Json ask15{{"branch_id", "brn_dhanmondi"}, {"kind", "desktop_pos"}, {"expires_in_minutes", 15}};
  // The same body is refused for the cashier and accepted for the owner further down, so the
  // refusal is about who asks and not about what is asked.
  EXPECT_EQ(ask("POST", QStringLiteral("/api/devices/pair-token"), ask15, cashier).status, 403);
  const QString owner = signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  Json elsewhere = ask15;
  elsewhere["branch_id"] = "brn_nowhere";
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/devices/pair-token"), elsewhere, owner)), "pair_token_branch_invalid");
  const Answer made = ask("POST", QStringLiteral("/api/devices/pair-token"), ask15, owner);
  ASSERT_EQ(made.status, 200) << made.body.dump();
  const std::string pairing = made.body["data"]["token"];
  // The token is PAIR followed by four groups of four upper-case hex digits, in the shape of
  // PAIR-0A1B-2C3D-4E5F-6789. The anchors at both ends refuse anything before or after it.
  EXPECT_TRUE(QString::fromStdString(pairing).contains(QRegularExpression(QStringLiteral("^PAIR(-[0-9A-F]{4}){4}$"))));
  EXPECT_EQ(made.body["data"]["base_url"], standin.origin().toStdString());

  // Registering needs no signed-in user: the pairing token in the body is what lets the device in.
  const Json registration{{"device_token", pairing}, {"fingerprint", "fp-1"}, {"device_name", "Till 2"}, {"kind", "desktop_pos"}};
  Json phone = registration;
  phone["kind"] = "mobile_owner";
  // A device of the wrong kind is refused without spending the token, since the registration after
  // it succeeds. That success does spend it, and the same body sent again gets "pair_token_used".
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/devices/register"), phone)), "pair_token_kind_mismatch");
  const Answer registered = ask("POST", QStringLiteral("/api/devices/register"), registration);
  ASSERT_EQ(registered.status, 200) << registered.body.dump();
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/devices/register"), registration)), "pair_token_used");
  const QString deviceToken = QString::fromStdString(registered.body["data"]["token"]);
  const std::string deviceId = registered.body["data"]["device"]["id"];
  EXPECT_EQ(meStatus(deviceToken), 200) << "the device signs in as the one who paired it";
  bool listed = false;
  // The answer is kept in a named variable because the loop walks a part of it. Looping over a
  // part of a temporary answer would leave the loop reading freed memory, as the temporary ends
  // before the first pass in C++ before C++23.
  const Answer devices = ask("GET", QStringLiteral("/api/devices"), Json::object(), owner);
  for (const Json &device : devices.body["data"]["items"]) {
    // The device counts as listed only if its entry leaves out the fingerprint, the value that a
    // renewal has to prove.
    listed = listed || (device["id"] == deviceId && !device.contains("fingerprint"));
  }
  EXPECT_TRUE(listed);

  // A wrong fingerprint is refused but does not end the token, which renews with the right one on
  // the next line.
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/devices/renew"), Json::object(), deviceToken, "fp-other")), "device_repair_required");
  const Answer renewed = ask("POST", QStringLiteral("/api/devices/renew"), Json::object(), deviceToken, "fp-1");
  ASSERT_EQ(renewed.status, 200) << renewed.body.dump();
  const QString next = QString::fromStdString(renewed.body["data"]["token"]);
  EXPECT_NE(next, deviceToken);
  EXPECT_EQ(meStatus(deviceToken), 401) << "a renewed token ends the one it replaced";

  EXPECT_EQ(ask("DELETE", QStringLiteral("/api/devices/") + QString::fromStdString(deviceId), Json::object(), cashier).status, 403);
  ASSERT_EQ(ask("DELETE", QStringLiteral("/api/devices/") + QString::fromStdString(deviceId), Json::object(), owner).status, 200);
  EXPECT_EQ(meStatus(next), 401);
  // A removed device gets a code of its own, different from the one for a wrong fingerprint, so a
  // counter can tell that it was taken off.
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/devices/renew"), Json::object(), next, "fp-1")), "device_revoked");
}

TEST_F(ApiStandinAccounts, CategoriesAreCountedRenamedAndMergedAndArchivedProductsLeaveThem) {
  const QString owner = signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  const QString pharmacy = QString::fromLatin1(ApiStandin::kPharmacy);
  // The lambda returns the "data" part by value, so the copy outlives the answer it came from and
  // can be looped over later.
  const auto axis = [&] { return ask("GET", QStringLiteral("/api/products/categories"), Json::object(), owner).body["data"]; };
  const Json before = axis();
  ASSERT_EQ(before["column"], "category");
  // The sum takes in the products without a category. Comparing it with the number of products
  // shows both a product left out and one counted twice.
  qint64 total = before["uncategorized_count"].get<qint64>();
  for (const Json &category : before["categories"]) total += category["product_count"].get<qint64>();
  EXPECT_EQ(total, standin.productCount(pharmacy)) << "every product is counted once";

  // A rename of a category no product holds finds nothing to move; one to itself changes nothing.
  EXPECT_EQ(codeOf(ask("POST", QStringLiteral("/api/products/categories/rename"), Json{{"from", "Fever"}, {"to", "Pain"}}, owner)), "not_found");
  EXPECT_EQ(ask("POST", QStringLiteral("/api/products/categories/rename"), Json{{"from", "Pain"}, {"to", "Pain"}}, owner).body["data"]["noop"], true);

  const Answer archived = ask("POST", QStringLiteral("/api/products/bulk-status"),
                              Json{{"ids", {"prd_000001", "prd_000002", "prd_unknown"}}, {"status", "archived"}}, owner);
  ASSERT_EQ(archived.status, 200) << archived.body.dump();
  // The unknown id is passed over and does not fail the batch: three ids sent, two products
  // updated.
  EXPECT_EQ(archived.body["data"]["updated"], 2);
  const Json after = axis();
  qint64 left = after["uncategorized_count"].get<qint64>();
  for (const Json &category : after["categories"]) left += category["product_count"].get<qint64>();
  EXPECT_EQ(left, total - 2);
  const QString cashier = signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  EXPECT_EQ(ask("POST", QStringLiteral("/api/products/bulk-status"), Json{{"ids", {"prd_000003"}}, {"status", "archived"}}, cashier).status, 403);

  // A product hidden online for its piece price is priced per pack, at most its printed price, and shown again.
  ASSERT_EQ(ask("PATCH", QStringLiteral("/api/products/prd_000004"), Json{{"hidden_online", true}}, owner).status, 200);
  const Answer converted = ask("POST", QStringLiteral("/api/products/convert-pack-prices"), Json{{"all", true}}, owner);
  ASSERT_EQ(converted.status, 200) << converted.body.dump();
  EXPECT_EQ(converted.body["data"]["converted"], 1);
  const Answer hidden = ask("GET", QStringLiteral("/api/products?hidden_online=true&page=1&limit=1"), Json::object(), owner);
  // The default of -1 keeps a missing total from passing as the 0 that is expected. One row per
  // page is enough, as only the total is read.
  EXPECT_EQ(hidden.body["data"].value("total", -1), 0) << hidden.body.dump();
}

// A product made by mistake is removed with the signed-in manager's own PIN (the hash of "<user id>:<pin>"
// beside that id); one with stock is refused with what it holds, so that the owner writes it off or archives it.
TEST_F(ApiStandinAccounts, AProductMadeByMistakeIsRemovedWithTheSignedInManagersOwnPin) {
  const QString owner = signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  const QString manager = signIn("manager@demo-pharmacy.test", "manager-pass-1");
  // The user id is part of the hashed text, as in "usr_demo-pharmacy_1:1357", so one PIN gives
  // different hashes for two people. The hex digits come out in lower case.
  const auto pinHash = [](const char *userId, const char *pin) {
    return QCryptographicHash::hash(QByteArray(userId) + ':' + pin, QCryptographicHash::Sha256).toHex().toStdString();
  };
  const QString pharmacy = QString::fromLatin1(ApiStandin::kPharmacy);
  const Answer made = ask("POST", QStringLiteral("/api/products"), Json{{"name", "Napa typed twice"}, {"allow_duplicate", true}}, owner);
  ASSERT_EQ(made.status, 201) << made.body.dump();
  const QString mistake = QString::fromStdString(made.body["data"]["product"].value("id", std::string()));
  // The stock of a product is the sum over its batches. It has to be above zero, or the row below
  // that expects a refusal for stock would test nothing.
  qint64 stocked = 0;
  const Json books = standin.books(pharmacy);
  for (const Json &batch : books.at("batches")) {
    if (batch.value("product_id", std::string()) == "prd_000005") stocked += batch.value("stock_qty", qint64(0));
  }
  ASSERT_GT(stocked, 0);
  // The refusals on the mistaken product come before the row that removes it, so each meets a
  // product that is still there. The third row sends the owner's correct hash beside the manager's
  // id and is refused. The tokens are held by pointer to the variables above, which outlive the
  // table.
  const struct {
    QString product;
    const QString *token;
    const char *userId;
    std::string hash;
    const char *code;  // nullptr: removed
  } cases[] = {
      {mistake, &owner, "usr_demo-pharmacy_1", std::string(), "manager_pin_required"},
      {mistake, &owner, "usr_demo-pharmacy_1", pinHash("usr_demo-pharmacy_1", "0000"), "manager_pin_invalid"},
      {mistake, &owner, "usr_demo-pharmacy_3", pinHash("usr_demo-pharmacy_1", "1357"), "manager_pin_invalid"},
      {QStringLiteral("prd_000005"), &manager, "usr_demo-pharmacy_3", pinHash("usr_demo-pharmacy_3", "1470"), "product_has_stock"},
      {mistake, &owner, "usr_demo-pharmacy_1", pinHash("usr_demo-pharmacy_1", "1357"), nullptr},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.product.toStdString() + " " + c.userId);
    Json body{{"manager_user_id", c.userId}};
    // Without a hash the field is left out altogether, which is what the first row needs to be
    // asked for a PIN.
    if (!c.hash.empty()) body["manager_pin_hash"] = c.hash;
    const Answer answer = ask("DELETE", QStringLiteral("/api/products/") + c.product, body, *c.token);
    if (c.code) {
      EXPECT_EQ(codeOf(answer), c.code) << answer.body.dump();
    } else {
      EXPECT_EQ(answer.status, 200) << answer.body.dump();
    }
    if (c.code && std::string(c.code) == "product_has_stock") {
      EXPECT_EQ(answer.body["details"].value("stock_qty", qint64(-1)), stocked);
    }
  }
  // A removed product stays in the books as archived, so it must still be found; the check also
  // guards the dereference on the next line.
  ASSERT_TRUE(standin.product(pharmacy, mistake));
  EXPECT_EQ(standin.product(pharmacy, mistake)->value("status", std::string()), "archived") << "gone from the shop";
  EXPECT_NE(standin.product(pharmacy, QStringLiteral("prd_000005"))->value("status", std::string()), "archived")
      << "a refused removal leaves it";

  // A queued update is applied as sent: archiving a product on a device archives it online too.
  const Json update{{"device_id", "dev_1"},
                    {"records", {Json{{"local_id", "loc_upd_1"}, {"kind", "product.update"},
                                      {"payload", {{"product_id", "prd_000006"}, {"fields", {{"status", "archived"}}},
                                                   {"updated_by", "usr_demo-pharmacy_1"}}}}}}};
  const Answer pushed = ask("POST", QStringLiteral("/api/sync/push"), update, owner);
  ASSERT_EQ(pushed.status, 200) << pushed.body.dump();
  EXPECT_EQ(standin.product(pharmacy, QStringLiteral("prd_000006"))->value("status", std::string()), "archived");
  // The body carries no PIN, yet the answer is 404: an unknown product is reported as such before
  // a PIN is asked for.
  EXPECT_EQ(ask("DELETE", QStringLiteral("/api/products/prd_nowhere"), Json::object(), owner).status, 404);
  // A product's variant link is kept as sent.
  const Answer variant = ask("PATCH", QStringLiteral("/api/products/prd_000006"), Json{{"variant_group_id", "grp_napa"}, {"variant_label", "500 mg"}}, owner);
  ASSERT_EQ(variant.status, 200);
  EXPECT_EQ(variant.body["data"]["variant_group_id"], "grp_napa");
}

TEST_F(ApiStandinAccounts, TheCataloguesAreSearchedAndReadItemByItem) {
  const QString token = signIn("cashier@demo-supermarket.test", "cashier-pass-1");
  const Answer found = ask("GET", QStringLiteral("/api/grocery-catalog/search?q=pran&limit=12"), Json::object(), token);
  ASSERT_EQ(found.status, 200);
  // The size is asserted before the first item is read, so an empty result ends the test here
  // instead of reading past the list.
  ASSERT_EQ(found.body["data"]["items"].size(), 1u);
  const std::string id = found.body["data"]["items"][0]["id"];
  EXPECT_EQ(found.body["data"]["items"][0]["barcode"], "8941100600013");
  // The first path uses the id the search returned, so the row also shows that a found item can be
  // opened by that id.
  const struct {
    QString path;
    int status;
  } reads[] = {
      {QStringLiteral("/api/grocery-catalog/product/") + QString::fromStdString(id), 200},
      {QStringLiteral("/api/grocery-catalog/product/gc_nothing"), 404},
      {QStringLiteral("/api/catalog/product/cat_000001"), 200},
      {QStringLiteral("/api/catalog/specs/cat_000001"), 200},
      {QStringLiteral("/api/catalog/product/cat_999999"), 404},
      {QStringLiteral("/api/surgical-catalog/product/sc_1"), 404},
      {QStringLiteral("/api/catalog/image/napa.png"), 404},
  };
  for (const auto &read : reads) {
    EXPECT_EQ(ask("GET", read.path, Json::object(), token).status, read.status) << read.path.toStdString();
    // Without a token the paths that lead nowhere answer 401 as well, not 404, so the sign-in is
    // checked before the item is looked up.
    EXPECT_EQ(ask("GET", read.path).status, 401) << read.path.toStdString();
  }
  EXPECT_EQ(ask("GET", QStringLiteral("/api/catalog/product/cat_000001"), Json::object(), token).body["data"]["brand_name"], "Napa");
  EXPECT_TRUE(ask("GET", QStringLiteral("/api/surgical-catalog/search?q=gauze"), Json::object(), token).body["data"]["items"].empty());
}

TEST_F(ApiStandinAccounts, AReceiptIsMailedOnlyForASaleTheServerHolds) {
  const QString token = signIn("cashier@demo-pharmacy.test", "cashier-pass-1");
  // The sale is pushed under a local id, and the receipt is then asked for with that same id in
  // the path.
  const Json pushed{{"device_id", "dev_1"},
                    {"records", {Json{{"local_id", "loc_mail_1"}, {"kind", "sale.create"}, {"payload", {{"total_minor", 500}}}}}}};
  ASSERT_EQ(ask("POST", QStringLiteral("/api/sync/push"), pushed, token).status, 200);
  const struct {
    const char *sale;
    const char *email;
    int status;
  } cases[] = {{"loc_mail_1", "rahim@example.test", 200}, {"loc_mail_1", "not an address", 422}, {"sal_nowhere", "rahim@example.test", 404}};
  for (const auto &c : cases) {
    const QString path = QStringLiteral("/api/sales/") + QString::fromLatin1(c.sale) + QStringLiteral("/email-receipt");
    EXPECT_EQ(ask("POST", path, Json{{"email", c.email}}, token).status, c.status) << c.sale << " " << c.email;
  }
  // One mail from three requests: the bad address and the unknown sale sent nothing.
  ASSERT_EQ(mailsOf("receipt").size(), 1u);
  EXPECT_EQ(mailsOf("receipt")[0]["to"], "rahim@example.test");
}

TEST_F(ApiStandinAccounts, RepricingGivesAProductsUnitsInStockItsNewPriceOnce) {
  const QString gadgets = QString::fromLatin1(ApiStandin::kGadgets);
  const QString owner = signIn("owner@demo-gadgets.test", "owner-pass-1");
  // A product with units in stock, and how many.
  std::map<std::string, int> inStock;
  const Json before = standin.books(gadgets);
  for (const Json &unit : before["units"]) {
    if (unit.value("status", std::string()) == "in_stock") ++inStock[unit.value("product_id", std::string())];
  }
  ASSERT_FALSE(inStock.empty());
  // The map is sorted by product id, so the same product is picked on each run over the same
  // books. The binding is a copy and does not depend on the map.
  const auto [productId, count] = *inStock.begin();
  const QString product = QString::fromStdString(productId);
  // Changing the product's price does not touch its units: the call after it still finds all of
  // them to reprice. That count holds only while no unit in stock already has this price.
  ASSERT_EQ(ask("PATCH", QStringLiteral("/api/products/") + product, Json{{"selling_price_minor", 4321000}}, owner).status, 200);
  const Answer first = ask("POST", QStringLiteral("/api/products/") + product + QStringLiteral("/reprice-units"), Json::object(), owner);
  ASSERT_EQ(first.status, 200) << first.body.dump();
  EXPECT_EQ(first.body["data"]["repriced"], count);
  for (const Json &unit : before["units"]) {
    if (unit.value("product_id", std::string()) != productId || unit.value("status", std::string()) != "in_stock") continue;
    EXPECT_EQ(standin.unit(gadgets, QString::fromStdString(unit["id"]))->value("selling_price_minor", qint64(0)), 4321000);
  }
  // Units that already carry the product's price are not counted again, so a repeated call reports
  // 0.
  EXPECT_EQ(ask("POST", QStringLiteral("/api/products/") + product + QStringLiteral("/reprice-units"), Json::object(), owner).body["data"]["repriced"], 0);
  EXPECT_EQ(ask("POST", QStringLiteral("/api/products/prd_nowhere/reprice-units"), Json::object(), owner).status, 404);
}

TEST_F(ApiStandinAccounts, AProductsPhotosAreUploadedOrderedAndServedFromTheirLinks) {
  const QString owner = signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  // The form is built by hand because ask sends JSON bodies. The blank line separates the part's
  // headers from its bytes, the line break after the bytes belongs to the boundary and not to the
  // photo, and the last boundary ends in two dashes.
  const auto upload = [&](const QByteArray &type, const QByteArray &bytes) {
    const QByteArray boundary = "standin-photo-boundary";
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(standin.origin() + QStringLiteral("/api/products/prd_000007/image"));
    request.headers.set("Authorization", "Bearer " + owner.toUtf8());
    request.headers.set("Content-Type", "multipart/form-data; boundary=" + boundary);
    request.body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"photo\"\r\nContent-Type: " + type +
                   "\r\n\r\n" + bytes + "\r\n--" + boundary + "--\r\n";
    request.resendable = false;
    const HttpResult result = awaitTask(transport.send(std::move(request)));
    return result.isOk() ? Answer{result.value().status, Json::parse(result.value().body.toStdString(), nullptr, false)} : Answer{};
  };
  EXPECT_EQ(upload("text/plain", "not a photo").status, 415);
  // The text becomes a QByteArray up to its first zero byte, so the sample photos contain none.
  // The hex escapes end at the first character that is not a hex digit, here the P and, in the
  // next photo, the space.
  const Answer first = upload("image/png", "\x89PNG first");
  const Answer second = upload("image/jpeg", "\xff\xd8 second");
  ASSERT_EQ(first.status, 200) << first.body.dump();
  ASSERT_EQ(second.status, 200);
  const Json images = second.body["data"]["images"];
  // Two photos after three uploads: the refused text file did not enter the gallery.
  ASSERT_EQ(images.size(), 2u);
  // Each link serves its photo, as sent.
  const QString link = QString::fromStdString(images[1]["url"]);
  ASSERT_TRUE(link.startsWith(standin.origin()));
  // This request is built by hand too: the link is already a full address, and ask would parse the
  // answer as JSON and lose the raw bytes that are compared here.
  HttpRequest get;
  get.method = "GET";
  get.url = QUrl(link);
  get.headers.set("Authorization", "Bearer " + owner.toUtf8());
  const HttpResult photo = awaitTask(transport.send(std::move(get)));
  ASSERT_TRUE(photo.isOk());
  EXPECT_EQ(photo.value().body, QByteArray("\xff\xd8 second"));
  // The gallery put in another order, then one photo taken off; a key it does not hold is refused.
  const Json reversed{{"keys", {images[1]["key"], images[0]["key"]}}};
  EXPECT_EQ(ask("PATCH", QStringLiteral("/api/products/prd_000007/images"), reversed, owner).body["data"]["images"][0]["key"], images[1]["key"]);
  EXPECT_EQ(codeOf(ask("PATCH", QStringLiteral("/api/products/prd_000007/images"), Json{{"keys", {"img_nowhere"}}}, owner)), "unknown_image");
  // The keys sent are the whole gallery in its new order, so a key left out takes its photo off.
  // The keys come from the list read before the reordering and are still valid after it.
  const Answer kept = ask("PATCH", QStringLiteral("/api/products/prd_000007/images"), Json{{"keys", {images[0]["key"]}}}, owner);
  ASSERT_EQ(kept.body["data"]["images"].size(), 1u);
  // The detail is asked for separately to show that the change was kept and not just echoed in the
  // answer.
  const Answer detail = ask("GET", QStringLiteral("/api/products/prd_000007/detail"), Json::object(), owner);
  ASSERT_EQ(detail.body["data"]["images"].size(), 1u);
  EXPECT_EQ(detail.body["data"]["images"][0]["key"], images[0]["key"]);
}

TEST_F(ApiStandinAccounts, AProductsSocialShopListingIsReadAndSetOneByOne) {
  const QString owner = signIn("owner@demo-gadgets.test", "owner-pass-1");
  const QString channels = QStringLiteral("/api/meta-commerce/products/channels?ids=prd_000001,prd_000002,prd_nowhere");
  const Answer before = ask("GET", channels, Json::object(), owner);
  ASSERT_EQ(before.status, 200);
  // The whole object is compared, so the unknown product has to be absent and not listed with some
  // other value. The extra parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(before.body["data"]["channels"], (Json{{"prd_000001", "default"}, {"prd_000002", "default"}}));
  EXPECT_EQ(ask("PATCH", QStringLiteral("/api/meta-commerce/products/prd_000001/channel"), Json{{"meta_channel", "maybe"}}, owner).status, 422);
  EXPECT_EQ(ask("PATCH", QStringLiteral("/api/meta-commerce/products/prd_nowhere/channel"), Json{{"meta_channel", "exclude"}}, owner).status, 404);
  ASSERT_EQ(ask("PATCH", QStringLiteral("/api/meta-commerce/products/prd_000001/channel"), Json{{"meta_channel", "exclude"}}, owner).status, 200);
  // The listing is read again after the change: the product that was set has moved, and its
  // neighbour still has the default.
  EXPECT_EQ(ask("GET", channels, Json::object(), owner).body["data"]["channels"]["prd_000001"], "exclude");
  EXPECT_EQ(ask("GET", channels, Json::object(), owner).body["data"]["channels"]["prd_000002"], "default");
}

}  // namespace
}  // namespace tavro::test
