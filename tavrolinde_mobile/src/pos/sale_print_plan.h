// How the customer's copy of a sale is produced. The shop's default lives in the tenant's site
// configuration under "sale_print_default": "thermal" (the receipt printer's slip), "a4" (the A4 invoice),
// "ask" (the cashier chooses per sale) or "none" (nothing is printed). A stored value is compared exactly:
// lower case, no trimming.
#pragma once

#include <QString>

#include "tavrolinde_shared/src/utils/json_read.h"

namespace tavro {

// True when the value is one of the four mode texts.
bool isSalePrintDefault(const Json &value);

// The stored shop default read back: the value when it is one of the four modes; anything else (missing,
// null, not a text, another text) reads as "thermal".
QString readSalePrintDefault(const Json &value);

}  // namespace tavro
