/*
 * Collects the database, the outbox writer and the unit repository into one book, records a
 * purchase through them, and sends the unit's photos afterwards. open() is the way in, since the
 * constructor is private. The book shares ownership of the three, so a purchase under way stays
 * with the ones it began with even if the providers change meanwhile. sendTradeInUnitPhotos()
 * doesn't use the book: it reads its provider at the time of the call.
 */
#include "tavrolinde_mobile/src/state/trade_in_buyback.h"

#include "tavrolinde_mobile/src/db/app_database.h"
#include "tavrolinde_mobile/src/db/outbox_writer.h"
#include "tavrolinde_mobile/src/db/product_unit_repository.h"
#include "tavrolinde_mobile/src/db/trade_in_purchase.h"
#include "tavrolinde_mobile/src/state/provider_error_kind.h"
#include "tavrolinde_mobile/src/state/repository_providers.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"

#include <exception>
#include <utility>

namespace tavro {

TradeInBuybackBook::TradeInBuybackBook(std::shared_ptr<AppDatabase> database, std::shared_ptr<OutboxWriter> outbox,
                                       std::shared_ptr<ProductUnitRepository> units)
    : database_(std::move(database)), outbox_(std::move(outbox)), units_(std::move(units)) {}

std::optional<TradeInBuybackBook> TradeInBuybackBook::open(ProviderContainer &container) {
  std::shared_ptr<OutboxWriter> outbox;
  try {
    outbox = container.read(outboxWriterProvider);
  } catch (...) {
    // A StateError means "not ready yet" and becomes none; the bare throw passes any other failure
    // on unchanged.
    if (!isProviderErrorOf<StateError>(std::current_exception())) throw;
    return std::nullopt;
  }
  std::shared_ptr<ProductUnitRepository> units;
  try {
    units = container.read(productUnitRepositoryProvider);
  } catch (...) {
    // Swallowing the StateError leaves `units` null, which the check below turns into none.
    if (!isProviderErrorOf<StateError>(std::current_exception())) throw;
  }
  std::shared_ptr<AppDatabase> database = readyAppDatabase(container.read(appDatabaseProvider));
  if (!units || !outbox || !database) return std::nullopt;
  return TradeInBuybackBook(std::move(database), std::move(outbox), std::move(units));
}

void TradeInBuybackBook::record(const Json &payload, const ProductUnit &unit, const std::optional<QString> &newModelName) const {
  recordTradeInPurchase(*database_, *outbox_, *units_, payload, unit, newModelName);
}

void sendTradeInUnitPhotos(ProviderContainer &container, const QString &unitId, const QList<CapturedPhoto> &photos) {
  // Leaves photos queued earlier for the unit untouched.
  if (photos.isEmpty()) return;
  // The queueing happens before this returns; only the upload runs on.
  fireAndForget(container.read(syncStarterProvider)->sendUnitPhotos(container, unitId, photos), QStringLiteral("trade_in.upload_photos"));
}

}  // namespace tavro
