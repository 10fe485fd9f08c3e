// The platform's push-notification service: it prepares itself, asks for the user's permission where the
// platform has one, hands out the device's push token, and reports new tokens and incoming messages. The
// desktop has no push service; PushServiceUnsupported says so and delivers nothing.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

enum class PushAvailability {
  unconfigured,         // nothing asked yet, or the build has no push configuration
  ready,                // a push service is available and prepared
  unsupportedPlatform,  // the platform has no push service
};

enum class PushPermission { notDetermined, granted, provisional, denied, notApplicable };

class PushService : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual QCoro::Task<PushAvailability> initialize() = 0;
  virtual QCoro::Task<PushPermission> currentPermission() = 0;
  // Asks the user where the platform can.
  virtual QCoro::Task<PushPermission> requestPermission() = 0;
  virtual QCoro::Task<std::optional<QString>> token() = 0;
  // Forgets the device's token at the push service.
  virtual QCoro::Task<void> deleteToken() = 0;

 signals:
  // Delivered on a later turn of the event loop.
  void tokenRefreshed(const QString &token);
  void messageReceived(const QVariantMap &message);
};

// A platform without a push service: `unsupportedPlatform`, `notApplicable`, no token, and no signal ever.
class PushServiceUnsupported final : public PushService {
  Q_OBJECT
 public:
  using PushService::PushService;
  QCoro::Task<PushAvailability> initialize() override;
  QCoro::Task<PushPermission> currentPermission() override;
  QCoro::Task<PushPermission> requestPermission() override;
  QCoro::Task<std::optional<QString>> token() override;
  QCoro::Task<void> deleteToken() override;
};

}  // namespace tavro
