// The one place where the purchasing screens record a change to suppliers, purchase orders, supplier
// invoices and supplier payments. Nothing here talks to the server: each operation checks its input, stores
// one outbox row (two for an order created and sent at once, in one transaction) and bumps the purchasing
// refresh counter. The sync engine pushes the rows later; the server is the only authority.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/state/signed_in_actor.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tavro {

using PurchasingActionResult = Result<QString, PurchasingActionError>;

// Texts come trimmed from the forms, an optional text left empty as none; money in minor units; dates as
// whole seconds since 1970 (UTC).
struct SupplierFormInput {
  QString name;
  std::optional<QString> contactName{};
  std::optional<QString> phone{};
  std::optional<QString> email{};
  std::optional<QString> address{};
  qint64 paymentTermsDays = 0;
  qint64 creditLimitMinor = 0;
  qint64 openingBalanceMinor = 0;  // may be negative
  std::optional<QString> notes{};
  Json toJson() const;
};

struct VariantBreakdownEntry {
  QString value;
  qint64 qty = 0;
  std::optional<QString> ram;
  std::optional<QString> region;
  std::optional<QString> storage;
  Json toJson() const;
};

struct PurchaseOrderLineInput {
  QString productId;
  QString productName;                 // shown only
  std::optional<QString> variantLabel;  // shown only
  qint64 qtyOrdered = 0;  // pieces, the unit the stock and a receipt line count
  qint64 unitCostMinor = 0;
  std::optional<qint64> vatRateBps;
  QList<VariantBreakdownEntry> variantBreakdown;
  // The piece the quantity counts ("tablet", "capsule"), when the product names one.
  std::optional<QString> uom;
  Json toJson() const;
};

struct PurchaseOrderFormInput {
  QString supplierId;
  QString branchId;
  std::optional<qint64> expectedDate;
  std::optional<QString> notes;
  qint64 shippingCostMinor = 0;
  QList<PurchaseOrderLineInput> lines;
  Json toJson() const;
};

struct SupplierInvoiceFormInput {
  QString supplierId;
  QString invoiceNo;
  qint64 invoiceDate = 0;
  qint64 dueDate = 0;
  qint64 amountMinor = 0;
  std::optional<QString> grnId;
  std::optional<QString> notes;
  Json toJson() const;
};

struct SupplierPaymentFormInput {
  QString supplierId;
  qint64 amountMinor = 0;
  QString method = QStringLiteral("cash");
  std::optional<QString> invoiceId;
  std::optional<QString> reference;
  std::optional<QString> notes;
  QString managerPinHash;  // formed by the screen from the signed-in user's id and the PIN
  QString managerUserId;
  Json toJson() const;
};

class PurchasingActionsController {
 public:
  explicit PurchasingActionsController(Ref ref) : ref_(std::move(ref)) {}

  // Each returns the id named (the new temporary id, the order's "po_" id or the given id) or the first
  // failed check; a failed check or write stores and bumps nothing.
  PurchasingActionResult createSupplier(const SupplierFormInput &input);
  // Only the fields that differ from `current` (all of them without it); nothing changed stores nothing.
  // A changed opening balance needs the manager PIN and a signed-in user.
  PurchasingActionResult updateSupplier(const QString &supplierId, const SupplierFormInput &input,
                                        const std::optional<QString> &pin,
                                        const std::optional<SupplierDto> &current);
  PurchasingActionResult archiveSupplier(const QString &supplierId, const QString &pin);
  PurchasingActionResult createPurchaseOrder(const PurchaseOrderFormInput &input, bool alsoSend = false);
  PurchasingActionResult submitPurchaseOrder(const QString &poId);
  PurchasingActionResult sendPurchaseOrder(const QString &poId);
  PurchasingActionResult approvePurchaseOrder(const QString &poId, const QString &pin,
                                              const std::optional<QString> &reason = std::nullopt);
  PurchasingActionResult rejectPurchaseOrder(const QString &poId, const QString &pin, const QString &reason);
  PurchasingActionResult cancelPurchaseOrder(const QString &poId);
  PurchasingActionResult reopenPurchaseOrder(const QString &poId);
  PurchasingActionResult createSupplierInvoice(const SupplierInvoiceFormInput &input);
  PurchasingActionResult createSupplierPayment(const SupplierPaymentFormInput &input);

 private:
  Ref ref_;
};

extern const Provider<std::shared_ptr<PurchasingActionsController>> purchasingActionsControllerProvider;

// The pieces every purchasing write shares.
// The manager attestation: the SHA-256 of the user's id, ":" and the trimmed PIN, in lower-case hex.
QString purchasingPinHash(const QString &userId, const QString &pin);
// Stores the rows in one transaction and bumps the purchasing counter; `id` on success, a write failure
// (nothing stored, nothing bumped) otherwise.
PurchasingActionResult enqueuePurchasingRows(Ref &ref, const QList<std::pair<QString, Json>> &rows,
                                             const QString &workspace, const QString &id);

// "Manager PIN is required", "Sign in required to perform this action", "No active workspace".
PurchasingActionError purchasingMissingPin();
PurchasingActionError purchasingMissingActor();
PurchasingActionError purchasingNoWorkspace();

}  // namespace tavro
