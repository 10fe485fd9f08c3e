// The widgets behind add_batch_sheet.h (AddBatchSheet), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/add_batch_sheet.h"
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
  std::optional<QString> weighedUnit_;  // the unit a weighed product's stock counts thousandths of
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
  QLabel *expiredWarning_ = nullptr;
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

}  // namespace tavro
