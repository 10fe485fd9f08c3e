// How to reach human support (phone, WhatsApp, hours) for the signed-in workspace's help pages.
#pragma once

#include "tavrolinde_mobile/src/net/support_contact.h"
#include "tavrolinde_shared/src/state/provider_container.h"

namespace tavro {

// GET "/api/support-contact". Signed out, and when the request fails, the empty record: a contact that
// cannot be had is never shown as an error. An answer with a value that is not text is the provider's
// error. Disposed when unwatched; rebuilt with the workspace.
extern const FutureProvider<SupportContact> supportContactProvider;

}  // namespace tavro
