#include "tavrolinde_mobile/src/screens/pos/pos_checkout_views.h"

#include "tavrolinde_mobile/src/screens/pos/pos_print_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/pos_reprint_banner.h"
#include "tavrolinde_mobile/src/screens/pos_screen/pos_screen.h"

namespace tavro {

void installPosCheckoutViews(ProviderContainer &container) {
  installPosPrintDialog(container);
  PosScreen::slotFactory(PosScreen::Slot::reprintBanner) = [](ProviderContainer &c, QWidget *parent) -> QWidget * {
    return new PosReprintBanner(c, parent);
  };
}

}  // namespace tavro
