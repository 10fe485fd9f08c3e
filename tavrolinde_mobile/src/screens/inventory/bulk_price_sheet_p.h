// The widgets behind bulk_price_sheet.h (BulkPriceSheet), for this folder's files and the tests; other callers use
// the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/bulk_price_sheet.h"
#include "tavrolinde_mobile/src/state/bulk_price_list.h"

#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace tavro {

class ProviderContainer;

class BulkPriceSheet final : public QWidget {
 public:
  BulkPriceSheet(ProviderContainer &container, BulkPriceRow row, std::function<void()> onClose, QWidget *parent = nullptr);

  // Validates the warranty and stages the edit; false when the sheet stays open.
  bool apply();
  QString warrantyError() const;

 private:
  void refreshEcho();
  void refreshOutcome();

  ProviderContainer &container_;
  BulkPriceRow row_;
  std::function<void()> onClose_;
  bool bn_ = false;
  QStringList columns_;
  QLineEdit *price_ = nullptr;
  QLabel *echo_ = nullptr;
  QLineEdit *compareAt_ = nullptr;
  QLineEdit *brand_ = nullptr;
  QLineEdit *category_ = nullptr;
  QLineEdit *warranty_ = nullptr;
  QLabel *warrantyError_ = nullptr;
  QCheckBox *listed_ = nullptr;
  QComboBox *status_ = nullptr;
  QLabel *outcome_ = nullptr;
};

}  // namespace tavro
