/*
 * Queues business changes as rows of the outbox table and keeps track of each row until it is
 * sent, withdrawn or cleaned up. An enqueue call turns a change into JSON, stores it through
 * insertRow together with the keys of the record it belongs to, and then wakes the drain through
 * notify. Rows are taken by ascending id, so insert order is send order, and queueOrder keeps
 * later steps of a record behind one that is stuck. setInFlight flags the rows of a push, and
 * applyMarks writes its outcome and strips secrets from rows that no longer need them. Failed rows
 * come back through the requeue methods or leave through the delete methods.
 */
#include "tavrolinde_mobile/src/db/outbox_writer.h"

#include "tavrolinde_mobile/src/db/catalog_mirror.h"
#include "tavrolinde_mobile/src/db/customer_server_ids.h"
#include "tavrolinde_mobile/src/db/drafts_repository.h"
#include "tavrolinde_mobile/src/db/outbox_row_keys.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/db/wal_scrub.h"
#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/pos/line_warranty.h"
#include "tavrolinde_mobile/src/pos/units.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/db/outbox_redaction.h"
#include "tavrolinde_mobile/src/util/floor_hook.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/tokens/app_language.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <QHash>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace tavro {

namespace outbox_writer_detail {

// Tab, line feed and carriage return are the control characters below 0x20 that survive; the rest
// are dropped without a replacement. The limit counts UTF-16 units after that removal, so dropped
// characters do not use up any of it.
QString cleanOutboxText(const QString &text) {
  QString kept;
  kept.reserve(text.size());
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit < 0x20 && unit != u'\t' && unit != u'\n' && unit != u'\r') continue;
    kept.append(c);
  }
  // A plain cut at the limit: a pair it splits leaves a lone high surrogate, which the next step replaces.
  if (kept.size() > kOutboxTextLimit) kept.truncate(kOutboxTextLimit);
  return wellFormedUtf16(kept);
}

// A random UUID made on the device, so a record has its identity before the server has seen it and
// other rows can refer to it at once.
QString newLocalId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

std::string outboxUtf8(const QString &text) { return utf8FromQString(text); }

// A missing text becomes an explicit JSON null, so the key stays in the payload; callers that want
// the key left out test the optional themselves.
Json optionalText(const std::optional<QString> &text) {
  return text ? Json(utf8FromQString(*text)) : Json(nullptr);
}

const char *gradeLetter(LicenseGrade grade) {
  switch (grade) {
    case LicenseGrade::a: return "A";
    case LicenseGrade::b: return "B";
    case LicenseGrade::c: return "C";
  }
  // Reached just for a value outside the three enumerators. With no default in the switch, a
  // compiler can still warn when a new grade is left out.
  return "C";
}

// One lot's share of a sold line. baseUnits is in the unit batches.stock_qty is kept in, not in
// the packs or strips the customer bought, so it can be subtracted from stock as it stands.
struct LotDraw {
  QString batchId;
  qint64 baseUnits = 0;
  QString batchNo;
};

// The lots a counted line is taken from, in whole sold units of `size` base units: its own batch first as
// far as it holds, then the product's other sellable lots of the branch by expiry. A lot never gives more
// than it holds; what none of them can give (the stock changed since the cart was checked) stays on the
// line's own batch, where the server's books settle it.
QList<LotDraw> lotDrawsFor(SqliteDatabase &db, const CartLine &line, qint64 soldUnits, qint64 size,
                           const QString &branchId, const QString &today) {
  QList<LotDraw> draws;
  // Counts whole sold units still to be placed; it is turned into base units just where a draw is
  // recorded.
  qint64 need = soldUnits;
  // The line's own batch is let in even when it belongs to another branch, but it must still pass
  // the expiry, recall and sample tests. The comparison b.id = ? yields 1 or 0, so DESC puts that
  // batch first. The batch id is bound twice, once for the filter and once for the order.
  const QList<SqlRow> lots = db.query(
      QStringLiteral("SELECT b.id, b.stock_qty, b.batch_no FROM batches b WHERE b.product_id = ? AND b.stock_qty > 0"
                     " AND b.is_recalled = 0 AND b.is_sample = 0 AND (b.expiry_date >= ? OR b.is_no_expiry = 1)"
                     " AND (b.branch_id = ? OR b.branch_id IS NULL OR b.id = ?)"
                     " AND NOT EXISTS (SELECT 1 FROM products p WHERE p.id = b.product_id AND p.is_recalled = 1)"
                     " ORDER BY b.id = ? DESC, b.expiry_date, b.id"),
      line.product.id, today, branchId, line.batch.id, line.batch.id);
  for (const SqlRow &lot : lots) {
    if (need < 1) break;
    // Integer division leaves an incomplete sold unit in the lot. With 3 units of size 10, an own
    // batch holding 25 gives 2 units (20 base units) and a next lot holding 12 gives the last one
    // (10), leaving 5 and 2 behind.
    const qint64 units = std::min(lot.at(1).asInt() / size, need);
    // A lot holding less than one sold unit is passed over, not ended on, because a later lot may
    // still hold enough.
    if (units < 1) continue;
    draws.append({lot.at(0).asText(), units * size, lot.at(2).asText()});
    need -= units;
  }
  // Whatever is still needed goes onto the line's own batch. If 3 units of size 10 were asked for
  // and the lots gave 2, the own batch is charged 10 more, so the draws still add up to the 30
  // that were sold.
  if (need >= 1) {
    auto own = std::find_if(draws.begin(), draws.end(), [&](const LotDraw &d) { return d.batchId == line.batch.id; });
    if (own == draws.end()) {
      // The own batch is missing from the draws when the query left it out or it held less than
      // one sold unit. It is added at the front with zero, so the line below can add the shortfall
      // in both cases.
      draws.prepend({line.batch.id, 0, line.batch.batchNo});
      own = draws.begin();
    }
    own->baseUnits += need * size;
  }
  return draws;
}

// {"batch_id", "batch_no", "base_qty"} of each lot a line drew from, in the order it drew them.
Json drawnLotsJson(const QList<LotDraw> &draws) {
  Json lots = Json::array();
  for (const LotDraw &draw : draws) {
    lots.push_back(Json{{"batch_id", outboxUtf8(draw.batchId)}, {"batch_no", outboxUtf8(draw.batchNo)},
                        {"base_qty", draw.baseUnits}});
  }
  return lots;
}

// Declared ahead because recordFromRow uses it, while its definition sits beside the SQL condition
// it has to match.
bool isDiscardable(const SqlRow &row);

// secrets_removed: 1 when secrets were taken out of the payload, 2 when the one taken out was its top-level
// manager's PIN hash, which a PIN typed again restores.
constexpr qint64 kOnlyManagerPinHashRemoved = 2;

// Takes the payload text as it was before redaction. Text that cannot be parsed, is no object or
// has no top-level manager_pin_hash gets 1, which keeps both requeue methods from sending the row
// again.
qint64 secretsRemovedMark(const QString &kind, const QString &stored) {
  std::optional<Json> payload = parseJson(stored);
  if (!payload || !payload->is_object() || !payload->contains("manager_pin_hash")) return 1;
  payload->erase("manager_pin_hash");
  const QString rest = dumpJson(*payload);
  // With the hash gone, a second redaction that changes nothing proves the hash was the one
  // secret. A payload with the hash and an amount gives 2; one that also holds another value the
  // redaction removes gives 1, since a PIN alone could not restore it.
  return redactOutboxPayloadForPersist(kind, rest) == rest ? kOnlyManagerPinHashRemoved : 1;
}

// Reads columns by name and expects the whole row, so queries that feed it select every column.
// in_flight, for one, is not copied to the record but decides discardable.
OutboxRecord recordFromRow(const SqlRow &row) {
  // Both are read to make sure the row has the shape the queue expects; neither is kept.
  (void)row["workspace_id"].asText();
  (void)row["status"].asText();
  OutboxRecord record;
  record.id = row["id"].asInt();
  record.localId = row["local_id"].asText();
  record.kind = row["kind"].asText();
  record.payloadJson = row["payload_json"].asText();
  record.attemptCount = row["attempt_count"].asInt();
  record.lastError = row["last_error"].asOptionalText();
  record.createdAt = QDateTime::fromString(row["created_at"].asText(), Qt::ISODateWithMs);
  // Both non-zero marks count as removed here, while asksForPin below is true just for mark 2. A
  // screen can so tell a row that a PIN revives from one that has to be recorded again.
  record.secretsRemoved = row["secrets_removed"].asInt() != 0;
  record.madeBy = row["made_by"].asOptionalText().value_or(QString());
  record.discardable = isDiscardable(row);
  record.asksForPin = row["secrets_removed"].asInt() == kOnlyManagerPinHashRemoved;
  // An empty stored key is treated like NULL: both keys are then worked out from the payload,
  // never one stored and one derived.
  const std::optional<QString> recordKey = row["record_key"].asOptionalText();
  if (recordKey && !recordKey->isEmpty()) {
    record.recordKey = *recordKey;
    record.afterKey = row["after_key"].asOptionalText().value_or(QString());
  } else {
    // A row written without its keys (by a writer that does not set them) gets them as the database's opening
    // would give them.
    const OutboxRecordKeys keys = outboxRecordKeys(record.kind, record.localId, record.payloadJson);
    record.recordKey = keys.record;
    record.afterKey = keys.after;
  }
  return record;
}

// The failed set: rows the user has to look at. Never NULL (a row without an error is not in it), so that
// it can be negated.
constexpr const char *kFailedSetCondition =
    "(status = 'failed' OR (status = 'pending' AND COALESCE(last_error, '') LIKE 'rejected:%'))";

// The rows of the failed set the drain no longer sends on its own and that no push carries: deleting one the
// server may yet apply would leave the server holding what the device forgot.
constexpr const char *kDiscardableCondition =
    "(in_flight = 0 AND (status = 'failed' OR COALESCE(last_error, '') = 'rejected:forbidden'))";

// The same rule as kDiscardableCondition, applied to a row already read. Change the two together,
// or a row would be shown as discardable while discardPoison leaves it in place, or the reverse.
bool isDiscardable(const SqlRow &row) {
  if (row["in_flight"].asInt() != 0) return false;
  return row["status"].asText() == QLatin1String("failed") ||
         row["last_error"].asOptionalText() == std::optional<QString>(QString::fromUtf8(kOutboxHeldForUserError));
}

// The warranty of each sold unit as the device holds it, by unit id: what the receipt printed from.
QHash<QString, qint64> soldUnitWarrantyDays(SqliteDatabase &db, const QString &workspaceId, const Cart &cart) {
  // Holds entries just for units with a positive number of days; a NULL or zero in the table, or a
  // unit the device does not know, leaves no entry. Lines without a unit id are skipped, so the
  // map can be empty.
  QHash<QString, qint64> days;
  for (const CartLine &line : cart.lines) {
    if (!line.unitId || line.unitId->isEmpty()) continue;
    const auto row = db.queryOne(
        QStringLiteral("SELECT warranty_days FROM product_units WHERE workspace_id = ? AND id = ?"), workspaceId, *line.unitId);
    if (row && !row->at(0).isNull() && row->at(0).asInt() > 0) days.insert(*line.unitId, row->at(0).asInt());
  }
  return days;
}

// A sold line's form with the warranty the receipt gives it, so the server's record of the line (and the
// sale's detail read from it) says what the customer was promised: a line without days of its own takes its
// unit's or its product's.
Json soldLineJson(const CartLine &line, const QHash<QString, qint64> &unitWarrantyDays) {
  Json form = line.toJson();
  // Days found for the line win over what its form carries. With none found, the key is removed,
  // unless the line was explicitly given 0 days: then the form's own value stays, so a deliberate
  // "no warranty" is not confused with "not stated".
  if (const std::optional<qint64> days = warrantyDaysForLine(line, unitWarrantyDays)) {
    form["warranty_days"] = *days;
  } else if (line.warrantyDaysOverride != std::optional<qint64>(0)) {
    form.erase("warranty_days");
  }
  return form;
}

}  // namespace outbox_writer_detail

// A bare, parenthesised condition without bound parameters. Callers paste it after an AND, and it
// shifts none of their placeholders.
QString outboxFailedSetCondition() { return QString::fromUtf8(outbox_writer_detail::kFailedSetCondition); }

QString outboxWaitingReasonText(bool bengali) {
  return trEnBn(bengali,
                QStringLiteral("Waiting: an earlier step of this record has not gone through. It is sent once that "
                               "step is."),
                QStringLiteral("অপেক্ষমাণ: এই রেকর্ডের আগের একটি ধাপ এখনো পাঠানো যায়নি। সেই ধাপ পাঠানো হলে "
                               "এটিও পাঠানো হবে।"));
}

// Fits rows that carry the secrets_removed mark, which requeueFailed refuses. Rows with mark 2
// still have a way back through requeueWithManagerPin.
QString outboxRetryRefusedText(bool bengali) {
  return trEnBn(bengali,
                QStringLiteral("This change cannot be sent again: the manager's PIN or the ID number it carried is "
                               "not kept on this device once a change has failed. Please record it again."),
                QStringLiteral("এই পরিবর্তনটি আবার পাঠানো যাবে না: এতে থাকা ম্যানেজারের পিন বা পরিচয়পত্রের নম্বর "
                               "ব্যর্থ হওয়ার পর এই ডিভাইসে রাখা হয় না। অনুগ্রহ করে এটি আবার রেকর্ড করুন।"));
}

// Walks the payload recursively and returns a cleaned copy; the input is not changed. String
// values are cleaned at any depth, object keys are kept as they are, and numbers, booleans and
// nulls pass through untouched.
Json cleanOutboxPayload(const Json &payload) {
  if (payload.is_string()) {
    return utf8FromQString(outbox_writer_detail::cleanOutboxText(qStringFromUtf8(payload.get_ref<const std::string &>())));
  }
  if (payload.is_object()) {
    Json cleaned = Json::object();
    for (auto it = payload.begin(); it != payload.end(); ++it) cleaned[it.key()] = cleanOutboxPayload(it.value());
    return cleaned;
  }
  if (payload.is_array()) {
    Json cleaned = Json::array();
    for (const Json &element : payload) cleaned.push_back(cleanOutboxPayload(element));
    return cleaned;
  }
  return payload;
}

// Matches exact kind names. A new expense or cash drop kind is not covered by its prefix and has
// to be added here.
bool outboxKindNeedsOperatorIdentity(const QString &kind) {
  return kind == QLatin1String("expense.create") || kind == QLatin1String("expense.update") ||
         kind == QLatin1String("expense.delete") || kind == QLatin1String("cash_drop.create") ||
         kind == QLatin1String("cash_drop.reverse");
}

// The clock is kept as a pointer to the caller's object, so it must outlive the writer. The null
// test looks at the member because the parameter has been moved from by then.
OutboxWriter::OutboxWriter(std::shared_ptr<AppDatabase> database, AfterEnqueue afterEnqueue, const Clock &clock)
    : database_(std::move(database)), afterEnqueue_(std::move(afterEnqueue)), clock_(&clock) {
  if (!database_) throw StateError("OutboxWriter needs an open database");
  // Rows the operation repositories store themselves, in their own transactions, wake the same drain and
  // recount as this writer's.
  if (afterEnqueue_) database_->connection().setOutboxRowsStored(afterEnqueue_, this);
  // Remembers the newest row already pending when the writer is made, across workspaces;
  // hasBacklog measures against it. MAX over no rows still returns one row holding NULL, in which
  // case the mark is not set from it.
  const auto newest =
      database_->connection().queryOne(QStringLiteral("SELECT MAX(id) FROM outbox WHERE status = 'pending'"));
  if (newest && !newest->at(0).isNull()) backlogMark_ = newest->at(0).asInt();
}

OutboxWriter::~OutboxWriter() {
  // The wake-up reaches what this writer was made with; a database that outlives it wakes nothing of it.
  if (database_->isOpen()) database_->connection().dropOutboxRowsStored(this);
}

// Called first by the public methods that queue, requeue or delete a single workspace's rows, so
// an empty or placeholder workspace throws before anything is written.
void OutboxWriter::assertWorkspace(const QString &workspaceId, const char *operation) const {
  if (workspaceId.isEmpty() || workspaceId == QString::fromUtf8(kUnknownWorkspaceId)) {
    throw StateError(QStringLiteral("OutboxWriter.%1: workspace_id is required, got \"%2\"; every business-data "
                                    "row must be scoped to the active workspace")
                         .arg(QString::fromUtf8(operation), workspaceId));
  }
}

// Call it after the rows are stored and outside the transaction, so that a drain started by it can
// see them. Errors stop here because the caller's change is already saved; passing them on would
// look like a failed save and invite a second entry.
void OutboxWriter::notify() {
  if (!afterEnqueue_) return;
  try {
    afterEnqueue_();
  } catch (...) {
    // The rows are queued; a drain that cannot be scheduled now happens on the next request.
  }
}

// Callers choose the local id and pass one timestamp for created_at and updated_at. It opens no
// transaction of its own, so methods that write several rows wrap their calls in one.
QString OutboxWriter::insertRow(const QString &workspaceId, const QString &localId, const QString &kind,
                                const Json &payload, const QString &now) {
  const QString text = dumpJson(payload);
  // A customer made here whose create the server has answered goes by its server id, even where a list still
  // offered the temporary entry.
  if (text.contains(QLatin1String("cus_tmp_"))) {
    Json named = payload;
    // The text search above is a cheap filter that spares most payloads this lookup. If a name was
    // replaced, the insert starts over with the new payload, so that both the stored text and the
    // record keys are built from the server id; the recursion ends once nothing more is replaced.
    if (nameCustomersByServerId(database_->connection(), workspaceId, named)) return insertRow(workspaceId, localId, kind, named, now);
  }
  // The keys are stored with the row so queueOrder can group and order steps without parsing
  // payloads. An empty after key is stored as NULL and read back as an empty string.
  const OutboxRecordKeys keys = outboxRowKeys(database_->connection(), workspaceId, kind, localId, payload);
  const std::optional<QString> maker = database_->connection().writerNow();
  database_->connection().execute(
      QStringLiteral("INSERT INTO outbox(workspace_id, local_id, kind, payload_json, attempt_count, status, "
                     "created_at, updated_at, record_key, after_key, made_by) VALUES (?, ?, ?, ?, 0, 'pending', ?, ?, ?, ?, ?)"),
      workspaceId, localId, kind, text, now, now, keys.record,
      keys.after.isEmpty() ? SqlValue() : SqlValue(keys.after),
      maker && !maker->isEmpty() ? SqlValue(*maker) : SqlValue());
  return localId;
}

// Returns the local id under which the row is queued. Use enqueueMany when several changes belong
// together, since separate calls here can leave some of them stored and others not.
QString OutboxWriter::enqueue(const QString &kind, const Json &payload, const QString &workspaceId) {
  assertWorkspace(workspaceId, "enqueue");
  const QString localId = outbox_writer_detail::newLocalId();
  insertRow(workspaceId, localId, kind, cleanOutboxPayload(payload), isoUtcNow(*clock_));
  notify();
  return localId;
}

// Stores the rows in the order of the list, which becomes their send order, and returns their
// local ids in that same order. An empty list writes nothing and wakes nothing.
QStringList OutboxWriter::enqueueMany(const QList<std::pair<QString, Json>> &rows, const QString &workspaceId) {
  assertWorkspace(workspaceId, "enqueueMany");
  if (rows.isEmpty()) return {};
  const QString now = isoUtcNow(*clock_);
  // One transaction makes the group all or nothing, and the shared timestamp gives its rows the
  // same created_at. The drain is woken once, after the commit.
  QStringList ids = database_->connection().transaction([&] {
    QStringList made;
    for (const auto &[kind, payload] : rows) {
      made.append(insertRow(workspaceId, outbox_writer_detail::newLocalId(), kind,
                            cleanOutboxPayload(payload), now));
    }
    return made;
  });
  notify();
  return ids;
}

// Turns a finished sale into a header row, a row per line, a row per stock movement and a row per
// payment, and lowers the local stock along the way. They are tied together by saleId, which is
// the header's local id and the sale_local_id of the others. Throws before writing anything if the
// workspace or the branch is not a real one.
QString OutboxWriter::enqueueSale(const SaleInput &sale) {
  using namespace outbox_writer_detail;
  assertWorkspace(sale.workspaceId, "enqueueSale");
  if (!isRealBranch(sale.branch)) throw PlaceholderBranchSaleError();
  const QString saleId = newLocalId();
  const QString now = isoUtcNow(*clock_);
  const std::string saleIdUtf8 = outboxUtf8(saleId);
  const std::string nowUtf8 = outboxUtf8(now);
  // The calendar day in Dhaka, not the UTC day of the timestamp above. It is compared with batch
  // expiry dates, and near midnight the two days differ.
  const QString today = dhakaTodayKey(*clock_);
  SqliteDatabase &db = database_->connection();

  // Queue rows, stock changes and the clearing of the draft share one transaction: a sale without
  // its stock movements, or a cleared draft without its sale, must not be left behind. The header
  // goes in first, so it has the lowest id and precedes the rows that refer to it.
  db.transaction([&] {
    Json header = Json::object();
    header["local_id"] = saleIdUtf8;
    header["local_sale_no"] = outboxUtf8(sale.localSaleNo);
    header["receipt_note"] = optionalText(sale.receiptNote);
    header["branch_id"] = outboxUtf8(sale.branch->branchId);
    if (sale.shiftId && !sale.shiftId->isEmpty()) header["shift_id"] = outboxUtf8(*sale.shiftId);
    if (sale.prescriptionLocalId && !sale.prescriptionLocalId->isEmpty()) {
      header["prescription_local_id"] = outboxUtf8(*sale.prescriptionLocalId);
    }
    // Without a pharmacist both keys are still sent, as nulls. The shift and the prescription
    // above are handled the other way: their keys are absent when there is none.
    header["pharmacist_user_id"] = sale.pharmacist ? Json(outboxUtf8(sale.pharmacist->userId)) : Json(nullptr);
    header["pharmacist_grade"] = sale.pharmacist ? Json(gradeLetter(sale.pharmacist->grade)) : Json(nullptr);
    header["customer_id"] = optionalText(sale.cart.customerId);
    header["subtotal_minor"] = sale.cart.subtotal().minor();
    header["discount_minor"] = sale.cart.discountAmount().minor();
    header["vat_minor"] = sale.cart.vat().minor();
    header["total_minor"] = sale.cart.total().minor();
    header["loyalty_redeem_points"] = sale.loyaltyRedeemPoints;
    // Looked up once and used for the header's items as well as for the separate line rows, so
    // both state the same warranty.
    const QHash<QString, qint64> unitWarrantyDays = soldUnitWarrantyDays(db, sale.workspaceId, sale.cart);
    Json items = Json::array();
    for (const CartLine &line : sale.cart.lines) items.push_back(soldLineJson(line, unitWarrantyDays));
    header["items"] = std::move(items);
    Json tenders = Json::array();
    for (const Payment &tender : sale.tenders) {
      Json t = Json::object();
      t["kind"] = outboxUtf8(paymentKindWireName(tender.kind));
      t["amount_minor"] = tender.amount.minor();
      if (tender.txnRef) t["trx_id"] = outboxUtf8(*tender.txnRef);
      tenders.push_back(std::move(t));
    }
    header["tenders"] = std::move(tenders);
    const SaleOverride &approval = sale.managerOverride;
    // An approval counts just when the PIN and the approving user are both present; with one of
    // them missing, no override key is written at all.
    if (approval.pin && approval.userId) {
      const QString reason = approval.reason ? approval.reason->trimmed() : QString();
      header["override_pin"] = outboxUtf8(*approval.pin);
      header["override_user_id"] = outboxUtf8(*approval.userId);
      // A missing reason and one made of spaces are treated alike and replaced by this code, so an
      // approved sale never goes out with an empty reason.
      header["override_reason"] = reason.isEmpty() ? std::string("over_cashier_cap") : outboxUtf8(reason);
    }
    if (sale.emi) header["emi"] = sale.emi->toJson();
    header["created_at_device"] = nowUtf8;
    header["audit"] = sale.audit;
    insertRow(sale.workspaceId, saleId, QStringLiteral("sales"), header, now);

    for (const CartLine &line : sale.cart.lines) {
      const QString lineId = newLocalId();
      Json linePayload = Json::object();
      linePayload["local_id"] = outboxUtf8(lineId);
      linePayload["sale_local_id"] = saleIdUtf8;
      const Json lineJson = soldLineJson(line, unitWarrantyDays);
      // The line's form is merged in after the two ids, so if it has a key of the same name, its
      // value replaces the one set above.
      for (auto it = lineJson.begin(); it != lineJson.end(); ++it) linePayload[it.key()] = it.value();
      const bool unitLine = line.unitId && !line.unitId->isEmpty();
      // Stays empty for a line sold by unit id and for a product whose stock is not tracked; such
      // lines change no batch and queue no stock movement.
      QList<LotDraw> draws;
      if (!unitLine && line.product.stockTracked) {
        if (line.qtyMilli) {
          // A weighed product's stock is kept in the thousandths its lines are weighed in: 0.125 kg takes 125.
          draws.append({line.batch.id, std::max<qint64>(0, *line.qtyMilli), line.batch.batchNo});
        } else {
          // At least 1, because lotDrawsFor divides each lot's stock by this size.
          const qint64 size = std::max<qint64>(baseUnitsPerSoldUnit(line), 1);
          draws = lotDrawsFor(db, line, line.qty, size, sale.branch->branchId, today);
        }
      }
      // A line taken from more than one lot names each with what it took, so that a recall of any of them
      // finds the sale and a refund gives each lot back its own.
      if (draws.size() > 1) linePayload["batches"] = drawnLotsJson(draws);
      // Queued before the line's stock movements, so the server can learn of the line before the
      // stock it took.
      insertRow(sale.workspaceId, lineId, QStringLiteral("sale_lines"), linePayload, now);

      if (unitLine) {
        // A unit already sold or gone keeps its row; the sale still stands.
        db.execute(QStringLiteral("UPDATE product_units SET status = 'sold', sold_at = ?, updated_at = ? "
                                  "WHERE workspace_id = ? AND id = ? AND status = 'in_stock'"),
                   now, now, sale.workspaceId, *line.unitId);
        continue;
      }
      for (const LotDraw &draw : draws) {
        // The local stock stops at zero, while the movement below keeps the full amount. A batch
        // holding 5 that is charged 10 ends at 0 with a delta of -10, so the shortfall is still
        // reported.
        db.execute(QStringLiteral("UPDATE batches SET stock_qty = MAX(stock_qty - ?, 0), updated_at = ? WHERE id = ?"),
                   draw.baseUnits, now, draw.batchId);
        const QString movementId = newLocalId();
        // The local movement and its queued copy share movementId and the same negative delta, so
        // the two can be matched. A line drawn from two lots writes two such pairs.
        db.execute(QStringLiteral("INSERT INTO stock_movements(workspace_id, local_id, batch_id, product_id, delta, "
                                  "reason, sale_local_id, created_at) VALUES (?, ?, ?, ?, ?, 'sale', ?, ?)"),
                   sale.workspaceId, movementId, draw.batchId, line.product.id, -draw.baseUnits, saleId, now);
        Json movement = Json::object();
        movement["local_id"] = outboxUtf8(movementId);
        movement["sale_local_id"] = saleIdUtf8;
        movement["batch_id"] = outboxUtf8(draw.batchId);
        movement["product_id"] = outboxUtf8(line.product.id);
        movement["delta"] = -draw.baseUnits;
        movement["reason"] = "sale";
        movement["created_at_device"] = nowUtf8;
        insertRow(sale.workspaceId, movementId, QStringLiteral("stock_movements"), movement, now);
      }
    }

    // One queued row per tender, so a sale paid partly in cash and partly another way has several.
    // They come after the lines and movements of the whole sale.
    for (const Payment &tender : sale.tenders) {
      const QString paymentId = newLocalId();
      Json payment = Json::object();
      payment["local_id"] = outboxUtf8(paymentId);
      payment["sale_local_id"] = saleIdUtf8;
      const Json tenderJson = tender.toJson();
      for (auto it = tenderJson.begin(); it != tenderJson.end(); ++it) payment[it.key()] = it.value();
      insertRow(sale.workspaceId, paymentId, QStringLiteral("payments"), payment, now);
    }
    // The till's crash-recovery copy is this sale: it goes with the sale, or a restart would offer it again.
    DraftsRepository(database_, sale.workspaceId, *clock_).clear();
  });
  notify();
  return saleId;
}

// Stores the prescription, its picture and its queue row together under one local id, which a sale
// can later name as its prescription_local_id. The picture must not be empty; that is tested
// before anything is written.
QString OutboxWriter::enqueuePrescription(const std::optional<QString> &customerId, const QString &doctorName,
                                          const QString &doctorRegNo, const CapturedPhoto &image,
                                          const std::optional<QString> &patientName, const QString &workspaceId) {
  using namespace outbox_writer_detail;
  assertWorkspace(workspaceId, "enqueuePrescription");
  if (image.bytes.isEmpty()) throw StateError("enqueuePrescription needs the prescription's picture");
  const QString localId = newLocalId();
  const QString now = isoUtcNow(*clock_);
  SqliteDatabase &db = database_->connection();
  db.transaction([&] {
    db.execute(QStringLiteral("INSERT INTO prescriptions(workspace_id, local_id, image_path, image_b64, doctor_name, "
                              "doctor_reg_no, patient_name, notes, created_at) VALUES (?, ?, ?, NULL, ?, ?, ?, NULL, ?)"),
               workspaceId, localId, image.filename, doctorName, doctorRegNo, patientName, now);
    // The picture's bytes go into a table of their own, joined by the local id, and the queued
    // payload below does not contain them. This keeps the outbox row small; the row in
    // prescriptions has just the file name.
    db.execute(QStringLiteral("INSERT INTO queued_prescription_images(workspace_id, prescription_local_id, bytes, "
                              "filename, content_type, created_at) VALUES (?, ?, ?, ?, ?, ?)"),
               workspaceId, localId, image.bytes, image.filename, image.contentType, now);
    Json payload = Json::object();
    payload["local_id"] = outboxUtf8(localId);
    payload["doctor_name"] = outboxUtf8(doctorName);
    payload["doctor_reg_no"] = outboxUtf8(doctorRegNo);
    if (patientName) payload["patient_name"] = outboxUtf8(*patientName);
    if (customerId) payload["customer_id"] = outboxUtf8(*customerId);
    payload["created_at_device"] = outboxUtf8(now);
    insertRow(workspaceId, localId, QStringLiteral("prescription"), payload, now);
  });
  notify();
  return localId;
}

// Lists pending rows oldest first, including those held for the user and those stuck behind an
// earlier step. Use sendable to get what may actually go out now.
QList<OutboxRecord> OutboxWriter::pending(int limit, const QString &workspaceId) {
  QList<OutboxRecord> records;
  for (const SqlRow &row : database_->connection().query(
           QStringLiteral("SELECT * FROM outbox WHERE workspace_id = ? AND status = 'pending' ORDER BY id LIMIT ?"),
           workspaceId, qint64(limit))) {
    records.append(outbox_writer_detail::recordFromRow(row));
  }
  return records;
}

// Splits a workspace's unsent rows into those that may go now and those blocked by another row. A
// row with its own error or hold may be in neither list.
struct OutboxWriter::QueueOrder {
  QList<qint64> sendable;
  QList<std::pair<qint64, qint64>> waiting;  // row id, holder id
};

// Reads all unsent rows, whatever the limit, because a blocking step can lie far ahead of the row
// it blocks. Example: row 11 of record A has failed, row 12 is also A, row 13 is record B that
// comes after A, and row 14 is B. Row 11 holds A, so 12 and 13 wait for 11; B is then held by 11
// too, and 14 waits as well.
OutboxWriter::QueueOrder OutboxWriter::queueOrder(const QString &workspaceId, const QString &heldFor,
                                                  int sendableLimit) {
  QueueOrder order;
  // The first step of each record that cannot go now; every later row of that record waits behind it.
  QHash<QString, qint64> holderOf;
  // The payload is fetched just for rows without a stored key, where it is needed to derive one;
  // large payloads of the others are not loaded.
  for (const SqlRow &row : database_->connection().query(
           QStringLiteral("SELECT id, local_id, kind, status, last_error, record_key, after_key, "
                          "CASE WHEN record_key IS NULL THEN payload_json END AS payload_json FROM outbox "
                          "WHERE workspace_id = ? AND status <> 'sent' ORDER BY id"),
           workspaceId)) {
    const qint64 id = row["id"].asInt();
    OutboxRecordKeys keys;
    if (const std::optional<QString> stored = row["record_key"].asOptionalText(); stored && !stored->isEmpty()) {
      keys.record = *stored;
      keys.after = row["after_key"].asOptionalText().value_or(QString());
    } else {
      keys = outboxRecordKeys(row["kind"].asText(), row["local_id"].asText(),
                              row["payload_json"].asOptionalText().value_or(QString()));
    }
    // A record with no holder gives 0, which works as "none" because SQLite numbers these rows
    // from 1. The row's own record is asked first, then the record it has to follow.
    qint64 holder = holderOf.value(keys.record);
    if (holder == 0 && !keys.after.isEmpty()) holder = holderOf.value(keys.after);
    if (holder != 0) {
      // Hands the original holder on under this record's key, so a chain of dependent records
      // points at the row that is really stuck and not at the one just before.
      holderOf.insert(keys.record, holder);
      order.waiting.append({id, holder});
      continue;
    }
    const QString lastError = row["last_error"].asOptionalText().value_or(QString());
    // Sent rows are already filtered out, so any status other than pending counts as failed.
    const bool failed = row["status"].asText() != QLatin1String("pending");
    // A refund the server refused is no step of its sale that a later refund must wait for: it is not
    // booked, and the refund given again in its place goes on its own.
    const bool refusedRefund = row["kind"].asText() == QLatin1String("sale.refund") &&
                               (failed || lastError == QLatin1String(kOutboxHeldForUserError));
    // A pending row with a "rejected:" error blocks the later steps of its record and may still be
    // sent itself by the next line, unless its error is the one given in heldFor. A plain error
    // without that prefix, such as a lost connection, blocks nothing.
    if ((failed || lastError.startsWith(QLatin1String("rejected:"))) && !refusedRefund) holderOf.insert(keys.record, id);
    if (!failed && lastError != heldFor && order.sendable.size() < sendableLimit) order.sendable.append(id);
  }
  return order;
}

// Returns the rows by ascending id whatever the order of the argument, and leaves out ids that no
// longer exist. The ids are integers written straight into the SQL, so they need no quoting or
// binding; the empty list returns early because there is nothing to look up.
QList<OutboxRecord> OutboxWriter::recordsByIds(const QList<qint64> &ids) {
  QList<OutboxRecord> records;
  if (ids.isEmpty()) return records;
  QStringList marks;
  for (const qint64 id : ids) marks.append(QString::number(id));
  for (const SqlRow &row : database_->connection().query(
           QStringLiteral("SELECT * FROM outbox WHERE id IN (%1) ORDER BY id").arg(marks.join(QLatin1Char(','))))) {
    records.append(outbox_writer_detail::recordFromRow(row));
  }
  return records;
}

QList<OutboxRecord> OutboxWriter::sendable(int limit, const QString &workspaceId, const QString &heldFor) {
  return recordsByIds(queueOrder(workspaceId, heldFor, limit).sendable);
}

// Asks queueOrder for no sendable rows at all, since just the blocked ones and their holders are
// wanted here.
QList<OutboxWaitingRow> OutboxWriter::waitingRows(const QString &workspaceId) {
  const QueueOrder order = queueOrder(workspaceId, QString(), 0);
  QList<qint64> ids;
  QHash<qint64, qint64> holders;
  for (const auto &[id, holder] : order.waiting) {
    ids.append(id);
    holders.insert(id, holder);
  }
  QList<OutboxWaitingRow> rows;
  // The holder is looked up before the record is moved from, because the values in a braced
  // initialiser are evaluated left to right.
  for (OutboxRecord &record : recordsByIds(ids)) rows.append({holders.value(record.id), std::move(record)});
  return rows;
}

// While the flag is set, the requeue and delete methods leave the row alone, so nothing is changed
// or forgotten under a running push. Clear it after the outcome has been written with applyMarks,
// since clearing also releases the stock figures held back until then.
void OutboxWriter::setInFlight(const QList<qint64> &rowIds, bool inFlight) {
  if (rowIds.isEmpty()) return;
  QString marks;
  for (qsizetype i = 0; i < rowIds.size(); ++i) marks += i ? QStringLiteral(",?") : QStringLiteral("?");
  SqliteStatement statement = database_->connection().prepare(
      QStringLiteral("UPDATE outbox SET in_flight = ? WHERE id IN (%1)").arg(marks));
  int index = 1;
  // The flag takes the first placeholder and the ids follow from the second on, in step with the
  // marks built above.
  statement.bindValue(index++, SqlValue(qint64(inFlight ? 1 : 0)));
  for (const qint64 id : rowIds) statement.bindValue(index++, SqlValue(id));
  while (statement.step()) {
  }
  // The answer of the push is written by now: live stock figures that waited for it can be taken.
  if (!inFlight) settleHeldLiveBatchStock(database_->connection());
}

// Counts records, not rows: a sale whose header, lines and payments share one record key counts
// once. Rows without a key fall back to their local id and count one each. Failed rows are
// included, unlike in pendingRecordCount.
qint64 OutboxWriter::unsentRecordCount(const QString &workspaceId) {
  return database_->connection()
      .queryOne(QStringLiteral("SELECT COUNT(DISTINCT COALESCE(record_key, local_id)) FROM outbox WHERE workspace_id = ? "
                               "AND status <> 'sent'"),
                workspaceId)
      ->at(0)
      .asInt();
}

// Counts single rows, so one sale can add many; pendingRecordCount gives the number of records
// instead. COUNT returns a row even when nothing matches, which is why the result is used without
// a test.
qint64 OutboxWriter::pendingCount(const QString &workspaceId) {
  return database_->connection()
      .queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE workspace_id = ? AND status = 'pending'"),
                workspaceId)
      ->at(0)
      .asInt();
}

qint64 OutboxWriter::pendingRecordCount(const QString &workspaceId) {
  return database_->connection()
      .queryOne(QStringLiteral("SELECT COUNT(DISTINCT COALESCE(record_key, local_id)) FROM outbox WHERE workspace_id = ? "
                               "AND status = 'pending'"),
                workspaceId)
      ->at(0)
      .asInt();
}

// The range includes fromIso and excludes toIso, so adjoining periods do not count a row twice.
// created_at is compared as text, so both bounds must have the same UTC ISO form as the stored
// times.
qint64 OutboxWriter::unsentSaleRowsBetween(const QString &workspaceId, const QString &fromIso, const QString &toIso) {
  return database_->connection()
      .queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE workspace_id = ? AND status <> 'sent' AND "
                               "kind IN ('sales', 'sale.refund', 'sale.void') AND created_at >= ? AND created_at < ?"),
                workspaceId, fromIso, toIso)
      ->at(0)
      .asInt();
}

// Tells whether rows pending since before this writer was made are still waiting; rows queued
// later have higher ids and do not count. The separate NULL test is needed because comparing a
// NULL error with <> would not match the row.
bool OutboxWriter::hasBacklog(const QString &workspaceId, const QString &heldFor) {
  if (backlogMark_ == 0) return false;
  return database_->connection()
      .queryOne(QStringLiteral("SELECT 1 FROM outbox WHERE workspace_id = ? AND status = 'pending' AND id <= ? AND "
                               "(last_error IS NULL OR last_error <> ?) LIMIT 1"),
                workspaceId, backlogMark_, heldFor)
      .has_value();
}

// Newest first and at most 50 rows, while failedCount counts the whole set: with 60 failed rows
// the count says 60 and this list shows 50.
QList<OutboxRecord> OutboxWriter::failedRows(const QString &workspaceId) {
  QList<OutboxRecord> records;
  for (const SqlRow &row : database_->connection().query(
           QStringLiteral("SELECT * FROM outbox WHERE workspace_id = ? AND %1 ORDER BY id DESC LIMIT 50")
               .arg(outboxFailedSetCondition()),
           workspaceId)) {
    records.append(outbox_writer_detail::recordFromRow(row));
  }
  return records;
}

qint64 OutboxWriter::failedCount(const QString &workspaceId) {
  return database_->connection()
      .queryOne(QStringLiteral("SELECT COUNT(*) FROM outbox WHERE workspace_id = ? AND %1")
                    .arg(outboxFailedSetCondition()),
                workspaceId)
      ->at(0)
      .asInt();
}

// Gives the row a fresh start: pending, no error and the attempts back at zero. The conditions
// stand in the UPDATE itself, so the test and the change are one step. False means no row
// qualified, for example because it is in flight, has lost secrets or belongs to another
// workspace.
bool OutboxWriter::requeueFailed(qint64 rowId, const QString &workspaceId) {
  assertWorkspace(workspaceId, "requeueFailed");
  const qint64 changed = database_->connection().execute(
      QStringLiteral("UPDATE outbox SET status = 'pending', attempt_count = 0, last_error = NULL, updated_at = ? "
                     "WHERE id = ? AND workspace_id = ? AND secrets_removed = 0 AND in_flight = 0 AND %1")
          .arg(outboxFailedSetCondition()),
      isoUtcNow(*clock_), rowId, workspaceId);
  if (changed > 0) notify();
  return changed > 0;
}

// The way back for rows with mark 2, which requeueFailed turns down. It puts a newly made PIN hash
// into the payload and queues the row again; the PIN itself is not stored. False means that
// nothing was changed.
bool OutboxWriter::requeueWithManagerPin(qint64 rowId, const QString &workspaceId, const QString &userId,
                                         const QString &pin) {
  assertWorkspace(workspaceId, "requeueWithManagerPin");
  if (userId.isEmpty() || pin.trimmed().isEmpty()) return false;
  SqliteDatabase &db = database_->connection();
  const auto row = db.queryOne(QStringLiteral("SELECT payload_json FROM outbox WHERE id = ? AND workspace_id = ? AND "
                                              "secrets_removed = ? AND in_flight = 0 AND %1")
                                   .arg(outboxFailedSetCondition()),
                               rowId, workspaceId, outbox_writer_detail::kOnlyManagerPinHashRemoved);
  if (!row) return false;
  std::optional<Json> payload = parseJson((*row)[0].asText());
  if (!payload || !payload->is_object()) return false;
  (*payload)["manager_pin_hash"] = utf8FromQString(pinAttestationHash(userId, pin.trimmed()));
  // The hash is made from the user id and the PIN together, so the payload must name the same
  // user. The id is replaced where the payload already has one and not added where it has none.
  if (payload->contains("manager_user_id")) (*payload)["manager_user_id"] = utf8FromQString(userId);
  // Payload, mark and status change in one statement, so the row is not pending without its hash,
  // and setting the mark back to 0 ends the request for a PIN.
  db.execute(QStringLiteral("UPDATE outbox SET payload_json = ?, secrets_removed = 0, status = 'pending', "
                            "attempt_count = 0, last_error = NULL, updated_at = ? WHERE id = ?"),
             dumpJson(*payload), isoUtcNow(*clock_), rowId);
  notify();
  return true;
}

// Deletes a row the user gives up on. A pending row that is merely between attempts, or one in
// flight, does not match and stays; the result is then false.
bool OutboxWriter::discardPoison(qint64 rowId, const QString &workspaceId) {
  assertWorkspace(workspaceId, "discardPoison");
  return database_->connection().execute(QStringLiteral("DELETE FROM outbox WHERE id = ? AND workspace_id = ? AND %1")
                                             .arg(QString::fromUtf8(outbox_writer_detail::kDiscardableCondition)),
                                         rowId, workspaceId) > 0;
}

// Wider than discardPoison for pending rows: any "rejected:" error will do, not just the one that
// holds a row for the user. In return, a row that failed for another reason does not match here.
bool OutboxWriter::withdrawRefused(qint64 rowId, const QString &workspaceId) {
  assertWorkspace(workspaceId, "withdrawRefused");
  return database_->connection().execute(
             QStringLiteral("DELETE FROM outbox WHERE id = ? AND workspace_id = ? AND in_flight = 0 AND status <> 'sent' "
                            "AND last_error LIKE 'rejected:%'"),
             rowId, workspaceId) > 0;
}

// Sent rows are kept for three days (259200 seconds) counted from updated_at, which applyMarks
// sets when it marks them. The cutoff is written as text like the stored times, so the comparison
// works on strings. Covers every workspace and returns how many rows were deleted.
qint64 OutboxWriter::gcSentOlderThan() {
  const QDateTime cutoff = QDateTime::fromMSecsSinceEpoch(clock_->nowMicros() / 1000, Qt::UTC).addSecs(-259200);
  return database_->connection().execute(
      QStringLiteral("DELETE FROM outbox WHERE status = 'sent' AND updated_at < ?"), isoUtcTimestamp(cutoff));
}

// Writes the outcome of a push in one transaction and returns the ids that turned failed in this
// call. The order matters: sent rows are marked first, and the later groups skip them, so a row
// that appears both as sent and as failed stays sent.
QList<qint64> OutboxWriter::applyMarks(const OutboxMarks &marks) {
  if (marks.isEmpty()) return {};
  const QString now = isoUtcNow(*clock_);
  SqliteDatabase &db = database_->connection();
  // PINs, PIN hashes, identity numbers and tokens are needed only for the push that carries them: once a row
  // no longer waits for one (sent, parked, failed for good, held until the user retries it) they go, and the
  // row is marked so that a retry never sends it without them.
  bool removed = false;
  auto removeSecrets = [&](qint64 id) {
    const auto row = db.queryOne(QStringLiteral("SELECT kind, payload_json FROM outbox WHERE id = ?"), id);
    if (!row) return;
    const QString stored = (*row)["payload_json"].asText();
    const QString kept = redactOutboxPayloadForPersist((*row)["kind"].asText(), stored);
    // Nothing to remove means nothing to write. This also protects an earlier mark: a row already
    // stripped of its PIN hash keeps mark 2 and is not reset to 1.
    if (kept == stored) return;
    db.execute(QStringLiteral("UPDATE outbox SET payload_json = ?, secrets_removed = ? WHERE id = ?"), kept,
               outbox_writer_detail::secretsRemovedMark((*row)["kind"].asText(), stored), id);
    removed = true;
  };
  const QList<qint64> turned = db.transaction([&] {
    QList<qint64> turnedFailed;
    for (const qint64 id : marks.sent) {
      db.execute(QStringLiteral("UPDATE outbox SET status = 'sent', updated_at = ? WHERE id = ?"), now, id);
      removeSecrets(id);
    }
    // A row the server confirmed is settled: a failure, park or hold marked for it later (a push that failed
    // after its marks were written falls back to marking its whole batch) must not send it again.
    for (const auto &[id, reason] : marks.failed) {
      // The status test runs inside the transaction, so it already sees the rows marked as sent a
      // moment ago; an id that no longer exists is skipped too.
      const auto row =
          db.queryOne(QStringLiteral("SELECT attempt_count FROM outbox WHERE id = ? AND status <> 'sent'"), id);
      if (!row) continue;
      const bool terminal = (*row)[0].asInt() >= kOutboxFailureThreshold;
      db.execute(QStringLiteral("UPDATE outbox SET attempt_count = attempt_count + 1, last_error = ?, status = ?, "
                                "updated_at = ? WHERE id = ?"),
                 reason, terminal ? "failed" : "pending", now, id);
      if (terminal) turnedFailed.append(id);
    }
    for (const auto &[id, reason] : marks.parked) {
      // Parking fails a row at once, whatever its attempt count. Rows that are already failed are
      // left out, so one that failed just above is neither counted nor reported twice.
      const qint64 changed = db.execute(
          QStringLiteral("UPDATE outbox SET attempt_count = attempt_count + 1, last_error = ?, status = 'failed', "
                         "updated_at = ? WHERE id = ? AND status NOT IN ('failed', 'sent')"),
          reason, now, id);
      if (changed > 0) turnedFailed.append(id);
    }
    for (const qint64 id : turnedFailed) removeSecrets(id);
    // A hold does not raise attempt_count, so waiting does not bring the row closer to failing for
    // good. Held ids are not part of the returned list.
    for (const auto &[id, reason] : marks.held) {
      const qint64 changed = db.execute(QStringLiteral("UPDATE outbox SET status = 'pending', last_error = ?, "
                                                       "updated_at = ? WHERE id = ? AND status <> 'sent'"),
                                        reason, now, id);
      // Held with no end: it waits for the user, and asks for the PIN again at the retry.
      if (changed > 0 && reason == QLatin1String(kOutboxHeldForUserError)) removeSecrets(id);
    }
    return turnedFailed;
  });
  // An update alone can leave the old payload readable in the write-ahead log. The fold runs after
  // the commit, because SQLite cannot checkpoint inside an open write transaction, and just when a
  // payload was really changed.
  if (removed) foldWalAfterSecretRemoval(db);
  return turned;
}

// The source is called with the provider's ref and returns the callback a new writer gets as
// afterEnqueue. Set it at startup, before outboxWriterProvider is first read.
void setOutboxWakeSource(OutboxWakeSource source) { FloorHook<OutboxWakeSource>::set(std::move(source)); }

const Provider<std::shared_ptr<OutboxWriter>> outboxWriterProvider{
    QStringLiteral("outboxWriterProvider"), [](Ref &ref) {
      // Watching the database provider means a new writer is made when the database changes.
      // Reading the provider while the database is not ready throws, so callers have to wait for
      // it to open.
      const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      if (!database) throw StateError("OutboxWriter read before DB ready");
      const OutboxWakeSource &wake =
          FloorHook<OutboxWakeSource>::wired("outboxWriterProvider: no drain wake-up wired (wireFloors)");
      return std::make_shared<OutboxWriter>(database, wake(ref), *ref.watch(clockProvider));
    }};

}  // namespace tavro
