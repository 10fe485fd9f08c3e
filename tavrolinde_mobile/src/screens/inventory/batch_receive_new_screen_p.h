// The widgets behind batch_receive_new_screen.h (BatchReceiveNewScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/batch_receive_new_screen.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class PickField;
class ProviderContainer;
class Router;

class BatchReceiveNewScreen final : public QWidget {
 public:
  BatchReceiveNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  const QList<BatchReceivePendingLine> &lines() const { return lines_; }
  bool isBusy() const { return busy_; }
  const std::optional<QString> &errorText() const { return error_; }

  // For the sheets' results: a picked supplier, an entered line.
  void setSupplier(const QString &id, const QString &name);
  void addLine(const BatchReceivePendingLine &line);
  void removeLine(int index);
  QCoro::Task<void> createDraft();

 private:
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> openLineSheet();
  // False when some update failed.
  bool persistStorageLocations();
  void rebuild();
  // The refusal shown, told in the language in force and again after a switch; null clears it.
  void setError(std::function<QString(bool bengali)> told);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  bool gadget_;
  std::optional<QString> supplierId_;
  std::optional<QString> supplierName_;
  QList<BatchReceivePendingLine> lines_;
  bool busy_ = false;
  std::optional<QString> error_;
  std::function<QString(bool bengali)> errorTold_;
  PickField *supplierField_ = nullptr;
  QPushButton *addLine_ = nullptr;
  QWidget *linesBox_ = nullptr;
  QVBoxLayout *linesColumn_ = nullptr;
  QLabel *errorBox_ = nullptr;
  QPushButton *create_ = nullptr;
};

}  // namespace tavro
