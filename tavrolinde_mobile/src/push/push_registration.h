// Push registration: connects this device to the platform's push service, so that the workspace's
// notifications arrive while the program is in the background and the bell's unread count is fetched again
// when a push message comes. The root view starts it once; the push settings card enables and disables it.
// The desktop has no push service (PushServiceUnsupported), so here registration ends at
// `unsupportedPlatform` and nothing is sent to the server.
#pragma once

#include "platform/push_service.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QMetaObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace tavro {

struct PushRegistrationState {
  PushAvailability availability = PushAvailability::unconfigured;
  PushPermission permission = PushPermission::notDetermined;
  // This device's token is registered with the server.
  bool registered = false;
  bool platformEnabled = false;

  bool operator==(const PushRegistrationState &) const = default;
};

// This platform's push service; PushServiceUnsupported on the desktop.
extern const Provider<std::shared_ptr<PushService>> pushServiceProvider;

class PushRegistrationController final : public StateNotifier<PushRegistrationState> {
 public:
  explicit PushRegistrationController(ProviderContainer &container);
  ~PushRegistrationController() override;

  // The first call registers; later calls (the root view's later builds) return at once. Never fails.
  QCoro::Task<void> start();
  // Prepares the service and asks for the permission; registers the token when allowed. Never fails;
  // answers the state as it then stands.
  QCoro::Task<PushRegistrationState> enableFromSettings();
  // Removes this device's registration from the server (when there is a token), then forgets the token.
  // A refusal leaves the state as it was. Never fails.
  QCoro::Task<void> disable();

  bool started() const { return started_; }

 private:
  QCoro::Task<void> run();
  QCoro::Task<void> registerToken(QString token);
  std::shared_ptr<PushService> service() const;
  void update(const std::function<void(PushRegistrationState &)> &change);

  ProviderContainerHandle container_;
  QMetaObject::Connection tokenRefreshes_;
  QMetaObject::Connection messages_;
  bool started_ = false;
};

// One controller for the run.
extern const StateNotifierProvider<PushRegistrationController> pushRegistrationProvider;

}  // namespace tavro
