// The advanced filters of the inventory list beyond the quick chips: the label rules of their values, the
// price bounds as typed and shown, the bar with the Filters and Clear buttons, and the removable chips of
// the catalogue filters that are set. The filter sheet itself is inventory_filter_sheet.h.
#pragma once

#include "tavrolinde_mobile/src/state/inventory_facets.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tavro {

class ProviderContainer;

// "consumable" → "Consumable" / "ভোগ্য" and the other device types; any other value unchanged.
QString productTypeLabel(const QString &value, bool bengali);
// "drug" → "Medicines" / "ওষুধ" and the other catalogue sources; any other value unchanged.
QString catalogSourceLabel(const QString &value, bool bengali);
// A drug class code's name ("bn": Bengali); else 1 to 4 digits as "DGDA group " and the digits padded to
// three; else the value as it came (untrimmed).
QString categoryDisplayLabel(const QString &value, const QString &languageCode);

// A typed price bound: trimmed, digits with at most one point, read exactly and rounded to whole paisa
// (halves away from zero). Blank, anything else, a negative number or more than the money cap gives none.
std::optional<qint64> parseFilterPaisa(const QString &text);
// A stored bound as the field shows it: whole taka without decimals ("123"), otherwise two decimals
// ("123.45"), so that applying the field again stores the same bound.
QString filterPaisaText(qint64 paisa);

// How many advanced filters the Filters button counts (price bounds once; catalogue source, no-category,
// search and the quick chips' switches not at all). The branch the counter works in (`homeBranchId`), where
// the list starts by itself, is no filter the user chose.
int inventoryAdvancedFilterCount(const InventoryQuery &query, const std::optional<QString> &homeBranchId = std::nullopt);
// The branch the counter works in, when it is a real one.
std::optional<QString> inventoryHomeBranchId(ProviderContainer &container);
// The query Clear leaves: the search text alone, page 1.
InventoryQuery clearedInventoryQuery(const InventoryQuery &query);

struct InventoryCategorySource {
  bool supermarket = false;
  bool pharmacy = true;
  bool bengali = false;
};
// The values of the sheet's Category (or Brand) section: the facets when they have any, else the distinct
// values of the loaded products, sorted without regard to case (pharmacy classes by their label).
QStringList inventoryCategoryValues(const InventoryCategorySource &source, const InventoryFacets &facets,
                                    const QList<inventory::Product> &products);

}  // namespace tavro
