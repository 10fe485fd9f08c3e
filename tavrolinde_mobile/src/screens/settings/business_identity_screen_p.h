// The widgets behind business_identity_screen.h (BusinessIdentityScreen), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/settings/business_identity_screen.h"

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace tavro {

class Router;

class BusinessIdentityScreen final : public QWidget {
  Q_OBJECT
 public:
  BusinessIdentityScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
};

}  // namespace tavro
