// The device picker of a new transfer: the candidates it is given, a search over identity, model and
// detail, and the tapped unit as its answer.
#pragma once

#include "tavrolinde_mobile/src/db/stock_transfer_pickers.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavro {

// Whether `unit` matches `query` (trimmed, any case): its identity, product name or detail contains it.
bool transferableUnitMatches(const TransferableUnit &unit, const QString &query);

class StockTransferUnitPickerSheet final : public QWidget {
 public:
  StockTransferUnitPickerSheet(QList<TransferableUnit> units, std::function<void(const TransferableUnit &)> onPick,
                               QWidget *parent = nullptr);

  // The units the list shows now, in order.
  const QList<TransferableUnit> &shown() const { return shown_; }

 private:
  void setQuery(const QString &query);

  QList<TransferableUnit> units_;
  QList<TransferableUnit> shown_;
  std::function<void(const TransferableUnit &)> onPick_;
  QWidget *list_ = nullptr;
  QVBoxLayout *listColumn_ = nullptr;
};

// Opens the sheet over `context`; the tapped unit, or nothing when dismissed.
QCoro::Task<std::optional<TransferableUnit>> showStockTransferUnitPicker(QWidget *context, QList<TransferableUnit> units);

}  // namespace tavro
