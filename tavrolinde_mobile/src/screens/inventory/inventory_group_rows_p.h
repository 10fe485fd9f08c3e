// The widgets behind inventory_group_rows.h (InventoryVariantGroupHeader), for this folder's files and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/inventory_group_rows.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"

#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <variant>

class QLabel;
class QPushButton;
class QToolButton;

namespace tavro {

class ProductThumb;
class ProviderContainer;
class Router;

class InventoryVariantGroupHeader final : public TonePanel {
 public:
  InventoryVariantGroupHeader(ProviderContainer &container, Router *router, InventoryGroupHeaderRow row,
                              QWidget *parent = nullptr);
  void setRow(InventoryGroupHeaderRow row);
  const InventoryGroupHeaderRow &row() const { return row_; }

 protected:
  void changeEvent(QEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

 private:
  // Shows the row in the language in force.
  void apply();
  void fitName();

  ProviderContainer &container_;
  QPointer<Router> router_;
  InventoryGroupHeaderRow row_;
  ProductThumb *thumb_ = nullptr;
  std::optional<QString> thumbImage_;
  QLabel *name_;
  QString shownName_;
  QLabel *counts_;
  QToolButton *addVariants_;
  QPushButton *addStock_;
};

}  // namespace tavro
