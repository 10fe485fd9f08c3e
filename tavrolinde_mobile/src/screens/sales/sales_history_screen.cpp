/*
 * Shows the sales history as a header, a search field with range chips, an optional filter banner
 * and a scrolling list, all drawn from one cached controller state. User actions never edit the
 * list directly: search, the filter sheet and the Clear buttons send a new filter to the
 * controller, whose next state is stored in state_ and triggers rebuild. The range chips are the
 * exception, as they change only range_ and narrow the sales already loaded. rebuild renews the
 * filter button, chips and banner, then buildBody discards the old body and lays out a loading,
 * error, empty or filled one. Loads run as fire-and-forget tasks, so their results come back
 * through the provider watch and not to the caller.
 */
#include "tavrolinde_mobile/src/screens/sales/sales_history_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/sales/sale_detail_sheet.h"
#include "tavrolinde_mobile/src/screens/sales/sales_filter_sheet.h"
#include "tavrolinde_mobile/src/screens/sales/sales_history_widgets_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/counter_providers.h"
#include "tavrolinde_mobile/src/state/sync_flags.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// The colour is bound through its token and not set once, so the caller picks a role such as
// fgMuted and never a fixed colour.
QLabel *historyText(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setFont(kitFont(style));
  bindTextColor(label, tone);
  return label;
}

// The key becomes the object name, which must be plain Latin-1 text. The returned button is owned
// by its parent and has no handler yet; the caller connects it.
QPushButton *historyTextButton(const QString &text, const char *key, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(button, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { color: %1; background: transparent; border: none; font-weight: 600; padding: 4px 8px;"
                          " min-height: 0; min-width: 0; }")
        .arg(cssColor(colors, ColorToken::accent));
  });
  return button;
}

// "Filters active" with its Clear button, over the full width.
QWidget *activeFilterBanner(QWidget *parent, const std::function<void()> &clear) {
  auto *banner = new QWidget(parent);
  banner->setObjectName(QStringLiteral("sales-active-filter-banner"));
  banner->setAttribute(Qt::WA_StyledBackground);
  // The id selector keeps the tint on the banner itself, so the labels and the button inside it
  // are not painted with it.
  bindStyleSheet(banner, [](const ViraroziColors &colors) {
    return QStringLiteral("#sales-active-filter-banner { background: %1; }").arg(cssColor(colors, ColorToken::accentSubtle));
  });
  auto *row = new QHBoxLayout(banner);
  row->setContentsMargins(16, 4, 8, 4);
  auto *glyph = new QLabel(banner);
  glyph->setPixmap(themedPixmap(QStringLiteral("funnel"), ColorToken::accent, 14, banner));
  row->addWidget(glyph);
  row->addWidget(historyText(trEnBn(parent, QStringLiteral("Filters active"), QStringLiteral("ফিল্টার চালু")),
                             kitTextTheme().labelLarge, ColorToken::accentStrong, banner),
                 1);
  auto *button = historyTextButton(trEnBn(parent, QStringLiteral("Clear"), QStringLiteral("সাফ করুন")),
                                   "sales-clear-filters-button", banner);
  // The banner is the context object, so the connection ends with it when a rebuild throws the
  // banner away.
  QObject::connect(button, &QPushButton::clicked, banner, clear);
  row->addWidget(button);
  return banner;
}

// Says that a search of two or more characters looks through every sale, not the chosen days.
QWidget *searchScopeNotice(QWidget *parent, const QString &text, const std::function<void()> &clear) {
  auto *notice = new QWidget(parent);
  notice->setObjectName(QStringLiteral("sales-search-scope-notice"));
  notice->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(notice, [](const ViraroziColors &colors) {
    return QStringLiteral("#sales-search-scope-notice { background: %1; border-radius: 10px; }")
        .arg(cssColor(colors, ColorToken::infoSubtle));
  });
  auto *row = new QHBoxLayout(notice);
  row->setContentsMargins(12, 6, 6, 6);
  auto *glyph = new QLabel(notice);
  glyph->setPixmap(themedPixmap(QStringLiteral("search"), ColorToken::info, 14, notice));
  row->addWidget(glyph);
  const QString quoted = QLatin1Char('"') + text + QLatin1Char('"');
  auto *sentence = historyText(
      trEnBn(parent, QStringLiteral("Searching every sale for ") + quoted + QStringLiteral(" — the date range is not applied."),
             quoted + QStringLiteral(" দিয়ে সব বিক্রয়ে খোঁজা হচ্ছে — তারিখের সীমা প্রয়োগ করা হচ্ছে না।")),
      kitTextTheme().bodySmall, ColorToken::fg, notice);
  sentence->setObjectName(QStringLiteral("sales-search-scope-text"));
  sentence->setWordWrap(true);
  // The notice is a bare container with no text of its own, so it takes the sentence as its name.
  // buildBody raises an accessibility alert on it, and this is what a screen reader has to read
  // out.
  notice->setAccessibleName(sentence->text());
  row->addWidget(sentence, 1);
  auto *button = historyTextButton(trEnBn(parent, QStringLiteral("Clear"), QStringLiteral("মুছুন")),
                                   "sales-search-scope-clear", notice);
  QObject::connect(button, &QPushButton::clicked, notice, clear);
  row->addWidget(button);
  return notice;
}

// Empties a layout but keeps the layout itself for reuse. takeAt hands over ownership of each
// item, so the item is deleted here, while its widget is a separate object that needs its own
// deletion.
void clearLayout(QLayout *layout) {
  while (QLayoutItem *item = layout->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      // Deletion is deferred because the widget may be the very button whose click led to this
      // rebuild. Hiding it first keeps the old content from showing over the new until the event
      // loop deletes it.
      widget->hide();
      widget->deleteLater();
    } else if (QLayout *child = item->layout()) {
      clearLayout(child);
    }
    // For a nested layout the item is the layout itself, so this also frees the child just emptied
    // above.
    delete item;
  }
}

}  // namespace

// Order matters here: the widgets and searchTimer_ are created before the state watch, because its
// callback runs rebuild, which touches nearly all of them, and may run clearSearchField, which
// stops the timer. No sales are requested here; the first load waits for showEvent.
SalesHistoryScreen::SalesHistoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("sales-history-screen"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *help = new HelpAction(QStringLiteral("sales"), this);
  filterButton_ = new QToolButton(this);
  filterButton_->setObjectName(QStringLiteral("sales-filter-button"));
  filterButton_->setAutoRaise(true);
  filterButton_->setIconSize({20, 20});
  filterButton_->setCursor(Qt::PointingHandCursor);
  filterButton_->setToolTip(trEnBn(this, QStringLiteral("Filters"), QStringLiteral("ফিল্টার")));
  connect(filterButton_, &QToolButton::clicked, this, [this] { fireAndForget(openFilterSheet(), QStringLiteral("sales-filter-sheet")); });
  auto *header = new BusinessPageHeader(trEnBn(this, QStringLiteral("Sales"), QStringLiteral("বিক্রয়")), QString(),
                                        {help, filterButton_}, nullptr, this);
  outer->addWidget(header);
  // The list itself is drawn again on the language change (changeEvent); the header turns with it.
  watchLocale(this, [this, header] {
    header->titleLabel()->setText(trEnBn(this, QStringLiteral("Sales"), QStringLiteral("বিক্রয়")));
    filterButton_->setToolTip(trEnBn(this, QStringLiteral("Filters"), QStringLiteral("ফিল্টার")));
  });

  bottom_ = new QWidget(this);
  bottom_->setObjectName(QStringLiteral("sales-app-bar-bottom"));
  auto *bottomLayout = new QVBoxLayout(bottom_);
  bottomLayout->setContentsMargins(0, 4, 0, 4);
  bottomLayout->setSpacing(0);
  search_ = new SalesSearchField([this](const QString &text) { onSearchChanged(text); }, this);
  search_->setParent(bottom_);
  bottomLayout->addWidget(search_);
  chips_ = new SalesRangeChips(range_, [this](SalesDateRange range) { selectRange(range); }, this);
  chips_->setParent(bottom_);
  bottomLayout->addWidget(chips_);
  bottomLayout->addStretch(1);
  outer->addWidget(bottom_);

  bannerSlot_ = new QWidget(this);
  auto *bannerLayout = new QVBoxLayout(bannerSlot_);
  bannerLayout->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(bannerSlot_);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("sales-list"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto *holder = new QWidget(scroll_);
  holder->setObjectName(QStringLiteral("sales-list-holder"));
  holder->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(scroll_, [](const ViraroziColors &colors) {
    return QStringLiteral("#sales-list, #sales-list-holder { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  auto *holderRow = new QHBoxLayout(holder);
  holderRow->setContentsMargins(0, 0, 0, 0);
  content_ = new QWidget(holder);
  content_->setObjectName(QStringLiteral("sales-list-content"));
  // The list fills the width up to kMaxBodyWidth, so rows don't stretch without limit in a wide
  // window.
  content_->setMaximumWidth(kMaxBodyWidth);
  auto *contentLayout = new QVBoxLayout(content_);
  contentLayout->setContentsMargins(12, 12, 12, 12);
  contentLayout->setSpacing(8);
  holderRow->addWidget(content_, 1);
  scroll_->setWidget(holder);
  outer->addWidget(scroll_, 1);
  // rows_ is null while the body shows a loading, error or empty panel, so it is tested on each
  // scroll.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (rows_) rows_->relayout();
    onScroll();
  });

  // Pull to refresh on a desktop: F5, also when the list is short.
  auto *refreshAction = new QAction(this);
  refreshAction->setObjectName(QStringLiteral("sales-refresh-action"));
  refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
  // The shortcut works while the focus is on the screen or on a child such as the search field,
  // but not from elsewhere in the window. It needs the addAction call below to be tied to this
  // widget.
  refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(refreshAction, &QAction::triggered, this, [this] { refresh(); });
  addAction(refreshAction);

  // The filter is read when the timer fires, not when the key was pressed, so a status or day
  // chosen in between is kept and only the search text is replaced.
  searchTimer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this] {
    applyFilter(state_.filter.copyWith(pendingSearch_));
  });

  watch(this, container_, salesHistoryControllerProvider, [this](const SalesHistoryState &state) {
    // A refund or void starts the history again with a new, empty controller: load it afresh.
    const bool restarted = firstLoadRequested_ && state_.loaded && !state.loaded && !state.isLoading && state.items.isEmpty();
    // The restart test above compares the previous state with the new one, so this assignment has
    // to stay after it.
    state_ = state;
    // The text left in the field belongs to the discarded filter, so it is cleared without
    // starting a search. The refresh is queued to run after this notification has finished, not
    // from inside it.
    if (restarted) {
      clearSearchField();
      reloadAfterDrain_ = true;
      QTimer::singleShot(0, this, [this] { refresh(); });
    }
    rebuild();
  });
  // After a restart, each sync bump reloads the list until the outbox is empty. With bumps seen at
  // counts 2, 1 and 0 there are three refreshes; the one at 0 drops the flag first, so later bumps
  // do nothing until the next restart.
  watch(this, container_, syncHealthBumpProvider, [this](qint64) {
    if (!reloadAfterDrain_) return;
    if (container_.read(outboxCounterProvider) == 0) reloadAfterDrain_ = false;
    refresh();
  });
}

// The timer's callback captures this, so the timer must not fire once the screen is gone.
SalesHistoryScreen::~SalesHistoryScreen() {
  if (searchTimer_) searchTimer_->stop();
}

// Looked up on each call and not stored, since a refund or void replaces the controller and a kept
// reference would point at the old one.
SalesHistoryController &SalesHistoryScreen::controller() { return container_.notifier(salesHistoryControllerProvider); }

void SalesHistoryScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  if (firstLoadRequested_) return;
  // The load is queued until the event loop runs again, after the show event. The flag is tested
  // again inside because two show events before then queue two callbacks, and just the first may
  // load.
  QTimer::singleShot(0, this, [this] {
    if (firstLoadRequested_) return;
    firstLoadRequested_ = true;
    refresh();
  });
}

void SalesHistoryScreen::changeEvent(QEvent *event) {
  QWidget::changeEvent(event);
  // The body's texts are fixed when its widgets are built, so a language change needs new widgets
  // and not just a repaint.
  if (event->type() == QEvent::LocaleChange) rebuild();
}

void SalesHistoryScreen::onScroll() {
  QScrollBar *bar = scroll_->verticalScrollBar();
  // Works on the distance left to the bottom. With a maximum of 2000 and a value of 1700, 300
  // remain, and loadMore is called if kLoadMoreWithin is 300 or more. It can be called many times
  // during one drag near the end.
  if (bar->maximum() - bar->value() > kLoadMoreWithin) return;
  fireAndForget(controller().loadMore(), QStringLiteral("sales-load-more"));
}

void SalesHistoryScreen::onSearchChanged(const QString &text) {
  pendingSearch_ = text;
  // Each key press restarts the wait. Typing 1, 12, 123 faster than kSearchDebounceMs gives one
  // search, for 123.
  searchTimer_->stop();
  searchTimer_->start(std::chrono::milliseconds(kSearchDebounceMs));
}

void SalesHistoryScreen::refresh() { fireAndForget(controller().refresh(), QStringLiteral("sales-refresh")); }

void SalesHistoryScreen::applyFilter(SalesFilter filter) {
  fireAndForget(controller().applyFilter(std::move(filter)), QStringLiteral("sales-filter"));
}

void SalesHistoryScreen::clearSearchField() {
  // Drops a search still waiting, which would otherwise put the old text back into the filter.
  searchTimer_->stop();
  {
    // With signals blocked, clearing the field does not reach onSearchChanged and start the timer
    // again. Listeners inside the search field miss the change too, so its clear button is hidden
    // by hand below, found by its object name.
    const QSignalBlocker quiet(search_->field());
    search_->field()->clear();
  }
  search_->findChild<QToolButton *>(QStringLiteral("sales-search-clear"))->setVisible(false);
}

// Resets every criterion, including the search text, but leaves the chosen range chip as it is.
void SalesHistoryScreen::clearFilters() {
  clearSearchField();
  applyFilter(SalesFilter{});
}

QCoro::Task<void> SalesHistoryScreen::openFilterSheet() {
  // The screen can be destroyed while the sheet is open, so the coroutine holds a guarded pointer
  // and tests it before touching any member after the co_await.
  QPointer<SalesHistoryScreen> self(this);
  QCoro::Task<std::optional<SalesFilter>> sheet =
      openSalesFilterSheet(this, state_.filter, state_.items, *container_.read(clockProvider));
  const std::optional<SalesFilter> chosen = co_await std::move(sheet);
  if (!self || !chosen) co_return;
  // The search text is taken from the field and not from the sheet's answer, so text typed but not
  // yet applied by the timer is kept.
  applyFilter(chosen->copyWith(search_->field()->text()));
}

// No request is sent: the chip only changes which loaded sales shownSales lets through, so a
// rebuild is enough.
void SalesHistoryScreen::selectRange(SalesDateRange range) {
  range_ = range;
  chips_->setSelected(range);
  rebuild();
}

void SalesHistoryScreen::openSale(const Sale &sale) {
  fireAndForget(openSaleDetailSheet(this, container_, router_, sale), QStringLiteral("sale-detail-sheet"));
}

// Picks what the list and its totals are based on. Custom days or a search override the range
// chip, so a sale from last month found by its number shows even with a chip for a shorter range
// selected. The client filters apply in both cases.
QList<Sale> SalesHistoryScreen::shownSales() const {
  const SalesFilter &filter = state_.filter;
  const bool serverScoped = filter.from || filter.to || filter.isSearching();
  const QList<Sale> base =
      serverScoped ? state_.items : filterByRange(state_.items, range_, container_.read(clockProvider)->nowUtc());
  return applyClientFilters(base, filter);
}

void SalesHistoryScreen::rebuild() {
  const SalesFilter &filter = state_.filter;
  const bool customRange = filter.from || filter.to;
  // The payment method is tested on its own because hasServerFilters does not stand for it.
  const bool lit = filter.hasServerFilters() || filter.paymentMethod.has_value();
  filterButton_->setProperty("lit", lit);
  // Filled in the accent while any criterion narrows the list, outlined otherwise.
  filterButton_->setIcon(themedIcon(lit ? QStringLiteral("funnel-fill") : QStringLiteral("funnel"),
                                    lit ? ColorToken::accent : ColorToken::fgMuted, this));
  chips_->setVisible(!customRange);
  // The height is fixed, so it must change together with the chips' visibility, or a gap would
  // stay where they were.
  bottom_->setFixedHeight(customRange ? kBottomWithoutChips : kBottomWithChips);

  clearLayout(bannerSlot_->layout());
  if (filter.isActive()) bannerSlot_->layout()->addWidget(activeFilterBanner(this, [this] { clearFilters(); }));
  buildBody();
}

// Chooses one body in a fixed order: loading, error, empty, rows. Loading and error take over only
// when there are no items, so a refresh or a failed load leaves rows already fetched on the
// screen.
void SalesHistoryScreen::buildBody() {
  auto *layout = static_cast<QVBoxLayout *>(content_->layout());
  clearLayout(layout);
  // The old rows view has just been scheduled for deletion, and the scroll handler would otherwise
  // still call it.
  rows_ = nullptr;
  const SalesFilter &filter = state_.filter;
  const bool searching = filter.isSearching();
  if (state_.isLoading && state_.items.isEmpty()) {
    scopeNoticeShown_ = false;
    layout->addWidget(new SalesLoadingShimmer(content_));
    return;
  }
  if (state_.error && state_.items.isEmpty()) {
    scopeNoticeShown_ = false;
    layout->addSpacing(120);
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("wifi-off");
    setup.title = trEnBn(this, QStringLiteral("Network unreachable. Showing cached data."),
                         QStringLiteral("নেটওয়ার্ক নেই। ক্যাশড ডেটা দেখানো হচ্ছে।"));
    setup.message = trEnBn(this, QStringLiteral("Check your connection or try again."),
                           QStringLiteral("ইন্টারনেট চেক করুন বা আবার চেষ্টা করুন।"));
    setup.actionLabel = trEnBn(this, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    setup.action = [this] { refresh(); };
    setup.tone = EmptyTone::danger;
    auto *panel = new EmptyState(setup, content_);
    panel->setObjectName(QStringLiteral("sales-error-state"));
    layout->addWidget(panel);
    layout->addStretch(1);
    return;
  }
  if (searching) {
    // Clear here runs clearFilters, so status, payment method, cashier and days are dropped along
    // with the text.
    QWidget *notice = searchScopeNotice(this, filter.searchText.trimmed(), [this] { clearFilters(); });
    layout->addWidget(notice);
    // The alert is raised when the notice first appears and not on each rebuild, so loading more
    // rows does not repeat it. The loading and error branches reset the flag, so a search that
    // passes through them is announced again.
    if (!scopeNoticeShown_) {
      QAccessibleEvent alert(notice, QAccessible::Alert);
      QAccessible::updateAccessibility(&alert);
    }
  }
  scopeNoticeShown_ = searching;
  const QList<Sale> shown = shownSales();
  const QString numberLocale = salesNumberLocale(this);
  // The totals cover the shown sales only, so they grow as further pages load. The strip is drawn
  // before the empty check and so also appears, with a count of 0, above the empty panel.
  layout->addWidget(new SalesSummaryStrip(revenueMinor(shown), refundedMinorTotal(shown), int(shown.size()), numberLocale,
                                          content_));
  if (shown.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("receipt");
    // Searching is tested before isActive, so its message wins when other filters are set as well.
    // The button to start a sale is offered only when neither applies.
    if (searching) {
      setup.title = trEnBn(this, QStringLiteral("No sale matches that number"), QStringLiteral("এই নম্বরে কোনো বিক্রয় মেলেনি"));
      setup.message = trEnBn(
          this,
          QStringLiteral("We searched every sale, not just the selected dates. Check the number, or try the customer's phone."),
          QStringLiteral("শুধু নির্বাচিত তারিখ নয়, সব বিক্রয়ে খোঁজা হয়েছে। নম্বরটি মিলিয়ে দেখুন, বা গ্রাহকের ফোন দিয়ে খুঁজুন।"));
    } else if (filter.isActive()) {
      setup.title = trEnBn(this, QStringLiteral("No sales match the filters"), QStringLiteral("ফিল্টারে কোনো বিক্রয় নেই"));
      setup.message = trEnBn(this, QStringLiteral("Clear filters to see all sales."), QStringLiteral("ফিল্টার সাফ করে আবার দেখুন।"));
    } else {
      setup.title = trEnBn(this, QStringLiteral("No sales in range"), QStringLiteral("এই সময়ের মধ্যে কোনো বিক্রয় নেই"));
      setup.message = trEnBn(this, QStringLiteral("Pick a different date range or wait for the next transaction."),
                             QStringLiteral("অন্য তারিখ বাছুন বা পরবর্তী লেনদেনের জন্য অপেক্ষা করুন।"));
      setup.actionLabel = trEnBn(this, QStringLiteral("Start a sale"), QStringLiteral("বিক্রি শুরু করুন"));
      setup.action = [this] {
        if (router_) router_->go(QStringLiteral("/home/pos"));
      };
    }
    auto *panel = new EmptyState(setup, content_);
    panel->setObjectName(QStringLiteral("sales-empty-state"));
    layout->addWidget(panel, 1);
    return;
  }
  rows_ = new SalesRowsView(scroll_->viewport(), [this](const Sale &sale) { openSale(sale); }, content_);
  layout->addWidget(rows_);
  rows_->setSales(shown, numberLocale);
  // The footer appears while a page is loading or once the end is reached. When more sales remain
  // and nothing is loading there is none, and scrolling down fetches the next page.
  if (state_.isLoadingMore || (state_.loaded && !state_.hasMore)) {
    layout->addWidget(new SalesLoadMoreFooter(state_.isLoadingMore, state_.hasMore, content_));
  }
  layout->addStretch(1);
}

}  // namespace tavro
