// The support tickets list ("/home/support"): the status chips, the search row behind its toggle (every
// change of the trimmed text asks at once), the tickets the server puts first (at most 50), and the way
// to a new ticket. The list reloads after every support change.
#pragma once

#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_shared/src/state/async_value.h"
#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>

namespace tavro {

// "/home/support/" and the ticket's id as one encoded path segment.
QString supportTicketLocation(const QString &ticketId);

}  // namespace tavro
