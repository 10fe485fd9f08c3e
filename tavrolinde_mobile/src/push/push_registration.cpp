/*
 * Takes the push service through a fixed order (initialize, permission, token, registration),
 * stops at the first step that does not succeed, and publishes availability and permission as
 * notifier state on the way. start() does this once and also connects the service's signals;
 * enableFromSettings() repeats the steps on demand without connecting them, and disable() undoes
 * the registration. These three coroutines keep the controller alive while they wait and swallow
 * exceptions, so a caller learns the outcome from the state alone.
 */
#include "tavrolinde_mobile/src/push/push_registration.h"

#include "tavrolinde_mobile/src/net/push_client.h"
#include "tavrolinde_mobile/src/widgets/notification_bell.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

namespace {

// Provisional permission is enough to go on; any other value, notDetermined included, ends
// registration before a token is asked for.
bool pushAllowed(PushPermission permission) {
  return permission == PushPermission::granted || permission == PushPermission::provisional;
}

}  // namespace

const Provider<std::shared_ptr<PushService>> pushServiceProvider{
    QStringLiteral("pushServiceProvider"), [](Ref &) -> std::shared_ptr<PushService> {
      return std::make_shared<PushServiceUnsupported>();
    }};

PushRegistrationController::PushRegistrationController(ProviderContainer &container)
    : StateNotifier(PushRegistrationState{}), container_(container.handle()) {}

// Both slots are lambdas connected without a context object, so Qt would not drop them together
// with this controller.
PushRegistrationController::~PushRegistrationController() {
  QObject::disconnect(tokenRefreshes_);
  QObject::disconnect(messages_);
}

std::shared_ptr<PushService> PushRegistrationController::service() const {
  ProviderContainer *container = container_.get();
  return container ? container->read(pushServiceProvider) : nullptr;
}

// Copies the state as it is now, not as it was before an await, so a change to one field keeps
// what others wrote meanwhile. Once unmounted, the change is dropped.
void PushRegistrationController::update(const std::function<void(PushRegistrationState &)> &change) {
  if (!mounted()) return;
  PushRegistrationState next = state();
  change(next);
  setState(next);
}

QCoro::Task<void> PushRegistrationController::start() {
  if (started_) co_return;
  // Set first: a second call while this run waits does nothing, and a failed run is not tried again.
  started_ = true;
  // Held in the coroutine's frame so that `this` survives the waits inside run(), even if the last
  // outside owner lets go.
  const auto keep = keepAlive();
  try {
    co_await run();
  } catch (...) {
  }
}

QCoro::Task<void> PushRegistrationController::run() {
  const std::shared_ptr<PushService> push = service();
  if (!push) co_return;
  const PushAvailability availability = co_await push->initialize();
  update([availability](PushRegistrationState &s) { s.availability = availability; });
  // The wait may have outlasted the mounted state, hence the second check before anything is
  // connected.
  if (availability != PushAvailability::ready || !mounted()) co_return;
  if (!messages_) {
    // The slot captures the container's handle and not `this`: it needs nothing of the controller,
    // and does nothing once the container is gone.
    const ProviderContainerHandle handle = container_;
    messages_ = QObject::connect(push.get(), &PushService::messageReceived, [handle](const QVariantMap &) {
      try {
        if (ProviderContainer *container = handle.get()) container->invalidate(unreadNotificationsProvider);
      } catch (...) {
      }
    });
  }
  if (!tokenRefreshes_) {
    // A strong pointer here would let the service's connection keep the controller alive. The weak
    // one is tested before `this` is touched.
    const std::weak_ptr<const StateNotifierBase> weak = keepAlive();
    tokenRefreshes_ = QObject::connect(push.get(), &PushService::tokenRefreshed, [this, weak](const QString &token) {
      if (!weak.lock()) return;
      fireAndForget(registerToken(token), QStringLiteral("push token refresh"));
    });
  }
  PushPermission permission = co_await push->currentPermission();
  // Asks only when the user has not decided yet, so a start never repeats a question that was
  // already answered.
  if (permission == PushPermission::notDetermined) permission = co_await push->requestPermission();
  update([permission](PushRegistrationState &s) { s.permission = permission; });
  if (!pushAllowed(permission) || !mounted()) co_return;
  const std::optional<QString> token = co_await push->token();
  if (token && !token->isEmpty()) co_await registerToken(*token);
}

QCoro::Task<void> PushRegistrationController::registerToken(QString) {
  // Registering a token with the server is for a platform that has push; this one never gets a token, so
  // nothing is sent and `registered` stays false.
  co_return;
}

QCoro::Task<PushRegistrationState> PushRegistrationController::enableFromSettings() {
  const auto keep = keepAlive();
  try {
    const std::shared_ptr<PushService> push = service();
    if (!push) co_return state();
    const PushAvailability availability = co_await push->initialize();
    update([availability](PushRegistrationState &s) { s.availability = availability; });
    if (availability != PushAvailability::ready || !mounted()) co_return state();
    // Unlike run(), asks whatever the current permission is, since the call comes from the
    // settings.
    const PushPermission permission = co_await push->requestPermission();
    update([permission](PushRegistrationState &s) { s.permission = permission; });
    if (!pushAllowed(permission) || !mounted()) co_return state();
    const std::optional<QString> token = co_await push->token();
    if (token && !token->isEmpty()) co_await registerToken(*token);
  } catch (...) {
  }
  co_return state();
}

QCoro::Task<void> PushRegistrationController::disable() {
  const auto keep = keepAlive();
  try {
    const std::shared_ptr<PushService> push = service();
    if (!push) co_return;
    // The token is read first because the server needs it to find the registration. Without one
    // the server step is skipped and deleteToken() still runs.
    const std::optional<QString> token = co_await push->token();
    if (token && !token->isEmpty()) {
      ProviderContainer *container = container_.get();
      const std::shared_ptr<PushClient> client = container ? container->read(pushClientProvider) : nullptr;
      if (client) {
        const auto removed = co_await client->unregister(*token);
        // Leaving before deleteToken() keeps the token, so a later disable() can send the same
        // removal again.
        if (removed.isErr()) co_return;  // still registered as far as the server knows
      }
    }
    co_await push->deleteToken();
    update([](PushRegistrationState &s) { s.registered = false; });
  } catch (...) {
  }
}

const StateNotifierProvider<PushRegistrationController> pushRegistrationProvider{
    QStringLiteral("pushRegistrationProvider"),
    [](Ref &ref) { return std::make_shared<PushRegistrationController>(ref.container()); }};

}  // namespace tavro
