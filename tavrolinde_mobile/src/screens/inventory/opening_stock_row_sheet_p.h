// The widgets behind opening_stock_row_sheet.h (OpeningStockRowSheet), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/opening_stock_row_sheet.h"
#include "tavrolinde_mobile/src/state/opening_stock.h"

#include <QDate>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Only pointers to these Qt classes appear below, so forward declarations are enough and their
// full headers stay out of the files that include this one.
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavro {

class ProviderContainer;

class OpeningStockRowSheet final : public QWidget {
 public:
  OpeningStockRowSheet(ProviderContainer &container, OpeningStockRowSheetValues values, std::function<void()> onClose,
                       QWidget *parent = nullptr);

  void save();
  bool expiryIsPast() const;

 private:
  QCoro::Task<void> pickExpiry();
  void refreshExpiry();
  qint64 quantity() const;

  // Held by reference and not owned, so the container has to outlive the sheet.
  ProviderContainer &container_;
  OpeningStockRowSheetValues values_;
  std::function<void()> onClose_;
  bool bn_ = false;
  qint64 initialMrp_ = 0;
  // An empty optional stands apart from any date, so code reading this must test it before taking
  // the value.
  std::optional<QDate> expiry_;
  QLineEdit *qty_ = nullptr;
  QLineEdit *batch_ = nullptr;
  QPushButton *expiryButton_ = nullptr;
  QLabel *expired_ = nullptr;
  QLineEdit *mrp_ = nullptr;
  QLineEdit *cost_ = nullptr;
  QLineEdit *sell_ = nullptr;
};

}  // namespace tavro
