// The one-click catalog connection of the Facebook & Instagram page: it starts the Facebook sign-in in the
// browser, shows the connection's catalog, Business Manager, last sync and health, runs a sync on demand and
// shows its result, and disconnects. It keeps only its busy flags and the last sync's result; everything
// else follows the page's configuration as last loaded.
#pragma once

#include "tavrolinde_mobile/src/state/meta_commerce.h"

#include <QString>

namespace tavro {

// The text shown for a failed connect, sync or disconnect.
QString metaConnectErrorMessage(bool bengali, const MetaCommerceError &error);

}  // namespace tavro
