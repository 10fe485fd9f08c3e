// The widgets behind stock_transfer_new_screen.h (StockTransferNewScreen), for this folder's files and the tests;
// other callers use the plain header.
#pragma once

#include "tavrolinde_mobile/src/screens/inventory/stock_transfer_new_screen.h"
#include "tavrolinde_mobile/src/db/stock_transfer_pickers.h"
#include "tavrolinde_mobile/src/db/stock_transfer_rows.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace tavro {

class ProviderContainer;
class Router;

class StockTransferNewScreen final : public QWidget {
 public:
  struct DraftLine {
    QString batchId;
    QString productId;
    QString productName;  // the product id when the product has no name
    QString batchNo;
    qint64 qty = 1;       // thousandths of `weighedUnit` for a weighed product
    qint64 stockQty = 0;  // as it was when the line was added
    std::optional<QDateTime> expiry;
    std::optional<QString> weighedUnit;
    bool qtyUnreadable = false;  // the field holds a weight that cannot be read (four decimals, a point in grams)
  };

  StockTransferNewScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

  const QList<DraftLine> &lines() const { return lines_; }
  const QList<TransferableUnit> &unitLines() const { return units_; }
  const std::optional<QString> &errorText() const { return error_; }
  bool isBusy() const { return busy_; }

  QCoro::Task<void> addLine();
  QCoro::Task<void> addUnitLine();
  QCoro::Task<void> create();
  void removeLine(int index);
  void removeUnitLine(int index);

 private:
  void rebuildSource();
  void rebuildDestination();
  void rebuildUnits();
  void addLineCard(const DraftLine &line);
  void refreshCard(const QString &batchId);
  void updateEmpty();
  // The refusal shown, told in the language in force and again after a switch; null clears it.
  void setError(std::function<QString(bool bengali)> told);
  void updateCreate();
  bool noEligibleDestination() const;

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<QString> sourceBranchId_;
  std::optional<QString> chosenDestination_;
  QString destination_;
  QList<DraftLine> lines_;
  QList<TransferableUnit> units_;
  bool busy_ = false;
  std::optional<QString> error_;
  std::function<QString(bool bengali)> errorTold_;

  QVBoxLayout *sourceBox_ = nullptr;
  QVBoxLayout *destinationBox_ = nullptr;
  QVBoxLayout *unitsBox_ = nullptr;
  QVBoxLayout *batchesBox_ = nullptr;
  QHash<QString, QWidget *> cards_;
  QWidget *empty_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QLabel *notesCounter_ = nullptr;
  QWidget *banner_ = nullptr;
  QLabel *bannerText_ = nullptr;
  QPushButton *createButton_ = nullptr;
};

}  // namespace tavro
