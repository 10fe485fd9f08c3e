// The widgets behind receipt_warranty_terms_screen.h (ReceiptWarrantyTermsScreen), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/receipt_warranty_terms_screen.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

namespace tavro {

class Router;

class ReceiptWarrantyTermsScreen final : public QWidget {
  Q_OBJECT
 public:
  ReceiptWarrantyTermsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
