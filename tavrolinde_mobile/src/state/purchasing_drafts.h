// The purchasing forms' online requests, each sent at once: the purchase order a new stock receipt answers,
// a draft receipt read back for editing, and a draft receipt or purchase order saved with its changes, after
// which the purchasing lists and details are read again (a new receipt goes through the outbox, in
// grn_actions.h). Each answers none when no workspace is active, and then sends nothing.
#pragma once

#include "tavrolinde_mobile/src/net/purchasing_client.h"
#include "tavrolinde_mobile/src/net/purchasing_edit_client.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>
#include <variant>

namespace tavro {

class ProviderContainer;

QCoro::Task<std::optional<PurchasingResult<PurchaseOrderDetailDto>>> readPurchaseOrderToReceive(ProviderContainer &container,
                                                                                               QString poId);
QCoro::Task<std::optional<PurchasingResult<GrnEditModel>>> readGoodsReceiptDraft(ProviderContainer &container, QString grnId);
// Whether a draft can be saved now: a workspace is active.
bool canEditPurchasingDrafts(ProviderContainer &container);
QCoro::Task<std::optional<PurchasingResult<std::monostate>>> saveGoodsReceiptDraft(ProviderContainer &container, QString grnId,
                                                                                  Json body);
QCoro::Task<std::optional<PurchasingResult<std::monostate>>> savePurchaseOrderDraft(ProviderContainer &container, QString poId,
                                                                                   Json body);

}  // namespace tavro
