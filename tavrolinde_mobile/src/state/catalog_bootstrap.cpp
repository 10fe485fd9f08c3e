#include "tavrolinde_mobile/src/state/catalog_bootstrap.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/state/report_error.h"
#include "tavrolinde_mobile/src/state/vertical.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"

namespace tavro {

QCoro::Task<void> triggerCatalogBootstrap(Ref ref) {
  try {
    if (!ref.mounted() || ref.read(businessTypeProvider) != BusinessVertical::virarozi) co_return;
    const CatalogBootstrapStarter start = ref.read(catalogBootstrapStarterProvider);
    if (!start) co_return;
    (void)co_await readFuture(ref, appDatabaseProvider);
    if (!ref.mounted()) co_return;
    co_await start(ref);
  } catch (...) {
    reportError(describeException(std::current_exception()), QString(), QStringLiteral("catalog.bootstrap"));
  }
}

}  // namespace tavro
