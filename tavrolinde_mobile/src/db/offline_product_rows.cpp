/*
 * Maps the JSON fields of a product create onto a full `products` row, and puts such rows back for
 * creates still waiting in the outbox. `offlineRowOf` builds the values with the small readers
 * above it, and `insertOfflineProductMirrorRow` binds them and updates the search index.
 * `rematerializePendingOfflineCreates` takes the payloads from `pendingProductCreates` through
 * that same insert, so a restored row follows the same mapping as the first one. A field of the
 * wrong type fails a direct insert, but on a restore it skips just that product.
 */
#include "tavrolinde_mobile/src/db/offline_product_rows.h"

#include "tavrolinde_mobile/src/db/products_fts.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <array>
#include <tuple>

namespace tavro {

namespace offline_product_rows_detail {

const Json *offlineField(const Json &fields, const char *key) { return findField(fields, key); }

// Text or null; another type fails the insert.
std::optional<QString> offlineText(const Json &fields, const char *key) {
  const Json *value = offlineField(fields, key);
  if (!value || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    throw OfflineProductFieldError(std::string("offline product field \"") + key + "\" is not text");
  }
  return qStringFromUtf8(value->get_ref<const std::string &>());
}

// Blank text is stored as NULL, not as an empty string: " 5 mg " gives "5 mg" and "  " gives
// nothing. A value that is not text still throws, through `offlineText`.
std::optional<QString> offlineTrimmed(const Json &fields, const char *key) {
  const std::optional<QString> text = offlineText(fields, key);
  if (!text) return std::nullopt;
  QString trimmed = trimText(*text);
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

// Any value as text: a string as it is, another value as its JSON text; absent and null as nothing.
std::optional<QString> offlineAnyAsText(const Json &fields, const char *key) {
  const Json *value = offlineField(fields, key);
  if (!value || value->is_null()) return std::nullopt;
  if (value->is_string()) return qStringFromUtf8(value->get_ref<const std::string &>());
  return qStringFromUtf8(value->dump());
}

// An absent, null or non-boolean value equals neither `true` nor `false`, so the value a caller
// asks for sets the default. Without the fields, `is_antibiotic` (asked for `true`) is stored as
// 0, while `is_local` and `listed` (asked for `false`) are stored as 1.
bool offlineIsBool(const Json &fields, const char *key, bool wanted) {
  const Json *value = offlineField(fields, key);
  return value && value->is_boolean() && value->get<bool>() == wanted;
}

// Values are bound by position, so this list, its placeholders and the array in `offlineRowOf`
// must keep the same order and the same 34 entries. Two swapped text columns would raise no error
// and store each value under the other's name.
constexpr const char *kOfflineColumns =
    "(id, sku, name, name_bn, generic_name, strength, form, manufacturer, brand, mrp_minor, selling_price_minor, "
    "pack_size, uom, uom_hierarchy_json, ncd_class, is_antibiotic, rx_required, min_license_grade, barcode, "
    "is_local, mrp_source, listed, status, sold_by, price_per_uom_minor, weight_uom, catalog_source, "
    "catalog_product_id, inventory_mode, variant_group_id, variant_label, variant_attrs_json, catalog_variant_id, "
    "updated_at) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";

// A missing or null name gives an empty string, which the restore takes as a reason to skip the
// create. A name sent as the number 24 becomes "24" instead of throwing.
QString offlineNameOf(const Json &fields) { return trimText(offlineAnyAsText(fields, "name").value_or(QString())); }

std::array<SqlValue, 34> offlineRowOf(const Json &fields, const QString &productId, const QString &now) {
  const QString soldBy = offlineAnyAsText(fields, "sold_by").value_or(QStringLiteral("each"));
  const bool byEach = soldBy == QLatin1String("each");
  // The stored pack size is at least 1: a missing value, 0 and -3 all become 1.
  qint64 packSize = readCatalogInt(offlineField(fields, "pack_size")).value_or(1);
  if (packSize < 1) packSize = 1;
  std::optional<QString> barcode = offlineText(fields, "barcode");
  if (barcode) barcode = normalizeBarcode(*barcode);
  const Json *mode = offlineField(fields, "inventory_mode");
  const bool serialized = mode && mode->is_string() && mode->get_ref<const std::string &>() == "serialized";
  std::optional<qint64> pricePerUom;
  std::optional<QString> weightUom;
  // For a product sold by "each" both columns stay NULL, even if the payload carries a unit price
  // or a weight unit.
  if (!byEach) {
    pricePerUom = readCatalogInt(offlineField(fields, "price_per_uom_minor"));
    weightUom = offlineText(fields, "weight_uom");
  }
  // Some JSON keys differ from their columns: `dosage_form` fills `form` and `unit` fills `uom`. A
  // blank `sku` falls back to the product id, while `unit` gets its default just when it is absent
  // or null, so an empty text is kept.
  return {
      SqlValue(productId),
      SqlValue(offlineTrimmed(fields, "sku").value_or(productId)),
      SqlValue(offlineNameOf(fields)),
      SqlValue(offlineTrimmed(fields, "name_bn")),
      SqlValue(offlineTrimmed(fields, "generic_name")),
      SqlValue(offlineTrimmed(fields, "strength")),
      SqlValue(offlineTrimmed(fields, "dosage_form")),
      SqlValue(offlineTrimmed(fields, "manufacturer")),
      SqlValue(offlineTrimmed(fields, "brand")),
      SqlValue(readCatalogInt(offlineField(fields, "mrp_minor")).value_or(0)),
      SqlValue(readCatalogInt(offlineField(fields, "selling_price_minor")).value_or(0)),
      SqlValue(packSize),
      SqlValue(offlineText(fields, "unit").value_or(QStringLiteral("tablet"))),
      SqlValue(offlineTrimmed(fields, "uom_hierarchy_json")),
      SqlValue(offlineText(fields, "ncd_class")),
      SqlValue(offlineIsBool(fields, "is_antibiotic", true) ? 1 : 0),
      SqlValue(offlineIsBool(fields, "rx_required", true) ? 1 : 0),
      SqlValue(offlineText(fields, "min_license_grade")),
      SqlValue(barcode),
      SqlValue(offlineIsBool(fields, "is_local", false) ? 0 : 1),
      SqlValue("tenant"),
      SqlValue(offlineIsBool(fields, "listed", false) ? 0 : 1),
      SqlValue("active"),
      SqlValue(soldBy),
      SqlValue(pricePerUom),
      SqlValue(weightUom),
      SqlValue(offlineText(fields, "catalog_source")),
      SqlValue(offlineTrimmed(fields, "catalog_product_id")),
      SqlValue(serialized ? "serialized" : "pooled"),
      SqlValue(offlineTrimmed(fields, "variant_group_id")),
      SqlValue(offlineTrimmed(fields, "variant_label")),
      SqlValue(offlineTrimmed(fields, "variant_attrs_json")),
      SqlValue(offlineTrimmed(fields, "catalog_variant_id")),
      SqlValue(now),
  };
}

bool productRowExists(SqliteDatabase &db, const QString &id) {
  return db.queryOne(QStringLiteral("SELECT 1 FROM products WHERE id = ?"), id).has_value();
}

}  // namespace offline_product_rows_detail

void insertOfflineProductMirrorRow(SqliteDatabase &db, const Json &fields, const QString &productId, bool ifAbsent,
                                   const Clock &clock) {
  using namespace offline_product_rows_detail;
  // The row is built before any SQL runs, so a field of the wrong type throws
  // `OfflineProductFieldError` with the table untouched.
  const std::array<SqlValue, 34> row = offlineRowOf(fields, productId, isoUtcNow(clock));
  const QString sql = QStringLiteral("%1 INTO products %2")
                          .arg(ifAbsent ? QStringLiteral("INSERT OR IGNORE") : QStringLiteral("INSERT"),
                               QString::fromUtf8(kOfflineColumns));
  SqliteStatement insert = db.prepare(sql);
  const qint64 inserted = std::apply([&](const auto &...value) { return insert.execute(value...); }, row);
  // With `ifAbsent` the insert may be ignored, and a product whose row was not added here must not
  // be indexed from here.
  if (inserted > 0) indexProductsIntoFtsIfDisarmed(db, QStringList{productId});
}

void insertOfflineProductMirrorRow(AppDatabase &db, const Json &fields, const QString &productId, bool ifAbsent,
                                   const Clock &clock) {
  insertOfflineProductMirrorRow(db.connection(), fields, productId, ifAbsent, clock);
}

// Payloads that are not text, not a JSON object, or lack a product id or a `fields` object are
// passed over without an error. Oldest first matters on a restore: if two payloads name the same
// id, the earlier one supplies the row and the later one finds it present.
std::vector<PendingProductCreate> pendingProductCreates(SqliteDatabase &db, const QString &workspaceId) {
  std::vector<PendingProductCreate> creates;
  const QList<SqlRow> rows = db.query(
      QStringLiteral("SELECT payload_json FROM outbox WHERE workspace_id = ? AND kind = 'product.create' "
                     "AND status = 'pending' ORDER BY created_at, id"),
      workspaceId);
  for (const SqlRow &row : rows) {
    if (row.at(0).type() != SqlType::Text) continue;
    const std::optional<Json> payload = parseJson(row.at(0).asText());
    if (!payload || !payload->is_object()) continue;
    const std::optional<QString> productId = readString(*payload, "product_id");
    const Json *fields = asObject(*payload, "fields");
    if (!productId || productId->isEmpty() || !fields || !fields->is_object()) continue;
    creates.push_back(PendingProductCreate{*fields, *productId});
  }
  return creates;
}

int rematerializePendingOfflineCreates(SqliteDatabase &db, const QString &workspaceId, const Clock &clock) {
  using namespace offline_product_rows_detail;
  if (workspaceId.isEmpty()) return 0;
  const std::vector<PendingProductCreate> creates = pendingProductCreates(db, workspaceId);
  if (creates.empty()) return 0;
  // One transaction covers the whole batch: if the third create hits an error that is rethrown,
  // the rows of the first two are rolled back as well.
  return db.transaction([&] {
    int inserted = 0;
    for (const PendingProductCreate &create : creates) {
      // A row already there is left as it is, so running this again neither doubles a product nor
      // overwrites newer values with the queued ones.
      if (productRowExists(db, create.productId)) continue;
      if (offlineNameOf(create.fields).isEmpty()) continue;
      try {
        insertOfflineProductMirrorRow(db, create.fields, create.productId, true, clock);
        ++inserted;
      } catch (const OfflineProductFieldError &) {
        // Left out of the mirror this time; its outbox row stays as it is and the next full pull tries again.
      } catch (const SqliteError &error) {
        // SQLite's OR IGNORE does not cover foreign key violations, so a constraint error can
        // still arrive here. It concerns this one product and the loop goes on; other errors, such
        // as a full disk, would hit the next rows too and end the batch.
        if (!error.isConstraint()) throw;
      }
    }
    return inserted;
  });
}

int rematerializePendingOfflineCreates(AppDatabase &db, const QString &workspaceId, const Clock &clock) {
  return rematerializePendingOfflineCreates(db.connection(), workspaceId, clock);
}

}  // namespace tavro
