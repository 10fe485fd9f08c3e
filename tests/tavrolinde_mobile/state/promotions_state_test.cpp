// Promotions as the state changes them against a loopback server: nothing sent without a workspace, a new
// promotion starting active while a change keeps the status it was given, and a refusal raised as the
// client's exception.
#include "tavrolinde_mobile/src/state/promotions.h"
#include "tavrolinde_mobile/src/state/till_promotions.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace {

// Tokens are stored after the base fixture is set up and before a test makes its client. Each test
// then builds a container around the client it wants, and the state functions find that client
// through the container.
class PromotionsStateTest : public ApiClientFixture {
 protected:
  void SetUp() override {
    ApiClientFixture::SetUp();
    storeTokens(QStringLiteral("shop"), QStringLiteral("token"), std::nullopt);
  }
  std::unique_ptr<ProviderContainer> over(std::shared_ptr<ApiClient> api) {
    // The override replaces the client for everything read from this container. A null pointer
    // stands for having no workspace.
    return std::make_unique<ProviderContainer>(std::vector<Override>{overrideWithValue(apiClientProvider, std::move(api))});
  }
};

TEST_F(PromotionsStateTest, WithoutAWorkspaceNothingIsSent) {
  auto container = over(nullptr);
  EXPECT_FALSE(canManagePromotions(*container));
  EXPECT_FALSE(run(savePromotion(*container, std::nullopt, Json{{"name", "Eid"}})));
  EXPECT_FALSE(run(setPromotionStatus(*container, QStringLiteral("p1"), QStringLiteral("paused"))));
  EXPECT_FALSE(run(endPromotion(*container, QStringLiteral("p1"))));
  // The search answers with no value at all here, which a caller can tell apart from a search that
  // found nothing.
  EXPECT_FALSE(run(searchPromotionProducts(*container, QStringLiteral("napa"))).has_value());
  EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(PromotionsStateTest, ANewPromotionStartsActiveAndAChangeKeepsItsStatus) {
  server.route(QStringLiteral("POST"), QStringLiteral("/api/promotions"), okData(Json{{"id", "p9"}}));
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p1"), okData(Json{{"id", "p1"}}));
  auto container = over(makeClient());
  // The id decides the request: without one the promotion is posted as new, with one it is patched
  // at its own path.
  EXPECT_TRUE(run(savePromotion(*container, std::nullopt, Json{{"name", "Eid"}})));
  EXPECT_TRUE(run(savePromotion(*container, QStringLiteral("p1"), Json{{"name", "Eid 2"}})));
  EXPECT_TRUE(run(setPromotionStatus(*container, QStringLiteral("p1"), QStringLiteral("paused"))));

  const QList<LoopbackHttpRequest> created = server.requestsTo(QStringLiteral("POST"), QStringLiteral("/api/promotions"));
  ASSERT_EQ(created.size(), 1);
  // The default makes a missing field compare as an empty string, so the expectation fails with a
  // readable message.
  EXPECT_EQ(created[0].bodyJson().value("status", std::string()), "active");
  EXPECT_EQ(created[0].bodyJson().value("name", std::string()), "Eid");
  const QList<LoopbackHttpRequest> changed = server.requestsTo(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p1"));
  ASSERT_EQ(changed.size(), 2);
  // The requests are in the order sent: index 0 is the edit, index 1 the status change.
  EXPECT_FALSE(changed[0].bodyJson().contains("status")) << "an edit leaves the status as the server holds it";
  // The whole body is compared, so any extra field sent along with a status change fails here.
  EXPECT_EQ(changed[1].bodyJson(), (Json{{"status", "paused"}}));
}

// The till prices with the list it read; a promotion made, paused or ended here is in the next price it gives.
TEST_F(PromotionsStateTest, AChangeMadeHereReachesTheTillsList) {
  // The route below captures this by reference and reads it on each request, so assigning a new
  // array changes what the server answers next.
  Json running = Json::array();
  server.route(QStringLiteral("GET"), QStringLiteral("/api/promotions/active"),
               [&](const LoopbackHttpRequest &) { return okData(Json{{"promotions", running}}); });
  server.route(QStringLiteral("POST"), QStringLiteral("/api/promotions"), okData(Json{{"id", "p9"}}));
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p9"), okData(Json{{"id", "p9"}}));
  server.route(QStringLiteral("DELETE"), QStringLiteral("/api/promotions/p9"), okData(Json{{"id", "p9"}}));
  auto container = over(makeClient());
  // This first read leaves an empty list in the provider. Without a refresh after the save, the
  // next read would still give it.
  EXPECT_TRUE(run(container->future(activePromotionsProvider)).isEmpty());

  const Json tomatoWeek = {{"id", "p9"}, {"name", "Tomato week 10% off"}, {"discount_type", "percent"}, {"discount_value", 1000}};
  // The server's answer is changed before the save, so that a fetch set off by the save already
  // finds the new promotion.
  running = Json::array({tomatoWeek});
  EXPECT_TRUE(run(savePromotion(*container, std::nullopt, Json{{"name", "Tomato week 10% off"}})));
  const QList<PromotionRule> afterCreate = run(container->future(activePromotionsProvider));
  ASSERT_EQ(afterCreate.size(), 1);
  EXPECT_EQ(afterCreate[0].name, QStringLiteral("Tomato week 10% off"));

  running = Json::array();
  EXPECT_TRUE(run(setPromotionStatus(*container, QStringLiteral("p9"), QStringLiteral("paused"))));
  EXPECT_TRUE(run(container->future(activePromotionsProvider)).isEmpty());
  running = Json::array({tomatoWeek});
  // A status given in the edit's own fields is passed through; here it resumes the paused
  // promotion, and the till's list must follow an edit too.
  EXPECT_TRUE(run(savePromotion(*container, QStringLiteral("p9"), Json{{"status", "active"}})));
  EXPECT_EQ(run(container->future(activePromotionsProvider)).size(), 1);
  running = Json::array();
  EXPECT_TRUE(run(endPromotion(*container, QStringLiteral("p9"))));
  EXPECT_TRUE(run(container->future(activePromotionsProvider)).isEmpty());
  // One fetch for the first read and one after each of the four changes: create, pause, resume and
  // end. Fewer would mean a stale list was served, more that something fetched without need.
  EXPECT_EQ(server.requestsTo(QStringLiteral("GET"), QStringLiteral("/api/promotions/active")).size(), 5);
}

TEST_F(PromotionsStateTest, ARefusalIsRaised) {
  server.route(QStringLiteral("PATCH"), QStringLiteral("/api/promotions/p1"), errorCode(409, "ended", "Ended already"));
  auto container = over(makeClient());
  // A refusal by the server is an exception, whereas a missing workspace is a plain false. Callers
  // have to handle both.
  EXPECT_THROW(run(setPromotionStatus(*container, QStringLiteral("p1"), QStringLiteral("active"))), PromotionsApiException);
}

}  // namespace
}  // namespace tavro::test::api_client_support
