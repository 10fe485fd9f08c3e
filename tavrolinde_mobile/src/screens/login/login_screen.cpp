/*
 * Runs the sign-in screen: a credentials step and a six-digit code step in one card, with
 * outside-account sign-in, a sign-up form and a rate-limit countdown. Handlers change the state
 * fields (step, busy flag, errors, flow, pending provider, seconds left) and then call refresh(),
 * which carries that state to the widgets. The sign-in coroutines await the auth notifier, then
 * read its state to choose between leaving the screen, the code step and an error. As the screen
 * can be destroyed during a wait, they test a QPointer to it before touching members again.
 */
#include "tavrolinde_mobile/src/screens/login/login_screen_p.h"

#include "tavrolinde_mobile/src/auth/auth_error_copy.h"
#include "tavrolinde_mobile/src/auth/turnstile.h"
#include "tavrolinde_mobile/src/deeplink/verify_deep_link.h"
#include "tavrolinde_mobile/src/router/landing.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/auth_help_sheet.h"
#include "tavrolinde_mobile/src/widgets/verify_email_widgets.h"
#include "tavrolinde_mobile/src/screens/login/login_hero_panel_p.h"
#include "tavrolinde_mobile/src/screens/login/login_oauth_signup_form_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/active_workspace_provider.h"
#include "tavrolinde_mobile/src/state/workspaces.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/gateway_top_controls.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_mobile/src/widgets/verify_email_banner.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tavrolinde_shared/src/widgets/login_back_button.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

namespace login_screen_detail {

// The label starts empty; retranslate() or refresh() gives it its text, so the wording has one
// source for both languages.
QLabel *plainLabel(const TextStyle &style, int weight, ColorToken color, QWidget *parent) {
  QLabel *label = plainTextLabel(QString(), style, color, parent, weight);
  label->setWordWrap(true);
  return label;
}

// Made once for each step. It starts hidden, and refresh() shows it while rateLimitMessage()
// returns a text.
QLabel *rateLimitBanner(QWidget *parent) {
  auto *banner = new QLabel(parent);
  banner->setObjectName(QStringLiteral("login-rate-limit-banner"));
  banner->setTextFormat(Qt::PlainText);
  banner->setWordWrap(true);
  banner->setFont(kitFont(kitTextTheme().bodySmall));
  keepAsciiDigits(banner);  // the seconds left
  bindStyleSheet(banner, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 12px; }")
        .arg(cssColor(colors, ColorToken::warningStrong), cssColor(colors, ColorToken::warningSubtle),
             cssColor(colors, ColorToken::warning));
  });
  banner->hide();
  return banner;
}

}  // namespace login_screen_detail

LoginScreen::LoginScreen(ProviderContainer &container, Router &router, std::optional<QString> slug, QWidget *parent)
    : QWidget(parent),
      container_(container),
      router_(&router),
      slug_(std::move(slug)),
      vertical_(container.read(flavorVerticalProvider)),
      oauth_(container.read(oauthServiceProvider)) {
  using namespace login_screen_detail;
  setObjectName(QStringLiteral("login-screen"));
  // A subclass of QWidget paints a style sheet background only with this attribute; without it the
  // colour set below would not appear.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#login-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  // One animation is shared by the hero panel and the card's reveal, so it is created before both
  // and started only at the end, once everything that follows it exists.
  entrance_ = makeEntranceAnimation(this);
  hero_ = new LoginHeroPanel(entrance_, vertical_, true, this);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area, its viewport and the column are all made transparent, since any one of them
  // left opaque would cover the screen's own background.
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  scroll_->viewport()->setStyleSheet(QStringLiteral("background: transparent;"));
  auto *column = new QWidget;
  column->setObjectName(QStringLiteral("login-column"));
  column->setStyleSheet(QStringLiteral("QWidget#login-column { background: transparent; }"));
  auto *columnLayout = new QVBoxLayout(column);
  columnLayout_ = columnLayout;
  columnLayout->setContentsMargins(8, 64, 8, 24);
  columnLayout->setSpacing(8);
  narrowBrand_ = new QWidget(column);
  auto *brandLayout = new QVBoxLayout(narrowBrand_);
  brandLayout->setContentsMargins(0, 0, 0, 0);
  brandLayout->setSpacing(4);
  brandLayout->addWidget(new LoginBrandTile(vertical_, 56, narrowBrand_), 0, Qt::AlignHCenter);
  brandLayout->addWidget(new LoginWordmark(vertical_, 30, narrowBrand_), 0, Qt::AlignHCenter);
  columnLayout->addWidget(narrowBrand_);

  card_ = new LoginAuthCard(column);
  // The banner does not hide itself through this callback: it clears the provider, and the watch
  // below then sees no status and hides the banner.
  banner_ = new VerifyEmailBanner([this] { container_.set(verifyDeepLinkStatusProvider, std::nullopt); }, card_);
  banner_->hide();
  card_->body()->addWidget(banner_);
  watch(this, container_, verifyDeepLinkStatusProvider, [this](const std::optional<VerifyStatus> &status) {
    // The status is set before the banner becomes visible, so it does not appear with an older
    // text.
    if (status) banner_->setStatus(*status);
    banner_->setVisible(status.has_value());
  });
  steps_ = new QStackedWidget(card_);
  // The order matters: refresh() picks page 0 for the credentials and page 1 for the code.
  steps_->addWidget(buildCredentials());
  steps_->addWidget(buildTotp());
  card_->body()->addWidget(steps_);
  columnLayout->addWidget(new EntranceReveal(entrance_, card_, 0.2, 0.8, QPointF(0, 16), column), 0, Qt::AlignHCenter);
  columnLayout->addStretch(1);
  scroll_->setWidget(column);

  backButton_ = new LoginBackButton(
      [this] {
        if (router_) router_->go(QStringLiteral("/launcher"));
      },
      trEnBn(parent ? parent : this, QStringLiteral("Back to workspaces"), QStringLiteral("ওয়ার্কস্পেস তালিকায় ফিরুন")), this);
  backButton_->setObjectName(QStringLiteral("login-back-button"));
  // Both sets of controls are kept for the screen's lifetime, and relayout() shows the one that
  // fits the width.
  controls_ = new GatewayTopControls(container_, {}, this);
  compactControls_ = new GatewayTopControls(container_, GatewayTopControlsOptions{true, false}, this);

  // The shortcut works while the focus is on the screen or one of its children, which is one use
  // of the screen taking the focus itself further down.
  auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(escape, &QShortcut::activated, this, [this] { dismissTransientErrors(); });

  // These three calls need every widget above to exist. retranslate() sets the texts, and
  // relayout() measures the controls, so the texts come first.
  retranslate();
  refresh();
  relayout();
  // The screen itself holds the focus until the slug decides which input gets it: without a slug none does.
  setFocusPolicy(Qt::StrongFocus);
  setFocus(Qt::OtherFocusReason);
  entrance_->start();
  fireAndForget(loadLastMethod(), QStringLiteral("login.last_method"));
  if (slug_ && !slug_->trimmed().isEmpty()) {
    // Put off until control is back in the event loop, so the focus is moved after construction is
    // over. With the screen as context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { fillFromSlug(); });
  }
}

LoginScreen::~LoginScreen() = default;

QWidget *LoginScreen::buildCredentials() {
  using namespace login_screen_detail;
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(14);
  header_ = new LoginCardHeader(std::nullopt, page);
  layout->addWidget(header_);

  PremiumAuthField::Setup emailSetup;
  emailSetup.key = QStringLiteral("login-email-field");
  emailSetup.hint = QStringLiteral("you@example.com");
  emailSetup.prefixIcon = QStringLiteral("envelope");
  emailSetup.keyboardType = KeyboardType::email;
  emailSetup.autofillHints = {QStringLiteral("username"), QStringLiteral("email")};
  emailSetup.keyboardAction = KeyboardAction::next;
  emailSetup.onChanged = [this](const QString &) {
    // Every change of the address: its error and the not-verified notice go.
    if (!emailError_ && !emailNotVerified_) return;
    // The address's own error and the resend offer belong to the old address. formError_ stays,
    // and returning early above saves a refresh on key presses that change nothing.
    emailError_.reset();
    emailNotVerified_ = false;
    refresh();
  };
  email_ = new PremiumAuthField(emailSetup, page);
  // password_ is created further down; the lambda reads it only when Enter is pressed, by which
  // time it is set.
  connect(email_->lineEdit(), &QLineEdit::returnPressed, this, [this] { password_->field()->setFocus(); });
  layout->addWidget(email_);

  PasswordTextFieldOptions passwordOptions;
  passwordOptions.fieldKey = QStringLiteral("login-password-field");
  passwordOptions.onSubmitted = [this](const QString &) { fireAndForget(submitCredentials(), QStringLiteral("login.submit")); };
  password_ = new PasswordTextField(passwordOptions, page);
  layout->addWidget(password_);


  // An empty place in the layout. refresh() puts the resend action in it when it is wanted, so the
  // action always appears between the password and the button.
  resendHolder_ = new QWidget(page);
  new QVBoxLayout(resendHolder_);
  resendHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  resendHolder_->hide();
  layout->addWidget(resendHolder_);

  rateBanner_ = rateLimitBanner(page);
  layout->addWidget(rateBanner_);

  signIn_ = new PrimaryAuthButton(QStringLiteral("arrow-right"), page);
  signIn_->setObjectName(QStringLiteral("login-submit"));
  connect(signIn_, &QAbstractButton::clicked, this, [this] { fireAndForget(submitCredentials(), QStringLiteral("login.submit")); });
  layout->addWidget(signIn_);

  // oauth_ may be null, which counts as no provider. alt_ and oauthForm_ are created together or
  // not at all, so code elsewhere has to test them before use.
  const bool google = oauth_ && oauth_->isSupported(OAuthProvider::google);
  const bool apple = oauth_ && oauth_->isSupported(OAuthProvider::apple);
  if (google || apple) {
    AltSignInSection::Setup setup;
    setup.google = google;
    setup.apple = apple;
    setup.onGoogle = [this] { fireAndForget(continueWithOAuth(OAuthProvider::google), QStringLiteral("login.oauth")); };
    setup.onApple = [this] { fireAndForget(continueWithOAuth(OAuthProvider::apple), QStringLiteral("login.oauth")); };
    alt_ = new AltSignInSection(setup, page);
    layout->addWidget(alt_);
    oauthForm_ = new LoginOAuthSignupForm(
        vertical_, [this] { fireAndForget(completeOAuthSignup(), QStringLiteral("login.oauth_signup")); },
        [this] { cancelOAuthSignup(); }, page);
    oauthForm_->hide();
    layout->addWidget(oauthForm_);
  }

  forgot_ = new QPushButton(page);
  forgot_->setObjectName(QStringLiteral("login-forgot-password-button"));
  forgot_->setProperty("variant", QStringLiteral("text"));
  forgot_->setAutoDefault(false);
  connect(forgot_, &QPushButton::clicked, this, [this] {
    if (!router_) return;
    // Read at the click, so the link carries the workspace that is active then, not the one at
    // construction.
    const std::optional<Workspace> active = container_.read(activeWorkspaceProvider);
    if (active && !active->slug.isEmpty()) {
      // Percent-encoding keeps characters such as "&" or "#" from ending the slug inside the
      // address. Its result is pure ASCII, so fromLatin1 loses nothing.
      router_->push(QStringLiteral("/forgot-password?slug=") + QString::fromLatin1(QUrl::toPercentEncoding(active->slug)));
    } else {
      router_->push(QStringLiteral("/forgot-password"));
    }
  });
  layout->addWidget(forgot_, 0, Qt::AlignRight);

  support_ = new LoginSupportSection(QStringLiteral("login-support-button"), page);
  connect(support_->button(), &QAbstractButton::clicked, this, [this] { openHelp(); });
  layout->addWidget(support_);


  auto *signUpRow = new QHBoxLayout;
  signUpRow->setSpacing(4);
  signUpRow->addStretch(1);
  newHere_ = plainLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, page);
  newHere_->setWordWrap(false);
  signUpRow->addWidget(newHere_);
  signUp_ = new QPushButton(page);
  signUp_->setObjectName(QStringLiteral("login-signup-button"));
  signUp_->setProperty("variant", QStringLiteral("text"));
  signUp_->setAutoDefault(false);
  connect(signUp_, &QPushButton::clicked, this, [this] {
    if (router_) router_->push(QStringLiteral("/signup"));
  });
  signUpRow->addWidget(signUp_);
  signUpRow->addStretch(1);
  layout->addLayout(signUpRow);
  return page;
}

QWidget *LoginScreen::buildTotp() {
  using namespace login_screen_detail;
  auto *page = new QWidget;
  auto *layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(14);
  totpTitle_ = plainLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, page);
  totpText_ = plainLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, page);
  layout->addWidget(totpTitle_);
  layout->addWidget(totpText_);
  code_ = makeSixDigitCodeField(QStringLiteral("login-totp-field"), page, [this] {
    if (!busy_) fireAndForget(submitTotp(), QStringLiteral("login.totp"));
  });
  // Enter may follow while a code is already being checked; submitTotp() returns at once when
  // busy_ is set, so the code is not sent twice.
  connect(code_, &QLineEdit::returnPressed, this, [this] { fireAndForget(submitTotp(), QStringLiteral("login.totp")); });
  layout->addWidget(code_);
  codeError_ = plainLabel(kitTextTheme().bodySmall, 400, ColorToken::danger, page);
  codeError_->setObjectName(QStringLiteral("login-totp-error"));
  codeError_->hide();
  layout->addWidget(codeError_);
  totpRateBanner_ = rateLimitBanner(page);
  layout->addWidget(totpRateBanner_);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  back_ = new QPushButton(page);
  back_->setObjectName(QStringLiteral("login-totp-back"));
  back_->setProperty("variant", QStringLiteral("outlined"));
  back_->setFixedHeight(52);
  back_->setAutoDefault(false);
  connect(back_, &QPushButton::clicked, this, [this] { backToCredentials(); });
  verify_ = new PrimaryAuthButton(QString(), page);
  verify_->setObjectName(QStringLiteral("login-totp-verify"));
  connect(verify_, &QAbstractButton::clicked, this, [this] { fireAndForget(submitTotp(), QStringLiteral("login.totp")); });
  // Stretch 1 and 2 share the row's width one third to two thirds, in favour of the verify button.
  buttons->addWidget(back_, 1);
  buttons->addWidget(verify_, 2);
  layout->addLayout(buttons);
  layout->addStretch(1);
  return page;
}

// Writes every fixed text again in the current language, then lets refresh() do the texts that
// depend on state, such as the countdown's.
void LoginScreen::retranslate() {
  header_->setTexts(trEnBn(this, QStringLiteral("Sign in to your workspace"), QStringLiteral("আপনার ওয়ার্কস্পেসে সাইন ইন করুন")),
                    trEnBn(this, QStringLiteral("Enter your email and the workspace slug your owner gave you."),
                           QStringLiteral("আপনার ইমেইল এবং মালিকের দেওয়া ওয়ার্কস্পেস স্লাগ লিখুন।")));
  email_->setLabel(trEnBn(this, QStringLiteral("Email"), QStringLiteral("ইমেইল")));
  password_->setLabelText(trEnBn(this, QStringLiteral("Password"), QStringLiteral("পাসওয়ার্ড")));
  signIn_->setText(trEnBn(this, QStringLiteral("Sign in"), QStringLiteral("সাইন ইন")));
  forgot_->setText(trEnBn(this, QStringLiteral("Forgot password?"), QStringLiteral("পাসওয়ার্ড ভুলে গেছেন?")));
  newHere_->setText(trEnBn(this, QStringLiteral("New here?"), QStringLiteral("নতুন এখানে?")));
  signUp_->setText(trEnBn(this, QStringLiteral("Create a workspace"), QStringLiteral("ওয়ার্কস্পেস তৈরি করুন")));
  support_->setLabel(trEnBn(this, QStringLiteral("Trouble signing in? Contact us"), QStringLiteral("সাইন ইনে সমস্যা? যোগাযোগ করুন")));
  totpTitle_->setText(trEnBn(this, QStringLiteral("Verification code"), QStringLiteral("যাচাইকরণ কোড")));
  totpText_->setText(trEnBn(this, QStringLiteral("Enter the 6-digit code from your authenticator app."),
                            QStringLiteral("আপনার অথেনটিকেটর অ্যাপ থেকে ৬-অঙ্কের কোড লিখুন।")));
  back_->setText(trEnBn(this, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
  verify_->setText(trEnBn(this, QStringLiteral("Verify"), QStringLiteral("যাচাই")));
  backButton_->setToolTip(trEnBn(this, QStringLiteral("Back to workspaces"), QStringLiteral("ওয়ার্কস্পেস তালিকায় ফিরুন")));
  if (alt_) alt_->retranslate();
  // The stored function tells the error again in the new language. It outlives a cleared error, so
  // formError_ is tested too; otherwise a message already dismissed would come back with a
  // language change.
  if (formError_ && formErrorTell_) formError_ = formErrorTell_();
  if (const std::optional<VerifyStatus> status = container_.read(verifyDeepLinkStatusProvider)) banner_->setStatus(*status);
  refresh();
}

// Keeps the function along with its text, so that retranslate() can repeat the message in another
// language. It only stores; the caller must call refresh() to show it. The function must capture
// by value what it needs beyond the screen, as it runs again later.
void LoginScreen::setFormError(std::function<QString()> tell) {
  formError_ = tell();
  formErrorTell_ = std::move(tell);
}

// Brings all widgets in line with the state fields. It changes none of the sign-in state, apart
// from creating or dropping the resend action, so it can be called after any change and as often
// as needed; a change without it stays unseen.
void LoginScreen::refresh() {
  const bool isLocked = locked();
  const bool counting = retryAfter_.has_value();
  steps_->setCurrentIndex(step_ == Step::credentials ? 0 : 1);
  // The card takes the height of the step it shows, not of the taller one.
  for (int i = 0; i < steps_->count(); ++i) {
    const bool shown = i == steps_->currentIndex();
    // A stacked layout sizes itself by its largest page but counts no height for a page whose
    // vertical policy is Ignored, so the hidden step adds none.
    steps_->widget(i)->setSizePolicy(QSizePolicy::Preferred, shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  }
  email_->setEnabled(!isLocked);
  email_->setErrorText(emailError_);
  password_->setEnabled(!isLocked);
  // formError_ serves both steps: it stands under the password in the first and in codeError_ in
  // the second. Passing nothing here in the code step keeps the hidden page from holding a stale
  // message.
  password_->setErrorText(step_ == Step::credentials ? formError_ : std::nullopt);
  // busy_ is shared with the code step and the sign-up form. The two further tests keep this
  // button from spinning when one of those is the one at work.
  signIn_->setBusy(busy_ && step_ == Step::credentials && !pendingProvider_);
  signIn_->setHasAction(!isLocked && !counting);
  const QString message = rateLimitMessage();
  // The countdown belongs to the whole screen, so both steps' banners get the same text and it
  // carries on across a change of step.
  for (QLabel *banner : {rateBanner_, totpRateBanner_}) {
    banner->setText(message);
    banner->setVisible(!message.isEmpty());
  }
  if (alt_) alt_->setState(flow_, isLocked, lastMethod_);
  if (oauthForm_) {
    // pendingProvider_ alone decides whether the sign-up form is open: setting it opens the form
    // at the next refresh, and clearing it closes it.
    oauthForm_->setVisible(pendingProvider_.has_value());
    if (pendingProvider_) oauthForm_->setProvider(*pendingProvider_);
    oauthForm_->setBusy(busy_);
    oauthForm_->setError(formError_);
  }
  forgot_->setVisible(!busy_);
  const std::optional<Workspace> active = container_.read(activeWorkspaceProvider);
  // The action needs a workspace slug, so without an active workspace the offer is not made even
  // when the address is unverified.
  const bool offerResend = emailNotVerified_ && active.has_value();
  // resend_ tells whether the action exists. Testing it lets repeated refreshes, one a second
  // during a countdown, keep the same widget instead of adding another.
  if (offerResend && !resend_) {
    resend_ = makeResendVerificationAction(container_, active->slug, QStringLiteral("login-resend-verification"), resendHolder_);
    resendHolder_->layout()->addWidget(resend_);
  } else if (!offerResend && resend_) {
    // The deletion waits for the event loop, while the pointer is cleared now, so a later offer
    // builds a new action and never touches the old one.
    resend_->deleteLater();
    resend_ = nullptr;
  }
  resendHolder_->setVisible(offerResend);
  signUp_->setEnabled(!isLocked);
  support_->button()->setEnabled(!isLocked);
  // Read-only rather than disabled while the code is checked: a disabled field hands the focus to the next
  // button, and the Enter a person types after the sixth digit would press it.
  code_->setReadOnly(busy_);
  codeError_->setText(step_ == Step::totp ? formError_.value_or(QString()) : QString());
  codeError_->setVisible(step_ == Step::totp && formError_.has_value());
  back_->setEnabled(!busy_);
  verify_->setBusy(busy_ && step_ == Step::totp);
  verify_->setHasAction(!busy_ && !counting);
}

// Recomputes all geometry from the current width, so it can run at any time. It is called once at
// construction and then on each resize.
void LoginScreen::relayout() {
  wide_ = width() >= kWideWidth;
  hero_->setVisible(wide_);
  hero_->setCapabilityChips(width() >= kChipsWidth);
  narrowBrand_->setVisible(!wide_);
  controls_->setVisible(wide_);
  compactControls_->setVisible(!wide_);
  int cardWidth = 440;
  const QMargins room = LoginAuthCard::shadowRoom();
  if (wide_) {
    // The content is at most 1440 wide and centred. At width 1600 with wide_ set, total is 1440,
    // left is 80, and the hero gets (1440 - 40) * 11 / 20 = 770, so the card's column starts at
    // 850 and takes the remaining 750.
    const int total = std::min(width(), 1440);
    const int left = (width() - total) / 2;
    const int heroWidth = (total - 40) * 11 / 20;
    hero_->setGeometry(left, 0, heroWidth, height());
    // The card's column starts at the hero's edge: the card's shadow lies in the 40 px gap and the margin at
    // the right instead of narrowing the card itself, which is at most 460 wide.
    const int columnLeft = left + heroWidth;
    scroll_->setGeometry(columnLeft, 0, width() - columnLeft, height());
    columnLayout_->setContentsMargins(0, 64, 0, 24);
    // The column scrolls up and down: its bar is kept out of the card's room.
    cardWidth = std::min(460 + room.left() + room.right(), width() - columnLeft - scroll_->verticalScrollBar()->sizeHint().width());
  } else {
    scroll_->setGeometry(rect());
    columnLayout_->setContentsMargins(8, 64, 8, 24);
    // The fixed width includes the room for the shadow, so the visible card is at most 440 wide
    // here. The 16 px taken off are the column's two side margins of 8.
    cardWidth = std::min(440 + room.left() + room.right(), width() - 16 - scroll_->verticalScrollBar()->sizeHint().width());
  }
  // The card does not go below 280, even when the window leaves less than that.
  card_->setFixedWidth(std::max(280, cardWidth));
  backButton_->setGeometry(16, 16, LoginBackButton::kSide, LoginBackButton::kSide);
  GatewayTopControls *shown = wide_ ? controls_ : compactControls_;
  const QSize hint = shown->sizeHint();
  // Keeps 90 px free for the margins and the back button. At width 360 the controls get at most
  // 270 and then start at x = 360 - 16 - 270 = 74.
  const int controlsWidth = std::min(hint.width(), width() - 90);
  shown->setGeometry(width() - 16 - controlsWidth, 16, controlsWidth, hint.height());
  // The back button and the controls lie over the scroll area, whose top margin of 64 leaves room
  // for them. They are raised so that they stay visible and get the clicks.
  backButton_->raise();
  shown->raise();
}

void LoginScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  relayout();
}

void LoginScreen::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LocaleChange) retranslate();
  QWidget::changeEvent(event);
}

// Runs alongside the entrance. The store lives in the coroutine's own frame, so it is still there
// after the wait; the screen may not be, which is why self is tested before lastMethod_ is
// written.
QCoro::Task<void> LoginScreen::loadLastMethod() {
  QPointer<LoginScreen> self(this);
  LastLoginMethodStore store(container_.read(secureStoreProvider));
  const std::optional<LastLoginMethod> method = co_await store.read();
  if (!self) co_return;
  lastMethod_ = method;
  refresh();
}

// Looks for the workspace whose slug equals the trimmed one and uses the address remembered for
// it. With an address the focus goes to the password; with no match, or a workspace without an
// address, it goes to the email field.
void LoginScreen::fillFromSlug() {
  const QString wanted = slug_ ? slug_->trimmed() : QString();
  QString remembered;
  for (const Workspace &workspace : container_.notifier(workspacesProvider).state()) {
    if (workspace.slug == wanted) {
      remembered = workspace.email.value_or(QString()).trimmed();
      break;
    }
  }
  if (!remembered.isEmpty()) {
    email_->lineEdit()->setText(remembered);
    password_->field()->setFocus(Qt::OtherFocusReason);
  } else {
    email_->lineEdit()->setFocus(Qt::OtherFocusReason);
  }
}

// An empty string means that there is nothing to show, and refresh() hides the banners on it.
QString LoginScreen::rateLimitMessage() const {
  if (!retryAfter_ || *retryAfter_ < 1) return QString();
  // The seconds are written in ASCII digits in both languages, as the banner's own rule has them.
  const QString n = QString::number(*retryAfter_);
  return trEnBn(this, QStringLiteral("Too many attempts. Please wait ") + n + QStringLiteral("s and try again."),
                QStringLiteral("অনেকবার চেষ্টা করা হয়েছে। অনুগ্রহ করে ") + n + QStringLiteral(" সেকেন্ড অপেক্ষা করে আবার চেষ্টা করুন।"));
}

// Starts the wait over. A wait of 30 gives 30 seconds; a missing value, 0 or a negative one gives
// 60. It refreshes by itself, but callers must clear busy_ first, or the screen would stay busy
// during the countdown.
void LoginScreen::startRateLimit(std::optional<qint64> seconds) {
  // The earlier timer is dropped first, so that two of them never count the same seconds down
  // twice as fast.
  countdown_.reset();
  retryAfter_ = seconds && *seconds >= 1 ? *seconds : 60;
  // The banner tells the reason from here on, so an error text left beside it would only compete
  // with it.
  formError_.reset();
  QPointer<LoginScreen> self(this);
  countdown_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::Repeating, [self] {
    if (self) self->tick();
  });
  countdown_->start(std::chrono::seconds(1));
  refresh();
}

// Runs once a second. From 2 the banner goes to 1, and the next tick reaches 0, clears the value
// and so hides the banner and gives the buttons their action back.
void LoginScreen::tick() {
  if (!retryAfter_) return;
  *retryAfter_ -= 1;
  if (*retryAfter_ <= 0) {
    retryAfter_.reset();
    // Stopped from inside its own callback: stop, and let the object go with the next countdown.
    countdown_->stop();
  }
  refresh();
}

// Chooses the text for a failed password sign-in, with wording of its own for four codes. Any
// other code, or none, goes to authErrorCopy(). It is called again on a language change, so it
// depends only on the error passed in and the current language.
QString LoginScreen::credentialsErrorFor(const AuthErrorState &error) const {
  const QString code = error.code.value_or(QString());
  if (code == QLatin1String("email_not_verified")) {
    return trEnBn(this, QStringLiteral("Your email isn't verified yet. Click the link we emailed you, then sign in."),
                  QStringLiteral("আপনার ইমেইল এখনো যাচাই হয়নি। আমাদের পাঠানো লিংকে ক্লিক করুন, তারপর সাইন ইন করুন।"));
  }
  if (code == QLatin1String("invalid_credentials")) {
    return trEnBn(this, QStringLiteral("Incorrect email or password. Please try again."),
                  QStringLiteral("ইমেইল বা পাসওয়ার্ড ভুল। আবার চেষ্টা করুন।"));
  }
  // Reached when the sign-in repeated with a solved token is again answered with this code, since
  // signInWithCheck() runs the challenge only once for each attempt.
  if (code == QLatin1String("turnstile_required")) {
    return turnstileFailureMessage(isBengaliContext(this), TurnstileFailure{});
  }
  if (code == QLatin1String("wrong_vertical")) {
    // In English the message that came with the error is shown; the Bengali text is fixed.
    return trEnBn(this, error.message,
                  QStringLiteral("এই অ্যাপটি আপনার দোকানের ধরনের সাথে মেলে না। অনুগ্রহ করে আপনার দোকানের সঠিক অ্যাপ ব্যবহার করুন।"));
  }
  return authErrorCopy(isBengaliContext(this), error.code);
}

QString LoginScreen::localizedOAuthError(const std::optional<QString> &code) const {
  struct Copy {
    const char *code;
    const char *en;
    const char *bn;
  };
  // Searched from the top for an exact code. The row for oauth_no_account is used by
  // completeOAuthSignup(), because continueWithOAuth() answers that code by opening the sign-up
  // form. A missing or unlisted code falls through to authErrorCopy().
  static const Copy copies[] = {
      {"no_workspace", "Choose your workspace first.", "প্রথমে আপনার ওয়ার্কস্পেস বেছে নিন।"},
      {"oauth_no_account", "No workspace is linked to this account.", "এই অ্যাকাউন্টের সাথে কোনো ওয়ার্কস্পেস যুক্ত নেই।"},
      {"sdk_error", "Sign-in could not be completed. Please try again.", "সাইন-ইন সম্পূর্ণ করা যায়নি। আবার চেষ্টা করুন।"},
      {"no_id_token", "The provider returned no identity token.", "প্রদানকারী কোনো শনাক্তকরণ টোকেন ফেরত দেয়নি।"},
      {"unsupported", "This sign-in method is not available on this device.", "এই ডিভাইসে এই সাইন-ইন পদ্ধতি সমর্থিত নয়।"},
      {"network", "Network error. Check your connection.", "নেটওয়ার্ক ত্রুটি। আপনার সংযোগ পরীক্ষা করুন।"},
      {"timeout", "The request timed out. Please try again.", "অনুরোধের সময় শেষ হয়ে গেছে। আবার চেষ্টা করুন।"},
      {"2fa_setup_required", "Two-factor setup is required for this account.", "এই অ্যাকাউন্টের জন্য দুই-ধাপ যাচাই সেটআপ করা প্রয়োজন।"},
  };
  if (code) {
    for (const Copy &copy : copies) {
      if (*code == QLatin1String(copy.code)) return trEnBn(this, QString::fromUtf8(copy.en), QString::fromUtf8(copy.bn));
    }
  }
  return authErrorCopy(isBengaliContext(this), code);
}

// Signs in, and when a challenge is demanded, runs it and signs in once more with its token. True
// or false is the notifier's answer, and the caller then reads the auth state. An empty result
// means the caller must stop: the screen is gone, or the challenge failed and its error is already
// on show. The arguments are taken by value because they are used after a wait.
QCoro::Task<std::optional<bool>> LoginScreen::signInWithCheck(QString email, QString password,
                                                              std::optional<QString> totp) {
  QPointer<LoginScreen> self(this);
  AuthNotifier &auth = container_.notifier(authNotifierProvider);
  const bool ok = co_await auth.signIn(email, password, totp);
  if (!self) co_return std::nullopt;
  // Points into the notifier's own state, which a later sign-in may replace, so it is used only
  // before the next co_await.
  const auto *error = std::get_if<AuthErrorState>(&auth.state());
  if (ok || !error || error->code != QStringLiteral("turnstile_required")) co_return ok;
  const TurnstileResult result = co_await runTurnstileChallenge(container_, isBengaliContext(this), vertical_);
  if (!self) co_return std::nullopt;
  if (const auto *solved = std::get_if<TurnstileSuccess>(&result)) {
    const bool repeated = co_await container_.notifier(authNotifierProvider).signIn(email, password, totp, solved->token);
    if (!self) co_return std::nullopt;
    co_return repeated;
  }
  // Callers do not clear busy_ on an empty result, so it has to happen here or the screen would
  // stay locked after a challenge that was not solved.
  busy_ = false;
  setFormError([this, result] { return turnstileFailureMessage(isBengaliContext(this), result); });
  refresh();
  co_return std::nullopt;
}

QCoro::Task<void> LoginScreen::recordLastMethod(LastLoginMethod method) {
  QPointer<LoginScreen> self(this);
  LastLoginMethodStore store(container_.read(secureStoreProvider));
  co_await store.write(method);
  if (!self) co_return;
  // Only stored here; a later refresh() passes it on to the outside-account section.
  lastMethod_ = method;
}

// The common end of every successful sign-in. Callers leave busy_ or flow_ set, so the screen does
// not open up again while the last writes run. Going to the landing route comes last because it
// can take this screen away.
QCoro::Task<void> LoginScreen::finishSignIn(LastLoginMethod method, std::optional<QString> email) {
  QPointer<LoginScreen> self(this);
  co_await recordLastMethod(method);
  if (!self) co_return;
  if (email && !email->isEmpty()) {
    if (const std::optional<Workspace> active = container_.notifier(workspacesProvider).active()) {
      // Stored under the slug, which is where fillFromSlug() looks for the address the next time
      // the screen opens for that workspace.
      co_await container_.notifier(workspacesProvider).rememberEmail(active->slug, *email);
      if (!self) co_return;
    }
  }
  if (router_) router_->go(container_.read(landingRouteProvider));
}

// Checks the input on the spot, sends it, then acts on the auth state: leave the screen, move to
// the code step, start the countdown or show an error. Only the paths that stay on the screen
// clear busy_.
QCoro::Task<void> LoginScreen::submitCredentials() {
  if (locked()) co_return;
  QPointer<LoginScreen> self(this);
  const QString email = email_->lineEdit()->text().trimmed().toLower();
  const QString password = password_->text();
  if (!isEmailAddressSyntaxValid(email)) {
    emailError_ = trEnBn(this, QStringLiteral("Enter a valid email address"), QStringLiteral("একটি বৈধ ইমেইল ঠিকানা লিখুন"));
    refresh();
    email_->lineEdit()->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  if (password.isEmpty()) {
    setFormError([this] { return trEnBn(this, QStringLiteral("Enter your password"), QStringLiteral("আপনার পাসওয়ার্ড লিখুন")); });
    refresh();
    password_->field()->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  busy_ = true;
  formError_.reset();
  refresh();
  const std::optional<bool> ok = co_await signInWithCheck(email, password, std::nullopt);
  // Nothing is left to do on an empty result: signInWithCheck() has already reset and refreshed
  // the screen, or the screen no longer exists.
  if (!self || !ok) co_return;
  // A copy, so that the decisions below and the error pointer taken from it do not shift if the
  // notifier's state changes.
  const AuthState state = container_.notifier(authNotifierProvider).state();
  if (*ok && std::holds_alternative<Authenticated>(state)) {
    // A named optional keeps a converted temporary out of the co_await's arguments; the note in
    // continueWithOAuth() gives the reason.
    const std::optional<QString> remembered = email;
    co_await finishSignIn(LastLoginMethod::password, remembered);
    co_return;
  }
  busy_ = false;
  // The email and password stay in their fields on the hidden page, because submitTotp() reads
  // them again and sends them with the code.
  if (std::holds_alternative<Awaiting2FA>(state)) {
    step_ = Step::totp;
    refresh();
    code_->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  if (const auto *error = std::get_if<AuthErrorState>(&state)) {
    const QString code = error->code.value_or(QString());
    if (code == QLatin1String("rate_limited") || code == QLatin1String("too_many_attempts")) {
      // startRateLimit() clears the error and refreshes, so returning here skips no update.
      startRateLimit(error->retryAfterSeconds);
      co_return;
    }
    // Set for this code and cleared for every other error, so the resend offer goes away when the
    // next failure has another cause.
    emailNotVerified_ = code == QLatin1String("email_not_verified");
    // The lambda holds its own copy of the error, because it runs again on a language change, long
    // after the local state is gone.
    setFormError([this, error = *error] { return credentialsErrorFor(error); });
  }
  refresh();
}

// Sends the whole sign-in again, email and password from the first page together with the code.
// Both the code field and the verify button lead here, so the busy_ test at the top keeps one code
// from being sent twice.
QCoro::Task<void> LoginScreen::submitTotp() {
  if (busy_) co_return;
  QPointer<LoginScreen> self(this);
  const QString email = email_->lineEdit()->text().trimmed().toLower();
  const QString password = password_->text();
  const QString code = code_->text().trimmed();
  // The length is checked before anything is sent, so five digits cost no attempt.
  if (code.size() != 6) {
    setFormError([this] { return trEnBn(this, QStringLiteral("Enter the 6-digit code"), QStringLiteral("৬-অঙ্কের কোড লিখুন")); });
    refresh();
    co_return;
  }
  if (password.isEmpty()) {
    // After an outside-account sign-in the code goes with a password sign-in: without a password nothing is
    // sent, and the credentials step asks for what is missing.
    step_ = Step::credentials;
    code_->clear();
    formError_.reset();
    if (!isEmailAddressSyntaxValid(email)) {
      emailError_ = trEnBn(this, QStringLiteral("Enter a valid email address"), QStringLiteral("একটি বৈধ ইমেইল ঠিকানা লিখুন"));
      refresh();
      email_->lineEdit()->setFocus(Qt::OtherFocusReason);
    } else {
      setFormError([this] { return trEnBn(this, QStringLiteral("Enter your password"), QStringLiteral("আপনার পাসওয়ার্ড লিখুন")); });
      refresh();
      password_->field()->setFocus(Qt::OtherFocusReason);
    }
    co_return;
  }
  busy_ = true;
  formError_.reset();
  refresh();
  const std::optional<bool> ok = co_await signInWithCheck(email, password, code);
  if (!self || !ok) {
    // The challenge's error is already on show; only the code still has to go. The screen is
    // tested first because the field is destroyed with it.
    if (self) code_->clear();
    co_return;
  }
  if (*ok) {
    const std::optional<QString> remembered = email;
    co_await finishSignIn(LastLoginMethod::password, remembered);
    co_return;
  }
  const AuthState state = container_.notifier(authNotifierProvider).state();
  busy_ = false;
  // Emptied after a failed attempt, so the next code is typed from the start.
  code_->clear();
  if (const auto *error = std::get_if<AuthErrorState>(&state)) {
    const QString errorCode = error->code.value_or(QString());
    if (errorCode == QLatin1String("rate_limited") || errorCode == QLatin1String("too_many_attempts")) {
      startRateLimit(error->retryAfterSeconds);
      co_return;
    }
    setFormError([this, errorCode, code = error->code] {
      const bool bengali = isBengaliContext(this);
      return errorCode == QLatin1String("turnstile_required") ? turnstileFailureMessage(bengali, TurnstileFailure{}) : authErrorCopy(bengali, code);
    });
  } else {
    // No error state after a failed attempt means there is no code to look up, so the plain
    // message about a wrong code is used.
    setFormError([this] { return trEnBn(this, QStringLiteral("Incorrect code. Try again."), QStringLiteral("ভুল কোড। আবার চেষ্টা করুন।")); });
  }
  refresh();
}

// The code goes but the password stays, so the person can go on from the filled fields. The
// refresh comes before the focus, as it brings the page with the password field to the front.
void LoginScreen::backToCredentials() {
  step_ = Step::credentials;
  code_->clear();
  formError_.reset();
  refresh();
  password_->field()->setFocus(Qt::OtherFocusReason);
}

// Escape clears the error texts and the verification banner's status. The countdown, the current
// step and an open sign-up form stay as they are.
void LoginScreen::dismissTransientErrors() {
  formError_.reset();
  emailError_.reset();
  refresh();
  if (container_.read(verifyDeepLinkStatusProvider)) container_.set(verifyDeepLinkStatusProvider, std::nullopt);
}

// Signs in with an outside account. Progress is held in flow_, not busy_, so the outside-account
// section can tell which provider is at work. Every outcome that stays on the screen clears it;
// success leaves it set while finishSignIn() runs.
QCoro::Task<void> LoginScreen::continueWithOAuth(OAuthProvider provider) {
  if (locked()) co_return;
  QPointer<LoginScreen> self(this);
  flow_ = provider == OAuthProvider::apple ? AltSignInFlow::apple : AltSignInFlow::google;
  formError_.reset();
  refresh();
  const LastLoginMethod method = provider == OAuthProvider::apple ? LastLoginMethod::apple : LastLoginMethod::google;
  // Stored before the provider's sign-in starts, so the choice is remembered even when that
  // sign-in is not completed.
  co_await recordLastMethod(method);
  if (!self) co_return;
  const bool ok = co_await container_.notifier(authNotifierProvider).signInWithOAuth(provider);
  if (!self) co_return;
  const AuthState state = container_.notifier(authNotifierProvider).state();
  if (ok && std::holds_alternative<Authenticated>(state)) {
    // Named first: g++ 12 destroys a temporary made inside a co_await's arguments twice.
    std::optional<QString> email;
    // Taken from the signed-in account, because the email field may be empty or hold another
    // address here.
    if (const std::optional<AuthUser> user = container_.read(currentUserProvider)) email = user->email;
    co_await finishSignIn(method, email);
    co_return;
  }
  flow_.reset();
  if (std::holds_alternative<Awaiting2FA>(state)) {
    // The password field may be empty on this route; submitTotp() then goes back to the
    // credentials step and asks for it.
    step_ = Step::totp;
    refresh();
    code_->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  if (const auto *error = std::get_if<AuthErrorState>(&state)) {
    if (error->code == QStringLiteral("oauth_no_account")) {
      // An unknown account is not treated as an error here: setting pendingProvider_ makes the
      // refresh below open the sign-up form for this provider.
      formError_.reset();
      pendingProvider_ = provider;
      const std::optional<Workspace> active = container_.read(activeWorkspaceProvider);
      // Fills in the active workspace's slug only when the field is empty, so a slug typed earlier
      // is not overwritten.
      if (oauthForm_ && oauthForm_->slugInput()->text().trimmed().isEmpty() && active) {
        oauthForm_->slugInput()->setText(active->slug);
      }
    } else {
      setFormError([this, code = error->code] { return localizedOAuthError(code); });
    }
  }
  refresh();
}

// Runs the same provider again in sign-up mode with the name and slug from the form. After a
// failure pendingProvider_ and the inputs are kept, so the form stays open and the person can
// correct it and try again.
QCoro::Task<void> LoginScreen::completeOAuthSignup() {
  if (!pendingProvider_ || !oauthForm_ || busy_) co_return;
  QPointer<LoginScreen> self(this);
  const QString name = oauthForm_->nameInput()->text().trimmed();
  const QString slug = oauthForm_->slugInput()->text().trimmed().toLower();
  if (name.isEmpty()) {
    setFormError([this] { return trEnBn(this, QStringLiteral("Enter your business name"), QStringLiteral("ব্যবসার নাম লিখুন")); });
    refresh();
    co_return;
  }
  if (!isValidSignupSlug(slug)) {
    setFormError([this] {
      return trEnBn(this, QStringLiteral("Slug must be 3–30 lower-case letters, digits, or dashes"),
                    QStringLiteral("স্লাগ ৩–৩০টি ছোট হাতের অক্ষর, সংখ্যা বা ড্যাশ হতে হবে"));
    });
    refresh();
    co_return;
  }
  busy_ = true;
  formError_.reset();
  refresh();
  Json fields = Json::object();
  fields["virarozi_name"] = name.toStdString();
  fields["slug"] = slug.toStdString();
  // Exactly one of the two extra fields is sent, depending on the business type this app was built
  // for.
  if (vertical_ == BusinessVertical::virarozi) {
    fields["license_grade"] = "C";
  } else {
    fields["business_type"] = businessVerticalWireName(vertical_).toStdString();
  }
  // Copied because pendingProvider_ is cleared on success before the provider is used again to
  // choose the stored method.
  const OAuthProvider provider = *pendingProvider_;
  const bool ok =
      co_await container_.notifier(authNotifierProvider).signInWithOAuth(provider, QStringLiteral("signup"), fields);
  if (!self) co_return;
  const AuthState state = container_.notifier(authNotifierProvider).state();
  if (ok && std::holds_alternative<Authenticated>(state)) {
    pendingProvider_.reset();
    std::optional<QString> email;
    if (const std::optional<AuthUser> user = container_.read(currentUserProvider)) email = user->email;
    const LastLoginMethod method = provider == OAuthProvider::apple ? LastLoginMethod::apple : LastLoginMethod::google;
    co_await finishSignIn(method, email);
    co_return;
  }
  busy_ = false;
  if (const auto *error = std::get_if<AuthErrorState>(&state)) {
    setFormError([this, code = error->code] {
      // A slug already in use has its own text here; all other codes go through the shared table.
      return code == QStringLiteral("slug_taken")
                 ? trEnBn(this, QStringLiteral("That workspace URL is already in use"), QStringLiteral("এই URL টি ইতিমধ্যে ব্যবহৃত হচ্ছে"))
                 : localizedOAuthError(code);
    });
  }
  refresh();
}

// The slug is left in the form, so opening it again shows that slug rather than the active
// workspace's; only the name starts empty.
void LoginScreen::cancelOAuthSignup() {
  pendingProvider_.reset();
  formError_.reset();
  if (oauthForm_) oauthForm_->nameInput()->clear();
  refresh();
}

void LoginScreen::openHelp() {
  const std::optional<Workspace> active = container_.read(activeWorkspaceProvider);
  // The sheet gets the slug of the workspace active at the click, or an empty string when there is
  // none.
  fireAndForget(showAuthHelpSheet(container_, this, businessVerticalWireName(vertical_), active ? active->slug : QString()),
                QStringLiteral("login.help"));
}

// Returns the screen as a plain QWidget, so callers do not need its class. The parent owns it;
// with a null parent the caller must delete it.
QWidget *makeLoginScreen(ProviderContainer &container, Router &router, std::optional<QString> slug, QWidget *parent) {
  return new LoginScreen(container, router, std::move(slug), parent);
}

}  // namespace tavro
