// The counter options page: which tenders the counter accepts (cash, bKash, Nagad, card, on account) and
// whether a sale needs an open shift, written back to the shop's settings in one request.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

namespace tavro {

class Router;

class CounterOptionsScreen final : public QWidget {
  Q_OBJECT
 public:
  CounterOptionsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
