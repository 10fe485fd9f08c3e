// Offline edits of an existing product: reading a product with its batches for the edit and detail screens,
// applying a sparse set of changed fields to the local row, and confirming a pack's MRP. Each write changes
// the local row and queues one "product.update" outbox row in the same transaction.
//
// Validation outcomes are Err values decided before the transaction and write nothing; a store or outbox
// failure inside it rolls everything back and is rethrown.
#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "tavrolinde_mobile/src/db/product_edit_values.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

namespace tavro {

class AppDatabase;
class OutboxWriter;
class SqliteDatabase;

class ProductActionsRepository {
 public:
  ProductActionsRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<OutboxWriter> writer,
                           const Clock &clock = systemClock());

  // Archived products too. Serialized products count their in-stock, non-draft units of the workspace;
  // pooled ones sum every batch (recalled, sample and expired included).
  std::optional<ProductWithBatches> findByIdWithBatches(const QString &workspaceId, const QString &productId) const;

  ProductActionResult update(const ProductFields &fields, const QString &productId, const QString &actingUserId,
                             const QString &workspaceId);

  // Sets the MRP as the shop's own; below 1 is no change.
  ProductActionResult confirmPackMrp(const QString &actingUserId, qint64 mrpMinor, const QString &productId,
                                     const QString &workspaceId);

 private:
  SqliteDatabase &db() const;
  void enqueueUpdate(const QString &productId, Json fields, const QString &now, const QString &actingUserId,
                     const QString &workspaceId);

  std::shared_ptr<AppDatabase> database_;
  std::shared_ptr<OutboxWriter> writer_;
  const Clock &clock_;
};

// With an open database: a repository with a writer of its own that asks for no drain. StateError
// "ProductActionsRepository read before DB ready" before that.
extern const Provider<std::shared_ptr<ProductActionsRepository>> productActionsRepositoryProvider;

}  // namespace tavro
