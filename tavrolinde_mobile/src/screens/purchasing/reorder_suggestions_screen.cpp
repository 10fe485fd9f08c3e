/*
 * Shows a page of reorder groups as supplier cards, for a sales window and an optional branch held
 * in query_. A new window or branch goes through watchQuery(), which drops the cards and follows
 * the new query; scheduleShow() gathers that query's changes into one showState(), which reads the
 * value again and picks cards, an empty note, an error or a spinner. Page 0 of body_ is the
 * scrolled card list, and message_ is the one other page when there is one. placeCards() and
 * maybeMoreCards() add cards as room allows, and createDraft() sends a card's lines to the server,
 * then reloads. Later callbacks hold QPointers, since the page can be gone before they run.
 */
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/reorder_suggestions_card_p.h"
#include "tavrolinde_mobile/src/state/branches_list_provider.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

ReorderSuggestionsScreen::ReorderSuggestionsScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("reorder-suggestions-screen"));
  // Key presses go to the widget with focus, so the page must be able to take it for F5 to reach
  // keyPressEvent().
  setFocusPolicy(Qt::StrongFocus);
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  const QPointer<ReorderSuggestionsScreen> self(this);
  const TextTheme &theme = kitTextTheme();
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto *back = new QToolButton(this);
  back->setObjectName(QStringLiteral("reorder-back"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, this));
  back->setAutoRaise(true);
  // The router is held weakly here too, as the click may come after it has been destroyed.
  const QPointer<Router> target(router_);
  connect(back, &QToolButton::clicked, this, [target] { popOrGoLater(target, QStringLiteral("/home/purchasing")); });
  auto *reload = new QToolButton(this);
  reload->setObjectName(QStringLiteral("reorder-refresh"));
  reload->setIcon(themedIcon(QStringLiteral("arrow-clockwise"), ColorToken::fg, reload));
  reload->setAutoRaise(true);
  reload->setToolTip(trEnBn(bn, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
  connect(reload, &QToolButton::clicked, this, [self] {
    if (self) fireAndForget(self->refresh(), QStringLiteral("reorder-refresh"));
  });
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Reorder suggestions"), QStringLiteral("রিঅর্ডার সাজেশন")), QString(), {reload}, back, this);
  outer->addWidget(header);

  auto *controls = new QWidget(this);
  auto *controlsColumn = new QVBoxLayout(controls);
  controlsColumn->setContentsMargins(16, 8, 16, 8);
  controlsColumn->setSpacing(6);
  QLabel *velocity = paperLabel(trEnBn(bn, QStringLiteral("Velocity window"), QStringLiteral("বিক্রয় গতি উইন্ডো")), theme.labelSmall, ColorToken::fgMuted, {},
                              controls, QFont::Bold);
  controlsColumn->addWidget(velocity);
  auto *chipRow = new QHBoxLayout;
  chipRow->setSpacing(8);
  // The chip equal to query_.days starts out selected, so the default window is set in the query
  // alone and not repeated here.
  for (const int days : {30, 60, 90}) {
    auto *chip = new FilterChip(daysChipText(days), days == query_.days, [self, days] {
      if (self) self->setDays(days);
    }, controls);
    chip->setObjectName(QStringLiteral("reorder-days-%1").arg(days));
    // The number is kept on the chip so that a language switch can build its text again; setDays()
    // finds the chosen chip by its object name instead.
    chip->setProperty("days", days);
    chipRow->addWidget(chip);
    chips_.append(chip);
  }
  chipRow->addStretch(1);
  controlsColumn->addLayout(chipRow);
  // The drop-down's caption stands above it in the velocity window's style, and names it to a screen reader.
  branchLabel_ = paperLabel(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")), theme.labelSmall, ColorToken::fgMuted, {}, controls,
                            QFont::Bold);
  branchLabel_->setObjectName(QStringLiteral("reorder-branch-label"));
  branchLabel_->hide();
  controlsColumn->addSpacing(4);
  controlsColumn->addWidget(branchLabel_);
  branch_ = new QComboBox(controls);
  branch_->setObjectName(QStringLiteral("reorder-branch"));
  branch_->setAccessibleName(trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")));
  branchLabel_->setBuddy(branch_);
  branch_->hide();
  // QComboBox emits activated only when the user chooses, so filling the list in showBranches()
  // doesn't come back here as a new query. The "All branches" entry carries an empty id, which
  // becomes nullopt.
  connect(branch_, &QComboBox::activated, this, [self](int index) {
    if (!self) return;
    const QString id = self->branch_->itemData(index).toString();
    self->setBranch(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
  });
  controlsColumn->addWidget(branch_);
  outer->addWidget(controls);
  auto *divider = new TonePanel(ColorToken::border, std::nullopt, 0, this);
  divider->setFixedHeight(1);
  outer->addWidget(divider);

  body_ = new QStackedWidget(this);
  auto *scroll = new QScrollArea(body_);
  scroll_ = scroll;
  scroll->setObjectName(QStringLiteral("reorder-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  groupsPage_ = new TonePanel(ColorToken::bg, std::nullopt, 0, scroll);
  auto *pageColumn = new QVBoxLayout(groupsPage_);
  pageColumn->setContentsMargins(16, 12, 16, 16);
  pageColumn->setSpacing(12);
  // The cards have a column of their own, inside the one that ends in a stretch, so a card's
  // position in it is the same as its group's index in groups_.
  groupsColumn_ = new QVBoxLayout;
  groupsColumn_->setSpacing(12);
  pageColumn->addLayout(groupsColumn_);
  pageColumn->addStretch(1);
  scroll->setWidget(groupsPage_);
  // The list must be added first: showState() goes back to it with index 0, and maybeMoreCards()
  // takes any other index to mean that a message is showing.
  body_->addWidget(scroll);
  outer->addWidget(body_, 1);
  connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [self] {
    if (self) self->maybeMoreCards();
  });

  // The value passed in is ignored; showBranches() reads the provider itself, so the same code
  // serves the first fill, later changes and a language switch.
  watch(this, container_, branchesListProvider(BranchesQuery{}), [self](const auto &) {
    if (self) self->showBranches();
  });
  // These two calls come after all widgets are made, because they write to the drop-down, the card
  // column and the stacked pages.
  showBranches();
  watchQuery();
  // A language switched while the page is open: its texts turn to it, and the cards tell themselves again with
  // their ticks and quantities, nothing asked of the server again.
  watchLocale(this, [this, header, reload, velocity] {
    const bool now = isBengaliContext(this);
    if (now == bengali_) return;
    bengali_ = now;
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Reorder suggestions"), QStringLiteral("রিঅর্ডার সাজেশন")));
    reload->setToolTip(trEnBn(now, QStringLiteral("Refresh"), QStringLiteral("রিফ্রেশ")));
    velocity->setText(trEnBn(now, QStringLiteral("Velocity window"), QStringLiteral("বিক্রয় গতি উইন্ডো")));
    for (FilterChip *chip : std::as_const(chips_)) chip->setText(daysChipText(chip->property("days").toInt()));
    branch_->setAccessibleName(trEnBn(now, QStringLiteral("Branch"), QStringLiteral("শাখা")));
    branchLabel_->setText(branch_->accessibleName());
    showBranches();
    // The empty and error pages get their texts when they are made, so a message that is showing
    // is built anew. With the list in view there is nothing to rebuild here.
    if (message_) showState();
  });
}

// The number keeps Western digits in both languages: 30 gives "30 days" or "30 দিন".
QString ReorderSuggestionsScreen::daysChipText(int days) const {
  return QString::number(days) + trEnBn(bengali_, QStringLiteral(" days"), QStringLiteral(" দিন"));
}

void ReorderSuggestionsScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("reorder-f5"));
    event->accept();
    return;
  }
  // Other keys go to the base class, which leaves them unaccepted so that a parent widget can
  // still use them.
  QWidget::keyPressEvent(event);
}

// The chips are set before the check for an unchanged window, so a tap on the chip already chosen
// still leaves that one alone selected. Only a real change drops the cards and starts a new query.
void ReorderSuggestionsScreen::setDays(int days) {
  for (FilterChip *chip : chips_) chip->setSelectedChip(chip->objectName() == QStringLiteral("reorder-days-%1").arg(days));
  if (query_.days == days) return;
  query_.days = days;
  watchQuery();
}

// nullopt stands for all branches. Setting the branch already in force returns early and so keeps
// the cards with their ticks.
void ReorderSuggestionsScreen::setBranch(std::optional<QString> branchId) {
  if (query_.branchId == branchId) return;
  query_.branchId = std::move(branchId);
  watchQuery();
}

void ReorderSuggestionsScreen::watchQuery() {
  // A new window or branch starts from the loading state with new cards.
  for (ReorderGroupCard *card : std::as_const(cards_)) {
    // Hidden at once so it leaves the screen now, while the deletion waits for the event loop, in
    // case one of the card's own handlers is still running.
    card->hide();
    card->deleteLater();
  }
  // Emptied before showState() runs: placeCards() reuses cards by supplier, and would otherwise
  // carry ticks and quantities over from the old window or branch.
  cards_.clear();
  groups_.clear();
  cardsWanted_ = kCardsPerStep;
  // The old watch ends before the new one starts, so the page follows one query at a time and late
  // news of the old one doesn't redraw it.
  if (queryWatch_) delete queryWatch_;
  const QPointer<ReorderSuggestionsScreen> self(this);
  queryWatch_ = watch(this, container_, reorderSuggestionsProvider(query_), [self](const auto &) {
    if (self) self->scheduleShow();
  });
  // Shown directly rather than through scheduleShow(), so the old query's content doesn't stay up
  // until the provider reports.
  showState();
}

// Several changes in one turn of the event loop lead to a single redraw: the first sets
// showPending_ and starts the zero timer, and the rest return at once.
void ReorderSuggestionsScreen::scheduleShow() {
  if (showPending_) return;
  showPending_ = true;
  const QPointer<ReorderSuggestionsScreen> self(this);
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    // Cleared before showState(), so a change that arrives while the page is being drawn schedules
    // another pass and isn't lost.
    self->showPending_ = false;
    self->showState();
  });
}

// The query is copied because query_ may change during the wait; the same one is then invalidated
// and awaited. Nothing of the page is touched after the wait, so it may be destroyed meanwhile.
// Failures end here, so callers see a normal completion.
QCoro::Task<void> ReorderSuggestionsScreen::refresh() {
  const ReorderQuery query = query_;
  container_.invalidate(reorderSuggestionsProvider(query));
  try {
    co_await container_.future(reorderSuggestionsProvider(query));
  } catch (...) {
    // The body shows the error.
  }
}

// Gives null for an unknown key and also for a group whose card hasn't been made yet because the
// list wasn't scrolled that far.
ReorderGroupCard *ReorderSuggestionsScreen::card(const QString &key) const { return cards_.value(key, nullptr); }

void ReorderSuggestionsScreen::showBranches() {
  const bool bn = bengali_;
  const AsyncValue<BranchesSnapshot> branches = container_.read(branchesListProvider(BranchesQuery{}));
  // A list that is loading again or has failed counts as not ready even if it still holds an older
  // value. The drop-down and its caption are then hidden, but the branch in query_ stays in force.
  const bool ready = branches.hasValue() && !branches.hasError() && !branches.isLoading();
  branch_->setVisible(ready);
  branchLabel_->setVisible(ready);
  if (!ready) return;
  // Clearing and filling move the current index, so signals are held back until the choice is
  // restored.
  branch_->blockSignals(true);
  branch_->clear();
  // This entry must stay first, since index 0 is what gets selected when query_ has no branch.
  branch_->addItem(trEnBn(bn, QStringLiteral("All branches"), QStringLiteral("সব শাখা")), QString());
  for (const Branch &branch : branches.value().branches) {
    if (!branch.isActive) continue;
    branch_->addItem(branch.name, branch.id);
  }
  const int index = query_.branchId ? branch_->findData(*query_.branchId) : 0;
  branch_->setCurrentIndex(std::max(0, index));
  branch_->blockSignals(false);
}

// Rethrows the stored exception to learn its type, so the pointer must not be null. A
// ReorderFailure brings a code and a kind; anything else leaves error empty and gets the general
// "Could not load suggestions" panel. The caller puts the returned panel into body_.
QWidget *ReorderSuggestionsScreen::errorPanel(const std::exception_ptr &failure) {
  const bool bn = bengali_;
  std::optional<ReorderError> error;
  QString text;
  try {
    std::rethrow_exception(failure);
  } catch (const ReorderFailure &reorder) {
    error = reorder.error();
  } catch (const std::exception &other) {
    text = QString::fromUtf8(other.what());
  } catch (...) {
  }
  const QString onlineOnly = trEnBn(bn, QStringLiteral("This is an online-only feature. Check your connection and try again. Offline POS sync is never blocked."),
                                    QStringLiteral("এটি একটি অনলাইন ফিচার। ইন্টারনেট সংযোগ দেখে আবার চেষ্টা করুন। অফলাইন POS সিঙ্ক বন্ধ হয় না।"));
  const QPointer<ReorderSuggestionsScreen> self(this);
  EmptyState::Setup setup;
  // The lock stays for a refused or expired session; the general failure replaces it below.
  setup.icon = QStringLiteral("lock");
  // A refusal offers no Retry button, whereas the other two cases do. For example, an error of
  // kind unauthorized with another code gives the lock, the danger tone, "Session expired" and
  // Retry.
  if (error && error->code() == QLatin1String("forbidden")) {
    setup.tone = EmptyTone::info;
    setup.title = trEnBn(bn, QStringLiteral("You don't have access to this"), QStringLiteral("এই অংশে প্রবেশাধিকার নেই"));
    setup.message = humanErrorText(ErrorValue(*error), bn);
  } else {
    setup.tone = EmptyTone::danger;
    if (error && error->kind() == ReorderErrorKind::unauthorized) {
      setup.title = trEnBn(bn, QStringLiteral("Session expired"), QStringLiteral("সেশন শেষ হয়েছে"));
    } else {
      setup.icon = QStringLiteral("exclamation-triangle");
      setup.title = trEnBn(bn, QStringLiteral("Could not load suggestions"), QStringLiteral("সাজেশন লোড করা যায়নি"));
    }
    setup.message = onlineOnly;
    setup.actionLabel = trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"));
    setup.action = [self] {
      if (self) fireAndForget(self->refresh(), QStringLiteral("reorder-retry"));
    };
  }
  auto *panel = new EmptyState(setup, body_);
  panel->setObjectName(QStringLiteral("reorder-error"));
  return panel;
}

// Draws the page from the provider's present state. The new message is built first, then the old
// one is taken out, then the right page is brought forward, so it can be called again at any time.
void ReorderSuggestionsScreen::showState() {
  const bool bn = bengali_;
  const AsyncValue<ReorderSuggestions> value = container_.read(reorderSuggestionsProvider(query_));
  QWidget *message = nullptr;
  // A value already there keeps showing during a reload, even if the load before it failed; it
  // gives way to the error only once loading has stopped. Without a value, an error comes before
  // the spinner.
  if (value.hasValue() && !(value.hasError() && !value.isLoading())) {
    const ReorderSuggestions &suggestions = value.value();
    if (suggestions.groups.isEmpty()) {
      EmptyState::Setup setup;
      setup.icon = QStringLiteral("check2-circle");
      setup.tone = EmptyTone::success;
      setup.title = trEnBn(bn, QStringLiteral("Stock looks healthy"), QStringLiteral("সব স্টক ঠিক আছে"));
      setup.message = trEnBn(bn, QStringLiteral("No products are below their reorder level for this window."),
                             QStringLiteral("এই উইন্ডোতে কোনো পণ্য রিঅর্ডার লেভেলের নিচে নেই।"));
      message = new EmptyState(setup, body_);
      message->setObjectName(QStringLiteral("reorder-empty"));
    }
    groups_ = suggestions.groups;
    // Also called for an empty answer: with 0 groups the count is 0, so the cards left from the
    // answer before are removed.
    placeCards(true);
    const QPointer<ReorderSuggestionsScreen> self(this);
    // Left to the next turn of the event loop because maybeMoreCards() needs the new cards laid
    // out and page 0 in front, which happens only at the end of this method.
    QTimer::singleShot(0, this, [self] {
      if (self) self->maybeMoreCards();
    });
  } else if (value.hasError()) {
    // The cards stay in place behind the error, so a later successful reload finds them again with
    // their ticks.
    message = errorPanel(value.error());
  } else {
    message = new QWidget(body_);
    message->setObjectName(QStringLiteral("reorder-loading"));
    auto *box = new QVBoxLayout(message);
    box->setContentsMargins(0, 160, 0, 0);
    box->addWidget(new ButtonSpinner(28, ColorToken::accent, message), 0, Qt::AlignHCenter | Qt::AlignTop);
    box->addStretch(1);
  }
  if (message_) {
    // QStackedWidget doesn't delete a page it gives up and leaves it as a child, so it is hidden
    // and deleted here; otherwise each redraw would leave one more behind.
    body_->removeWidget(message_);
    message_->hide();
    message_->deleteLater();
    message_ = nullptr;
  }
  if (message) {
    message_ = message;
    body_->addWidget(message);
    body_->setCurrentWidget(message);
  } else {
    body_->setCurrentIndex(0);
  }
}

void ReorderSuggestionsScreen::placeCards(bool refreshed) {
  // Cards are kept by supplier: the same supplier keeps its ticks and quantities.
  QHash<QString, ReorderGroupCard *> kept;
  const QPointer<ReorderSuggestionsScreen> self(this);
  // A reload never shrinks the list below what was already made, unless there are fewer groups.
  // With 5 groups, cardsWanted_ 1 and 3 cards made, the count is min(5, max(1, 3)) = 3; with 2
  // groups it is 2.
  const int count = std::min<int>(int(groups_.size()), std::max(cardsWanted_, int(cards_.size())));
  for (int i = 0; i < count; ++i) {
    const ReorderGroup &group = groups_[i];
    const QString key = reorderGroupKey(group);
    // take() removes the card from cards_, so what is left there after the loop belongs to none of
    // the groups placed.
    ReorderGroupCard *card = cards_.take(key);
    if (card) {
      // When only more cards are wanted, the groups are unchanged and existing cards are left
      // alone.
      if (refreshed) card->setGroup(group);
    } else {
      card = new ReorderGroupCard(group, [self](ReorderGroupCard *from, QList<DraftPoLine> lines) -> QCoro::Task<void> {
        if (self) co_await self->createDraft(from, std::move(lines));
      }, groupsPage_);
    }
    // Positions below i already hold the cards placed in this pass, so a kept card moves into its
    // place in server order and those to be removed end up behind.
    groupsColumn_->insertWidget(i, card);
    card->show();
    kept.insert(key, card);
  }
  for (ReorderGroupCard *gone : std::as_const(cards_)) {
    gone->hide();
    gone->deleteLater();
  }
  cards_ = kept;
}

// Makes the next kCardsPerStep cards if the list is in front, groups are left and too little
// remains below the visible part. Runs after each scroll and after each new answer.
void ReorderSuggestionsScreen::maybeMoreCards() {
  if (cards_.size() >= groups_.size() || body_->currentIndex() != 0) return;
  // More cards once less than a screen of them is left below what shows.
  const int viewport = scroll_->viewport()->height();
  // With a page 1500 high, scrolled by 200 in a viewport of 600, 700 remain and nothing is added;
  // scrolled by 300, 600 remain, which isn't more than a screen, so cards are added.
  const int below = groupsPage_->sizeHint().height() - scroll_->verticalScrollBar()->value() - viewport;
  if (below > viewport) return;
  cardsWanted_ = int(cards_.size()) + kCardsPerStep;
  placeCards(false);
  const QPointer<ReorderSuggestionsScreen> self(this);
  // Goes round again after the new cards are laid out, so a tall window fills up without the user
  // having to scroll.
  QTimer::singleShot(0, this, [self] {
    if (self) self->maybeMoreCards();
  });
}

// Turns one card's lines into a draft order. All conditions are checked before the card is marked
// busy, so an early return leaves nothing to undo. A missing supplier or no lines end it silently;
// a missing branch or client is told to the user.
QCoro::Task<void> ReorderSuggestionsScreen::createDraft(ReorderGroupCard *card, QList<DraftPoLine> lines) {
  const bool bn = bengali_;
  // A reload or a new query can remove the card during the wait, so it is reached only through
  // this pointer afterwards.
  const QPointer<ReorderGroupCard> target(card);
  if (!card->group().supplierId) co_return;
  // A draft is made for one branch, so the "All branches" view is enough to look at suggestions
  // but not to order.
  if (!query_.branchId || query_.branchId->isEmpty()) {
    showGrnSnack(this, trEnBn(bn, QStringLiteral("Pick a branch to create a draft PO"), QStringLiteral("খসড়া PO তৈরি করতে একটি শাখা নির্বাচন করুন")));
    co_return;
  }
  if (lines.isEmpty()) co_return;
  const std::shared_ptr<ReorderClient> client = container_.read(reorderClientProvider);
  if (!client) {
    showGrnSnack(this, trEnBn(bn, QStringLiteral("No active workspace"), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই")));
    co_return;
  }
  QPointer<ReorderSuggestionsScreen> self(this);
  card->setBusy(true);
  // Copied out of the card, which may be gone before the call ends.
  const QString supplier = *card->group().supplierId;
  const ReorderResult<DraftPoResult> created = co_await client->createDraftPo(supplier, *query_.branchId, lines);
  // Must come before any use of a member, since the page may have been closed during the wait.
  if (!self) co_return;
  // Released before the result is looked at, so the card is usable again after a failure as well
  // as a success.
  if (target) target->setBusy(false);
  if (created.isErr()) {
    showGrnSnack(this, humanErrorText(ErrorValue(created.error()), bn));
    co_return;
  }
  showGrnSnack(this, trEnBn(bn, QStringLiteral("Draft PO created: "), QStringLiteral("খসড়া PO তৈরি হয়েছে: ")) + created.value().poNo);
  // Not awaited, so opening the new order doesn't depend on the reload.
  fireAndForget(refresh(), QStringLiteral("reorder-after-draft"));
  // Without an id there is no order page to open; the user stays here with the message that names
  // the order number.
  if (!created.value().id.isEmpty()) pushLater(router_, QStringLiteral("/home/purchasing/orders/") + created.value().id);
}

}  // namespace tavro
