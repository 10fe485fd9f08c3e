// The values of the offline product edit, apart from its repository: a product with its batches as the
// edit and detail pages read it, a sparse set of changed fields, and the edit's closed error family.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/result.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tavro {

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

}  // namespace tavro
