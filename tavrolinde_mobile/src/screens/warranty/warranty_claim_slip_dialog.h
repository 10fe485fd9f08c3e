// The claim slip a customer takes home: built from the claim as loaded when the print button was pressed
// and from the shop's header (the business name or the brand, and the BIN/TIN only when the shop may print
// them), previewed and printed on the receipt printer or as an A4 page.
#pragma once

#include "tavrolinde_mobile/src/hardware/pdf/warranty_claim_slip.h"
#include "tavrolinde_mobile/src/state/warranty.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace tavro {

class ProviderContainer;

WarrantyClaimSlipData warrantyClaimSlipDataOf(const WarrantyClaimDetailDto &detail);
// From the site configuration as it stands (absent while it loads or after it failed).
WarrantyClaimSlipShop warrantyClaimSlipShopOf(ProviderContainer &container);

// Shows the dialog and completes when it closes.
QCoro::Task<void> showWarrantyClaimSlipDialog(QWidget *context, ProviderContainer &container, WarrantyClaimSlipData data,
                                              WarrantyClaimSlipShop shop);

}  // namespace tavro
