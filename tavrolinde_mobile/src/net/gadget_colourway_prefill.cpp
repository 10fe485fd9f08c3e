/*
 * Finds the catalogue colours to offer for a product and tells which catalogue variant a colour
 * belongs to. fetchForProduct() first asks the API for the product's catalogue id, then the
 * catalogue for that id's variants, and buildCatalogColourwayPrefill() filters, sorts and
 * de-duplicates them. A step that yields nothing ends the chain, so none can mean a failure or a
 * product that does not fit.
 */
#include "tavrolinde_mobile/src/net/gadget_colourway_prefill.h"

#include "tavrolinde_mobile/src/net/api_client.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/net/catalog_client.h"
#include "tavrolinde_mobile/src/net/worker_paths.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <algorithm>

namespace tavro {

QStringList CatalogColourwayPrefill::values() const {
  QStringList colours;
  for (const CatalogColourway &colourway : colourways) colours.append(colourway.colour);
  return colours;
}

std::optional<CatalogColourway> CatalogColourwayPrefill::forValue(const QString &text) const {
  const auto found = lookup.constFind(trimText(text));
  if (found == lookup.constEnd()) return std::nullopt;
  return *found;
}

std::optional<CatalogColourway> CatalogColourwayPrefill::forPairs(const FreeformVariantPairs &pairs) const {
  for (const auto &[key, value] : pairs) {
    // Keys are normalised first, so "Colour" and "color" both match. The search ends at the first
    // colour key, even if its value matches nothing.
    if (variantOptionKey(key) == QLatin1String("color")) return forValue(value);
  }
  return std::nullopt;
}

std::optional<CatalogColourwayPrefill> buildCatalogColourwayPrefill(const QList<GadgetCatalogVariant> &variants) {
  QList<GadgetCatalogVariant> usable;
  for (const GadgetCatalogVariant &variant : variants) {
    // Unusable variants go before the axis checks, so one without an id cannot disqualify the
    // others by having a second option.
    if (!trimText(variant.id).isEmpty() && !trimText(variant.option1Value.value_or(QString())).isEmpty()) {
      usable.append(variant);
    }
  }
  if (usable.size() < 2) return std::nullopt;
  for (const GadgetCatalogVariant &variant : usable) {
    // One usable variant that breaks the pattern refuses the whole set. A blank label gives an
    // empty key and is refused too.
    if (variantOptionKey(variant.option1Label.value_or(QString())) != QLatin1String("color")) return std::nullopt;
    if (!trimText(variant.option2Value.value_or(QString())).isEmpty()) return std::nullopt;
    if (!trimText(variant.option3Value.value_or(QString())).isEmpty()) return std::nullopt;
  }
  // A variant without a sort order goes after every numbered one.
  static constexpr qint64 unsorted = qint64(1) << 52;
  // The sort is stable, so equal or missing sort orders keep the order received. It must come
  // before the duplicates are dropped, so that the lowest sort order wins.
  std::stable_sort(usable.begin(), usable.end(), [](const GadgetCatalogVariant &a, const GadgetCatalogVariant &b) {
    return a.sortOrder.value_or(unsorted) < b.sortOrder.value_or(unsorted);
  });
  CatalogColourwayPrefill prefill;
  QStringList taken;
  for (const GadgetCatalogVariant &variant : usable) {
    const QString colour = trimText(*variant.option1Value);
    const QString lower = colour.toLower();
    // Of "Black" and a later "black" only the first is kept, in the list and the lookup alike;
    // forValue("black") then gives none.
    if (taken.contains(lower)) continue;
    taken.append(lower);
    CatalogColourway colourway{colour, trimText(variant.id), trimOrNull(variant.imageR2Key)};
    // Copied into the lookup before the next line moves it away.
    prefill.lookup.insert(colour, colourway);
    prefill.colourways.append(std::move(colourway));
  }
  // Counted again because "Red" and "red" pass the first count as two but leave one colour.
  if (prefill.colourways.size() < 2) return std::nullopt;
  return prefill;
}

QCoro::Task<std::optional<CatalogColourwayPrefill>> GadgetColourwayPrefillClient::fetchForProduct(QString productId) {
  if (!api_ || !catalog_) co_return std::nullopt;
  const WorkerPath path = WorkerPaths::productDetail(productId);
  if (path.isErr()) co_return std::nullopt;
  // These copies keep both clients alive across the waits, and from here on the coroutine no
  // longer reads its members.
  const std::shared_ptr<ApiClient> api = api_;
  const std::shared_ptr<CatalogClient> catalog = catalog_;
  ApiCallOptions options;
  options.retry = false;
  const ApiResult answer = co_await api->getJson(path.value(), std::move(options));
  if (answer.isErr()) co_return std::nullopt;
  const std::optional<QString> catalogProductId = trimmedNonBlank(readString(answer.value(), "catalog_product_id"));
  if (!catalogProductId) co_return std::nullopt;
  const QString source =
      trimmedNonBlank(readString(answer.value(), "catalog_source")).value_or(QStringLiteral("gadget"));
  const QList<GadgetCatalogVariant> variants = co_await catalog->fetchGadgetVariants(*catalogProductId, source);
  if (variants.isEmpty()) co_return std::nullopt;
  co_return buildCatalogColourwayPrefill(variants);
}

const Provider<std::shared_ptr<GadgetColourwayPrefillClient>> gadgetColourwayPrefillClientProvider{
    QStringLiteral("gadgetColourwayPrefillClientProvider"), [](Ref &ref) {
      return std::make_shared<GadgetColourwayPrefillClient>(ref.watch(apiClientProvider),
                                                            ref.watch(catalogClientProvider));
    }};

}  // namespace tavro
