// The widget class of grn_new_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/grn_new_screen.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <tuple>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class BusinessPageHeader;
class GrnBillChargeFields;
class LazyRowFiller;
class PickField;
class ProviderContainer;
class Router;

class GrnNewScreen final : public QWidget {
 public:
  GrnNewScreen(ProviderContainer &container, Router *router, GrnNewArguments arguments, QWidget *parent = nullptr);

  const QList<GoodsReceiptLineInput> &lines() const { return draft_.lines; }
  const GrnFormFigures &figures() const { return check_.figures; }
  const GoodsReceiptDraft &draft() const { return draft_; }
  bool isValid() const { return check_.valid; }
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
  // The sections of the form, made once (grn_new_sections.cpp).
  void buildFields(QWidget *form, QVBoxLayout *column);
  void buildLinesSection(QWidget *form, QVBoxLayout *column, QScrollArea *scroll);
  void buildTotals(QWidget *form, QVBoxLayout *column);
  void buildSaveBar(QVBoxLayout *outer);
  // The form's own words, again after a language switch.
  void tellTexts();
  void rebuildLines();
  QWidget *lineRow(int index);
  // Checks the draft again and shows what it gives: the pickers, the errors, the totals and the save button.
  void refresh();
  void refreshPickers();
  void refreshTotals();

  ProviderContainer &container_;
  QPointer<Router> router_;
  GrnNewArguments arguments_;
  bool bengali_;
  bool hasExpiry_;
  // What the form holds, and what checking it last gave; the widgets below only show it.
  GoodsReceiptDraft draft_;
  GoodsReceiptDraftCheck check_;
  bool loadingPo_ = false;
  bool submitting_ = false;
  bool loadingEdit_ = false;

  BusinessPageHeader *pageHeader_ = nullptr;
  QToolButton *back_ = nullptr;
  QWidget *notesBox_ = nullptr;
  QWidget *shippingBox_ = nullptr;
  QWidget *invoiceBox_ = nullptr;
  QPushButton *addLine_ = nullptr;
  // The totals' captions with their words in both languages.
  QList<std::tuple<QLabel *, const char *, const char *>> totalCaptions_;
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
