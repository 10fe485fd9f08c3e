// The view of the owner-defined variants sheet: header, options with their value chips, base price, one
// row per combination, error box and footer. Rows are kept by combination key and updated in place, so
// typed prices, ticks and focus survive every rebuild.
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

  // The rows built now, in order.
  int rowCount() const { return int(rowOrder_.size()); }

 private:
  QCoro::Task<void> awaitPrefill(QCoro::Task<std::optional<CatalogColourwayPrefill>> prefill);
  void rebuildOptions();
  void rebuildRows();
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
  QVBoxLayout *rowsColumn_ = nullptr;
  QHash<QString, gadget_define_view::ComboRow *> rows_;
  QStringList rowOrder_;
  QLabel *emptyBox_ = nullptr;
  QLabel *errorBox_ = nullptr;
  VariantSheetFooter *footer_ = nullptr;
};

}  // namespace tavro
