// The sign-in link and passkey controllers against a loopback server, a secure store in a temporary folder
// and the fake clock: the pending workspace written or forgotten on an accepted link, the resend time a
// minute after each accept, the human check leaving the state idle, failures told by their reason, and the
// passkey answers that send nothing.
#include "tavrolinde_mobile/src/net/magic_link_client.h"
#include "tavrolinde_mobile/src/state/client_providers.h"
#include "tavrolinde_mobile/src/state/sign_in_link_state.h"

#include "tests/tavrolinde_mobile/net/pre_login_test_support.h"

#include <QDateTime>

namespace tavro::test::api_client_support {
namespace sign_in_link_test {

using namespace std::chrono_literals;

class SignInLinkControllersTest : public PreLoginClientFixture {
 protected:
  // Adds the link client to the fixture's usual services. A null client stands for having no
  // workspace to send to.
  std::unique_ptr<ProviderContainer> containerWith(std::shared_ptr<MagicLinkClient> client) {
    std::vector<Override> overrides = services();
    overrides.push_back(overrideWithValue(magicLinkClientProvider, std::move(client)));
    return std::make_unique<ProviderContainer>(std::move(overrides));
  }
  // Reads the store directly, so a test sees what was really saved and not what the controller
  // reports.
  std::optional<QString> pending() { return run(store->read(QString::fromLatin1(kMagicPendingSlugKey))); }
};

TEST_F(SignInLinkControllersTest, AnAcceptedLinkKeepsItsWorkspaceAndOffersAResendAMinuteLater) {
  auto container = containerWith(std::make_shared<MagicLinkClient>(makeClient(), QStringLiteral("shop")));
  MagicLinkController &links = container->notifier(magicLinkControllerProvider);
  EXPECT_EQ(links.state(), MagicLinkState(MagicLinkIdle{}));
  // The odd 123 ms show that the resend time keeps its milliseconds: 1,780,000,000,123 + 60,000 =
  // 1,780,000,060,123.
  clock.setNow(QDateTime::fromMSecsSinceEpoch(1'780'000'000'123, Qt::UTC).addMSecs(0));
  server.enqueue("POST", "/api/auth/magic-link/request", okData(Json::object()));
  EXPECT_EQ(run(links.requestLink(QStringLiteral("owner@shop.example"), QStringLiteral("shop"))), MagicLinkRequestResult::accepted);
  EXPECT_EQ(pending(), QStringLiteral("shop"));
  EXPECT_EQ(run(links.readPendingSlug()), QStringLiteral("shop"));
  EXPECT_EQ(links.state(), MagicLinkState(MagicLinkSent{1'780'000'000'123 + 60'000}));

  // A resend ten seconds later moves the resend time with it; without a slug the pending one is forgotten.
  clock.advance(10s);
  server.enqueue("POST", "/api/auth/magic-link/request", okData(Json::object()));
  EXPECT_EQ(run(links.requestLink(QStringLiteral("owner@shop.example"), QString())), MagicLinkRequestResult::accepted);
  // The minute counts from the latest accepted request, so the resend time moves on by the same
  // ten seconds, to 1,780,000,070,123.
  EXPECT_EQ(links.state(), MagicLinkState(MagicLinkSent{1'780'000'010'123 + 60'000}));
  EXPECT_EQ(pending(), std::nullopt);
  // The resend has already removed the pending workspace, so one is written by hand to give
  // clearPendingSlug something to remove.
  awaitTask(store->write(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("other")));
  awaitTask(links.clearPendingSlug());
  EXPECT_EQ(run(links.readPendingSlug()), std::nullopt);
  EXPECT_EQ(server.request(0).bodyJson()["email"], "owner@shop.example");
}

TEST_F(SignInLinkControllersTest, AHumanCheckAFailureAndNoClientAreToldApart) {
  auto container = containerWith(std::make_shared<MagicLinkClient>(makeClient(), QStringLiteral("shop")));
  MagicLinkController &links = container->notifier(magicLinkControllerProvider);
  // Differs from the slug in the requests below, so a write by a request that was not accepted
  // would show.
  awaitTask(store->write(QString::fromLatin1(kMagicPendingSlugKey), QStringLiteral("kept")));
  server.enqueue("POST", "/api/auth/magic-link/request", errorCode(400, "turnstile_required"));
  EXPECT_EQ(run(links.requestLink(QStringLiteral("a@b.example"), QStringLiteral("shop"))), MagicLinkRequestResult::turnstileRequired);
  // Being asked for the human check is no failure: the state stays idle and only the return value
  // tells the caller to get a token.
  EXPECT_EQ(links.state(), MagicLinkState(MagicLinkIdle{}));
  server.enqueue("POST", "/api/auth/magic-link/request", errorCode(500, "server_error"));
  EXPECT_EQ(run(links.requestLink(QStringLiteral("a@b.example"), QStringLiteral("shop"), QStringLiteral("tt-1"))),
            MagicLinkRequestResult::failed);
  // A server error is shown under the same reason as a connection problem.
  EXPECT_EQ(links.state(), MagicLinkState(MagicLinkFailed{QStringLiteral("network")}));
  EXPECT_EQ(server.request(1).bodyJson()["turnstile_token"], "tt-1");
  EXPECT_EQ(pending(), QStringLiteral("kept")) << "only an accepted link changes the pending workspace";

  auto none = containerWith(nullptr);
  MagicLinkController &unbound = none->notifier(magicLinkControllerProvider);
  // Without a client the request fails before anything is sent, so the count below stays at the
  // two earlier requests.
  EXPECT_EQ(run(unbound.requestLink(QStringLiteral("a@b.example"))), MagicLinkRequestResult::failed);
  EXPECT_EQ(unbound.state(), MagicLinkState(MagicLinkFailed{QStringLiteral("no_workspace")}));
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(SignInLinkControllersTest, AnOpenedLinkIsRedeemedWithItsTokenAndThenTheCode) {
  auto container = containerWith(std::make_shared<MagicLinkClient>(makeClient(), QStringLiteral("shop")));
  MagicLinkController &links = container->notifier(magicLinkControllerProvider);
  server.enqueue("POST", "/api/auth/magic-link/consume", errorCode(401, "2fa_required"));
  // A 401 with this code means the link is good but a code is still needed, so it has its own kind
  // and is not reported as an error.
  EXPECT_EQ(run(links.consumeLink(QStringLiteral("tok-1"))).kind, MagicConsumeKind::twoFactorRequired);
  server.enqueue("POST", "/api/auth/magic-link/consume", okData(Json::object({{"access_token", "a-1"}})));
  // The same token is sent again, now together with the code.
  const MagicConsumeOutcome signedIn = run(links.consumeLink(QStringLiteral("tok-1"), QStringLiteral("123456")));
  ASSERT_EQ(signedIn.kind, MagicConsumeKind::success) << signedIn.message.toStdString();
  EXPECT_EQ(signedIn.data["access_token"], "a-1");
  ASSERT_EQ(server.requestCount(), 2);
  EXPECT_EQ(server.request(0).bodyJson()["token"], "tok-1");
  // The first attempt leaves the field out instead of sending it empty.
  EXPECT_FALSE(server.request(0).bodyJson().contains("totp"));
  EXPECT_EQ(server.request(1).bodyJson()["totp"], "123456");
  // The slug the client was built with goes out in the body; consumeLink is not given it.
  EXPECT_EQ(server.request(1).bodyJson()["virarozi"], "shop");

  auto none = containerWith(nullptr);
  EXPECT_EQ(run(none->notifier(magicLinkControllerProvider).consumeLink(QStringLiteral("tok-2"))).kind, MagicConsumeKind::error);
  EXPECT_EQ(server.requestCount(), 2);
}

TEST_F(SignInLinkControllersTest, PasskeysAreNotAvailableAndSendNothing) {
  auto container = containerWith(std::make_shared<MagicLinkClient>(makeClient(), QStringLiteral("shop")));
  const std::shared_ptr<PasskeyLoginController> passkeys = container->read(passkeyLoginControllerProvider);
  // The answer is the same with and without an email address.
  EXPECT_EQ(run(passkeys->signIn(QStringLiteral("owner@shop.example"))), (PasskeySignInResult{PasskeySignInStatus::unsupported, std::nullopt}));
  EXPECT_EQ(run(passkeys->signIn()), (PasskeySignInResult{PasskeySignInStatus::unsupported, std::nullopt}));
  // With no sign-in waiting for a code, submitting one is an error and not unsupported, so callers
  // can meet either status.
  EXPECT_EQ(run(passkeys->submitTotp()), (PasskeySignInResult{PasskeySignInStatus::error, std::nullopt}));
  EXPECT_FALSE(container->read(passkeyServiceProvider)->isSupported());
  EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace sign_in_link_test
}  // namespace tavro::test::api_client_support
