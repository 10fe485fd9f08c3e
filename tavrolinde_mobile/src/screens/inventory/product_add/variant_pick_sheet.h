// The body both catalogue variant sheets are made of: a header, an intro, (for phones and gadgets) bulk
// controls, the list price switch, the warning before many products, one row per catalogue variant and the
// footer. Each row keeps its widgets for the sheet's life and is brought in line with its state after every
// change, so typed prices, focus and cursor survive; counts, errors and buttons follow at once.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/variant_pick_rows.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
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

struct VariantPickRowSetup {
  QString id;
  QString label;   // bold
  QString detail;  // the muted price and stock line
  std::optional<QColor> swatch;
};

struct VariantPickSheetSetup {
  bool bengali = false;
  // Keys: "<prefix>-row-<id>", "<prefix>-toggle-<id>", "<prefix>-selling-<id>", "<prefix>-<listWord>-<id>",
  // "<prefix>-barcode-<id>", "<prefix>-listed-<id>", "<prefix>-error-<id>", "<prefix>-show-list-price".
  QString keyPrefix;
  QString listWord;
  QString closeKey;
  QString submitKey;
  std::optional<QString> cancelKey;
  QString title;
  QString subtitle;
  QString intro;
  QString sellingLabel;
  QString listLabel;
  bool bulkControls = false;  // phones and gadgets with more than one variant
  QString bulkLabel;
  // The warning's text for a count of 12 or more; none: the shared products warning.
  std::function<QString(int)> warningText;
  std::function<QString(int)> submitLabel;
  QList<VariantPickRowSetup> rows;
};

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
