// The card of one reviewed invoice line: what the server read, the product it is matched to, batch, expiry,
// quantity and cost with the basis the cost is quoted in, free goods with the sentences that explain the
// fold, the pack question, and the line's VAT, discount and MRP. The card is built once per line and kept
// while the line lives; `update` redraws it from the line without touching what is being typed.
//
// A review holds a couple of hundred cards in one column, and a keystroke that changes one card makes the
// column ask every card its height again, at the width it has and at the width it wants: a card answers
// from the heights it remembers and measures its body again only after the body itself changed.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/invoice_scan_row_from_line.h"

namespace tavro {

struct InvoiceScanLineCardFlags {
  bool bengali = false;
  bool hasExpiry = true;
  bool pharmacy = true;
  bool busy = false;
  // An adoption or a walk over the unmatched lines is under way: no second one starts.
  bool assisting = false;
};

}  // namespace tavro
