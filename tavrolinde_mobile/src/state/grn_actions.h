// Goods receipts recorded offline: a receipt created (its lines' MRPs confirmed on the products at once, so
// the counter sells at the new MRP) or finalized under a manager's attestation, each as one outbox row
// followed by a bump of the purchasing counter. Also the attachment lists of goods receipts and supplier
// returns, read online, each with a counter the attachment sections bump after a change.
#pragma once

#include <vector>

#include "tavrolinde_mobile/src/net/goods_receipt_input.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"
#include "tavrolinde_mobile/src/net/supplier_returns_client.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <variant>

namespace tavro {

struct GoodsReceiptFormInput {
  QString supplierId;
  QString branchId;
  std::optional<QString> poId;
  std::optional<QString> notes;
  qint64 shippingCostMinor = 0;
  std::optional<QString> supplierInvoiceNo;
  std::optional<qint64> vatMinor;
  std::optional<qint64> discountMinor;
  QList<GoodsReceiptLineInput> lines;
  Json toJson() const;
};

// The newest row that is a refused finalize of this receipt: kind "grn.finalize", an error naming
// "po_receipt_variance", and a payload whose "id" is the receipt id. A payload that cannot be read is no
// match.
std::optional<qint64> findRefusedGrnFinalize(const QList<OutboxRecord> &rows, const QString &grnId);

class GrnActionsController {
 public:
  explicit GrnActionsController(Ref ref) : ref_(std::move(ref)) {}

  // The temporary id ("grn_tmp_" and a UUID).
  PurchasingActionResult createGoodsReceipt(const GoodsReceiptFormInput &input);
  // The variance keys are sent only when the user accepted the difference from the purchase order. Refused
  // (invalidInput) while a finalize of the same receipt waits to be pushed: a receipt is finalized once.
  PurchasingActionResult finalizeGoodsReceipt(const QString &grnId, bool acceptPoVariance, const QString &pin,
                                              const std::optional<QString> &reviewedReceiptFingerprint = std::nullopt);
  // Whether a finalize of the receipt is queued and not refused by the server (it waits, or is on its way).
  bool hasQueuedFinalize(const QString &grnId);
  // The stock receipts list as staff should read it while rows wait in the outbox: each receipt created here
  // and not pushed yet first (newest first) as its local copy, status "queued" and "queued_locally" true,
  // then the server's; a draft whose finalize waits reads status "finalizing". Once pushed, the server's
  // copy is the only one.
  std::vector<Json> withQueuedReceipts(std::vector<Json> serverItems);

  // The refused finalize of this receipt waiting in the outbox for the user (findRefusedGrnFinalize over the
  // workspace's failed rows); none without a workspace or when the outbox cannot be read.
  std::optional<qint64> refusedVarianceFinalize(const QString &grnId);
  // Withdraws that refused row so an accepted finalize can take its place: whether it went (never without a
  // workspace, nor when the outbox cannot be written).
  bool withdrawRefusedFinalize(qint64 rowId);

  // Whether the purchasing server can be asked now: the active workspace has a client.
  bool hasPurchasingClient();
  // The purchase order a receipt answers, for the variance figures; none without a client (nothing is asked).
  QCoro::Task<std::optional<PurchasingResult<PurchaseOrderDetailDto>>> purchaseOrder(QString poId);
  // Cancels a draft receipt on the server; none without a client (nothing is asked).
  QCoro::Task<std::optional<PurchasingResult<std::monostate>>> cancelDraft(QString grnId);
  // The serialized units a receipt brought in, for their labels; none without a client (offline).
  QCoro::Task<std::optional<PurchasingResult<QList<GrnSerialUnitRecord>>>> serialUnits(QString grnId);

 private:
  Ref ref_;
};

extern const Provider<std::shared_ptr<GrnActionsController>> grnActionsControllerProvider;

// Confirms on the products the MRPs that received lines carry, given as (product id, MRP) in line order:
// MRPs of 0 or less are skipped, a later MRP of a product replaces an earlier one, each product once in the
// order it first appears. A confirmation that is refused (a product not on this device) or throws is
// reported under `context` and never undoes the receipt already queued.
void confirmReceivedMrps(Ref &ref, const QList<std::pair<QString, qint64>> &lineMrps, const QString &context);

inline const StateProvider<int> goodsReceiptAttachmentsBumpProvider{QStringLiteral("goodsReceiptAttachmentsBumpProvider"),
                                                                    [](Ref &) { return 0; }};
inline const StateProvider<int> supplierReturnAttachmentsBumpProvider{
    QStringLiteral("supplierReturnAttachmentsBumpProvider"), [](Ref &) { return 0; }};

// The client's answer as the value, a failure included (the screens show it inline); without a workspace a
// transient error "No workspace — connect to load attachments".
extern const FutureProviderFamily<PurchasingResult<QList<GoodsReceiptAttachmentDto>>, QString>
    goodsReceiptAttachmentsProvider;
extern const FutureProviderFamily<Result<QList<SupplierReturnAttachmentDto>, SupplierReturnsError>, QString>
    supplierReturnAttachmentsProvider;

void bumpGoodsReceiptAttachments(ProviderContainer &container);
void bumpSupplierReturnAttachments(ProviderContainer &container);

}  // namespace tavro
