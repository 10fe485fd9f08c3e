#include "tavrolinde_mobile/src/db/held_carts_repository.h"

#include <QSet>
#include <algorithm>
#include <stdexcept>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_mobile/src/pos/pos_money.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/well_formed_utf16.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

namespace held_carts_detail {

// A serialized unit's batch lasts a hundred years: the unit itself is the stock.
constexpr qint64 kUnitBatchLifetimeDays = 36500;

// A line the counter's reader refused: the held cart cannot be rebuilt.
class HeldLineRejected : public std::runtime_error {
 public:
  explicit HeldLineRejected(const PosJsonError &error) : std::runtime_error(error.message().toStdString()) {}
};

struct HeldLinesTally {
  qint64 count = 0;
  qint64 totalMinor = 0;
};

// The line count and the undiscounted total of a stored line list, as the list shows them. Text that is not
// a JSON array counts as no lines; entries that are not objects are skipped; the first value that cannot be
// read (a text where a number belongs) ends the count with what was reached before that line.
HeldLinesTally tallyHeldLines(const std::optional<QString> &linesJson) {
  HeldLinesTally tally;
  if (!linesJson) return tally;
  const std::optional<Json> parsed = parseJson(*linesJson);
  if (!parsed || !parsed->is_array()) return tally;
  for (const Json &line : *parsed) {
    if (!line.is_object()) continue;
    const JsonField<qint64> qty = readNullableWholeNumber(line, "qty");
    const JsonField<qint64> unitPrice = readNullableWholeNumber(line, "unit_price_minor");
    const JsonField<qint64> qtyMilli = readNullableWholeNumber(line, "qty_milli");
    if (qty.isWrongType() || unitPrice.isWrongType() || qtyMilli.isWrongType()) break;
    const qint64 unit = unitPrice.asOptional().value_or(0);
    qint64 lineTotal = 0;
    // Carts held by older releases name a label's amount "label_price_minor".
    std::optional<qint64> labelPrice = readWholeNumber(line, "line_total_minor");
    if (!labelPrice) labelPrice = readWholeNumber(line, "label_price_minor");
    if (qtyMilli.hasValue() && labelPrice) {
      lineTotal = *labelPrice;
    } else if (qtyMilli.hasValue()) {
      // A weighed line is stored as quantity 1 with its rate per kilogram or litre.
      lineTotal = weightLineNetMinor(qtyMilli.value(), unit);
    } else if (__builtin_mul_overflow(qty.asOptional().value_or(0), unit, &lineTotal)) {
      break;
    }
    qint64 total = 0;
    if (__builtin_add_overflow(tally.totalMinor, lineTotal, &total)) break;
    tally.totalMinor = total;
    ++tally.count;
  }
  return tally;
}

// A text column as text; NULL and values of other storage classes give none.
std::optional<QString> heldTextColumn(const SqlValue &value) {
  if (value.type() != SqlType::Text) return std::nullopt;
  return value.asText();
}

Batch heldUnitBatch(const QString &unitId, const Product &product, const Json &line, const QDateTime &now) {
  Batch batch;
  batch.id = QStringLiteral("unit:") + unitId;
  batch.productId = product.id;
  batch.batchNo = readString(line, "batch_no").value_or(unitId);
  batch.expiryDate = now.addDays(kUnitBatchLifetimeDays);
  batch.stockQty = 1;
  batch.costMinor = 0;
  batch.isNoExpiry = true;
  return batch;
}

HeldCartUnrestoredLine heldUnrestoredLine(HeldCartUnrestoredLine::Reason reason, qsizetype position,
                                          const QString &productId, const Product &product, const Json &line) {
  HeldCartUnrestoredLine unrestored;
  unrestored.reason = reason;
  unrestored.position = position;
  unrestored.productId = productId;
  const std::optional<QString> storedName = readString(line, "name");
  unrestored.name = storedName && !storedName->isEmpty() ? wellFormedUtf16(*storedName) : product.displayLabel();
  unrestored.batchId = readString(line, "batch_id");
  unrestored.batchNo = wellFormedUtf16OrNull(readString(line, "batch_no"));
  unrestored.qty = readWholeNumber(line, "qty").value_or(1);
  return unrestored;
}

}  // namespace held_carts_detail

HeldCartsRepository::HeldCartsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)), clock_(clock) {
  if (workspaceId_.isEmpty()) {
    throw StateError("HeldCartsRepository: workspaceId is required. Open the POS only when a workspace is active.");
  }
}

SqliteDatabase &HeldCartsRepository::db() const {
  if (!database_) throw StateError("HeldCartsRepository: no database");
  return database_->connection();
}

qint64 HeldCartsRepository::hold(const Cart &cart, const QList<Payment> &payments, qint64 droppedDiscountMinor,
                                 const std::optional<Json> &discount) {
  Json lines = Json::array();
  // A weighed line priced by its scale label keeps the label's amount in its stored form.
  for (const CartLine &line : cart.lines) lines.push_back(line.toJson());
  std::optional<QString> paymentsJson;
  if (!payments.isEmpty()) {
    Json tenders = Json::array();
    for (const Payment &payment : payments) tenders.push_back(payment.toJson());
    paymentsJson = dumpJson(tenders);
  }
  std::optional<qint64> dropped;
  if (droppedDiscountMinor > 0) dropped = droppedDiscountMinor;
  std::optional<QString> discountJson;
  if (discount && discount->is_object()) discountJson = dumpJson(*discount);
  db().execute(QStringLiteral("INSERT INTO held_carts (workspace_id, lines_json, payments_json, customer_id, label,"
                              " created_at, dropped_discount_minor, discount_json) VALUES (?, ?, ?, ?, NULL, ?, ?, ?)"),
               workspaceId_, dumpJson(lines), paymentsJson, cart.customerId, isoUtcNow(clock_), dropped, discountJson);
  return db().lastInsertId();
}

QList<HeldCartSummary> HeldCartsRepository::list() const {
  const QList<SqlRow> rows = db().query(
      QStringLiteral("SELECT held_id, lines_json, customer_id, label, created_at FROM held_carts WHERE workspace_id = ?"
                     " ORDER BY created_at DESC, held_id DESC LIMIT ?"),
      workspaceId_, kListLimit);
  QList<HeldCartSummary> summaries;
  summaries.reserve(rows.size());
  for (const SqlRow &row : rows) {
    const held_carts_detail::HeldLinesTally tally =
        held_carts_detail::tallyHeldLines(held_carts_detail::heldTextColumn(row["lines_json"]));
    HeldCartSummary summary;
    summary.heldId = row["held_id"].asInt();
    summary.lineCount = tally.count;
    summary.totalMinor = tally.totalMinor;
    summary.label = wellFormedUtf16OrNull(row["label"].asOptionalText());
    const std::optional<QString> createdAt = held_carts_detail::heldTextColumn(row["created_at"]);
    const std::optional<QDateTime> parsed = createdAt ? parseDateTimeText(*createdAt) : std::nullopt;
    summary.createdAt = parsed ? parsed->toUTC() : clock_.nowUtc();
    summaries.append(std::move(summary));
  }
  return summaries;
}

std::optional<HeldCartRestore> HeldCartsRepository::restore(qint64 heldId, const ProductLookup &productLookup,
                                                            const BatchLookup &batchLookup) {
  using namespace held_carts_detail;
  const std::optional<SqlRow> row =
      db().queryOne(QStringLiteral("SELECT lines_json, payments_json, customer_id, dropped_discount_minor, discount_json FROM held_carts"
                                   " WHERE held_id = ? AND workspace_id = ? LIMIT 1"),
                    heldId, workspaceId_);
  if (!row) return std::nullopt;

  HeldCartRestore restored;
  try {
    const std::optional<QString> linesJson = heldTextColumn(row->value(QStringLiteral("lines_json")));
    if (!linesJson) throw JsonFormatError(QStringLiteral("Expected JSON array, got no text"));
    const Json lines = decodeJsonList(*linesJson);
    const QDateTime now = clock_.nowUtc();
    QList<CartLine> cartLines;
    for (qsizetype position = 0; position < qsizetype(lines.size()); ++position) {
      const Json &line = lines[std::size_t(position)];
      if (!line.is_object()) continue;
      const std::optional<QString> productId = readString(line, "product_id");
      if (!productId) continue;
      const Product product = productLookup(*productId);

      Batch batch;
      const std::optional<QString> unitId = readString(line, "unit_id");
      if (unitId && !unitId->isEmpty()) {
        batch = heldUnitBatch(*unitId, product, line, now);
      } else {
        const std::optional<QString> batchId = readString(line, "batch_id");
        if (!batchId) {
          restored.unrestoredLines.append(
              heldUnrestoredLine(HeldCartUnrestoredLine::Reason::noBatch, position, *productId, product, line));
          continue;
        }
        const QList<Batch> batches = batchLookup(*productId);
        const auto found = std::find_if(batches.cbegin(), batches.cend(),
                                        [&](const Batch &candidate) { return candidate.id == *batchId; });
        if (found == batches.cend()) {
          restored.unrestoredLines.append(
              heldUnrestoredLine(HeldCartUnrestoredLine::Reason::batchGone, position, *productId, product, line));
          continue;
        }
        batch = *found;
      }

      Result<CartLine, PosJsonError> rebuilt = cartLineFromJson(line, product, batch);
      if (rebuilt.isErr()) throw HeldLineRejected(rebuilt.error());
      // Carts held by older releases name a label's amount apart from the line's own form.
      if (const std::optional<qint64> labelPrice = readWholeNumber(line, "label_price_minor");
          labelPrice && *labelPrice >= 0 && rebuilt.value().qtyMilli) {
        rebuilt.value().unitPrice = Money(*labelPrice);
      }
      cartLines.append(std::move(rebuilt.value()));
    }
    restored.cart.lines = std::move(cartLines);
    restored.cart.discount = NoDiscount{};
    restored.cart.customerId = row->value(QStringLiteral("customer_id")).asOptionalText();
    restored.payments = decodePayments(heldTextColumn(row->value(QStringLiteral("payments_json"))));
    const SqlValue dropped = row->value(QStringLiteral("dropped_discount_minor"));
    if (dropped.type() == SqlType::Integer) restored.droppedDiscountMinor = std::max<qint64>(0, dropped.asInt());
    if (const std::optional<QString> discount = heldTextColumn(row->value(QStringLiteral("discount_json")))) {
      // A discount that cannot be read is given up and told, as one never held; the lines still come back.
      if (std::optional<Json> parsed = parseJson(*discount); parsed && parsed->is_object()) restored.discount = std::move(*parsed);
    }
  } catch (...) {
    // A held cart that cannot be rebuilt would fail the same way on every try: drop it, and the caller
    // refreshes the list.
    remove(heldId);
    return std::nullopt;
  }

  // Outside the guard: a store error here says nothing about the held cart, which must not be deleted for it.
  for (const CartLine &line : restored.cart.lines) {
    if (line.unitId && !line.unitId->isEmpty() && !unitInStock(*line.unitId)) {
      restored.unitsNotInStock.append(*line.unitId);
    }
  }
  return restored;
}

void HeldCartsRepository::remove(qint64 heldId) {
  db().execute(QStringLiteral("DELETE FROM held_carts WHERE held_id = ? AND workspace_id = ?"), heldId, workspaceId_);
}

QStringList HeldCartsRepository::lineProductIds(qint64 heldId) const {
  const std::optional<SqlRow> row =
      db().queryOne(QStringLiteral("SELECT lines_json FROM held_carts WHERE held_id = ? AND workspace_id = ? LIMIT 1"),
                    heldId, workspaceId_);
  if (!row) return {};
  const std::optional<QString> linesJson = held_carts_detail::heldTextColumn(row->at(0));
  if (!linesJson) return {};
  const std::optional<Json> lines = parseJson(*linesJson);
  if (!lines || !lines->is_array()) return {};
  QStringList ids;
  QSet<QString> seen;
  for (const Json &line : *lines) {
    const std::optional<QString> productId = readString(line, "product_id");
    if (!productId || seen.contains(*productId)) continue;
    seen.insert(*productId);
    ids.append(*productId);
  }
  return ids;
}

QList<Payment> HeldCartsRepository::decodePayments(const std::optional<QString> &paymentsJson) {
  if (!paymentsJson || paymentsJson->isEmpty()) return {};
  const std::optional<Json> parsed = parseJson(*paymentsJson);
  if (!parsed || !parsed->is_array()) return {};
  QList<Payment> payments;
  for (const Json &entry : *parsed) {
    if (!entry.is_object()) continue;
    // An optional part of the wrong type means the list was not written by this program: none of it is
    // trusted, not even the tenders read before it.
    if (readNullableWholeNumber(entry, "tendered_minor").isWrongType() ||
        readNullableString(entry, "txn_ref").isWrongType()) {
      return {};
    }
    if (std::optional<Payment> payment = paymentFromJson(entry)) payments.append(std::move(*payment));
  }
  return payments;
}

bool HeldCartsRepository::unitInStock(const QString &unitId) const {
  return db()
      .queryOne(QStringLiteral("SELECT 1 FROM product_units WHERE workspace_id = ? AND id = ? AND status = 'in_stock'"
                               " AND is_draft = 0 LIMIT 1"),
                workspaceId_, unitId)
      .has_value();
}

}  // namespace tavro
