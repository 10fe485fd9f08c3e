// The widgets behind used_stock_bulk_bar.h (UsedStockBulkBar), for this folder's files and the tests; other
// callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/used_stock_bulk_bar.h"
#include "tavrolinde_mobile/src/state/used_stock_actions.h"
#include "tavrolinde_mobile/src/widgets/product_units_section.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QPushButton;

namespace tavro {

class ProviderContainer;

class UsedStockBulkBar final : public QWidget {
 public:
  UsedStockBulkBar(ProviderContainer &container, std::function<QStringList()> selection, std::function<void()> clear,
                   UnitsChangedCallback refresh, QWidget *parent = nullptr);

  // The count label follows the register's selection.
  void refreshCount();
  QCoro::Task<void> runToggle(QString action);
  QCoro::Task<void> runWriteOff();

 private:
  void setBusy(bool busy);
  void say(const QString &text);
  QCoro::Task<void> send(QString action, QStringList ids, std::optional<UsedStockSignOff> signOff);

  ProviderContainer &container_;
  std::function<QStringList()> selection_;
  std::function<void()> clear_;
  UnitsChangedCallback refresh_;
  bool bn_ = false;
  bool busy_ = false;
  QList<QPushButton *> buttons_;
  QLabel *count_ = nullptr;
  QWidget *spinner_ = nullptr;
};

}  // namespace tavro
