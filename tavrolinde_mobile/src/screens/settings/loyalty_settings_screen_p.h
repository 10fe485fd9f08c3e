// The widgets behind loyalty_settings_screen.h (LoyaltySettingsScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/loyalty_settings_screen.h"

#include "tavrolinde_mobile/src/state/loyalty.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>

namespace tavro {

class Router;

class LoyaltySettingsScreen final : public QWidget {
  Q_OBJECT
 public:
  LoyaltySettingsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
