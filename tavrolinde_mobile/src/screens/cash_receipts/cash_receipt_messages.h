// The message a failed cash receipt request shows: a refused manager PIN by its reason, the codes the shop
// can act on by their own texts, anything else by the error's message.
#pragma once

#include "tavrolinde_mobile/src/state/cash_receipts.h"

#include <QString>

namespace tavro {

class AppLocalizations;

QString cashReceiptErrorMessage(const CashReceiptsError &error, const AppLocalizations &texts, bool bengali);

}  // namespace tavro
