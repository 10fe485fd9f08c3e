// The widgets behind storefront_contact_screen.h (StorefrontContactScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/storefront_contact_screen.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tavro {

class Router;

class StorefrontContactScreen final : public QWidget {
  Q_OBJECT
 public:
  StorefrontContactScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
