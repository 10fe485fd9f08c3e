// The instalment (EMI) settings page of a gadget shop: whether instalments are offered, the tenures, the
// smallest sale total that may be financed and a note on the financing provider.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QWidget>

namespace tavro {

class Router;

class EmiSettingsScreen final : public QWidget {
  Q_OBJECT
 public:
  EmiSettingsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
