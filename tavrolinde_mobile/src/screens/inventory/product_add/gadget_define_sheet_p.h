// The view of the owner-defined variants sheet: header, options with their value chips, base price, one
// row per combination, error box and footer. Rows are kept by combination key and updated in place, so
// typed prices, ticks and focus survive every rebuild. A sheet may list up to a thousand combinations:
// every row is placed, but widgets are made only for the rows in and near the view.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_state.h"
#include "tavrolinde_mobile/src/screens/inventory/product_add/gadget_define_variants_sheet.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class AxisChipInput;
class DraggableSheetController;
class VariantHighVariantWarning;
class VariantSheetFooter;
class VariantSheetHeader;
class VariantTextField;

namespace gadget_define_view {
class OptionCard;
class ComboRow;
struct ComboRowView;
}  // namespace gadget_define_view

class GadgetDefineSheet final : public QWidget {
 public:
  struct Hooks {
    // Closes the sheet: with the count made, or none.
    std::function<void(std::optional<int>)> close;
    // Every product made (the converted current one included), as it is made.
    std::function<void()> onMade;
  };

  GadgetDefineSheet(OwnerGadgetVariantBase base, std::shared_ptr<ProductActionsController> controller,
                    GadgetDefineVariantsOptions options, Hooks hooks, DraggableSheetController *scroll,
                    QWidget *parent = nullptr);
  ~GadgetDefineSheet() override;

  GadgetDefineState &state() { return state_; }
  bool bengali() const { return bengali_; }
  // Shows the state: called after every edit.
  void rebuild();
  // The footer's submit: does nothing unless a submit may start. Completes when the run ends.
  QCoro::Task<void> submit();

  // As tall as the panel allows (the list inside scrolls): the dialog opens at its full height, like the
  // sheet at 90 %.
  QSize sizeHint() const override { return {560, 4000}; }
  bool hasHeightForWidth() const override { return false; }

  // The rows listed now, one per combination, in order.
  int rowCount() const { return int(rowOrder_.size()); }
  // The rows made as widgets now: those in and near the view, and a few kept from earlier views.
  int builtRowCount() const { return int(rows_.size()); }

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  static constexpr int kRowGap = 8;
  static constexpr int kMinReach = 300;  // pixels above and below the view whose rows are made too
  static constexpr int kKeptRows = 120;
  static constexpr qsizetype kAllMade = 32;  // up to this many rows, every one is made

  struct ListedRows;
  QCoro::Task<void> awaitPrefill(QCoro::Task<std::optional<CatalogColourwayPrefill>> prefill);
  void rebuildOptions();
  void rebuildRows(const GadgetDefineEvaluation &evaluation);
  gadget_define_view::ComboRowView rowView(qsizetype index, const GadgetDefineEvaluation &evaluation,
                                           const std::optional<QString> &current);
  gadget_define_view::ComboRow *makeRow(const QString &key);
  // The height a row of this view takes at `width`, measured once per shape of row.
  int rowHeight(const gadget_define_view::ComboRowView &view, int width);
  // Measures every listed row at the holder's width and sizes the holder to hold them.
  void placeRows();
  // Makes or updates the rows in and near the view, and hides the others.
  void showRowsInView();
  void onOptionsEdited();
  QString priceLabel(bool list) const;
  QString formattedMoney(qint64 minor) const;

  OwnerGadgetVariantBase base_;
  std::shared_ptr<ProductActionsController> controller_;
  GadgetDefineVariantsOptions options_;
  Hooks hooks_;
  bool bengali_;
  GadgetDefineState state_;

  VariantSheetHeader *header_ = nullptr;
  QLabel *prefillNote_ = nullptr;
  QVBoxLayout *optionsColumn_ = nullptr;
  QList<gadget_define_view::OptionCard *> cards_;
  QPushButton *addOption_ = nullptr;
  VariantTextField *basePrice_ = nullptr;
  QWidget *combosSection_ = nullptr;
  QLabel *heading_ = nullptr;
  VariantHighVariantWarning *warning_ = nullptr;
  QCheckBox *listSwitch_ = nullptr;
  QScrollArea *list_ = nullptr;
  QWidget *rowsHolder_ = nullptr;  // the rows, placed by placeRows rather than a layout
  std::unique_ptr<ListedRows> listed_;
  QHash<QString, gadget_define_view::ComboRow *> rows_;  // the rows made, by combination key
  QStringList rowOrder_;
  QLabel *emptyBox_ = nullptr;
  QLabel *errorBox_ = nullptr;
  VariantSheetFooter *footer_ = nullptr;
};

}  // namespace tavro
