/*
 * Stores vehicle units in SQLite, merging fetched records with stock the dealer adds or edits
 * offline. A fetched unit is written only when no outbox row that would still change it is
 * waiting. Offline writes build a payload and matching column values, then queue the one and store
 * the other in a single transaction. One column list serves the reads and both inserts, so the
 * value lists must follow its order. Lists are read in keyset pages, while units whose creation
 * has not been sent can be fetched separately.
 */
#include "tavrolinde_mobile/src/db/vehicle_units_repository.h"

namespace tavro {

namespace vehicle_units_detail {

// The mirrored columns in the order of the upsert (workspace_id first, not read back).
const QString kUnitColumns = QStringLiteral(
    "id, product_id, branch_id, vehicle_class, vin_chassis, engine_no, reg_status, registration_no, year_mfg,"
    " year_reg, mileage_km, color, condition_grade, ownership_serial, fuel_conversion, auction_grade,"
    " accident_declaration, accident_note, price_paisa, negotiable, floor_price_paisa, acquisition_cost_paisa,"
    " status, listed, emi_override, featured_until, acquired_via, seller_kyc_id, created_at, updated_at");

// Reads columns by name, so their order in the SELECT does not matter here. For NULL, the text
// columns with a default in VehicleUnitRow keep it, by passing the member's own value as the
// fallback. Other columns become none, apart from mileage and price, which fall back to 0, and the
// two flags, which become false.
VehicleUnitRow unitFromRow(const SqlRow &row) {
  VehicleUnitRow unit;
  unit.id = row["id"].asText();
  unit.productId = row["product_id"].asOptionalText();
  unit.vehicleClass = vehicleTextOr(row["vehicle_class"], unit.vehicleClass);
  unit.vinChassis = row["vin_chassis"].asOptionalText();
  unit.engineNo = row["engine_no"].asOptionalText();
  unit.regStatus = vehicleTextOr(row["reg_status"], unit.regStatus);
  unit.registrationNo = row["registration_no"].asOptionalText();
  unit.yearMfg = vehicleLenientInt(row["year_mfg"]);
  unit.yearReg = vehicleLenientInt(row["year_reg"]);
  unit.mileageKm = vehicleLenientInt(row["mileage_km"]).value_or(0);
  unit.color = row["color"].asOptionalText();
  unit.conditionGrade = vehicleTextOr(row["condition_grade"], unit.conditionGrade);
  unit.fuelConversion = vehicleTextOr(row["fuel_conversion"], unit.fuelConversion);
  unit.auctionGrade = row["auction_grade"].asOptionalText();
  unit.accidentDeclaration = vehicleTextOr(row["accident_declaration"], unit.accidentDeclaration);
  unit.accidentNote = row["accident_note"].asOptionalText();
  unit.pricePaisa = vehicleLenientInt(row["price_paisa"]).value_or(0);
  unit.negotiable = vehicleFlag(row["negotiable"]);
  unit.floorPricePaisa = vehicleLenientInt(row["floor_price_paisa"]);
  unit.acquisitionCostPaisa = vehicleLenientInt(row["acquisition_cost_paisa"]);
  unit.status = vehicleTextOr(row["status"], unit.status);
  unit.listed = vehicleFlag(row["listed"]);
  unit.emiOverride = vehicleTextOr(row["emi_override"], unit.emiOverride);
  unit.featuredUntil = vehicleLenientTime(row["featured_until"]);
  unit.createdAt = vehicleLenientTime(row["created_at"]);
  return unit;
}

// Leaves the key out when there is no value, rather than sending null. Empty text counts as a
// value and is sent.
void putOptional(Json &fields, const char *key, const std::optional<QString> &value) {
  if (value) fields[key] = vehicleJsonText(*value);
}

void putOptional(Json &fields, const char *key, const std::optional<qint64> &value) {
  if (value) fields[key] = *value;
}

// One changed column of an edit: its payload value and its stored value.
struct UnitChange {
  // Serves both as the SQL column name and as the key in the payload's "fields", so the two must
  // be spelled alike.
  const char *column;
  Json sent;
  SqlValue stored;
};

// The single source for an edit: toSparseFieldsJson takes the sent values from it and
// enqueueUpdate takes both sides, so a field added here reaches the server and the table together.
// Status and the listed flag are not among the fields; enqueueSetListed handles the flag.
QList<UnitChange> changesOf(const VehicleUnitUpdateFields &fields) {
  QList<UnitChange> changes;
  const auto text = [&changes](const char *column, const std::optional<QString> &value) {
    if (value) changes.append({column, vehicleJsonText(*value), SqlValue(*value)});
  };
  const auto number = [&changes](const char *column, const std::optional<qint64> &value) {
    if (value) changes.append({column, Json(*value), SqlValue(*value)});
  };
  text("vin_chassis", fields.vinChassis);
  text("engine_no", fields.engineNo);
  text("reg_status", fields.regStatus);
  text("registration_no", fields.registrationNo);
  number("year_reg", fields.yearReg);
  number("mileage_km", fields.mileageKm);
  text("color", fields.color);
  text("condition_grade", fields.conditionGrade);
  text("fuel_conversion", fields.fuelConversion);
  text("accident_declaration", fields.accidentDeclaration);
  text("accident_note", fields.accidentNote);
  number("price_paisa", fields.pricePaisa);
  if (fields.negotiable) changes.append({"negotiable", Json(*fields.negotiable), SqlValue(*fields.negotiable)});
  number("floor_price_paisa", fields.floorPricePaisa);
  number("acquisition_cost_paisa", fields.acquisitionCostPaisa);
  text("emi_override", fields.emiOverride);
  // The one column whose two sides differ in form: 1700000000750 ms is sent as 1700000000 and
  // stored as the text of that second. A given time wins over clearFeaturedUntil. Clearing sends
  // an explicit null, because a missing key would mean that the field is unchanged.
  if (fields.featuredUntil) {
    changes.append({"featured_until", Json(vehicleEpochSeconds(*fields.featuredUntil)),
                    vehicleStoredSentTime(fields.featuredUntil)});
  } else if (fields.clearFeaturedUntil) {
    changes.append({"featured_until", Json(nullptr), SqlValue()});
  }
  return changes;
}

// An outbox row of the workspace that still changes the unit when it is sent: waiting, not failed and not
// held after a refusal. The booking writes change its status.
const char *const kUnitWriteWaiting =
    "SELECT 1 FROM outbox WHERE workspace_id = ? AND status = 'pending' AND COALESCE(last_error, '') NOT LIKE "
    "'rejected:%' AND json_valid(payload_json) AND ("
    "(kind IN ('vehicle_unit.create', 'vehicle_unit.update', 'vehicle_unit.set_listed') AND "
    "json_extract(payload_json, '$.vehicle_unit_id') = ?) OR "
    "(kind = 'vehicle_booking.create' AND json_extract(payload_json, '$.fields.vehicle_unit_id') = ?) OR "
    "(kind = 'vehicle_booking.release' AND json_extract(payload_json, '$.vehicle_booking_id') IN "
    "(SELECT id FROM vehicle_bookings WHERE workspace_id = ? AND vehicle_unit_id = ?))) LIMIT 1";

// The filters of a list as SQL conditions, their values appended to `args`.
QString unitFilterSql(const VehicleUnitListOptions &options, QList<SqlValue> &args) {
  // Each condition starts with " AND", so the result can follow a WHERE clause that already has
  // one. The caller's list must at this point hold just the values of the placeholders before it.
  // Status "available" with listed false gives " AND status = ? AND listed = ?" and appends those
  // two values in that order.
  QString sql;
  if (options.status && !options.status->isEmpty()) {
    sql += QStringLiteral(" AND status = ?");
    args.append(*options.status);
  }
  // Tests whether the filter is given, not its value: false selects unlisted units, none selects
  // both.
  if (options.listed) {
    sql += QStringLiteral(" AND listed = ?");
    args.append(*options.listed);
  }
  if (options.vehicleClass && !options.vehicleClass->isEmpty()) {
    sql += QStringLiteral(" AND vehicle_class = ?");
    args.append(*options.vehicleClass);
  }
  return sql;
}

// The envelope of the three unit writes. kUnitWriteWaiting and unsentCreates look up
// "$.vehicle_unit_id" in it, so the key must change in all these places or none.
Json unitPayload(const QString &unitId, Json fields) {
  Json payload = Json::object();
  payload["vehicle_unit_id"] = vehicleJsonText(unitId);
  payload["fields"] = std::move(fields);
  return payload;
}

}  // namespace vehicle_units_detail

using namespace vehicle_units_detail;

// Required fields go out even at their defaults, so a mileage of 0 is sent as 0. The table row of
// a new unit does not come from this object: enqueueCreate fills it from the fields directly,
// including those kept on the device.
Json VehicleUnitCreateFields::toFieldsJson() const {
  Json fields = Json::object();
  fields["product_id"] = vehicleJsonText(productId);
  fields["vehicle_class"] = vehicleJsonText(vehicleClass);
  fields["vin_chassis"] = vehicleJsonText(vinChassis);
  fields["reg_status"] = vehicleJsonText(regStatus);
  fields["condition_grade"] = vehicleJsonText(conditionGrade);
  fields["price_paisa"] = pricePaisa;
  fields["acquired_via"] = vehicleJsonText(acquiredVia);
  fields["year_mfg"] = yearMfg;
  putOptional(fields, "branch_id", branchId);
  putOptional(fields, "registration_no", registrationNo);
  putOptional(fields, "year_reg", yearReg);
  fields["mileage_km"] = mileageKm;
  putOptional(fields, "color", color);
  fields["fuel_conversion"] = vehicleJsonText(fuelConversion);
  fields["accident_declaration"] = vehicleJsonText(accidentDeclaration);
  putOptional(fields, "accident_note", accidentNote);
  fields["negotiable"] = negotiable;
  putOptional(fields, "floor_price_paisa", floorPricePaisa);
  putOptional(fields, "acquisition_cost_paisa", acquisitionCostPaisa);
  fields["emi_override"] = vehicleJsonText(emiOverride);
  return fields;
}

Json VehicleUnitUpdateFields::toSparseFieldsJson() const {
  Json fields = Json::object();
  for (const UnitChange &change : changesOf(*this)) fields[change.column] = change.sent;
  return fields;
}

VehicleUnitsRepository::VehicleUnitsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                               const Clock &clock)
    : VehicleRepositoryBase(std::move(database), std::move(workspaceId), clock, "VehicleUnitsRepository") {}

// Takes only the unit out of the detail; it passes the same checks and merge as a unit from a
// list.
bool VehicleUnitsRepository::upsertFromDetail(const VehicleUnitDetailDto &detail) { return upsert(detail.unit); }

bool VehicleUnitsRepository::upsert(const VehicleUnitDto &unit) {
  if (unit.id.isEmpty()) return false;
  // The arguments follow the query's five placeholders: workspace, unit for the unit writes, unit
  // for a new booking, then workspace and unit for a release. A release payload names only its
  // booking, so the query finds the unit through vehicle_bookings. Storing the fetched unit while
  // such a row waits would undo on screen what the dealer just did.
  if (db().queryOne(QString::fromLatin1(kUnitWriteWaiting), workspaceId(), unit.id, unit.id, workspaceId(), unit.id)) {
    return false;
  }
  const QString now = nowText();
  // The first 31 values follow workspace_id and kUnitColumns. The two presence flags come last
  // because their placeholders stand in the update part, after VALUES: floor price first, then
  // acquisition cost.
  const QList<SqlValue> args = {
      workspaceId(),
      unit.id,
      unit.productId,
      unit.branchId,
      unit.vehicleClass,
      unit.vinChassis,
      unit.engineNo,
      unit.regStatus,
      unit.registrationNo,
      unit.yearMfg,
      unit.yearReg,
      unit.mileageKm,
      unit.color,
      unit.conditionGrade,
      unit.ownershipSerial,
      unit.fuelConversion,
      unit.auctionGrade,
      unit.accidentDeclaration,
      unit.accidentNote,
      unit.pricePaisa,
      unit.negotiable,
      unit.floorPricePaisa.value,
      unit.acquisitionCostPaisa.value,
      unit.status,
      unit.listed,
      unit.emiOverride,
      vehicleStoredTime(unit.featuredUntil),
      unit.acquiredVia,
      unit.sellerKycId,
      unit.createdAt ? vehicleStoredTime(unit.createdAt) : SqlValue(now),
      now,
      unit.floorPricePaisa.present,
      unit.acquisitionCostPaisa.present,
  };
  // The CASE branches keep a stored amount when the fetched record lacks that field: a stored
  // floor price of 900000 stays if the flag is false, and the fetched value replaces it if the
  // flag is true. For a new row the flags have no effect. created_at is not updated, so a known
  // unit keeps its place in the order that listUnits pages by. The 31 placeholders are
  // workspace_id plus the 30 names in kUnitColumns; a new column changes that number here and in
  // enqueueCreate.
  static const QString sql = QStringLiteral(
      "INSERT INTO vehicle_units (workspace_id, %1) VALUES (%2) ON CONFLICT (workspace_id, id) DO UPDATE SET "
      "product_id = excluded.product_id, branch_id = excluded.branch_id, vehicle_class = excluded.vehicle_class, "
      "vin_chassis = excluded.vin_chassis, engine_no = excluded.engine_no, reg_status = excluded.reg_status, "
      "registration_no = excluded.registration_no, year_mfg = excluded.year_mfg, year_reg = excluded.year_reg, "
      "mileage_km = excluded.mileage_km, color = excluded.color, condition_grade = excluded.condition_grade, "
      "ownership_serial = excluded.ownership_serial, fuel_conversion = excluded.fuel_conversion, "
      "auction_grade = excluded.auction_grade, accident_declaration = excluded.accident_declaration, "
      "accident_note = excluded.accident_note, price_paisa = excluded.price_paisa, "
      "negotiable = excluded.negotiable, "
      "floor_price_paisa = CASE WHEN ? THEN excluded.floor_price_paisa ELSE vehicle_units.floor_price_paisa END, "
      "acquisition_cost_paisa = CASE WHEN ? THEN excluded.acquisition_cost_paisa "
      "ELSE vehicle_units.acquisition_cost_paisa END, "
      "status = excluded.status, listed = excluded.listed, emi_override = excluded.emi_override, "
      "featured_until = excluded.featured_until, acquired_via = excluded.acquired_via, "
      "seller_kyc_id = excluded.seller_kyc_id, updated_at = excluded.updated_at")
                                  .arg(kUnitColumns, sqlPlaceholders(31));
  return executeWithArgs(db(), sql, args) > 0;
}

std::optional<VehicleUnitRow> VehicleUnitsRepository::findById(const QString &unitId) const {
  static const QString sql =
      QStringLiteral("SELECT %1 FROM vehicle_units WHERE workspace_id = ? AND id = ? LIMIT 1").arg(kUnitColumns);
  // Bound to the workspace as well, so the id of a unit in another workspace gives none.
  const std::optional<SqlRow> row = db().queryOne(sql, workspaceId(), unitId);
  if (!row) return std::nullopt;
  return unitFromRow(*row);
}

VehicleUnitPage VehicleUnitsRepository::listUnits(int pageSize, const VehicleUnitListOptions &options) const {
  QString sql = QStringLiteral("SELECT %1 FROM vehicle_units WHERE workspace_id = ?").arg(kUnitColumns);
  QList<SqlValue> args = {workspaceId()};
  // The SQL pieces and their values must be added in the same order: workspace, filters, cursor,
  // limit.
  sql += unitFilterSql(options, args);
  const VehicleKeysetCondition after = vehicleKeysetAfter(options.cursor);
  // This order must match the comparison in vehicleKeysetAfter, with the id settling equal
  // creation times; otherwise pages would skip or repeat units. The cursor holds only a time and
  // an id, so the caller must pass the same filters again for the next page.
  sql += after.sql + QStringLiteral(" ORDER BY created_at DESC, id ASC LIMIT ?");
  args += after.args;
  args.append(vehiclePageQueryLimit(pageSize));

  VehicleUnitPage page;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) page.rows.append(unitFromRow(row));
  // With a page size of 20 the query asks for 21 rows. If 21 come back, the last is dropped and
  // the cursor is made from the 20th; with 20 or fewer there is no cursor. A size below 1 is
  // treated as 1.
  page.nextCursor = trimVehiclePage(page.rows, pageSize);
  return page;
}

QList<VehicleUnitRow> VehicleUnitsRepository::unsentCreates(const VehicleUnitListOptions &options) const {
  QList<SqlValue> args = {workspaceId()};
  QString sql = QStringLiteral("SELECT %1 FROM vehicle_units WHERE workspace_id = ?").arg(kUnitColumns);
  sql += unitFilterSql(options, args);
  // Takes every create that is not yet sent, including failed and refused ones, which
  // kUnitWriteWaiting leaves out. There is no limit or cursor, so the whole set comes back at
  // once. The workspace is bound a second time for the inner query, after the filter values.
  sql += QStringLiteral(
      " AND id IN (SELECT json_extract(payload_json, '$.vehicle_unit_id') FROM outbox WHERE workspace_id = ? AND "
      "kind = 'vehicle_unit.create' AND status != 'sent' AND json_valid(payload_json)) "
      "ORDER BY created_at DESC, id ASC");
  args.append(workspaceId());
  QList<VehicleUnitRow> rows;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) rows.append(unitFromRow(row));
  return rows;
}

QString VehicleUnitsRepository::enqueueCreate(OutboxWriter &outbox, const VehicleUnitCreateFields &fields) {
  // Made on the device, so the unit can be opened and edited before the server knows it; the
  // payload and the row carry the same id.
  const QString unitId = newVehicleRecordId(u"veh_");
  const QString now = nowText();
  // Same order as the first 31 values in upsert. A new unit starts as "available", unlisted and
  // without a featured-until time. One reading of the clock gives both created_at and updated_at,
  // so they are equal.
  const QList<SqlValue> args = {
      workspaceId(),
      unitId,
      fields.productId,
      fields.branchId,
      fields.vehicleClass,
      fields.vinChassis,
      fields.engineNo,
      fields.regStatus,
      fields.registrationNo,
      fields.yearMfg,
      fields.yearReg,
      fields.mileageKm,
      fields.color,
      fields.conditionGrade,
      fields.ownershipSerial,
      fields.fuelConversion,
      fields.auctionGrade,
      fields.accidentDeclaration,
      fields.accidentNote,
      fields.pricePaisa,
      fields.negotiable,
      fields.floorPricePaisa,
      fields.acquisitionCostPaisa,
      QStringLiteral("available"),
      false,
      fields.emiOverride,
      SqlValue(),
      fields.acquiredVia,
      fields.sellerKycId,
      now,
      now,
  };
  static const QString sql = QStringLiteral("INSERT OR REPLACE INTO vehicle_units (workspace_id, %1) VALUES (%2)")
                                 .arg(kUnitColumns, sqlPlaceholders(31));
  queueAndApply(outbox, QStringLiteral("vehicle_unit.create"), unitPayload(unitId, fields.toFieldsJson()),
                [&] { executeWithArgs(db(), sql, args); });
  return unitId;
}

bool VehicleUnitsRepository::enqueueUpdate(OutboxWriter &outbox, const QString &unitId,
                                           const VehicleUnitUpdateFields &fields) {
  const QList<UnitChange> changes = changesOf(fields);
  // An edit without fields queues nothing and leaves updated_at alone; the false result tells the
  // caller so.
  if (changes.isEmpty()) return false;
  // Column names come only from the fixed list of changesOf; every value is bound.
  ColumnChanges columns;
  Json sent = Json::object();
  // One pass fills both sides. An edit of only the price to 250000 sends "fields" with just
  // price_paisa and updates that column and updated_at, leaving the rest of the row as it was.
  for (const UnitChange &change : changes) {
    columns.append({change.column, change.stored});
    sent[change.column] = change.sent;
  }
  queueAndApply(outbox, QStringLiteral("vehicle_unit.update"), unitPayload(unitId, std::move(sent)),
                [&] { updateColumns("vehicle_units", columns, unitId); });
  return true;
}

// Has its own outbox kind, apart from ordinary edits. kUnitWriteWaiting includes that kind, so a
// fetched unit cannot flip the flag back while this write waits. The write is queued even when the
// flag already has the given value.
void VehicleUnitsRepository::enqueueSetListed(OutboxWriter &outbox, const QString &unitId, bool listed) {
  Json fields = Json::object();
  fields["listed"] = listed;
  queueAndApply(outbox, QStringLiteral("vehicle_unit.set_listed"), unitPayload(unitId, std::move(fields)),
                [&] { updateColumns("vehicle_units", {{"listed", listed}}, unitId); });
}

}  // namespace tavro
