/*
 * Gives each container a settable lifecycle value that starts as resumed without asking the
 * system.
 */
#include "tavrolinde_mobile/src/state/app_lifecycle.h"

namespace tavro {

const StateProvider<AppLifecycleState> appLifecycleProvider{QStringLiteral("appLifecycleProvider"),
                                                           [](Ref &) { return AppLifecycleState::resumed; }};

}  // namespace tavro
