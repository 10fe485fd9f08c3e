/*
 * Shows one staff member's profile and runs the actions on the account. A watch on the user's
 * provider drives the page: showUser picks the loading view, the failure or the profile, and
 * showContent swaps it in. The profile is built anew for each value and each language change, so
 * nothing in it is updated in place. The actions are coroutines that ask in a dialog, check that
 * the screen still exists, call the users actions controller and report in a snack bar. A PIN
 * reset waits for its answer and shows the new PIN, while suspend, archive and delete report a
 * queued change and leave the page.
 */
#include "tavrolinde_mobile/src/screens/users/user_detail_screen_p.h"

#include "platform/secret_clipboard.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/widgets/customer_form_fields.h"
#include "tavrolinde_mobile/src/screens/users/invite/invite_status_p.h"
#include "tavrolinde_mobile/src/screens/users/invite/resend_invite_flow.h"
#include "tavrolinde_mobile/src/screens/users/staff_widgets_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/users.h"
#include "tavrolinde_mobile/src/state/users_actions.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/detail_dialogs.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/page_bar_button.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/swapped_page_body.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/page_body.h"
#include "tavrolinde_shared/src/widgets/status_pill.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/widgets/token_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace user_detail_detail {

TokenPill *statusBadge(UserStatus status, bool bn, QWidget *parent) {
  auto *badge = new TokenPill(parent);
  badge->setObjectName(QStringLiteral("user-detail-status"));
  // Text and tones are set together for each status; a value outside these three would leave the
  // badge without either.
  switch (status) {
    case UserStatus::active:
      badge->setLook({QString(), ColorToken::successStrong, ColorToken::successSubtle});
      badge->setText(trEnBn(bn, QStringLiteral("Active"), QStringLiteral("সক্রিয়")));
      break;
    case UserStatus::suspended:
      badge->setLook({QString(), ColorToken::warningStrong, ColorToken::warningSubtle});
      badge->setText(trEnBn(bn, QStringLiteral("Suspended"), QStringLiteral("স্থগিত")));
      break;
    case UserStatus::archived:
      badge->setLook({QString(), ColorToken::dangerStrong, ColorToken::dangerSubtle});
      badge->setText(trEnBn(bn, QStringLiteral("Archived"), QStringLiteral("আর্কাইভড")));
      break;
  }
  return badge;
}

// One labelled fact with its icon; the value carries the key "user-fact-<key>".
QWidget *factRow(const QString &icon, const QString &label, const QString &value, const char *key, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 4, 0, 4);
  layout->setSpacing(12);
  auto *glyph = new QLabel(row);
  glyph->setPixmap(themedIcon(icon, ColorToken::fgMuted, row).pixmap(18, 18));
  // Aligned to the top so that the icon stays beside the label when a long value wraps over
  // several lines.
  layout->addWidget(glyph, 0, Qt::AlignTop);
  auto *lines = new QVBoxLayout;
  lines->setSpacing(2);
  lines->addWidget(wrappedSheetColorLabel(label, kitTextTheme().labelSmall, ColorToken::fgMuted, row));
  QLabel *shown = wrappedSheetColorLabel(value, kitTextTheme().bodyMedium, ColorToken::fg, row);
  shown->setObjectName(QStringLiteral("user-fact-") + QString::fromLatin1(key));
  lines->addWidget(shown);
  // The stretch gives the text the rest of the row, which is the width the value wraps in.
  layout->addLayout(lines, 1);
  return row;
}

QString notSetOr(const std::optional<QString> &value, bool bn) {
  // Blank text counts as not set, so "   " reads "Not set". A real value is returned as stored,
  // without trimming.
  return value && !value->trimmed().isEmpty() ? *value : trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("দেওয়া নেই"));
}

QString lastLoginText(const std::optional<QDateTime> &at, bool bn) {
  // A missing time and one that could not be parsed both read as "Never". For the rest only the
  // date is shown, without the time of day.
  if (!at || !at->isValid()) return trEnBn(bn, QStringLiteral("Never"), QStringLiteral("কখনো নয়"));
  return formatDhakaDate(*at, {.locale = bn ? QLocale(QLocale::Bengali) : QLocale(QLocale::English), .pattern = QStringLiteral("MMM d, y")});
}

// `filled` is used together with `danger`: it alone turns the icon to the colour for a danger
// ground, but the ground itself is painted only when `danger` is set too.
QPushButton *lifecycleButton(const QString &text, const QString &icon, const char *key, bool danger, bool filled, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(icon, filled ? ColorToken::dangerFg : (danger ? ColorToken::danger : ColorToken::fg), parent),
                                 text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", filled ? QStringLiteral("filled") : QStringLiteral("outlined"));
  button->setMinimumHeight(40);
  button->setCursor(Qt::PointingHandCursor);
  // Plain buttons keep the look of their variant. For the dangerous ones the rule is a function of
  // the theme's colours, so it names tokens and no fixed colour.
  if (danger) {
    bindStyleSheet(button, [filled](const ViraroziColors &colors) {
      return filled ? QStringLiteral("QPushButton { background: %1; color: %2; border-color: %1; }")
                          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg))
                    : QStringLiteral("QPushButton { color: %1; border-color: %1; }").arg(cssTextColor(colors, ColorToken::danger));
    });
  }
  return button;
}

// The new PIN, shown once, selectable, until the dialog is closed.
QCoro::Task<void> showNewPin(QWidget *page, QString pin) {
  // The PIN is taken by value, so the coroutine and the builder each hold their own copy and need
  // nothing from the caller's result.
  const bool bn = isBengaliContext(page);
  ModalContentBuilder<bool> build = [pin, bn](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget(route.context());
    content->setObjectName(QStringLiteral("user-reset-pin-result"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    QLabel *title = wrappedSheetColorLabel(trEnBn(bn, QStringLiteral("New PIN"), QStringLiteral("নতুন পিন")), kitTextTheme().titleMedium,
                              ColorToken::fg, content);
    title->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
    column->addWidget(title);
    column->addWidget(wrappedSheetColorLabel(trEnBn(bn, QStringLiteral("This PIN is shown only once. Relay it to the user before closing."),
                                       QStringLiteral("এই পিনটি একবারই দেখানো হচ্ছে। বন্ধ করার আগে সদস্যকে জানিয়ে দিন।")),
                                kitTextTheme().bodyMedium, ColorToken::fgMuted, content));
    QLabel *value = wrappedSheetColorLabel(pin, kitTextTheme().headlineMedium, ColorToken::fg, content);
    // Marks the label's text as a secret for the code that looks for this property.
    value->setProperty(kSecretTextProperty, true);
    value->setObjectName(QStringLiteral("user-reset-pin-value"));
    QFont font = kitFont(kitTextTheme().headlineMedium, QFont::Bold);
    // Eight extra pixels between the digits make them easier to read out and to copy by hand.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    value->setFont(font);
    // Selectable by mouse and keyboard, as the PIN may have to be copied; a plain label would not
    // allow it.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setAlignment(Qt::AlignCenter);
    column->addWidget(value);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *close = new QPushButton(trEnBn(bn, QStringLiteral("Close"), QStringLiteral("বন্ধ করুন")), content);
    close->setObjectName(QStringLiteral("user-reset-pin-result-close"));
    close->setProperty("variant", QStringLiteral("text"));
    row->addWidget(close);
    column->addLayout(row);
    // The route is held by reference. With `content` as the connection's context, the handler goes
    // away together with the dialog's content.
    QObject::connect(close, &QPushButton::clicked, content, [&route] { route.close(true); });
    return content;
  };
  AppModalSheetOptions options;
  // A press beside the sheet must not close it: the PIN is shown once, and a stray press would
  // lose it.
  options.barrierDismissible = false;
  // Finishes when the sheet is closed. The result is dropped, since closing is the only answer.
  co_await showAppModalSheet<bool>(page, std::move(build), options);
}

}  // namespace user_detail_detail

namespace udd = user_detail_detail;

// Joins the factors that are set up, in a fixed order: a password and TOTP without a PIN read
// "Password + TOTP", and no factor at all reads "None".
QString staffEnrolmentText(const User &user, bool bn) {
  QStringList factors;
  if (user.hasPassword) factors << trEnBn(bn, QStringLiteral("Password"), QStringLiteral("পাসওয়ার্ড"));
  if (user.hasPin) factors << trEnBn(bn, QStringLiteral("PIN"), QStringLiteral("পিন"));
  if (user.hasTotp) factors << QStringLiteral("TOTP");
  return factors.isEmpty() ? trEnBn(bn, QStringLiteral("None"), QStringLiteral("কিছু নেই")) : factors.join(QStringLiteral(" + "));
}

UserDetailScreen::UserDetailScreen(ProviderContainer &container, Router *router, QString id, QWidget *parent)
    : QWidget(parent), container_(container), router_(router), id_(std::move(id)) {
  setObjectName(QStringLiteral("user-detail-screen"));
  // The language is taken from the parent where there is one, as the screen itself is still being
  // built.
  const bool bn = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  mockPill_ = new StatusPill(ConnectionStatus::mock, this);
  mockPill_->setObjectName(QStringLiteral("user-detail-mock-pill"));
  // Hidden until a loaded snapshot says that it holds mock data.
  mockPill_->setVisible(false);
  // Opened from the staff list (or a link): back to where the person came from, else to the list.
  QToolButton *back = pageBackButton(QStringLiteral("user-detail-back"), trEnBn(bn, QStringLiteral("Back"), QStringLiteral("পেছনে")), router_,
                                     [] { return QStringLiteral("/home/users"); }, this);
  auto *header = new BusinessPageHeader(trEnBn(bn, QStringLiteral("User"), QStringLiteral("ব্যবহারকারী")), QString(), {mockPill_}, back, this);
  column_->addWidget(header);

  editBar_ = new QWidget(this);
  auto *editLayout = new QHBoxLayout(editBar_);
  editLayout->setContentsMargins(16, 8, 16, 16);
  auto *edit = new QPushButton(themedIcon(QStringLiteral("pencil"), ColorToken::accentFg, editBar_), trEnBn(bn, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")), editBar_);
  edit->setObjectName(QStringLiteral("user-detail-edit-button"));
  edit->setProperty("variant", QStringLiteral("filled"));
  edit->setMinimumHeight(48);
  edit->setCursor(Qt::PointingHandCursor);
  editLayout->addWidget(edit);
  // The address is put together at the press, with the id encoded by staffLocation: "u 1" leads to
  // "/home/users/u%201/edit".
  connect(edit, &QPushButton::clicked, this, [this] { pushLater(router_, staffLocation(id_) + QStringLiteral("/edit")); });
  // There is nothing to edit before the user has loaded; showUser reveals the bar.
  editBar_->setVisible(false);
  column_->addWidget(PageBody::form(editBar_, this));
  // Started after the pill, the edit bar and the column exist, because showUser uses all three.
  watch_ = watch(this, container_, userDetailProvider(id_), [this](const AsyncValue<UserDetailSnapshot> &value) { showUser(value); });
  // A language switched while the page is open: the member shown is shown again in it, nothing asked of the
  // server again.
  watchLocale(this, [this, header, edit, back] {
    // Read again here, since `bn` above holds the language the page was built in.
    const bool now = isBengaliContext(this);
    header->titleLabel()->setText(trEnBn(now, QStringLiteral("User"), QStringLiteral("ব্যবহারকারী")));
    back->setToolTip(trEnBn(now, QStringLiteral("Back"), QStringLiteral("পেছনে")));
    edit->setText(trEnBn(now, QStringLiteral("Edit"), QStringLiteral("সম্পাদনা")));
    // Shows the provider's present value once more, which rebuilds the body with texts in the new
    // language.
    showUser(container_.read(userDetailProvider(id_)));
  });
}

void UserDetailScreen::showUser(const AsyncValue<UserDetailSnapshot> &value) {
  // A value that is being refreshed still counts as loaded, so the profile stays in view
  // meanwhile. A value with an error does not, even if it still carries an earlier user.
  const bool loaded = value.hasValue() && !value.hasError();
  mockPill_->setVisible(loaded && value.value().isMock);
  editBar_->setVisible(loaded);
  if (loaded) {
    // Written only here, so it keeps the last loaded user through a later reload or failure.
    // resendInvite reads it.
    shown_ = value.value().user;
    showContent(detailBody(*shown_));
    return;
  }
  // An error that is already being retried falls through to the loading view, so the failure shows
  // only once the retry is over.
  if (value.hasError() && !value.isLoading()) {
    showContent(staffUserFailedView(QStringLiteral("user-detail-error"), value.error(), this));
    return;
  }
  showContent(loadingPageBody(QStringLiteral("user-detail-loading"), this));
}

// The three views of showUser pass through here, with content_ as the one on display.
void UserDetailScreen::showContent(QWidget *content) { swapPageBody(column_, content_, content, 1); }

// Builds the whole profile for one user in the present language and returns it inside a scroll
// area. The facts and buttons reflect the user given here; a change in the account appears when
// showUser builds the next body.
QWidget *UserDetailScreen::detailBody(const User &user) {
  const bool bn = isBengaliContext(this);
  auto *body = new QWidget(this);
  body->setObjectName(QStringLiteral("user-detail-body"));
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);

  auto *header = new TonePanel(ColorToken::surface, ColorToken::border, 12, body);
  auto *headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(16, 14, 16, 14);
  headerRow->setSpacing(14);
  // At 56 pixels StaffAvatar switches to its larger letter.
  auto *avatar = new StaffAvatar(user.displayName(), 56, header);
  avatar->setObjectName(QStringLiteral("user-detail-avatar"));
  headerRow->addWidget(avatar, 0, Qt::AlignTop);
  auto *who = new QVBoxLayout;
  who->setSpacing(2);
  QLabel *name = wrappedSheetColorLabel(user.displayName(), kitTextTheme().titleMedium, ColorToken::fg, header);
  name->setObjectName(QStringLiteral("user-detail-name"));
  name->setFont(kitFont(kitTextTheme().titleMedium, QFont::DemiBold));
  who->addWidget(name);
  QLabel *email = wrappedSheetColorLabel(user.email, kitTextTheme().bodySmall, ColorToken::fgMuted, header);
  email->setObjectName(QStringLiteral("user-detail-email"));
  who->addWidget(email);
  who->addWidget(udd::statusBadge(user.status, bn, header), 0, Qt::AlignLeft);
  headerRow->addLayout(who, 1);
  column->addWidget(header);

  auto *facts = new TonePanel(ColorToken::surface, ColorToken::border, 12, body);
  facts->setObjectName(QStringLiteral("user-detail-facts"));
  auto *factColumn = new QVBoxLayout(facts);
  factColumn->setContentsMargins(16, 10, 16, 10);
  factColumn->setSpacing(2);
  factColumn->addWidget(udd::factRow(QStringLiteral("person-badge"), trEnBn(bn, QStringLiteral("Role"), QStringLiteral("রোল")), staffRoleLabel(user.role, bn), "role", facts));
  // An account without a branch, or with an empty one, belongs to all of them. Otherwise the
  // branch id itself is shown, not a name.
  const QString branch = user.branchId && !user.branchId->isEmpty() ? *user.branchId : trEnBn(bn, QStringLiteral("All branches"), QStringLiteral("সকল শাখা"));
  factColumn->addWidget(udd::factRow(QStringLiteral("shop"), trEnBn(bn, QStringLiteral("Branch"), QStringLiteral("শাখা")), branch, "branch", facts));
  factColumn->addWidget(udd::factRow(QStringLiteral("phone"), trEnBn(bn, QStringLiteral("Phone"), QStringLiteral("ফোন")), udd::notSetOr(user.phone, bn), "phone", facts));
  // Grade and registration number apply to pharmacists alone, so other roles get no rows for them,
  // not even "Not set".
  if (user.role == UserRole::pharmacist) {
    const QString grade = user.pharmacistGrade ? staffGradeLabel(*user.pharmacistGrade, bn) : trEnBn(bn, QStringLiteral("Not set"), QStringLiteral("দেওয়া নেই"));
    factColumn->addWidget(udd::factRow(QStringLiteral("award"), trEnBn(bn, QStringLiteral("BPC grade"), QStringLiteral("বিপিসি গ্রেড")), grade, "bpc-grade", facts));
    factColumn->addWidget(
        udd::factRow(QStringLiteral("person-vcard"), trEnBn(bn, QStringLiteral("BPC reg no."), QStringLiteral("বিপিসি রেজি. নং")), udd::notSetOr(user.pharmacistRegNo, bn), "bpc-reg-no", facts));
  }
  factColumn->addWidget(
      udd::factRow(QStringLiteral("clock-history"), trEnBn(bn, QStringLiteral("Last login"), QStringLiteral("সর্বশেষ লগইন")), udd::lastLoginText(user.lastLoginAt, bn), "last-login", facts));
  factColumn->addWidget(udd::factRow(QStringLiteral("shield-lock"), trEnBn(bn, QStringLiteral("Enrolment"), QStringLiteral("নিবন্ধন")), staffEnrolmentText(user, bn), "enrolment", facts));
  column->addWidget(facts);

  // The time comes from the clock provider, which lets a test set it. One reading serves both the
  // decision to show the card and the card itself, so the two cannot disagree about an invite that
  // is just running out.
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  if (shouldShowInviteCard(user, now)) {
    // Whether the signed-in person may resend is settled when the body is built, and the card is
    // told the outcome.
    const bool mayResend = canResendInvite(container_.read(currentUserProvider), user);
    // The card keeps this callback, so it holds a guarded pointer that turns null when the screen
    // is destroyed.
    const QPointer<UserDetailScreen> self(this);
    column->addWidget(new InviteDeliveryCard(user, now, mayResend, [self] {
      if (self) fireAndForget(self->resendInvite(), QStringLiteral("user-detail-resend"));
    }, body));
  }
  // An archived account gets no controls at all, while a suspended one still does.
  if (user.status != UserStatus::archived) column->addWidget(actionsCard(user, body));
  // Takes up the spare height, so that the cards stay at the top of a tall page.
  column->addStretch(1);
  return customerFormScroll(body, this);
}

// PIN reset is offered for any account shown here, one's own included; the other three buttons
// depend on who is signed in. Each button only starts a coroutine, and the questions are asked
// there.
QWidget *UserDetailScreen::actionsCard(const User &user, QWidget *parent) {
  const bool bn = isBengaliContext(this);
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, parent);
  card->setObjectName(QStringLiteral("user-detail-actions"));
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  QLabel *title = wrappedSheetColorLabel(trEnBn(bn, QStringLiteral("Lifecycle controls"), QStringLiteral("অ্যাকাউন্ট নিয়ন্ত্রণ")), kitTextTheme().titleSmall, ColorToken::fg, card);
  title->setFont(kitFont(kitTextTheme().titleSmall, QFont::DemiBold));
  column->addWidget(title);
  column->addWidget(wrappedSheetColorLabel(trEnBn(bn,
                                          QStringLiteral("PIN reset mints a fresh 6-digit code. Suspend pauses login. Archive removes the "
                                                         "user from active rosters."),
                                          QStringLiteral("পিন রিসেট একটি নতুন ৬ অঙ্কের কোড তৈরি করে। স্থগিত করলে লগইন বন্ধ থাকে। "
                                                         "আর্কাইভ করলে ব্যবহারকারী সক্রিয় তালিকা থেকে সরে যায়।")),
                                   kitTextTheme().bodySmall, ColorToken::fgMuted, card));
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  QPushButton *reset = udd::lifecycleButton(trEnBn(bn, QStringLiteral("Reset PIN"), QStringLiteral("পিন রিসেট")), QStringLiteral("key"), "user-action-reset-pin", false, false, card);
  row->addWidget(reset, 1);
  // With nobody signed in there is no own account to protect, and the condition below then shows
  // the full set of buttons.
  const std::optional<AuthUser> signedIn = container_.read(currentUserProvider);
  const QPointer<UserDetailScreen> self(this);
  // Nobody suspends, archives or deletes the account they are signed in with: those are for the others.
  if (!signedIn || signedIn->id != user.id) {
    QPushButton *suspend = udd::lifecycleButton(trEnBn(bn, QStringLiteral("Suspend"), QStringLiteral("স্থগিত করুন")), QStringLiteral("pause-circle"), "user-action-suspend", false, false, card);
    // Suspending twice has no meaning, so the button is greyed out but keeps its place. Archive
    // and delete remain open for a suspended user.
    suspend->setEnabled(user.status != UserStatus::suspended);
    QPushButton *archive = udd::lifecycleButton(trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ")), QStringLiteral("inbox"), "user-action-archive", true, false, card);
    row->addWidget(suspend, 1);
    row->addWidget(archive, 1);
    // The coroutine outlives the click, so it is handed to fireAndForget under a name that tells
    // the actions apart.
    connect(suspend, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->runLifecycle(StaffLifecycleAction::suspend), QStringLiteral("user-detail-suspend"));
    });
    connect(archive, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->runLifecycle(StaffLifecycleAction::archive), QStringLiteral("user-detail-archive"));
    });
    // Delete is the one filled button in the row, which sets it apart from the outlined archive
    // beside it.
    QPushButton *remove = udd::lifecycleButton(trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছে ফেলুন")), QStringLiteral("trash"),
                                               "user-action-delete", true, true, card);
    row->addWidget(remove, 1);
    connect(remove, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->runLifecycle(StaffLifecycleAction::remove), QStringLiteral("user-detail-delete"));
    });
  }
  column->addLayout(row);
  // Connected outside the condition above, because this button exists for one's own account too.
  connect(reset, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->resetPin(), QStringLiteral("user-detail-reset-pin"));
  });
  return card;
}

// Asks first, then waits for the server and shows the PIN it returned. The PIN lives in this
// coroutine and the dialog alone; the screen keeps no copy of it in a member.
QCoro::Task<void> UserDetailScreen::resetPin() {
  // Taken before the first co_await. The page can be closed while a dialog or the server is
  // awaited, and `this` may be touched afterwards only if this pointer is still set.
  const QPointer<UserDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  DetailConfirmSetup confirm;
  confirm.key = QStringLiteral("user-reset-pin-dialog");
  confirm.title = trEnBn(bn, QStringLiteral("Reset PIN?"), QStringLiteral("পিন রিসেট করবেন?"));
  confirm.text = trEnBn(bn,
                        QStringLiteral("A fresh 6-digit PIN is minted server-side and shown ONCE. This needs a connection — "
                                       "it cannot be done offline."),
                        QStringLiteral("সার্ভারে একটি নতুন ৬-সংখ্যার পিন তৈরি হবে এবং একবারই দেখানো হবে। সংযোগ প্রয়োজন — এই কাজটি "
                                       "অফলাইনে করা যায় না।"));
  confirm.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  confirm.confirmLabel = trEnBn(bn, QStringLiteral("Reset PIN"), QStringLiteral("পিন রিসেট"));
  confirm.confirmKey = QStringLiteral("user-reset-pin-confirm");
  const std::optional<bool> answer = co_await askDetailConfirm(this, confirm);
  // Stops on "no" as well as on a dialog closed without an answer: false and an empty optional
  // both differ from true.
  if (!self || answer != true) co_return;
  // The shared pointer stays in the coroutine's frame and so keeps the controller alive while the
  // request is under way.
  const std::shared_ptr<UsersActionsController> actions = container_.read(usersActionsControllerProvider);
  const UserActionResult<QString> result = co_await actions->resetPin(id_);
  // Checked again after the second wait, before the snack bar or the dialog uses the screen.
  if (!self) co_return;
  // On failure there is no PIN to show, so the error's message ends the flow and the page stays as
  // it was.
  if (result.isErr()) {
    showAppSnackBarOn(this, result.error().message);
    co_return;
  }
  co_await udd::showNewPin(this, result.value());
}

// One path for suspend, archive and delete: the first switch words the dialog, the second makes
// the call and picks the closing message. A new action needs a case in both.
QCoro::Task<void> UserDetailScreen::runLifecycle(StaffLifecycleAction action) {
  const QPointer<UserDetailScreen> self(this);
  const bool bn = isBengaliContext(this);
  ManagerPinOptions options;
  options.pinFieldKey = QStringLiteral("user-pin-dialog-pin");
  options.reasonFieldKey = QStringLiteral("user-pin-dialog-reason");
  options.submitKey = QStringLiteral("user-pin-dialog-confirm");
  QString title;
  switch (action) {
    case StaffLifecycleAction::suspend:
      title = trEnBn(bn, QStringLiteral("Suspend user"), QStringLiteral("ব্যবহারকারী স্থগিত করুন"));
      options.actionLabel = trEnBn(bn, QStringLiteral("Suspend"), QStringLiteral("স্থগিত করুন"));
      // Suspend and archive demand a reason. Delete leaves the flag at its default and copes with
      // a blank reason further down.
      options.reasonRequired = true;
      break;
    case StaffLifecycleAction::archive:
      title = trEnBn(bn, QStringLiteral("Archive user"), QStringLiteral("ব্যবহারকারী আর্কাইভ করুন"));
      options.actionLabel = trEnBn(bn, QStringLiteral("Archive"), QStringLiteral("আর্কাইভ"));
      options.reasonRequired = true;
      // Archive and delete are marked as destructive in the dialog; suspend is not.
      options.destructive = true;
      break;
    case StaffLifecycleAction::remove:
      title = trEnBn(bn, QStringLiteral("Delete user"), QStringLiteral("সদস্য মুছে ফেলুন"));
      options.actionLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছুন"));
      options.destructive = true;
      break;
  }
  const std::optional<ManagerPinResult> answer = co_await showManagerPinDialog(this, &container_, title, options);
  // An empty answer means that the dialog was left without a PIN, so nothing is done. No co_await
  // follows, which is why the screen is checked just this once.
  if (!self || !answer) co_return;
  UsersActionsController &actions = *container_.read(usersActionsControllerProvider);
  // A result holds either a value or an error, so it starts as an empty error; each case below
  // replaces it.
  UserActionResult<QString> result = Err<UserActionError>{UserActionError{}};
  QString done;
  switch (action) {
    case StaffLifecycleAction::suspend:
      // Returns at once without being awaited: the change is queued, and the message says so and
      // does not claim that it is done.
      result = actions.suspend(id_, answer->pin, answer->reason);
      done = trEnBn(bn, QStringLiteral("User suspended (queued)"), QStringLiteral("ব্যবহারকারী স্থগিত (সারিবদ্ধ)"));
      break;
    case StaffLifecycleAction::archive:
      result = actions.archive(id_, answer->pin, answer->reason);
      done = trEnBn(bn, QStringLiteral("User archived (queued)"), QStringLiteral("ব্যবহারকারী আর্কাইভ করা হয়েছে (সারিবদ্ধ)"));
      break;
    case StaffLifecycleAction::remove: {
      // Delete passes on a trimmed reason, or none when only spaces were typed: "  left " becomes
      // "left" and "   " becomes no reason. Suspend and archive pass theirs as the dialog gave it.
      const QString reason = answer->reason.trimmed();
      result = actions.deleteUser(id_, answer->pin, reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
      done = trEnBn(bn, QStringLiteral("User deleted (queued)"), QStringLiteral("সদস্য মুছে ফেলা হয়েছে (সারিবদ্ধ)"));
      break;
    }
  }
  // A refused action keeps the page open with the reason on show, so that it can be tried again.
  if (result.isErr()) {
    showAppSnackBarOn(this, result.error().message);
    co_return;
  }
  // Shown before the page is left, while it is still there to place the message.
  showAppSnackBarOn(this, done);
  // Comes last, as leaving may take this screen away and nothing after it could rely on its
  // members.
  leaveCustomerForm(router_, 1);
}

QCoro::Task<void> UserDetailScreen::resendInvite() {
  // Nothing can be resent before a first successful load has filled shown_.
  if (!shown_) co_return;
  // Uses the last loaded user, the same one the invite card on the page was built from.
  co_await showResendInviteFlow(this, container_, *shown_);
}

}  // namespace tavro
