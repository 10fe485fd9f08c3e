// The server's review queue ("/home/rx/server"): the prescriptions held on the server, newest first, each
// opening its review page. Signed out it shows sample prescriptions under a "Mock data (offline)" banner;
// a failed load shows the error with "Retry".
#pragma once

#include "tavrolinde_mobile/src/state/prescriptions.h"
#include "tavrolinde_shared/src/state/async_value.h"

namespace tavro {

// "/home/rx/server/" and the id as one encoded path segment.
QString rxServerDetailLocation(const QString &id);

}  // namespace tavro
