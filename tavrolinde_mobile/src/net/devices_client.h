// The workspace's managed devices: one-time pairing tokens (shown as a QR code to the new device), the
// device list, renaming, revoking and approving a device that asked to be paired again.
//
// The list goes through the API client's JSON operations; the four writes go through its raw exchange and
// read the envelope themselves so that refusals keep their codes (a 403 "invalid_pin" is a PIN error, not
// a missing right). Writes are not retried. Device ids become one encoded path segment; an id that cannot
// be one ("", ".", "..") is refused before any request.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/pending_intents.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

enum class DevicesErrorKind { network, server, notFound, forbidden, unauthorized, validation, pin };

struct DevicesError {
  DevicesErrorKind kind = DevicesErrorKind::network;
  QString message;
  QString code;     // validation and PIN errors
  int status = 0;   // server errors

  QString typeName() const;
  bool operator==(const DevicesError &) const = default;
};

template <class T>
using DevicesResult = Result<T, DevicesError>;

struct PairTokenResult {
  QString token;
  QString branchId;
  QString kind;
  std::optional<QString> slug;
  std::optional<QString> baseUrl;
  qint64 expiresInSeconds = 0;

  // Throws WireFieldTypeError for a field of the wrong kind.
  static PairTokenResult fromJson(const Json &data);
  // The flat JSON text of the pairing QR code: keys v, u, s, t, k, b in that order, no spaces.
  QString qrPayload() const;

  bool operator==(const PairTokenResult &) const = default;
};

struct ManagedDevice {
  QString id;
  QString name;
  QString kind;
  QString status;  // "revoked" when the server says revoked without a status, else "active" by default
  std::optional<QString> os;
  bool hasPendingFingerprint = false;
  std::optional<qint64> lastSeenMillis;

  static ManagedDevice fromJson(const Json &object);
  std::optional<QDateTime> lastSeenAt() const;

  bool operator==(const ManagedDevice &) const = default;
};

struct ManagedDevicesPage {
  QList<ManagedDevice> devices;  // in server order
  bool operator==(const ManagedDevicesPage &) const = default;
};

// A last-seen value: a number (0 absent, from 100,000,000,000 on milliseconds, below seconds) or an
// ISO 8601 text; anything else absent.
std::optional<qint64> deviceLastSeenMillis(const Json *value);

class DevicesClient {
 public:
  explicit DevicesClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  QCoro::Task<DevicesResult<PairTokenResult>> mintPairToken(QString branchId, QString kind);
  QCoro::Task<DevicesResult<ManagedDevicesPage>> listDevices();
  // The name the server kept, else the one asked for.
  QCoro::Task<DevicesResult<QString>> renameDevice(QString deviceId, QString name);
  // The hash and the manager's id come from the caller's manager-PIN check and are sent unchanged.
  QCoro::Task<DevicesResult<bool>> revokeDevice(QString deviceId, QString managerPinHash, QString managerUserId,
                                                std::optional<QString> reason = std::nullopt);
  QCoro::Task<DevicesResult<bool>> approveRepair(QString deviceId);

 private:
  std::shared_ptr<ApiClient> api_;
  // Writes sent from a form whose answer never came, by what they sent.
  std::shared_ptr<PendingIntents> intents_ = std::make_shared<PendingIntents>();
};

extern const Provider<std::shared_ptr<DevicesClient>> devicesClientProvider;

}  // namespace tavro
