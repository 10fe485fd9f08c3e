// The widget class of grn_new_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace tavro {

class GrnBillChargeFields;
class LazyRowFiller;
class PickField;
class ProviderContainer;
class Router;

class GrnNewScreen final : public QWidget {
 public:
  GrnNewScreen(ProviderContainer &container, Router *router, GrnNewArguments arguments, QWidget *parent = nullptr);

  const QList<GoodsReceiptLineInput> &lines() const { return lines_; }
  const GrnFormFigures &figures() const { return figures_; }
  bool isValid() const;
  bool isEdit() const { return arguments_.editGrnId.has_value(); }
  bool isLoadingPo() const { return loadingPo_; }
  bool isLoadingEdit() const { return loadingEdit_; }

  // What the pickers and the line sheet answer.
  void setSupplier(const QString &id, const QString &name);
  void setBranch(const QString &id, const QString &name);
  void addLine(const GoodsReceiptLineInput &line);
  void replaceLine(int index, const GoodsReceiptLineInput &line);
  void removeLine(int index);
  void clearPo();
  QCoro::Task<void> loadPo(QString poId);
  QCoro::Task<void> submit();

 private:
  QCoro::Task<void> loadEditModel(QString grnId);
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> pickBranch();
  QCoro::Task<void> pickPo();
  QCoro::Task<void> openLineSheet(std::optional<int> completing);
  QCoro::Task<std::optional<QString>> branchNameOf(QString branchId);
  void start();
  void showMessage(const QString &text);
  void leave(bool created);
  // A typed amount: its paisa (0 for blank or refused) and the validator's text for a refused one.
  std::pair<qint64, std::optional<QString>> readAmount(const QLineEdit *input) const;
  bool hasAmountError() const;
  void rebuildLines();
  QWidget *lineRow(int index);
  void refresh();

  ProviderContainer &container_;
  QPointer<Router> router_;
  GrnNewArguments arguments_;
  bool bengali_;
  bool hasExpiry_;
  std::optional<QString> supplierId_;
  std::optional<QString> supplierName_;
  QString branchId_;
  QString branchName_;
  std::optional<QString> poId_;
  std::optional<QString> poNo_;
  bool loadingPo_ = false;
  bool submitting_ = false;
  bool loadingEdit_ = false;
  QList<GoodsReceiptLineInput> lines_;
  GrnFormFigures figures_;
  std::optional<QString> shippingError_;
  std::optional<QString> billError_;

  QStackedWidget *body_ = nullptr;
  PickField *supplier_ = nullptr;
  PickField *branch_ = nullptr;
  PickField *po_ = nullptr;
  QLabel *prefillHint_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QLineEdit *shipping_ = nullptr;
  QLabel *shippingErrorLabel_ = nullptr;
  QLineEdit *invoiceNo_ = nullptr;
  GrnBillChargeFields *charges_ = nullptr;
  QLabel *billErrorLabel_ = nullptr;
  QLabel *linesHeader_ = nullptr;
  QWidget *linesBox_ = nullptr;
  QVBoxLayout *linesColumn_ = nullptr;
  LazyRowFiller *lineRows_ = nullptr;
  QList<QIcon> lineIcons_;  // the rows' remove and complete icons, made with the first row
  QLabel *ceilingMessage_ = nullptr;
  QWidget *totals_ = nullptr;
  QLabel *totalsEmpty_ = nullptr;
  QWidget *totalsRows_ = nullptr;
  QLabel *goodsValue_ = nullptr;
  QLabel *goodsCaption_ = nullptr;
  QList<std::pair<QWidget *, QLabel *>> chargeRows_;  // shipping, VAT, discount
  QWidget *grandRow_ = nullptr;
  QLabel *grandValue_ = nullptr;
  QPushButton *save_ = nullptr;
};

}  // namespace tavro
