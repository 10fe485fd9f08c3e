/*
 * Shows one paged list described by a MoreListSpec, with search, filters and an optional create
 * button. A user's choice changes a filter field and calls startReload, which fetches page 1 with
 * the current filters; loadMore appends the following page to items_. Both are coroutines that
 * take a new generation_ number and compare it after the wait, so an answer overtaken by a newer
 * request is dropped. render then chooses the loading, error, empty or list page from loading_,
 * error_ and items_, and renderRows rebuilds the rows.
 */
#include "tavrolinde_mobile/src/screens/more/worker_list_screen_p.h"

#include "tavrolinde_mobile/src/state/list_caches.h"

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/more/more_screen_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_shared/src/widgets/pressable_accessible.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/state_error.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace tavro {

namespace worker_list_detail {

// Distance in pixels from the scroll end at which onScroll asks for the next page: with a maximum
// of 1000, that is from 680 on.
constexpr int kNearEnd = 320;
// Restarted by each edit of the search text, so a burst of typing gives one commitSearch after a
// pause of 350 ms.
constexpr std::chrono::milliseconds kSearchDebounce{350};

// A row that opens its record when clicked.
class TappableRow final : public QWidget {
 public:
  // Takes over row by reparenting it, so it is freed with this wrapper. An empty onTap gives a
  // plain row without button role, accessible name or hand cursor.
  TappableRow(QWidget *row, std::function<void()> onTap, QWidget *parent)
      : QWidget(parent), onTap_(std::move(onTap)) {
    // A row that opens its record is a button to a screen reader, named by its first line.
    if (onTap_) {
      announceAsButton(this, [this] {
        if (onTap_) onTap_();
      });
      // The search goes through all descendants of row, so the label may sit deep inside it; a row
      // without a label gets no name.
      if (auto *first = row->findChild<QLabel *>()) setAccessibleName(first->text());
    }
    setObjectName(QStringLiteral("worker-list-item"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    row->setParent(this);
    layout->addWidget(row);
    if (onTap_) setCursor(Qt::PointingHandCursor);
  }
  bool tappable() const { return bool(onTap_); }

 protected:
  void mouseReleaseEvent(QMouseEvent *event) override {
    // The position check cancels the tap when the pointer was dragged off the row before the
    // button came up.
    if (onTap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onTap_();
  }

 private:
  std::function<void()> onTap_;
};

QWidget *divider(QWidget *parent) {
  auto *line = new QWidget(parent);
  line->setFixedHeight(1);
  line->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(line, [](const ViraroziColors &colors) {
    return QStringLiteral("background: %1;").arg(cssColor(colors, ColorToken::border));
  });
  return line;
}

QToolButton *iconButton(const QString &icon, const QString &name, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setIcon(themedIcon(icon, ColorToken::fg, parent));
  button->setIconSize({20, 20});
  button->setMinimumSize(40, 40);
  return button;
}

}  // namespace worker_list_detail

// Turns a route's query into a preselected status: the first option, in spec order, whose key is
// present with exactly its value. With status=open, an option of key "status" and value "open" is
// returned; when nothing matches the result is empty and the spec's default status applies.
std::optional<ListStatusOption> resolveListStatusQuery(const MoreListSpec &spec, const QMap<QString, QString> &query) {
  if (spec.statusOptions.isEmpty() || query.isEmpty()) return std::nullopt;
  for (const ListStatusOption &option : spec.statusOptions) {
    // An option without a value means no status filter, so there is no query text to match it
    // against.
    if (!option.value) continue;
    const auto it = query.constFind(option.queryKey);
    if (it != query.constEnd() && *it == *option.value) return option;
  }
  return std::nullopt;
}

WorkerListScreen::WorkerListScreen(ProviderContainer &container, Router *router, const MoreListSpec &spec,
                                   std::optional<ListStatusOption> initialStatus, QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(router),
      spec_(&spec),
      initialStatus_(std::move(initialStatus)),
      title_(new QLabel(this)),
      back_(worker_list_detail::iconButton(QStringLiteral("arrow-left"), QStringLiteral("worker-list-back"), this)),
      refresh_(worker_list_detail::iconButton(QStringLiteral("arrow-clockwise"), QStringLiteral("worker-list-refresh"), this)),
      searchRow_(new QWidget(this)),
      search_(new QLineEdit(searchRow_)),
      searchClear_(worker_list_detail::iconButton(QStringLiteral("x-circle"), QStringLiteral("worker-list-search-clear"), searchRow_)),
      filterScroll_(new QScrollArea(this)),
      body_(new QStackedWidget(this)),
      list_(new QScrollArea(this)) {
  using namespace worker_list_detail;
  setObjectName(QStringLiteral("worker-list-screen"));
  // A QWidget subclass needs this attribute to paint a style sheet background. The id selector
  // below keeps that background off the child widgets.
  setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("#worker-list-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  // Both pickers are held as callables; pickDate and pickSupplier await whatever is stored here
  // instead of naming a dialog themselves.
  datePicker_ = [](QWidget *context, QDate initial, QDate first, QDate last) {
    return showDatePickerPanel(context, initial, first, last);
  };
  supplierPicker_ = [this](QWidget *context) { return showSupplierPickSheet(container_, context); };

  title_->setObjectName(QStringLiteral("worker-list-title"));
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(kitFont(kitTextTheme().titleLarge));
  // The screen's own style sheet keeps palettes from reaching its children: the colour goes by sheet too.
  bindStyleSheet(title_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; }").arg(cssColor(colors, ColorToken::fg));
  });
  auto *bar = new QHBoxLayout();
  bar->setContentsMargins(8, 8, 16, 4);
  bar->addWidget(back_);
  bar->addWidget(title_, 1);
  bar->addWidget(refresh_);
  connect(back_, &QToolButton::clicked, this, [this] {
    if (router_) router_->go(QStringLiteral("/home/more"));
  });
  connect(refresh_, &QToolButton::clicked, this, [this] { startReload(); });
  auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
  // The default context would react anywhere in the active window; this one needs the focus to be
  // on the screen or one of its children.
  f5->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f5, &QShortcut::activated, this, [this] { startReload(); });

  search_->setObjectName(QStringLiteral("worker-list-search"));
  // searchClear_ takes the place of the built-in button, because clearSearch reloads at once
  // instead of going through the debounce.
  search_->setClearButtonEnabled(false);
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  search_->setMinimumHeight(40);
  auto *searchLayout = new QHBoxLayout(searchRow_);
  searchLayout->setContentsMargins(16, 4, 16, 4);
  searchLayout->addWidget(search_, 1);
  searchLayout->addWidget(searchClear_);
  // textChanged also fires when code changes the text, which is why clearSearch and update block
  // signals around clear().
  connect(search_, &QLineEdit::textChanged, this, [this] { onSearchChanged(); });
  connect(searchClear_, &QToolButton::clicked, this, [this] { clearSearch(); });

  filterScroll_->setObjectName(QStringLiteral("worker-list-filters"));
  filterScroll_->setWidgetResizable(true);
  filterScroll_->setFrameShape(QFrame::NoFrame);
  filterScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  filterScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  filterScroll_->setFixedHeight(52);
  filterScroll_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));

  list_->setObjectName(QStringLiteral("worker-list-rows"));
  list_->setWidgetResizable(true);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
  // The signal also comes from setValue in renderRows, so onScroll has to cope with being called
  // in the middle of a rebuild.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onScroll(); });
  body_->setObjectName(QStringLiteral("worker-list-body"));

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(bar);
  column->addWidget(searchRow_);
  column->addWidget(filterScroll_);
  column->addWidget(body_, 1);

  debounce_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this] { commitSearch(); });
  // Rows receive this flag through their build context, so a change needs new row widgets but no
  // new fetch. During a load nothing is done, as the render at its end reads the current value.
  watch(this, container_, isNonViraroziProvider, [this](bool) {
    if (!loading_ && !items_.empty()) renderRows();
  });
  watchLocale(this, [this] {
    rebuildChrome();
    render();
  });
  // A purchasing list follows a purchasing save (and the server's taking it): an order approved or made,
  // a receipt, an invoice or a payment shows here without a refresh by hand.
  watch(this, container_, purchasingCacheBumpProvider, [this, first = std::make_shared<bool>(true)](int) {
    // The flag sits behind a shared_ptr so that copies of the callback share it and a non-mutable
    // lambda can still change it.
    if (std::exchange(*first, false)) return;  // the value now: the first load is below
    // A list that reads the queue again whenever it is shown again does so then, not twice.
    if (!isVisible() && spec_->withQueued) return;
    if (spec_->rowRouteBase && spec_->rowRouteBase->startsWith(QLatin1String("/home/purchasing/"))) startReload();
  });
  // The status comes first: rebuildChrome highlights the selected chip from it and startReload
  // sends it to the server.
  seedStatus();
  rebuildChrome();
  startReload();
}

// Waiting coroutines hold their own reference to this flag, so they can still read it after the
// screen is gone and stop before touching a member.
WorkerListScreen::~WorkerListScreen() { *alive_ = false; }

// A preselected option brings its own query key, while the spec's default goes under "status". An
// empty default means no status filter.
void WorkerListScreen::seedStatus() {
  if (initialStatus_) {
    statusValue_ = initialStatus_->value;
    statusKey_ = initialStatus_->queryKey;
  } else {
    statusValue_ = spec_->defaultStatus;
    statusKey_ = QStringLiteral("status");
  }
}

// Points the same screen at another list or preselection. A new list drops search, supplier, dates
// and rows; a new preselection on the same list changes just the status. The spec is kept by
// pointer, so it must stay alive while this screen uses it.
void WorkerListScreen::update(const MoreListSpec &spec, std::optional<ListStatusOption> initialStatus) {
  const bool listChanged = spec.key != spec_->key;
  const auto valueOf = [](const std::optional<ListStatusOption> &o) { return o ? o->value : std::nullopt; };
  // Keys are compared as well as values: no preselection and an option without a value both give
  // an empty value, and only the key tells them apart.
  const auto keyOf = [](const std::optional<ListStatusOption> &o) { return o ? std::optional(o->queryKey) : std::nullopt; };
  const bool preselectionChanged =
      valueOf(initialStatus) != valueOf(initialStatus_) || keyOf(initialStatus) != keyOf(initialStatus_);
  if (!listChanged && !preselectionChanged) return;
  spec_ = &spec;
  initialStatus_ = std::move(initialStatus);
  if (listChanged) {
    // A search still waiting in the timer belongs to the old list and must not be committed on the
    // new one. The blocker below keeps clear() from starting the timer again.
    debounce_->stop();
    const QSignalBlocker quiet(search_);
    search_->clear();
    query_.clear();
    supplier_.reset();
    from_.reset();
    to_.reset();
    items_.clear();
    page_ = 1;
    hasMore_ = false;
  }
  seedStatus();
  rebuildChrome();
  startReload();
}

// The task runs at once up to its first wait, so the loading page is already showing when this
// returns.
void WorkerListScreen::startReload() { fireAndForget(reload(), QStringLiteral("more list reload")); }

// Copies the filters into the query before handing back the task, so a later change of filter does
// not alter a request already under way.
QCoro::Task<WorkerListPage> WorkerListScreen::fetch(int page) {
  WorkerListQuery q;
  q.page = page;
  q.query = query_;
  q.statusValue = statusValue_;
  q.statusKey = statusKey_;
  if (supplier_) q.supplierId = supplier_->id;
  q.from = from_;
  q.to = to_;
  return fetchWorkerListPage(container_, WorkerListSource{spec_->path, spec_->searchable, spec_->supplierFilter, spec_->dateFilter},
                             std::move(q));
}

// Replaces the whole list with page 1 under the current filters, showing the loading page
// meanwhile.
QCoro::Task<void> WorkerListScreen::reload() {
  const std::shared_ptr<bool> alive = alive_;
  // If this call takes 5 and a new search takes 6 while it waits, the answer to 5 is dropped on
  // return, even if it arrives last.
  const quint64 g = ++generation_;
  loading_ = true;
  // A further page still in flight is abandoned: its answer will be dropped, so its spinner must not
  // outlive it, or the list would never page again.
  loadingMore_ = false;
  error_ = ErrorValue();
  render();
  std::optional<WorkerListPage> page;
  // The outcome stays in locals until the check below, so an overtaken request leaves items_ and
  // error_ as the newer one set them.
  ErrorValue failure;
  try {
    page = co_await fetch(1);
  } catch (const AuthApiError &error) {
    failure = ErrorValue(error);
  } catch (const StateError &error) {
    failure = ErrorValue::family(QStringLiteral("StateError"), std::nullopt, QString::fromUtf8(error.what()));
  } catch (const std::exception &error) {
    failure = ErrorValue::family(QStringLiteral("Exception"), std::nullopt, QString::fromUtf8(error.what()));
  }
  // The order matters: once the destructor has run, generation_ may no longer be read, and the
  // local alive is what tells.
  if (!*alive || g != generation_) co_return;
  if (page) {
    // Queued copies from the device are merged only when nothing narrows the list; otherwise the
    // server's answer is shown as it is. A list with a default status counts as narrowed until an
    // option without a value is chosen.
    const bool unfiltered = query_.isEmpty() && !statusValue_ && !supplier_ && !from_ && !to_;
    items_ = spec_->withQueued && unfiltered ? spec_->withQueued(container_, std::move(page->items)) : std::move(page->items);
    page_ = 1;
    hasMore_ = page->hasMore;
  } else {
    items_.clear();
    hasMore_ = false;
    error_ = failure;
  }
  // Cleared before render, which tests loading_ first and would otherwise draw the skeleton again.
  loading_ = false;
  render();
}

// Appends the page after page_. Scrolling can ask many times in a row, so a call while one is
// running, or with nothing left to fetch, ends at once.
QCoro::Task<void> WorkerListScreen::loadMore() {
  if (loadingMore_ || !hasMore_) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const quint64 g = ++generation_;
  loadingMore_ = true;
  // loadingMore_ is already set here, so a scroll signal raised by this rebuild cannot start a
  // second request, and the footer shows the spinner.
  renderRows();
  // page_ moves on only after success: if page 3 fails, page_ stays 2 and the next attempt asks
  // for 3 again.
  const int next = page_ + 1;
  std::optional<WorkerListPage> page;
  // A failure leaves page empty; the rows stay on screen, hasMore_ stays true and the footer
  // offers its button again.
  try {
    page = co_await fetch(next);
  } catch (...) {
  }
  // A reload that took over has already reset loadingMore_, so this exit leaves the flag alone.
  if (!*alive || g != generation_) co_return;
  if (page) {
    for (Json &item : page->items) items_.push_back(std::move(item));
    page_ = next;
    hasMore_ = page->hasMore;
  }
  loadingMore_ = false;
  renderRows();
}

void WorkerListScreen::onScroll() {
  QScrollBar *bar = list_->verticalScrollBar();
  // A maximum of 0 means the rows fit without scrolling; further pages are then reached through
  // the footer button.
  if (body_->currentWidget() != list_ || bar->maximum() <= 0) return;
  if (bar->value() >= bar->maximum() - worker_list_detail::kNearEnd && hasMore_ && !loadingMore_ && !loading_) {
    fireAndForget(loadMore(), QStringLiteral("more list next page"));
  }
}

void WorkerListScreen::onSearchChanged() {
  debounce_->stop();
  debounce_->start(worker_list_detail::kSearchDebounce);
}

// Compares trimmed text, so going from "rice" to "rice " sends no new request.
void WorkerListScreen::commitSearch() {
  const QString trimmed = trimText(search_->text());
  if (trimmed == query_) return;
  query_ = trimmed;
  searchClear_->setVisible(!query_.isEmpty());
  startReload();
}

void WorkerListScreen::clearSearch() {
  // Stopping the timer and muting the field make the clear take effect at once, without a second
  // commit 350 ms later.
  debounce_->stop();
  {
    const QSignalBlocker quiet(search_);
    search_->clear();
  }
  // Text that was typed but not yet committed never reached the server, so removing it needs no
  // reload.
  if (query_.isEmpty()) return;
  query_.clear();
  searchClear_->setVisible(false);
  startReload();
}

// Both parts must match, since the same value under another key is a different filter. Two empty
// values compare equal, which is how an option without a value shows as selected.
bool WorkerListScreen::isStatusSelected(const ListStatusOption &option) const {
  return option.value == statusValue_ && option.queryKey == statusKey_;
}

void WorkerListScreen::selectStatus(const ListStatusOption &option) {
  if (isStatusSelected(option)) return;
  statusValue_ = option.value;
  statusKey_ = option.queryKey;
  // Rebuilding before the reload moves the highlight at once instead of after the answer.
  rebuildFilterBar();
  startReload();
}

QCoro::Task<void> WorkerListScreen::pickSupplier() {
  const std::shared_ptr<bool> alive = alive_;
  const std::optional<SupplierPick> pick = co_await supplierPicker_(this);
  // The screen may be destroyed while the sheet is open, so alive is tested before any member is
  // used. Closing without a choice keeps the present supplier.
  if (!*alive || !pick) co_return;
  supplier_ = pick;
  rebuildFilterBar();
  startReload();
}

// Edits from_ when from is true and to_ otherwise; the picker opens on the date already set, or on
// today.
QCoro::Task<void> WorkerListScreen::pickDate(bool from) {
  const std::shared_ptr<bool> alive = alive_;
  const QDate today = QDate::currentDate();
  const QDate initial = (from ? from_ : to_).value_or(today);
  // The range runs from 1 January five years back to 1 January next year: in 2024, from 2019-01-01
  // to 2025-01-01.
  const std::optional<QDate> picked =
      co_await datePicker_(this, initial, QDate(today.year() - 5, 1, 1), QDate(today.year() + 1, 1, 1));
  if (!*alive || !picked) co_return;
  (from ? from_ : to_) = *picked;
  rebuildFilterBar();
  startReload();
}

// Refreshes what depends on the language or the spec around the rows. The typed search text is
// left as it is.
void WorkerListScreen::rebuildChrome() {
  const bool bengali = isBengaliContext(this);
  title_->setText(spec_->title(bengali));
  back_->setToolTip(trEnBn(bengali, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  refresh_->setToolTip(trEnBn(bengali, QStringLiteral("Refresh (F5)"), QStringLiteral("রিফ্রেশ (F5)")));
  searchRow_->setVisible(spec_->searchable);
  search_->setPlaceholderText(bengali ? spec_->searchHintBn.value_or(QStringLiteral("খুঁজুন"))
                                      : spec_->searchHintEn.value_or(QStringLiteral("Search")));
  searchClear_->setVisible(!query_.isEmpty());
  searchClear_->setToolTip(trEnBn(bengali, QStringLiteral("Clear"), QStringLiteral("মুছুন")));
  rebuildFilterBar();
  delete create_;
  // Must be null when the new spec has no create route, because placeCreateButton and renderRows
  // test the pointer.
  create_ = nullptr;
  if (spec_->createRoute) {
    create_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accentFg, this), QString(), this);
    create_->setObjectName(QStringLiteral("more-list-create-") + spec_->key);
    create_->setToolTip(trEnBn(bengali, QStringLiteral("Create new"), QStringLiteral("নতুন তৈরি করুন")));
    create_->setIconSize({22, 22});
    create_->setFixedSize(56, 56);
    create_->setCursor(Qt::PointingHandCursor);
    bindStyleSheet(create_, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background: %1; border: none; border-radius: 16px; }"
                            "QPushButton:hover { background: %2; }")
          .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::accentHover));
    });
    // Copied into the handler, so the click does not depend on spec_, which update can repoint.
    const QString route = *spec_->createRoute;
    connect(create_, &QPushButton::clicked, this, [this, route] {
      if (router_) router_->push(route);
    });
    // A child widget added after its parent is visible stays hidden until it is shown explicitly.
    create_->show();
    placeCreateButton();
  }
}

// The button floats over the list outside the layout, 24 pixels from the right and bottom edges: a
// 400 by 800 screen puts the 56 pixel button at 320, 720.
void WorkerListScreen::placeCreateButton() {
  if (!create_) return;
  create_->move(width() - create_->width() - 24, height() - create_->height() - 24);
  create_->raise();
}

void WorkerListScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  placeCreateButton();
}

// The first showing is skipped because the constructor has already started a load. Spontaneous
// events, such as the window being restored from minimized, do not count as coming back to the
// list.
void WorkerListScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  const bool again = shownBefore_;
  shownBefore_ = true;
  // A list that merges the device's queued copies changes under a page opened over it (a receipt saved or
  // finalized there): shown again, it reads the server and the queue again instead of showing the old rows.
  if (again && !event->spontaneous() && spec_->withQueued) startReload();
}

// Builds a fresh bar from the current filter fields, so it has to be called after a field changes
// for the chips to match. A list without filters hides the whole strip.
void WorkerListScreen::rebuildFilterBar() {
  const bool bengali = isBengaliContext(this);
  const bool any = !spec_->statusOptions.isEmpty() || spec_->supplierFilter || spec_->dateFilter;
  filterScroll_->setVisible(any);
  if (!any) return;
  auto *bar = new QWidget(filterScroll_);
  bar->setObjectName(QStringLiteral("worker-list-filter-bar"));
  auto *row = new QHBoxLayout(bar);
  row->setContentsMargins(16, 6, 16, 6);
  row->setSpacing(8);
  for (const ListStatusOption &option : spec_->statusOptions) {
    auto *chip = new FilterChip(option.label(bengali), isStatusSelected(option), [this, option] { selectStatus(option); }, bar);
    chip->setObjectName(QStringLiteral("worker-list-status-") + option.value.value_or(QStringLiteral("all")));
    row->addWidget(chip);
  }
  // Adds a chip and, when its filter is set, a small remove button beside it. The captures by
  // reference are used only while this method runs; the click handlers keep their own copies of
  // the callbacks.
  const auto inputChip = [&](const QString &name, const QString &icon, const QString &label, bool set,
                             std::function<void()> onTap, std::function<void()> onClear) {
    auto *chip = new FilterChip(label, set, std::move(onTap), bar);
    chip->setObjectName(name);
    chip->setIcon(themedIcon(icon, ColorToken::fgMuted, bar));
    row->addWidget(chip);
    if (set) {
      auto *clear = worker_list_detail::iconButton(QStringLiteral("x"), name + QStringLiteral("-clear"), bar);
      clear->setMinimumSize(28, 28);
      clear->setToolTip(trEnBn(bengali, QStringLiteral("Remove"), QStringLiteral("সরান")));
      connect(clear, &QToolButton::clicked, this, [onClear] { onClear(); });
      row->addWidget(clear);
    }
  };
  if (spec_->supplierFilter) {
    inputChip(QStringLiteral("worker-list-supplier-filter"), QStringLiteral("building"),
              supplier_ ? supplier_->name : trEnBn(bengali, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")),
              supplier_.has_value(), [this] { fireAndForget(pickSupplier(), QStringLiteral("more list supplier")); },
              [this] {
                supplier_.reset();
                rebuildFilterBar();
                startReload();
              });
  }
  if (spec_->dateFilter) {
    const QLocale locale = bengali ? QLocale(QLocale::Bengali) : QLocale(QLocale::English);
    const auto dateText = [&](const std::optional<QDate> &day, const char *en, const char *bn) {
      if (!day) return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn));
      DhakaDateOptions options;
      options.locale = locale;
      // Noon at the Dhaka offset lies well inside the chosen day, so formatting in Dhaka time
      // gives the same date whatever the device's time zone.
      return formatDhakaDate(QDateTime(*day, QTime(12, 0), QTimeZone(int(kDhakaOffsetSeconds))), options);
    };
    inputChip(QStringLiteral("worker-list-from-filter"), QStringLiteral("calendar3"), dateText(from_, "From", "থেকে"),
              from_.has_value(), [this] { fireAndForget(pickDate(true), QStringLiteral("more list from")); },
              [this] {
                from_.reset();
                rebuildFilterBar();
                startReload();
              });
    inputChip(QStringLiteral("worker-list-to-filter"), QStringLiteral("calendar3"), dateText(to_, "To", "পর্যন্ত"),
              to_.has_value(), [this] { fireAndForget(pickDate(false), QStringLiteral("more list to")); },
              [this] {
                to_.reset();
                rebuildFilterBar();
                startReload();
              });
  }
  row->addStretch();
  filterScroll_->setWidget(bar);
  // QScrollArea::setWidget switches background filling on, so it has to be turned off after that
  // call for the screen's colour to show through.
  bar->setAutoFillBackground(false);
  filterBar_ = bar;
}

// Picks one page in a fixed order: loading, error, empty, rows. The error test precedes the empty
// one because a failed reload also empties items_.
void WorkerListScreen::render() {
  const bool bengali = isBengaliContext(this);
  while (body_->count() > 0) {
    QWidget *old = body_->widget(0);
    body_->removeWidget(old);
    // list_ is kept for reuse with its scroll connection. The other pages go through deleteLater,
    // as the Retry button in one of them may be what led here and its click is still being
    // handled.
    if (old == list_) continue;
    old->deleteLater();
  }
  if (loading_) {
    auto *skeleton = new QWidget(body_);
    skeleton->setObjectName(QStringLiteral("worker-list-loading"));
    auto *column = new QVBoxLayout(skeleton);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    for (int i = 0; i < 3; ++i) column->addWidget(new Skeleton(std::nullopt, 56, 8, skeleton));
    column->addStretch();
    body_->addWidget(skeleton);
    body_->setCurrentWidget(skeleton);
    return;
  }
  if (!error_.isNone()) {
    EmptyState *state = loadFailedBlock(QStringLiteral("worker-list-error"), bengali,
                                        {trEnBn(bengali, QStringLiteral("Couldn't load"), QStringLiteral("লোড করা যায়নি")),
                                         humanErrorText(error_, bengali),
                                         [this] { startReload(); },
                                         trEnBn(bengali, QStringLiteral("Retry"), QStringLiteral("পুনরায় চেষ্টা"))},
                                        body_);
    body_->addWidget(state);
    body_->setCurrentWidget(state);
    return;
  }
  if (items_.empty()) {
    EmptyState::Setup setup;
    setup.icon = spec_->icon;
    // Only the search text decides the wording and the create action; a status or date that finds
    // nothing still reads "No records".
    setup.title = query_.isEmpty() ? trEnBn(bengali, QStringLiteral("No records"), QStringLiteral("কোনও রেকর্ড নেই"))
                                   : trEnBn(bengali, QStringLiteral("No matches"), QStringLiteral("কোনো মিল নেই"));
    if (spec_->createRoute && query_.isEmpty()) {
      setup.actionLabel = trEnBn(bengali, QStringLiteral("Create new"), QStringLiteral("নতুন তৈরি করুন"));
      const QString route = *spec_->createRoute;
      setup.action = [this, route] {
        if (router_) router_->push(route);
      };
    }
    auto *state = new EmptyState(setup, body_);
    state->setObjectName(QStringLiteral("worker-list-empty"));
    body_->addWidget(state);
    body_->setCurrentWidget(state);
    return;
  }
  // list_ was taken out of the stack above and must be current again first, since renderRows
  // returns at once otherwise.
  body_->addWidget(list_);
  body_->setCurrentWidget(list_);
  renderRows();
}

// Rebuilds all row widgets from items_ without fetching, so it serves for new pages, spinner
// changes and a changed row context alike.
void WorkerListScreen::renderRows() {
  if (body_->currentWidget() != list_) return;
  const bool bengali = isBengaliContext(this);
  // Read before setWidget replaces the content, then put back at the end so that appended rows do
  // not move the view.
  const int keep = list_->verticalScrollBar()->value();
  auto *content = new QWidget(list_);
  content->setObjectName(QStringLiteral("worker-list-content"));
  auto *column = new QVBoxLayout(content);
  // The create button covers 56 + 24 = 80 pixels at the bottom, so 88 lets the last row scroll
  // clear of it with 8 to spare.
  column->setContentsMargins(0, 0, 0, 88);
  column->setSpacing(0);
  const MoreListRowContext context{bengali, !container_.read(isNonViraroziProvider)};
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i > 0) column->addWidget(worker_list_detail::divider(content));
    const Json &item = items_[i];
    std::function<void()> onTap;
    // A record without a route leaves onTap empty, and TappableRow then shows it as plain content.
    if (const std::optional<QString> route = spec_->rowRoute(item)) {
      onTap = [this, path = *route] {
        if (router_) router_->push(path);
      };
    }
    auto *row = new worker_list_detail::TappableRow(spec_->buildRow(context, item, content), std::move(onTap), content);
    column->addWidget(row);
  }
  if (hasMore_) {
    auto *footer = new QWidget(content);
    footer->setObjectName(QStringLiteral("worker-list-footer"));
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(0, 12, 0, 12);
    if (loadingMore_) {
      auto *spinner = new Skeleton(20, 20, 10, footer);
      spinner->setObjectName(QStringLiteral("worker-list-loading-more"));
      footerRow->addWidget(spinner, 0, Qt::AlignCenter);
    } else {
      auto *more = new QPushButton(trEnBn(bengali, QStringLiteral("Load more"), QStringLiteral("আরও দেখুন")), footer);
      more->setObjectName(QStringLiteral("worker-list-load-more"));
      more->setFlat(true);
      more->setCursor(Qt::PointingHandCursor);
      bindTextColor(more, ColorToken::accent);
      connect(more, &QPushButton::clicked, this, [this] { fireAndForget(loadMore(), QStringLiteral("more list next page")); });
      footerRow->addWidget(more, 0, Qt::AlignCenter);
    }
    column->addWidget(footer);
  }
  column->addStretch();
  list_->setWidget(content);
  content->setAutoFillBackground(false);
  listContent_ = content;
  // Qt limits the value to the new range, so shorter content simply ends up at its last position.
  list_->verticalScrollBar()->setValue(keep);
  if (create_) create_->raise();
}

// An id with no matching spec gives the More hub instead of an empty list. The query is used just
// to preselect a status.
QWidget *moreListScreenFor(ProviderContainer &container, Router *router, const QString &listId,
                           const QMap<QString, QString> &query, QWidget *parent) {
  const MoreListSpec *spec = findMoreListSpec(listId);
  if (!spec) return new MoreScreen(container, parent);
  return new WorkerListScreen(container, router, *spec, resolveListStatusQuery(*spec, query), parent);
}

}  // namespace tavro
