// The stand-in's website paths through the program's own transport: the seeded hostnames, adding one up to
// the limit, a check that becomes live on the second try, a removal, and the theme a queued apply sets only
// under the manager's own PIN.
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

class ApiStandinWebsiteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
    const ApiResult answer =
        call("POST", QStringLiteral("/api/auth/login"), Json{{"email", "owner@demo-pharmacy.test"}, {"password", "owner-pass-1"}, {"totp", "246810"}});
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
    userId = call("GET", QStringLiteral("/api/auth/me")).value().value("id", "");
  }
  // The token is still empty during the login, and standinRequest then sends no Authorization
  // header. The calls after it are signed in without further care.
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(awaitTask(transport.send(standinRequest(*standin, method, path, body, token))));
  }
  // Gives "<hostname> <status>" in the stored order, so one comparison covers names, states and
  // order. A refused request gives an empty list.
  QStringList hosts() {
    QStringList names;
    const ApiResult listed = call("GET", QStringLiteral("/api/tenants/me/hostnames"));
    if (listed.isOk()) {
      for (const Json &item : listed.value()["items"]) names << QString::fromStdString(item.value("hostname", "") + " " + item.value("ssl_status", ""));
    }
    return names;
  }
  std::string themeId() { return call("GET", QStringLiteral("/api/tenants/me")).value().value("theme_id", ""); }
  // Asserts only that the push was answered, which holds for a wrong PIN too. Whether the theme
  // was taken must be read back through themeId().
  void pushTheme(const char *localId, const char *theme, const std::string &pin) {
    const std::string hash = QCryptographicHash::hash(QByteArray::fromStdString(userId + ":" + pin), QCryptographicHash::Sha256).toHex().toStdString();
    Json record{{"local_id", localId}, {"kind", "theme.apply"},
                {"payload", {{"theme_id", theme}, {"manager_pin_hash", hash}, {"applied_by", userId}, {"manager_user_id", userId}}}};
    ASSERT_TRUE(call("POST", QStringLiteral("/api/sync/push"), Json{{"device_id", "dev_1"}, {"records", Json::array({record})}}).isOk());
  }

  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
  std::string userId;
};

TEST_F(ApiStandinWebsiteTest, HostnamesAreAddedUpToTheLimitCheckedAndRemoved) {
  EXPECT_EQ(hosts(), (QStringList{QStringLiteral("www.shantipharmacy.com active"), QStringLiteral("shop.shantipharmacy.com.bd pending_validation")}));
  const ApiResult full = call("POST", QStringLiteral("/api/tenants/me/hostnames"), Json{{"hostname", "third.example.com"}});
  ASSERT_TRUE(full.isErr());
  EXPECT_EQ(full.error().code(), QStringLiteral("domain_limit_reached"));

  // Frees one place. The malformed name after it is then refused for its form alone, with room
  // still left for a good one.
  ASSERT_TRUE(call("DELETE", QStringLiteral("/api/tenants/me/hostnames/www.shantipharmacy.com")).isOk());
  const ApiResult bad = call("POST", QStringLiteral("/api/tenants/me/hostnames"), Json{{"hostname", "Not A Host"}});
  ASSERT_TRUE(bad.isErr());
  EXPECT_EQ(bad.error().code(), QStringLiteral("invalid_hostname"));
  ASSERT_TRUE(call("POST", QStringLiteral("/api/tenants/me/hostnames"), Json{{"hostname", "third.example.com"}}).isOk());
  // Leaves third.example.com as the only entry, so the refusal that follows comes from the
  // duplicate with the list below its limit.
  ASSERT_TRUE(call("DELETE", QStringLiteral("/api/tenants/me/hostnames/shop.shantipharmacy.com.bd")).isOk());
  EXPECT_EQ(call("POST", QStringLiteral("/api/tenants/me/hostnames"), Json{{"hostname", "third.example.com"}}).error().code(),
            QStringLiteral("hostname_taken"));

  const QString verify = QStringLiteral("/api/tenants/me/hostnames/third.example.com/verify");
  const ApiResult first = call("POST", verify);
  ASSERT_TRUE(first.isOk());
  EXPECT_EQ(first.value()["ssl_status"], "pending_validation");
  EXPECT_EQ(first.value()["proof_pending"], true);
  EXPECT_TRUE(first.value()["validation"]["ownership_verification"].is_object());
  EXPECT_EQ(call("POST", verify).value()["ssl_status"], "active");
  // Reads the list again to show that the new status was stored and not merely reported by the
  // check.
  EXPECT_TRUE(hosts().contains(QStringLiteral("third.example.com active")));
  const ApiResult gone = call("POST", QStringLiteral("/api/tenants/me/hostnames/nowhere.example.com/verify"));
  ASSERT_TRUE(gone.isErr());
  EXPECT_EQ(gone.error().code(), QStringLiteral("hostname_not_found"));
}

TEST_F(ApiStandinWebsiteTest, AQueuedThemeApplySetsTheThemeOnlyUnderTheOwnersOwnPin) {
  // Taken before any push, so the wrong PIN is measured against whatever theme the workspace
  // starts with.
  const std::string before = themeId();
  pushTheme("loc_t1", "modern", "0000");
  EXPECT_EQ(themeId(), before) << "a wrong PIN changes nothing";
  // Same theme and user as before with a new local id, so the PIN is the difference that lets it
  // through.
  pushTheme("loc_t2", "modern", "1357");
  EXPECT_EQ(themeId(), "modern");
  // The site configuration's "theme_preset" is written and read on its own path, apart from the
  // "theme_id" set by the push.
  ASSERT_TRUE(call("POST", QStringLiteral("/api/site-config"), Json{{"theme_preset", "royal-blue"}}).isOk());
  EXPECT_EQ(call("GET", QStringLiteral("/api/site-config")).value()["theme_preset"], "royal-blue");
}

}  // namespace
}  // namespace tavro::test
