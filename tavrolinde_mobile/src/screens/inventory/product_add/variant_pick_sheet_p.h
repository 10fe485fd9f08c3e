// The widgets behind variant_pick_sheet.h (VariantPickSheet), for this folder's files and the tests; other callers
// use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_rows.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tavro {

class VariantSheetFooter;
class VariantTextField;

namespace variant_pick_detail {
class VariantPickRowView;
}

class VariantPickSheet final : public QWidget {
 public:
  VariantPickSheet(VariantPickSheetSetup setup, VariantPickRows rows, std::function<void()> onClose,
                   std::function<void(QList<VariantPickChoice>)> onSubmit, QWidget *parent = nullptr);
  ~VariantPickSheet() override;

  const VariantPickRows &rows() const { return rows_; }
  // The list, for the draggable sheet's scroll link.
  QScrollArea *list() const { return list_; }
  // As tall as the whole list wants: the dialog bounds it and the list scrolls inside.
  QSize sizeHint() const override;
  bool hasHeightForWidth() const override { return false; }

 private:
  void refresh();

  VariantPickSheetSetup setup_;
  VariantPickRows rows_;
  std::function<void(QList<VariantPickChoice>)> onSubmit_;
  QScrollArea *list_;
  QLabel *bulkCount_ = nullptr;
  QPushButton *selectAll_ = nullptr;
  QPushButton *selectNone_ = nullptr;
  VariantTextField *bulkPrice_ = nullptr;
  QPushButton *applyPrice_ = nullptr;
  QCheckBox *showListPrice_;
  QWidget *warning_;
  QLabel *warningText_ = nullptr;
  QHash<QString, variant_pick_detail::VariantPickRowView *> rowViews_;
  VariantSheetFooter *footer_;
};

}  // namespace tavro
