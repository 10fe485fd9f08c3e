/*
 * Writes the till's cart and tenders as JSON into a single row per workspace, and rebuilds both
 * from it later. A save replaces the stored lines, tenders and customer together. A load reads
 * that row, asks the caller's callbacks for the product and batches of the stored lines, and sorts
 * the lines into restored ones and ones left out with a reason. Damage is handled at two levels:
 * bad tenders cost only the tenders, while a failure in the lines deletes the row. A successful
 * load leaves the row in place until the next save or clear.
 */
#include "tavrolinde_mobile/src/db/drafts_repository.h"

#include <stdexcept>

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/repository_utils.h"
#include "tavrolinde_mobile/src/db/sqlite_database.h"
#include "tavrolinde_mobile/src/pos/pos_json.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

namespace drafts_repository_detail {

// Together with the workspace id this fixed id forms the conflict key in save, which is why a
// workspace never gets a second draft from it.
constexpr int kDraftId = 1;
// A serialized line's own batch never expires: the unit is the stock.
constexpr int kUnitBatchLifetimeDays = 36500;

// A tender entry that cannot be read: the whole tender list is dropped, the lines still restore.
struct UnreadableTenders : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A JSON null counts the same as an absent key, so an optional value stored as null does not spoil
// the tender list.
bool isMissing(const Json &object, std::string_view key) {
  const Json *field = findField(object, key);
  return field == nullptr || field->is_null();
}

// Entries without a kind or an amount are skipped; a present value of the wrong kind spoils the list.
QList<Payment> tendersFromJson(const QString &text) {
  // The result is all or nothing: an entry that throws also discards the tenders collected before
  // it, because the list is handed over only by the final return. An entry with a kind but no
  // amount is merely passed over, and the loop goes on.
  const Json list = decodeJsonList(text);
  QList<Payment> payments;
  for (const Json &entry : list) {
    if (!entry.is_object()) continue;
    if (isMissing(entry, "kind") || isMissing(entry, "amount_minor")) continue;
    // Absent and null values were ruled out just above, so an empty read here can only mean a
    // value of the wrong kind.
    if (!readString(entry, "kind")) throw UnreadableTenders("tender kind is not a text");
    if (!readReal(entry, "amount_minor")) throw UnreadableTenders("tender amount is not a number");
    if (!isMissing(entry, "tendered_minor") && !readReal(entry, "tendered_minor")) {
      throw UnreadableTenders("tendered amount is not a number");
    }
    if (!isMissing(entry, "txn_ref") && !readString(entry, "txn_ref")) {
      throw UnreadableTenders("transaction reference is not a text");
    }
    std::optional<Payment> payment = paymentFromJson(entry);
    if (!payment) throw UnreadableTenders("tender amount out of range");
    // paymentFromJson skips a tendered amount it cannot read as a whole number; here that spoils the list.
    if (!isMissing(entry, "tendered_minor") && !payment->tendered) {
      throw UnreadableTenders("tendered amount out of range");
    }
    payments.append(*payment);
  }
  return payments;
}

Batch unitBatchFor(const QString &unitId, const QString &productId, const std::optional<QString> &batchNo,
                   const Clock &clock) {
  Batch batch;
  batch.id = QStringLiteral("unit:") + unitId;
  batch.productId = productId;
  batch.batchNo = batchNo.value_or(unitId);
  batch.expiryDate = clock.nowUtc().addDays(kUnitBatchLifetimeDays);
  batch.stockQty = 1;
  batch.costMinor = 0;
  batch.isNoExpiry = true;
  return batch;
}

}  // namespace drafts_repository_detail

// The check reads the member and not the parameter, which has been moved from by then. The clock
// is kept by reference, so it must outlive the repository.
DraftsRepository::DraftsRepository(std::shared_ptr<AppDatabase> database, QString workspaceId, const Clock &clock)
    : database_(std::move(database)), workspaceId_(std::move(workspaceId)), clock_(clock) {
  if (workspaceId_.isEmpty()) {
    throw StateError("DraftsRepository: workspaceId is required. Open the POS only when a workspace is active.");
  }
}

SqliteDatabase &DraftsRepository::db() const {
  if (!database_) throw StateError("DraftsRepository: no database");
  return database_->connection();
}

// Each call overwrites the whole draft, so saving without tenders also wipes the ones stored by an
// earlier save.
void DraftsRepository::save(const Cart &cart, const std::optional<QList<Payment>> &payments) {
  const QString now = isoUtcNow(clock_);
  Json lines = Json::array();
  for (const CartLine &line : cart.lines) lines.push_back(line.toJson());
  std::optional<QString> paymentsJson;
  if (payments && !payments->isEmpty()) {
    Json tenders = Json::array();
    for (const Payment &payment : *payments) tenders.push_back(payment.toJson());
    paymentsJson = dumpJson(tenders);
  }
  // The time is bound twice, for creation and for update. On a conflict only the update time is
  // taken over, which keeps the creation time of the first save.
  db().execute(
      QStringLiteral("INSERT INTO drafts (workspace_id, id, lines_json, payments_json, customer_id, created_at,"
                     " updated_at) VALUES (?, ?, ?, ?, ?, ?, ?)"
                     " ON CONFLICT(workspace_id, id) DO UPDATE SET lines_json = excluded.lines_json,"
                     " payments_json = excluded.payments_json, customer_id = excluded.customer_id,"
                     " updated_at = excluded.updated_at"),
      workspaceId_, drafts_repository_detail::kDraftId, dumpJson(lines), paymentsJson, cart.customerId, now, now);
}

std::optional<DraftSnapshot> DraftsRepository::loadActiveSnapshot(const ProductResolver &resolveProduct,
                                                                  const BatchLoader &loadBatches) {
  // This read stays outside the try block: a store error here must reach the caller and not delete
  // a draft that may be intact.
  const auto row = db().queryOne(
      QStringLiteral(
          "SELECT lines_json, payments_json, customer_id FROM drafts WHERE workspace_id = ? AND id = ? LIMIT 1"),
      workspaceId_, drafts_repository_detail::kDraftId);
  if (!row) return std::nullopt;

  // Whatever throws from here on, including the caller's callbacks, ends in the outer catch, which
  // deletes the draft.
  try {
    const Json lines = decodeJsonList(row->value(QStringLiteral("lines_json")).asText());
    QList<CartLine> restored;
    QList<HeldCartUnrestoredLine> unrestored;
    qsizetype position = -1;
    for (const Json &form : lines) {
      // Counted before any entry is skipped, so the position is the index in the stored array. In
      // a list holding a number and then a line without a batch, that line is reported at position
      // 1, not 0.
      ++position;
      if (!form.is_object()) continue;
      const std::optional<QString> productId = readString(form, "product_id");
      if (!productId) continue;
      const Product product = resolveProduct(*productId);
      // Records a line that cannot be booked, using the stored name if there is one and the
      // product's label otherwise. A quantity that cannot be read as a whole number is reported as
      // 1.
      const auto leaveOut = [&](HeldCartUnrestoredLine::Reason reason) {
        HeldCartUnrestoredLine line;
        line.reason = reason;
        line.position = position;
        line.productId = *productId;
        const std::optional<QString> storedName = readString(form, "name");
        line.name = storedName && !storedName->isEmpty() ? *storedName : product.displayLabel();
        line.batchId = readString(form, "batch_id");
        line.batchNo = readString(form, "batch_no");
        line.qty = readWholeNumber(form, "qty").value_or(1);
        unrestored.append(line);
      };

      std::optional<Batch> batch;
      const std::optional<QString> unitId = readString(form, "unit_id");
      // The unit takes precedence: a line with both a unit and a batch id never consults the batch
      // loader. An empty unit id counts as none.
      if (unitId && !unitId->isEmpty()) {
        batch = drafts_repository_detail::unitBatchFor(*unitId, *productId, readString(form, "batch_no"), clock_);
      } else {
        const std::optional<QString> batchId = readString(form, "batch_id");
        if (!batchId) {  // a service line, or a line of an older form: nothing to book it against
          leaveOut(HeldCartUnrestoredLine::Reason::noBatch);
          continue;
        }
        // The loader runs once per line, so two lines of the same product load its batches twice.
        for (const Batch &candidate : loadBatches(*productId)) {
          if (candidate.id == *batchId) {
            batch = candidate;
            break;
          }
        }
        // The batch is gone, lies beyond the batches loaded or belongs to another branch.
        if (!batch) {
          leaveOut(HeldCartUnrestoredLine::Reason::batchGone);
          continue;
        }
      }

      Result<CartLine, PosJsonError> line = cartLineFromJson(form, product, *batch);
      // One line the reader refuses gives up the whole draft, unlike a missing batch, which costs
      // only that line.
      if (line.isErr()) throw std::runtime_error(line.error().message().toStdString());
      restored.append(line.value());
    }

    QList<Payment> payments;
    // The inner try keeps a tender failure away from the outer catch, which would delete the cart
    // as well.
    try {
      const std::optional<QString> paymentsJson = row->value(QStringLiteral("payments_json")).asOptionalText();
      if (paymentsJson && !paymentsJson->isEmpty()) payments = drafts_repository_detail::tendersFromJson(*paymentsJson);
    } catch (const std::exception &) {
      payments.clear();  // unreadable tenders are entered again; the cart itself is what must survive
    }

    Cart cart;
    cart.lines = restored;
    cart.discount = NoDiscount{};
    cart.customerId = row->value(QStringLiteral("customer_id")).asOptionalText();
    // A snapshot is returned even when every line was left out; its cart is then empty and the
    // reasons are in the unrestored lines.
    return DraftSnapshot{cart, payments, unrestored};
  } catch (...) {
    clear();
    return std::nullopt;
  }
}

void DraftsRepository::clear() {
  db().execute(QStringLiteral("DELETE FROM drafts WHERE workspace_id = ? AND id = ?"), workspaceId_,
               drafts_repository_detail::kDraftId);
}

}  // namespace tavro
