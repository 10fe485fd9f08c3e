// The widgets behind stock_transfer_unit_picker_sheet.h (StockTransferUnitPickerSheet), for this folder's files
// and the tests; other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_unit_picker_sheet.h"
#include "tavrolinde_mobile/src/db/stock_transfer_pickers.h"

#include <QList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tavro {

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

}  // namespace tavro
