// The widgets behind quick_add_supplier_dialog.h (QuickAddSupplierDialog), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/add_batch/quick_add_supplier_dialog.h"
#include "tavrolinde_mobile/src/state/add_batch_extras.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ButtonSpinner;
class ProviderContainer;

class QuickAddSupplierDialog final : public QWidget {
 public:
  QuickAddSupplierDialog(ProviderContainer &container, std::function<void(std::optional<SupplierDto>)> onDone,
                         QWidget *parent = nullptr);

  bool isBusy() const { return busy_; }
  // Empty while no error is shown.
  QString errorText() const;
  // As "Add" does; ignored while a request runs.
  QCoro::Task<void> create();

 private:
  void refresh();
  void setError(const std::optional<QString> &text);

  ProviderContainer &container_;
  std::function<void(std::optional<SupplierDto>)> onDone_;
  bool bengali_;
  bool busy_ = false;
  QLineEdit *name_;
  QLineEdit *phone_;
  QLabel *error_;
  QPushButton *cancel_;
  QPushButton *save_;
  ButtonSpinner *spinner_;
};

}  // namespace tavro
