// What the add-product form does with the answer of a create: the bilingual texts of a failed create, the
// dialog that asks what to do about a product that already exists, the way an adopted product's id goes
// back to whoever opened the form, and the close after a product was only stored on the device.
#pragma once

#include "tavrolinde_mobile/src/net/products_values.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace tavro {

class ProviderContainer;
class Router;

enum class DuplicateProductChoice { openExisting, createAnyway };

// The text of a failed create, in Bengali when `bengali`.
QString describeProductCreateError(const ProductsError &error, bool bengali);

// The dialog body: the lead by the duplicate's reason, the existing name in quotes when known, the tail.
QString duplicateProductDialogBody(const ProductsError &error, bool bengali);

// Cancel (no answer), "Create anyway", or "Open existing" (disabled without an existing id).
QCoro::Task<std::optional<DuplicateProductChoice>> showDuplicateProductDialog(QWidget *context, ProductsError error);

// Hands an adopted product's id back: to the callback when there is one, else by closing the page (the
// `close` action, which gives the id as the page's result).
class ProductAddAdopt {
 public:
  using OnAdopted = std::function<void(const QString &productId)>;
  ProductAddAdopt(OnAdopted onAdopted, std::function<void(const QString &productId)> close)
      : onAdopted_(std::move(onAdopted)), close_(std::move(close)) {}

  bool hasCallback() const { return bool(onAdopted_); }
  void resolve(const QString &productId) const;

 private:
  OnAdopted onAdopted_;
  std::function<void(const QString &)> close_;
};

// After a product was stored on the device only: the inventory list reloads, the "product-saved-offline"
// notice names it, and the id goes back through `adopt` (the created-product sheet is never shown).
void handleProductSavedOffline(QWidget *context, ProviderContainer &container, const ProductAddAdopt &adopt,
                               const QString &productId, const QString &productName);

}  // namespace tavro
