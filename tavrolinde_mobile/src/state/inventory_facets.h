// Small pieces of inventory state that the inventory home, the filter sheet and the product forms share: the
// value lists the server offers for the filters, which product-page features and pack fields the vertical
// offers, and which loaded products look like duplicates of each other.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

struct InventoryFacets {
  QStringList therapeuticClasses;
  QStringList brands;
  QStringList departments;
  QStringList categories;
  QStringList productTypes;
  QStringList deviceCategories;
  QStringList catalogSources;

  // Each list: the trimmed, non-blank texts in the server's order (repeats kept); anything else skipped.
  static InventoryFacets fromJson(const Json &data);
  bool operator==(const InventoryFacets &) const = default;
};

struct InventoryDetailCapabilities {
  bool ownSpecSheet = false;
  bool websiteDescription = false;
  bool websiteKeyPoints = false;
  bool websiteFaq = false;
  bool packSizing = false;

  bool operator==(const InventoryDetailCapabilities &) const = default;
};

InventoryDetailCapabilities resolveInventoryCapabilities(BusinessVertical vertical,
                                                         const std::optional<QString> &catalogProductId = std::nullopt,
                                                         int unitsPerPack = 1);

// The facets of the active workspace; empty without one and on any failure.
extern const FutureProvider<InventoryFacets> inventoryFacetsProvider;
extern const Provider<bool> packSizingProvider;
extern const ProviderFamily<bool, int> packSizingForRowProvider;
extern const Provider<bool> websiteProseEditorVerticalProvider;

// The ids of products that look like each other: linked products by their trimmed catalogue id, the others by
// name, generic name and manufacturer (trimmed, lower case); a linked and an unlinked product never match.
QSet<QString> duplicateProductIds(const QList<inventory::Product> &products);

}  // namespace tavro
