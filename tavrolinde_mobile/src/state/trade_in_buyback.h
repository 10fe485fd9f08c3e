// "Record buyback" on the device: the purchase becomes one outbox row "product_unit.receive" and the bought
// unit enters the local stock mirror in the same transaction, and the unit's photos are queued and sent once
// the server knows the unit. The book is opened when the press begins and kept for the whole submission, so
// the purchase goes to the workspace it was started in.
#pragma once

#include "tavrolinde_mobile/src/hardware/captured_photo.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace tavro {

class AppDatabase;
class OutboxWriter;
class ProductUnitRepository;
class ProviderContainer;

class TradeInBuybackBook {
 public:
  // None while the database is not open or the workspace's outbox or unit mirror cannot be read yet (then
  // nothing can be recorded and the user is asked to try again); other failures of those reads throw.
  static std::optional<TradeInBuybackBook> open(ProviderContainer &container);

  // The purchase row under the unit's own local id and the unit (with a new model's row when `newModelName` is
  // given) in one transaction; throws with nothing written when any part fails.
  void record(const Json &payload, const ProductUnit &unit, const std::optional<QString> &newModelName) const;

 private:
  TradeInBuybackBook(std::shared_ptr<AppDatabase> database, std::shared_ptr<OutboxWriter> outbox,
                     std::shared_ptr<ProductUnitRepository> units);

  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<OutboxWriter> outbox_;
  std::shared_ptr<ProductUnitRepository> units_;
};

// After the purchase is recorded: queues the unit's photos (replacing any queued before) and starts their
// upload, best effort; what does not go waits in the queue for the sync. Nothing for no photos.
void sendTradeInUnitPhotos(ProviderContainer &container, const QString &unitId, const QList<CapturedPhoto> &photos);

}  // namespace tavro
