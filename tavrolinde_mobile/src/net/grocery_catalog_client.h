// The central grocery catalogue: searched by the product forms while the user types, and asked what a
// barcode the shop does not stock is, so the counter can add it as a local product in one step. It never
// reports a failure: a network error, a refusal or an unreadable answer all read as finding nothing.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ApiClient;

// Read with lenient types: a text must be a non-empty JSON string, else absent; the integers take a JSON
// number (truncated) or a text holding an integer.
struct GroceryCatalogProduct {
  QString id;
  QString name;
  std::optional<QString> nameBn;
  std::optional<QString> brandName;
  std::optional<QString> categorySlug;
  std::optional<QString> barcode;
  std::optional<qint64> packQty;
  std::optional<QString> packUom;
  QString soldBy = QStringLiteral("each");
  std::optional<QString> sellUom;
  std::optional<qint64> pricePerUomMinor;
  std::optional<qint64> minQtyMilli;
  std::optional<qint64> stepQtyMilli;
  // The pack's printed price, paisa; 0 when the catalogue has none.
  qint64 mrpMinor = 0;

  // The Bengali name for "bn" when it is not blank, else the English name.
  QString displayName(const QString &languageCode) const;

  // None without a non-empty "id" and "name".
  static std::optional<GroceryCatalogProduct> fromJson(const Json &item);
  bool operator==(const GroceryCatalogProduct &) const = default;
};

class GroceryCatalogClient {
 public:
  explicit GroceryCatalogClient(std::shared_ptr<ApiClient> api) : api_(std::move(api)) {}

  // GET "/api/grocery-catalog/search" with "q" = the trimmed text and "limit" 12; a blank text sends nothing.
  QCoro::Task<QList<GroceryCatalogProduct>> search(QString query);
  // GET "/api/grocery-catalog/lookup" with "barcode" = the trimmed code; a blank code sends nothing.
  QCoro::Task<std::optional<GroceryCatalogProduct>> lookup(QString barcode);

 private:
  std::shared_ptr<ApiClient> api_;
};

// None without the active workspace's API client.
extern const Provider<std::shared_ptr<GroceryCatalogClient>> groceryCatalogClientProvider;

}  // namespace tavro
