/*
 * Shows the page on which a business owner asks for the whole account to be deleted, or an "Owner
 * only" notice to anyone else. applyGate() picks one of the two bodies from the current user's
 * role, and buildForm() makes the widgets that refreshForm() then fills from the typed text, the
 * active workspace and the busy, error and password flags. A press on the delete button runs
 * confirmAndDelete(), submit() and showScheduled() as one chain of coroutines, ending in sign-out.
 * The page can be destroyed while any of them waits, so each holds a QPointer to it and tests that
 * before touching members again.
 */
#include "tavrolinde_mobile/src/screens/settings/delete_account_screen_p.h"

#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/settings_view_kit.h"
#include "tavrolinde_mobile/src/state/account_deletion.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/session.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/wire_fields.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace delete_account_detail {

QLabel *fieldLabel(const QString &text, QWidget *parent) {
  return settingsLabel(text, kitTextTheme().labelLarge, 600, ColorToken::fg, parent, true);
}

void plainEntry(QLineEdit *field) {
  // No autocorrection and no suggestions: the slug and the password are typed exactly.
  field->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhSensitiveData);
  field->setMinimumHeight(44);
}

// The red card above the form that says what deletion does and when. The 30 days are plain text
// here, in the confirm question and in the closing notice, so a changed period has to be changed
// in all of them, in both languages.
QWidget *warningCard(bool bn, QWidget *parent) {
  auto *card = new QWidget(parent);
  card->setObjectName(QStringLiteral("delete-account-warning"));
  // Lets a plain QWidget paint the background and border of its style sheet. The rule selects by
  // object name, so the labels inside the card do not get a border of their own.
  card->setAttribute(Qt::WA_StyledBackground, true);
  bindStyleSheet(card, [](const ViraroziColors &colors) {
    return QStringLiteral("#delete-account-warning { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::dangerSubtle), cssColor(colors, ColorToken::danger));
  });
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(8);
  auto *heading = new QHBoxLayout;
  heading->setSpacing(10);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(QStringLiteral("exclamation-octagon"), ColorToken::danger, card).pixmap(22, 22));
  icon->setFixedSize(22, 22);
  heading->addWidget(icon, 0, Qt::AlignTop);
  heading->addWidget(settingsLabel(trEnBn(bn, QStringLiteral("This cannot be undone after 30 days"), QStringLiteral("৩০ দিন পরে এটি আর ফেরানো যাবে না")),
                                   kitTextTheme().titleSmall, 700, ColorToken::dangerStrong, card, true),
                     1);
  column->addLayout(heading);
  // Both texts are UTF-8 bytes, read below with fromUtf8. The English ones need it too, since they
  // hold a long dash and a section sign.
  const std::pair<const char *, const char *> bullets[] = {
      {"Your business, every branch, staff sign-ins and device pairings stop working immediately.",
       "আপনার ব্যবসা, সব ব্রাঞ্চ, স্টাফ সাইন-ইন ও ডিভাইস পেয়ারিং অবিলম্বে বন্ধ হয়ে যাবে।"},
      {"30-day recovery window — contact support within it to undo.", "৩০ দিনের রিকভারি উইন্ডো — এর মধ্যে সাপোর্টে যোগাযোগ করলে ফেরানো যাবে।"},
      {"After 30 days all data is permanently deleted (PDP Act 2023 §16).", "৩০ দিন পরে সব ডেটা স্থায়ীভাবে মুছে যাবে (PDP Act 2023 §16)।"},
      {"Sales/invoice records the law requires are retained for 6 years (NBR Mushak).",
       "আইনে বাধ্যতামূলক বিক্রয়/ইনভয়েস রেকর্ড ৬ বছর সংরক্ষিত থাকবে (NBR Mushak)।"},
  };
  for (const auto &[en, bnText] : bullets) {
    auto *line = new QHBoxLayout;
    // 32 is the heading's icon width of 22 plus its spacing of 10, so the bullets start right
    // under the heading's text. Change one of them and the indent must follow.
    line->setContentsMargins(32, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(settingsLabel(QStringLiteral("•"), kitTextTheme().bodyMedium, std::nullopt, ColorToken::dangerStrong, card), 0, Qt::AlignTop);
    line->addWidget(settingsLabel(bn ? QString::fromUtf8(bnText) : QString::fromUtf8(en), kitTextTheme().bodyMedium, std::nullopt,
                                  ColorToken::fg, card, true),
                    1);
    column->addLayout(line);
  }
  return card;
}

}  // namespace delete_account_detail

using namespace delete_account_detail;

// Turns a failed request into the line shown under the password field. A validation error is told
// apart by its code; one with no code or an unlisted code falls through to the last text, as does
// any error that is neither validation nor server. So "rate_limited" gives the text about too many
// attempts, while a lost connection gives the one about checking the connection.
QString deleteAccountErrorText(const AuthApiError &error, bool bn) {
  if (error.isValidation()) {
    const QString code = error.code().value_or(QString());
    if (code == QLatin1String("invalid_password")) return trEnBn(bn, QStringLiteral("Password is incorrect."), QStringLiteral("পাসওয়ার্ড সঠিক নয়।"));
    if (code == QLatin1String("already_archived")) {
      return trEnBn(bn, QStringLiteral("This account is already scheduled for deletion."),
                    QStringLiteral("এই অ্যাকাউন্ট ইতিমধ্যে মুছে ফেলার জন্য নির্ধারিত।"));
    }
    if (code == QLatin1String("rate_limited")) {
      return trEnBn(bn, QStringLiteral("Too many failed attempts — try again in a few minutes."),
                    QStringLiteral("অনেকবার ভুল চেষ্টা — কিছুক্ষণ পরে আবার চেষ্টা করুন।"));
    }
  } else if (error.isServer()) {
    return trEnBn(bn, QStringLiteral("The deletion service is unreachable — try again later."),
                  QStringLiteral("মুছে ফেলার সার্ভিসে পৌঁছানো যাচ্ছে না — পরে আবার চেষ্টা করুন।"));
  }
  return trEnBn(bn, QStringLiteral("That didn't work — check your connection and try again."),
                QStringLiteral("কাজটি সম্পন্ন হয়নি — ইন্টারনেট সংযোগ দেখে আবার চেষ্টা করুন।"));
}

// Builds the header and an empty place for the body, lets applyGate() fill it, and only then
// starts watching for changes, so the handlers find a finished page.
DeleteAccountScreen::DeleteAccountScreen(ProviderContainer &container, Router *router, QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("delete-account-screen"));
  // The language is taken from the parent when there is one, as this widget is still being
  // constructed.
  const bool bn = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  header_ = makeHeader(bn);
  outer->addWidget(header_);
  // The body has a layout of its own, so applyGate() can swap it without touching the header.
  bodyHost_ = new QVBoxLayout;
  bodyHost_->setContentsMargins(0, 0, 0, 0);
  outer->addLayout(bodyHost_, 1);
  applyGate();
  // A changed user can change the role, so the choice of body is made again. A changed workspace
  // only changes the slug to be typed, for which refreshing the existing form is enough.
  onSettingsChange(this, container_, currentUserProvider, [this] { applyGate(); });
  onSettingsChange(this, container_, activeWorkspaceProvider, [this] { refreshForm(); });
  // A language switched while the page is open: its header and form are made again in it, with what was
  // typed into the form kept.
  watchLocale(this, [this] {
    auto *header = makeHeader(isBengaliContext(this));
    // replaceWidget() hands back the old layout item, which the caller must delete. The old header
    // widget is not deleted with it, hence the separate delete on the next line.
    delete layout()->replaceWidget(header_, header);
    delete header_;
    header_ = header;
    // The typed text has to be read before applyGate() replaces the body that holds it.
    const SettingsTypedFields typed = settingsTypedFieldsOf(body_);
    // Without this reset applyGate() would see the same answer as before and return, leaving the
    // form in the old language.
    allowed_.reset();
    applyGate();
    restoreSettingsTypedFields(body_, typed);
  });
}

QWidget *DeleteAccountScreen::makeHeader(bool bn) {
  QToolButton *back = settingsBackButton(router_, QStringLiteral("delete-account-back"), this);
  return new BusinessPageHeader(trEnBn(bn, QStringLiteral("Delete account"), QStringLiteral("অ্যাকাউন্ট মুছে ফেলুন")), QString(), {}, back, this);
}

// The slug the user has to type, read afresh at each call. It is empty without an active
// workspace, and refreshForm() then keeps the delete button disabled.
QString DeleteAccountScreen::workspaceSlug() const {
  const std::optional<Workspace> workspace = container_.read(activeWorkspaceProvider);
  return workspace ? workspace->slug : QString();
}

// Chooses between the form and the notice, and does work only when the answer has changed. This
// keeps a half-filled form in place when the user record changes but the role is still "owner".
void DeleteAccountScreen::applyGate() {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  const bool allowed = user && user->role == QLatin1String("owner");
  // allowed_ is empty before the first call and after a language switch. An empty optional equals
  // neither true nor false, so a body is built then even for a user who is not allowed.
  if (allowed_ == allowed) return;
  allowed_ = allowed;
  const bool bn = isBengaliContext(this);
  QWidget *next = nullptr;
  // These two pointers stand for the whole form: refreshForm() and submit() take null as "no
  // form". They must be cleared before the old body goes, since the notice does not set them
  // again.
  slug_ = nullptr;
  password_ = nullptr;
  if (allowed) {
    next = buildForm(bn);
  } else {
    EmptyState::Setup setup;
    setup.icon = QStringLiteral("shield-lock");
    setup.title = trEnBn(bn, QStringLiteral("Owner only"), QStringLiteral("শুধু মালিক"));
    setup.message = trEnBn(bn, QStringLiteral("Only the business owner can delete the account. To remove your staff profile, contact your owner."),
                           QStringLiteral("শুধু ব্যবসার মালিক অ্যাকাউন্ট মুছে ফেলতে পারেন। আপনার স্টাফ প্রোফাইল সরাতে মালিকের সাথে যোগাযোগ করুন।"));
    setup.tone = EmptyTone::info;
    next = new EmptyState(setup, this);
    next->setObjectName(QStringLiteral("delete-account-owner-only"));
  }
  if (body_) {
    // deleteLater() leaves the old body alive until control is back in the event loop; hiding it
    // first keeps it from being seen or taking room beside the new one.
    body_->hide();
    body_->deleteLater();
  }
  body_ = next;
  bodyHost_->addWidget(next);
  next->show();
  refreshForm();
}

// Builds the form and stores the widgets that refreshForm() updates. The hint, the error line and
// the eye button are left without content here; applyGate() calls refreshForm() right after to
// fill them.
QWidget *DeleteAccountScreen::buildForm(bool bn) {
  auto *scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("delete-account-body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The page's own background shows through, in either theme.
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; }"));
  auto *page = new QWidget(scroll);
  auto *centre = new QHBoxLayout(page);
  centre->setContentsMargins(16, 16, 16, 24);
  auto *content = new QWidget(page);
  // At most 560 wide, centred; narrower windows give it all their width.
  content->setMaximumWidth(560);
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  centre->addStretch(1);
  // The factor 100 against 1 on either side lets the content grow first, up to its cap. On a page
  // 1200 wide, 1168 remain inside the margins: the content stops at 560 and the two stretches
  // share the other 608, 304 each.
  centre->addWidget(content, 100);
  centre->addStretch(1);
  auto *column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  column->addWidget(warningCard(bn, content));

  auto *exportFirst = new QPushButton(themedIcon(QStringLiteral("download"), ColorToken::accent, content),
                                      trEnBn(bn, QStringLiteral("Export my data first"), QStringLiteral("আগে আমার ডেটা এক্সপোর্ট করুন")), content);
  exportFirst->setObjectName(QStringLiteral("delete-account-export-first"));
  exportFirst->setProperty("variant", QStringLiteral("text"));
  exportFirst->setAutoDefault(false);
  exportFirst->setMinimumHeight(44);
  connect(exportFirst, &QPushButton::clicked, this, [this] {
    // Without a router the button does nothing.
    if (router_) router_->push(QStringLiteral("/home/settings/data-export"));
  });
  column->addWidget(exportFirst, 0, Qt::AlignLeft);
  column->addSpacing(4);

  column->addWidget(fieldLabel(trEnBn(bn, QStringLiteral("Type your shop slug to confirm"), QStringLiteral("নিশ্চিত করতে আপনার শপ স্লাগ লিখুন")), content));
  slug_ = new QLineEdit(content);
  slug_->setObjectName(QStringLiteral("delete-account-slug"));
  plainEntry(slug_);
  column->addWidget(slug_);
  slugHint_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::fgMuted, content, true);
  slugHint_->setObjectName(QStringLiteral("delete-account-slug-hint"));
  column->addWidget(slugHint_);
  column->addSpacing(8);

  column->addWidget(fieldLabel(trEnBn(bn, QStringLiteral("Enter your password to confirm"), QStringLiteral("নিশ্চিত করতে আপনার পাসওয়ার্ড দিন")), content));
  auto *passwordRow = new QHBoxLayout;
  passwordRow->setSpacing(4);
  password_ = new QLineEdit(content);
  password_->setObjectName(QStringLiteral("delete-account-password"));
  plainEntry(password_);
  passwordRow->addWidget(password_, 1);
  eye_ = new QToolButton(content);
  eye_->setObjectName(QStringLiteral("delete-account-password-toggle"));
  eye_->setAutoRaise(true);
  eye_->setFixedSize(44, 44);
  connect(eye_, &QToolButton::clicked, this, [this] {
    // The flag belongs to the page and not to the field, so a form rebuilt after a language switch
    // shows the password the same way as before.
    passwordHidden_ = !passwordHidden_;
    refreshForm();
  });
  passwordRow->addWidget(eye_);
  column->addLayout(passwordRow);
  passwordError_ = settingsLabel(QString(), kitTextTheme().bodySmall, std::nullopt, ColorToken::danger, content, true);
  passwordError_->setObjectName(QStringLiteral("delete-account-password-error"));
  column->addWidget(passwordError_);
  column->addSpacing(12);

  submit_ = new QPushButton(trEnBn(bn, QStringLiteral("Delete my business account"), QStringLiteral("আমার ব্যবসার অ্যাকাউন্ট মুছে ফেলুন")), content);
  submit_->setObjectName(QStringLiteral("delete-account-submit"));
  submit_->setAutoDefault(false);
  submit_->setFixedHeight(48);
  bindStyleSheet(submit_, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 10px; font-weight: 600; padding: 0 16px; }"
                          "QPushButton:disabled { background: %3; color: %4; }")
        .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg), cssColor(colors, ColorToken::surfaceSunken),
             cssColor(colors, ColorToken::fgSubtle));
  });
  // A layout set on the button itself places the spinner over its left end, 14 from the edge, with
  // the stretch holding it there. The button's text is drawn by the button and is not part of this
  // layout.
  auto *submitRow = new QHBoxLayout(submit_);
  submitRow->setContentsMargins(14, 0, 0, 0);
  spinner_ = new ButtonSpinner(16, ColorToken::dangerFg, submit_);
  spinner_->setObjectName(QStringLiteral("delete-account-spinner"));
  submitRow->addWidget(spinner_, 0, Qt::AlignVCenter);
  submitRow->addStretch(1);
  // The click handler cannot wait for the coroutine, so it is started and left to run; the
  // coroutine itself watches for the page being destroyed.
  connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(confirmAndDelete(), QStringLiteral("delete_account.confirm")); });
  column->addWidget(submit_);
  column->addStretch(1);

  // Connected last, when everything refreshForm() touches exists. Its guard looks only at the two
  // fields, so a text change before this point would reach widgets not yet made for this form.
  connect(slug_, &QLineEdit::textChanged, this, [this] { refreshForm(); });
  connect(password_, &QLineEdit::textChanged, this, [this] { refreshForm(); });
  scroll->setWidget(page);
  return scroll;
}

// Brings the form in line with the current state. Whoever changes busy_, errorText_ or
// passwordHidden_ must call it afterwards, as nothing else updates the widgets. With the notice
// showing it does nothing.
void DeleteAccountScreen::refreshForm() {
  if (!slug_ || !password_) return;
  const bool bn = isBengaliContext(this);
  const QString slug = workspaceSlug();
  slugHint_->setVisible(!slug.isEmpty());
  slugHint_->setText(trEnBn(bn, QStringLiteral("Type exactly: "), QStringLiteral("হুবহু লিখুন: ")) + slug);
  password_->setEchoMode(passwordHidden_ ? QLineEdit::Password : QLineEdit::Normal);
  eye_->setIcon(themedIcon(passwordHidden_ ? QStringLiteral("eye") : QStringLiteral("eye-slash"), ColorToken::fgMuted, eye_));
  eye_->setToolTip(passwordHidden_ ? trEnBn(bn, QStringLiteral("Show"), QStringLiteral("দেখান")) : trEnBn(bn, QStringLiteral("Hide"), QStringLiteral("লুকান")));
  // The error stays while the user types and is cleared when submit() starts the next attempt.
  passwordError_->setVisible(errorText_.has_value());
  passwordError_->setText(errorText_.value_or(QString()));
  // The slug must match in case as well: for "shop-1", typing "Shop-1" keeps the button disabled.
  // The password only has to be non-empty and is not trimmed, as spaces may belong to it.
  const bool complete = !slug.isEmpty() && trimText(slug_->text()) == slug && !password_->text().isEmpty();
  submit_->setEnabled(!busy_ && complete);
  spinner_->setVisible(busy_);
  // While busy the icon gives way to the spinner at the same end of the button.
  submit_->setIcon(busy_ ? QIcon() : themedIcon(QStringLiteral("trash"), ColorToken::dangerFg, submit_));
}

// Asks once more before anything is sent. Cancelling leaves the form as it was, with the typed
// text still in it.
QCoro::Task<void> DeleteAccountScreen::confirmAndDelete() {
  QPointer<DeleteAccountScreen> self(this);
  const bool bn = isBengaliContext(this);
  SettingsConfirm setup;
  setup.title = trEnBn(bn, QStringLiteral("Absolutely sure?"), QStringLiteral("একেবারে নিশ্চিত?"));
  setup.message = trEnBn(bn,
                         QStringLiteral("Your entire business account will be scheduled for deletion. You can contact support within 30 days "
                                        "to undo; after that all data is permanently deleted."),
                         QStringLiteral("আপনার পুরো ব্যবসার অ্যাকাউন্ট মুছে ফেলার সময়সূচি হবে। ৩০ দিনের মধ্যে সাপোর্টে যোগাযোগ করে ফেরানো যাবে; এরপর সব "
                                        "ডেটা স্থায়ীভাবে মুছে যাবে।"));
  setup.cancelLabel = trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  setup.confirmLabel = trEnBn(bn, QStringLiteral("Delete"), QStringLiteral("মুছে ফেলুন"));
  setup.confirmKey = QStringLiteral("delete-account-confirm");
  setup.danger = true;
  const bool yes = co_await askSettingsConfirm(this, setup);
  // The page may have been closed while the question was open, and submit() works on its members,
  // so it must not be called then.
  if (!yes || !self) co_return;
  co_await submit();
}

// Sends the request and deals with its three outcomes: nothing sent, an error shown in the form,
// or success followed by the closing notice.
QCoro::Task<void> DeleteAccountScreen::submit() {
  // The fields may have gone since the click, if the role changed while the question was open.
  // busy_ keeps a second request from starting beside a running one.
  if (busy_ || !password_) co_return;
  QPointer<DeleteAccountScreen> self(this);
  // Read before the wait and handed on to showScheduled(), along with nothing else from the page.
  const QString privacyEmail = container_.read(privacyEmailProvider);
  const bool bn = isBengaliContext(this);
  busy_ = true;
  errorText_.reset();
  refreshForm();
  const std::optional<ApiResult> sent = co_await requestBusinessAccountDeletion(container_, password_->text(), deleteIntent_);
  if (!self) co_return;
  // Cleared before the branches below, so that the refreshForm() in each of them enables the
  // button again and hides the spinner.
  busy_ = false;
  if (!sent) {
    // No workspace: nothing was sent, and the form stands as it was.
    refreshForm();
    co_return;
  }
  const ApiResult &answer = *sent;
  // After a timeout, a network error or a server error it is not known whether the request took
  // effect, so the key is kept and a retry goes out with the same one. A clear answer uses the key
  // up: after a wrong password, for example, the next attempt is a new request with a fresh key.
  // isOk() is tested first because error() is meant for failures only.
  if (answer.isOk() || (!answer.error().isTimeout() && !answer.error().isNetwork() && !answer.error().isServer())) {
    deleteIntent_ = IntentKey::fresh();
  }
  if (answer.isErr()) {
    errorText_ = deleteAccountErrorText(answer.error(), bn);
    refreshForm();
    co_return;
  }
  // Ends the busy look now, because the next line does not return until the notice has been closed
  // and the sign-out is done.
  refreshForm();
  co_await showScheduled(privacyEmail);
}

// Tells the owner that deletion is scheduled and whom to contact, then signs out. The address is
// taken by value, so the coroutine has its own copy across the waits, and the builder captures
// another.
QCoro::Task<void> DeleteAccountScreen::showScheduled(QString privacyEmail) {
  QPointer<DeleteAccountScreen> self(this);
  ModalContentBuilder<bool> build = [privacyEmail](ModalRoute<bool> &route) -> QWidget * {
    const bool bn = isBengaliContext(route.context());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("delete-account-scheduled"));
    content->setMinimumWidth(360);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    QLabel *title = settingsLabel(trEnBn(bn, QStringLiteral("Deletion scheduled"), QStringLiteral("মুছে ফেলা নির্ধারিত")), kitTextTheme().titleLarge, 700,
                                  ColorToken::fg, content, true);
    title->setObjectName(QStringLiteral("delete-account-scheduled-title"));
    QLabel *text = settingsLabel(
        bn ? QStringLiteral("আপনার অ্যাকাউন্ট মুছে ফেলা নির্ধারিত হয়েছে। ৩০ দিনের মধ্যে মত বদলালে সাপোর্টে (") + privacyEmail +
                 QStringLiteral(") যোগাযোগ করুন। আইনত সংরক্ষণীয় বিক্রয় রেকর্ড (NBR, ৬ বছর) ছাড়া সব ডেটা এরপর স্থায়ীভাবে মুছে যাবে।")
           : QStringLiteral("Your account is scheduled for deletion. If you change your mind, contact support (") + privacyEmail +
                 QStringLiteral(") within 30 days. All data is then permanently deleted, except sales records the law requires us to "
                                "retain (NBR, 6 years)."),
        kitTextTheme().bodyMedium, std::nullopt, ColorToken::fgMuted, content, true);
    text->setObjectName(QStringLiteral("delete-account-scheduled-text"));
    column->addWidget(title);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(trEnBn(bn, QStringLiteral("OK"), QStringLiteral("ঠিক আছে")), content);
    ok->setObjectName(QStringLiteral("delete-account-scheduled-ok"));
    ok->setProperty("variant", QStringLiteral("filled"));
    ok->setAutoDefault(false);
    // The handler holds the route by reference. Naming content as the context object ends the
    // connection when content is destroyed, so the handler cannot run after that.
    QObject::connect(ok, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(ok);
    column->addLayout(buttons);
    return content;
  };
  AppModalSheetOptions options;
  // A stray tap beside the sheet should not close it before the recovery period and the contact
  // address have been read.
  options.barrierDismissible = false;
  co_await showAppModalSheet<bool>(this, std::move(build), options);
  // container_ is reached through the page, so the page must still exist for the next line.
  if (!self) co_return;
  // Sign-out comes last, once the notice is closed, whatever result the sheet gave. The local
  // shared pointer keeps the adapter alive until signOut() has finished; without an adapter there
  // is nothing to do.
  if (const std::shared_ptr<SessionAdapter> session = container_.read(sessionAdapterProvider)) co_await session->signOut();
}

}  // namespace tavro
