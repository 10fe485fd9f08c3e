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

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/utils/clock.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

namespace tavro {

class AppDatabase;
class OutboxWriter;
class SqliteDatabase;

struct ProductWithBatches {
  Product product;
  QList<Batch> batches;
  qint64 stockOnHand = 0;
  // The product row's own recall flag.
  bool isRecalled = false;
};

// A sparse product edit: an absent field leaves the value unchanged. The set-flags mark fields whose
// value may itself be none (and count as changes by themselves).
struct ProductFields {
  std::optional<QString> name;
  std::optional<QString> genericName;
  std::optional<QString> manufacturer;
  std::optional<QString> brand;
  std::optional<QString> strength;
  std::optional<QString> form;
  std::optional<qint64> packSize;
  std::optional<qint64> sellingPriceMinor;
  std::optional<qint64> compareAtPriceMinor;
  std::optional<qint64> reorderLevel;
  std::optional<qint64> warrantyDays;
  bool warrantyDaysSet = false;
  std::optional<QString> soldBy;
  std::optional<qint64> pricePerUomMinor;
  std::optional<QString> weightUom;
  std::optional<QString> storageLocation;
  std::optional<QString> barcode;
  std::optional<QString> deviceCategory;
  std::optional<NcdClass> ncdClass;
  // With the mark and no class: the class is cleared (sent as null).
  bool ncdClassSet = false;
  std::optional<bool> isAntibiotic;
  std::optional<bool> rxRequired;
  std::optional<bool> recallFlag;
  std::optional<QString> status;
  std::optional<bool> listed;
  std::optional<bool> allowLooseSale;
  bool allowLooseSaleSet = false;
  std::optional<QString> uomHierarchyJson;
  bool uomHierarchySet = false;
  std::optional<QString> managerPinHash;

  bool isEmpty() const;
  // The payload's "fields" object: one key per present field, in declaration order.
  Json toSparseJson() const;
};

enum class ProductActionErrorKind {
  noActiveWorkspace,
  noChanges,
  missingManagerPin,
  emptyName,
  productNotFound,
  invalidBarcode,  // a non-blank barcode that is not a valid code: it would be erased locally yet sent as typed
};

class ProductActionError {
 public:
  explicit ProductActionError(ProductActionErrorKind kind) : kind_(kind) {}
  ProductActionErrorKind kind() const { return kind_; }
  // "NoActiveWorkspaceError", "NoChangesError", "MissingManagerPinError", "EmptyNameError",
  // "ProductNotFoundError", "InvalidBarcodeError".
  QString typeName() const;
  bool operator==(const ProductActionError &) const = default;

 private:
  ProductActionErrorKind kind_;
};

using ProductActionResult = Result<void, ProductActionError>;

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
