// The widgets behind inventory_filter_sheet.h (InventoryAdvancedFilterSheet), for this folder's files and the
// tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_filter_sheet.h"
#include "tavrolinde_mobile/src/state/inventory_list.h"

#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QScrollArea;
class QVBoxLayout;

namespace tavro {

class DraggableSheetController;
class ProviderContainer;

class InventoryAdvancedFilterSheet final : public QWidget {
  Q_OBJECT

 public:
  struct Working {
    InventoryStatusScope status = InventoryStatusScope::active;
    std::optional<bool> hasImage;
    bool hiddenOnline = false;
    bool rxRequired = false;
    bool isAntibiotic = false;
    std::optional<inventory::NcdClass> ncdClass;
    bool recalled = false;
    std::optional<QString> dosageFormGroup;
    std::optional<QString> category;
    std::optional<QString> productType;
    std::optional<QString> deviceCategory;
    bool uncategorized = false;
    std::optional<QString> catalogSource;
    std::optional<QString> branchId;
  };

  // `scroll` links the list to a draggable sheet (null in the dialog form); `onClose` closes the panel.
  InventoryAdvancedFilterSheet(ProviderContainer &container, const InventoryQuery &opened, QStringList categoryValues,
                               bool notPharmacy, DraggableSheetController *scroll, std::function<void()> onClose,
                               QWidget *parent = nullptr);

  const Working &working() const { return working_; }
  QLineEdit *priceMinField() const { return priceMin_; }
  QLineEdit *priceMaxField() const { return priceMax_; }
  QLineEdit *manufacturerField() const { return manufacturer_; }
  QComboBox *branchDropdown() const { return branches_; }

  // Writes the working copy into the query as it is now (page 1), then closes.
  void apply();

  QSize sizeHint() const override;

 private:
  void rebuild();
  void change(const std::function<void(Working &)> &edit);
  QWidget *buildBranchDropdown(bool bn, QWidget *parent);

  ProviderContainer &container_;
  QStringList categoryValues_;
  bool notPharmacy_;
  std::function<void()> onClose_;
  Working working_;
  QScrollArea *scroll_ = nullptr;
  QVBoxLayout *sections_ = nullptr;
  QComboBox *branches_ = nullptr;
  // The text fields outlive every rebuild: they keep what was typed until Apply reads it.
  QLineEdit *priceMin_ = nullptr;
  QLineEdit *priceMax_ = nullptr;
  QLineEdit *manufacturer_ = nullptr;
  bool rebuildQueued_ = false;
  int footerHeight_ = 0;
};

}  // namespace tavro
