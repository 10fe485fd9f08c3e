// The central grocery catalogue: what a barcode the shop does not stock is, so the counter can add it as a
// local product in one step.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ApiClient;

struct GroceryCatalogProduct {
  QString barcode;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brand;
  std::optional<QString> category;
  std::optional<QString> imageUrl;
  // The pack's printed price, paisa.
  std::optional<qint64> mrpMinor;
  std::optional<QString> unit;

  // None without a non-blank "name"; the barcode falls back to `fallbackBarcode`.
  static std::optional<GroceryCatalogProduct> fromJson(const Json &item, const QString &fallbackBarcode);
  bool operator==(const GroceryCatalogProduct &) const = default;
};

class GroceryCatalogClient {
 public:
  explicit GroceryCatalogClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/grocery-catalog/lookup" with "barcode" = the trimmed code; blank input sends nothing. Any
  // failure, and an answer without an item, give none.
  QCoro::Task<std::optional<GroceryCatalogProduct>> lookup(QString barcode);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without the active workspace's API client.
extern const Provider<std::shared_ptr<GroceryCatalogClient>> groceryCatalogClientProvider;

}  // namespace tavro
