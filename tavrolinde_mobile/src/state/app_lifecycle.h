// The application's lifecycle as the catalogue's pulls and the screens see it: shown and in front, or set aside.
#pragma once

#include "tavrolinde_shared/src/state/provider.h"

namespace tavro {

enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

// The last lifecycle change the application's hook published ("resumed" until the first). A screen that must
// save on pause or poll again on resume listens to it; tests set it to play a pause or a return.
extern const StateProvider<AppLifecycleState> appLifecycleProvider;

}  // namespace tavro
