// Push registration on this build's unsupported push service, and on a fake one that is ready, hands out a
// token and delivers messages, against a loopback server for the unregistration.
#include "tavrolinde_mobile/src/push/push_registration.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/widgets/notification_bell.h"
#include "tests/tavrolinde_mobile/net/api_client_test_support.h"

namespace tavro::test::api_client_support {
namespace push_registration_test {

// Answers every call at once from its public fields and counts the calls that a test wants to
// limit. Tests set the fields before the controller runs and read the counters afterwards. The
// class has Q_OBJECT inside a .cpp file, which is why the .moc file is included at the end.
class FakePushService final : public PushService {
  Q_OBJECT
 public:
  PushAvailability availability = PushAvailability::ready;
  PushPermission permission = PushPermission::notDetermined;
  // What the user will reply when asked, kept apart from permission, which is what
  // currentPermission reports until then.
  PushPermission answer = PushPermission::granted;
  std::optional<QString> deviceToken = QStringLiteral("tok-1");
  int initializeCalls = 0;
  int requestCalls = 0;
  int deleteCalls = 0;

  QCoro::Task<PushAvailability> initialize() override {
    ++initializeCalls;
    co_return availability;
  }
  QCoro::Task<PushPermission> currentPermission() override { co_return permission; }
  QCoro::Task<PushPermission> requestPermission() override {
    ++requestCalls;
    // The reply becomes the current permission, so a later currentPermission call agrees with it.
    permission = answer;
    co_return answer;
  }
  QCoro::Task<std::optional<QString>> token() override { co_return deviceToken; }
  QCoro::Task<void> deleteToken() override {
    ++deleteCalls;
    // Once deleted, token() returns nothing, which is how a second disable finds that there is
    // nothing to unregister.
    deviceToken.reset();
    co_return;
  }
  void deliver(const QVariantMap &message) { emit messageReceived(message); }
};

class PushRegistrationTest : public ApiClientFixture {
 protected:
  // Builds a container on the fixture's timers and server. A null push service leaves the build's
  // own provider in place, and signedIn = false gives a null API client. The unread count is
  // replaced by a counter that captures this fixture, so the container must not outlive it.
  std::unique_ptr<ProviderContainer> open(std::shared_ptr<PushService> push, bool signedIn = true) {
    std::vector<Override> overrides{overrideWithValue(timerFactoryProvider, static_cast<TimerFactory *>(&timers)),
                                    overrideWithValue(apiClientProvider, signedIn ? makeClient() : std::shared_ptr<ApiClient>()),
                                    overrideWith(unreadNotificationsProvider, [this](Ref) -> QCoro::Task<UnreadCount> {
                                      ++unreadFetches;
                                      co_return UnreadCount{};
                                    })};
    // A test passes a copy of its shared pointer and keeps its own, so the fake's counters stay
    // readable while the container holds the service.
    if (push) overrides.push_back(overrideWithValue(pushServiceProvider, std::move(push)));
    return std::make_unique<ProviderContainer>(std::move(overrides));
  }
  // Picks the unregister calls out of all requests the loopback server has received. The server
  // belongs to the fixture, so calls from several containers in one test add up.
  QList<LoopbackHttpRequest> unregisters() const {
    QList<LoopbackHttpRequest> found;
    for (const LoopbackHttpRequest &request : server.requests()) {
      if (request.method == QLatin1String("DELETE") && request.path == QLatin1String("/api/notifications/push/register")) found.append(request);
    }
    return found;
  }
  int unreadFetches = 0;
};

const PushRegistrationState kUnsupported{PushAvailability::unsupportedPlatform, PushPermission::notDetermined, false, false};

TEST_F(PushRegistrationTest, OnThisBuildStartEndsUnsupportedAndLaterStartsCallNothing) {
  auto c = open(nullptr);
  EXPECT_TRUE(dynamic_cast<PushServiceUnsupported *>(c->read(pushServiceProvider).get()));
  PushRegistrationController &push = c->notifier(pushRegistrationProvider);
  // Creating the controller does nothing by itself: until start runs, the state is the default
  // one.
  EXPECT_EQ(c->read(pushRegistrationProvider), PushRegistrationState{});
  awaitTask(push.start());
  EXPECT_EQ(c->read(pushRegistrationProvider), kUnsupported);
  EXPECT_EQ(awaitTask(push.enableFromSettings()), kUnsupported);
  awaitTask(push.disable());
  EXPECT_EQ(c->read(pushRegistrationProvider), kUnsupported);
  EXPECT_TRUE(server.requests().isEmpty());

  auto counting = std::make_shared<FakePushService>();
  counting->availability = PushAvailability::unsupportedPlatform;
  auto again = open(counting);
  PushRegistrationController &second = again->notifier(pushRegistrationProvider);
  awaitTask(second.start());
  awaitTask(second.start());
  awaitTask(second.start());
  // The unsupported answer is remembered, so the second and third start do not ask the service
  // again.
  EXPECT_EQ(counting->initializeCalls, 1);
  EXPECT_EQ(counting->requestCalls, 0);
  EXPECT_EQ(again->read(pushRegistrationProvider), kUnsupported);
}

TEST_F(PushRegistrationTest, AReadyServiceAsksForPermissionAndAMessageRefetchesTheUnreadCount) {
  auto fake = std::make_shared<FakePushService>();
  auto c = open(fake);
  // The subscription keeps the unread count in use, as the bell would, so that a refetch caused by
  // a message can be seen.
  ProviderSubscription bell = c->listen(unreadNotificationsProvider, [](const auto &, const auto &) {});
  // The condition is never true, so the event loop simply runs until the time is up. This lets the
  // first fetch finish before the counter is noted; otherwise it could pass for the one caused by
  // the message.
  processEventsUntil([] { return false; }, 20);
  const int before = unreadFetches;
  awaitTask(c->notifier(pushRegistrationProvider).start());
  EXPECT_EQ(fake->requestCalls, 1) << "not determined yet: asked";
  // The last two flags stay false even though permission was granted and a token exists.
  EXPECT_EQ(c->read(pushRegistrationProvider),
            (PushRegistrationState{PushAvailability::ready, PushPermission::granted, false, false}));
  fake->deliver({{QStringLiteral("kind"), QStringLiteral("low_stock")}});
  ASSERT_TRUE(processEventsUntil([&] { return unreadFetches > before; }));
  EXPECT_TRUE(server.requests().isEmpty()) << "registering a token sends nothing on this build";

  // Already decided: not asked again.
  auto decided = std::make_shared<FakePushService>();
  decided->permission = PushPermission::denied;
  auto d = open(decided);
  awaitTask(d->notifier(pushRegistrationProvider).start());
  EXPECT_EQ(decided->requestCalls, 0);
  EXPECT_EQ(d->read(pushRegistrationProvider).permission, PushPermission::denied);
}

TEST_F(PushRegistrationTest, DisableUnregistersTheTokenAndARefusalKeepsItRegistered) {
  auto fake = std::make_shared<FakePushService>();
  auto c = open(fake);
  PushRegistrationController &push = c->notifier(pushRegistrationProvider);

  // The answer must be queued before disable runs, because the request is made during that call.
  server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/notifications/push/register"), errorCode(403, "forbidden", "No"));
  // The controller is passed as a parameter, not captured. A coroutine keeps its parameters in its
  // own frame, whereas captures belong to the lambda object and can be gone when the coroutine
  // resumes.
  run([](PushRegistrationController &controller) -> QCoro::Task<bool> {
    co_await controller.disable();
    co_return true;
  }(push));
  // This has to be an ASSERT, since first() on an empty list below would be invalid.
  ASSERT_EQ(unregisters().size(), 1);
  EXPECT_EQ(unregisters().first().bodyJson(), (Json{{"token", "tok-1"}}));
  EXPECT_EQ(fake->deleteCalls, 0) << "the server still has it: the token is kept";

  // Accepted: the token is forgotten too.
  auto accepted = std::make_shared<FakePushService>();
  auto a = open(accepted);
  PushRegistrationController &second = a->notifier(pushRegistrationProvider);
  server.enqueue(QStringLiteral("DELETE"), QStringLiteral("/api/notifications/push/register"), okData(Json{{"removed", 1}}));
  run([](PushRegistrationController &controller) -> QCoro::Task<bool> {
    co_await controller.disable();
    co_return true;
  }(second));
  // Two in total: the refused call of the first container and the accepted one of this container.
  EXPECT_EQ(unregisters().size(), 2);
  EXPECT_EQ(accepted->deleteCalls, 1);
  EXPECT_FALSE(a->read(pushRegistrationProvider).registered);

  // No token now: nothing is sent.
  awaitTask(second.disable());
  EXPECT_EQ(unregisters().size(), 2);
  EXPECT_FALSE(a->read(pushRegistrationProvider).registered);
}

TEST_F(PushRegistrationTest, EnableAsksAndAControllerDisposedBeforeAnyRunIsQuiet) {
  auto fake = std::make_shared<FakePushService>();
  // Provisional is neither granted nor denied and must reach the state unchanged, not be folded
  // into granted.
  fake->answer = PushPermission::provisional;
  auto c = open(fake);
  const PushRegistrationState enabled = awaitTask(c->notifier(pushRegistrationProvider).enableFromSettings());
  EXPECT_EQ(enabled, (PushRegistrationState{PushAvailability::ready, PushPermission::provisional, false, false}));
  EXPECT_EQ(fake->requestCalls, 1);
  fake->deliver({});
  // That nothing happens can only be shown by waiting: the loop runs out its time and reports that
  // the condition was not met. After start, the same kind of message leads to a refetch.
  EXPECT_FALSE(processEventsUntil([&] { return unreadFetches > 0; }, 20)) << "enabling makes no subscription";
  EXPECT_EQ(unreadFetches, 0) << "enabling makes no subscription";

  auto quiet = open(std::make_shared<FakePushService>());
  // Creates the controller without starting it, so its teardown runs with no service initialized
  // and no message subscription made.
  quiet->notifier(pushRegistrationProvider);
  EXPECT_NO_THROW(quiet.reset());
}

}  // namespace push_registration_test
}  // namespace tavro::test::api_client_support

#include "push_registration_test.moc"
