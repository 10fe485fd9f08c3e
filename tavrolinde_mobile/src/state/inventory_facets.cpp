/*
 * Derives small inventory facts from three sources: the server's facet lists, the business
 * vertical and the products already loaded. inventoryFacetsProvider fetches the lists and reads
 * them with InventoryFacets::fromJson. The capability providers all go through
 * resolveInventoryCapabilities, so a change to its rules reaches the pack fields and the website
 * editor together, and they follow businessTypeProvider when the vertical changes.
 */
#include "tavrolinde_mobile/src/state/inventory_facets.h"

#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QHash>

namespace tavro {

namespace inventory_facets_detail {

QStringList facetList(const Json &data, const char *key) {
  QStringList out;
  const Json *list = findField(data, key);
  // A missing or non-array field gives an empty list, so one malformed facet does not cost the
  // others.
  if (!list || !list->is_array()) return out;
  for (const Json &element : *list) {
    const std::optional<QString> text = readString(element);
    if (!text) continue;
    QString trimmed = trimText(*text);
    if (!trimmed.isEmpty()) out.append(trimmed);
  }
  return out;
}

}  // namespace inventory_facets_detail

InventoryFacets InventoryFacets::fromJson(const Json &data) {
  using inventory_facets_detail::facetList;
  // The lists are matched to the struct by position, so this order must follow the field order in
  // the header: all are string lists, and a swap would still compile.
  return InventoryFacets{facetList(data, "therapeutic_classes"), facetList(data, "brands"),
                         facetList(data, "departments"),         facetList(data, "categories"),
                         facetList(data, "product_types"),       facetList(data, "device_categories"),
                         facetList(data, "catalog_sources")};
}

InventoryDetailCapabilities resolveInventoryCapabilities(BusinessVertical vertical,
                                                         const std::optional<QString> &catalogProductId,
                                                         int unitsPerPack) {
  const bool gadget = vertical == BusinessVertical::gadget;
  const bool supermarket = vertical == BusinessVertical::supermarket;
  const bool linked = catalogProductId && !trimText(*catalogProductId).isEmpty();
  // Filled by position too. A gadget product with the catalogue id "c1" gets no spec sheet of its
  // own but keeps the three website features, and one with 10 units per pack gets pack sizing
  // through the last test.
  return InventoryDetailCapabilities{gadget && !linked, gadget || supermarket, gadget, gadget,
                                     vertical == BusinessVertical::virarozi || supermarket || unitsPerPack > 1};
}

const FutureProvider<InventoryFacets> inventoryFacetsProvider{
    QStringLiteral("inventoryFacetsProvider"),
    [](Ref ref) -> QCoro::Task<InventoryFacets> {
      const std::shared_ptr<ApiClient> api = ref.watch(apiClientProvider);
      if (!api) co_return InventoryFacets();
      const ApiResult answer = co_await api->getJson(QStringLiteral("/api/products/facets"));
      if (answer.isErr()) co_return InventoryFacets();
      co_return InventoryFacets::fromJson(answer.value());
    },
    Lifetime::autoDispose};

const Provider<bool> packSizingProvider{QStringLiteral("packSizingProvider"), [](Ref &ref) {
                                          return resolveInventoryCapabilities(ref.watch(businessTypeProvider)).packSizing;
                                        }};

const ProviderFamily<bool, int> packSizingForRowProvider{
    QStringLiteral("packSizingForRowProvider"), [](Ref &ref, const int &unitsPerPack) {
      // The row's own pack size can switch the fields on: in a gadget shop 1 gives false and 10
      // gives true, while packSizingProvider, which uses the default of 1, stays false.
      return resolveInventoryCapabilities(ref.watch(businessTypeProvider), std::nullopt, unitsPerPack).packSizing;
    }};

const Provider<bool> websiteProseEditorVerticalProvider{
    QStringLiteral("websiteProseEditorVerticalProvider"), [](Ref &ref) {
      const InventoryDetailCapabilities caps = resolveInventoryCapabilities(ref.watch(businessTypeProvider));
      return caps.websiteDescription || caps.websiteKeyPoints || caps.websiteFaq;
    }};

QSet<QString> duplicateProductIds(const QList<inventory::Product> &products) {
  QHash<QString, QStringList> groups;
  for (const inventory::Product &product : products) {
    QString key;
    const QString catalogId = trimText(product.catalogProductId.value_or(QString()));
    if (!catalogId.isEmpty()) {
      key = QStringLiteral("cat|") + catalogId;
    } else {
      const QString name = trimText(product.name).toLower();
      const QString generic = trimText(product.genericName).toLower();
      const QString maker = trimText(product.manufacturer).toLower();
      // Three blank fields say nothing about a product; without this skip all such products would
      // be marked as duplicates of each other.
      if (name.isEmpty() && generic.isEmpty() && maker.isEmpty()) continue;
      // The prefix keeps name keys apart from catalogue keys. The name " Napa " with no generic
      // name and the manufacturer "Beta" gives "trip|napa||beta".
      key = QStringLiteral("trip|") + name + QLatin1Char('|') + generic + QLatin1Char('|') + maker;
    }
    groups[key].append(product.id);
  }
  QSet<QString> marked;
  for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
    if (it.value().size() >= 2) {
      for (const QString &id : it.value()) marked.insert(id);
    }
  }
  return marked;
}

}  // namespace tavro
