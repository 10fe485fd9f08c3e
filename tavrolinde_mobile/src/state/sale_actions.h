// Refunding and voiding a completed sale that the server knows. Both need a reason and the signed-in
// user's own manager PIN (sent only as the attestation hash of the user id, ":" and the PIN) and are queued
// offline-first as one outbox row ("sale.refund", "sale.void") that the sync engine pushes; the server
// applies them. A void also marks the device's own stock movements of that sale 'void_pending'.
//
// What is still refundable counts what the server has refunded, the refunds this device has queued that are
// still on their way, and those it sent that the server's figure may not hold yet, so a second tap or a second
// refund never takes more than the sale took; a refund or void the server turned down counts no more. A sale
// whose void is on its way takes no refund and no second void, and one whose refund is on its way no void.
#pragma once

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace tavro {

// In the order the refund screen offers them; the same words the payment kinds are written with.
enum class RefundMethod { cash, bkash, nagad, card, bank, onAccount };
// What "refund_method" carries: "cash", "bkash", "nagad", "card", "bank", "on_account".
QString refundMethodWireText(RefundMethod method);

struct RefundLine {
  QString lineId;  // the sold line's id
  double qty = 0;
  qint64 amountPaisa = 0;
  // {"line_id", "qty", "amount_paisa"}.
  Json toJson() const;
  bool operator==(const RefundLine &) const = default;
};

struct FullRefund {
  qint64 amountPaisa = 0;  // the sale's total
  bool operator==(const FullRefund &) const = default;
};
struct PartialRefund {
  QList<RefundLine> lines;
  qint64 totalMinor() const;
  bool operator==(const PartialRefund &) const = default;
};
using RefundSpec = std::variant<FullRefund, PartialRefund>;

enum class SaleActionErrorKind {
  noWorkspace,
  unsyncedSale,
  invalidReason,
  invalidPin,
  invalidRefund,
  noCustomerForAccount,
  missingActor,
  voidPending,    // the sale's void is queued and not yet sent
  refundPending,  // a refund of the sale is queued and not yet sent
  storageError,
};

class SaleActionError {
 public:
  SaleActionError(SaleActionErrorKind kind, QString message) : kind_(kind), message_(std::move(message)) {}
  SaleActionErrorKind kind() const { return kind_; }
  const QString &message() const { return message_; }
  // "SaleActionNoWorkspace", "SaleActionUnsyncedSale", ...
  QString typeName() const;
  bool operator==(const SaleActionError &) const = default;

 private:
  SaleActionErrorKind kind_;
  QString message_;
};

using SaleActionResult = Result<void, SaleActionError>;

enum class SaleActionEvent { refunded, voided };

// The channel the controller announces its actions on.
class SaleActionEventSink {
 public:
  using Listener = std::function<void(SaleActionEvent)>;
  void add(SaleActionEvent event);
  void subscribe(Listener listener) { listeners_.append(std::move(listener)); }

 private:
  QList<Listener> listeners_;
};

// Server sale ids begin with "sal_" (any case) and are longer than 4 characters.
bool isServerSaleId(const QString &saleId);

class SaleActionsController {
 public:
  SaleActionsController(std::shared_ptr<OutboxWriter> writer, std::shared_ptr<AppDatabase> database,
                        std::optional<QString> workspaceSlug, std::shared_ptr<SaleActionEventSink> events,
                        const Clock &clock = systemClock());

  // `refundableMinor` is what the sale took in money (its total less any loyalty points redeemed on it), which
  // a full refund pays back; `refundedMinor` is what the server has already refunded of it
  // (Sale.refundedAmountMinor). `queuedLocalId`, when given, receives the queued row's local id. A refund
  // the signed-in user may not give is approved by `approverUserId`, a manager standing by, whose own PIN
  // `pin` is: the attestation is theirs, and the server weighs their rights; the refund stays the actor's.
  SaleActionResult refundSale(const QString &pin, RefundMethod method, const QString &reason,
                              const std::optional<QString> &actorUserId, const std::optional<QString> &customerId,
                              const QString &saleId, const QString &saleNo, qint64 refundableMinor,
                              const RefundSpec &spec, qint64 refundedMinor = 0, QString *queuedLocalId = nullptr,
                              const std::optional<QString> &approverUserId = std::nullopt);
  SaleActionResult voidSale(const QString &pin, const QString &reason, const QString &saleId, const QString &saleNo,
                            const std::optional<QString> &actorUserId);

  struct Queued {
    qint64 refundsMinor = 0;      // on their way: pending, or sent and not answered yet
    bool voidQueued = false;      // on its way
    qint64 sentRefundsMinor = 0;  // accepted by the server (the server's figure holds them once fetched again)
  };
  // The sale's "sale.refund" and "sale.void" rows of this workspace; rows the server turned down (failed, or
  // held for the user) are left out. Nothing without a database or a workspace; a storage error when the
  // outbox cannot be read.
  Result<Queued, SaleActionError> queuedFor(const QString &saleId) const;
  // The workspace the actions are queued for; none before the database is open.
  const std::optional<QString> &workspaceSlug() const { return slug_; }

 private:
  std::optional<SaleActionError> validateRefund(const RefundSpec &spec, qint64 refundableMinor, qint64 refundedMinor,
                                                qint64 queuedMinor) const;
  void stampLocalVoid(const QString &saleId);

  std::shared_ptr<OutboxWriter> writer_;
  std::shared_ptr<AppDatabase> database_;
  std::optional<QString> slug_;
  std::shared_ptr<SaleActionEventSink> events_;
  const Clock *clock_;
};

extern const Provider<std::shared_ptr<SaleActionEventSink>> saleActionEventSinkProvider;
// Rebuilt when the outbox writer, the database or the active workspace changes; no writer or workspace
// before the database is open (every action then answers "No active workspace").
extern const Provider<std::shared_ptr<SaleActionsController>> saleActionsControllerProvider;

}  // namespace tavro
