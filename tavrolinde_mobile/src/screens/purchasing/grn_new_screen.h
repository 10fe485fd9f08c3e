// The stock receipt form ("/home/purchasing/receipts/new"): the supplier, the receiving branch, an optional
// purchase order whose outstanding lines prefill the receipt, notes, shipping, the supplier's challan
// number, the bill's VAT and discount, and the received lines entered one at a time in the line sheet. A
// new receipt is queued in the outbox ("grn.create") and so works offline; a draft receipt opened from its
// detail page is loaded from the server and saved back online.
#pragma once

#include "tavrolinde_mobile/src/net/goods_receipt_input.h"
#include "tavrolinde_mobile/src/state/goods_receipt_draft.h"
#include "tavrolinde_mobile/src/state/purchasing_drafts.h"

#include <QList>
#include <QString>

#include <optional>

namespace tavro {

struct GrnNewArguments {
  std::optional<QString> poId;
  std::optional<QString> supplierId;
  std::optional<QString> supplierName;
  std::optional<QString> editGrnId;  // edit mode
};

}  // namespace tavro
