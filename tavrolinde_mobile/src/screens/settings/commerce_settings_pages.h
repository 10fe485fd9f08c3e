// The pages of the instalment, loyalty, courier, delivery and storefront contact settings by route name.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

class QWidget;

namespace tavro {

class Router;

using CommerceSettingsPageMaker = QWidget *(*)(ProviderContainer &container, Router *router, QWidget *parent);

// The maker of the page of route `name` ("settings-emi", "settings-loyalty", "settings-courier",
// "settings-delivery", "settings-storefront-contact"); none for another name.
CommerceSettingsPageMaker commerceSettingsPage(const QString &name);

}  // namespace tavro
