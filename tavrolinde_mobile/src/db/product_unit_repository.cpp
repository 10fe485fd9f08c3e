/*
 * Keeps and reads the individually tracked units of one workspace in `product_units`, and joins
 * them with their products for the used-stock list. Unit reads select one shared column list and
 * pass through `unitFromRow`, which tolerates numbers and dates stored in other types, while the
 * state counts are grouped in SQL. Each `product_units` statement of the repository binds the
 * workspace id given at construction, so units of another workspace are neither returned nor
 * changed. Intake is the write with side effects: it may create or reactivate the product before
 * it upserts the unit. The free functions at the end build on this: one pairs used units with
 * product names, the other sums stock across a variant group.
 */
#include "tavrolinde_mobile/src/db/product_unit_repository.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/serialized_on_hand.h"
#include "tavrolinde_mobile/src/db/product_repository.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"

namespace tavro {

namespace product_unit_repository_detail {

// `unitFromRow` looks these columns up by name, so a column it reads has to be listed here as
// well. The queries put the list in through `%1`.
const QString kUnitColumns = QStringLiteral(
    "id, product_id, status, serial_no, imei, imei2, selling_price_minor, cost_minor, condition_grade, battery_health_pct,"
    " color, storage, attrs_json, cosmetic_notes, variant_label, photos_r2_keys_json, warranty_days, image_url,"
    " received_at, sold_at, is_draft, is_used, branch_id");

// Number columns of the unit mirror are read leniently: older releases and the server wrote some of them as
// text or reals.
std::optional<qint64> unitInteger(const SqlValue &value) {
  switch (value.type()) {
    case SqlType::Null:
      return std::nullopt;
    case SqlType::Integer:
      return value.asInt();
    case SqlType::Real: {
      const double real = value.asReal();
      // A NaN or an out-of-range real has no integer.
      if (!(real > -9.2e18 && real < 9.2e18)) return std::nullopt;
      // The cast drops the fraction towards zero, so 1999.9 reads as 1999. It is defined only for
      // values that fit in 64 bits, which is why the range test has to come first.
      return qint64(real);
    }
    case SqlType::Text:
    case SqlType::Blob: {
      const QString text = value.type() == SqlType::Text ? value.asText() : QString::fromUtf8(value.asBlob());
      const QString trimmed = trimText(text);
      QStringView digits(trimmed);
      // The sign is taken off for the digit check alone; the parse below still sees it. " -250 "
      // is trimmed to "-250", checked as "250" and read as -250, while "12.5" fails the check and
      // gives no value.
      if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) digits = digits.mid(1);
      if (!isAllAsciiDigits(digits)) return std::nullopt;
      bool ok = false;
      const qint64 parsed = trimmed.toLongLong(&ok);
      // Text of digits alone can still be too large for 64 bits; it then gives no value rather
      // than a wrapped number.
      if (!ok) return std::nullopt;
      return parsed;
    }
  }
  return std::nullopt;
}

// Brings whatever type the column holds to text first, so that a single parser decides what counts
// as a date. NULL and empty text give no date without reaching that parser.
std::optional<QDateTime> unitDateTime(const SqlValue &value) {
  if (value.isNull()) return std::nullopt;
  QString text;
  switch (value.type()) {
    case SqlType::Text:
      text = value.asText();
      break;
    case SqlType::Integer:
      text = QString::number(value.asInt());
      break;
    case SqlType::Real:
      text = QString::number(value.asReal());
      break;
    case SqlType::Blob:
      text = QString::fromUtf8(value.asBlob());
      break;
    case SqlType::Null:
      break;
  }
  if (text.isEmpty()) return std::nullopt;
  return parseDateTimeText(text);
}

// Builds a unit from a row that holds all of `kUnitColumns`. Descriptive texts pass through the
// UTF-16 check, while the ids, the status, the two JSON columns and the image URL are taken as
// stored. A NULL status reads as "in_stock", the same default that `stateCountsForProduct` uses.
ProductUnit unitFromRow(const SqlRow &row) {
  const auto optionalText = [&row](const char *column) { return wellFormedUtf16OrNull(row[column].asOptionalText()); };
  ProductUnit unit;
  unit.id = row["id"].asText();
  unit.productId = row["product_id"].asText();
  unit.status = row["status"].asOptionalText().value_or(QStringLiteral("in_stock"));
  unit.serialNo = optionalText("serial_no");
  unit.imei = optionalText("imei");
  unit.imei2 = optionalText("imei2");
  unit.sellingPriceMinor = unitInteger(row["selling_price_minor"]);
  unit.costMinor = unitInteger(row["cost_minor"]);
  unit.conditionGrade = optionalText("condition_grade");
  unit.batteryHealthPct = unitInteger(row["battery_health_pct"]);
  unit.color = optionalText("color");
  unit.storage = optionalText("storage");
  unit.attrsJson = row["attrs_json"].asOptionalText();
  unit.cosmeticNotes = optionalText("cosmetic_notes");
  unit.variantLabel = optionalText("variant_label");
  unit.photosR2KeysJson = row["photos_r2_keys_json"].asOptionalText();
  unit.warrantyDays = unitInteger(row["warranty_days"]);
  unit.imageUrl = row["image_url"].asOptionalText();
  unit.receivedAt = unitDateTime(row["received_at"]);
  unit.soldAt = unitDateTime(row["sold_at"]);
  // The comparison is with an optional, so NULL or an unreadable value is simply false. Through
  // `unitInteger` a stored 1, 1.0 or "1" all read as true; any other number is false.
  unit.isDraft = unitInteger(row["is_draft"]) == 1;
  unit.isUsed = unitInteger(row["is_used"]) == 1;
  unit.branchId = optionalText("branch_id");
  return unit;
}

QList<ProductUnit> unitsFromRows(const QList<SqlRow> &rows) {
  QList<ProductUnit> units;
  units.reserve(rows.size());
  for (const SqlRow &row : rows) units.append(unitFromRow(row));
  return units;
}

// The flag columns are compared as integers in SQL, so a bool filter is bound as 1 or 0.
qint64 flagValue(bool flag) { return flag ? 1 : 0; }

}  // namespace product_unit_repository_detail

// An empty workspace id is refused here, because every later query filters on it and would quietly
// match the wrong set of rows. A null database is not refused until `db()` is first called.
ProductUnitRepository::ProductUnitRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                             const Clock &clock)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)), clock_(clock) {
  if (workspaceId_.isEmpty()) throw StateError("ProductUnitRepository: workspaceId is required");
}

SqliteDatabase &ProductUnitRepository::db() const {
  if (!database_) throw StateError("ProductUnitRepository: no database");
  return database_->connection();
}

// Finds in-stock units, drafts included, whose IMEI, second IMEI or serial number contains the
// text, the latest received first.
QList<ProductUnit> ProductUnitRepository::searchByCode(const QString &text) const {
  const QString trimmed = trimText(text);
  // Blank input has to stop here: the pattern would become "%%", which matches every unit that has
  // any code at all.
  if (trimmed.isEmpty()) return {};
  // Goes with the ESCAPE clauses of the query, which let a backslash mark a typed "%" or "_" as an
  // ordinary character instead of a wildcard.
  const QString pattern = QLatin1Char('%') + escapeLikeText(trimmed) + QLatin1Char('%');
  const auto rows =
      db().query(QStringLiteral("SELECT %1 FROM product_units WHERE workspace_id = ? AND status = 'in_stock'"
                                " AND (imei LIKE ? ESCAPE '\\' OR imei2 LIKE ? ESCAPE '\\' OR serial_no LIKE ? ESCAPE '\\')"
                                " ORDER BY received_at DESC, id ASC LIMIT ?")
                     .arg(product_unit_repository_detail::kUnitColumns),
                 workspaceId_, pattern, pattern, pattern, kSearchLimit);
  return product_unit_repository_detail::unitsFromRows(rows);
}

// Matches the whole code exactly as given, without trimming. When several units carry the same
// code, one that is in stock, out for RMA or returned beats one in any other status, and the
// receipt date decides only within each group. A unit in stock since January is thus chosen over
// one with the same IMEI received in March and since sold.
std::optional<ProductUnit> ProductUnitRepository::findByImeiOrSerial(const QString &code) const {
  const auto row = db().queryOne(
      // Each side of the OR names the workspace, so each is a search of its own index; with the workspace
      // outside the OR, the whole workspace's units would be read for every code. A dual-SIM handset is
      // found by either of its IMEIs.
      QStringLiteral("SELECT %1 FROM product_units WHERE (workspace_id = ? AND imei = ?) OR (workspace_id = ? AND imei2 = ?)"
                     " OR (workspace_id = ? AND serial_no = ?)"
                     " ORDER BY CASE WHEN status IN (?, ?, ?) THEN 0 ELSE 1 END, received_at DESC, id ASC LIMIT 1")
          .arg(product_unit_repository_detail::kUnitColumns),
      workspaceId_, code, workspaceId_, code, workspaceId_, code, QStringLiteral("in_stock"), QStringLiteral("rma_out"),
      QStringLiteral("returned"));
  if (!row) return std::nullopt;
  return product_unit_repository_detail::unitFromRow(*row);
}

// Tells whether a stock-in still in the outbox, pending or failed, carries this IMEI in its
// payload. Such an entry is looked up apart from `product_units`, so a caller checking for
// duplicates needs both answers. Only the `imei` field is compared, not a second IMEI.
bool ProductUnitRepository::imeiWaitsInQueuedStockIn(const QString &imei) const {
  return db()
      .queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE workspace_id = ? AND kind = ? AND status IN ('pending', 'failed')"
                               " AND json_extract(payload_json, '$.fields.imei') = ? LIMIT 1"),
                workspaceId_, QStringLiteral("product_unit.new_receive"), imei)
      .has_value();
}

// The workspace is part of the lookup because a unit is identified by workspace and id together,
// the same pair the intake upsert uses as its conflict target.
std::optional<ProductUnit> ProductUnitRepository::findById(const QString &unitId) const {
  const auto row = db().queryOne(QStringLiteral("SELECT %1 FROM product_units WHERE workspace_id = ? AND id = ? LIMIT 1")
                                     .arg(product_unit_repository_detail::kUnitColumns),
                                 workspaceId_, unitId);
  if (!row) return std::nullopt;
  return product_unit_repository_detail::unitFromRow(*row);
}

// Stores a used unit as in stock, whatever `unit.status` says, and clears its sale date, so taking
// in a unit once sold puts it back on hand. For a unit already stored, fields left unset in `unit`
// overwrite the old values with NULL, apart from the receipt date, which falls back to now. No
// transaction is opened here: the product and unit writes succeed or fail together only inside one
// held by the caller.
bool ProductUnitRepository::insertIntake(const ProductUnit &unit, const std::optional<QString> &productName) {
  const QString now = isoUtcNow(clock_);
  // A missing or blank name leaves this empty, and then no product row is created; the unit is
  // still stored under its product id.
  const QString name = productName ? wellFormedUtf16(trimText(*productName)) : QString();
  if (!name.isEmpty() &&
      !db().queryOne(QStringLiteral("SELECT id FROM products WHERE id = ? LIMIT 1"), unit.productId)) {
    db().execute(QStringLiteral("INSERT INTO products (id, sku, name, mrp_minor, selling_price_minor, pack_size, uom,"
                                " inventory_mode, status, listing_class, updated_at)"
                                " VALUES (?, ?, ?, 0, 0, 1, 'unit', 'serialized', 'active', 'new', ?)"),
                 unit.productId, QStringLiteral("USED-") + unit.id, name, now);
  }
  // Touches archived products only, so an active product keeps its `updated_at`. It runs with or
  // without a name, since a unit on hand under an archived product would not be counted in the
  // kept stock totals.
  db().execute(
      QStringLiteral("UPDATE products SET status = 'active', updated_at = ? WHERE id = ? AND status = 'archived'"), now,
      unit.productId);

  // Typed and scanned texts are made well formed before they are stored: binding would turn an unpaired
  // surrogate into "?".
  const auto clean = [](const std::optional<QString> &text) { return wellFormedUtf16OrNull(text); };
  // A missing or invalid receipt date becomes the time of the intake. The unit lists sort on this
  // column, and SQLite puts NULL last in descending order, so an undated unit would sink to the
  // end.
  const QString receivedAt = unit.receivedAt && unit.receivedAt->isValid() ? isoUtcTimestamp(*unit.receivedAt) : now;
  // An upsert of the columns the intake knows, not a replace: a replace would wipe the image, the draft
  // flag and the branch of a unit already mirrored under this id.
  const qint64 changed = db().execute(
      QStringLiteral(
          "INSERT INTO product_units (workspace_id, id, product_id, status, serial_no, imei, imei2, selling_price_minor,"
          " cost_minor, condition_grade, battery_health_pct, color, storage, attrs_json, cosmetic_notes,"
          " variant_label, photos_r2_keys_json, warranty_days, is_used, received_at, sold_at, updated_at)"
          " VALUES (?, ?, ?, 'in_stock', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, NULL, ?)"
          " ON CONFLICT(workspace_id, id) DO UPDATE SET product_id = excluded.product_id, status = excluded.status,"
          " serial_no = excluded.serial_no, imei = excluded.imei, imei2 = excluded.imei2,"
          " selling_price_minor = excluded.selling_price_minor,"
          " cost_minor = excluded.cost_minor, condition_grade = excluded.condition_grade,"
          " battery_health_pct = excluded.battery_health_pct, color = excluded.color, storage = excluded.storage,"
          " attrs_json = excluded.attrs_json, cosmetic_notes = excluded.cosmetic_notes,"
          " variant_label = excluded.variant_label, photos_r2_keys_json = excluded.photos_r2_keys_json,"
          " warranty_days = excluded.warranty_days, is_used = excluded.is_used, received_at = excluded.received_at,"
          " sold_at = excluded.sold_at, updated_at = excluded.updated_at"),
      workspaceId_, unit.id, unit.productId, clean(unit.serialNo), clean(unit.imei), clean(unit.imei2), unit.sellingPriceMinor,
      unit.costMinor, clean(unit.conditionGrade), unit.batteryHealthPct, clean(unit.color), clean(unit.storage),
      unit.attrsJson, clean(unit.cosmeticNotes), clean(unit.variantLabel), unit.photosR2KeysJson, unit.warrantyDays,
      receivedAt, now);
  // A new row and an update of an existing one both count as a change, so true does not mean that
  // the unit was unknown before.
  return changed > 0;
}

// Takes the cost of the latest received unit of the product that has one above zero, whatever that
// unit's status.
std::optional<qint64> ProductUnitRepository::lastRecordedCostMinor(const QString &productId) const {
  const auto row = db().queryOne(
      QStringLiteral("SELECT cost_minor FROM product_units WHERE workspace_id = ? AND product_id = ? AND cost_minor > 0"
                     " ORDER BY received_at DESC, id ASC LIMIT 1"),
      workspaceId_, productId);
  if (!row) return std::nullopt;
  const std::optional<qint64> cost = product_unit_repository_detail::unitInteger(row->at(0));
  // The SQL test alone is not enough. A real of 0.5 is above zero but reads as 0, and SQLite ranks
  // any text above any number, so unreadable text can pass too. In either case the answer is no
  // cost; an older unit is not tried instead.
  if (!cost || *cost <= 0) return std::nullopt;
  return cost;
}

// Lists used units only. A filter left unset adds no condition, so both unset gives all used units
// up to the limit.
QList<ProductUnit> ProductUnitRepository::listByStatus(std::optional<bool> isDraft,
                                                      const std::optional<QString> &status) const {
  using namespace product_unit_repository_detail;
  QString sql = QStringLiteral("SELECT %1 FROM product_units WHERE workspace_id = ? AND is_used = 1").arg(kUnitColumns);
  QList<SqlValue> args{SqlValue(workspaceId_)};
  // The placeholders are positional: each condition has to append its value in the same step, and
  // the limit has to stay last in both the text and the arguments.
  if (status) {
    sql += QStringLiteral(" AND status = ?");
    args.append(SqlValue(*status));
  }
  if (isDraft) {
    sql += QStringLiteral(" AND is_draft = ?");
    args.append(SqlValue(flagValue(*isDraft)));
  }
  sql += QStringLiteral(" ORDER BY received_at DESC, id ASC LIMIT ?");
  args.append(SqlValue(kUsedStockLimit));
  return unitsFromRows(queryWithArgs(db(), sql, args));
}

// Returns one page of a product's units, new and used alike unless `isUsed` is given; the other
// optional filters also apply only when set.
QList<ProductUnit> ProductUnitRepository::unitsForProductPage(const QString &productId,
                                                             const std::optional<QString> &conditionGrade,
                                                             std::optional<bool> isDraft, qint64 offset,
                                                             const std::optional<QString> &status,
                                                             std::optional<bool> isUsed) const {
  using namespace product_unit_repository_detail;
  QString sql =
      QStringLiteral("SELECT %1 FROM product_units WHERE workspace_id = ? AND product_id = ?").arg(kUnitColumns);
  QList<SqlValue> args{SqlValue(workspaceId_), SqlValue(productId)};
  if (status) {
    sql += QStringLiteral(" AND status = ?");
    args.append(SqlValue(*status));
  }
  if (isDraft) {
    sql += QStringLiteral(" AND is_draft = ?");
    args.append(SqlValue(flagValue(*isDraft)));
  }
  if (isUsed) {
    sql += QStringLiteral(" AND is_used = ?");
    args.append(SqlValue(flagValue(*isUsed)));
  }
  if (conditionGrade) {
    sql += QStringLiteral(" AND condition_grade = ?");
    args.append(SqlValue(*conditionGrade));
  }
  // The id settles ties between units received at the same moment, such as one delivery. Without
  // it their order could differ between two queries, and a unit could appear on two pages or on
  // none.
  sql += QStringLiteral(" ORDER BY received_at DESC, id ASC LIMIT ? OFFSET ?");
  // A negative offset is read as the first page. The offset counts rows, not pages, so the second
  // page starts at `kPageSize`.
  args << SqlValue(kPageSize) << SqlValue(std::max<qint64>(0, offset));
  return unitsFromRows(queryWithArgs(db(), sql, args));
}

// Counts all states in one grouped query, which is why it takes no status or draft filter. Grade
// and used filters match those of `unitsForProductPage`, so both can describe the same selection.
ProductUnitStateCounts ProductUnitRepository::stateCountsForProduct(const QString &productId,
                                                                   const std::optional<QString> &conditionGrade,
                                                                   std::optional<bool> isUsed) const {
  using namespace product_unit_repository_detail;
  QString sql = QStringLiteral("SELECT status, is_draft, COUNT(*) AS n FROM product_units"
                               " WHERE workspace_id = ? AND product_id = ?");
  QList<SqlValue> args{SqlValue(workspaceId_), SqlValue(productId)};
  if (isUsed) {
    sql += QStringLiteral(" AND is_used = ?");
    args.append(SqlValue(flagValue(*isUsed)));
  }
  if (conditionGrade) {
    sql += QStringLiteral(" AND condition_grade = ?");
    args.append(SqlValue(*conditionGrade));
  }
  sql += QStringLiteral(" GROUP BY status, is_draft");
  ProductUnitStateCounts counts;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) {
    const qint64 n = unitInteger(row["n"]).value_or(0);
    const QString status = row["status"].asOptionalText().value_or(QStringLiteral("in_stock"));
    // NULL and 0 form separate groups in SQL, yet both mean not held. Several rows can therefore
    // land in the same counter, which is why the counters are added to and not assigned.
    const bool held = unitInteger(row["is_draft"]).value_or(0) == 1;
    // Added before the status is looked at, so a unit in a status not named below still counts
    // here, and the total can exceed the sum of the others.
    counts.all += n;
    // The draft flag splits in-stock units only; a sold unit still flagged as draft counts as
    // sold. Groups of 5 in stock, 2 in stock as draft and 3 sold give inStock 5, draft 2, sold 3
    // and all 10.
    if (status == QLatin1String("in_stock")) (held ? counts.draft : counts.inStock) += n;
    else if (status == QLatin1String("sold")) counts.sold += n;
    else if (status == QLatin1String("rma_out")) counts.rmaOut += n;
    else if (status == QLatin1String("returned")) counts.returned += n;
    else if (status == QLatin1String("written_off")) counts.writtenOff += n;
  }
  return counts;
}

// Draft units are included, unlike in the `inStock` count, since no condition on `is_draft` is
// set.
QList<ProductUnit> ProductUnitRepository::inStockUnitsFor(const QString &productId) const {
  using namespace product_unit_repository_detail;
  return unitsFromRows(db().query(QStringLiteral("SELECT %1 FROM product_units WHERE workspace_id = ? AND product_id = ?"
                                                 " AND status = 'in_stock' ORDER BY received_at DESC, id ASC LIMIT ?")
                                      .arg(kUnitColumns),
                                  workspaceId_, productId, kPickerLimit));
}

// Removes the stored row and queues nothing in the outbox. An id that is not there is no error.
void ProductUnitRepository::deleteLocal(const QString &unitId) {
  db().execute(QStringLiteral("DELETE FROM product_units WHERE workspace_id = ? AND id = ?"), workspaceId_, unitId);
}

// The keys are the status texts plus "all" and "draft". Here "in_stock" leaves drafts out,
// although drafts hold that same status in the table. An unknown key gives 0.
qint64 ProductUnitStateCounts::forState(const QString &stateKey) const {
  if (stateKey == QLatin1String("all")) return all;
  if (stateKey == QLatin1String("in_stock")) return inStock;
  if (stateKey == QLatin1String("draft")) return draft;
  if (stateKey == QLatin1String("sold")) return sold;
  if (stateKey == QLatin1String("rma_out")) return rmaOut;
  if (stateKey == QLatin1String("returned")) return returned;
  if (stateKey == QLatin1String("written_off")) return writtenOff;
  return 0;
}

// The texts are spelled out by hand, so renaming an enumerator does not change what is returned.
QString toString(UsedStockFilter filter) {
  switch (filter) {
    case UsedStockFilter::inStock: return QStringLiteral("UsedStockFilter.inStock");
    case UsedStockFilter::draft: return QStringLiteral("UsedStockFilter.draft");
    case UsedStockFilter::sold: return QStringLiteral("UsedStockFilter.sold");
    case UsedStockFilter::all: return QStringLiteral("UsedStockFilter.all");
  }
  return QString();
}

// The first name that is not blank wins: the product's name, then the unit's own variant label,
// then the product's. Failing those, colour and storage are joined, as in "Black · 128 GB"; with
// only one of them there is no separator, and with neither there is no name.
std::optional<QString> UsedStockUnit::displayName() const {
  for (const std::optional<QString> &candidate : {productName, unit.variantLabel, productVariantLabel}) {
    if (candidate) {
      const QString trimmed = trimText(*candidate);
      if (!trimmed.isEmpty()) return trimmed;
    }
  }
  QStringList parts;
  for (const std::optional<QString> &part : {unit.color, unit.storage}) {
    if (part && !trimText(*part).isEmpty()) parts.append(trimText(*part));
  }
  if (parts.isEmpty()) return std::nullopt;
  return parts.join(QStringLiteral(" \u00B7 "));
}

// Reads the units first and then their products in one lookup, instead of one query per unit.
QList<UsedStockUnit> listUsedStockUnits(const std::shared_ptr<AppDatabase> &database, const QString &workspaceId,
                                       const Clock &clock, UsedStockFilter filter) {
  const ProductUnitRepository units(database, workspaceId, clock);
  std::optional<bool> draft;
  std::optional<QString> status;
  // Draft is not a status of its own: both stock filters ask for "in_stock" and differ only in the
  // flag. The sold filter leaves the flag unset, so a sold unit is listed whatever its flag.
  switch (filter) {
    case UsedStockFilter::inStock:
      status = QStringLiteral("in_stock");
      draft = false;
      break;
    case UsedStockFilter::draft:
      status = QStringLiteral("in_stock");
      draft = true;
      break;
    case UsedStockFilter::sold:
      status = QStringLiteral("sold");
      break;
    case UsedStockFilter::all:
      break;
  }
  const QList<ProductUnit> found = units.listByStatus(draft, status);
  QList<UsedStockUnit> rows;
  if (found.isEmpty()) return rows;
  QStringList ids;
  for (const ProductUnit &unit : found) {
    // Many units can share a product, so each id is asked for once.
    if (!ids.contains(unit.productId)) ids.append(unit.productId);
  }
  QHash<QString, Product> products;
  for (const Product &product :
       ProductRepository(database, StockBranchScope::unscoped(), workspaceId, clock).findByIds(ids)) {
    products.insert(product.id, product);
  }
  // Walks the units rather than the hash, which has no order, so the rows stay sorted by latest
  // receipt.
  for (const ProductUnit &unit : found) {
    UsedStockUnit row;
    row.unit = unit;
    // A unit whose product was not found is still listed, with the product fields at their
    // defaults; `displayName` then falls back on the unit's own label, colour and storage.
    if (const auto it = products.constFind(unit.productId); it != products.constEnd()) {
      row.productName = it->name;
      row.productVariantLabel = it->variantLabel;
      row.productListed = it->listed;
      row.productStatus = it->status;
    }
    rows.append(row);
  }
  return rows;
}

// Gives the stock of every product in the group, with 0 for one that has none. The two queries
// divide the products by inventory mode, so no product is written twice. A blank group id gives an
// empty result.
QHash<QString, qint64> variantGroupStockByProduct(SqliteDatabase &db, const QString &variantGroupId,
                                                  const QString &workspaceId) {
  QHash<QString, qint64> stock;
  const QString group = trimText(variantGroupId);
  if (group.isEmpty()) return stock;
  // Sums all lots of a product, whether recalled, sample or expired, so the figure can differ from
  // the one in `product_stock_totals`. The COALESCE on the mode keeps products with a NULL mode
  // here; a bare `<>` would drop them from both queries.
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT p.id, (SELECT COALESCE(SUM(b.stock_qty), 0) FROM batches b WHERE b.product_id = p.id)"
                          " FROM products p WHERE p.variant_group_id = ?"
                          " AND COALESCE(p.inventory_mode, '') <> 'serialized'"),
           group)) {
    stock.insert(row.at(0).asText(), row.at(1).asInt());
  }
  // Serialized products are counted by units on hand instead of lots. The placeholder handed to
  // `serializedOnHandSql` stands in the select list, ahead of the one for the group, so the
  // workspace id has to be bound first.
  for (const SqlRow &row : db.query(
           QStringLiteral("SELECT p.id, %1 FROM products p WHERE p.variant_group_id = ?"
                          " AND p.inventory_mode = 'serialized'")
               .arg(serializedOnHandSql(QStringLiteral("p.id"), QStringLiteral("?"))),
           workspaceId, group)) {
    stock.insert(row.at(0).asText(), row.at(1).asInt());
  }
  return stock;
}

}  // namespace tavro
