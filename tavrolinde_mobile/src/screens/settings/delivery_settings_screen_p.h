// The delivery settings page: the website's default delivery fee, the free-delivery threshold, same-day
// delivery and up to 40 delivery zones, each with its own fee.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

namespace tavro {

class Router;

class DeliverySettingsScreen final : public QWidget {
  Q_OBJECT
 public:
  DeliverySettingsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
