// The stand-in's Data & privacy paths through the program's own transport, envelope reader and data export
// state: the manifest's counts match the files, and the deletion asks for the owner's own password once.
#include "tests/support/api_standin/api_standin.h"
#include "tests/support/api_standin/standin_request.h"

#include "tavrolinde_mobile/src/net/api_envelope.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/state/data_export.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tavro::test {
namespace {

using Json = ApiStandin::Json;

class ApiStandinExportsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    standin = std::make_unique<ApiStandin>(ApiStandin::Options{dir.path()});
    ASSERT_TRUE(standin->isListening());
  }
  void signIn(const char *email, const char *password, const char *totp) {
    // Cleared first, so the login goes out without the token of an earlier sign-in.
    token.clear();
    Json body{{"email", email}, {"password", password}};
    if (totp) body["totp"] = totp;
    const ApiResult answer = call("POST", QStringLiteral("/api/auth/login"), body);
    // A failed assertion leaves signIn but not the test that called it, which then goes on with an
    // empty token.
    ASSERT_TRUE(answer.isOk());
    token = QString::fromStdString(answer.value().value("token", ""));
  }
  HttpResult raw(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return awaitTask(transport.send(standinRequest(*standin, method, path, body, token)));
  }
  ApiResult call(const char *method, const QString &path, const std::optional<Json> &body = std::nullopt) {
    return readHttpResult(raw(method, path, body));
  }

  // Declared before standin, so the server is destroyed before its directory is removed.
  QTemporaryDir dir;
  std::unique_ptr<ApiStandin> standin;
  HttpTransport transport;
  QString token;
};

TEST_F(ApiStandinExportsTest, TheManifestCountsTheRowsEachFileHolds) {
  signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  const ApiResult answer = call("GET", QStringLiteral("/api/exports/data/manifest"));
  ASSERT_TRUE(answer.isOk());
  const ExportManifest manifest = parseExportManifest(answer.value());
  ASSERT_GE(manifest.entities.size(), 6);
  bool someRows = false;
  for (const ExportEntity &entity : manifest.entities) {
    ASSERT_TRUE(entity.downloadUrl.startsWith(QLatin1Char('/'))) << entity.entity.toStdString();
    const HttpResult file = raw("GET", entity.downloadUrl);
    ASSERT_TRUE(file.isOk()) << entity.entity.toStdString();
    EXPECT_EQ(file.value().status, 200) << entity.entity.toStdString();
    // The mark, the header, then one line per row.
    EXPECT_TRUE(file.value().body.startsWith("\xEF\xBB\xBF")) << entity.entity.toStdString();
    // The last line has no line break after it, hence the + 1: a header and 3 rows hold 3 breaks,
    // make 4 lines and must match a rowCount of 3.
    const qint64 lines = entity.rowCount == 0 ? 0 : file.value().body.count("\r\n") + 1;
    EXPECT_EQ(lines == 0 ? 0 : lines - 1, entity.rowCount) << entity.entity.toStdString();
    someRows |= entity.rowCount > 0;
  }
  // Without this, a manifest of nothing but zero counts would pass the loop.
  EXPECT_TRUE(someRows);
}

TEST_F(ApiStandinExportsTest, StaffMayNotExportNorDelete) {
  signIn("cashier@demo-pharmacy.test", "cashier-pass-1", nullptr);
  const ApiResult manifest = call("GET", QStringLiteral("/api/exports/data/manifest"));
  ASSERT_TRUE(manifest.isErr());
  EXPECT_EQ(manifest.error().code().value_or(QString()), QStringLiteral("forbidden"));
  // The cashier's own correct password, so the refusal comes from the role and not from a wrong
  // password.
  const Json body{{"password", "cashier-pass-1"}};
  const ApiResult deletion = call("POST", QStringLiteral("/api/tenants/me/self-delete"), body);
  ASSERT_TRUE(deletion.isErr());
  EXPECT_EQ(deletion.error().code().value_or(QString()), QStringLiteral("forbidden"));
}

TEST_F(ApiStandinExportsTest, TheDeletionTakesTheOwnersPasswordOnce) {
  signIn("owner@demo-pharmacy.test", "owner-pass-1", "246810");
  const auto selfDelete = [&](const char *password) {
    const Json body{{"password", password}};
    return call("POST", QStringLiteral("/api/tenants/me/self-delete"), body);
  };
  // The leading space shows that the password is compared untrimmed. The refused attempt must also
  // leave the shop as it was, or the next call could not succeed.
  const ApiResult wrong = selfDelete(" owner-pass-1");
  ASSERT_TRUE(wrong.isErr());
  EXPECT_EQ(wrong.error().code().value_or(QString()), QStringLiteral("invalid_password"));
  EXPECT_TRUE(selfDelete("owner-pass-1").isOk());
  // The same token still gets as far as the deletion, which answers with its own code and not with
  // a session error.
  const ApiResult again = selfDelete("owner-pass-1");
  ASSERT_TRUE(again.isErr());
  EXPECT_EQ(again.error().code().value_or(QString()), QStringLiteral("already_archived"));
}

}  // namespace
}  // namespace tavro::test
