// The widget classes of supplier_returns_screen.h: only its feature's own files and the tests include this header.
#pragma once

#include "tavrolinde_mobile/src/screens/purchasing/supplier_returns_screen.h"
#include "tavrolinde_mobile/src/state/supplier_returns.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace tavro {

class ButtonSpinner;
class CardColumn;
class FilterChip;
class LazyRowFiller;
class ProviderContainer;
class Router;
class Timer;

class SupplierReturnsScreen final : public QWidget {
  Q_OBJECT

 public:
  using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *context, QDate initial, QDate first, QDate last)>;
  using SupplierPicker = std::function<QCoro::Task<std::optional<SupplierPick>>(QWidget *context)>;

  SupplierReturnsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);
  ~SupplierReturnsScreen() override;

  // The pickers a tap opens; by default the kit's calendar and the supplier sheet.
  void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
  void setSupplierPicker(SupplierPicker picker) { supplierPicker_ = std::move(picker); }

  const QString &statusFilter() const { return status_; }
  const QList<SupplierReturnSummaryDto> &rows() const { return rows_; }
  // The loaded drafts; 0 under the "draft" filter.
  int draftCount() const;

  QCoro::Task<void> load();
  QCoro::Task<void> loadMore();
  void setStatusFilter(const QString &status);
  // What an answer does: the page replaces the rows, or is appended to them.
  void applyPage(const SupplierReturnsPageDto &page, bool append);

 protected:
  void keyPressEvent(QKeyEvent *event) override;

 private:
  SupplierReturnsListQuery query() const;
  void onSearchChanged();
  void refreshFilters();
  void refreshBanner();
  void showBody();
  QWidget *makeCard(int index);
  void refreshLoadMore();
  QWidget *card(const SupplierReturnSummaryDto &row, QWidget *parent);
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> pickDate(bool to);

  ProviderContainer &container_;
  QPointer<Router> router_;
  bool bengali_;
  DatePicker datePicker_;
  SupplierPicker supplierPicker_;

  QString status_ = QStringLiteral("all");
  bool loading_ = true;
  bool loadingMore_ = false;
  std::optional<QString> error_;
  QList<SupplierReturnSummaryDto> rows_;
  std::optional<QString> nextCursor_;
  QString query_;
  std::optional<SupplierPick> supplier_;
  std::optional<QDate> from_;
  std::optional<QDate> to_;
  // Raised by every load: what an older load or page brings back is dropped.
  std::shared_ptr<quint64> generation_ = std::make_shared<quint64>(0);

  std::unique_ptr<Timer> debounce_;
  QWidget *banner_ = nullptr;
  QLabel *bannerLine_ = nullptr;
  QLabel *bannerHint_ = nullptr;
  QPushButton *bannerView_ = nullptr;
  QLineEdit *search_ = nullptr;
  QList<FilterChip *> statusChips_;
  FilterChip *supplierChip_ = nullptr;
  QToolButton *supplierClear_ = nullptr;
  FilterChip *fromChip_ = nullptr;
  QToolButton *fromClear_ = nullptr;
  FilterChip *toChip_ = nullptr;
  QToolButton *toClear_ = nullptr;
  QStackedWidget *body_ = nullptr;
  QWidget *spinnerPage_ = nullptr;
  QWidget *messagePage_ = nullptr;
  QVBoxLayout *messageColumn_ = nullptr;
  QScrollArea *listPage_ = nullptr;
  QVBoxLayout *cards_ = nullptr;
  // The cards are made as the list scrolls towards them, into columns of a fixed number each: a card added
  // places the cards of its own column, not every card loaded before it.
  LazyRowFiller *filler_ = nullptr;
  QList<CardColumn *> cardColumns_;
  QWidget *loadMoreBox_ = nullptr;
  QPushButton *loadMore_ = nullptr;
  ButtonSpinner *loadMoreSpinner_ = nullptr;
};

}  // namespace tavro
