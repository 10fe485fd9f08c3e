/*
 * Shows one support ticket as a scrolling thread, with a reply box below it and edit and status
 * actions in the header. The watched ticket provider drives the page: show puts up a spinner, an
 * error with a retry, or hands a loaded ticket to showTicket, which rebuilds the thread and keeps
 * a copy in ticket_. Replies, status changes and edits go through the support actions controller
 * and, on success, reload the provider, so the thread changes through the watch and not by local
 * editing. The flags sending_ and changingStatus_ hold back a second request while one is under
 * way.
 */
#include "tavrolinde_mobile/src/screens/support/support_ticket_detail_screen.h"
#include "tavrolinde_mobile/src/screens/support/support_ticket_detail_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/screens/support/support_status_p.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/reload_future.h"
#include "tavrolinde_mobile/src/state/support.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/list_state_blocks.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

// The statuses a ticket can be moved to from `status`, in menu order. A pending ticket offers
// "resolved" and "closed" but not "open"; an unknown status gives an empty list, which hides the
// status menu.
QStringList supportStatusTransitions(const QString &status) {
  if (status == QLatin1String("open") || status == QLatin1String("pending")) return {QStringLiteral("resolved"), QStringLiteral("closed")};
  if (status == QLatin1String("resolved")) return {QStringLiteral("open"), QStringLiteral("closed")};
  if (status == QLatin1String("closed")) return {QStringLiteral("open")};
  return {};
}

// Names the action, not the resulting state: the target "open" reads "Reopen ticket". An unknown
// target is returned unchanged.
QString supportStatusActionLabel(bool bengali, const QString &target) {
  if (target == QLatin1String("resolved")) return trEnBn(bengali, QStringLiteral("Resolve"), QStringLiteral("সমাধান হয়েছে"));
  if (target == QLatin1String("closed")) return trEnBn(bengali, QStringLiteral("Close ticket"), QStringLiteral("টিকিট বন্ধ করুন"));
  if (target == QLatin1String("open")) return trEnBn(bengali, QStringLiteral("Reopen ticket"), QStringLiteral("টিকিট পুনরায় খুলুন"));
  return target;
}

bool supportRoleManagesTickets(const std::optional<QString> &role) {
  // Without a role the actions show; the server decides.
  if (!role || role->isEmpty()) return true;
  // The comparison is exact, so any other non-empty role hides both header buttons.
  return *role == QLatin1String("owner") || *role == QLatin1String("admin") || *role == QLatin1String("pharmacist");
}

namespace {

QString supportForbiddenText(bool bn) {
  return trEnBn(bn, QStringLiteral("Your role can't change this ticket's status."),
                QStringLiteral("আপনার ভূমিকা এই টিকিটের অবস্থা পরিবর্তন করতে পারে না।"));
}

QToolButton *supportBarButton(const QString &key, const QString &icon, const QString &tip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(key);
  button->setIcon(themedIcon(icon, ColorToken::fg, parent));
  button->setToolTip(tip);
  // The button shows only an icon, so screen readers get their name from the tip.
  button->setAccessibleName(tip);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

// Builds the lasting widgets once; later updates replace only the contents of body_ and the menu's
// entries. The watches come after the widgets because their callbacks use body_, the composer and
// both header buttons.
SupportTicketDetailScreen::SupportTicketDetailScreen(ProviderContainer &container, Router *router, QString ticketId, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), ticketId_(std::move(ticketId)) {
  setObjectName(QStringLiteral("support-ticket-detail-screen"));
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  edit_ = supportBarButton(QStringLiteral("support-edit"), QStringLiteral("pencil"), trEnBn(bn, QStringLiteral("Edit ticket"), QStringLiteral("টিকিট সম্পাদনা")), this);
  connect(edit_, &QToolButton::clicked, this, [this] {
    // Passes a copy of the ticket, and does nothing before one is loaded or during a status
    // change.
    if (ticket_ && !changingStatus_) fireAndForget(openEdit(*ticket_), QStringLiteral("support-ticket-edit"));
  });
  statusMenu_ = supportBarButton(QStringLiteral("support-status-menu"), QStringLiteral("three-dots-vertical"),
                                 trEnBn(bn, QStringLiteral("Change status"), QStringLiteral("অবস্থা পরিবর্তন")), this);
  statusMenu_->setPopupMode(QToolButton::InstantPopup);
  // The button owns this one menu for its whole life; refreshActions empties and refills it.
  statusMenu_->setMenu(new QMenu(statusMenu_));
  // Both actions stay hidden until refreshActions finds a loaded ticket and a role that may use
  // them.
  edit_->setVisible(false);
  statusMenu_->setVisible(false);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("Support"), QStringLiteral("সহায়তা")), QString(), {edit_, statusMenu_},
                                        settingsBackButton(router_, QStringLiteral("support-detail-back"), this), this);
  outer->addWidget(header);

  body_ = new QScrollArea(this);
  body_->setObjectName(QStringLiteral("support-thread"));
  body_->setWidgetResizable(true);
  body_->setFrameShape(QFrame::NoFrame);
  body_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  outer->addWidget(body_, 1);

  composer_ = new TonePanel(ColorToken::surface, ColorToken::border, 0, this);
  composer_->setObjectName(QStringLiteral("support-reply-composer"));
  auto *composerRow = new QHBoxLayout(composer_);
  composerRow->setContentsMargins(12, 10, 12, 12);
  composerRow->setSpacing(8);
  reply_ = new QPlainTextEdit(composer_);
  reply_->setObjectName(QStringLiteral("support-reply-body"));
  reply_->setPlaceholderText(trEnBn(bn, QStringLiteral("Write a reply…"), QStringLiteral("একটি উত্তর লিখুন…")));
  // Tab moves on to the send button instead of typing a tab into the reply.
  reply_->setTabChangesFocus(true);
  const int line = QFontMetrics(reply_->font()).lineSpacing();
  // Room for two lines plus 18 pixels for the frame and margins: a line spacing of 16 gives 16 * 2
  // + 18 = 50.
  reply_->setFixedHeight(line * 2 + 18);
  composerRow->addWidget(reply_, 1);
  send_ = new QPushButton(composer_);
  send_->setObjectName(QStringLiteral("support-reply-send"));
  send_->setProperty("variant", QStringLiteral("filled"));
  send_->setMinimumHeight(44);
  send_->setMinimumWidth(84);
  send_->setCursor(Qt::PointingHandCursor);
  // The button has no text of its own; a label and a spinner share its inner layout, and
  // refreshComposer shows one of them at a time.
  auto *sendRow = new QHBoxLayout(send_);
  sendRow->setContentsMargins(12, 0, 12, 0);
  sendLabel_ = new QLabel(trEnBn(bn, QStringLiteral("Send"), QStringLiteral("পাঠান")), send_);
  sendLabel_->setAlignment(Qt::AlignCenter);
  sendLabel_->setFont(kitFont(kitTextTheme().labelLarge, 600));
  // Without this the label would take the clicks that land on it instead of the button.
  sendLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
  bindTextColor(sendLabel_, ColorToken::accentFg);
  sendSpinner_ = new ButtonSpinner(18, std::nullopt, send_);
  sendSpinner_->setVisible(false);
  sendRow->addWidget(sendLabel_, 1);
  sendRow->addWidget(sendSpinner_, 0, Qt::AlignCenter);
  // The button's own text is empty, so its accessible name is copied from the label.
  send_->setAccessibleName(sendLabel_->text());
  composerRow->addWidget(send_, 0, Qt::AlignBottom);
  composer_->setVisible(false);
  outer->addWidget(composer_);
  connect(reply_, &QPlainTextEdit::textChanged, this, [this] { refreshComposer(); });
  connect(send_, &QPushButton::clicked, this, [this] { fireAndForget(sendReply(), QStringLiteral("support-reply")); });

  watch(this, container_, supportTicketProvider(ticketId_), [this](const AsyncValue<SupportTicketDetail> &value) { show(value); });
  // A change of user can change the role, which affects only the header actions, so the thread is
  // not rebuilt.
  watch(this, container_, currentUserProvider, [this](const std::optional<AuthUser> &) { refreshActions(); });
  // The brand name stands above desk messages that carry no author label, so an open thread is
  // rebuilt when it changes.
  watch(this, container_, brandNameProvider, [this](const QString &) {
    if (ticket_) showTicket(*ticket_);
  });
  // The reply starts empty, so this leaves the send button disabled and the spinner hidden.
  refreshComposer();
  // A language switched while the ticket is open: the thread is shown again in it with a reply as typed,
  // nothing asked of the server again.
  watchLocale(this, [this, header] {
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("Support"), QStringLiteral("সহায়তা")));
    edit_->setToolTip(trEnBn(now, QStringLiteral("Edit ticket"), QStringLiteral("টিকিট সম্পাদনা")));
    edit_->setAccessibleName(edit_->toolTip());
    statusMenu_->setToolTip(trEnBn(now, QStringLiteral("Change status"), QStringLiteral("অবস্থা পরিবর্তন")));
    statusMenu_->setAccessibleName(statusMenu_->toolTip());
    reply_->setPlaceholderText(trEnBn(now, QStringLiteral("Write a reply…"), QStringLiteral("একটি উত্তর লিখুন…")));
    sendLabel_->setText(trEnBn(now, QStringLiteral("Send"), QStringLiteral("পাঠান")));
    send_->setAccessibleName(sendLabel_->text());
    // Goes through show and not showTicket, so an error notice changes its language as well.
    show(container_.read(supportTicketProvider(ticketId_)));
  });
}

void SupportTicketDetailScreen::tell(const QPointer<QWidget> &host, const QString &message) const { settingsSnack(host, message); }

// Chooses the body from the provider's state. A value is tested for first, so one that is also
// reloading or carries an error still shows the thread.
void SupportTicketDetailScreen::show(const AsyncValue<SupportTicketDetail> &value) {
  const bool bn = isBengaliContext(this);
  if (value.hasValue()) {
    // The last loaded ticket stays while it reloads.
    showTicket(value.value());
    return;
  }
  // Must come before refreshActions, which hides both header buttons once no ticket is held. The
  // text in reply_ is left alone and reappears with the composer.
  ticket_.reset();
  composer_->setVisible(false);
  refreshActions();
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *column = new QVBoxLayout(holder);
  column->setContentsMargins(16, 16, 16, 16);
  // An error that is being loaded again shows the spinner, so a retry gives visible feedback.
  if (value.hasError() && !value.isLoading()) {
    // The retry function belongs to the error block, so it checks that the page still exists
    // before using it.
    const QPointer<SupportTicketDetailScreen> self(this);
    EmptyState *empty = loadFailedBlock(QStringLiteral("support-ticket-error"), bn,
                                        {trEnBn(bn, QStringLiteral("Couldn't load tickets"), QStringLiteral("টিকিট লোড করা যায়নি")),
                                         trEnBn(bn, QStringLiteral("Check your connection and try again."), QStringLiteral("আপনার সংযোগ পরীক্ষা করে আবার চেষ্টা করুন।")),
                                         [self] {
                                           if (self) fireAndForget(self->refresh(), QStringLiteral("support-ticket-refresh"));
                                         },
                                         trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা"))},
                                        holder);
    column->addStretch(1);
    column->addWidget(empty);
    column->addStretch(1);
  } else {
    auto *ring = new ButtonSpinner(28, ColorToken::accent, holder);
    ring->setObjectName(QStringLiteral("support-ticket-loading"));
    column->addStretch(1);
    column->addWidget(ring, 0, Qt::AlignCenter);
    column->addStretch(1);
  }
  // setWidget deletes a widget still in place at once. Taking the old one out first and using
  // deleteLater lets a click handler inside it, such as the retry button's, finish before it goes.
  if (QWidget *old = body_->takeWidget()) old->deleteLater();
  body_->setWidget(holder);
}

QWidget *SupportTicketDetailScreen::ticketHeader(const SupportTicketDetail &ticket, bool bn, QWidget *parent) {
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("support-ticket-header"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto *top = new QHBoxLayout;
  auto *subject = new QLabel(ticket.subject, card);
  subject->setObjectName(QStringLiteral("support-ticket-header-subject"));
  // Text from a ticket is shown literally; otherwise the label could interpret something like
  // "<b>" as markup. The other labels that carry ticket text do the same.
  subject->setTextFormat(Qt::PlainText);
  subject->setWordWrap(true);
  subject->setFont(kitFont(kitTextTheme().titleMedium, 600));
  bindTextColor(subject, ColorToken::fg);
  top->addWidget(subject, 1);
  top->addWidget(new SupportStatusBadge(ticket.status, bn, card), 0, Qt::AlignTop);
  column->addLayout(top);
  auto *number = new QLabel(trEnBn(bn, QStringLiteral("Ticket #"), QStringLiteral("টিকিট #")) + ticket.ticketNo, card);
  number->setTextFormat(Qt::PlainText);
  number->setFont(kitFont(kitTextTheme().labelMedium, 600));
  bindTextColor(number, ColorToken::fgMuted);
  column->addWidget(number);
  const QString date = formatDhakaSkeletons(ticket.createdAt(), {QStringLiteral("yMMMd")}, supportDateLocale(bn));
  // A ticket with "billing" and "high" reads "Billing · High · " followed by its creation date; an
  // unknown category and priority read "Other · Normal · ".
  auto *meta = new QLabel(supportCategoryLabel(bn, ticket.category) + QStringLiteral(" · ") + supportPriorityLabel(bn, ticket.priority) +
                              QStringLiteral(" · ") + date,
                          card);
  meta->setObjectName(QStringLiteral("support-ticket-header-meta"));
  meta->setTextFormat(Qt::PlainText);
  meta->setWordWrap(true);
  meta->setFont(kitFont(kitTextTheme().labelSmall));
  bindTextColor(meta, ColorToken::fgMuted);
  column->addWidget(meta);
  return card;
}

// Builds one message as a full-width row holding a bubble. The stretch goes before the bubble for
// an own message and after it for the rest, which pushes them to opposite sides.
QWidget *SupportTicketDetailScreen::messageBubble(const SupportTicketMessage &message, bool bn, QWidget *parent) {
  // "Own" depends on the kind of author and not on the signed-in user, so messages from colleagues
  // count as own too.
  const bool own = message.authorKind == SupportAuthorKind::virarozi;
  auto *row = new QWidget(parent);
  auto *rowLayout = new QHBoxLayout(row);
  rowLayout->setContentsMargins(0, 0, 0, 0);
  auto *bubble = new TonePanel(own ? ColorToken::accentSubtle : ColorToken::surface, ColorToken::border, 12, row);
  bubble->setObjectName(own ? QStringLiteral("support-message-own") : QStringLiteral("support-message-desk"));
  // At most 82 percent of the window's width, but no less than 240: a window of 411 gives 337,
  // while one of 280 gives 229 and is raised to 240.
  const int widest = std::max(240, int(window()->width() * 0.82));
  bubble->setMaximumWidth(widest);
  auto *column = new QVBoxLayout(bubble);
  column->setContentsMargins(12, 10, 12, 10);
  column->setSpacing(4);
  // The label sent with the message wins. Without one, an assistant or desk message gets a
  // standard name, and an own message gets no name line.
  QString name = message.authorLabel.value_or(QString());
  if (name.isEmpty() && message.authorKind == SupportAuthorKind::ai) name = trEnBn(bn, QStringLiteral("Assistant"), QStringLiteral("সহকারী"));
  if (name.isEmpty() && message.authorKind == SupportAuthorKind::platform) {
    // The leading space in both suffixes separates them from the brand name.
    name = container_.read(brandNameProvider) + trEnBn(bn, QStringLiteral(" Support"), QStringLiteral(" সহায়তা"));
  }
  if (!name.isEmpty()) {
    auto *nameLine = new QLabel(name, bubble);
    nameLine->setObjectName(QStringLiteral("support-message-name"));
    nameLine->setTextFormat(Qt::PlainText);
    nameLine->setFont(kitFont(kitTextTheme().labelSmall, 600));
    bindTextColor(nameLine, ColorToken::accent);
    column->addWidget(nameLine);
  }
  auto *body = new QLabel(message.body, bubble);
  body->setObjectName(QStringLiteral("support-message-body"));
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  // Lets the user select and copy the message text.
  body->setTextInteractionFlags(Qt::TextSelectableByMouse);
  body->setFont(kitFont(kitTextTheme().bodyMedium));
  bindTextColor(body, ColorToken::fg);
  // The bubble takes what its text needs up to its widest (less its margins) and wraps only beyond that.
  keepWrappedTextWidth(body, widest - 24);
  column->addWidget(body);
  auto *time = new QLabel(formatDhakaSkeletons(message.createdAt(), {QStringLiteral("yMMMd"), QStringLiteral("jm")},
                                               supportDateLocale(bn)),
                          bubble);
  time->setFont(kitFont(kitTextTheme().labelSmall));
  bindTextColor(time, ColorToken::fgMuted);
  column->addWidget(time);
  if (own) rowLayout->addStretch(1);
  rowLayout->addWidget(bubble);
  if (!own) rowLayout->addStretch(1);
  return row;
}

// Rebuilds the whole thread from `ticket`, on a first load, a reload, a brand name change or a
// language switch. Only the composer and the header survive, so a half-typed reply is kept.
void SupportTicketDetailScreen::showTicket(const SupportTicketDetail &ticket) {
  // `ticket` can be a reference to the value inside ticket_, as when the brand name changes, so
  // ticket_ must not be reset before this. The refresh calls at the end rely on the new value.
  ticket_ = ticket;
  const bool bn = isBengaliContext(this);
  // Read before the old content is taken out, since replacing it changes the scroll range.
  const int scrolled = body_->verticalScrollBar()->value();
  auto *holder = new TonePanel(ColorToken::bg, std::nullopt, 0, body_);
  auto *outer = new QVBoxLayout(holder);
  outer->setContentsMargins(16, 12, 16, 16);
  auto *content = new QWidget(holder);
  content->setObjectName(QStringLiteral("support-thread-content"));
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  column->addWidget(ticketHeader(ticket, bn, content));
  // The notice stands below the ticket's header, which is shown even without messages.
  if (ticket.messages.isEmpty()) {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("chat-dots");
    setup.title = trEnBn(bn, QStringLiteral("No messages yet"), QStringLiteral("এখনও কোনো বার্তা নেই"));
    auto *empty = new EmptyState(setup, content);
    empty->setObjectName(QStringLiteral("support-thread-empty"));
    column->addWidget(empty);
  }
  for (const SupportTicketMessage &message : ticket.messages) column->addWidget(messageBubble(message, bn, content));
  outer->addWidget(PageBody::content(content, holder));
  outer->addStretch(1);
  // Deleted later and not at once, for the same reason as in show.
  if (QWidget *old = body_->takeWidget()) old->deleteLater();
  body_->setWidget(holder);
  // Puts the reader back where they were; the scroll bar limits the value to its current range.
  body_->verticalScrollBar()->setValue(scrolled);
  composer_->setVisible(true);
  refreshActions();
  refreshComposer();
}

// Sets both header buttons and refills the status menu from ticket_, the current user and
// changingStatus_. Call it after any of the three changes.
void SupportTicketDetailScreen::refreshActions() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  // No user counts as no role, which supportRoleManagesTickets accepts, but without a ticket the
  // actions stay hidden.
  const bool allowed = ticket_ && supportRoleManagesTickets(user ? std::optional<QString>(user->role) : std::nullopt);
  edit_->setVisible(allowed);
  edit_->setEnabled(!changingStatus_);
  const QStringList targets = ticket_ ? supportStatusTransitions(ticket_->status) : QStringList();
  // Unlike the edit button, the menu also needs a status to move to, so a ticket with an unknown
  // status can be edited but offers no status change.
  statusMenu_->setVisible(allowed && !targets.isEmpty());
  statusMenu_->setEnabled(!changingStatus_);
  QMenu *menu = statusMenu_->menu();
  // Removes the entries of the previous status; without this each refresh would add them again.
  menu->clear();
  const bool bn = isBengaliContext(this);
  for (const QString &target : targets) {
    QAction *action = menu->addAction(supportStatusActionLabel(bn, target));
    action->setObjectName(QStringLiteral("support-status-") + target);
    // `target` is captured by value because the loop variable is gone by the time the entry is
    // chosen.
    connect(action, &QAction::triggered, this, [this, target] { fireAndForget(setStatus(target), QStringLiteral("support-ticket-status")); });
  }
}

// Sending needs text other than white space and no reply under way. Call it whenever sending_
// changes; typing calls it through textChanged.
void SupportTicketDetailScreen::refreshComposer() {
  const bool canSend = !trimText(reply_->toPlainText()).isEmpty();
  send_->setEnabled(canSend && !sending_);
  sendLabel_->setVisible(!sending_);
  sendSpinner_->setVisible(sending_);
}

// Hands back the reload's task without being a coroutine itself; the new value reaches the page
// through the watch set in the constructor.
QCoro::Task<void> SupportTicketDetailScreen::refresh() {
  const QString id = ticketId_;
  return reloadFuture(container_, supportTicketProvider(id));
}

// Sends the trimmed reply, then reloads the ticket. A blank text or a reply under way ends it
// before anything is sent.
QCoro::Task<void> SupportTicketDetailScreen::sendReply() {
  const QString text = trimText(reply_->toPlainText());
  if (text.isEmpty() || sending_) co_return;
  // Set before the first co_await, so a second click while the request runs stops at the check
  // above.
  sending_ = true;
  refreshComposer();
  // The page can be closed while the request is awaited. What is needed afterwards is taken now,
  // and `self` is checked after the wait before any member is used.
  const QPointer<SupportTicketDetailScreen> self(this);
  const QPointer<QWidget> host(window());
  const bool bn = isBengaliContext(this);
  // The local shared_ptr keeps the controller alive for the whole request.
  const std::shared_ptr<SupportActionsController> controller = container_.read(supportActionsControllerProvider);
  const SupportActionResult<QString> result = co_await controller->reply(ticketId_, text);
  if (!self) co_return;
  sending_ = false;
  refreshComposer();
  // On failure the reply stays in the box, ready to be sent again.
  if (!result.isOk()) {
    tell(host, result.error().message);
    co_return;
  }
  // Clearing fires textChanged, which disables the send button again through refreshComposer.
  reply_->clear();
  tell(host, trEnBn(bn, QStringLiteral("Reply sent"), QStringLiteral("উত্তর পাঠানো হয়েছে")));
  // The sent message is not added to the thread here; it appears with the reloaded ticket.
  co_await refresh();
}

// Asks for the new status, then reloads the ticket. `target` is taken by value because
// refreshActions clears the menu, and with it the entry that held the text, while this still needs
// it.
QCoro::Task<void> SupportTicketDetailScreen::setStatus(QString target) {
  if (changingStatus_) co_return;
  changingStatus_ = true;
  // Disables both header buttons for as long as the request runs.
  refreshActions();
  const QPointer<SupportTicketDetailScreen> self(this);
  const QPointer<QWidget> host(window());
  const bool bn = isBengaliContext(this);
  const std::shared_ptr<SupportActionsController> controller = container_.read(supportActionsControllerProvider);
  const SupportActionResult<QString> result = co_await controller->setStatus(ticketId_, target);
  if (!self) co_return;
  // Cleared before refreshActions, which would otherwise leave both buttons disabled, and before
  // the result is examined, so a failure enables them too.
  changingStatus_ = false;
  refreshActions();
  if (!result.isOk()) {
    // A refusal for lack of rights gets a text in the page's language; other failures show the
    // message that came with the error.
    tell(host, result.error().kind == SupportActionErrorKind::forbidden ? supportForbiddenText(bn) : result.error().message);
    co_return;
  }
  tell(host, trEnBn(bn, QStringLiteral("Status updated"), QStringLiteral("অবস্থা হালনাগাদ হয়েছে")));
  co_await refresh();
}

// Opens the edit sheet and sends the patch it returns. The ticket is taken by value because
// ticket_ can be replaced or reset by a reload while the sheet is open.
QCoro::Task<void> SupportTicketDetailScreen::openEdit(SupportTicketDetail ticket) {
  const QPointer<SupportTicketDetailScreen> self(this);
  const QPointer<QWidget> host(window());
  const bool bn = isBengaliContext(this);
  const std::optional<SupportTicketPatch> patch = co_await openSupportTicketEditSheet(this, std::move(ticket));
  // No patch means there is nothing to send, so it ends without a request or a message; the page
  // may also have gone while the sheet was open.
  if (!patch || !self) co_return;
  const std::shared_ptr<SupportActionsController> controller = container_.read(supportActionsControllerProvider);
  const SupportActionResult<QString> result = co_await controller->editTicket(ticketId_, *patch);
  if (!self) co_return;
  if (!result.isOk()) {
    tell(host, result.error().kind == SupportActionErrorKind::forbidden ? supportForbiddenText(bn) : result.error().message);
    co_return;
  }
  tell(host, trEnBn(bn, QStringLiteral("Ticket updated"), QStringLiteral("টিকিট আপডেট হয়েছে")));
  co_await refresh();
}

// F5 reloads the ticket and goes no further; other keys get the default handling.
void SupportTicketDetailScreen::keyPressEvent(QKeyEvent *event) {
  if (event->key() == Qt::Key_F5) {
    fireAndForget(refresh(), QStringLiteral("support-ticket-refresh"));
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace tavro
