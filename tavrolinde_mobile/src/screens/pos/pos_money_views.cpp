/*
 * Fills the sell screen's cart slots with factories that build their widgets later, and ties a
 * cart line to the discount dialog through a coroutine that waits for the cashier's answer.
 */
#include "tavrolinde_mobile/src/screens/pos/pos_money_views.h"

#include "tavrolinde_mobile/src/screens/pos/pos_cart_footer_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_cart_list_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_cart_totals_p.h"
#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"
#include "tavrolinde_mobile/src/screens/pos/pos_screen_p.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

#include <QPointer>

namespace tavro {

namespace money_views_detail {

// Runs on after the call that started it has returned, so `context` is a QPointer, which turns
// null if the widget is deleted meanwhile; `container` must still exist when the dialog closes. An
// empty result applies nothing and leaves the cart as it was.
QCoro::Task<void> openLineDiscount(ProviderContainer &container, QPointer<QWidget> context, qsizetype index) {
  const std::optional<PosDiscountDialogResult> result = co_await showPosDiscountDialog(context, container, index);
  if (result) applyPosDiscountResult(container, *result);
}

}  // namespace money_views_detail

void installPosMoneyViews() {
  PosScreen::SlotFactory &totals = PosScreen::slotFactory(PosScreen::Slot::cartTotals);
  if (!totals) totals = [](ProviderContainer &container, QWidget *parent) -> QWidget * { return new PosCartTotals(container, parent); };
  PosScreen::SlotFactory &footer = PosScreen::slotFactory(PosScreen::Slot::cartFooter);
  if (!footer) footer = [](ProviderContainer &container, QWidget *parent) -> QWidget * { return new PosCartFooter(container, parent); };
  PosCartList::LineDiscountOpener &opener = PosCartList::lineDiscountOpener();
  if (!opener) {
    opener = [](ProviderContainer &container, QWidget *context, qsizetype index) {
      fireAndForget(money_views_detail::openLineDiscount(container, context, index), QStringLiteral("line discount"));
    };
  }
}

}  // namespace tavro
