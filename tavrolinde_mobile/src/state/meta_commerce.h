// The shop's products on Facebook and Instagram: the product feed Commerce Manager pulls from a secret URL,
// the Pixel and domain-verification code of the web shop, the Conversions API token with its data-sharing
// level, and the one-click connection that keeps a catalog in the shop's own Business Manager in sync.
// Providers read the configuration, the pixel settings and a preview of what the feed would publish;
// MetaCommerceController changes them. Feed and Conversions API changes carry a manager PIN attestation.
// Nothing is queued: a change that fails is not applied.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tavro {

struct MetaConnectStatus {
  bool appConfigured = false;  // one-click connect is set up on the server
  bool connected = false;
  std::optional<QString> catalogId;
  std::optional<QString> businessManagerId;
  std::optional<QDateTime> lastSyncedAt;  // UTC, to the millisecond
  QString health = QStringLiteral("unknown");  // "ok", "token_invalid", "error" or anything else

  // The constant of a "connect" that is not an object: nothing configured or connected, health "unknown".
  static MetaConnectStatus fromJson(const Json &value);
  bool operator==(const MetaConnectStatus &) const = default;
};

struct MetaCommerceConfig {
  bool available = true;  // false only when the server says exactly false
  bool feedEnabled = false;
  QString dataSharingLevel = QStringLiteral("standard");  // "standard", "enhanced" or "maximum"
  bool capiConfigured = false;  // a token is stored on the server; it is never sent back
  // The feed URL is the workspace's API origin without a trailing "/" followed by this path.
  std::optional<QString> feedPath;
  MetaConnectStatus connect;

  static MetaCommerceConfig fromJson(const Json &data);
  bool operator==(const MetaCommerceConfig &) const = default;
};

struct MetaPixelSettings {
  QString pixelId;  // trimmed; empty when absent or not text
  QString domainVerification;

  static MetaPixelSettings fromJson(const Json &data);
  bool operator==(const MetaPixelSettings &) const = default;
};

// Reason code and count, in the server's order; only codes whose count's whole part is above 0.
using MetaDroppedCounts = QList<std::pair<QString, qint64>>;

struct MetaFeedPreview {
  qint64 included = 0;
  MetaDroppedCounts dropped;
  bool truncated = false;  // only part of the catalog was scanned: the counts are a lower bound

  static MetaFeedPreview fromJson(const Json &data);
  bool operator==(const MetaFeedPreview &) const = default;
};

struct MetaSyncSummary {
  bool ok = false;  // the sync finished
  qint64 pushed = 0;
  qint64 deleted = 0;
  qint64 unchanged = 0;
  MetaDroppedCounts dropped;
  bool truncated = false;
  std::optional<QString> error;  // "token_invalid": the stored Facebook token no longer works

  static MetaSyncSummary fromJson(const Json &data);
  bool operator==(const MetaSyncSummary &) const = default;
};

// The page's label of a reason code; an unknown code as it is.
QString metaDropReasonLabel(const QString &code, bool bengali);
// "Healthy", "Token invalid", "Error", else "Unknown".
QString metaHealthLabel(const QString &health, bool bengali);

enum class MetaCommerceErrorKind { offline, rejected, invalidPin, noWorkspace };

struct MetaCommerceError {
  MetaCommerceErrorKind kind = MetaCommerceErrorKind::offline;
  QString message;
  QString code = {};  // the server's code (rejected)

  // "MetaCommerceOffline", "MetaCommerceRejected", "MetaCommerceInvalidPin", "MetaCommerceNoWorkspace".
  QString typeName() const;
  bool operator==(const MetaCommerceError &) const = default;
};

template <class T>
using MetaCommerceResult = Result<T, MetaCommerceError>;

// A loader's read failed; carries the API client's message.
class MetaCommerceLoadException : public std::runtime_error {
 public:
  explicit MetaCommerceLoadException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Each is none without an active workspace, disposed when unwatched and rebuilt with the workspace.
// GET "/api/meta-commerce".
extern const FutureProvider<std::optional<MetaCommerceConfig>> metaCommerceProvider;
// GET "/api/site-config".
extern const FutureProvider<std::optional<MetaPixelSettings>> metaPixelSettingsProvider;
// GET "/api/meta-commerce/preview".
extern const FutureProvider<std::optional<MetaFeedPreview>> metaFeedPreviewProvider;

// What one save changes; every member left empty is left out of the body.
struct MetaCommerceSave {
  std::optional<QString> capiToken;
  bool clearCapiToken = false;  // without a token: "capi_token" null, and the server deletes the stored one
  std::optional<QString> dataSharingLevel;
  std::optional<bool> feedEnabled;
  QString managerPinHash;
  QString managerUserId;
};

class MetaCommerceController {
 public:
  explicit MetaCommerceController(ProviderContainerHandle container) : container_(std::move(container)) {}

  // PUT "/api/meta-commerce", sent once, with "feed_enabled", "data_sharing_level", "capi_token" (each only
  // when given) and always "manager_pin_hash" and "manager_user_id". A blank PIN hash or user id is refused
  // before anything else.
  QCoro::Task<MetaCommerceResult<void>> save(MetaCommerceSave change);
  // POST "/api/site-config" {"meta_pixel_id", "meta_domain_verification"}, both trimmed.
  QCoro::Task<MetaCommerceResult<void>> savePixel(QString pixelId, QString domainVerification);
  // The old feed URL stops working.
  QCoro::Task<MetaCommerceResult<void>> regenerateFeedToken();
  // The Facebook page on which the owner authorises the connection.
  QCoro::Task<MetaCommerceResult<QString>> connectStart();
  // Whether the server says it disconnected.
  QCoro::Task<MetaCommerceResult<bool>> disconnect();
  // The configuration reloads after every answer, a failed one too (its last sync and health change).
  QCoro::Task<MetaCommerceResult<MetaSyncSummary>> syncNow();

 private:
  ProviderContainerHandle container_;
};

extern const Provider<std::shared_ptr<MetaCommerceController>> metaCommerceControllerProvider;

// The active workspace's API origin, under which the feed is published; empty without a workspace.
QString metaFeedOrigin(ProviderContainer &container);
// Which workspace's client the page reads through (none without one): a reload of the same one keeps what
// the page shows, another workspace's shows the placeholders again.
const void *metaCommerceClientIdentity(ProviderContainer &container);

}  // namespace tavro
