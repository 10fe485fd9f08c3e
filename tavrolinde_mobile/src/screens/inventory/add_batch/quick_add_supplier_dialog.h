// A supplier made on the server from a name and an optional phone, without leaving the form that needs it.
// Online only: nothing is queued. The dialog closes with the created supplier, or with nothing when
// cancelled; after a refusal it stays open with the typed name and phone and the server's message.
#pragma once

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

// The created supplier, or none when the dialog was cancelled or dismissed.
QCoro::Task<std::optional<SupplierDto>> showQuickAddSupplierDialog(QWidget *context, ProviderContainer &container);

}  // namespace tavro
