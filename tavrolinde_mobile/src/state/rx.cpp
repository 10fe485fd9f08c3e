/*
 * Wires the prescription repository into providers and gives the screen its three write calls.
 * Reads go from rxListProvider through rxRepositoryProvider to the repository, and the writes take
 * the same provider's repository, so both work on one workspace and database.
 */
#include "tavrolinde_mobile/src/state/rx.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/list_caches.h"
#include "tavrolinde_shared/src/utils/state_error.h"

namespace tavro {

const Provider<std::shared_ptr<RxRepository>> rxRepositoryProvider{
    QStringLiteral("rxRepositoryProvider"), [](Ref &ref) -> std::shared_ptr<RxRepository> {
      // Database and workspace are both watched before the first throw, so a change in either one
      // can rebuild the provider even after it failed. With both absent, the missing workspace is
      // the error reported.
      const AsyncValue<std::shared_ptr<AppDatabase>> opened = ref.watch(appDatabaseProvider);
      const std::optional<QString> slug = watchActiveWorkspaceSlug(ref);
      if (!slug) throw StateError(QString::fromUtf8("RxRepository read with no active workspace — Rx is workspace-scoped."));
      std::shared_ptr<AppDatabase> database = readyAppDatabase(opened);
      if (!database) throw StateError("RxRepository read before DB ready");
      return std::make_shared<RxRepository>(std::move(database), *slug, *ref.watch(clockProvider));
    }};

const FutureProvider<QList<RxRecord>> rxListProvider{
    QStringLiteral("rxListProvider"), [](Ref ref) -> QCoro::Task<QList<RxRecord>> {
      // The value is not used; watching it makes a raised bump run recent() again.
      ref.watch(rxListBumpProvider);
      const std::shared_ptr<RxRepository> repository = ref.watch(rxRepositoryProvider);
      co_return repository->recent();
    }};

void updateRxRecord(ProviderContainer &container, const RxRecord &record) { container.read(rxRepositoryProvider)->update(record); }

void markRxDispensed(ProviderContainer &container, const QString &localId) {
  container.read(rxRepositoryProvider)->markDispensed(localId);
}

void softDeleteRx(ProviderContainer &container, const QString &localId) { container.read(rxRepositoryProvider)->softDelete(localId); }

}  // namespace tavro
