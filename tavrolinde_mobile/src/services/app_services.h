// The process's services as providers, so that everything built from providers gets them injected and a
// test container can replace them (a store in a temporary folder, a fake clock and fake timers).
#pragma once

#include "platform/secure_store.h"
#include "platform/url_launcher.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"

#include <memory>

namespace tavro {

// The encrypted key-value store in the application data folder.
inline const Provider<std::shared_ptr<SecureStore>> secureStoreProvider{
    QStringLiteral("secureStoreProvider"), [](Ref &) { return std::make_shared<SecureStore>(); }};

inline const Provider<Clock *> clockProvider{QStringLiteral("clockProvider"),
                                             [](Ref &) -> Clock * { return &systemClock(); }};

inline const Provider<TimerFactory *> timerFactoryProvider{
    QStringLiteral("timerFactoryProvider"), [](Ref &) -> TimerFactory * { return &systemTimerFactory(); }};

// Opens links outside the program (the browser, the dialer), for the allowed schemes only; tests put a fake
// in its place.
inline const Provider<std::shared_ptr<UrlLauncher>> urlLauncherProvider{
    QStringLiteral("urlLauncherProvider"), [](Ref &) -> std::shared_ptr<UrlLauncher> { return std::make_shared<DesktopUrlLauncher>(); }};

}  // namespace tavro
