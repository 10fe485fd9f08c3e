// The sheet in which one line of a new batch receipt is entered: the product found by typing or scanning,
// then either a batch (number, quantity, cost, storage location, expiry, MRP, VAT and discount) or, for a
// product tracked per unit, the units themselves (one serial or IMEI per line) with their cost and charges.
// It writes nothing (but a learned barcode) and closes with one pending line, or nothing when cancelled.
#pragma once

#include "tavrolinde_mobile/src/db/batch_receipt_rows.h"
#include "tavrolinde_mobile/src/pos/till_models.h"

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

class BatchReceiveCostField;
class BatchReceiveLineChargeFields;
class BatchReceiveMrpField;
class PickField;
class ProviderContainer;

struct BatchReceivePendingLine {
  BatchReceiptLineInput input;
  QString productName;
  // Trimmed; a serialized line carries the product's own location here.
  QString storageLocation;
  // The product's location when it was picked, trimmed; empty when it had none.
  QString storedLocation;
  bool operator==(const BatchReceivePendingLine &) const = default;
};

// The distinct trimmed codes of a serials text, in order (exact comparison).
QStringList batchReceiveSerialLines(const QString &text);

class BatchReceiveLineSheet final : public QWidget {
  Q_OBJECT

 public:
  BatchReceiveLineSheet(ProviderContainer &container, std::function<void(std::optional<BatchReceivePendingLine>)> onDone,
                        QWidget *parent = nullptr);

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
  qint64 lineGoodsMinor() const;
  bool isSerializedSelected() const;
  QCoro::Task<void> offerSaveBarcode(QString code);
  QCoro::Task<void> pickExpiry();
  void submitSerialized();
  std::optional<QString> costAndCharges(qint64 quantity, std::optional<qint64> &cost, std::optional<qint64> &vat,
                                        std::optional<qint64> &discount) const;

  ProviderContainer &container_;
  std::function<void(std::optional<BatchReceivePendingLine>)> onDone_;
  bool bengali_;
  bool hasExpiry_;
  bool pharmacy_;
  std::optional<Product> selected_;
  std::optional<QDate> expiry_;
  std::optional<QString> condition_;
  std::optional<QString> pendingScan_;
  QList<Product> results_;

  QLineEdit *search_ = nullptr;
  QWidget *resultsPanel_ = nullptr;
  QVBoxLayout *resultsColumn_ = nullptr;
  QLabel *selectedBox_ = nullptr;
  QWidget *batchForm_ = nullptr;
  QLineEdit *batchNo_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QWidget *qtyBox_ = nullptr;
  BatchReceiveCostField *cost_ = nullptr;
  QLineEdit *storage_ = nullptr;
  QWidget *storageBox_ = nullptr;
  PickField *expiryField_ = nullptr;
  QWidget *expiryBox_ = nullptr;
  BatchReceiveMrpField *mrp_ = nullptr;
  BatchReceiveLineChargeFields *charges_ = nullptr;
  QWidget *serialForm_ = nullptr;
  QLineEdit *unitColor_ = nullptr;
  QLineEdit *unitStorage_ = nullptr;
  QList<QPushButton *> conditionChips_;
  QPlainTextEdit *serials_ = nullptr;
  QLabel *unitCount_ = nullptr;
  QLabel *imeiWarning_ = nullptr;
  QLabel *error_ = nullptr;
};

// Opens the sheet as an adaptive draggable sheet (85 %, 50 %, 95 %); the line, or none.
QCoro::Task<std::optional<BatchReceivePendingLine>> showBatchReceiveLineSheet(QWidget *context, ProviderContainer &container);

}  // namespace tavro
