// The sell layout's chrome: the app bar, the column of banners (the last rejected outbox row, the reprint
// banner of the last sale, the stale-stock warnings of a restore) and the held-carts bar of the cart pane.
#pragma once

#include "tavrolinde_mobile/src/screens/pos_screen/pos_screen.h"

namespace tavro {

// Fills the app bar, banner and held-carts slots; a slot already filled keeps its view. The banner column
// holds the reprint banner's slot between the rejected-sale and stale-stock banners.
void installPosChromeSlots();

}  // namespace tavro
