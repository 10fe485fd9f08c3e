/*
 * Shows one customer's profile by following a provider, and lets the due be collected from it.
 * Each provider value goes through follow(), which either hands a snapshot to showBody() or swaps
 * in a loading or error body. showBody() builds the scroll area and bottom bar once and then
 * refreshes them in place, keeping the snapshot for language switches and for collectDue(). The
 * page shows either the state body or the scroll area with its bottom bar, and the member
 * pointers, null when a part is absent, tell which parts exist. After a settlement collectDue()
 * invalidates the providers, and the new values come back through follow().
 */
#include "tavrolinde_mobile/src/screens/customers/customer_detail_screen_p.h"

#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/customers/collect_due_sheet.h"
#include "tavrolinde_mobile/src/screens/customers/customer_detail_sections_p.h"
#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_mobile/src/screens/customers/customer_statement_section_p.h"
#include "tavrolinde_mobile/src/screens/customers/customers_screen.h"
#include "tavrolinde_mobile/src/screens/customers/send_reminder_button_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/customers.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// The layout, the pill and the header are made before the provider is watched, because follow()
// and showBody() use outer_ and mockPill_ without a null check.
CustomerDetailScreen::CustomerDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("customer-detail-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  outer_ = new QVBoxLayout(this);
  outer_->setContentsMargins(0, 0, 0, 0);
  outer_->setSpacing(0);
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("customer-detail-mock-pill"));
  mockPill_->setVisible(false);
  // Opened from the customer list, a sale or a due: back to where the person came from, else to the list.
  QToolButton *back = pageBackButton(QStringLiteral("customer-detail-back"), trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")),
                                     router_, [] { return QStringLiteral("/home/customers"); }, this);
  header_ = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")), QString(), {mockPill_}, back, this);
  outer_->addWidget(header_);
  watch(this, container_, customerDetailProvider(id_), [this](const AsyncValue<CustomerDetailSnapshot> &value) { follow(value); });
  // A language switched while the profile is open: its title, cards and buttons turn to it from the customer it
  // holds (the loyalty card, the statement and Remind follow on their own), nothing asked of the server again.
  watchLocale(this, [this, back] {
    const bool now = isBengaliContext(this);
    header_->titleLabel()->setText(trEnBn(now, QStringLiteral("Customer"), QStringLiteral("গ্রাহক")));
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    // Both buttons are null until the first customer is shown, and again after a failed reload has
    // dropped the bottom bar.
    if (collect_) collect_->setText(trEnBn(now, QStringLiteral("Collect due"), QStringLiteral("বাকি আদায়")));
    if (edit_) edit_->setText(trEnBn(now, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
    if (snapshot_) {
      // The argument refers into snapshot_ itself, so showBody() must not reset snapshot_ while it
      // is still reading from it.
      showBody(*snapshot_);
    } else {
      // With no customer held, the provider's current state is run through follow() again, which
      // rebuilds the loading or error body in the new language.
      follow(container_.read(customerDetailProvider(id_)));
    }
  });
}

// Puts next in the place of slot and updates the caller's pointer through the reference. The old
// widget is hidden at once because deleteLater() leaves it alive until the event loop runs. It
// leaves the layout before the insert, so index counts the remaining items only.
void CustomerDetailScreen::replace(QWidget *&slot, QVBoxLayout *layout, int index, QWidget *next) {
  if (slot) {
    layout->removeWidget(slot);
    slot->hide();
    slot->deleteLater();
  }
  slot = next;
  layout->insertWidget(index, next);
}

// Chooses the body from the value's state. A value without an error is drawn, except during a
// reload when a customer is already showing; an error counts only once loading has ended, so a
// retry after a failure shows the loading body.
void CustomerDetailScreen::follow(const AsyncValue<CustomerDetailSnapshot> &value) {
  const bool bn = isBengaliContext(this);
  if (value.hasValue() && !value.hasError()) {
    if (!value.isLoading() || !snapshot_) showBody(value.value());
    return;
  }
  // While the page reloads it keeps what it shows.
  if (snapshot_ && value.isLoading()) return;
  if (scroll_) {
    // A failed reload drops the page: without a customer there is nothing to collect or edit.
    outer_->removeWidget(scroll_);
    scroll_->hide();
    scroll_->deleteLater();
    scroll_ = nullptr;
    // These widgets are deleted along with the scroll area or the bottom bar. Left set, the
    // pointers would make the next showBody() skip building them or touch deleted widgets.
    statement_ = nullptr;
    loyalty_ = nullptr;
    identity_ = nullptr;
    purchases_ = nullptr;
    remind_ = nullptr;
    if (bottomHost_) {
      outer_->removeWidget(bottomHost_);
      bottomHost_->hide();
      bottomHost_->deleteLater();
      bottomHost_ = nullptr;
      bottomBar_ = nullptr;
      collect_ = nullptr;
      edit_ = nullptr;
    }
    // Without a snapshot collectDue() returns at once, and the next value is drawn even while it
    // is still loading.
    snapshot_.reset();
  }
  mockPill_->setVisible(false);
  QWidget *next = nullptr;
  if (value.hasError() && !value.isLoading()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("exclamation-triangle");
    setup.title = trEnBn(bn, QStringLiteral("Could not load customer"), QStringLiteral("গ্রাহক লোড করা যায়নি"));
    setup.message = customerLoadErrorText(value.error(), bn);
    setup.tone = EmptyTone::danger;
    next = new EmptyState(setup, this);
    next->setObjectName(QStringLiteral("customer-detail-error"));
  } else {
    next = loadingPageBody(QStringLiteral("customer-detail-loading"), this);
  }
  swapPageBody(outer_, state_, next);
}

void CustomerDetailScreen::showBody(const CustomerDetailSnapshot &snapshot) {
  const bool bn = isBengaliContext(this);
  const bool nonPharmacy = container_.read(isNonViraroziProvider);
  if (state_) {
    outer_->removeWidget(state_);
    state_->hide();
    state_->deleteLater();
    state_ = nullptr;
  }
  mockPill_->setVisible(snapshot.isMock);
  if (!scroll_) {
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("customer-detail-body"));
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll_);
    bodyColumn_ = new QVBoxLayout(content);
    bodyColumn_->setContentsMargins(16, 16, 16, 24);
    bodyColumn_->setSpacing(12);
    // The stretch stays last and holds the cards at the top. Cards go in before it at fixed
    // positions: identity 0, loyalty 1, purchases 2, statement 3.
    bodyColumn_->addStretch(1);
    scroll_->setWidget(PageBody::form(content, scroll_));
    outer_->addWidget(scroll_, 1);
  }
  QWidget *content = bodyColumn_->parentWidget();
  replace(identity_, bodyColumn_, 0, customerIdentitySections(snapshot, nonPharmacy, content));
  // The loyalty card takes the mock flag only when constructed, so it is rebuilt when that flag
  // changes and otherwise kept across refreshes.
  if (!loyalty_ || loyalty_->isMock() != snapshot.isMock) {
    // replace() needs a reference to a QWidget pointer, which loyalty_ with its derived type
    // cannot bind to, so a local stands in and loyalty_ is set afterwards.
    QWidget *slot = loyalty_;
    auto *card = new CustomerLoyaltyCard(container_, id_, snapshot.isMock, content);
    replace(slot, bodyColumn_, 1, card);
    loyalty_ = card;
  }
  replace(purchases_, bodyColumn_, 2, customerPurchaseHistoryCard(snapshot.drugProfile, content));
  if (!statement_) {
    statement_ = new CustomerStatementSection(container_, id_, snapshot.customer, content);
    bodyColumn_->insertWidget(3, statement_);
  } else {
    // The statement section is kept and only given the new customer, unlike the identity and
    // purchase cards, which are rebuilt on each call.
    statement_->setCustomer(snapshot.customer);
  }

  // The bar sits in the outer layout below the scroll area, so it stays in view while the cards
  // scroll. follow() drops the two together, which keeps their order when they are built again.
  if (!bottomBar_) {
    bottomBar_ = new QWidget(this);
    bottomBar_->setObjectName(QStringLiteral("customer-detail-bottom-bar"));
    auto *column = new QVBoxLayout(bottomBar_);
    column->setContentsMargins(16, 8, 16, 16);
    column->setSpacing(8);
    collectRow_ = new QWidget(bottomBar_);
    auto *row = new QHBoxLayout(collectRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    collect_ = new QPushButton(themedIcon(QStringLiteral("cash-coin"), ColorToken::accentFg, collectRow_),
                               trEnBn(bn, QStringLiteral("Collect due"), QStringLiteral("বাকি আদায়")), collectRow_);
    collect_->setObjectName(QStringLiteral("customer-collect-due"));
    collect_->setProperty("variant", QStringLiteral("filled"));
    collect_->setMinimumHeight(48);
    collect_->setCursor(Qt::PointingHandCursor);
    const QPointer<CustomerDetailScreen> self(this);
    connect(collect_, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->collectDue(), QStringLiteral("customers.collect_due"));
    });
    row->addWidget(collect_, 1);
    remind_ = new SendReminderButton(container_, id_, snapshot.customer.displayName(bn), collectRow_);
    row->addWidget(remind_, 1);
    column->addWidget(collectRow_);
    auto *edit = new QPushButton(themedIcon(QStringLiteral("pencil"), ColorToken::fg, bottomBar_),
                                 trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), bottomBar_);
    edit_ = edit;
    edit->setObjectName(QStringLiteral("customer-detail-edit"));
    edit->setProperty("variant", QStringLiteral("outlined"));
    edit->setMinimumHeight(48);
    edit->setCursor(Qt::PointingHandCursor);
    connect(edit, &QPushButton::clicked, this, [self] {
      if (self) pushLater(self->router_, customerLocation(self->id_) + QStringLiteral("/edit"));
    });
    column->addWidget(edit);
    bottomHost_ = PageBody::form(bottomBar_, this);
    outer_->addWidget(bottomHost_);
  }
  // Hides "Collect due" and the reminder together when nothing is owed: a due of 125050 (1250.50
  // taka) shows the row, 0 or less hides it. Edit lies outside this row and stays.
  collectRow_->setVisible(customerDueMinor(snapshot.customer) > 0);
  snapshot_ = snapshot;
}

// Runs across the time the sheet is open, during which this page may be destroyed. Whatever is
// needed afterwards is therefore copied to locals first, and self tells whether the page still
// exists.
QCoro::Task<void> CustomerDetailScreen::collectDue() {
  if (!snapshot_) co_return;
  const Customer customer = snapshot_->customer;
  const QPointer<CustomerDetailScreen> self(this);
  ProviderContainer &container = container_;
  const QString id = id_;
  const std::optional<SettlementResult> result =
      co_await showCollectDueSheet(this, container, id, customer.phone, customerDueMinor(customer), customer.email);
  // An empty result means nothing was settled. A sheet dismissed after a successful settlement
  // still returns its result, so that case goes on to the reloads.
  if (!result || !self) co_return;
  takeCollectedBalance(container, id, *result);
  container.invalidate(customerDetailProvider(id));
  container.invalidate(customerStatementProvider(id));
  // The calls above run code outside this page, so it is checked again before being used as the
  // notice's context.
  if (!self) co_return;
  showAppSnackBarOn(this, trEnBn(this, QStringLiteral("Payment recorded · "), QStringLiteral("আদায় হয়েছে · ")) + result->settlementNo);
}

}  // namespace tavro
