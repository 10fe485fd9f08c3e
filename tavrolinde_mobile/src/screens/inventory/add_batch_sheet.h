// The sheet that receives one new lot of a product straight into stock on the server: batch number (or,
// outside pharmacies, an optional reference with an automatic lot reference), expiry, quantity, unit cost,
// MRP, storage shelf, supplier and the free-sample flag. It needs a connection; the created lot is mirrored
// into the device's batches by the batch actions, and a changed shelf is written back to the product.
//
// One request id is made when the sheet opens and sent with every attempt, so pressing "Create batch" again
// after a time-out cannot add the stock twice.
#pragma once

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/state/add_batch_extras.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;

namespace tavro {

class AppSaveBar;
class PickField;
class ProviderContainer;
class SupplierDropdown;

inline constexpr qreal kAddBatchSheetInitialSize = 0.85;
inline constexpr qreal kAddBatchSheetMinSize = 0.5;
inline constexpr qreal kAddBatchSheetMaxSize = 0.95;
inline constexpr qint64 kAddBatchMaxQuantity = 10'000'000;

class AddBatchSheet final : public QWidget {
 public:
  // `onDone(true)` once the server has accepted the batch; `onDone(false)` for the close button.
  AddBatchSheet(ProviderContainer &container, Product product, std::function<void(bool)> onDone, QWidget *parent = nullptr);

  // Why "Create batch" is off, first reason first; none while submitting or when it can submit.
  std::optional<QString> blockReason() const;
  bool canSubmit() const;
  bool isSubmitting() const { return submitting_; }
  // Empty while no error is shown.
  QString errorText() const;
  const std::optional<QString> &selectedSupplierId() const { return supplierId_; }

  QCoro::Task<void> submit();
  QCoro::Task<void> quickAddSupplier();
  QCoro::Task<void> pickExpiry();

  // The whole form and its bar, so a dialog opens as tall as the form (up to the window's limit).
  QSize sizeHint() const override;

 private:
  void buildHeader(QWidget *body);
  void buildDetails(QWidget *body);
  void buildPricing(QWidget *body);
  void buildSupplier(QWidget *body);
  void prefillLastCost();
  void scheduleLastCostRetry();
  void refresh();
  std::optional<qint64> costPaisa() const;
  void storeStorageLocation();

  ProviderContainer &container_;
  Product product_;
  std::function<void(bool)> onDone_;
  bool bengali_;
  bool pharmacy_;
  bool hasExpiry_;
  QString requestId_;
  QString fallbackLotRef_;

  std::optional<QDate> expiry_;
  std::optional<QString> supplierId_;
  std::optional<SupplierDto> createdSupplier_;
  QList<SupplierDto> listedSuppliers_;
  bool sample_ = false;
  bool costUnknown_ = false;
  bool costEdited_ = false;
  bool submitting_ = false;
  bool batchNoKnown_ = false;
  bool prefillDone_ = false;
  bool retryScheduled_ = false;
  std::optional<qint64> lastCost_;
  std::optional<QString> error_;

  QScrollArea *scroll_ = nullptr;
  QWidget *body_ = nullptr;
  QLineEdit *batchNo_ = nullptr;
  QLabel *dupHint_ = nullptr;
  PickField *expiryField_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QLabel *qtyError_ = nullptr;
  QLineEdit *cost_ = nullptr;
  QLabel *costError_ = nullptr;
  QLabel *prefillHint_ = nullptr;
  QLabel *blankHint_ = nullptr;
  QCheckBox *costUnknownBox_ = nullptr;
  QLabel *packWarning_ = nullptr;
  QLineEdit *mrp_ = nullptr;
  QLabel *mrpError_ = nullptr;
  QLineEdit *storage_ = nullptr;
  SupplierDropdown *suppliers_ = nullptr;
  QCheckBox *sampleBox_ = nullptr;
  QLabel *errorBox_ = nullptr;
  AppSaveBar *saveBar_ = nullptr;
};

// Opens the sheet for the product (a dialog on wide windows, a sheet at 85 % of the height otherwise): true
// after a created batch; none when it was closed otherwise.
QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, ProviderContainer &container, Product product);
// The same with the container of the shell that holds `context`; none at once outside a shell.
QCoro::Task<std::optional<bool>> showAddBatchSheet(QWidget *context, Product product);

}  // namespace tavro
