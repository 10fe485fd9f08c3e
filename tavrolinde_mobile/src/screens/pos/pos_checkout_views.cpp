/*
 * Fills the sell screen's factories and sheet hooks with this folder's widgets, testing each for
 * emptiness first, so a second call leaves them as they are.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_checkout_views.h"

#include "tavrolinde_mobile/src/screens/pos/pos_checkout_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_chrome.h"
#include "tavrolinde_mobile/src/screens/pos/pos_hotkeys.h"
#include "tavrolinde_mobile/src/widgets/pos_print_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/pos_reprint_banner_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_screen_p.h"

namespace tavro {

void installPosCheckoutViews(ProviderContainer &container) {
  installPosPrintDialog(container);
  // A reference, since the assignment below has to reach the factory that the banner column reads.
  PosScreen::SlotFactory &reprint = posReprintBannerSlot();
  if (!reprint) {
    reprint = [](ProviderContainer &c, QWidget *parent) -> QWidget * { return new PosReprintBanner(c, parent); };
  }
  PosScreen::SlotFactory &pay = PosScreen::slotFactory(PosScreen::Slot::payBar);
  if (!pay) pay = [](ProviderContainer &c, QWidget *parent) -> QWidget * { return new PosPayBar(c, parent); };
  PosScreen::BodyScope &keys = PosScreen::bodyScope();
  if (!keys) keys = [](ProviderContainer &c, QWidget *body) { PosHotkeys::wrap(c, body); };
  PosSaleSheets &sheets = posSaleSheets();
  if (!sheets.customer) sheets.customer = showPosCustomerAttachSheet;
  if (!sheets.discount) {
    // The hook takes two arguments, and a std::function cannot supply a default for a third, so
    // the lambda makes the two-argument call.
    sheets.discount = [](QWidget *context, ProviderContainer &c) { return showPosDiscountDialog(context, c); };
  }
}

}  // namespace tavro
