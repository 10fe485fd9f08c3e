// Lists whose writes have no local table show a change at once through an in-memory map of changed records
// and a counter raised after every change, which the lists watch to read again. Sign-out resets them all so
// that the next person at the till starts from fresh lists.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QHash>
#include <QString>

namespace tavro {

// Staff records edited here and not yet confirmed, by user id.
inline const StateProvider<QHash<QString, Json>> usersOptimisticCacheProvider{
    QStringLiteral("usersOptimisticCacheProvider"), [](Ref &) { return QHash<QString, Json>{}; }};
inline const StateProvider<int> usersCacheBumpProvider{QStringLiteral("usersCacheBumpProvider"),
                                                       [](Ref &) { return 0; }};

// Watched by the purchasing lists.
inline const StateProvider<int> purchasingCacheBumpProvider{QStringLiteral("purchasingCacheBumpProvider"),
                                                            [](Ref &) { return 0; }};

// Watched by the prescription list.
inline const StateProvider<int> rxListBumpProvider{QStringLiteral("rxListBumpProvider"), [](Ref &) { return 0; }};

}  // namespace tavro
