#include "tavrolinde_mobile/src/state/sync_starter.h"

#include <stdexcept>
#include <utility>

namespace tavro {

namespace sync_starter_hook {

SyncStarterFactory &syncStarterFactory() {
  static SyncStarterFactory factory;
  return factory;
}

}  // namespace sync_starter_hook

void setSyncStarterFactory(SyncStarterFactory factory) { sync_starter_hook::syncStarterFactory() = std::move(factory); }

const Provider<std::shared_ptr<SyncStarter>> syncStarterProvider{
    QStringLiteral("syncStarterProvider"), [](Ref &) -> std::shared_ptr<SyncStarter> {
      const SyncStarterFactory &make = sync_starter_hook::syncStarterFactory();
      if (!make) throw std::logic_error("syncStarterProvider: no sync starter wired (wireFloors)");
      return make();
    }};

}  // namespace tavro
