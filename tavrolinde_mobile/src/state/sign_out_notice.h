// What signing out leaves behind: the active workspace's records that have not reached the server. They stay on
// this device (signing out removes the session, not the queue) and go to the server as the work of whoever made
// them, whoever is signed in when they are sent; the person about to sign out is told how many wait.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <QString>
#include <QtGlobal>

namespace tavro {

// The records waiting; 0 when none, or when there is no workspace or database to ask.
qint64 unsentRecordsAtSignOut(ProviderContainer &container);

// The words for `records` waiting (English or Bengali); empty for none.
QString unsentWorkAtSignOutText(qint64 records, bool bengali);

}  // namespace tavro
