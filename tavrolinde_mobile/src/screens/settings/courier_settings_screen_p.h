// The widgets behind courier_settings_screen.h (CourierSettingsScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/courier_settings_screen.h"

#include "tavrolinde_mobile/src/net/courier_values.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace tavro {

class Router;

class CourierSettingsScreen final : public QWidget {
  Q_OBJECT
 public:
  CourierSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
