// Puts the last leg of a sale into the application: the print dialog every sale-print request opens, the
// sell screen's pay bar, function keys and reprint banner, and the sheets they open. Views already in place
// are kept.
#pragma once

namespace tavro {

class ProviderContainer;

void installPosCheckoutViews(ProviderContainer &container);

}  // namespace tavro
