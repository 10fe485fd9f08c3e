// The widgets behind customer_detail_sections.h (CustomerLoyaltyCard), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/customers/customer_detail_sections.h"
#include "tavrolinde_mobile/src/state/customer_actions.h"
#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_shared/src/state/async_value.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace tavro {

class ProviderContainer;

// The loyalty points card. A customer from the device's fallback shows only that the balance is
// unavailable offline, and the server is not asked.
class CustomerLoyaltyCard final : public QWidget {
  Q_OBJECT

 public:
  CustomerLoyaltyCard(ProviderContainer &container, const QString &customerId, bool isMock, QWidget *parent = nullptr);
  bool isMock() const { return isMock_; }

 private:
  void follow(const AsyncValue<LoyaltyAccount> &value);
  void retranslate();

  ProviderContainer &container_;
  QString customerId_;
  bool bn_ = false;
  bool isMock_ = false;
  QLabel *title_ = nullptr;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
