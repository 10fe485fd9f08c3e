/*
 * Keeps vehicle bookings in the local table and pairs what the device does with outbox writes.
 * Creating or releasing a booking builds a payload and hands it to queueAndApply with the local
 * changes to the booking and its vehicle unit. Server records enter through upsertFromList, which
 * steps aside while a write for the same booking is still waiting. Reads go through one shared
 * column list and one row mapper, so single lookups, pages and the unsent list return bookings of
 * the same shape.
 */
#include "tavrolinde_mobile/src/db/vehicle_bookings_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"

namespace tavro {

namespace vehicle_bookings_detail {

// The SELECTs and the upsert's INSERT share this list. Its order fixes the order of the values
// bound in upsertFromList, so a column added here needs a value at the same place there and a
// higher placeholder count.
const QString kBookingColumns = QStringLiteral(
    "id, vehicle_unit_id, buyer_name, buyer_phone, mkt_customer_id, agreed_price_paisa, deposit_paisa,"
    " deposit_payment_id, hold_until, outcome, sale_id, created_at, updated_at");

// Columns are read by name, so their order does not matter here. An amount that cannot be read
// becomes 0, and the outcome falls back to the struct's own default, "pending".
VehicleBookingRow bookingFromRow(const SqlRow &row) {
  VehicleBookingRow booking;
  booking.id = row["id"].asText();
  booking.vehicleUnitId = vehicleTextOr(row["vehicle_unit_id"]);
  booking.buyerName = vehicleTextOr(row["buyer_name"]);
  booking.buyerPhone = vehicleTextOr(row["buyer_phone"]);
  booking.agreedPricePaisa = vehicleLenientInt(row["agreed_price_paisa"]).value_or(0);
  booking.depositPaisa = vehicleLenientInt(row["deposit_paisa"]).value_or(0);
  booking.holdUntil = vehicleLenientTime(row["hold_until"]);
  booking.outcome = vehicleTextOr(row["outcome"], booking.outcome);
  booking.createdAt = vehicleLenientTime(row["created_at"]);
  return booking;
}

}  // namespace vehicle_bookings_detail

using namespace vehicle_bookings_detail;

// Bookings made on this device whose create has not been marked sent, newest first. An absent or
// empty outcome means no filter.
QList<VehicleBookingRow> unsentVehicleBookingCreates(AppDatabase &database, const QString &workspaceId,
                                                     const std::optional<QString> &outcome) {
  QString sql = QStringLiteral("SELECT %1 FROM vehicle_bookings WHERE workspace_id = ?").arg(kBookingColumns);
  QList<SqlValue> args = {workspaceId};
  if (outcome && !outcome->isEmpty()) {
    sql += QStringLiteral(" AND outcome = ?");
    args.append(*outcome);
  }
  // The booking id is dug out of each queued payload. The json_valid test keeps a malformed
  // payload from failing the whole query, and a payload without the id yields NULL, which matches
  // no booking. The workspace is bound a second time because the outbox is filtered by it too.
  sql += QStringLiteral(
      " AND id IN (SELECT json_extract(payload_json, '$.vehicle_booking_id') FROM outbox WHERE workspace_id = ? AND "
      "kind = 'vehicle_booking.create' AND status != 'sent' AND json_valid(payload_json)) "
      "ORDER BY created_at DESC, id ASC");
  args.append(workspaceId);
  QList<VehicleBookingRow> rows;
  for (const SqlRow &row : queryWithArgs(database.connection(), sql, args)) rows.append(bookingFromRow(row));
  return rows;
}

VehicleBookingsRepository::VehicleBookingsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                                     const Clock &clock)
    : VehicleRepositoryBase(std::move(database), std::move(workspaceId), clock, "VehicleBookingsRepository") {}

std::optional<VehicleBookingRow> VehicleBookingsRepository::findById(const QString &bookingId) const {
  static const QString sql =
      QStringLiteral("SELECT %1 FROM vehicle_bookings WHERE workspace_id = ? AND id = ? LIMIT 1").arg(kBookingColumns);
  const std::optional<SqlRow> row = db().queryOne(sql, workspaceId(), bookingId);
  if (!row) return std::nullopt;
  return bookingFromRow(*row);
}

// enqueueCreate relies on this to refuse a second pending booking for a unit. Should several
// exist, the newest is returned.
std::optional<VehicleBookingRow> VehicleBookingsRepository::pendingForUnit(const QString &unitId) const {
  static const QString sql = QStringLiteral(
                                 "SELECT %1 FROM vehicle_bookings WHERE workspace_id = ? AND vehicle_unit_id = ? "
                                 "AND outcome = 'pending' ORDER BY created_at DESC LIMIT 1")
                                 .arg(kBookingColumns);
  const std::optional<SqlRow> row = db().queryOne(sql, workspaceId(), unitId);
  if (!row) return std::nullopt;
  return bookingFromRow(*row);
}

VehicleBookingPage VehicleBookingsRepository::listBookings(const std::optional<QString> &cursor,
                                                           const std::optional<QString> &outcome) const {
  QString sql = QStringLiteral("SELECT %1 FROM vehicle_bookings WHERE workspace_id = ?").arg(kBookingColumns);
  QList<SqlValue> args = {workspaceId()};
  if (outcome && !outcome->isEmpty()) {
    sql += QStringLiteral(" AND outcome = ?");
    args.append(*outcome);
  }
  // The cursor's condition is added after the outcome filter and before the limit, and its
  // arguments are appended in that same order, because the placeholders are positional. The id
  // breaks ties between bookings with equal created_at, so the page order stays fixed.
  const VehicleKeysetCondition after = vehicleKeysetAfter(cursor);
  sql += after.sql + QStringLiteral(" ORDER BY created_at DESC, id ASC LIMIT ?");
  args += after.args;
  args.append(vehiclePageQueryLimit(kPageSize));

  VehicleBookingPage page;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) page.rows.append(bookingFromRow(row));
  // Trimming works on the rows in place and gives the cursor for the next page, so it has to run
  // after all rows are read.
  page.nextCursor = trimVehiclePage(page.rows, kPageSize);
  return page;
}

// Changes the local booking alone: nothing is queued and the vehicle unit's status is left as it
// is.
void VehicleBookingsRepository::recordCompleted(const QString &bookingId) {
  db().execute(QStringLiteral("UPDATE vehicle_bookings SET outcome = 'completed', updated_at = ? WHERE workspace_id = ? AND id = ?"),
               nowText(), workspaceId(), bookingId);
}

// Returns true when a row was inserted or updated, false when the record has no id or was held
// back.
bool VehicleBookingsRepository::upsertFromList(const VehicleBookingDto &booking) {
  if (booking.id.isEmpty()) return false;
  // A queued change to this booking is newer than the list's copy; overwriting it would make the
  // device's own step vanish from the screen until it is sent.
  if (vehicleWriteWaiting(db(), workspaceId(), "vehicle_booking_id", booking.id)) return false;
  const QString now = nowText();
  // The 14 placeholders are workspace_id plus the 13 shared columns. created_at is missing from
  // the update part on purpose of keeping the first value: a booking without a creation time taken
  // in at 10:00 and again at 11:00 keeps created_at 10:00 and gets updated_at 11:00.
  static const QString sql = QStringLiteral(
                                 "INSERT INTO vehicle_bookings (workspace_id, %1) VALUES (%2) "
                                 "ON CONFLICT (workspace_id, id) DO UPDATE SET vehicle_unit_id = excluded.vehicle_unit_id, "
                                 "buyer_name = excluded.buyer_name, buyer_phone = excluded.buyer_phone, "
                                 "mkt_customer_id = excluded.mkt_customer_id, "
                                 "agreed_price_paisa = excluded.agreed_price_paisa, "
                                 "deposit_paisa = excluded.deposit_paisa, "
                                 "deposit_payment_id = excluded.deposit_payment_id, hold_until = excluded.hold_until, "
                                 "outcome = excluded.outcome, sale_id = excluded.sale_id, "
                                 "updated_at = excluded.updated_at")
                                 .arg(kBookingColumns, sqlPlaceholders(14));
  const QList<SqlValue> args = {
      workspaceId(),
      booking.id,
      booking.vehicleUnitId,
      booking.buyerName,
      booking.buyerPhone,
      booking.mktCustomerId,
      booking.agreedPricePaisa,
      booking.depositPaisa,
      booking.depositPaymentId,
      vehicleStoredTime(booking.holdUntil),
      booking.outcome,
      booking.saleId,
      booking.createdAt ? vehicleStoredTime(booking.createdAt) : SqlValue(now),
      now,
  };
  return executeWithArgs(db(), sql, args) > 0;
}

// Throws VehicleUnitNotBookableError before anything is queued or written; otherwise returns the
// new booking's id.
QString VehicleBookingsRepository::enqueueCreate(OutboxWriter &outbox, const VehicleBookingCreate &booking) {
  if (pendingForUnit(booking.vehicleUnitId)) throw VehicleUnitNotBookableError(booking.vehicleUnitId);
  const std::optional<SqlRow> unit = db().queryOne(
      QStringLiteral("SELECT status FROM vehicle_units WHERE workspace_id = ? AND id = ?"), workspaceId(), booking.vehicleUnitId);
  // A unit the device does not hold, or one without a status, reads as empty text and passes the
  // check.
  const QString status = unit ? unit->at(0).asOptionalText().value_or(QString()) : QString();
  if (status == QLatin1String("booked") || status == QLatin1String("sold") || status == QLatin1String("returned")) {
    throw VehicleUnitNotBookableError(booking.vehicleUnitId);
  }
  // The same id goes into the payload and the local row, which is how unsentVehicleBookingCreates
  // and the waiting-write check tie the two together.
  const QString bookingId = newVehicleRecordId(u"vbk_");
  const QString now = nowText();
  Json fields = Json::object();
  fields["vehicle_unit_id"] = vehicleJsonText(booking.vehicleUnitId);
  fields["buyer_name"] = vehicleJsonText(booking.buyerName);
  fields["buyer_phone"] = vehicleJsonText(booking.buyerPhone);
  // Optional fields are left out of the payload when unset, not sent as null.
  if (booking.mktCustomerId) fields["mkt_customer_id"] = vehicleJsonText(*booking.mktCustomerId);
  fields["agreed_price_paisa"] = booking.agreedPricePaisa;
  fields["deposit_paisa"] = booking.depositPaisa;
  if (booking.holdUntil) fields["hold_until"] = vehicleEpochSeconds(*booking.holdUntil);
  Json payload = Json::object();
  payload["vehicle_booking_id"] = vehicleJsonText(bookingId);
  payload["fields"] = std::move(fields);

  queueAndApply(outbox, QStringLiteral("vehicle_booking.create"), payload, [&] {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO vehicle_bookings (workspace_id, id, vehicle_unit_id, buyer_name, "
                                "buyer_phone, mkt_customer_id, agreed_price_paisa, deposit_paisa, deposit_payment_id, "
                                "hold_until, outcome, sale_id, created_at, updated_at) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, 'pending', NULL, ?, ?)"),
                 workspaceId(), bookingId, booking.vehicleUnitId, booking.buyerName, booking.buyerPhone,
                 booking.mktCustomerId, booking.agreedPricePaisa, booking.depositPaisa,
                 vehicleStoredSentTime(booking.holdUntil), now, now);
    // Only an available unit turns booked, so a unit in any other state keeps its status.
    db().execute(QStringLiteral("UPDATE vehicle_units SET status = 'booked', updated_at = ? "
                                "WHERE workspace_id = ? AND id = ? AND status = 'available'"),
                 now, workspaceId(), booking.vehicleUnitId);
  });
  return bookingId;
}

void VehicleBookingsRepository::enqueueRelease(OutboxWriter &outbox, const QString &bookingId,
                                               const QString &managerPinHash, const QString &managerUserId,
                                               const QString &outcome) {
  // Read up front to learn which unit the booking holds.
  const std::optional<VehicleBookingRow> booking = findById(bookingId);
  const QString now = nowText();
  Json fields = Json::object();
  fields["outcome"] = vehicleJsonText(outcome);
  Json payload = Json::object();
  payload["vehicle_booking_id"] = vehicleJsonText(bookingId);
  payload["fields"] = std::move(fields);
  payload["manager_pin_hash"] = vehicleJsonText(managerPinHash);
  payload["manager_user_id"] = vehicleJsonText(managerUserId);

  queueAndApply(outbox, QStringLiteral("vehicle_booking.release"), payload, [&] {
    updateColumns("vehicle_bookings", {{"outcome", outcome}}, bookingId);
    // For a booking the device does not hold, the release is still queued, but there is no unit to
    // free.
    if (!booking) return;
    // The status condition frees the unit only while it is booked: one already sold stays sold.
    db().execute(QStringLiteral("UPDATE vehicle_units SET status = 'available', updated_at = ? "
                                "WHERE workspace_id = ? AND id = ? AND status = 'booked'"),
                 now, workspaceId(), booking->vehicleUnitId);
  });
}

}  // namespace tavro
