// The generic server list's screen, for this folder's files and the tests; the More routes make it through
// moreListScreenFor.
#pragma once

#include "tavrolinde_mobile/src/screens/more/worker_list_screen.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/state/worker_list_page.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace tavro {

class ProviderContainer;
class Router;
class Timer;

// Each member access after an await needs the screen to be alive still, which is why the class
// carries its own lifetime flag beside the plain widget pointers.
class WorkerListScreen final : public QWidget {
 public:
  using DatePicker = std::function<QCoro::Task<std::optional<QDate>>(QWidget *, QDate initial, QDate first, QDate last)>;
  using SupplierPicker = std::function<QCoro::Task<std::optional<SupplierPick>>(QWidget *)>;

  WorkerListScreen(ProviderContainer &container, Router *router, const MoreListSpec &spec,
                   std::optional<ListStatusOption> initialStatus, QWidget *parent = nullptr);
  // Defined out of line because debounce_ is a unique_ptr to Timer, which is only declared in this
  // header; deleting it needs the full type.
  ~WorkerListScreen() override;

  // The screen rebuilt for another list or preselection: another list resets every filter; a new
  // preselection on the same list keeps the search, supplier and dates. Either reloads.
  void update(const MoreListSpec &spec, std::optional<ListStatusOption> initialStatus);

  // The pickers the filter chips open (the control kit's by default).
  void setDatePicker(DatePicker picker) { datePicker_ = std::move(picker); }
  void setSupplierPicker(SupplierPicker picker) { supplierPicker_ = std::move(picker); }

  // Dereferences spec_ with no null test, so the MoreListSpec it points at has to stay alive for
  // as long as the screen uses it.
  const MoreListSpec &spec() const { return *spec_; }
  int itemCount() const { return int(items_.size()); }
  bool loading() const { return loading_; }
  bool loadingMore() const { return loadingMore_; }
  bool hasMore() const { return hasMore_; }
  int page() const { return page_; }
  // A reference to the member, not a snapshot: copy it if the old text is needed after the query
  // changes.
  const QString &query() const { return query_; }
  const ErrorValue &error() const { return error_; }

  QCoro::Task<void> reload();
  QCoro::Task<void> loadMore();

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  void placeCreateButton();
  void seedStatus();
  QCoro::Task<WorkerListPage> fetch(int page);
  void onSearchChanged();
  void commitSearch();
  void clearSearch();
  void selectStatus(const ListStatusOption &option);
  bool isStatusSelected(const ListStatusOption &option) const;
  QCoro::Task<void> pickSupplier();
  QCoro::Task<void> pickDate(bool from);
  void onScroll();
  void rebuildChrome();
  void rebuildFilterBar();
  void render();
  void renderRows();
  void startReload();

  // Held by reference, so the container has to outlive the screen.
  ProviderContainer &container_;
  // Becomes null by itself when the router is destroyed, and may be null from the start; test it
  // before each use.
  QPointer<Router> router_;
  const MoreListSpec *spec_;
  std::optional<ListStatusOption> initialStatus_;
  std::vector<Json> items_;
  std::unique_ptr<Timer> debounce_;
  QString query_;
  int page_ = 1;
  bool hasMore_ = false;
  // Starts true, so loading() already reports a load before any page has been asked for and an
  // empty items_ is not mistaken for an empty list.
  bool loading_ = true;
  bool shownBefore_ = false;
  bool loadingMore_ = false;
  ErrorValue error_;
  std::optional<QString> statusValue_;
  QString statusKey_ = QStringLiteral("status");
  std::optional<SupplierPick> supplier_;
  std::optional<QDate> from_;
  std::optional<QDate> to_;
  quint64 generation_ = 0;
  DatePicker datePicker_;
  SupplierPicker supplierPicker_;

  // The pointers below without an initialiser hold no usable value until the constructor assigns
  // them, while those set to nullptr can be tested first.
  QLabel *title_;
  QToolButton *back_;
  QToolButton *refresh_;
  QWidget *searchRow_;
  QLineEdit *search_;
  QToolButton *searchClear_;
  QScrollArea *filterScroll_;
  QWidget *filterBar_ = nullptr;
  QStackedWidget *body_;
  QScrollArea *list_;
  QWidget *listContent_ = nullptr;
  QPushButton *create_ = nullptr;
  // A copy of this pointer keeps the bool readable after the screen is destroyed, so a suspended
  // coroutine can hold one and look at it before touching a member.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro
