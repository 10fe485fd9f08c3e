/*
 * Builds the inventory home: a header with a connection pill, a search field, a stack that shows
 * placeholders, an error panel or the tabs, and a floating add button. The search text, branch and
 * filter live in shared providers rather than in the screen, so user input is written there and
 * the list controller's answer comes back through rebuild(). That method picks the visible page
 * and hands one snapshot of the loaded list to the product and manufacturer tabs. Typing is held
 * back by a single-shot timer before it reaches the query, the batches or the network view. The
 * constructor's order matters, because the tabs are seeded with the search text restored just
 * before them.
 */
#include "tavrolinde_mobile/src/screens/inventory/inventory_screen_p.h"

#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/inventory/batches_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/inventory_products_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/manufacturers_tab_p.h"
#include "tavrolinde_mobile/src/screens/inventory/network_stock_view_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_command_menu_p.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/stock_alert_lists.h"
#include "tavrolinde_mobile/src/state/sync_starter.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Verticals without a word of their own fall to the default and read "Inventory". The widget is
// passed on to trEnBn as the context for choosing the language.
QString inventoryTitle(const QWidget *context, BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::gadget: return trEnBn(context, QStringLiteral("Catalog"), QStringLiteral("ক্যাটালগ"));
    case BusinessVertical::motors: return trEnBn(context, QStringLiteral("Vehicles"), QStringLiteral("যানবাহন"));
    default: return trEnBn(context, QStringLiteral("Inventory"), QStringLiteral("স্টক"));
  }
}

// The switch has no default, so a compiler that warns about unhandled enum values can point here
// when a tab is added.
QString tabLabel(const QWidget *context, InventoryTab tab) {
  switch (tab) {
    case InventoryTab::products: return trEnBn(context, QStringLiteral("Products"), QStringLiteral("পণ্য"));
    case InventoryTab::batches: return trEnBn(context, QStringLiteral("Batches"), QStringLiteral("ব্যাচ"));
    case InventoryTab::manufacturers: return trEnBn(context, QStringLiteral("Manufacturers"), QStringLiteral("প্রস্তুতকারক"));
    case InventoryTab::network: return trEnBn(context, QStringLiteral("Network"), QStringLiteral("নেটওয়ার্ক"));
  }
  // Reached just for a value outside the enum; the tab would then have an empty label.
  return {};
}

// Fixed, untranslated names stored as tab data, so a tab can be identified whatever the language
// of its label. They must stay plain Latin-1, as they are converted with fromLatin1.
const char *tabKey(InventoryTab tab) {
  switch (tab) {
    case InventoryTab::products: return "inventory-tab-products";
    case InventoryTab::batches: return "inventory-tab-batches";
    case InventoryTab::manufacturers: return "inventory-tab-manufacturers";
    case InventoryTab::network: return "inventory-tab-network";
  }
  return "";
}

// Five placeholder cards: a title and a subtitle bar beside the stock badge's.
QWidget *inventoryShimmer(QWidget *parent) {
  // The box belongs to parent; the caller still has to add it to the stack.
  auto *box = new QWidget(parent);
  box->setObjectName(QStringLiteral("inventory-loading"));
  auto *column = new QVBoxLayout(box);
  column->setContentsMargins(12, 12, 12, 12);
  column->setSpacing(8);
  for (int i = 0; i < 5; ++i) {
    auto *card = new QWidget(box);
    card->setObjectName(QStringLiteral("inventory-shimmer-card"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rule is tied to the object name, so border and background apply to the card and not to
    // the skeleton bars inside it. All five cards share that name, and each binds its own sheet.
    bindStyleSheet(card, [](const ViraroziColors &colors) {
      return QStringLiteral("#inventory-shimmer-card { background: %1; border: 1px solid %2; border-radius: 12px; }")
          .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
    });
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(12, 12, 12, 12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    lines->addWidget(new Skeleton(180, 14, 6, card));
    lines->addWidget(new Skeleton(120, 12, 6, card));
    row->addLayout(lines, 1);
    // The text bars take the spare width through their stretch of 1, which pushes this badge to
    // the right edge at its own size.
    row->addWidget(new Skeleton(72, 22, 11, card), 0, Qt::AlignVCenter);
    column->addWidget(card);
  }
  // Takes up the remaining height, so the cards stay packed at the top instead of spreading over a
  // tall screen.
  column->addStretch(1);
  return box;
}

}  // namespace

// Decides which tabs exist and in what order. Products always comes first and network last: with
// expiry but no pharmacy the result is products, batches, network. The position in this list is
// also the tab's index in the tab widget, so code that gets an index looks it up here.
QList<InventoryTab> inventoryTabsFor(bool hasExpiry, bool isPharmacy) {
  QList<InventoryTab> tabs{InventoryTab::products};
  if (hasExpiry) tabs.append(InventoryTab::batches);
  if (isPharmacy) tabs.append(InventoryTab::manufacturers);
  tabs.append(InventoryTab::network);
  return tabs;
}

// Builds the widgets once and then connects them to the providers. Search text comes before the
// tabs, the tabs before their change signal, and the timer before any typing can arrive; moving
// one of these steps can leave a tab unseeded or a pointer unset when it is used.
InventoryScreen::InventoryScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("inventory-screen"));
  // Read a single time: a later change of business renames the title and the search hint but does
  // not add or remove tabs.
  tabs_ = inventoryTabsFor(container_.read(hasExpiryProvider), !container_.read(isNonViraroziProvider));

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto *help = new HelpAction(QStringLiteral("inventory"), this);
  auto *commands = new InventoryCommandMenu(container_, router_, this);
  pill_ = new StatusPill(ConnectionStatus::cached, this);
  pill_->setObjectName(QStringLiteral("inventory-connection-pill"));
  // Hidden until rebuild() knows that the loaded list is cached or mock; live data shows no pill.
  pill_->hide();
  // The holder gives the pill its right margin of 12 pixels, which the header's list of action
  // widgets has no place for.
  auto *pillHolder = new QWidget(this);
  auto *pillRow = new QHBoxLayout(pillHolder);
  pillRow->setContentsMargins(0, 0, 12, 0);
  pillRow->addWidget(pill_);
  header_ = new BusinessPageHeader(inventoryTitle(this, container_.read(businessTypeProvider)), QString(),
                                   {help, commands, pillHolder}, nullptr, this);
  header_->setObjectName(QStringLiteral("inventory-header"));
  outer->addWidget(header_);

  auto *searchRow = new QWidget(this);
  auto *searchLayout = new QHBoxLayout(searchRow);
  searchLayout->setContentsMargins(12, 6, 12, 6);
  search_ = new QLineEdit(searchRow);
  search_->setObjectName(QStringLiteral("inventory-search-field"));
  search_->addAction(themedIcon(QStringLiteral("search"), ColorToken::fgMuted, this), QLineEdit::LeadingPosition);
  auto *clear = search_->addAction(themedIcon(QStringLiteral("x-circle-fill"), ColorToken::fgMuted, this), QLineEdit::TrailingPosition);
  clear->setObjectName(QStringLiteral("inventory-search-clear"));
  clear->setVisible(false);
  clear_ = clear;
  // Clearing emits textChanged like typing does, so the emptied search also waits for the timer
  // before the query changes.
  connect(clear, &QAction::triggered, search_, &QLineEdit::clear);
  // The field shows the query's text, so a search left from an earlier visit is visible and can be removed.
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  // Set before textChanged is connected. Otherwise restoring the text would run onSearchChanged,
  // which uses a timer that is created further down.
  if (query.q) search_->setText(*query.q);
  // The tabs made below are seeded from this value, so it has to be filled before tabPage() runs.
  lowerSearch_ = search_->text().trimmed().toLower();
  clear->setVisible(!lowerSearch_.isEmpty());
  connect(search_, &QLineEdit::textChanged, this, [this, clear](const QString &text) {
    // Runs first because it renews lowerSearch_, which decides whether the clear button shows. A
    // field holding just spaces trims to nothing and keeps the button hidden.
    onSearchChanged(text);
    clear->setVisible(!lowerSearch_.isEmpty());
  });
  searchLayout->addWidget(search_);
  outer->addWidget(searchRow);

  body_ = new QStackedWidget(this);
  shimmer_ = inventoryShimmer(body_);
  body_->addWidget(shimmer_);
  // errorState() parents its panel to body_, so the stack must exist by now.
  error_ = errorState();
  body_->addWidget(error_);

  tabWidget_ = new QTabWidget(body_);
  tabWidget_->setObjectName(QStringLiteral("inventory-tabs"));
  tabWidget_->setDocumentMode(true);
  // Tabs are added without text; retranslate() labels them at the end of the constructor and again
  // on a language change.
  for (InventoryTab tab : tabs_) tabWidget_->addTab(tabPage(tab), QString());
  for (int i = 0; i < tabs_.size(); ++i) tabWidget_->tabBar()->setTabData(i, QString::fromLatin1(tabKey(tabs_[i])));
  bindStyleSheet(tabWidget_, [](const ViraroziColors &colors) {
    return QStringLiteral("QTabBar::tab { padding: 8px 16px; color: %1; border: none; border-bottom: 3px solid transparent; }"
                          " QTabBar::tab:selected { color: %2; font-weight: 600; border-bottom: 3px solid %2; }")
        .arg(cssColor(colors, ColorToken::fgMuted), cssColor(colors, ColorToken::accent));
  });
  body_->addWidget(tabWidget_);
  // Connected after the tabs are added, so the change signal sent when the first one becomes
  // current is not handled here. The index is checked because Qt reports -1 when no tab is
  // current.
  connect(tabWidget_, &QTabWidget::currentChanged, this, [this](int index) {
    if (networkView_) networkView_->setActive(index >= 0 && index < tabs_.size() && tabs_[index] == InventoryTab::network);
  });
  outer->addWidget(body_, 1);

  // Placed by hand over the content instead of by the layout, so its position must be worked out
  // again whenever the screen's size or the button's text changes.
  addButton_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::fgInverse, this), QString(), this);
  addButton_->setObjectName(QStringLiteral("inventory-add-product-fab"));
  addButton_->setCursor(Qt::PointingHandCursor);
  bindStyleSheet(addButton_, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 16px; padding: 10px 18px; min-height: 0; font-weight: 600; }")
        .arg(cssColor(colors, ColorToken::accent), cssColor(colors, ColorToken::fgInverse));
  });
  connect(addButton_, &QPushButton::clicked, this, [this] {
    // Without a router the click does nothing.
    if (router_) router_->push(QStringLiteral("/home/inventory/products/new"));
  });
  addButton_->raise();
  // The form it opens needs the right that adds products: a role without it is not offered it.
  const auto offerAdd = [this] { addButton_->setVisible(permissionGateOpens(container_, QStringLiteral("inventory.manage"))); };
  offerAdd();
  // The signed-in user can change while the screen is open, so the button's visibility is decided
  // again each time.
  watch(this, container_, currentUserProvider, [offerAdd](const auto &) { offerAdd(); });

  auto *refreshAction = new QAction(this);
  refreshAction->setObjectName(QStringLiteral("inventory-refresh-action"));
  refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
  // F5 works while the focus is on the screen or any widget inside it, the search field included,
  // but not elsewhere in the window.
  refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(refreshAction, &QAction::triggered, this, [this] { fireAndForget(refresh(), QStringLiteral("inventory-refresh")); });
  addAction(refreshAction);

  searchTimer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [this] { onSearchSettled(); });

  // List, first page and filter all lead to the same rebuild, which reads the current state afresh
  // and ignores the value passed in. Until it first runs the stack stands on the shimmer, the
  // first page added to it.
  const auto again = [this](const auto &) { rebuild(); };
  watch(this, container_, inventoryListControllerProvider, again);
  watch(this, container_, inventoryProvider, again);
  watch(this, container_, inventoryFilterProvider, again);
  // The title and the search hint name the shop's business; the tabs stay as they were made.
  watch(this, container_, businessTypeProvider, [this](BusinessVertical) { retranslate(); });
  retranslate();
  // The tabs follow a switched language themselves; the page's own texts here.
  watchLocale(this, [this] {
    retranslate();
    // The error panel is made with its texts: a new one in the new language, where the old one stood.
    const bool showingError = body_->currentWidget() == error_;
    // The new panel goes in and becomes current before the old one is taken out, so the stack does
    // not jump to another page in between. removeWidget() does not delete, hence the explicit
    // deleteLater().
    QWidget *old = error_;
    error_ = errorState();
    body_->insertWidget(body_->indexOf(old), error_);
    if (showingError) body_->setCurrentWidget(error_);
    body_->removeWidget(old);
    old->deleteLater();
    rebuild();
  });
}

// Makes a new panel with its texts in the present language; putting it into the stack and into
// error_ is left to the caller. Its Retry button runs the same refresh as F5.
QWidget *InventoryScreen::errorState() {
  auto *state = new EmptyState(
      {.icon = QStringLiteral("wifi-off"),
       .title = trEnBn(this, QStringLiteral("Network unreachable. Showing cached data."), QStringLiteral("নেটওয়ার্ক নেই। ক্যাশড ডেটা দেখানো হচ্ছে।")),
       .message = trEnBn(this, QStringLiteral("Check your connection or try again."), QStringLiteral("ইন্টারনেট চেক করুন বা আবার চেষ্টা করুন।")),
       .actionLabel = trEnBn(this, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা")),
       .action = [this] { fireAndForget(refresh(), QStringLiteral("inventory-refresh")); },
       .tone = EmptyTone::danger},
      body_);
  state->setObjectName(QStringLiteral("inventory-error-state"));
  // The panel may come without a button, so the pointer is checked before it is named.
  if (auto *retry = state->actionButton()) retry->setObjectName(QStringLiteral("inventory-retry"));
  return state;
}

// Sets the texts that depend on language or business, and is called for a change of either. It
// touches the tab widget, the clear action and the add button, so it may run only after the
// constructor has made them.
void InventoryScreen::retranslate() {
  header_->titleLabel()->setText(inventoryTitle(this, container_.read(businessTypeProvider)));
  search_->setPlaceholderText(container_.read(isNonViraroziProvider)
                                  ? trEnBn(this, QStringLiteral("Search brand, model, or barcode"), QStringLiteral("ব্র্যান্ড, মডেল বা বারকোড খুঁজুন"))
                                  : trEnBn(this, QStringLiteral("Search brand, generic, or barcode"), QStringLiteral("ব্র্যান্ড, জেনেরিক বা বারকোড খুঁজুন")));
  clear_->setToolTip(trEnBn(this, QStringLiteral("Clear search"), QStringLiteral("অনুসন্ধান সাফ করুন")));
  for (int i = 0; i < tabs_.size(); ++i) tabWidget_->setTabText(i, tabLabel(this, tabs_[i]));
  addButton_->setText(trEnBn(this, QStringLiteral("Add product"), QStringLiteral("পণ্য যোগ")));
  // The new text changes the button's preferred width, and no resize event follows from that, so
  // the geometry is worked out here too.
  const QSize hint = addButton_->sizeHint();
  addButton_->setGeometry(width() - hint.width() - 16, height() - hint.height() - 16, hint.width(), hint.height());
}

InventoryScreen::~InventoryScreen() {
  // The timer's callback holds this, so a pending search must not fire once the screen is gone.
  if (searchTimer_) searchTimer_->stop();
}

// Makes the page for one tab and keeps a pointer to it for later calls. A business without batches
// or manufacturers never gets here for those tabs, which is why their pointers are tested before
// use. The products tab is always made and is used without a test.
QWidget *InventoryScreen::tabPage(InventoryTab tab) {
  switch (tab) {
    case InventoryTab::products: {
      InventoryProductsTab::Actions actions;
      actions.applyFilter = [this](InventoryFilter filter) { applyFilter(filter); };
      // The tab asks for more through this action, and scrolling near the end asks through
      // onProductsScroll(); both reach the same controller call. buildHeader is left empty, which
      // the tab allows.
      actions.loadMore = [this] { fireAndForget(container_.notifier(inventoryListControllerProvider).loadMore(), QStringLiteral("inventory-load-more")); };
      productsTab_ = new InventoryProductsTab(container_, router_, std::move(actions), this);
      connect(productsTab_->scrollArea()->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { onProductsScroll(); });
      return productsTab_;
    }
    case InventoryTab::batches:
      batchesTab_ = new BatchesTab(container_, this);
      // A search restored from the query applies from the start, without waiting for the user to
      // type.
      batchesTab_->setQuery(lowerSearch_);
      return batchesTab_;
    case InventoryTab::manufacturers:
      manufacturersTab_ = new ManufacturersTab(container_, this);
      return manufacturersTab_;
    case InventoryTab::network:
      // The settled search text only, and only while the tab is current (see onSearchSettled).
      networkView_ = new NetworkStockView(container_, router_, this);
      networkView_->setSearchText(lowerSearch_);
      return networkView_;
  }
  return nullptr;
}

void InventoryScreen::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Show events come again each time the screen returns to view; focus and branch seeding belong
  // to the first one alone, so a branch the user later clears is not put back.
  if (shownOnce_) return;
  shownOnce_ = true;
  // On narrower windows the field is left without focus.
  if (window()->width() >= kFocusSearchFromWidth) search_->setFocus();
  // After the first frame: the branch the counter works in scopes the list unless one is already chosen.
  QTimer::singleShot(0, this, [this] { seedBranch(); });
}

void InventoryScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Keeps the button 16 pixels from the right and bottom edges. On a 400 by 800 screen with a 140
  // by 44 hint, it lands at x 244 and y 740.
  const QSize hint = addButton_->sizeHint();
  addButton_->setGeometry(width() - hint.width() - 16, height() - hint.height() - 16, hint.width(), hint.height());
  addButton_->raise();
}

void InventoryScreen::seedBranch() {
  const std::optional<BranchContext> branch = container_.read(branchContextProvider);
  // The branch is dereferenced below, so isRealBranch() has to turn down an empty optional as
  // well.
  if (!isRealBranch(branch)) return;
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  // An empty id counts as no choice; a branch already in the query is left alone.
  if (query.branchId && !query.branchId->isEmpty()) return;
  // Another branch means another list, so paging starts over at 1.
  container_.set(inventoryQueryProvider, query.copyWith({.page = 1, .branchId = branch->branchId}));
}

// Every keystroke restarts the wait, so a word typed without a pause leads to one search.
// lowerSearch_ is renewed at once, while the tabs and the query follow when the timer fires.
void InventoryScreen::onSearchChanged(const QString &text) {
  lowerSearch_ = text.trimmed().toLower();
  searchTimer_->stop();
  searchTimer_->start(std::chrono::milliseconds(kSearchDebounceMs));
}

// Passes the search on in two forms: for " Rice " the network and batch tabs get "rice", while the
// shared query gets "Rice" with its capitals kept.
void InventoryScreen::onSearchSettled() {
  if (networkView_) networkView_->setSearchText(lowerSearch_);
  // The lots are searched by the server or the device's table: asked once the typing pauses.
  if (batchesTab_) batchesTab_->setQuery(lowerSearch_);
  const QString trimmed = search_->text().trimmed();
  const std::optional<QString> text = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  // A trailing space or a word typed and undone ends in the same text; returning here keeps the
  // loaded pages instead of starting again at page 1.
  if (query.q == text) return;
  // Leaving q out of copyWith would keep the old search, so an emptied field needs the explicit
  // fieldClear.
  container_.set(inventoryQueryProvider, query.copyWith({.q = text ? FieldValue<QString>(*text) : FieldValue<QString>(fieldClear), .page = 1}));
}

void InventoryScreen::onProductsScroll() {
  const QScrollBar *bar = productsTab_->scrollArea()->verticalScrollBar();
  // The difference is the number of pixels still below the view. Every scroll step inside that
  // range asks again, so loadMore() has to bear repeated calls.
  if (bar->maximum() - bar->value() > kLoadMoreWithin) return;
  fireAndForget(container_.notifier(inventoryListControllerProvider).loadMore(), QStringLiteral("inventory-load-more"));
}

// The filter is kept in two places: the provider holds the choice that the tab applies on the
// device, and the query carries the three flags the server understands. For lowStock the flags are
// false, true, false; for a filter the server does not know all three are false, which also
// removes the flag of the previous filter.
void InventoryScreen::applyFilter(InventoryFilter filter) {
  container_.set(inventoryFilterProvider, filter);
  const InventoryQuery query = container_.read(inventoryQueryProvider);
  container_.set(inventoryQueryProvider, query.copyWith({.page = 1,
                                                         .inStock = filter == InventoryFilter::inStock,
                                                         .lowStock = filter == InventoryFilter::lowStock,
                                                         .duplicates = filter == InventoryFilter::duplicates}));
}

// Drops the held first page and the network list, then waits for the new page and for a catalog
// pull if there is one. Errors do not leave this method; a failed first page shows through the
// provider's state in rebuild().
QCoro::Task<void> InventoryScreen::refresh() {
  // The screen may be destroyed while the coroutine waits. After the first co_await the code uses
  // locals alone and no members.
  ProviderContainer &container = container_;
  container.invalidate(inventoryProvider);
  container.invalidate(networkStockListProvider);
  if (batchesTab_) batchesTab_->refresh();
  // The forced pull runs beside page one: both are started before either is waited for.
  const std::shared_ptr<SyncStarter> sync = container.read(syncStarterProvider);
  // Stays empty when there is no catalog service. A QCoro task starts running when it is called,
  // so emplace already sets the pull going.
  std::optional<QCoro::Task<void>> pull;
  if (sync->hasCatalogService(container)) pull.emplace(sync->pullCatalogNow(container));
  try {
    // Caught so that a failed page does not stop the wait for the pull below.
    co_await container.future(inventoryProvider);
  } catch (...) {
  }
  if (pull) {
    try {
      co_await std::move(*pull);
    } catch (...) {
    }
  }
}

// Chooses the page and the pill, then hands the list's state to the tabs. It can run at any time
// after construction, since it keeps nothing from one call to the next.
void InventoryScreen::rebuild() {
  const InventoryListState &list = container_.notifier(inventoryListControllerProvider).state();
  const AsyncValue<InventorySnapshot> first = container_.read(inventoryProvider);
  if (!list.hasLoaded) {
    // The error panel needs an error with no load under way, so a retry brings the shimmer back
    // even while the previous error is still held.
    body_->setCurrentWidget(first.hasError() && !first.isLoading() ? error_ : shimmer_);
    pill_->hide();
    return;
  }
  body_->setCurrentWidget(tabWidget_);
  // Cached is tested first, so a list marked both cached and mock shows the cached pill.
  if (list.isCached) {
    pill_->setStatus(ConnectionStatus::cached);
    pill_->show();
  } else if (list.isMock) {
    pill_->setStatus(ConnectionStatus::mock);
    pill_->show();
  } else {
    pill_->hide();
  }
  InventorySnapshot snapshot;
  snapshot.products = list.products;
  snapshot.manufacturers = list.manufacturers;
  snapshot.total = list.total;
  snapshot.nextCursor = list.nextCursor;
  snapshot.hasMore = list.hasMore;
  snapshot.isMock = list.isMock;
  snapshot.isCached = list.isCached;
  // Must come before the call below, which moves the snapshot away and would leave this tab an
  // emptied one.
  if (manufacturersTab_) manufacturersTab_->setSnapshot(snapshot);
  // An error met while loading a further page travels as loadMoreError, so the products already
  // loaded stay on view; the full error panel is kept for a list that never loaded.
  productsTab_->setInputs({.snapshot = std::move(snapshot),
                           .filter = container_.read(inventoryFilterProvider),
                           .loadingMore = list.isLoadingMore,
                           .hasMore = list.hasMore,
                           .loadMoreError = list.error});
}

}  // namespace tavro
