/*
 * Shows whether two-factor sign-in is on and lets the operator turn it on with a key and a code,
 * or off with a code and a confirmation. The coroutines change a small set of fields (enabled_,
 * loadError_, pendingSecret_, pendingLink_, inlineError_, busy_) and then call render(), which
 * rebuilds the content from them. The code and password inputs are made once and lent to the
 * section on show, so typed text survives a redraw. busy_ is shared by the enrolling and disabling
 * calls and keeps them from overlapping. After an await, a coroutine checks that the screen still
 * exists before it touches a field.
 */
#include "tavrolinde_mobile/src/screens/security/two_factor_screen_p.h"

#include "platform/secret_clipboard.h"
#include "tavrolinde_mobile/src/services/crash_log.h"
#include "tavrolinde_mobile/src/state/two_factor.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/settings_page_frame.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/empty_state.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"
#include "tavrolinde_shared/src/widgets/skeleton.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/readable_css.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace two_factor_detail {

// A full-width button 48 high. While busy it is disabled and a small spinner turns inside it: in place of its
// icon beside the label, or in place of the label when it has no icon.
QWidget *busyButton(QPushButton *button, bool busy, ColorToken spinnerColor, QWidget *parent) {
  button->setParent(parent);
  button->setMinimumHeight(48);
  // Inside a dialog an auto-default button could take the Enter key, which here belongs to the
  // code field.
  button->setAutoDefault(false);
  button->setEnabled(!busy);
  if (!busy) return button;
  // Icon and label are read before they are cleared below, because they decide which busy form is
  // built.
  const bool hadIcon = !button->icon().isNull();
  const QString label = button->text();
  // The visible text is about to go, so the label is kept as the accessible name and a screen
  // reader can still name the button.
  button->setAccessibleName(label);
  button->setIcon(QIcon());
  button->setText(QString());
  auto *row = new QHBoxLayout(button);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(8);
  row->addStretch(1);
  auto *spinner = new ButtonSpinner(18, spinnerColor, button);
  // The name is derived from the button's own, so callers set the object name before calling:
  // "two-factor-verify-button" gives "two-factor-verify-button-spinner".
  spinner->setObjectName(button->objectName() + QStringLiteral("-spinner"));
  row->addWidget(spinner, 0, Qt::AlignVCenter);
  // The enable button has an icon and keeps its label beside the spinner; "Verify and enable" has
  // none and shows the spinner alone.
  if (hadIcon && !label.isEmpty()) {
    auto *text = new QLabel(label, button);
    text->setObjectName(button->objectName() + QStringLiteral("-label"));
    text->setTextFormat(Qt::PlainText);
    text->setFont(button->font());
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    bindTextColor(text, ColorToken::fgSubtle);  // a disabled button's label colour
    row->addWidget(text, 0, Qt::AlignVCenter);
  }
  row->addStretch(1);
  return button;
}

// The size is relative to the label's default font and never below 7 points: a default of 9 with a
// delta of -1 gives 8, and a default of 7 stays at 7. A font sized in pixels reports -1 points and
// so ends at 7 too.
QLabel *monospace(const QString &text, const char *key, int pointDelta, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(key));
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(qMax(7, label->font().pointSize() + pointDelta));
  label->setFont(font);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The text is shown literally; with automatic detection, a string that looks like markup would
  // be rendered as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  bindStyleSheet(label, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; }").arg(cssColor(colors, ColorToken::fg));
  });
  return label;
}

// The button shows only an icon, so the tooltip doubles as its accessible name.
QToolButton *copyButton(const QString &icon, const QString &tooltip, const char *key, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QStringLiteral("icon"));
  button->setIcon(themedIcon(icon, ColorToken::fgMuted, button));
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  return button;
}

}  // namespace two_factor_detail

// Compares against ASCII digits instead of using QChar::isDigit(), which also accepts other
// scripts. "123456" passes, "12345" fails on length, and "১২৩৪৫৬" has six characters but fails on
// the first one.
bool isSixDigitCode(const QString &text) {
  if (text.size() != 6) return false;
  for (QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  }
  return true;
}

TwoFactorScreen::TwoFactorScreen(ProviderContainer &container, QWidget *parent, Router *router)
    : QWidget(parent), container_(container) {
  setObjectName(QStringLiteral("two-factor-screen"));
  // The language is looked up through the parent when there is one, and through the page itself
  // when it is shown on its own.
  const bool bengali = isBengaliContext(parent ? parent : this);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto *header = new BusinessPageHeader(trEnBn(bengali, QStringLiteral("Two-factor authentication"), QStringLiteral("দ্বি-স্তর নিরাপত্তা")),
                                        QString(), {}, settingsBackButton(router, QStringLiteral("two-factor-back"), this), this);
  column->addWidget(header);
  // The slot below the header: render() puts exactly one widget in it, content_, and replaces that
  // widget on the next call.
  body_ = new QVBoxLayout;
  body_->setContentsMargins(16, 8, 16, 8);
  column->addLayout(body_, 1);

  // The code field and its label live in one box so that render() can move them together. The box
  // starts hidden and is shown only by the enrolling and disabling sections.
  codeBox_ = new QWidget(this);
  auto *codeColumn = new QVBoxLayout(codeBox_);
  codeColumn->setContentsMargins(0, 0, 0, 0);
  codeColumn->setSpacing(4);
  QLabel *codeLabel = wrappedPlainTextLabel(kitTextTheme().labelLarge, 600, ColorToken::fgMuted, codeBox_);
  code_ = new QLineEdit(codeBox_);
  code_->setObjectName(QStringLiteral("two-factor-code-field"));
  code_->setPlaceholderText(QStringLiteral("000000"));
  code_->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
  code_->setMinimumHeight(44);
  installTextInputFilter(code_, digitsInputRule(6));
  codeLabel->setBuddy(code_);
  codeColumn->addWidget(codeLabel);
  codeColumn->addWidget(code_);
  // Enter goes through submitCode(), since the same field serves both enrolling and disabling.
  connect(code_, &QLineEdit::returnPressed, this, [this] { submitCode(); });
  codeBox_->hide();

  PasswordTextFieldOptions options;
  options.fieldKey = QStringLiteral("two-factor-password-field");
  password_ = new PasswordTextField(options, this);
  password_->field()->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  password_->hide();

  // The texts of the inputs kept across renders, now and again when the language is switched.
  const auto tellInputs = [this, codeLabel] {
    // The language is read anew on each call, not captured, so the same function serves the first
    // texts and a later switch.
    const bool bn = isBengaliContext(this);
    codeLabel->setText(trEnBn(bn, QStringLiteral("6-digit code"), QStringLiteral("৬-অঙ্কের কোড")));
    password_->setLabelText(trEnBn(bn, QStringLiteral("Confirm your password"), QStringLiteral("আপনার পাসওয়ার্ড নিশ্চিত করুন")));
    password_->setSupportingText(trEnBn(bn, QStringLiteral("For security, confirm your account password to turn on two-factor."),
                                        QStringLiteral("নিরাপত্তার জন্য দ্বি-স্তর চালু করতে আপনার অ্যাকাউন্টের পাসওয়ার্ড নিশ্চিত করুন।")));
  };
  tellInputs();
  // Has to come after body_, codeBox_ and password_ are built, because render() moves the inputs
  // and fills body_ without checking them for null.
  render();
  // A language switched while the page is open: it is drawn again in it from the state it holds, with the
  // code and the password as typed, nothing asked of the server again.
  watchLocale(this, [this, header, tellInputs] {
    header->titleLabel()->setText(trEnBn(this, QStringLiteral("Two-factor authentication"), QStringLiteral("দ্বি-স্তর নিরাপত্তা")));
    tellInputs();
    render();
  });
  // The first load waits for the event loop, so the constructor has returned before the request
  // starts. With the screen as the timer's context, nothing runs if it is destroyed first.
  QTimer::singleShot(0, this, [this] { fireAndForget(loadStatus(), QStringLiteral("two_factor.load")); });
}

// Also the action behind Retry: it goes back to the loading blocks, asks for the status and stores
// either the answer or the error text for render().
QCoro::Task<void> TwoFactorScreen::loadStatus() {
  // The screen can be closed while the answer is awaited. The guarded pointer turns null then, and
  // the coroutine ends without touching its members.
  QPointer<TwoFactorScreen> self(this);
  if (!canAskTwoFactor(container_)) co_return;
  // Both fields have to be emptied to show the loading blocks: render() tests loadError_ first, so
  // an error left over from the last attempt would stay on screen.
  enabled_.reset();
  loadError_.reset();
  render();
  const std::optional<TwoFactorResult<bool>> status = co_await readTwoFactorStatus(container_);
  if (!self || !status) co_return;
  const TwoFactorResult<bool> &answer = *status;
  if (answer.isOk()) {
    enabled_ = answer.value();
  } else {
    loadError_ = answer.error().message();
  }
  render();
}

// Asks for a new key and keeps it in pendingSecret_. Two-factor stays off at this point; only
// confirmEnroll() sets enabled_ to true after a code has been accepted.
QCoro::Task<void> TwoFactorScreen::startEnroll() {
  QPointer<TwoFactorScreen> self(this);
  // The checks run before anything changes, so a second click during a running call leaves the
  // state as it is.
  if (!canAskTwoFactor(container_) || busy_) co_return;
  busy_ = true;
  inlineError_.reset();
  // Draws the busy state before the await: spinner in the button, inputs disabled.
  render();
  const std::optional<TwoFactorResult<TwoFactorInit>> started = co_await startTwoFactorEnrolment(container_);
  if (!self) co_return;
  busy_ = false;
  // An empty optional carries neither a key nor an error, so the page just leaves the busy state
  // without a message.
  if (!started) {
    render();
    co_return;
  }
  const TwoFactorResult<TwoFactorInit> &answer = *started;
  if (answer.isOk()) {
    // Holding a key is what makes the next render() choose enrollSection() over enableSection().
    pendingSecret_ = answer.value().secret;
    pendingLink_ = answer.value().otpauthUrl;
    // Digits typed earlier cannot belong to the key that has just arrived.
    code_->clear();
  } else {
    recordSettingsFailure(QStringLiteral("two-factor-init"), answer.error().typeName());
    // The error's message comes in one language only, so it fills both the English and the Bengali
    // slot.
    inlineError_ = TwoFactorWords{answer.error().message(), answer.error().message()};
  }
  render();
}

// Second half of enrolling: sends the code, the password and the pending key together. On failure
// the key and both inputs are kept, so the operator can try again without starting over.
QCoro::Task<void> TwoFactorScreen::confirmEnroll() {
  QPointer<TwoFactorScreen> self(this);
  // Read before the await and used afterwards for the notice, which therefore appears in the
  // language the action began in.
  const bool bengali = isBengaliContext(this);
  if (!canAskTwoFactor(container_) || !pendingSecret_ || busy_) co_return;
  const QString code = code_->text().trimmed();
  // A malformed code is answered on the spot, without a request and without entering the busy
  // state.
  if (!isSixDigitCode(code)) {
    inlineError_ = TwoFactorWords{QStringLiteral("Enter the 6-digit code from your authenticator app."),
                                  QStringLiteral("অথেনটিকেটর অ্যাপের ৬-অঙ্কের কোডটি লিখুন।")};
    render();
    co_return;
  }
  busy_ = true;
  inlineError_.reset();
  render();
  // The password goes out exactly as typed, not trimmed, since spaces may be part of it. Cancel is
  // disabled while busy_ is set, so the pending key stays in place until the answer arrives.
  const std::optional<TwoFactorResult<void>> enabled = co_await confirmTwoFactorEnrolment(container_, code, password_->text(), *pendingSecret_);
  if (!self) co_return;
  busy_ = false;
  if (!enabled) {
    render();
    co_return;
  }
  const TwoFactorResult<void> &answer = *enabled;
  if (answer.isOk()) {
    // The accepted code is taken as proof of the new state, so the status is not asked for again.
    // The key, link, code and password have served their purpose and are dropped before the
    // redraw.
    enabled_ = true;
    pendingSecret_.reset();
    pendingLink_.reset();
    code_->clear();
    password_->field()->clear();
    render();
    showAppSnackBarOn(this, trEnBn(bengali, QStringLiteral("Two-factor authentication enabled."), QStringLiteral("দ্বি-স্তর নিরাপত্তা চালু হয়েছে।")),
                   QStringLiteral("two-factor-notice"));
    co_return;
  }
  const AuthApiError &error = answer.error();
  // Failures fall into three groups: a rejected code, a demand to confirm the password, and the
  // rest. Only the rest is recorded, because the first two are part of normal use.
  const bool expected = isExpectedTwoFactorRejection(error);
  const bool reauth = isTwoFactorReauthRequired(error);
  if (!expected && !reauth) recordSettingsFailure(QStringLiteral("two-factor-enable"), error.typeName());
  // Tested before the rejected code, so an error that matches both gets the password message.
  if (reauth) {
    inlineError_ = TwoFactorWords{QStringLiteral("Confirm your account password above (or sign out and back in) to enable two-factor."),
                                  QStringLiteral("দ্বি-স্তর চালু করতে উপরে আপনার অ্যাকাউন্টের পাসওয়ার্ড নিশ্চিত করুন (অথবা সাইন আউট করে আবার সাইন ইন করুন)।")};
  } else if (expected) {
    inlineError_ = wrongCodeCopy();
  } else {
    inlineError_ = TwoFactorWords{error.message(), error.message()};
  }
  render();
}

// Turns two-factor off in three steps: check the code's form, ask for confirmation, send the
// request. The password field plays no part here.
QCoro::Task<void> TwoFactorScreen::disable() {
  QPointer<TwoFactorScreen> self(this);
  const bool bengali = isBengaliContext(this);
  if (!canAskTwoFactor(container_) || busy_) co_return;
  // The code is copied before the confirmation opens, and this copy is what is sent afterwards.
  const QString code = code_->text().trimmed();
  if (!isSixDigitCode(code)) {
    inlineError_ = TwoFactorWords{QStringLiteral("Enter your current 6-digit code first."), QStringLiteral("আগে আপনার বর্তমান ৬-অঙ্কের কোডটি লিখুন।")};
    render();
    co_return;
  }
  // busy_ is set only after a yes, so backing out of the sheet leaves the page and the typed code
  // unchanged.
  const bool yes = co_await confirmDisable();
  if (!self || !yes) co_return;
  busy_ = true;
  inlineError_.reset();
  render();
  const std::optional<TwoFactorResult<void>> disabled = co_await turnOffTwoFactor(container_, code);
  if (!self) co_return;
  busy_ = false;
  if (!disabled) {
    render();
    co_return;
  }
  const TwoFactorResult<void> &answer = *disabled;
  if (answer.isOk()) {
    // With enabled_ false and no pending key, the redraw offers the enable button again.
    enabled_ = false;
    code_->clear();
    render();
    showAppSnackBarOn(this, trEnBn(bengali, QStringLiteral("Two-factor authentication disabled."), QStringLiteral("দ্বি-স্তর নিরাপত্তা বন্ধ করা হয়েছে।")),
                   QStringLiteral("two-factor-notice"));
    co_return;
  }
  const bool expected = isExpectedTwoFactorRejection(answer.error());
  // A wrong code is an ordinary slip and is not recorded; other failures are recorded and shown
  // with their own message.
  if (!expected) recordSettingsFailure(QStringLiteral("two-factor-disable"), answer.error().typeName());
  inlineError_ = expected ? wrongCodeCopy() : TwoFactorWords{answer.error().message(), answer.error().message()};
  render();
}

// Shows the confirmation sheet and suspends until it closes. Only the red button yields true.
QCoro::Task<bool> TwoFactorScreen::confirmDisable() {
  const bool bengali = isBengaliContext(this);
  // The language is captured by value, so building the sheet does not reach back into the screen.
  ModalContentBuilder<bool> build = [bengali](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    QLabel *heading = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, content);
    heading->setText(trEnBn(bengali, QStringLiteral("Disable two-factor?"), QStringLiteral("দ্বি-স্তর বন্ধ করবেন?")));
    QLabel *text = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content);
    text->setText(trEnBn(bengali, QStringLiteral("Your account will be protected by its password only. Anyone who learns the password could sign in."),
                         QStringLiteral("আপনার অ্যাকাউন্ট তখন শুধু পাসওয়ার্ডে সুরক্ষিত থাকবে। পাসওয়ার্ড জানা যে-কেউ সাইন ইন করতে পারবে।")));
    column->addWidget(heading);
    column->addWidget(text);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), content);
    cancel->setObjectName(QStringLiteral("two-factor-disable-cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto *confirm = new QPushButton(trEnBn(bengali, QStringLiteral("Disable"), QStringLiteral("বন্ধ করুন")), content);
    confirm->setObjectName(QStringLiteral("two-factor-disable-confirm"));
    confirm->setMinimumSize(48, 48);
    confirm->setAutoDefault(false);
    bindStyleSheet(confirm, [](const ViraroziColors &colors) {
      return QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px; padding: 0 16px; }")
          .arg(cssColor(colors, ColorToken::danger), cssColor(colors, ColorToken::dangerFg));
    });
    // Using the content widget as context ties both connections to its lifetime, so the captured
    // route reference is not used once the content is gone.
    QObject::connect(cancel, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(confirm, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, build);
  // A sheet dismissed without either button gives no value, which counts as a no.
  co_return answer.value_or(false);
}

void TwoFactorScreen::copy(const QString &text, const QString &notice) {
  // The key and the link are the second factor itself.
  copySecretToClipboard(text);
  showAppSnackBarOn(this, notice, QStringLiteral("two-factor-notice"));
}

// Shared by enrolling and disabling. Authenticator codes change with time, hence the advice to try
// the next one. Both languages are returned so that render() can pick one at each redraw.
TwoFactorWords TwoFactorScreen::wrongCodeCopy() {
  return {QStringLiteral("That code did not match. Try the next one your app shows."), QStringLiteral("কোড মেলেনি। অ্যাপের পরবর্তী কোডটি চেষ্টা করুন।")};
}

// Tests the state in the same order as render(), so Enter does what the visible section's main
// button does. While loading, after a load error or before a key exists, it does nothing.
void TwoFactorScreen::submitCode() {
  if (busy_) return;
  if (enabled_.value_or(false)) {
    fireAndForget(disable(), QStringLiteral("two_factor.disable"));
  } else if (pendingSecret_) {
    fireAndForget(confirmEnroll(), QStringLiteral("two_factor.enable"));
  }
}

// Rebuilds the page from the fields and keeps no state in the widgets except the typed code and
// password. Callers change the fields first and then call this; it may run from a click inside the
// content it replaces.
void TwoFactorScreen::render() {
  const bool bengali = isBengaliContext(this);
  // The inputs outlive every render: take them out of the old content before it goes.
  codeBox_->hide();
  codeBox_->setParent(this);
  password_->hide();
  password_->setParent(this);
  // The old content may hold the button whose click is running this render: it goes once the click is done.
  if (content_) {
    content_->hide();
    // Dropping the parent takes the old content out of the layout and the child tree at once, so a
    // lookup by object name finds only the new widgets. Deletion itself waits for the event loop.
    content_->setParent(nullptr);
    content_->deleteLater();
    content_ = nullptr;
  }
  // The inputs are not rebuilt, so their enabled state has to be set on each render. Locking them
  // keeps the text unchanged while a call runs.
  code_->setEnabled(!busy_);
  password_->field()->setEnabled(!busy_);

  // The order decides: a load error wins, then an unknown status shows the loading blocks, and
  // only a known status reaches the real page.
  if (loadError_) {
    auto *failed = new EmptyState({QStringLiteral("cloud-slash"),
                                   trEnBn(bengali, QStringLiteral("Could not load 2FA status"), QStringLiteral("2FA অবস্থা লোড করা যায়নি")),
                                   *loadError_, trEnBn(bengali, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")),
                                   [this] { fireAndForget(loadStatus(), QStringLiteral("two_factor.load")); }, EmptyTone::danger},
                                  this);
    failed->setObjectName(QStringLiteral("two-factor-load-error"));
    if (failed->actionButton()) failed->actionButton()->setObjectName(QStringLiteral("two-factor-retry"));
    auto *centre = new QWidget(this);
    auto *line = new QVBoxLayout(centre);
    // Stretches of 1 and 2 place the message above the middle: of 300 spare pixels, 100 go above
    // it and 200 below.
    line->addStretch(1);
    line->addWidget(failed, 0, Qt::AlignHCenter);
    line->addStretch(2);
    content_ = centre;
  } else if (!enabled_) {
    auto *blocks = new QWidget(this);
    blocks->setObjectName(QStringLiteral("two-factor-loading"));
    auto *line = new QVBoxLayout(blocks);
    line->setContentsMargins(0, 8, 0, 0);
    line->setSpacing(12);
    line->addWidget(new Skeleton(std::nullopt, 140, 12, blocks));
    line->addWidget(new Skeleton(std::nullopt, 56, 12, blocks));
    line->addStretch(1);
    content_ = blocks;
  } else {
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("two-factor-list"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea { background: transparent; border: none; } QScrollArea > QWidget > QWidget { background: transparent; }"));
    // The viewport is a widget of its own and could still paint its background, so it is switched
    // off here as well.
    scroll->viewport()->setAutoFillBackground(false);
    // Parented at once so that the icons built below find the window's theme.
    auto *list = new QWidget(scroll->viewport());
    list->setAutoFillBackground(false);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 8, 0, 8);
    rows->setSpacing(16);
    rows->addWidget(statusCard(list));
    // enabled_ is known to hold a value here, as the branch above took the empty case. Exactly one
    // of the three sections is built, and being enabled outranks a pending key.
    if (*enabled_) {
      rows->addWidget(disableSection(list));
    } else if (pendingSecret_) {
      rows->addWidget(enrollSection(list));
    } else {
      rows->addWidget(enableSection(list));
    }
    // The message is stored in both languages and chosen here, so a language switch translates it
    // without repeating the action.
    if (inlineError_) {
      QLabel *error = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 500, ColorToken::danger, list);
      error->setObjectName(QStringLiteral("two-factor-inline-error"));
      error->setText(trEnBn(bengali, inlineError_->en, inlineError_->bn));
      rows->addWidget(error);
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    content_ = scroll;
  }
  body_->addWidget(content_, 1);
}

// Depends only on enabled_ and the language; a pending key still counts as off until its code has
// been confirmed.
QWidget *TwoFactorScreen::statusCard(QWidget *parent) {
  const bool bengali = isBengaliContext(this);
  const bool on = enabled_.value_or(false);
  auto *card = new QFrame(parent);
  card->setObjectName(QStringLiteral("two-factor-status-card"));
  // The rule names this one frame because QLabel is itself a QFrame: a plain QFrame selector would
  // also draw the border around the title, the badge and the advice.
  bindStyleSheet(card, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#two-factor-status-card { background: %1; border: 1px solid %2; border-radius: 12px; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  auto *top = new QHBoxLayout;
  top->setSpacing(12);
  auto *icon = new QLabel(card);
  icon->setPixmap(themedIcon(QStringLiteral("shield-fill-check"), on ? ColorToken::success : ColorToken::fgMuted, card).pixmap(28, 28));
  top->addWidget(icon, 0, Qt::AlignTop);
  QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleMedium, 700, ColorToken::fg, card);
  title->setObjectName(QStringLiteral("two-factor-status-title"));
  title->setText(on ? trEnBn(bengali, QStringLiteral("Two-factor authentication is on"), QStringLiteral("দ্বি-স্তর নিরাপত্তা চালু আছে"))
                    : trEnBn(bengali, QStringLiteral("Two-factor authentication is off"), QStringLiteral("দ্বি-স্তর নিরাপত্তা বন্ধ আছে")));
  top->addWidget(title, 1);
  QLabel *badge = wrappedPlainTextLabel(kitTextTheme().labelMedium, 600,
                                        on ? ColorToken::successStrong : ColorToken::warningStrong, card);
  badge->setObjectName(QStringLiteral("two-factor-status-badge"));
  // The badge stays on one line, leaving the remaining width to the title, which may wrap.
  badge->setWordWrap(false);
  badge->setText(on ? trEnBn(bengali, QStringLiteral("Active"), QStringLiteral("সক্রিয়")) : trEnBn(bengali, QStringLiteral("Inactive"), QStringLiteral("নিষ্ক্রিয়")));
  // The flag is captured by value, so the function does not depend on a local that is gone once
  // the card is built.
  bindStyleSheet(badge, [on](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 10px; padding: 2px 10px; }")
        .arg(cssColor(colors, on ? ColorToken::successSubtle : ColorToken::warningSubtle));
  });
  top->addWidget(badge, 0, Qt::AlignTop);
  column->addLayout(top);
  QLabel *advice = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, card);
  advice->setObjectName(QStringLiteral("two-factor-advice"));
  advice->setText(trEnBn(bengali,
                         QStringLiteral("We strongly recommend enabling two-factor authentication. Anyone with this account's password could access your "
                                        "business, customer and sales records. Owner and admin accounts in particular should not run without 2FA."),
                         QStringLiteral("আমরা দৃঢ়ভাবে দ্বি-স্তর নিরাপত্তা চালু রাখার পরামর্শ দিই। শুধু পাসওয়ার্ড দিয়ে আপনার ব্যবসা, গ্রাহক ও বিক্রির তথ্য খোলা থাকা "
                                        "ঝুঁকিপূর্ণ। বিশেষ করে owner ও admin অ্যাকাউন্টে এটি অবশ্যই চালু রাখুন।")));
  column->addWidget(advice);
  return card;
}

QWidget *TwoFactorScreen::enableSection(QWidget *parent) {
  const bool bengali = isBengaliContext(this);
  // The icon matters for the busy form as well: busyButton() keeps the label beside the spinner
  // only for a button that has one.
  auto *button = new QPushButton(themedIcon(QStringLiteral("shield-lock"), ColorToken::accentFg, parent),
                                 trEnBn(bengali, QStringLiteral("Enable two-factor"), QStringLiteral("দ্বি-স্তর চালু করুন")), parent);
  button->setObjectName(QStringLiteral("two-factor-enable-button"));
  connect(button, &QPushButton::clicked, this, [this] { fireAndForget(startEnroll(), QStringLiteral("two_factor.init")); });
  return two_factor_detail::busyButton(button, busy_, ColorToken::accent, parent);
}

// Shows the pending key and link, each with a copy button, and borrows both inputs. It is built
// only while pendingSecret_ is set and two-factor is off.
QWidget *TwoFactorScreen::enrollSection(QWidget *parent) {
  using namespace two_factor_detail;
  const bool bengali = isBengaliContext(this);
  auto *section = new QWidget(parent);
  section->setObjectName(QStringLiteral("two-factor-enroll-section"));
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  QLabel *instruction = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fg, section);
  instruction->setText(trEnBn(bengali, QStringLiteral("Add this key to Google Authenticator or any TOTP app, then enter the 6-digit code it shows."),
                              QStringLiteral("এই key-টি Google Authenticator বা যেকোনো TOTP অ্যাপে যোগ করুন, তারপর অ্যাপে দেখানো ৬-অঙ্কের কোডটি লিখুন।")));
  column->addWidget(instruction);

  auto *box = new QFrame(section);
  box->setObjectName(QStringLiteral("two-factor-secret-box"));
  bindStyleSheet(box, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame#two-factor-secret-box { background: %1; border-radius: 8px; }").arg(cssColor(colors, ColorToken::surfaceSunken));
  });
  auto *boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(12, 10, 6, 10);
  boxColumn->setSpacing(6);
  auto *secretRow = new QHBoxLayout;
  const QString secret = pendingSecret_.value_or(QString());
  QLabel *secretLabel = monospace(secret, "two-factor-secret", 1, box);
  secretLabel->setProperty(kSecretTextProperty, true);
  secretRow->addWidget(secretLabel, 1);
  QToolButton *copySecret = copyButton(QStringLiteral("clipboard"), trEnBn(bengali, QStringLiteral("Copy key"), QStringLiteral("Key কপি করুন")),
                                       "two-factor-copy-secret", box);
  // The handler holds its own copy of the key, so it does not read pendingSecret_ at click time.
  connect(copySecret, &QToolButton::clicked, this, [this, secret, bengali] {
    copy(secret, trEnBn(bengali, QStringLiteral("Key copied"), QStringLiteral("Key কপি হয়েছে")));
  });
  secretRow->addWidget(copySecret, 0, Qt::AlignVCenter);
  boxColumn->addLayout(secretRow);
  auto *linkRow = new QHBoxLayout;
  const QString link = pendingLink_.value_or(QString());
  QLabel *linkLabel = monospace(link, "two-factor-otpauth", -1, box);
  linkLabel->setProperty(kSecretTextProperty, true);
  linkLabel->setWordWrap(true);
  // At most two lines: the whole link stays selectable and copyable.
  linkLabel->setMaximumHeight(linkLabel->fontMetrics().lineSpacing() * 2 + 2);
  // Aligned to the top so that a link longer than two lines shows its beginning and is cut off at
  // the end.
  linkLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  linkRow->addWidget(linkLabel, 1);
  QToolButton *copyLink = copyButton(QStringLiteral("link-45deg"), trEnBn(bengali, QStringLiteral("Copy link"), QStringLiteral("লিংক কপি করুন")),
                                     "two-factor-copy-otpauth", box);
  connect(copyLink, &QToolButton::clicked, this, [this, link, bengali] {
    copy(link, trEnBn(bengali, QStringLiteral("Link copied"), QStringLiteral("লিংক কপি হয়েছে")));
  });
  linkRow->addWidget(copyLink, 0, Qt::AlignVCenter);
  boxColumn->addLayout(linkRow);
  column->addWidget(box);

  // The section only borrows the inputs: the next render() takes them back before this section is
  // deleted.
  codeBox_->setParent(section);
  column->addWidget(codeBox_);
  // Changing a widget's parent leaves it hidden, and render() hid it before that, so it has to be
  // shown explicitly.
  codeBox_->show();
  password_->setParent(section);
  column->addWidget(password_);
  password_->show();

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  auto *verify = new QPushButton(trEnBn(bengali, QStringLiteral("Verify and enable"), QStringLiteral("যাচাই করে চালু করুন")), section);
  verify->setObjectName(QStringLiteral("two-factor-verify-button"));
  connect(verify, &QPushButton::clicked, this, [this] { fireAndForget(confirmEnroll(), QStringLiteral("two_factor.enable")); });
  buttons->addWidget(busyButton(verify, busy_, ColorToken::accent, section), 1);
  auto *cancel = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), section);
  cancel->setObjectName(QStringLiteral("two-factor-cancel-enroll"));
  cancel->setProperty("variant", QStringLiteral("text"));
  cancel->setAutoDefault(false);
  cancel->setMinimumHeight(48);
  // Cancelling during a running call would drop the key that the call is confirming.
  cancel->setEnabled(!busy_);
  // Gives up enrolling on this side only: the key, link, inputs and message are cleared without a
  // request, and the redraw returns to the enable button.
  connect(cancel, &QPushButton::clicked, this, [this] {
    pendingSecret_.reset();
    pendingLink_.reset();
    code_->clear();
    password_->field()->clear();
    inlineError_.reset();
    render();
  });
  buttons->addWidget(cancel);
  column->addLayout(buttons);
  return section;
}

// Borrows only the code box. The password field stays hidden, as render() left it, because
// disable() does not use it.
QWidget *TwoFactorScreen::disableSection(QWidget *parent) {
  const bool bengali = isBengaliContext(this);
  auto *section = new QWidget(parent);
  section->setObjectName(QStringLiteral("two-factor-disable-section"));
  auto *column = new QVBoxLayout(section);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  QLabel *prompt = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fg, section);
  prompt->setText(trEnBn(bengali, QStringLiteral("Enter your current 6-digit code to turn 2FA off."), QStringLiteral("বন্ধ করতে আপনার বর্তমান ৬-অঙ্কের কোড লিখুন।")));
  column->addWidget(prompt);
  codeBox_->setParent(section);
  column->addWidget(codeBox_);
  codeBox_->show();
  auto *button = new QPushButton(themedIcon(QStringLiteral("shield-x"), ColorToken::danger, section),
                                 trEnBn(bengali, QStringLiteral("Disable two-factor"), QStringLiteral("দ্বি-স্তর বন্ধ করুন")), section);
  button->setObjectName(QStringLiteral("two-factor-disable-button"));
  button->setProperty("variant", QStringLiteral("outlined"));
  // The first colour fills both places marked %1, text and border; the disabled rule overrides
  // them with the two muted colours.
  bindStyleSheet(button, [](const ViraroziColors &colors) {
    return QStringLiteral("QPushButton { color: %1; border: 1px solid %1; } QPushButton:disabled { color: %2; border-color: %3; }")
        .arg(cssTextColor(colors, ColorToken::danger), cssColor(colors, ColorToken::fgSubtle), cssColor(colors, ColorToken::border));
  });
  connect(button, &QPushButton::clicked, this, [this] { fireAndForget(disable(), QStringLiteral("two_factor.disable")); });
  column->addWidget(two_factor_detail::busyButton(button, busy_, ColorToken::danger, section));
  return section;
}

}  // namespace tavro
