// The widgets behind batch_receive_line_sheet.h (BatchReceiveLineSheet), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_receive_line_sheet.h"

#include <QDate>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ConditionGradeChips;

class BatchReceiveCostField;
class BatchReceiveLineChargeFields;
class BatchReceiveMrpField;
class PickField;
class ProviderContainer;

class BatchReceiveLineSheet final : public QWidget {
  Q_OBJECT

 public:
  // The container is held by reference, so it must outlive the sheet.
  BatchReceiveLineSheet(ProviderContainer &container, std::function<void(std::optional<BatchReceivePendingLine>)> onDone,
                        QWidget *parent = nullptr);

  // These accessors return references to live members: a later pick, scan or search can change
  // what they show, so copy the value before anything that may suspend.
  const std::optional<Product> &selected() const { return selected_; }
  const std::optional<QString> &pendingScannedCode() const { return pendingScan_; }
  const QList<Product> &results() const { return results_; }
  QString errorText() const;

  void pick(const Product &product);
  QCoro::Task<void> scanOnce();
  // As typing would: the field's text becomes the query.
  void onSearchChanged(const QString &text);
  void submit();

 private:
  void refresh();
  void showResults();
  void setError(const std::optional<QString> &text);
  // Worked out on each call, since no member caches the goods value.
  qint64 lineGoodsMinor() const;
  bool isSerializedSelected() const;
  // The unit of the picked product when it is received by weight; none for pieces or while none is picked.
  std::optional<QString> selectedWeighedUnit() const;
  // The code is taken by value because a coroutine parameter bound to a caller's string could
  // dangle once the coroutine suspends.
  QCoro::Task<void> offerSaveBarcode(QString code);
  QCoro::Task<void> pickExpiry();
  void submitSerialized();
  // The three amounts leave through the references, each able to stay empty, which keeps the
  // return value free for a text.
  std::optional<QString> costAndCharges(qint64 quantity, std::optional<qint64> &cost, std::optional<qint64> &vat,
                                        std::optional<qint64> &discount) const;

  ProviderContainer &container_;
  std::function<void(std::optional<BatchReceivePendingLine>)> onDone_;
  // This flag and the two after it have no default value, so the constructor has to set them
  // before anything reads them.
  bool bengali_;
  bool hasExpiry_;
  bool pharmacy_;
  std::optional<Product> selected_;
  std::optional<QDate> expiry_;
  std::optional<QString> condition_;
  std::optional<QString> pendingScan_;
  QList<Product> results_;

  // The widget pointers stay null until assigned, so code that runs during construction must not
  // reach for a later one.
  QLineEdit *search_ = nullptr;
  QWidget *resultsPanel_ = nullptr;
  QVBoxLayout *resultsColumn_ = nullptr;
  QLabel *selectedBox_ = nullptr;
  QWidget *batchForm_ = nullptr;
  QLineEdit *batchNo_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QWidget *qtyBox_ = nullptr;
  QLabel *qtyCaption_ = nullptr;
  BatchReceiveCostField *cost_ = nullptr;
  QLineEdit *storage_ = nullptr;
  QWidget *storageBox_ = nullptr;
  PickField *expiryField_ = nullptr;
  QWidget *expiryBox_ = nullptr;
  BatchReceiveMrpField *mrp_ = nullptr;
  // Its discount cap follows the last goods value passed to setGoodsMinor(), so a changed quantity
  // or cost has to be passed on.
  BatchReceiveLineChargeFields *charges_ = nullptr;
  QWidget *serialForm_ = nullptr;
  QLineEdit *unitColor_ = nullptr;
  QLineEdit *unitStorage_ = nullptr;
  ConditionGradeChips *conditionChips_ = nullptr;
  QPlainTextEdit *serials_ = nullptr;
  QLabel *unitCount_ = nullptr;
  QLabel *imeiWarning_ = nullptr;
  QLabel *expiredWarning_ = nullptr;
  QLabel *error_ = nullptr;
};

}  // namespace tavro
