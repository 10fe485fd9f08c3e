/*
 * Builds the customers list page: a row of figures, a search, the customer cards and the ways on
 * to the due book, a new customer and a single customer. Two provider watches feed it, one for the
 * due totals and one for the list of the current search; each value is kept and then drawn by
 * showDues or showList. A changed search replaces the list watch alone. A language switch draws
 * the kept values again, so both methods have to bear repeated runs on the same value.
 */
#include "tavrolinde_mobile/src/screens/customers/customers_screen.h"
#include "tavrolinde_mobile/src/screens/customers/customers_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets_p.h"
#include "tavrolinde_mobile/src/state/reload_future.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavro {

namespace customers_screen_detail {

// From this many rows on, the total is shown with a plus sign, since a full page may not be the
// whole list.
constexpr int kPageLimit = 50;

// Six standing placeholder cards: a square, two text bars and two right-aligned bars.
QWidget *loadingCards(QWidget *parent) {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("customers-loading"));
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (int i = 0; i < 6; ++i) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new Skeleton(44, 44, 10, card));
    auto *left = new QVBoxLayout;
    left->setSpacing(8);
    left->addWidget(new Skeleton(140, 14, 4, card));
    left->addWidget(new Skeleton(110, 12, 4, card));
    row->addLayout(left);
    row->addStretch(1);
    auto *right = new QVBoxLayout;
    right->setSpacing(8);
    right->addWidget(new Skeleton(70, 14, 4, card), 0, Qt::AlignRight);
    right->addWidget(new Skeleton(50, 10, 4, card), 0, Qt::AlignRight);
    row->addLayout(right);
    column->addWidget(card);
  }
  return holder;
}

// The tip doubles as the accessible name, because the button shows an icon and no text.
QToolButton *barButton(const char *key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setIcon(themedIcon(icon, ColorToken::fg, parent));
  button->setToolTip(tip);
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace customers_screen_detail

namespace custd = customers_screen_detail;

// The id is percent-encoded so that it stays one path segment: "a/b" becomes
// "/home/customers/a%2Fb" and not a deeper path. The encoded bytes are plain ASCII, so reading
// them as Latin-1 loses nothing.
QString customerLocation(const QString &id) {
  return QStringLiteral("/home/customers/") + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

CustomersScreen::CustomersScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("customers-screen"));
  statusPill_ = new StatusPill(ConnectionStatus::cached, this);
  statusPill_->setObjectName(QStringLiteral("customers-status-pill"));
  // Hidden until showList gets a loaded snapshot that is cached or mock.
  statusPill_->setVisible(false);
  // Made without a tip; retranslate gives it one, along with its accessible name.
  dueBook_ = custd::barButton("customers-due-book-action", QStringLiteral("wallet2"), QString(), this);
  connect(dueBook_, &QToolButton::clicked, this, [this] { push(QStringLiteral("/home/customers/due-book")); });
  TabbedListPage::Frame frame;
  frame.actions = {new HelpAction(QStringLiteral("customers"), this), statusPill_, dueBook_};
  frame.search = ListSearchSetup{QStringLiteral("customers-search"), QMargins(16, 10, 16, 6), 60};
  // The content widget, its column and the search row are fetched from the base class only after
  // this call, which sets up the frame they belong to.
  buildFrame(std::move(frame));
  QWidget *content = this->content();
  QVBoxLayout *column = contentColumn();
  // The figures give their place to the open search.
  connect(search(), &ListSearchRow::openChanged, this, [this](bool open) { kpis_->setVisible(!open); });

  kpis_ = new QWidget(content);
  kpis_->setObjectName(QStringLiteral("customers-kpis"));
  auto *kpiRow = new QHBoxLayout(kpis_);
  kpiRow->setContentsMargins(16, 12, 16, 4);
  kpiRow->setSpacing(8);
  totalStat_ = new CustomerKpiStat(QStringLiteral("customers-kpi-total"), QString(), QStringLiteral("people"), std::nullopt, {}, kpis_);
  anonymousStat_ = new CustomerKpiStat(QStringLiteral("customers-kpi-anonymous"), QString(), QStringLiteral("person"), std::nullopt, {}, kpis_);
  duesStat_ = new CustomerKpiStat(QStringLiteral("customers-kpi-outstanding"), QString(), QStringLiteral("wallet2"), ColorToken::warning,
                                  [this] { push(QStringLiteral("/home/customers/due-book")); }, kpis_);
  for (CustomerKpiStat *stat : {totalStat_, anonymousStat_, duesStat_}) kpiRow->addWidget(stat, 1);
  column->addWidget(kpis_);

  body_ = new QScrollArea(content);
  body_->setObjectName(QStringLiteral("customers-body"));
  // Lets the holder set by showList follow the viewport's width, and fill its height when the list
  // is short.
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(body_, 1);

  add_ = addFootButton(QStringLiteral("customers-add"), QStringLiteral("person-plus"));
  connect(add_, &QPushButton::clicked, this, [this] { push(QStringLiteral("/home/customers/new")); });

  // The figures' labels are created empty, so this has to run once all the widgets it writes to
  // exist.
  retranslate(bengali());
  // The watches start after everything else is built, because their callbacks write to the
  // figures, the pill, the Add button and the scroll area.
  duesWatch_ = watch(this, container_, dueAgingProvider, [this](const AsyncValue<DueAgingReport> &value) { showDues(value); });
  followList();
}

// Sets the standing texts only. The figures and cards carry language too, but they are redrawn
// from the kept values by showDues and showList.
void CustomersScreen::retranslate(bool bn) {
  setTitle(trEnBn(bn, QStringLiteral("Customers"), QStringLiteral("গ্রাহক")));
  dueBook_->setToolTip(trEnBn(bn, QStringLiteral("Due book"), QStringLiteral("বকেয়া খাতা")));
  dueBook_->setAccessibleName(dueBook_->toolTip());
  search()->setTexts(trEnBn(bn, QStringLiteral("Search name or phone"), QStringLiteral("নাম বা ফোন খুঁজুন")),
                     trEnBn(bn, QStringLiteral("Clear search"), QStringLiteral("অনুসন্ধান সাফ করুন")));
  totalStat_->setLabel(trEnBn(bn, QStringLiteral("Customers"), QStringLiteral("গ্রাহক")));
  anonymousStat_->setLabel(trEnBn(bn, QStringLiteral("Anonymous (month)"), QStringLiteral("অজ্ঞাত (মাস)")));
  duesStat_->setLabel(trEnBn(bn, QStringLiteral("On-account due"), QStringLiteral("মোট বকেয়া")));
  add_->setText(trEnBn(bn, QStringLiteral("Add"), QStringLiteral("যোগ করুন")));
}

// A language switched while the page is open: its texts, figures and cards turn to it where they stand, with the
// search as typed (open or closed) and the list scrolled where it was, nothing asked of the server again.
void CustomersScreen::languageChanged() {
  retranslate(bengali());
  if (shownDues_) {
    // A copy, because showDues assigns its argument to shownDues_ and would otherwise be handed a
    // reference to the very object it writes.
    const AsyncValue<DueAgingReport> dues = *shownDues_;
    showDues(dues);
  }
  if (shownList_) {
    // Read before showList, which puts a new widget into the scroll area and so loses the
    // position.
    const int scrolled = body_->verticalScrollBar()->value();
    const AsyncValue<CustomersSnapshot> list = *shownList_;
    showList(list);
    if (scrolled > 0) body_->verticalScrollBar()->setValue(scrolled);
  }
}

void CustomersScreen::refreshList() { fireAndForget(refresh(), QStringLiteral("customers-refresh")); }

void CustomersScreen::searchChanged() { followList(); }

void CustomersScreen::followList() {
  // The watch of the list shown before goes first, so that its load is dropped once nothing follows it.
  delete listWatch_;
  // The provider is picked by the query in force at this moment, so the watch does not move along
  // with later typing; searchChanged has to call this again.
  listWatch_ = watch(this, container_, customersProvider(activeQuery()),
                     [this](const AsyncValue<CustomersSnapshot> &value) { showList(value); });
}

// A settled error shows a dash. While a retry runs after an error, the first test fails: a figure
// still held stays on view, and with none held the stat goes to its loading look.
void CustomersScreen::showDues(const AsyncValue<DueAgingReport> &value) {
  shownDues_ = value;
  const bool bn = isBengaliContext(this);
  if (value.hasError() && !value.isLoading()) {
    duesStat_->setValue(QStringLiteral("—"), false);
  } else if (!value.hasValue()) {
    duesStat_->setValue(QString(), true);
  } else {
    duesStat_->setValue(customersMoney(value.value().totalDueMinor, bn, false), false);
  }
}

// Rebuilds the whole body for each value and swaps it in at the end. Four outcomes are told apart:
// failed, still loading, loaded but empty, and loaded with cards. A reload that keeps its value
// without an error counts as loaded, so the cards stay up meanwhile.
void CustomersScreen::showList(const AsyncValue<CustomersSnapshot> &value) {
  shownList_ = value;
  const bool bn = isBengaliContext(this);
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 12, 16, 24);
  column->setSpacing(8);
  // Six tenths of the window's height, but at least 240: a window of 800 gives 480, while one of
  // 300 would give 180 and is raised to 240. Multiplying before dividing keeps the integer
  // division from rounding the factor to zero.
  const int panelHeight = std::max(240, window()->height() * 6 / 10);
  // During a retry after an error both flags are false, even if an older value is still held, so
  // the placeholder cards take the place of the error block.
  const bool failed = value.hasError() && !value.isLoading();
  const bool loaded = value.hasValue() && !value.hasError();
  const QString zero = customersLocalizedInt(0, bn);
  if (loaded) {
    const CustomersSnapshot &snapshot = value.value();
    // Cached wins when a snapshot is both cached and mock. For one that is neither, the status set
    // here does not matter, as the next line hides the pill.
    statusPill_->setStatus(snapshot.isCached ? ConnectionStatus::cached : ConnectionStatus::mock);
    statusPill_->setVisible(snapshot.isCached || snapshot.isMock);
    const qsizetype count = snapshot.customers.size();
    // Counts the rows in hand, not a total told by the server: 49 rows read "49", 50 read "50+".
    totalStat_->setValue(customersLocalizedInt(count, bn) + (count >= custd::kPageLimit ? QStringLiteral("+") : QString()), false);
    anonymousStat_->setValue(zero, false);
  } else {
    statusPill_->setVisible(false);
    totalStat_->setValue(zero, !failed);
    anonymousStat_->setValue(zero, !failed);
  }
  // Hidden over a loaded list without rows; when no search is in force, the empty state offers its
  // own add action instead. The value is read only after loaded has proved true, since it may not
  // exist otherwise.
  add_->setVisible(!loaded || !value.value().customers.isEmpty());
  if (failed) {
    // The callback is held by a widget and can be called later, so it goes through a guarded
    // pointer that turns null once the screen is destroyed.
    const QPointer<CustomersScreen> self(this);
    EmptyState *error = loadFailedBlock(QStringLiteral("customers-error"), bn,
                                        {trEnBn(bn, QStringLiteral("Couldn't load customers"), QStringLiteral("গ্রাহক তালিকা লোড করা যায়নি")),
                                         trEnBn(bn, QStringLiteral("Check your connection or try again."),
                                                QStringLiteral("ইন্টারনেট চেক করুন বা আবার চেষ্টা করুন।")),
                                         [self] {
                                           if (self) fireAndForget(self->refresh(), QStringLiteral("customers-refresh"));
                                         },
                                         trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                        holder);
    error->setMinimumHeight(panelHeight);
    column->addWidget(error);
  } else if (!loaded) {
    column->addWidget(custd::loadingCards(holder));
  } else if (value.value().customers.isEmpty()) {
    EmptyState::Setup setup;
    // An empty result means two different things: with a search in force nothing matched, without
    // one there are no customers at all. Only the second case offers to add one.
    if (!searchQuery().isEmpty()) {
      setup.icon = QStringLiteral("search");
      setup.title = trEnBn(bn, QStringLiteral("No matches"), QStringLiteral("কিছু খুঁজে পাওয়া যায়নি"));
      setup.message = trEnBn(bn, QStringLiteral("Try a different name or phone number."),
                             QStringLiteral("অন্য নাম বা ফোন নম্বর দিয়ে চেষ্টা করুন।"));
    } else {
      setup.icon = QStringLiteral("people");
      setup.title = trEnBn(bn, QStringLiteral("No customers yet"), QStringLiteral("এখনো কোনো গ্রাহক নেই"));
      setup.message = trEnBn(bn, QStringLiteral("Add a customer at the counter to see them here."),
                             QStringLiteral("কাউন্টারে গ্রাহক যোগ করলে এখানে দেখা যাবে।"));
      setup.actionLabel = trEnBn(bn, QStringLiteral("Add customer"), QStringLiteral("গ্রাহক যোগ করুন"));
      const QPointer<CustomersScreen> self(this);
      setup.action = [self] {
        if (self) self->push(QStringLiteral("/home/customers/new"));
      };
    }
    auto *empty = new EmptyState(setup, holder);
    empty->setObjectName(QStringLiteral("customers-empty"));
    empty->setMinimumHeight(panelHeight);
    column->addWidget(empty);
  } else {
    column->addWidget(cardsOf(value.value().customers, holder));
    // Room under the last card, so that the Add button does not cover it.
    column->addSpacing(80);
  }
  // Takes up the spare height, so that a few cards keep to the top and are not spread over the
  // viewport.
  column->addStretch(1);
  // Taken out first because setWidget deletes the widget it replaces at once. This method can be
  // reached from a click inside the old body, such as Retry, and deleteLater keeps that button
  // alive until its handler has returned. On the first run there is no old widget.
  QWidget *old = body_->takeWidget();
  if (old) old->deleteLater();
  body_->setWidget(holder);
}

// Gives each customer a card with two callbacks, one opening the customer's page and one the
// profile sheet.
QWidget *CustomersScreen::cardsOf(const QList<Customer> &customers, QWidget *parent) {
  auto *cards = new QWidget(parent);
  cards->setObjectName(QStringLiteral("customers-list"));
  auto *column = new QVBoxLayout(cards);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  const QPointer<CustomersScreen> self(this);
  for (const Customer &customer : customers) {
    // Captures a copy of the id, as the card outlives the loop's reference into the list, which a
    // later snapshot may replace.
    const auto open = [self, id = customer.id] {
      if (self) self->push(customerLocation(id));
    };
    const auto profile = [self, customer] {
      if (self) fireAndForget(self->openProfileSheet(customer), QStringLiteral("customers-profile"));
    };
    column->addWidget(new CustomerCard(customer, open, profile, cards));
  }
  return cards;
}

// Takes the customer by value: a coroutine's frame keeps its own copy through the wait for the
// sheet, where a reference could outlive the card it came from.
QCoro::Task<void> CustomersScreen::openProfileSheet(Customer customer) {
  AdaptiveDraggableSheetOptions options;
  // The sheet opens at 0.6 and can be dragged between 0.35 and 0.9; the initial size has to lie
  // within those bounds.
  options.initialChildSize = 0.6;
  options.minChildSize = 0.35;
  options.maxChildSize = 0.9;
  DraggableContentBuilder<bool> build = [customer](ModalRoute<bool> &route, DraggableSheetController *) {
    // The close callback holds the route by reference, so it must not be kept beyond the route's
    // life.
    return customerProfileSheet(customer, [&route] { route.dismiss(); }, route.context());
  };
  // Nothing here touches the screen after the wait, so the sheet's end needs no check that the
  // screen still exists. The result is dropped.
  co_await showAdaptiveDraggableSheet<bool>(this, std::move(build), options);
}

// Not a coroutine itself: it hands back the task of the reload. The query is the same one
// followList watches by, so the reloaded value comes back to showList through the existing watch.
QCoro::Task<void> CustomersScreen::refresh() {
  const CustomersQuery query = activeQuery();
  return reloadFuture(container_, customersProvider(query));
}

// The screen's navigation all passes through here, so that a tap goes by way of pushLater and not
// straight to the router.
void CustomersScreen::push(const QString &location) { pushLater(router_, location); }

}  // namespace tavro
