// The shop's quick keys as the server keeps them: the pinned product ids in key order, and their save, after
// which the counter's grid reads the list again from the site configuration.
#pragma once

#include "tavrolinde_mobile/src/net/site_config_exchange.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavro {

// The shop's pinned product ids, in key order; empty without a client; fails with ApiErrorException when
// the fetch fails. Auto-disposed.
extern const FutureProvider<QStringList> quickKeysSettingsProvider;

// The list as the server stored it; none without the active workspace, and nothing is sent.
QCoro::Task<std::optional<SiteConfigResult<QStringList>>> saveQuickKeys(ProviderContainer &container, QStringList productIds);

}  // namespace tavro
