// The widget classes of po_new_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/po_new_screen.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class ButtonSpinner;
class PickField;
class ProviderContainer;
class Router;

class PoNewScreen final : public QWidget {
  Q_OBJECT

 public:
  using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;
  using LinePicker = std::function<QCoro::Task<std::optional<PurchaseOrderLineInput>>(QWidget *context)>;

  // With `editing` the form changes that order (edit mode); without it, it drafts a new one.
  PoNewScreen(ProviderContainer &container, Router *router, std::optional<PurchaseOrderDetailDto> editing = std::nullopt,
              QWidget *parent = nullptr);

  bool isEdit() const { return editing_.has_value(); }
  bool isValid() const { return check().valid; }
  const QList<PurchaseOrderLineInput> &lines() const { return draft_.lines; }
  std::optional<qint64> expectedDate() const { return draft_.expectedDate; }
  const PurchaseOrderDraft &draft() const { return draft_; }

  void setSupplier(const QString &id, const QString &name);
  void setBranch(const QString &id, const QString &label);
  void addLine(const PurchaseOrderLineInput &line);
  void removeLine(int index);
  void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
  void setLinePicker(LinePicker picker) { linePicker_ = std::move(picker); }
  QCoro::Task<void> pickExpectedDate();
  QCoro::Task<void> submit(bool alsoSend = false);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> pickBranch();
  QCoro::Task<void> openLineSheet();
  QCoro::Task<void> submitEdit();
  QCoro::Task<void> loadBranchName(QString branchId);
  void start();
  PurchaseOrderDraftCheck check() const { return checkPurchaseOrderDraft(draft_, bengali_); }
  void rebuildLines();
  // The sections of the form, made once.
  void buildFields(QWidget *form, QVBoxLayout *column);
  void buildLinesAndSubtotal(QWidget *form, QVBoxLayout *column);
  void buildButtons(QVBoxLayout *outer);
  // The form's own words, again after a language switch.
  void tellTexts();
  void refresh();
  void placeSaveSpinner();
  void showMessage(const QString &text);

  ProviderContainer &container_;
  QPointer<Router> router_;
  std::optional<PurchaseOrderDetailDto> editing_;
  bool bengali_;
  // What the form holds; the widgets below only show it.
  PurchaseOrderDraft draft_;
  bool busy_ = false;
  std::optional<QString> submitting_;  // "send" or "draft"
  DatePicker datePicker_;
  LinePicker linePicker_;

  BusinessPageHeader *pageHeader_ = nullptr;
  QToolButton *back_ = nullptr;
  QWidget *notesBox_ = nullptr;
  QWidget *shippingBox_ = nullptr;
  QPushButton *addLine_ = nullptr;
  QLabel *subtotalCaption_ = nullptr;
  PickField *supplier_ = nullptr;
  PickField *branch_ = nullptr;
  PickField *expected_ = nullptr;
  QPlainTextEdit *notes_ = nullptr;
  QLineEdit *shipping_ = nullptr;
  QLabel *shippingError_ = nullptr;
  QLabel *linesHeader_ = nullptr;
  QVBoxLayout *linesColumn_ = nullptr;
  QLabel *subtotal_ = nullptr;
  QPushButton *saveSend_ = nullptr;
  QPushButton *save_ = nullptr;
  // While a save runs: the ring in place of the send icon, and in place of the other button's label.
  ButtonSpinner *saveSendSpinner_ = nullptr;
  ButtonSpinner *saveSpinner_ = nullptr;
};

}  // namespace tavro
