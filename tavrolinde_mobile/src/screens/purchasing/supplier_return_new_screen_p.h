// The widget classes of supplier_return_new_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_return_new_screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class FilterChip;
class ProviderContainer;
class Router;
class SupplierReturnBatchRow;
class SupplierReturnUnitRow;

class SupplierReturnNewScreen final : public QWidget {
  Q_OBJECT

 public:
  SupplierReturnNewScreen(ProviderContainer &container, Router *router, std::optional<QString> supplierId,
                          QWidget *parent = nullptr);

  QCoro::Task<void> load();
  QCoro::Task<void> create();
  // What a loaded answer does; also what the benchmark feeds.
  void applyStock(ReturnableStockDto stock);
  // Selects the group (clearing every quantity, tick and reason, even when it was selected already).
  void selectGroup(int index);
  std::optional<int> selectedGroup() const { return selected_; }
  // The held quantity of a batch (0 when none was chosen).
  qint64 quantityOf(const QString &batchId) const { return quantities_.value(batchId, 0); }
  void setQuantity(const QString &batchId, qint64 quantity);
  void setUnitSelected(const QString &unitId, bool selected);
  void setReason(const QString &lineKey, const QString &code);
  // Paisa of the chosen batch quantities and ticked units of the selected group, in 128-bit sums.
  qint64 totalMinor() const;
  // The create body's lines: batch lines in server order, then ticked units with quantity 1.
  QList<SupplierReturnCreateLine> lines() const;

 private:
  void showBody();
  void buildLines();
  void refreshCreate();
  QString reasonOf(const ReturnableBatchLineDto &line) const;
  QString reasonOf(const ReturnableUnitLineDto &line) const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> supplierId_;
  bool bengali_;
  bool gadget_;
  bool hasExpiry_;
  bool loading_ = true;
  std::optional<QString> error_;
  std::optional<ReturnableStockDto> stock_;
  std::optional<int> selected_;
  QHash<QString, qint64> quantities_;
  QSet<QString> units_;
  QHash<QString, QString> reasons_;
  bool submitting_ = false;

  QStackedWidget *body_ = nullptr;
  QWidget *messagePage_ = nullptr;
  QVBoxLayout *messageColumn_ = nullptr;
  QWidget *dataPage_ = nullptr;
  QList<FilterChip *> chips_;
  QWidget *chipRow_ = nullptr;
  QScrollArea *linesScroll_ = nullptr;
  QLabel *pickHint_ = nullptr;
  QHash<QString, SupplierReturnBatchRow *> batchRows_;
  QHash<QString, SupplierReturnUnitRow *> unitRows_;
  QPushButton *createButton_ = nullptr;
};

}  // namespace tavro
