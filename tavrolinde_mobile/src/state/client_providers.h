// The providers of the feature clients that follow the active workspace or the signed-in user's rights, which
// only this floor knows.
#pragma once

#include "tavrolinde_mobile/src/net/magic_link_client.h"
#include "tavrolinde_mobile/src/net/sale_share_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <memory>

namespace tavro {

// On the active workspace's client with its slug; without one, on the signed-out client with no slug.
// Never none.
extern const Provider<std::shared_ptr<MagicLinkClient>> magicLinkClientProvider;

// Made again when the client or the user's "sales.view" permission changes; without the permission its
// notifier has no client.
extern const StateNotifierProvider<EmailQuotaNotifier> emailQuotaProvider;

}  // namespace tavro
