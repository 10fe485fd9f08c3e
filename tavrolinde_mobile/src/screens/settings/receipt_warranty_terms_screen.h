// The receipt settings page: what prints after each sale (shop-wide, with this device's own choice), the
// receipt header and footer, the till slip's width and the warranty terms at the foot of the A4 invoice.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

namespace tavro {

class Router;

// The most the warranty terms may hold.
inline constexpr int kWarrantyTermsMaxLength = 4000;

class ReceiptWarrantyTermsScreen final : public QWidget {
  Q_OBJECT
 public:
  ReceiptWarrantyTermsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
