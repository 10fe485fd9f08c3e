// One return to a supplier ("/home/purchasing/supplier-returns/:id"): its number, supplier, status, lines
// and value, the memo shared as a PDF and the return's files. A draft is finalized (its stock taken out); a
// finalized return is reopened (stock put back) or closed by recording the supplier's credit. Each of the
// three steps is attested with the signed-in user's own PIN and reloads the return. Online only.
#pragma once

#include "tavrolinde_mobile/src/state/supplier_returns.h"

#include <QString>

class QWidget;

namespace tavro {

struct SupplierReturnMemoLabels;
struct SupplierReturnMemoRow;

// What an action's refusal says: a refused PIN by its reason, any other error by its message.
QString supplierReturnActionError(const SupplierReturnsError &error, const QWidget *context);
// The memo's labels and rows for a loaded return, in the screen's language.
SupplierReturnMemoLabels supplierReturnMemoLabels(const SupplierReturnDetailDto &detail, bool gadget, bool bengali);
QList<SupplierReturnMemoRow> supplierReturnMemoRows(const SupplierReturnDetailDto &detail);

}  // namespace tavro
