// The widgets behind sales_defaults_screen.h (SalesDefaultsScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/sales_defaults_screen.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tavro {

class Router;

class SalesDefaultsScreen final : public QWidget {
  Q_OBJECT
 public:
  SalesDefaultsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
