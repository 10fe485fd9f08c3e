// The stock receipt form ("/home/purchasing/receipts/new"): the supplier, the receiving branch, an optional
// purchase order whose outstanding lines prefill the receipt, notes, shipping, the supplier's challan
// number, the bill's VAT and discount, and the received lines entered one at a time in the line sheet. A
// new receipt is queued in the outbox ("grn.create") and so works offline; a draft receipt opened from its
// detail page is loaded from the server and saved back online.
#pragma once

#include "tavrolinde_mobile/src/net/goods_receipt_input.h"
#include "tavrolinde_mobile/src/state/purchasing_drafts.h"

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

// Whether any order line still has pieces to receive.
bool poHasRemainingLines(const PurchaseOrderDetailDto &order);
// One receipt line per order line with pieces outstanding, at the order's cost, with the VAT of the
// outstanding share (half away from zero). Without expiry dates a line carries the no-expiry date; where
// the shop keeps them the expiry is left unknown (0) for the user to complete with the batch.
QList<GoodsReceiptLineInput> buildGrnLinesFromPo(const PurchaseOrderDetailDto &order, bool hasExpiry);
// Whether a line still needs its batch and expiry before the receipt can be saved.
bool grnLineIncomplete(const GoodsReceiptLineInput &line, bool hasExpiry);

// The figures of the form, in paisa.
struct GrnFormFigures {
  qint64 goodsMinor = 0;
  qint64 shippingMinor = 0;
  qint64 billVatMinor = 0;
  qint64 billDiscountMinor = 0;
  std::optional<qint64> lineVatTotalMinor;       // none without lines or when some line has no VAT
  std::optional<qint64> lineDiscountTotalMinor;  // likewise for the discount
  qint64 vatMinor = 0;
  qint64 discountMinor = 0;
  qint64 grandTotalMinor = 0;
  bool discountExceedsTotal = false;
  std::optional<int> lineDiscountOverCeilingIndex;
  bool operator==(const GrnFormFigures &) const = default;
};
// The figures of these lines and typed amounts (each already read; a refused text counts 0).
GrnFormFigures grnFormFigures(const QList<GoodsReceiptLineInput> &lines, qint64 shippingMinor, qint64 billVatMinor,
                              qint64 billDiscountMinor);

struct GrnNewArguments {
  std::optional<QString> poId;
  std::optional<QString> supplierId;
  std::optional<QString> supplierName;
  std::optional<QString> editGrnId;  // edit mode
};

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
