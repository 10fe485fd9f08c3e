// The sell layout's chrome: the app bar, the column of banners (the last rejected outbox row, the reprint
// banner of the last sale, the stale-stock warnings of a restore) and the held-carts bar of the cart pane.
#pragma once

#include <functional>

class QWidget;

namespace tavro {

class ProviderContainer;

// Fills the app bar, banner and held-carts slots; a slot already filled keeps its view.
void installPosChromeSlots();

// The banner shown between the rejected-sale banner and the stale-stock banner; empty leaves it out.
std::function<QWidget *(ProviderContainer &container, QWidget *parent)> &posReprintBannerSlot();

}  // namespace tavro
