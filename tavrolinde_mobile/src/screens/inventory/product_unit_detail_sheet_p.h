// The widgets behind product_unit_detail_sheet.h (ProductUnitDetailSheet), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_unit_detail_sheet.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"
#include "tavrolinde_shared/src/utils/json_read.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavro {

class ProviderContainer;

class ProductUnitDetailSheet final : public QWidget {
 public:
  ProductUnitDetailSheet(ProviderContainer &container, ProductUnit unit, Product product, UnitsChangedCallback onChanged,
                         std::function<void()> close, QWidget *parent = nullptr);

  QCoro::Task<void> remove();
  QCoro::Task<void> purge();

 private:
  QCoro::Task<void> load();
  void rebuild();
  QCoro::Task<void> attest(bool purging);
  void say(const QString &text);

  // Held by reference, so the container must outlive the sheet and whatever load(), remove() or
  // purge() still has running.
  ProviderContainer &container_;
  // The sheet's own copy, so a later change to the caller's unit does not reach an open sheet.
  ProductUnit unit_;
  Product product_;
  UnitsChangedCallback onChanged_;
  std::function<void()> close_;
  bool bn_ = false;
  // True from construction, so a sheet that has not yet loaded is not taken for one without a
  // dossier.
  bool loading_ = true;
  // May be none, a case unitWarrantyText() accepts as well.
  std::optional<Json> dossier_;
  bool removing_ = false;
  bool purging_ = false;
  QWidget *body_ = nullptr;
};

}  // namespace tavro
