// The sync's two plain state values, kept here so the state below the sync can watch and reset them: the
// change counter and the "operator credentials refused" flag. The drain and the health (sync_health.h) set
// them.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

// The change counter: plus one after every queued write, every drain outcome and every recount.
inline const StateProvider<qint64> syncHealthBumpProvider{QStringLiteral("syncHealthBumpProvider"),
                                                          [](Ref &) -> qint64 { return 0; }};
// True while pushes with the operator's token are refused (401/403). Sign-out sets it back to false.
inline const StateProvider<bool> syncAuthBrokenProvider{QStringLiteral("syncAuthBrokenProvider"),
                                                        [](Ref &) { return false; }};

}  // namespace tavro
