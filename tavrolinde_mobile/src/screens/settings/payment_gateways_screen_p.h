// The widgets behind payment_gateways_screen.h (PaymentGatewaysScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/payment_gateways_screen.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>

namespace tavro {

class Router;

class PaymentGatewaysScreen final : public QWidget {
  Q_OBJECT
 public:
  PaymentGatewaysScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
