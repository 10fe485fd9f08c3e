// Which credentials a push of the outbox uses. A counter paired with a workspace holds its own device token
// and device id for it and pushes with them and the device fingerprint; otherwise the signed-in operator's
// token goes. The manager renews the device token before it runs out, reacts to the server refusing the
// device, and publishes a binding status per workspace for the banner and the pairing screen.
#pragma once

#include "platform/secure_store.h"
#include "tavrolinde_mobile/src/net/http_transport.h"
#include "tavrolinde_mobile/src/state/device_binding_status.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QMap>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tavro {

// The error code of a refusal body: a non-empty text "error", else a non-empty text "error"."code", else
// "unknown" (also for no body or one that is not an object).
QString deviceErrorCodeOf(const std::optional<Json> &body);

// No device credentials: push with the operator's token and the installation's device id.
struct DeviceRunNone {
  bool operator==(const DeviceRunNone &) const = default;
};
// Push nothing (revoked, or the server wants the device approved again).
struct DeviceRunBlocked {
  DeviceBindingStatus status = DeviceBindingStatus::revoked;
  bool operator==(const DeviceRunBlocked &) const = default;
};
// Push with the device token, its id and the fingerprint header.
struct DeviceRunDevice {
  QString token;
  QString deviceId;
  QString fingerprint;
  bool operator==(const DeviceRunDevice &) const = default;
};
// Push with the operator's token and the bound device id.
struct DeviceRunOperatorFallback {
  QString deviceId;
  bool operator==(const DeviceRunOperatorFallback &) const = default;
};
using DeviceRunResolution = std::variant<DeviceRunNone, DeviceRunBlocked, DeviceRunDevice, DeviceRunOperatorFallback>;

class DeviceBindingManager {
 public:
  using FingerprintSource = std::function<QCoro::Task<QString>()>;
  using VersionSource = std::function<QCoro::Task<std::optional<QString>>()>;
  using OsFamilySource = std::function<QString()>;
  using StatusCallback = std::function<void(const QString &slug, DeviceBindingStatus status)>;

  struct Config {
    std::shared_ptr<SecureStore> store;
    FingerprintSource fingerprint;
    // Sends the renewal; tests give one on fake timers. Defaults to a transport on the system timers.
    std::shared_ptr<HttpTransport> transport;
    OsFamilySource osFamily;
    VersionSource appVersion;
    StatusCallback onStatus;
    const Clock *clock = &systemClock();
  };

  explicit DeviceBindingManager(Config config);

  // Decides the credentials of one push to `origin` for `slug`; renews the device token first when it has
  // fewer than 3 days left or the binding is stale. Store errors pass on.
  QCoro::Task<DeviceRunResolution> resolveForRun(QString origin, QString slug);
  // A device push was refused (401/403) with `code`.
  QCoro::Task<void> handlePushAuthFailure(QString code, QString slug);
  // A device push was accepted.
  QCoro::Task<void> notePushSuccess(QString slug);
  QCoro::Task<DeviceBindingStatus> readStatus(QString slug);

  enum class RenewOutcome { ok, revoked, repairRequired, failed };
  struct RenewResult {
    RenewOutcome outcome = RenewOutcome::failed;
    QString token;
  };

 private:
  QCoro::Task<RenewResult> renew(QString origin, QString fingerprint, QString token);
  QCoro::Task<void> setStatus(QString slug, DeviceBindingStatus status);
  void notifyStatus(const QString &slug, DeviceBindingStatus status);
  QCoro::Task<void> forgetCredentials(QString slug);

  Config config_;
};

// The one manager, over the secure store, the device fingerprint and the build's version.
extern const Provider<std::shared_ptr<DeviceBindingManager>> deviceBindingManagerProvider;

}  // namespace tavro
