// What the catalog mirror's own files share and nothing else includes: the reading of one server item into
// its row (catalog_mirror_rows.cpp), and the live figures and unsent movements (catalog_mirror_pages.cpp).
#pragma once

#include "tavrolinde_mobile/src/db/sql_value.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <optional>

namespace tavro {

class SqliteDatabase;

namespace catalog_mirror_detail {

// --- One server item ---------------------------------------------------------------------------------------

// Thrown while mapping one item: the item is skipped and counted, the page goes on.
struct MalformedCatalogItem {};

// Thrown while mapping an item with a figure past what the mirror keeps: the item is refused and named, the
// page goes on. Kept as it came, such a figure would wrap, read as 0, or overflow the stock totals (two lots
// whose sum passes 2^63 stop every later pull in the totals' trigger).
struct OutOfRangeCatalogItem {
  const char *field;
};

const Json *fieldOf(const Json &item, const char *key);
std::optional<QString> requiredIdOf(const Json &item, const char *key);
QString productNameOf(const Json &item);
qint64 serverChangeSecondOf(const Json &item);

// Each row holds the values of the statement above it, in its columns' order; building one throws
// MalformedCatalogItem or OutOfRangeCatalogItem.

inline constexpr const char *kInsertProduct =
    "INSERT OR REPLACE INTO products (id, sku, name, name_bn, generic_name, strength, form, manufacturer, "
    "mrp_minor, selling_price_minor, pack_size, uom, uom_hierarchy_json, ncd_class, is_antibiotic, rx_required, "
    "min_license_grade, image_url, image_urls_json, updated_at, is_recalled, storage_location, barcode, "
    "allow_loose_sale, is_local, mrp_source, warranty_days, listed, status, sold_by, price_per_uom_minor, "
    "weight_uom, catalog_source, catalog_product_id, brand, therapeutic_class, compare_at_price_minor, "
    "variant_group_id, variant_label, inventory_mode, listing_class, supershop_department, supershop_category, "
    "stock_tracked, service_vat_rate_bps)";
std::array<SqlValue, 45> productRowOf(const Json &item, const QString &id, const QString &name, const QString &now);

inline constexpr const char *kInsertBatches =
    "INSERT OR REPLACE INTO batches (id, product_id, batch_no, expiry_date, stock_qty, cost_minor, is_recalled, "
    "is_sample, is_cold_chain, is_no_expiry, branch_id, received_at, updated_at)";
std::array<SqlValue, 13> batchRowOf(const Json &item, const QString &id, const QString &productId,
                                    const QString &batchNo, const QString &expiry, const QString &now);

inline constexpr const char *kInsertUnits =
    "INSERT OR REPLACE INTO product_units (workspace_id, id, product_id, status, serial_no, imei, "
    "selling_price_minor, cost_minor, condition_grade, battery_health_pct, color, storage, attrs_json, "
    "cosmetic_notes, variant_label, photos_r2_keys_json, is_used, is_draft, warranty_days, image_url, branch_id, "
    "received_at, sold_at, updated_at, imei2)";
// Places in the units row of the columns a travelling unit keeps from the device.
inline constexpr std::size_t kUnitDraftColumn = 17;
inline constexpr std::size_t kUnitBranchColumn = 20;
// `heldSince`, when given, is when the unsent sale that names the unit was queued: the unit stays 'sold'.
std::array<SqlValue, 25> unitRowOf(const Json &item, const QString &workspaceId, const QString &id,
                                   const QString &productId, const QString &now, const QString *heldSince);

// --- Live figures and unsent movements -----------------------------------------------------------------------

// The live figures applied in this process: a count of them, and the count at which each batch last got
// one. A page asked for before a batch's live figure is older than it. (A restart drops both, and with them
// every page still on its way.)
struct LiveFigures {
  qint64 sequence = 0;
  QHash<QString, qint64> appliedAt;
  // The units an answered online write took out of stock, on the same count: a units page asked for before
  // is older than the write.
  QHash<QString, qint64> unitsAppliedAt;
};
LiveFigures &liveFigures();

// Moves the batches from the server's figure by their movements unsent now or named in `unsentRowsJson` (a
// JSON array of outbox local ids): one statement.
void reapplyPendingMovements(SqliteDatabase &db, const QStringList &batchIds, const QString &workspaceId,
                             const QString &unsentRowsJson);

}  // namespace catalog_mirror_detail

}  // namespace tavro
