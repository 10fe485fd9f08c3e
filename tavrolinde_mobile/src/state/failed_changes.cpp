/*
 * Recounts the refused rows of the active workspace whenever a watched provider changes, adding
 * those of the outbox to those of the shift store, and derives the banner's visibility from that
 * sum and the credentials flag.
 */
#include "tavrolinde_mobile/src/state/failed_changes.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/net/api_client_provider.h"
#include "tavrolinde_mobile/src/shift/local_shift_store.h"

#include <memory>

namespace tavro {

const Provider<qint64> failedOutboxCountProvider{QStringLiteral("failedOutboxCountProvider"), [](Ref &ref) -> qint64 {
  // Watched before the early return and for its trigger alone, so that a 0 given while the
  // database was closed is counted again on the next bump.
  ref.watch(syncHealthBumpProvider);
  try {
    const std::shared_ptr<AppDatabase> database = readyAppDatabase(ref.watch(appDatabaseProvider));
    const std::shared_ptr<ApiClient> client = ref.watch(apiClientProvider);
    if (!database || !client || client->slug().isEmpty()) return 0;
    OutboxWriter reader(database);
    // The shift openings and closings the server refused for good are failed changes too.
    LocalShiftStore shifts(database);
    return reader.failedCount(client->slug()) + shifts.failedCount(client->slug());
  } catch (...) {
    return 0;
  }
}};

const Provider<bool> syncHealthBannerVisibleProvider{
    QStringLiteral("syncHealthBannerVisibleProvider"),
    [](Ref &ref) { return ref.watch(syncAuthBrokenProvider) || ref.watch(failedOutboxCountProvider) > 0; },
    Lifetime::autoDispose};

}  // namespace tavro
