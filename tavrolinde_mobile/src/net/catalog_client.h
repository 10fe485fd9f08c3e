// The client of the shared master catalogue of medicines: the catalogue service's health check (on the
// catalog origin, without a token), the bulk dump and the manufacturers list that fill the device's mirror,
// and the search and detail the product forms use while the user types and picks.
//
// Everything but the health check goes through the active workspace's API client with a single attempt;
// without a workspace those calls fail at once with a 401 server error and send nothing.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_mobile/src/util/device_axis_options.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

class HttpTransport;

class CatalogError {
 public:
  static CatalogError network(QString message);
  static CatalogError server(QString message, int status, std::optional<QString> code = std::nullopt);

  bool isNetwork() const { return network_; }
  const QString &message() const { return message_; }
  // "CatalogNetworkError" or "CatalogServerError".
  QString typeName() const;
  // Server errors: the HTTP status (derived from the code for a refusal), the server's code, the wait the
  // server asks for ("rate_limited"), and the daily browse cap with its catalogue ("catalog_daily_browse_limit").
  int status() const { return status_; }
  const std::optional<QString> &code() const { return code_; }
  std::optional<qint64> retryAfterSeconds;
  std::optional<qint64> cap;
  std::optional<QString> scope;
  std::optional<QString> scopeLabel;

  bool operator==(const CatalogError &) const = default;

 private:
  CatalogError(bool network, QString message) : network_(network), message_(std::move(message)) {}

  bool network_;
  QString message_;
  int status_ = 0;
  std::optional<QString> code_;
};

template <class T>
using CatalogResult = Result<T, CatalogError>;

CatalogError mapAuthErrorToCatalog(const AuthApiError &error);

struct CatalogHealth {
  qint64 latestVersion = 0;
};

struct CatalogProduct {
  QString id;
  QString brandName;
  QString manufacturerId;
  QString baseUom;
  QDateTime updatedAt;
  std::optional<QString> dosageForm;
  bool prescriptionRequired = false;
  bool antibiotic = false;
  std::optional<QString> ncdClass;
  std::optional<QString> minLicenseGrade;
  std::optional<qint64> mrpMinor;
  std::optional<QString> darNo;
  QString status = QStringLiteral("active");
  std::optional<QString> defaultImageR2Key;
  std::optional<QString> genericName;
  std::optional<QString> strength;

  // None when a required key is missing; an unreadable "updated_at" is taken as `now`.
  static std::optional<CatalogProduct> fromJson(const Json &object, const QDateTime &now);
  bool operator==(const CatalogProduct &) const = default;
};

struct CatalogPage {
  QList<CatalogProduct> products;
  std::optional<QString> nextCursor;
  bool hasMore = false;
};

struct CatalogSearchItem {
  QString id;
  QString brandName;
  std::optional<QString> brandNameBn;
  std::optional<QString> genericName;
  std::optional<QString> manufacturerName;
  std::optional<QString> manufacturerCompany;
  std::optional<QString> strength;
  std::optional<QString> dosageForm;
  std::optional<QString> ncdClass;
  std::optional<QString> imageR2Key;
  std::optional<qint64> mrpMinor;
  // The picture on the catalog origin, when the hit has a storage key.
  std::optional<QString> imageUrl;

  static std::optional<CatalogSearchItem> fromJson(const Json &object, const QString &catalogOrigin);
  bool operator==(const CatalogSearchItem &) const = default;
};

struct CatalogProductDetail {
  QString id;
  QString brandName;
  std::optional<QString> brandNameBn;
  std::optional<QString> genericName;
  std::optional<QString> manufacturerName;
  std::optional<QString> manufacturerCompany;
  std::optional<QString> strength;
  std::optional<QString> dosageForm;
  std::optional<qint64> mrpMinor;
  std::optional<qint64> packSize;
  std::optional<QString> baseUom;
  std::optional<QString> ncdClass;
  bool isAntibiotic = false;
  bool rxRequired = false;
  std::optional<QString> minLicenseGrade;
  std::optional<QString> imageUrl;

  static std::optional<CatalogProductDetail> fromJson(const Json &data);
  bool operator==(const CatalogProductDetail &) const = default;
};

// The catalog origin with one trailing "/" removed, "/api/catalog/image/" and the key.
QString catalogImageUrl(const QString &catalogOrigin, const QString &key);

// A hit of the surgical catalogue (consumables, equipment, instruments, protective gear, furniture and
// laboratory supplies).
struct SurgicalCatalogSearchItem {
  QString id;
  // "consumable", "equipment", "instrument", "ppe", "furniture" or "lab_supply"; any other value "consumable".
  QString productType = QStringLiteral("consumable");
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> modelNo;
  std::optional<QString> barcode;
  std::optional<qint64> mrpMinor;
  std::optional<QString> imageR2Key;
  // On the surgical catalogue's own image origin, when the hit has a storage key.
  std::optional<QString> imageUrl;

  static std::optional<SurgicalCatalogSearchItem> fromJson(const Json &object, const QString &imageOrigin);
  bool operator==(const SurgicalCatalogSearchItem &) const = default;
};

// The image origin, "/api/catalog/image/" and the key; none for a missing or empty key.
std::optional<QString> surgicalCatalogImageUrl(const QString &imageOrigin, const std::optional<QString> &key);

class CatalogClient {
 public:
  static constexpr int kPageLimit = 500;
  static constexpr int kMaxManufacturerPages = 51;
  static constexpr std::chrono::milliseconds kDumpTimeout{30000};

  // `api` is none without a workspace.
  CatalogClient(QString catalogOrigin, std::shared_ptr<ApiClient> api, TimerFactory &timers = systemTimerFactory(),
                const Clock &clock = systemClock());
  ~CatalogClient();

  const QString &catalogOrigin() const { return origin_; }
  bool hasApiClient() const { return api_ != nullptr; }

  QCoro::Task<CatalogResult<CatalogHealth>> health();
  QCoro::Task<CatalogResult<CatalogPage>> fetchFull(std::optional<QString> cursor = std::nullopt);
  // Manufacturer id to name.
  QCoro::Task<CatalogResult<QHash<QString, QString>>> fetchManufacturers();
  QCoro::Task<CatalogResult<QList<CatalogSearchItem>>> search(QString query);
  QCoro::Task<CatalogResult<CatalogProductDetail>> fetchProduct(QString catalogProductId);

  // --- Device catalogues (single attempt each) ---
  // Fewer than 2 characters after trimming give no hits and send nothing. "kind" is the catalogue's own
  // filter ("devices", "accessories"), passed through when not empty.
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> searchMobileCatalog(
      QString query, std::optional<QString> kind = std::nullopt);
  QCoro::Task<CatalogResult<QList<GadgetCatalogSearchItem>>> searchGadgetCatalog(
      QString query, std::optional<QString> kind = std::nullopt);
  QCoro::Task<CatalogResult<QList<LaptopCatalogSearchItem>>> searchLaptopCatalog(
      QString query, std::optional<QString> kind = std::nullopt, int limit = 24);
  // The variants with at least one axis, from the mobile catalogue for kind "mobile", else the gadget one.
  // Every failure gives an empty list.
  QCoro::Task<QList<GadgetCatalogVariant>> fetchGadgetVariants(QString catalogProductId, QString kind);
  // The distinct axis values of a product of the "laptop", "mobile" or (any other source) gadget catalogue;
  // every failure gives empty options.
  QCoro::Task<DeviceAxisOptions> fetchDeviceAxisOptions(QString catalogProductId, QString source);
  QCoro::Task<CatalogResult<LaptopCatalogProductDetail>> fetchLaptopProduct(QString catalogProductId);

  // --- Surgical catalogue (single attempt) ---
  // Fewer than 2 characters after trimming give no hits and send nothing.
  QCoro::Task<CatalogResult<QList<SurgicalCatalogSearchItem>>> searchSurgicalCatalog(QString query);
  void setSurgicalImageOrigin(QString origin) { surgicalImageOrigin_ = std::move(origin); }

 private:
  QString origin_;
  QString surgicalImageOrigin_;
  std::shared_ptr<ApiClient> api_;
  std::shared_ptr<HttpTransport> transport_;
  const Clock &clock_;
};

// The catalog origin setting (catalogOrigin()).
extern const Provider<QString> catalogOriginProvider;
// The origin of the surgical catalogue's pictures, a setting (surgicalCatalogImageOrigin()).
extern const Provider<QString> surgicalCatalogImageOriginProvider;

// Always a client: over the active workspace's API client, or without one.
extern const Provider<std::shared_ptr<CatalogClient>> catalogClientProvider;

}  // namespace tavro
