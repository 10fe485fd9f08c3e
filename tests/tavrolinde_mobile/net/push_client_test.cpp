// Removing this device's push registration: the count the server gives, and its refusals.
#include "tavrolinde_mobile/src/net/push_client.h"

#include "tests/tavrolinde_mobile/net/pre_login_test_support.h"

namespace tavro::test::api_client_support {
namespace push_client_test {

using Response = LoopbackHttpResponse;

// Checks when the push client exists and how it removes a registration. The provider gives null
// until a workspace is active. After that, unregister turns the server's answer into a count or a
// typed error, which a table of answers covers one call at a time, and the first request is then
// examined for its body and bearer token.
class PushClientTest : public PreLoginClientFixture {};

TEST_F(PushClientTest, OnlyASignedInWorkspaceHasOne) {
  ProviderContainer container(services());
  EXPECT_EQ(container.read(pushClientProvider), nullptr);
  activateWorkspace(container, Workspace{QStringLiteral("shop"), server.origin()});
  EXPECT_NE(container.read(pushClientProvider), nullptr);
}

TEST_F(PushClientTest, UnregisterCountsRemovalsAndMapsRefusals) {
  // Stored before the first call, because that request is expected to carry b-1.
  storeTokens("shop", "b-1", std::nullopt);
  const PushClient client(makeClient());
  struct Case {
    const char *name;
    Response response;
    // No value marks a row that has to fail; the error name is then what gets checked.
    std::optional<qint64> removed;
    const char *error;
  };
  // The count is read leniently: 2, the text "2" and 2.9 each give 2, the last by cutting the
  // fraction. A missing or unreadable count is 0 and still a success.
  const Case cases[] = {
      {"number", okData(Json::parse(R"({"removed":2})")), 2, ""},
      {"text", okData(Json::parse(R"({"removed":"2"})")), 2, ""},
      {"real", okData(Json::parse(R"({"removed":2.9})")), 2, ""},
      {"absent", okData(Json::object()), 0, ""},
      {"not a number", okData(Json::parse(R"({"removed":"two"})")), 0, ""},
      {"signed out", Response::text(401, "no"), std::nullopt, "PushUnauthorizedError"},
      {"refused", errorCode(400, "bad_token", "Unknown token"), std::nullopt, "PushRequestError"},
  };
  for (const Case &c : cases) {
    server.enqueue("DELETE", "/api/notifications/push/register", c.response);
    const auto result = run(client.unregister(QStringLiteral("fcm-token-1")));
    if (c.removed) {
      ASSERT_TRUE(result.isOk()) << c.name;
      EXPECT_EQ(result.value(), *c.removed) << c.name;
    } else {
      ASSERT_TRUE(result.isErr()) << c.name;
      EXPECT_EQ(result.error().typeName(), QString::fromUtf8(c.error)) << c.name;
    }
  }
  const LoopbackHttpRequest &sent = server.request(0);
  EXPECT_EQ(sent.method, QStringLiteral("DELETE"));
  EXPECT_EQ(sent.bodyJson(), Json::parse(R"({"token":"fcm-token-1"})"));
  EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer b-1"));
  // The table compares only the type of an error, so this call checks that the server's message is
  // carried too.
  server.enqueue("DELETE", "/api/notifications/push/register", errorCode(400, "bad_token", "Unknown token"));
  EXPECT_EQ(run(client.unregister(QStringLiteral("y"))).error(),
            (PushClientError{PushClientErrorKind::request, QStringLiteral("Unknown token")}));
}

}  // namespace push_client_test
}  // namespace tavro::test::api_client_support
