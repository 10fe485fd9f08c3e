/*
 * Shows the workspace's staff as cards under status tabs, role chips and a search field, and leads
 * on to a member or a new invitation. A tapped tab or chip, or a changed search, ends in
 * followList(), which watches the list provider for the current filter; its answers reach
 * showList(), which fills the one scroll area with placeholders, cards, an empty block or an
 * error. The last answer stays in shown_, so a new language or late role names redraw it without a
 * request. buildFrame() has to run before the content column or the search field is used.
 */
#include "tavrolinde_mobile/src/screens/users/users_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/permission_denied_view.h"
#include "tavrolinde_mobile/src/widgets/status_banners.h"
#include "tavrolinde_mobile/src/screens/users/invite/invite_status.h"
#include "tavrolinde_mobile/src/screens/users/staff_widgets_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/reload_future.h"
#include "tavrolinde_mobile/src/state/roles.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/tabbed_list_page.h"
#include "tavrolinde_mobile/src/widgets/help_action.h"
#include "tavrolinde_mobile/src/widgets/kept_cards.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/page_foot_button.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace tavro {

namespace users_screen_detail {

// Makes the status tabs and the role chips alike. The constructor passes an empty text, which
// retranslate() fills in; the key becomes the object name and so stays the same in either
// language.
QPushButton *usersChip(const QString &text, const QString &key, const char *variant, QWidget *parent) {
  auto *chip = new QPushButton(text, parent);
  chip->setObjectName(key);
  // A checkable button flips its own checked state on a click before clicked() is emitted. That is
  // why refreshChips() sets the look of the whole group from the chosen value, even when the
  // chosen one was tapped again.
  chip->setCheckable(true);
  chip->setProperty("variant", QString::fromLatin1(variant));
  chip->setCursor(Qt::PointingHandCursor);
  chip->setMinimumHeight(34);
  return chip;
}

// Six standing placeholder cards: a square, two text lines and a pill.
QWidget *usersLoadingCards(QWidget *parent) {
  auto *holder = new QWidget(parent);
  holder->setObjectName(QStringLiteral("users-loading"));
  auto *column = new QVBoxLayout(holder);
  // No margins here: showList() wraps these cards in a column that brings its own 16 px at the
  // sides.
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  for (int i = 0; i < 6; ++i) {
    auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, holder);
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(new Skeleton(44, 44, 10, card));
    auto *lines = new QVBoxLayout;
    lines->setSpacing(8);
    lines->addWidget(new Skeleton(160, 14, 4, card));
    lines->addWidget(new Skeleton(120, 12, 4, card));
    row->addLayout(lines);
    row->addStretch(1);
    row->addWidget(new Skeleton(64, 20, 10, card));
    column->addWidget(card);
  }
  return holder;
}


}  // namespace users_screen_detail

namespace usd = users_screen_detail;

namespace {

QString usersStatusTabText(UserStatus status, bool bn) {
  switch (status) {
    case UserStatus::active: return trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়"));
    case UserStatus::suspended: return trEnBn(bn, QStringLiteral("Suspended"), QStringLiteral("স্থগিত"));
    case UserStatus::archived: return trEnBn(bn, QStringLiteral("Archived"), QStringLiteral("আর্কাইভড"));
  }
  // Reached only by a value outside the three cases, which then gets an empty text.
  return QString();
}

}  // namespace

UsersScreen::UsersScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : TabbedListPage(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("users-screen"));

  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("users-mock-pill"));
  // Hidden until showList() gets a loaded answer marked as mock. The pill is made before
  // buildFrame() because the frame takes it as one of its actions.
  mockPill_->setVisible(false);
  TabbedListPage::Frame frame;
  frame.actions = {new HelpAction(QStringLiteral("staff"), this), mockPill_};
  // Hiding the search brings back the whole list of the tab and chip.
  frame.search = ListSearchSetup{QStringLiteral("users-search"), QMargins(16, 10, 16, 4)};
  // The frame is moved away here, so nothing reads it afterwards; the content widget and its
  // column are fetched only after this call.
  buildFrame(std::move(frame));
  QWidget *content = this->content();
  QVBoxLayout *column = contentColumn();

  auto *tabs = new QWidget(content);
  auto *tabRow = new QHBoxLayout(tabs);
  tabRow->setContentsMargins(16, 10, 16, 4);
  tabRow->setSpacing(8);
  for (const UserStatus status : {UserStatus::active, UserStatus::suspended, UserStatus::archived}) {
    QPushButton *tab = usd::usersChip(QString(), QStringLiteral("users-status-") + wireName(status), "outlined", tabs);
    // The status rides on the tab as an int, so retranslate() and refreshChips() can tell the tabs
    // apart without relying on their order.
    tab->setProperty("status", int(status));
    tabRow->addWidget(tab, 1);
    statusTabs_ << tab;
    connect(tab, &QPushButton::clicked, this, [this, status] { chooseStatus(status); });
  }
  column->addWidget(tabs);

  auto *chipScroll = new QScrollArea(content);
  chipScroll->setObjectName(QStringLiteral("users-role-chips"));
  chipScroll->setFrameShape(QFrame::NoFrame);
  chipScroll->setWidgetResizable(true);
  chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *chips = new TonePanel(ColorToken::bg, std::nullopt, 0, chipScroll);
  auto *chipRow = new QHBoxLayout(chips);
  chipRow->setContentsMargins(16, 6, 16, 6);
  chipRow->setSpacing(8);
  // The leading nullopt is the "All" choice, which sets no role in the filter. The provider is
  // read once rather than watched, so the row keeps the roles it was built with.
  QList<std::optional<UserRole>> choices{std::nullopt};
  for (const UserRole role : staffRoles(!container_.read(isNonViraroziProvider))) choices << role;
  for (const std::optional<UserRole> &role : choices) {
    const QString key = role ? staffRoleLabel(*role) : QStringLiteral("All");
    QPushButton *chip = usd::usersChip(QString(), QStringLiteral("users-role-chip-") + key, "outlined", chips);
    // -1 stands for "All", since a property holding an int has no empty state. retranslate() and
    // refreshChips() both rely on this value, so the three places have to change together.
    chip->setProperty("role", role ? int(*role) : -1);
    chipRow->addWidget(chip);
    roleChips_ << chip;
    connect(chip, &QPushButton::clicked, this, [this, role] { chooseRole(role); });
  }
  chipRow->addStretch(1);
  chipScroll->setWidget(chips);
  // Gives the tabs and chips their first texts, and has to come before the next line measures
  // them. The Invite button does not exist yet, which is why retranslate() tests invite_ for null.
  retranslate(isBengaliContext(this));
  // With chips at their minimum height of 34 the row's hint is 6 + 34 + 6 = 46, so the strip
  // becomes 50 high. Without a fixed height the scroll area would compete with the list below for
  // vertical room.
  chipScroll->setFixedHeight(chips->sizeHint().height() + 4);
  column->addWidget(chipScroll);

  body_ = new QScrollArea(content);
  body_->setObjectName(QStringLiteral("users-body"));
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  column->addWidget(body_, 1);

  invite_ = addFootButton(QStringLiteral("users-invite-fab"), QStringLiteral("person-plus"));
  invite_->setText(trEnBn(this, QStringLiteral("Invite"), QStringLiteral("আমন্ত্রণ")));
  connect(invite_, &QPushButton::clicked, this, [this] { push(QStringLiteral("/home/users/new")); });

  // Marks the starting choice, the active status and no role, before anyone has tapped.
  refreshChips();
  // The custom roles' names come with the roles list, which may answer after the staff.
  watch(this, container_, customRoleNamesProvider, [this](const QMap<QString, QString> &names) {
    // The same names again need no redraw. If no answer has come yet, the names are only stored,
    // and showCards() finds them when it runs.
    if (names == roleNames_) return;
    roleNames_ = names;
    if (shown_) showList(*shown_);
  });
  // Comes last because showList() needs body_ and mockPill_, should an answer be at hand at once.
  followList();
}

// A language switched while the list is open: its texts and cards turn to it, with the search as typed and the
// tab and chip chosen, nothing asked of the server again.
void UsersScreen::languageChanged() {
  retranslate(bengali());
  // shown_ is empty until the first answer, and then there is nothing to redraw.
  if (shown_) showList(*shown_);
}

// Nothing waits for the reload here: its result comes back through the watch that followList() set
// up.
void UsersScreen::refreshList() { fireAndForget(refresh(), QStringLiteral("users-refresh")); }

// Sets the texts that outlive a single answer. Those inside the body are made in showList() and
// the methods it calls, so a language switch needs both.
void UsersScreen::retranslate(bool bn) {
  setTitle(trEnBn(bn, QStringLiteral("Users"), QStringLiteral("ব্যবহারকারী")));
  search()->setTexts(trEnBn(bn, QStringLiteral("Search by name, email, phone"), QStringLiteral("নাম, ইমেইল বা ফোন দিয়ে খুঁজুন")),
                     trEnBn(bn, QStringLiteral("Clear search"), QStringLiteral("খোঁজা মুছুন")));
  for (QPushButton *tab : statusTabs_) tab->setText(usersStatusTabText(UserStatus(tab->property("status").toInt()), bn));
  for (QPushButton *chip : roleChips_) {
    const int role = chip->property("role").toInt();
    chip->setText(role < 0 ? trEnBn(bn, QStringLiteral("All"), QStringLiteral("সব")) : staffRoleLabel(UserRole(role), bn));
  }
  if (invite_) invite_->setText(trEnBn(bn, QStringLiteral("Invite"), QStringLiteral("আমন্ত্রণ")));
}

// The text is not passed on: activeFilter() reads it from the search field when followList() asks.
void UsersScreen::searchChanged() { followList(); }

// status_ has to change first, because refreshChips() and followList() both read it, the latter
// through activeFilter().
void UsersScreen::chooseStatus(UserStatus status) {
  status_ = status;
  refreshChips();
  followList();
}

// An empty role is a choice of its own, "All", and not a missing argument.
void UsersScreen::chooseRole(std::optional<UserRole> role) {
  role_ = role;
  refreshChips();
  followList();
}

// Derives the look of both groups from status_ and role_, so exactly the chosen value is marked
// whatever the click did to the button. With no role chosen the comparison is against -1, which
// only the "All" chip carries.
void UsersScreen::refreshChips() {
  for (QPushButton *tab : statusTabs_) setStaffChoiceLook(tab, tab->property("status").toInt() == int(status_));
  for (QPushButton *chip : roleChips_) setStaffChoiceLook(chip, chip->property("role").toInt() == (role_ ? int(*role_) : -1));
}

void UsersScreen::followList() {
  // The watch of the list shown before goes first, so that its load is dropped once nothing follows it.
  // The same filter again (the chosen chip tapped once more) keeps the list as it is.
  const UsersFilter filter = activeFilter();
  // Both tests count: on the first call there is no watch yet, so the list has to be followed
  // whatever the filter is.
  if (listWatch_ && followed_ == filter) return;
  followed_ = filter;
  delete listWatch_;
  // The new watch belongs to the screen and is kept in listWatch_ so that the next change of
  // filter can end it.
  listWatch_ = watch(this, container_, usersListProvider(filter), [this](const AsyncValue<UsersSnapshot> &value) { showList(value); });
}

// Turns one state of the list into what the body shows. It runs for each answer, and again with
// the stored one after a language switch or a change of role names, so it has to give the same
// result when repeated.
void UsersScreen::showList(const AsyncValue<UsersSnapshot> &value) {
  shown_ = value;
  const bool bn = isBengaliContext(this);
  // An error that is being loaded again counts as neither failed nor loaded, so a retry shows the
  // placeholders. A value being reloaded without an error still counts as loaded, so its cards
  // stay in view. A value kept beside a settled error counts as failed, and the error is shown.
  const bool failed = value.hasError() && !value.isLoading();
  const bool loaded = value.hasValue() && !value.hasError();
  mockPill_->setVisible(loaded && value.value().isMock);
  if (!failed && !loaded) {
    // The placeholder cards are made once and shown again for each load (each typed letter starts one).
    if (!loading_) {
      loading_ = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
      loading_->setObjectName(QStringLiteral("users-body-loading"));
      auto *column = new QVBoxLayout(loading_);
      column->setContentsMargins(16, 12, 16, 24);
      column->addWidget(PageBody::content(usd::usersLoadingCards(loading_), loading_));
      column->addStretch(1);
    }
    // Returning here leaves shownHolder_ and its cards untouched, so the next answer can still
    // keep those that match.
    setBody(loading_);
    return;
  }
  if (!shownHolder_) {
    // Made once: the cards of one answer stay for the next to keep (each typed letter brings one).
    shownHolder_ = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
    shownHolder_->setObjectName(QStringLiteral("users-body-shown"));
    auto *column = new QVBoxLayout(shownHolder_);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(8);
    refusedBox_ = new QWidget(shownHolder_);
    refusedBox_->setObjectName(QStringLiteral("users-refused-invites"));
    auto *refusedColumn = new QVBoxLayout(refusedBox_);
    refusedColumn->setContentsMargins(0, 0, 0, 0);
    refusedColumn->setSpacing(8);
    column->addWidget(PageBody::content(refusedBox_, shownHolder_));
    cards_ = new QWidget(shownHolder_);
    cards_->setObjectName(QStringLiteral("users-list"));
    auto *cardColumn = new QVBoxLayout(cards_);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    cardColumn->setSpacing(8);
    // The page wrapper is kept beside cards_ because it is the wrapper that is hidden and shown
    // with the list.
    cardsPage_ = PageBody::content(cards_, shownHolder_);
    column->addWidget(cardsPage_);
    // Room under the last card, so that the Invite button does not cover it.
    cardsRoom_ = new QWidget(shownHolder_);
    cardsRoom_->setFixedHeight(72);
    column->addWidget(cardsRoom_);
    column->addStretch(1);
  }
  if (stateView_) {
    // Hidden at once, since deleteLater() only acts when control is back in the event loop. The
    // delay also keeps the block alive if this runs from within a click on its own Retry button.
    stateView_->hide();
    stateView_->deleteLater();
    stateView_ = nullptr;
  }
  // An answer without users may still carry refused invitations, so they are shown before the list
  // is looked at. On a failure the empty list clears the strips of the answer before.
  showRefused(loaded ? value.value().refusedInvites : QList<RefusedInvite>{}, bn);
  const bool listed = loaded && !value.value().users.isEmpty();
  if (listed) {
    showCards(value.value().users, bn);
    cardsPage_->show();
    cardsRoom_->show();
    setBody(shownHolder_);
    return;
  }
  cardsPage_->hide();
  cardsRoom_->hide();
  // Half the window's height, but at least 240: a window 900 high gives 450, one 400 high gives
  // 240 rather than 200.
  const int panelHeight = std::max(240, window()->height() / 2);
  QWidget *content = nullptr;
  if (failed) {
    // A missing permission gets a view that names it and offers no retry from here; other errors
    // get their text and a Retry button.
    const ErrorValue error = staffErrorValue(value.error());
    if (const std::optional<QString> permission = deniedPermissionOf(error)) {
      QWidget *denied = makePermissionDeniedView(container_, router_, *permission,
                                                 trEnBn(bn, QStringLiteral("Staff"), QStringLiteral("কর্মী")), shownHolder_);
      denied->setObjectName(QStringLiteral("users-permission-denied"));
      content = denied;
    } else {
      // The retry outlives this call, so it holds a guarded pointer and does nothing once the
      // screen is gone.
      const QPointer<UsersScreen> self(this);
      EmptyState *empty = loadFailedBlock(QStringLiteral("users-error"), bn,
                                          {trEnBn(bn, QStringLiteral("Could not load users"), QStringLiteral("কর্মী তালিকা লোড হয়নি")),
                                           humanErrorText(error, bn),
                                           [self] {
                                             if (self) fireAndForget(self->refresh(), QStringLiteral("users-refresh"));
                                           },
                                           trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                          shownHolder_);
      empty->setMinimumHeight(panelHeight);
      content = empty;
    }
  } else {
    EmptyState::Setup setup;
    // Only the search decides which of the two: a tab or chip without anyone still reads "No users yet".
    if (!searchQuery().isEmpty()) {
      setup.icon = QStringLiteral("search");
      setup.title = trEnBn(bn, QStringLiteral("No users match"), QStringLiteral("কোনো ব্যবহারকারী মেলেনি"));
      setup.message = trEnBn(bn, QStringLiteral("Try a different search or filter."), QStringLiteral("অন্যভাবে খুঁজুন বা ফিল্টার বদলান।"));
    } else {
      setup.icon = QStringLiteral("people");
      setup.title = trEnBn(bn, QStringLiteral("No users yet"), QStringLiteral("এখনো কোনো ব্যবহারকারী নেই"));
      setup.message = trEnBn(bn, QStringLiteral("Invite a teammate to get started."), QStringLiteral("শুরু করতে একজন সহকর্মীকে আমন্ত্রণ জানান।"));
    }
    auto *empty = new EmptyState(setup, shownHolder_);
    empty->setObjectName(QStringLiteral("users-empty"));
    empty->setMinimumHeight(panelHeight);
    content = empty;
  }
  // Remembered so that the next answer can remove it; the guarded pointer turns null by itself
  // when the block is deleted.
  stateView_ = PageBody::content(content, shownHolder_);
  // Under the refused invitations, above the room kept for the Invite button.
  static_cast<QVBoxLayout *>(shownHolder_->layout())->insertWidget(1, stateView_);
  setBody(shownHolder_);
}

// Rebuilds the strips from nothing for each answer, unlike the cards, which are kept where they
// match. refusedBox_ has to exist, so showList() calls this only after making shownHolder_.
void UsersScreen::showRefused(const QList<RefusedInvite> &refused, bool bn) {
  auto *column = static_cast<QVBoxLayout *>(refusedBox_->layout());
  // Taking an item out of the layout leaves its widget alive under refusedBox_, so the strip and
  // the layout item are disposed of separately.
  while (QLayoutItem *item = column->takeAt(0)) {
    if (QWidget *strip = item->widget()) {
      strip->hide();
      strip->deleteLater();
    }
    delete item;
  }
  for (const RefusedInvite &invite : refused) {
    auto *strip = new BannerStrip(QStringLiteral("users-refused-") + invite.user.id, ColorToken::dangerSubtle, ColorToken::dangerStrong,
                                  refusedBox_);
    // A reason with a known text is shown in words; for an unknown one the fallback quotes the
    // reason itself, so the staff still see what the server answered.
    const QString reason = textForKey(invite.reason, bn)
                               .value_or(trEnBn(bn, QStringLiteral("The server refused it (%1)."), QStringLiteral("সার্ভার গ্রহণ করেনি (%1)।"))
                                             .arg(invite.reason));
    // The e-mail is added in brackets only when it tells more than the name: with no e-mail, or
    // one equal to the display name, the name stands alone.
    const QString who = invite.user.email.isEmpty() || invite.user.email == invite.user.displayName()
                            ? invite.user.displayName()
                            : invite.user.displayName() + QStringLiteral(" (") + invite.user.email + QLatin1Char(')');
    strip->setContent(QStringLiteral("x-circle"),
                      trEnBn(bn, QStringLiteral("Invitation refused — nobody was invited: "), QStringLiteral("আমন্ত্রণ গ্রহণ হয়নি — কাউকে আমন্ত্রণ পাঠানো হয়নি: ")) +
                          who + (bn ? QStringLiteral("। ") : QStringLiteral(". ")) + reason);
    column->addWidget(strip);
  }
  // With nothing refused the box is hidden, so it takes up no room above the list.
  refusedBox_->setVisible(!refused.isEmpty());
}

void UsersScreen::showCards(const QList<User> &users, bool bn) {
  // One reading of the clock serves the whole pass, so the cards are compared and built against
  // the same moment.
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  const QPointer<UsersScreen> self(this);
  // Looks up the name of a member's custom role. A role id whose name has not arrived gives
  // nullopt, and the watch on the role names redraws the list once it does.
  const auto customOf = [this](const User &user) {
    std::optional<QString> custom;
    if (user.roleId) {
      if (const auto found = roleNames_.constFind(*user.roleId); found != roleNames_.constEnd()) custom = found.value();
    }
    return custom;
  };
  // A card is matched by its key, which carries the user's id, and kept while showsSame() holds.
  // The language is part of that test, so a switch replaces cards although the users are
  // unchanged.
  keepCards<StaffCard>(
      cards_, users, [](const User &user) { return QStringLiteral("users-card-") + user.id; },
      [&](const StaffCard &card, const User &user) { return card.showsSame(user, customOf(user), now, bn); },
      [&](const User &user) {
        // The id is copied into the closure, since the list of users belongs to the answer and may
        // be gone when the card is tapped.
        const auto open = [self, id = user.id] {
          if (self) self->push(staffLocation(id));
        };
        return new StaffCard(user, customOf(user), now, bn, open, cards_);
      });
  cards_->show();
}

void UsersScreen::setBody(QWidget *body) {
  // The body already in place is left alone, so a new answer does not take the list out and put it
  // back.
  if (body_->widget() == body) return;
  // QScrollArea deletes its current widget when given another, so the old one has to be taken out
  // first if it is to be used again.
  QWidget *old = body_->takeWidget();
  if (old && (old == loading_ || old == shownHolder_)) {
    // Taken out of the scroll area it has no parent: the screen keeps it, hidden, for the next answer.
    old->setParent(this);
    old->hide();
  } else if (old) {
    old->deleteLater();
  }
  body_->setWidget(body);
}

QCoro::Task<void> UsersScreen::refresh() {
  // The filter is read when the reload is asked for. It is the key followList() watches, so the
  // reloaded answer goes to the list on screen.
  const UsersFilter filter = activeFilter();
  return reloadFuture(container_, usersListProvider(filter));
}

void UsersScreen::push(const QString &location) { pushLater(router_, location); }

}  // namespace tavro
