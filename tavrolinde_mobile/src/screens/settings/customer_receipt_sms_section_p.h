// The customer receipt SMS card of the notifications page: whether every sale to a customer with a phone
// number sends them a paid SMS receipt. It loads and saves its own setting; once a save succeeds, what the
// server stored is shown for the rest of the card's life.
#pragma once

#include "tavrolinde_mobile/src/net/customer_receipt_sms_values.h"
#include "tavrolinde_mobile/src/screens/settings/notification_switch_card_p.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

class CustomerReceiptSmsSection final : public NotificationSwitchCard {
  Q_OBJECT
 public:
  CustomerReceiptSmsSection(ProviderContainer &container, QWidget *parent);

 private:
  void render();
  QCoro::Task<void> toggle(CustomerReceiptSmsSettings shown, bool wanted);

  ProviderContainer &container_;
  AsyncValue<CustomerReceiptSmsSettings> loaded_ = AsyncValue<CustomerReceiptSmsSettings>::loading();
  std::optional<CustomerReceiptSmsSettings> stored_;
  bool saving_ = false;
};

}  // namespace tavro
