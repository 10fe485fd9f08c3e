// The one entry point through which screens create, edit, archive and delete the shop's products and
// confirm a pack's MRP, and the product page's read of one product with its batches.
//
// A product is created on the server when possible. Only when the create request surely never reached the
// server (the connection could not be opened) is it stored on the device with a "product.create" outbox row,
// after a local duplicate check; a request whose fate is unknown is never repeated offline. Edits, archiving
// and the MRP confirmation are local with a queued "product.update"; delete and bulk archive are online only.
#pragma once

#include "tavrolinde_mobile/src/db/offline_product_creator.h"
#include "tavrolinde_mobile/src/db/product_actions_repository.h"
#include "tavrolinde_mobile/src/net/products_client.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace tavro {

struct ProductCreateOutcome {
  CreatedProduct product;
  // Stored on the device and queued instead of created on the server.
  bool savedOffline = false;

  bool operator==(const ProductCreateOutcome &) const = default;
};

class ProductActionsController {
 public:
  explicit ProductActionsController(Ref ref);

  QCoro::Task<ProductsResult<CreatedProduct>> create(CreateProductInput input, bool allowDuplicate = false);
  QCoro::Task<ProductsResult<ProductCreateOutcome>> createWithOfflineFallback(CreateProductInput input,
                                                                            bool allowDuplicate = false);
  // Local and queued; a repository statement that fails is rolled back and rethrown.
  ProductActionResult update(const QString &productId, const ProductFields &fields);
  ProductActionResult setArchived(const QString &productId);
  ProductActionResult confirmPackMrp(const QString &productId, qint64 mrpMinor);
  // Online only: the deleted id, or the number archived.
  QCoro::Task<ProductsResult<QString>> hardDelete(QString productId, QString managerPinHash, QString managerUserId);
  QCoro::Task<ProductsResult<qint64>> bulkArchive(QStringList productIds);

 private:
  QString actingUserId();
  std::optional<QString> workspaceId();
  void refreshDetail(const QString &productId);

  Ref ref_;
};

extern const Provider<std::shared_ptr<ProductActionsController>> productActionsControllerProvider;

// At most one forced catalogue pull every 30 seconds for product pages opened on ids the device lacks, over
// every product id.
class DetailSyncOnMissGuard {
 public:
  explicit DetailSyncOnMissGuard(const Clock &clock) : clock_(clock) {}
  bool tryClaim();

 private:
  const Clock &clock_;
  std::optional<qint64> lastClaimAtMicros_;
};

extern const Provider<std::shared_ptr<DetailSyncOnMissGuard>> detailSyncOnMissGuardProvider;

// The product with its batches from the device, or none. A product the device lacks makes one forced
// catalogue pull (within the guard's window) and is read again. Kept when unwatched; invalidating one id reads
// that id again.
extern const FutureProviderFamily<std::optional<ProductWithBatches>, QString> productDetailProvider;

}  // namespace tavro
