/*
 * Checks a refund or void on the device and, when nothing speaks against it, queues it as an
 * outbox row. Both actions run the shared input checks, weigh the sale's earlier rows through
 * queuedFor, build a JSON payload and hand it to the outbox writer; only then is the event sink
 * told. Refusals come back as SaleActionError values, and failures of the outbox are turned into
 * storageError instead of escaping as exceptions. An Ok therefore means queued, not yet applied by
 * the server.
 */
#include "tavrolinde_mobile/src/state/sale_actions.h"

#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/sale_server_ids.h"

#include <algorithm>

namespace tavro {

namespace sale_actions_detail {

SaleActionError refusal(SaleActionErrorKind kind, const QString &message) { return SaleActionError(kind, message); }

// Only the length is tested, 4 to 32 inclusive, and the PIN is not trimmed, so spaces count
// towards it.
std::optional<SaleActionError> validatePin(const QString &pin) {
  if (pin.isEmpty()) return refusal(SaleActionErrorKind::invalidPin, QStringLiteral("PIN is required"));
  if (pin.size() < 4) return refusal(SaleActionErrorKind::invalidPin, QStringLiteral("PIN must be at least 4 digits"));
  if (pin.size() > 32) return refusal(SaleActionErrorKind::invalidPin, QStringLiteral("PIN exceeds 32 characters"));
  return std::nullopt;
}

// Does not trim: a text of spaces is not blank. A false answer also means the optional holds a
// value, which the callers rely on when they dereference it.
bool blank(const std::optional<QString> &text) { return !text || text->isEmpty(); }

// The checks both actions start with, in their order: workspace, server sale, reason, PIN.
std::optional<SaleActionError> firstRefusal(const std::optional<QString> &slug, const QString &saleId,
                                            const QString &reason, const QString &pin) {
  // The first failing check decides the error. Passing this one guarantees a non-empty slug, so
  // the actions can use *slug_ later without testing it again.
  if (blank(slug)) return refusal(SaleActionErrorKind::noWorkspace, QStringLiteral("No active workspace"));
  if (!isServerSaleId(saleId)) {
    return refusal(SaleActionErrorKind::unsyncedSale, QStringLiteral("Sync this sale before voiding or refunding it"));
  }
  // Counted after trimming, so "  ab " has 2 characters and is refused. The actions queue the
  // trimmed text too.
  if (reason.trimmed().size() < 3) {
    return refusal(SaleActionErrorKind::invalidReason, QStringLiteral("Reason must be at least 3 characters"));
  }
  return validatePin(pin);
}

std::string saleUtf8(const QString &text) { return utf8FromQString(text); }

}  // namespace sale_actions_detail

using namespace sale_actions_detail;

QString refundMethodWireText(RefundMethod method) {
  switch (method) {
    case RefundMethod::cash: return QStringLiteral("cash");
    case RefundMethod::bkash: return QStringLiteral("bkash");
    case RefundMethod::nagad: return QStringLiteral("nagad");
    case RefundMethod::card: return QStringLiteral("card");
    case RefundMethod::bank: return QStringLiteral("bank");
    case RefundMethod::onAccount: return QStringLiteral("on_account");
  }
  // Reached only by a value outside the enum, since the switch covers each named method.
  return QStringLiteral("cash");
}

Json RefundLine::toJson() const {
  Json object = Json::object();
  object["line_id"] = saleUtf8(lineId);
  object["qty"] = qty;
  object["amount_paisa"] = amountPaisa;
  return object;
}

// Adds the line amounts as they stand; qty is not multiplied in, so amountPaisa is the amount for
// the whole line. No lines give 0.
qint64 PartialRefund::totalMinor() const {
  qint64 sum = 0;
  for (const RefundLine &line : lines) sum += line.amountPaisa;
  return sum;
}

QString SaleActionError::typeName() const {
  switch (kind_) {
    case SaleActionErrorKind::noWorkspace: return QStringLiteral("SaleActionNoWorkspace");
    case SaleActionErrorKind::unsyncedSale: return QStringLiteral("SaleActionUnsyncedSale");
    case SaleActionErrorKind::invalidReason: return QStringLiteral("SaleActionInvalidReason");
    case SaleActionErrorKind::invalidPin: return QStringLiteral("SaleActionInvalidPin");
    case SaleActionErrorKind::invalidRefund: return QStringLiteral("SaleActionInvalidRefund");
    case SaleActionErrorKind::noCustomerForAccount: return QStringLiteral("SaleActionNoCustomerForAccount");
    case SaleActionErrorKind::missingActor: return QStringLiteral("SaleActionMissingActor");
    case SaleActionErrorKind::voidPending: return QStringLiteral("SaleActionVoidPending");
    case SaleActionErrorKind::refundPending: return QStringLiteral("SaleActionRefundPending");
    case SaleActionErrorKind::storageError: return QStringLiteral("SaleActionStorageError");
  }
  return QStringLiteral("SaleActionError");
}

// Listeners run one after another in the order they subscribed, and add returns after the last
// one.
void SaleActionEventSink::add(SaleActionEvent event) {
  for (const Listener &listener : listeners_) listener(event);
}

// The length test refuses a bare "sal_", while " SAL_9 " passes: trimmed it has 5 characters, and
// the prefix is compared in lower case.
bool isServerSaleId(const QString &saleId) {
  const QString trimmed = saleId.trimmed();
  return trimmed.size() > 4 && trimmed.toLower().startsWith(QLatin1String("sal_"));
}

// The clock is kept as a plain pointer and is not owned, so it must outlive the controller.
SaleActionsController::SaleActionsController(std::shared_ptr<OutboxWriter> writer, std::shared_ptr<AppDatabase> database,
                                             std::optional<QString> workspaceSlug,
                                             std::shared_ptr<SaleActionEventSink> events, const Clock &clock)
    : writer_(std::move(writer)),
      database_(std::move(database)),
      slug_(std::move(workspaceSlug)),
      events_(std::move(events)),
      clock_(&clock) {}

Result<SaleActionsController::Queued, SaleActionError> SaleActionsController::queuedFor(const QString &saleId) const {
  Queued queued;
  // Without a writer or workspace the answer is Ok with zeros, not an error; an action that gets
  // past its checks without a writer fails later, at its enqueue.
  if (!writer_ || blank(slug_)) return Ok(queued);
  QList<SqlRow> rows;
  // In the query, COALESCE matters for refunds that have no error yet: comparing a NULL last_error
  // would make the whole NOT condition NULL, and SQL would drop exactly the pending refunds that
  // have to be counted.
  try {
    // Every row the drain may still send counts, one turned down for now that it retries included: only a
    // row failed for good (or discarded, and so gone) will never be applied and holds nothing back. A refund
    // the server refused (failed for good, or held for the user after a refusal of its attester) stays in the
    // failed set for the manager to see, but a refund given again in its place is not held back by it.
    rows = writer_->database().connection().query(
        QStringLiteral("SELECT kind, status, payload_json FROM outbox WHERE workspace_id = ? "
                       "AND kind IN ('sale.refund', 'sale.void') AND status <> 'failed' "
                       "AND NOT (kind = 'sale.refund' AND COALESCE(last_error, '') = ?)"),
        *slug_, QString::fromUtf8(kOutboxHeldForUserError));
  } catch (const std::exception &failure) {
    // An unreadable outbox stops the action. Going on with zeros would let a refund through that
    // an unseen row already covers.
    return Err(refusal(SaleActionErrorKind::storageError,
                       QStringLiteral("Failed to read the outbox: ") + QString::fromUtf8(failure.what())));
  }
  for (const SqlRow &row : rows) {
    const std::optional<Json> payload = parseJson(row.at(2).asText());
    // The query fetches the rows of all the workspace's sales, because the sale id sits inside the
    // JSON. Rows that do not parse or name another sale are skipped; the ids must match exactly,
    // including case.
    if (!payload || readString(*payload, "sale_id") != std::optional<QString>(saleId)) continue;
    const bool sent = row.at(1).asText() == QLatin1String("sent");
    if (row.at(0).asText() == QLatin1String("sale.void")) {
      // A sent void no longer counts as waiting, and one unsent void is enough to set the flag.
      queued.voidQueued = queued.voidQueued || !sent;
    } else {
      (sent ? queued.sentRefundsMinor : queued.refundsMinor) += readWholeNumber(*payload, "refund_amount_paisa").value_or(0);
    }
  }
  return Ok(queued);
}

// Works out what is taken and what remains, then judges the refund against both. With 1000
// refundable, 300 refunded and 200 queued, taken is 500 and remaining 500: a full refund of 1000
// is refused because something is already taken, a partial one of 600 because it exceeds the
// remainder, and a partial one of 500 passes.
std::optional<SaleActionError> SaleActionsController::validateRefund(const RefundSpec &spec, qint64 refundableMinor,
                                                                     qint64 refundedMinor, qint64 queuedMinor) const {
  // The refunds together never pay out more than the sale took in money.
  auto invalid = [](const QString &message) { return refusal(SaleActionErrorKind::invalidRefund, message); };
  if (refundableMinor < 1) return invalid(QStringLiteral("Source sale total is non-positive"));
  // A negative server figure counts as 0, so it cannot raise what remains.
  const qint64 taken = std::max<qint64>(0, refundedMinor) + queuedMinor;
  const qint64 remaining = std::max<qint64>(0, refundableMinor - taken);
  if (const auto *full = std::get_if<FullRefund>(&spec)) {
    if (full->amountPaisa < 1) return invalid(QStringLiteral("Refund amount must be positive"));
    // The amount must equal the sale's figure exactly; a smaller sum has to come as a partial
    // refund with its lines.
    if (full->amountPaisa != refundableMinor) {
      return invalid(QStringLiteral("Full refund amount (%1) must match sale total (%2)").arg(full->amountPaisa).arg(refundableMinor));
    }
    if (taken > 0) {
      return invalid(QStringLiteral("Full refund not possible: %1 already refunded or queued; %2 remains refundable")
                         .arg(taken)
                         .arg(remaining));
    }
    return std::nullopt;
  }
  // FullRefund has returned on every path above, so the variant can only hold a PartialRefund
  // here.
  const auto &partial = std::get<PartialRefund>(spec);
  if (partial.lines.isEmpty()) return invalid(QStringLiteral("Partial refund must include at least one line"));
  for (const RefundLine &line : partial.lines) {
    // Written as a negated comparison so that a NaN quantity is refused as well; qty <= 0 would
    // let it through.
    if (!(line.qty > 0)) return invalid(QStringLiteral("Line %1 qty must be > 0").arg(line.lineId));
    if (line.amountPaisa < 1) return invalid(QStringLiteral("Line %1 amount must be > 0").arg(line.lineId));
  }
  const qint64 sum = partial.totalMinor();
  // Tested before the remainder so that a refund too large for the sale itself gets its own
  // message, whatever was refunded earlier.
  if (sum > refundableMinor) {
    return invalid(QStringLiteral("Refund total (%1) exceeds sale total (%2)").arg(sum).arg(refundableMinor));
  }
  if (sum > remaining) {
    return invalid(QStringLiteral("Refund total (%1) exceeds what remains refundable (%2)").arg(sum).arg(remaining));
  }
  return std::nullopt;
}

// All checks come before the payload is built, so a refusal leaves no row behind and does not
// write queuedLocalId.
SaleActionResult SaleActionsController::refundSale(const QString &pin, RefundMethod method, const QString &reason,
                                                   const std::optional<QString> &actorUserId,
                                                   const std::optional<QString> &customerId, const QString &saleId,
                                                   const QString &saleNo, qint64 refundableMinor, const RefundSpec &spec,
                                                   qint64 refundedMinor, QString *queuedLocalId,
                                                   const std::optional<QString> &approverUserId) {
  if (auto error = firstRefusal(slug_, saleId, reason, pin)) return Err(*error);
  const QString trimmedReason = reason.trimmed();
  const Result<Queued, SaleActionError> found = queuedFor(saleId);
  if (found.isErr()) return Err(found.error());
  // A reference into found, which has to stay in scope as long as queued is used.
  const Queued &queued = found.value();
  // The server's figure may be older than a refund this device sent; the refund counts either way.
  const qint64 refunded = std::max(refundedMinor, queued.sentRefundsMinor);
  // The larger of the two figures is passed, not their sum, since they may describe the same
  // refund. Server 0 and sent 500 give 500; once the server's figure has caught up, 500 and 500
  // still give 500. Unsent refunds are in neither figure and are added separately.
  if (auto error = validateRefund(spec, refundableMinor, refunded, queued.refundsMinor)) return Err(*error);
  // Comes after the amount checks, so an invalid amount is reported first even when a void is
  // waiting.
  if (queued.voidQueued) {
    return Err(refusal(SaleActionErrorKind::voidPending,
                       QStringLiteral("This sale's void is waiting to sync; it cannot be refunded")));
  }
  // The customer id is only tested for presence here; it is not part of the payload.
  if (method == RefundMethod::onAccount && blank(customerId)) {
    return Err(refusal(SaleActionErrorKind::noCustomerForAccount,
                       QStringLiteral("This sale has no customer — pick another refund method")));
  }
  // From here on *actorUserId is dereferenced freely.
  if (blank(actorUserId)) {
    return Err(refusal(SaleActionErrorKind::missingActor, QStringLiteral("Sign in required to perform this action")));
  }

  const bool full = std::holds_alternative<FullRefund>(spec);
  Json lines = Json::array();
  qint64 amount = 0;
  // A full refund sends its amount with an empty "lines" array; only a partial one lists its
  // lines, and its amount is their sum.
  if (full) {
    amount = std::get<FullRefund>(spec).amountPaisa;
  } else {
    const auto &partial = std::get<PartialRefund>(spec);
    amount = partial.totalMinor();
    for (const RefundLine &line : partial.lines) lines.push_back(line.toJson());
  }
  Json payload = Json::object();
  payload["sale_id"] = saleUtf8(saleId);
  payload["sale_no"] = saleUtf8(saleNo);
  payload["refund_amount_paisa"] = amount;
  payload["refund_method"] = saleUtf8(refundMethodWireText(method));
  payload["lines"] = std::move(lines);
  payload["reason"] = saleUtf8(trimmedReason);
  // The hash covers the attester's id as well as the PIN, so manager_user_id below must carry this
  // same id. With actor u1 and approver u2, the hash and manager_user_id belong to u2 while
  // refunded_by stays u1.
  const QString attester = blank(approverUserId) ? *actorUserId : *approverUserId;
  payload["manager_pin_hash"] = saleUtf8(pinAttestationHash(attester, pin));
  payload["refunded_at"] = saleUtf8(isoUtcNow(*clock_));
  payload["refunded_by"] = saleUtf8(*actorUserId);
  payload["is_full_refund"] = full;
  payload["manager_user_id"] = saleUtf8(attester);
  try {
    // Thrown inside the try on purpose: the handler below turns it into the same storageError as a
    // failed write.
    if (!writer_) throw StateError("the database is not open");
    const QString localId = writer_->enqueue(QStringLiteral("sale.refund"), payload, *slug_);
    if (queuedLocalId) *queuedLocalId = localId;
  } catch (const std::exception &failure) {
    return Err(refusal(SaleActionErrorKind::storageError,
                       QStringLiteral("Failed to enqueue refund: ") + QString::fromUtf8(failure.what())));
  }
  // Announced only once the row is queued, so listeners never hear of a refund that was refused.
  // The sink may be null.
  if (events_) events_->add(SaleActionEvent::refunded);
  return Ok();
}

// Has no separate approver: the signed-in user both voids and attests, so voided_by and
// manager_user_id are the same id. Unlike refundSale, it checks the actor before it reads the
// outbox.
SaleActionResult SaleActionsController::voidSale(const QString &pin, const QString &reason, const QString &saleId,
                                                 const QString &saleNo, const std::optional<QString> &actorUserId) {
  if (auto error = firstRefusal(slug_, saleId, reason, pin)) return Err(*error);
  const QString trimmedReason = reason.trimmed();
  if (blank(actorUserId)) {
    return Err(refusal(SaleActionErrorKind::missingActor, QStringLiteral("Sign in required to perform this action")));
  }
  const Result<Queued, SaleActionError> queued = queuedFor(saleId);
  if (queued.isErr()) return Err(queued.error());
  // Stops a second tap from queuing the same void twice while the first is unsent.
  if (queued.value().voidQueued) {
    return Err(refusal(SaleActionErrorKind::voidPending, QStringLiteral("This sale's void is already waiting to sync")));
  }
  // A void beside a refund on its way would give the money back twice.
  if (queued.value().refundsMinor > 0) {
    return Err(refusal(SaleActionErrorKind::refundPending,
                       QStringLiteral("This sale's refund is waiting to sync; it cannot be voided")));
  }

  Json payload = Json::object();
  payload["sale_id"] = saleUtf8(saleId);
  payload["sale_no"] = saleUtf8(saleNo);
  payload["reason"] = saleUtf8(trimmedReason);
  payload["manager_pin_hash"] = saleUtf8(pinAttestationHash(*actorUserId, pin));
  payload["voided_at"] = saleUtf8(isoUtcNow(*clock_));
  payload["voided_by"] = saleUtf8(*actorUserId);
  payload["manager_user_id"] = saleUtf8(*actorUserId);
  try {
    if (!writer_) throw StateError("the database is not open");
    writer_->enqueue(QStringLiteral("sale.void"), payload, *slug_);
  } catch (const std::exception &failure) {
    return Err(refusal(SaleActionErrorKind::storageError,
                       QStringLiteral("Failed to enqueue void: ") + QString::fromUtf8(failure.what())));
  }
  // Follows the enqueue, so a void that could not be queued leaves the stock movements alone. It
  // reports no failure, and the result stays Ok even when nothing was marked.
  stampLocalVoid(saleId);
  if (events_) events_->add(SaleActionEvent::voided);
  return Ok();
}

void SaleActionsController::stampLocalVoid(const QString &saleId) {
  if (!database_ || blank(slug_)) return;
  try {
    SqliteDatabase &db = database_->connection();
    const std::optional<QString> localId = localSaleIdForServerId(db, *slug_, saleId);
    // Movements are keyed by the local sale id, so without a local match for the server id there
    // is nothing to mark. The update touches only rows whose reason is still 'sale', which makes a
    // repeat harmless.
    if (!localId) return;
    db.execute(QStringLiteral("UPDATE stock_movements SET reason = 'void_pending' "
                              "WHERE workspace_id = ? AND reason = 'sale' AND sale_local_id = ?"),
               *slug_, *localId);
  } catch (...) {
    // The void stays queued; the server's answer corrects the stock in any case.
  }
}

// Watches nothing, so the sink and its subscribers outlast the controller, which is rebuilt when
// its own dependencies change.
const Provider<std::shared_ptr<SaleActionEventSink>> saleActionEventSinkProvider{
    QStringLiteral("saleActionEventSinkProvider"), [](Ref &) { return std::make_shared<SaleActionEventSink>(); }};

const Provider<std::shared_ptr<SaleActionsController>> saleActionsControllerProvider{
    QStringLiteral("saleActionsControllerProvider"), [](Ref &ref) {
      std::shared_ptr<SaleActionEventSink> events = ref.watch(saleActionEventSinkProvider);
      std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
      // The writer's provider is watched only once the database is ready; until then the
      // controller is built with a null writer.
      std::shared_ptr<OutboxWriter> writer = database ? ref.watch(outboxWriterProvider) : nullptr;
      std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
      const Clock *clock = ref.watch(clockProvider);
      return std::make_shared<SaleActionsController>(std::move(writer), std::move(database), std::move(slug),
                                                     std::move(events), *clock);
    }};

}  // namespace tavro
