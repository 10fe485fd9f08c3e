// The first bulk download of the shared medicine catalog into the local products table, started after a
// pharmacy sign-in.
#pragma once

#include "tavrolinde_shared/src/state/provider_container.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace tavro {

// Starts the bulk download once the database is open; empty while no downloader is installed.
using CatalogBootstrapStarter = std::function<QCoro::Task<void>(Ref)>;
inline const Provider<CatalogBootstrapStarter> catalogBootstrapStarterProvider{
    QStringLiteral("catalogBootstrapStarterProvider"), [](Ref &) { return CatalogBootstrapStarter{}; }};

// For the pharmacy vertical only: waits for the database, then runs the starter. Never throws: a failure to
// start is reported to the crash log under "catalog.bootstrap".
QCoro::Task<void> triggerCatalogBootstrap(Ref ref);

}  // namespace tavro
