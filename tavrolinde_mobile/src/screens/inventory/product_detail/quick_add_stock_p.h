// The widgets behind quick_add_stock.h (QuickAddStock), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/product_detail/quick_add_stock.h"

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
