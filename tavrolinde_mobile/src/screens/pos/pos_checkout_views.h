// Puts the last leg of a sale into the application: the print dialog every sale-print request opens, and
// the sell screen's reprint banner.
#pragma once

namespace tavro {

class ProviderContainer;

void installPosCheckoutViews(ProviderContainer &container);

}  // namespace tavro
