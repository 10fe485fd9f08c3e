// Records the goods that arrived from a supplier ("/home/inventory/receive/new"): one line per batch (or
// per set of serialized units) and an optional supplier. Without serialized lines the receipt is stored as
// a local draft and opened for finalizing; with any, the whole receipt goes out as a goods receipt created
// and finalized at once, which needs a supplier, a real branch and a manager PIN. Storage locations typed
// on the lines are then written back to their products.
#pragma once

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

// The text of a refused receipt write on this screen.
QString batchReceiveNewErrorText(const BatchReceiptError &error, bool bengali);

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
