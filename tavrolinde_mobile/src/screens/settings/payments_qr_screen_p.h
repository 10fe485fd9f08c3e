// The payments QR page: the bKash and Nagad merchant numbers and QR pictures the customer scans at the
// counter, as the shop's settings hold them. They are kept up in the web administration; this page only
// shows them, with a status per wallet.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

namespace tavro {

class Router;

class PaymentsQrScreen final : public QWidget {
  Q_OBJECT
 public:
  PaymentsQrScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
