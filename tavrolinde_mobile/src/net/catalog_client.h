// The client of the shared master catalogue of medicines: the catalogue service's health check (on the
// catalog origin, without a token), the bulk dump and the manufacturers list that fill the device's mirror,
// and the search and detail the product forms use while the user types and picks.
//
// Everything but the health check goes through the active workspace's API client with a single attempt;
// without a workspace those calls fail at once with a 401 server error and send nothing.
#pragma once

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/catalog_values.h"
#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_mobile/src/util/device_axis_options.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace tavro {

class HttpTransport;

CatalogError mapAuthErrorToCatalog(const AuthApiError &error);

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
