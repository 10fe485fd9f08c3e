// The widgets behind meta_commerce_screen.h (MetaCommerceScreen), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/meta_commerce_screen.h"

#include "tavrolinde_mobile/src/state/meta_commerce.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace tavro {

class Router;

class MetaCommerceScreen final : public QWidget {
  Q_OBJECT
 public:
  MetaCommerceScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
