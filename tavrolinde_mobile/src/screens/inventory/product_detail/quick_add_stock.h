// A one-line stock entry of a product: "Add stock" opens a quantity field, and confirming creates a new lot on
// the server with a generated lot reference, no expiry and no cost, mirrored into the device's batches.
//
// The entry's client request id is made when it opens and kept until it succeeds or is cancelled, so a
// confirm after a time-out (whose lot the server may already have made) names the same request and cannot
// book the stock twice.
#pragma once

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

namespace tavro {

class ButtonSpinner;
class Clock;
class ProviderContainer;

// "OPEN-", the local date of `nowMillis` as yyyyMMdd, "-" and four upper-case hexadecimal characters taken
// from a new random identifier.
QString quickStockLotRef(qint64 nowMillis);

class QuickAddStock final : public QWidget {
  Q_OBJECT

 public:
  QuickAddStock(ProviderContainer &container, QString productId, std::function<void()> onAdded = {},
                QWidget *parent = nullptr);

  bool isExpanded() const { return expanded_; }
  bool isBusy() const { return busy_; }
  // The request id the next confirm sends; empty while collapsed.
  const QString &clientRequestId() const { return clientRequestId_; }

  void expand();
  void cancel();
  QCoro::Task<void> submit();

 private:
  void refresh();
  void retranslate();

  ProviderContainer &container_;
  QString productId_;
  std::function<void()> onAdded_;
  bool expanded_ = false;
  bool busy_ = false;
  QString clientRequestId_;
  QPushButton *open_ = nullptr;
  QWidget *row_ = nullptr;
  QLineEdit *qty_ = nullptr;
  QToolButton *confirm_ = nullptr;
  ButtonSpinner *spinner_ = nullptr;
  QToolButton *cancel_ = nullptr;
};

}  // namespace tavro
