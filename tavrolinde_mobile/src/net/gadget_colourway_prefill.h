// Catalogue colours as the starting values of an owner-defined colour axis: when a product adopted from
// the gadget or mobile catalogue varies by colour only, its catalogue colours are offered, and each
// owner-defined variant whose colour matches one is linked to that catalogue variant and its photo.
#pragma once

#include "tavrolinde_mobile/src/net/device_catalog_items.h"
#include "tavrolinde_mobile/src/net/gadget_variants.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

class ApiClient;
class CatalogClient;

struct CatalogColourway {
  QString colour;  // as the catalogue spells it, trimmed
  QString catalogVariantId;
  std::optional<QString> imageKey;

  bool operator==(const CatalogColourway &) const = default;
};

struct CatalogColourwayPrefill {
  QString axisLabel = QStringLiteral("Colour");
  // In catalogue sort order, at least two, colours distinct ignoring case.
  QList<CatalogColourway> colourways;
  // Keyed by the exact colour text.
  QHash<QString, CatalogColourway> lookup;

  QStringList values() const;
  // The colourway spelled exactly as the trimmed text (case counts), or none.
  std::optional<CatalogColourway> forValue(const QString &text) const;
  // The colourway of the first pair whose key is the colour axis; none without one.
  std::optional<CatalogColourway> forPairs(const FreeformVariantPairs &pairs) const;
};

// None unless at least two usable variants vary by colour only (option 1 a colour, options 2 and 3
// blank) and at least two distinct colours remain.
std::optional<CatalogColourwayPrefill> buildCatalogColourwayPrefill(const QList<GadgetCatalogVariant> &variants);

class GadgetColourwayPrefillClient {
 public:
  // `api` is none without a workspace.
  GadgetColourwayPrefillClient(std::shared_ptr<ApiClient> api, std::shared_ptr<CatalogClient> catalog)
      : api_(std::move(api)), catalog_(std::move(catalog)) {}

  // The product's catalogue link, then its catalogue variants; every failure gives none.
  QCoro::Task<std::optional<CatalogColourwayPrefill>> fetchForProduct(QString productId);

 private:
  std::shared_ptr<ApiClient> api_;
  std::shared_ptr<CatalogClient> catalog_;
};

// Always a client, rebuilt when the workspace changes.
extern const Provider<std::shared_ptr<GadgetColourwayPrefillClient>> gadgetColourwayPrefillClientProvider;

}  // namespace tavro
