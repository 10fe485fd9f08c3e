/*
 * Reads and writes one workspace's leads in the local database. Every lead read joins the units
 * mirror, and leadFromRow turns the rows into VehicleLeadRow, working out the floor hint on the
 * way. Leads come in by two paths: fetched ones go through storeFetchedLead once no unsent change
 * of the same lead is found, and those made or edited on the device go through queueAndApply,
 * which is given the outbox payload together with the local write. The vehicle_lead_id in that
 * payload ties the paths together, since the waiting checks and unsentVehicleLeadCreates look
 * leads up by it.
 */
#include "tavrolinde_mobile/src/db/vehicle_leads_repository.h"
#include "tavrolinde_mobile/src/db/vehicle_unsent_writes.h"

#include "tavrolinde_mobile/src/db/sqlite_relaxed_sync.h"

#include <QSet>

namespace tavro {

namespace vehicle_leads_detail {

// Bound by position in storeFetchedLead: with workspace_id in front, these 14 names take the 15
// placeholders there, so a column added here needs a value at the same place in that argument
// list.
const QString kLeadColumns = QStringLiteral(
    "id, vehicle_unit_id, lead_type, offer_paisa, message, is_backup, mkt_customer_id, name, phone, source, status,"
    " assigned_user_id, created_at, updated_at");

// The lead columns and, from the units mirror, whether the unit is known and its floor price: one statement
// for a page and its hints.
const QString kLeadSelectColumns = QStringLiteral(
    "SELECT l.id, l.vehicle_unit_id, l.lead_type, l.offer_paisa, l.message, l.is_backup, l.mkt_customer_id, l.name,"
    " l.phone, l.source, l.status, l.assigned_user_id, l.created_at, l.updated_at,"
    " u.id AS unit_found, u.floor_price_paisa AS unit_floor_price_paisa");
// A left join, so a lead without a unit, or on a unit the mirror lacks, is still returned, with
// unit_found null.
const QString kUnitJoin =
    QStringLiteral(" LEFT JOIN vehicle_units u ON u.workspace_id = l.workspace_id AND u.id = l.vehicle_unit_id");
// Built from the strings above, so it has to stay below them. It ends inside the WHERE clause:
// callers bind the workspace id first and append conditions that begin with AND.
const QString kLeadSelect =
    kLeadSelectColumns + QStringLiteral(" FROM vehicle_leads l") + kUnitJoin + QStringLiteral(" WHERE l.workspace_id = ?");

VehicleLeadRow leadFromRow(const SqlRow &row) {
  VehicleLeadRow lead;
  lead.id = row["id"].asText();
  lead.vehicleUnitId = row["vehicle_unit_id"].asOptionalText();
  // The value the struct starts with is passed as the fallback, as for source and status below, so
  // these defaults are kept in VehicleLeadRow.
  lead.leadType = vehicleTextOr(row["lead_type"], lead.leadType);
  lead.offerPaisa = vehicleLenientInt(row["offer_paisa"]);
  lead.message = row["message"].asOptionalText();
  lead.isBackup = vehicleFlag(row["is_backup"]);
  lead.mktCustomerId = row["mkt_customer_id"].asOptionalText();
  lead.name = vehicleTextOr(row["name"]);
  lead.phone = vehicleTextOr(row["phone"]);
  lead.source = vehicleTextOr(row["source"], lead.source);
  lead.status = vehicleTextOr(row["status"], lead.status);
  lead.assignedUserId = row["assigned_user_id"].asOptionalText();
  lead.createdAt = vehicleLenientTime(row["created_at"]);
  // The hint needs an offer with an amount, on a unit that the mirror holds with a floor price.
  // Otherwise it stays unset, which is not the same as false. An offer of 900000 against a floor
  // of 950000 gives true; one of exactly 950000 gives false.
  if (lead.leadType == QLatin1String("offer") && lead.offerPaisa && lead.vehicleUnitId && !row["unit_found"].isNull()) {
    if (const std::optional<qint64> floor = vehicleLenientInt(row["unit_floor_price_paisa"])) {
      lead.belowFloor = *lead.offerPaisa < *floor;
    }
  }
  return lead;
}

// The status and assignee conditions of a lead list, appended to `sql` with their values.
void addLeadFilters(QString &sql, QList<SqlValue> &args, const std::optional<QString> &status,
                    const std::optional<QString> &assignedUserId) {
  // Unset and empty text both mean no condition. Values are appended in step with their
  // placeholders, so on entry `sql` must already have its WHERE and `args` the values of every
  // earlier placeholder.
  if (status && !status->isEmpty()) {
    sql += QStringLiteral(" AND l.status = ?");
    args.append(*status);
  }
  // Tested before the general case, which would otherwise look for a user whose id is this word.
  // Unassigned leads hold NULL, which an `=` comparison never matches.
  if (assignedUserId && *assignedUserId == QLatin1String("unassigned")) {
    sql += QStringLiteral(" AND l.assigned_user_id IS NULL");
  } else if (assignedUserId && !assignedUserId->isEmpty()) {
    sql += QStringLiteral(" AND l.assigned_user_id = ?");
    args.append(*assignedUserId);
  }
}

// Writes the server's copy of a lead over the local row (the caller has checked that no change of it waits).
bool storeFetchedLead(SqliteDatabase &db, const QString &workspaceId, const QString &now, const VehicleLeadDto &lead) {
  // created_at is missing from the update on purpose of order: lists sort by it, and a refetch
  // must not move a lead that is already stored.
  static const QString sql = QStringLiteral(
                                 "INSERT INTO vehicle_leads (workspace_id, %1) VALUES (%2) "
                                 "ON CONFLICT (workspace_id, id) DO UPDATE SET vehicle_unit_id = excluded.vehicle_unit_id, "
                                 "lead_type = excluded.lead_type, offer_paisa = excluded.offer_paisa, "
                                 "message = excluded.message, is_backup = excluded.is_backup, "
                                 "mkt_customer_id = excluded.mkt_customer_id, name = excluded.name, "
                                 "phone = excluded.phone, source = excluded.source, status = excluded.status, "
                                 "assigned_user_id = excluded.assigned_user_id, updated_at = excluded.updated_at")
                                 .arg(kLeadColumns, sqlPlaceholders(15));
  // Same order as workspace_id followed by kLeadColumns. A lead fetched without a creation time
  // gets the current time at its first insert and keeps it, because the update skips that column.
  const QList<SqlValue> args = {
      workspaceId,
      lead.id,
      lead.vehicleUnitId,
      lead.leadType,
      lead.offerPaisa,
      lead.message,
      lead.isBackup,
      lead.mktCustomerId,
      lead.name,
      lead.phone,
      lead.source,
      lead.status,
      lead.assignedUserId,
      lead.createdAt ? vehicleStoredTime(lead.createdAt) : SqlValue(now),
      now,
  };
  return executeWithArgs(db, sql, args) > 0;
}

}  // namespace vehicle_leads_detail

using namespace vehicle_leads_detail;

// Applies the status and assignee of the options but not the cursor: all matches come back at
// once, in the order listLeads uses. DISTINCT keeps a lead from appearing twice if two outbox rows
// name it, and json_valid drops payloads on which json_extract would raise an error.
QList<VehicleLeadRow> unsentVehicleLeadCreates(AppDatabase &database, const QString &workspaceId,
                                               const VehicleLeadListOptions &options) {
  // From the few unsent create rows to their leads by key: CROSS JOIN keeps that order, where the planner,
  // without statistics, would walk every lead of the workspace in the list's order and test each against the
  // outbox's ids.
  QString sql = kLeadSelectColumns + QStringLiteral(
      " FROM (SELECT DISTINCT json_extract(payload_json, '$.vehicle_lead_id') AS lead_id FROM outbox"
      " WHERE workspace_id = ? AND kind = 'vehicle_lead.create' AND status != 'sent' AND json_valid(payload_json)) o"
      " CROSS JOIN vehicle_leads l ON l.workspace_id = ? AND l.id = o.lead_id") + kUnitJoin + QStringLiteral(" WHERE 1");
  // The first id limits the outbox rows, the second the leads. Filter values follow them, and
  // WHERE 1 is there so that conditions beginning with AND can be appended.
  QList<SqlValue> args = {workspaceId, workspaceId};
  addLeadFilters(sql, args, options.status, options.assignedUserId);
  sql += QStringLiteral(" ORDER BY l.created_at DESC, l.id ASC");
  QList<VehicleLeadRow> rows;
  for (const SqlRow &row : queryWithArgs(database.connection(), sql, args)) rows.append(leadFromRow(row));
  return rows;
}

VehicleLeadsRepository::VehicleLeadsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId,
                                               const Clock &clock)
    : VehicleRepositoryBase(std::move(database), std::move(workspaceId), clock, "VehicleLeadsRepository") {}

std::optional<VehicleLeadRow> VehicleLeadsRepository::findById(const QString &leadId) const {
  static const QString sql = kLeadSelect + QStringLiteral(" AND l.id = ? LIMIT 1");
  const std::optional<SqlRow> row = db().queryOne(sql, workspaceId(), leadId);
  if (!row) return std::nullopt;
  return leadFromRow(*row);
}

// Pages by key instead of offset, so leads added at the top between two calls do not shift the
// later pages. Creation times can be equal, so the id completes the order; the cursor condition
// and ORDER BY have to agree on both.
VehicleLeadPage VehicleLeadsRepository::listLeads(int pageSize, const VehicleLeadListOptions &options) const {
  QString sql = kLeadSelect;
  QList<SqlValue> args = {workspaceId()};
  addLeadFilters(sql, args, options.status, options.assignedUserId);
  const VehicleKeysetCondition after = vehicleKeysetAfter(options.cursor, QStringLiteral("l."));
  sql += after.sql + QStringLiteral(" ORDER BY l.created_at DESC, l.id ASC LIMIT ?");
  // Values must follow the placeholders: workspace, filters, cursor, limit.
  args += after.args;
  args.append(vehiclePageQueryLimit(pageSize));

  VehicleLeadPage page;
  for (const SqlRow &row : queryWithArgs(db(), sql, args)) page.rows.append(leadFromRow(row));
  page.nextCursor = trimVehiclePage(page.rows, pageSize);
  return page;
}

bool VehicleLeadsRepository::upsertFromList(const VehicleLeadDto &lead) {
  if (lead.id.isEmpty()) return false;
  // Without this check a fetch would put back the old status or assignee while the device's own
  // change still sits in the outbox.
  if (vehicleWriteWaiting(db(), workspaceId(), "vehicle_lead_id", lead.id)) return false;
  return storeFetchedLead(db(), workspaceId(), nowText(), lead);
}

void VehicleLeadsRepository::upsertPageFromList(const QList<VehicleLeadDto> &leads) {
  if (leads.isEmpty()) return;
  // Looked up once for the whole page, where upsertFromList asks for each lead.
  const QSet<QString> waiting = vehicleWritesWaiting(db(), workspaceId(), "vehicle_lead_id");
  // A page lost to a power cut is fetched again: its commit need not wait for the disk.
  const SqliteRelaxedSync relaxed(db());
  db().transaction([&] {
    for (const VehicleLeadDto &lead : leads) {
      // A skipped lead does not stop the page: the others are still stored, and the caller is not
      // told which were passed over.
      if (!lead.id.isEmpty() && !waiting.contains(lead.id)) storeFetchedLead(db(), workspaceId(), nowText(), lead);
    }
  });
}

Result<QString, VehicleLeadError> VehicleLeadsRepository::enqueueCreate(OutboxWriter &outbox,
                                                                        const VehicleLeadCreate &lead) {
  // Empty text becomes "no unit" here, so neither the payload nor the column carries an empty id.
  std::optional<QString> unitId = lead.vehicleUnitId;
  if (unitId && unitId->isEmpty()) unitId.reset();
  bool backup = false;
  if (unitId) {
    const std::optional<SqlRow> unit = db().queryOne(
        QStringLiteral("SELECT status FROM vehicle_units WHERE workspace_id = ? AND id = ? LIMIT 1"), workspaceId(),
        *unitId);
    // Decided from the local mirror alone: a unit it does not hold gives no row and counts as not
    // booked.
    if (unit && unit->at(0).asOptionalText() == QStringLiteral("booked")) {
      // On a booked unit an "offer" ends here, while a "message" goes on with the backup mark set.
      if (lead.leadType == QLatin1String("offer") || lead.leadType == QLatin1String("test_drive")) {
        return Err(VehicleLeadError::pausedWhileBooked());
      }
      backup = true;
    }
  }

  // Made on the device, so the local row and the queued payload share one id before the server has
  // seen the lead.
  const QString leadId = newVehicleRecordId(u"vld_");
  const QString now = nowText();
  Json fields = Json::object();
  // Absent values are left out of the payload instead of being sent as null.
  if (unitId) fields["vehicle_unit_id"] = vehicleJsonText(*unitId);
  fields["lead_type"] = vehicleJsonText(lead.leadType);
  if (lead.offerPaisa) fields["offer_paisa"] = *lead.offerPaisa;
  if (lead.message) fields["message"] = vehicleJsonText(*lead.message);
  fields["name"] = vehicleJsonText(lead.name);
  fields["phone"] = vehicleJsonText(lead.phone);
  fields["source"] = vehicleJsonText(lead.source);
  Json payload = Json::object();
  // This key must stay at the top level under this name: unsentVehicleLeadCreates extracts
  // '$.vehicle_lead_id', and the waiting checks pass the same name.
  payload["vehicle_lead_id"] = vehicleJsonText(leadId);
  payload["fields"] = std::move(fields);

  // The lambda refers to locals of this method, so it has to run before the method returns.
  queueAndApply(outbox, QStringLiteral("vehicle_lead.create"), payload, [&] {
    db().execute(QStringLiteral("INSERT OR REPLACE INTO vehicle_leads (workspace_id, id, vehicle_unit_id, lead_type, "
                                "offer_paisa, message, is_backup, mkt_customer_id, name, phone, source, status, "
                                "assigned_user_id, created_at, updated_at) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, 'new', NULL, ?, ?)"),
                 workspaceId(), leadId, unitId, lead.leadType, lead.offerPaisa, lead.message, backup, lead.name,
                 lead.phone, lead.source, now, now);
  });
  return Ok(leadId);
}

// An unset argument leaves both its payload field and its column alone. The payload and the column
// changes are built by the same two tests and must stay in step, or the device would show
// something other than what it sends. Status "contacted" without an assignee gives one field and
// one changed column.
void VehicleLeadsRepository::enqueueUpdate(OutboxWriter &outbox, const QString &leadId,
                                           const std::optional<QString> &status,
                                           const std::optional<QString> &assignedUserId) {
  Json fields = Json::object();
  if (status) fields["status"] = vehicleJsonText(*status);
  if (assignedUserId) fields["assigned_user_id"] = vehicleJsonText(*assignedUserId);
  Json payload = Json::object();
  payload["vehicle_lead_id"] = vehicleJsonText(leadId);
  payload["fields"] = std::move(fields);

  ColumnChanges changes;
  if (status) changes.append({"status", *status});
  if (assignedUserId) changes.append({"assigned_user_id", *assignedUserId});
  queueAndApply(outbox, QStringLiteral("vehicle_lead.update"), payload,
                [&] { updateColumns("vehicle_leads", changes, leadId); });
}

}  // namespace tavro
