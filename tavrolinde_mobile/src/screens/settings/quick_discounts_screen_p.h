// The widgets behind quick_discounts_screen.h (QuickDiscountsScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/quick_discounts_screen.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>
#include <QtGlobal>

#include <optional>

namespace tavro {

class Router;

class QuickDiscountsScreen final : public QWidget {
  Q_OBJECT
 public:
  QuickDiscountsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
