// The sheet in which a cash receipt is recorded or corrected. A changed amount of a recorded receipt needs
// the manager's PIN; everything else does not. It closes with true after a save and false on Cancel.
#pragma once

#include "tavrolinde_mobile/src/state/cash_receipts.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class ProviderContainer;

struct CashReceiptSheetInputs {
  std::optional<CashReceipt> editing;  // none: a new receipt
  QStringList purposes;                // the shop's built-in purpose ids
  QList<CashReceiptPurposes::Custom> custom;
};

// Opens the sheet in the shared modal panel; true after a save.
QCoro::Task<std::optional<bool>> openCashReceiptSheet(QWidget *context, ProviderContainer &container,
                                                      CashReceiptSheetInputs inputs);

}  // namespace tavro
