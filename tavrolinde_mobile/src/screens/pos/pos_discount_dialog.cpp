#include "tavrolinde_mobile/src/screens/pos/pos_discount_dialog.h"

#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

void applyPosDiscountResult(ProviderContainer &container, const PosDiscountDialogResult &result) {
  container.notifier(cartDiscountProvider).setDiscount(result.discount);
  std::optional<DiscountOverrideCreds> creds;
  if (result.managerPin) creds = DiscountOverrideCreds{*result.managerPin, result.managerUserId.value_or(QString())};
  container.set(posDiscountOverrideCredsProvider, creds);
}

}  // namespace tavro
