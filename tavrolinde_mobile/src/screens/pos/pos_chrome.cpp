/*
 * Supplies the factories for the sell screen's app bar, banner column and held-carts bar, and
 * keeps one more through which the reprint banner's view is handed in.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_chrome.h"

#include "tavrolinde_mobile/src/screens/pos/pos_app_bar_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_held_carts_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_outbox_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_screen_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_stale_stock_banner_p.h"

#include <QVBoxLayout>

namespace tavro {

PosScreen::SlotFactory &posReprintBannerSlot() {
  // Made on the first call and shared by later ones, so an assignment through the returned
  // reference is what the banner column finds.
  static PosScreen::SlotFactory factory;
  return factory;
}

void installPosChromeSlots() {
  using Slot = PosScreen::Slot;
  if (!PosScreen::slotFactory(Slot::appBar)) {
    PosScreen::slotFactory(Slot::appBar) = [](ProviderContainer &container, QWidget *parent) -> QWidget * {
      return new PosAppBar(container, parent);
    };
  }
  if (!PosScreen::slotFactory(Slot::banners)) {
    PosScreen::slotFactory(Slot::banners) = [](ProviderContainer &container, QWidget *parent) -> QWidget * {
      auto *column = new QWidget(parent);
      column->setObjectName(QStringLiteral("pos-banners"));
      auto *layout = new QVBoxLayout(column);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->setSpacing(0);
      layout->addWidget(new RejectedSaleBanner(container, column));
      // Looked up while the column is being built, not at installation, so a factory set after
      // installPosChromeSlots() still counts. An empty factory or a null widget leaves this banner
      // out.
      if (const PosScreen::SlotFactory &reprint = posReprintBannerSlot()) {
        if (QWidget *banner = reprint(container, column)) layout->addWidget(banner);
      }
      layout->addWidget(new PosStaleStockBanner(container, column));
      return column;
    };
  }
  if (!PosScreen::slotFactory(Slot::heldCarts)) {
    PosScreen::slotFactory(Slot::heldCarts) = [](ProviderContainer &container, QWidget *parent) -> QWidget * {
      return new PosHeldCartsBar(container, parent);
    };
  }
}

}  // namespace tavro
