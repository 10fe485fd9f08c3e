// This platform's way to open the program's page in the device settings, as a provider so a test can put a
// fake in its place.
#pragma once

#include "platform/app_settings_page.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

inline const Provider<std::shared_ptr<AppSettingsPage>> appSettingsPageProvider{
    QStringLiteral("appSettingsPageProvider"), [](Ref &) -> std::shared_ptr<AppSettingsPage> { return std::make_shared<DesktopAppSettingsPage>(); }};

}  // namespace tavro
