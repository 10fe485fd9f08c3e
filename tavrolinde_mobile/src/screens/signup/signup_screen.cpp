/*
 * Builds the sign-up page, arranges it for three widths and keeps the web address in step with the
 * shop name. A name edit derives a slug until the user types one; a changed slug goes through
 * scheduleSlugCheck() and, after a pause, checkSlug(), where a generation number discards late
 * answers. The phone step, the e-mail hint and the optional section report through callbacks that
 * store their result in the screen and call refresh(). Texts set once are kept as functions in
 * tellers_ and run again on a language switch. The page has no layout of its own: relayout()
 * places its parts by hand and moves the submit block between form and bottom dock.
 */
#include "tavrolinde_mobile/src/screens/signup/signup_screen_p.h"

#include "tavrolinde_mobile/src/auth/auth_error_copy.h"
#include "tavrolinde_mobile/src/auth/turnstile.h"
#include "tavrolinde_mobile/src/deeplink/web_app_hosts.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/widgets/verify_email_widgets.h"
#include "tavrolinde_mobile/src/screens/signup/signup_inputs_p.h"
#include "tavrolinde_mobile/src/screens/signup/signup_phone_otp_step_p.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/login_back_button.h"
#include "tavrolinde_shared/src/widgets/password_text_field.h"
#include "tavrolinde_shared/src/widgets/plain_tool_tip.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace tavro {

// Drops what is not a-z or 0-9 and puts no dash in its place: "Green Leaf 24" gives "greenleaf24".
// A name written wholly in Bengali gives an empty slug.
QString slugFromShopName(const QString &name) {
  QString out;
  for (const QChar ch : trimText(name.toLower())) {
    if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))) out += ch;
  }
  return out;
}

// The order matters: the animation exists before the widgets that take it, buildForm() creates the
// submit block before relayout() moves it, and the animation starts when its users are in place.
SignupScreen::SignupScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent), container_(container), router_(&router), vertical_(container.read(flavorVerticalProvider)) {
  using namespace signup_screen_detail;
  setObjectName(QStringLiteral("signup-screen"));
  // A QWidget subclass paints a style sheet background only with this attribute. The selector
  // names the object, so the colour does not spread to child widgets.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#signup-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  entrance_ = new QVariantAnimation(this);
  entrance_->setStartValue(0.0);
  entrance_->setEndValue(1.0);
  entrance_->setDuration(650);
  brandPanel_ = new SignupBrandPanel(entrance_, vertical_, this);
  backButton_ = new LoginBackButton([this] { goTo(QStringLiteral("/welcome")); },
                                    tr2(parent ? parent : this, "Back", "ফিরে যান"), this);
  backButton_->setObjectName(QStringLiteral("signup-back"));
  // Added without tell(), because the button already got its first text through its constructor.
  tellers_.push_back([this](const QWidget *context) {
    const QString back = tr2(context, "Back", "ফিরে যান");
    setPlainToolTip(backButton_, back);
    backButton_->setAccessibleName(back);
  });

  appBar_ = new QWidget(this);
  auto *bar = new QHBoxLayout(appBar_);
  bar->setContentsMargins(12, 8, 12, 8);
  auto *back = new QToolButton(appBar_);
  back->setObjectName(QStringLiteral("signup-appbar-back"));
  back->setProperty("variant", QStringLiteral("icon"));
  back->setIcon(themedIcon(QStringLiteral("arrow-left"), ColorToken::fg, back));
  connect(back, &QToolButton::clicked, this, [this] { goTo(QStringLiteral("/welcome")); });
  appBarTitle_ = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, appBar_);
  appBarTitle_->setWordWrap(false);
  const VerticalCopy &copy = copyFor(vertical_);
  // Keeps the address of the copy, not a copy of it, so what copyFor() returns has to outlive the
  // screen. The tellers in buildForm() rely on the same.
  tell([this, c = &copy](const QWidget *context) { appBarTitle_->setText(tr2(context, c->titleEn, c->titleBn)); });
  bar->addWidget(back);
  bar->addWidget(appBarTitle_, 1);

  scroll_ = new QScrollArea(this);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  scroll_->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  // Has no parent until setWidget() below hands it to the scroll area, which then owns it. Its
  // layout is filled before that call, as QScrollArea expects.
  column_ = new QWidget;
  column_->setObjectName(QStringLiteral("signup-column"));
  column_->setStyleSheet(QStringLiteral("QWidget#signup-column { background: transparent; }"));
  auto *columnLayout = new QVBoxLayout(column_);
  columnLayout->setContentsMargins(8, 24, 8, 24);
  columnLayout->setSpacing(12);
  mediumBrand_ = new QWidget(column_);
  auto *brandLayout = new QVBoxLayout(mediumBrand_);
  brandLayout->setContentsMargins(0, 0, 0, 0);
  brandLayout->addWidget(new LoginBrandTile(vertical_, 48, mediumBrand_), 0, Qt::AlignHCenter);
  brandLayout->addWidget(new LoginWordmark(vertical_, 24, mediumBrand_), 0, Qt::AlignHCenter);
  columnLayout->addWidget(mediumBrand_);
  card_ = new LoginAuthCard(column_);
  cardBody_ = card_->body();
  cardBody_->addWidget(buildForm(card_));
  auto *centre = new QHBoxLayout;
  centre->addStretch(1);
  // With 100 parts against 1 on either side, the card takes nearly the whole width until it
  // reaches the maximum set in relayout(); what is left is then shared by the two stretches, which
  // centres it.
  centre->addWidget(new EntranceReveal(entrance_, card_, 0.15, 0.85, QPointF(0, 16), column_), 100);
  centre->addStretch(1);
  columnLayout->addLayout(centre);
  columnLayout->addStretch(1);
  scroll_->setWidget(column_);

  bottomDock_ = new QWidget(this);
  bottomDock_->setObjectName(QStringLiteral("signup-bottom-dock"));
  bottomDock_->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(bottomDock_, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#signup-bottom-dock { background: %1; border-top: 1px solid %2; }")
        .arg(cssColor(colors, ColorToken::surface), cssColor(colors, ColorToken::border));
  });
  bottomDockLayout_ = new QVBoxLayout(bottomDock_);
  bottomDockLayout_->setContentsMargins(16, 10, 16, 12);

  // The texts set once at the start are told again in a language switched while the page shows; what was
  // typed, chosen and verified stays as it is.
  watchLocale(this, [this] {
    // The page itself is the context here, whereas the first telling used the parent.
    for (const auto &say : tellers_) say(this);
    refresh();
  });
  refresh();
  // Gives the parts a first arrangement from the current width, before a resize event arrives.
  relayout();
  entrance_->start();
  // Waits for the event loop, so the focus is set after construction has finished. With the screen
  // as context object, the call is dropped if the screen is deleted first.
  QTimer::singleShot(0, this, [this] { name_->lineEdit()->setFocus(Qt::OtherFocusReason); });
}

// Sets a text now and keeps the function for language switches. Widgets it captures must live as
// long as the screen, since tellers_ is run without a check. Fields that receive their first label
// through a setup struct are added to tellers_ directly.
void SignupScreen::tell(std::function<void(const QWidget *)> say) {
  say(parentWidget() ? parentWidget() : this);
  tellers_.push_back(std::move(say));
}

SignupScreen::~SignupScreen() {
  // The pending callback also holds a QPointer, so one that still fires after this finds no screen
  // and does nothing.
  if (slugTimer_) slugTimer_->stop();
}

// The teller keeps both text pointers for the life of the screen, so callers must pass string
// literals and not a temporary buffer.
QWidget *SignupScreen::sectionHeading(const QString &icon, const char *en, const char *bn, QWidget *parent) {
  auto *row = new QWidget(parent);
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 6, 0, 0);
  layout->setSpacing(8);
  auto *glyph = new QLabel(row);
  glyph->setPixmap(themedIcon(icon, ColorToken::accent, row).pixmap(16, 16));
  QLabel *text = wrappedPlainTextLabel(kitTextTheme().labelLarge, 700, ColorToken::fgMuted, row);
  text->setWordWrap(false);
  tell([text, en, bn](const QWidget *context) { text->setText(signup_screen_detail::tr2(context, en, bn)); });
  auto *rule = new QFrame(row);
  rule->setFrameShape(QFrame::HLine);
  rule->setFixedHeight(1);
  bindStyleSheet(rule, [](const ViraroziColors &colors) {
    return QStringLiteral("QFrame { background: %1; border: none; }").arg(cssColor(colors, ColorToken::border));
  });
  layout->addWidget(glyph);
  layout->addWidget(text);
  layout->addWidget(rule, 1);
  return row;
}

// Creates the form from top to bottom and fills the member pointers on the way. Callbacks may name
// fields that are built further down, because they read the member when they fire and not when
// they are connected. Only the constructor's parent or the screen serves as language context here.
QWidget *SignupScreen::buildForm(QWidget *parent) {
  using namespace signup_screen_detail;
  const QWidget *context = this->parentWidget() ? this->parentWidget() : this;
  const VerticalCopy &copy = copyFor(vertical_);
  const bool pharmacy = vertical_ == BusinessVertical::virarozi;
  auto *form = new QWidget(parent);
  auto *layout = new QVBoxLayout(form);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(12);
  auto *header = new LoginCardHeader(std::nullopt, form);
  tell([header](const QWidget *context) {
    header->setTexts(tr2(context, "Create a workspace", "ওয়ার্কস্পেস তৈরি করুন"),
                     tr2(context, "You can change everything later.", "পরে সবকিছু পরিবর্তন করতে পারবেন।"));
  });
  layout->addWidget(header);
  layout->addWidget(sectionHeading(QStringLiteral("shop"), "Store details", "দোকানের তথ্য", form));

  PremiumAuthField::Setup nameSetup;
  nameSetup.key = QStringLiteral("signup-name");
  nameSetup.label = pharmacy ? tr2(context, "Pharmacy name", "ফার্মেসির নাম") : tr2(context, "Shop name", "দোকানের নাম");
  nameSetup.hint = tr2(context, copy.nameHintEn, copy.nameHintBn);
  nameSetup.prefixIcon = QStringLiteral("building");
  nameSetup.capitalization = TextCapitalization::words;
  nameSetup.keyboardAction = KeyboardAction::next;
  nameSetup.onChanged = [this](const QString &text) { onNameChanged(text); };
  name_ = new PremiumAuthField(nameSetup, form);
  tellers_.push_back([this, pharmacy](const QWidget *context) {
    name_->setLabel(pharmacy ? tr2(context, "Pharmacy name", "ফার্মেসির নাম") : tr2(context, "Shop name", "দোকানের নাম"));
  });
  // Return walks from the name to the slug and from there to the e-mail.
  connect(name_->lineEdit(), &QLineEdit::returnPressed, this, [this] { slug_->lineEdit()->setFocus(); });
  layout->addWidget(name_);

  slugHelp_ = new QLabel;
  slugHelp_->setObjectName(QStringLiteral("signup-slug-help"));
  slugHelp_->setTextFormat(Qt::PlainText);
  slugHelp_->setWordWrap(true);
  slugHelp_->setFont(kitFont(kitTextTheme().bodySmall, 400));
  bindChangingTextColor(slugHelp_, [this] {
    // The success colour needs a finished check with a positive answer. A running check, a missing
    // answer and a taken address share the muted colour.
    return !checkingSlug_ && availability_ && availability_->available ? ColorToken::success : ColorToken::fgMuted;
  });
  PremiumAuthField::Setup slugSetup;
  slugSetup.key = QStringLiteral("signup-slug");
  slugSetup.label = tr2(context, copy.slugEn, copy.slugBn) + QStringLiteral(" *");
  slugSetup.hint = QString::fromLatin1(copy.exampleSlug);
  slugSetup.prefixIcon = QStringLiteral("globe");
  slugSetup.keyboardType = KeyboardType::url;
  slugSetup.keyboardAction = KeyboardAction::next;
  slugSetup.prefixText = QStringLiteral("https://");
  slugSetup.suffixText = QLatin1Char('.') + webAppDomainFor(businessVerticalWireName(vertical_));
  slugSetup.supporting = slugHelp_;
  slugSetup.onChanged = [this](const QString &) { scheduleSlugCheck(); };
  slug_ = new PremiumAuthField(slugSetup, form);
  tellers_.push_back([this, c = &copy](const QWidget *context) { slug_->setLabel(tr2(context, c->slugEn, c->slugBn) + QStringLiteral(" *")); });
  // Added to the hints the field already has, so those of the URL keyboard stay. Word prediction
  // and automatic capitals would work against the slug filter.
  slug_->lineEdit()->setInputMethodHints(slug_->lineEdit()->inputMethodHints() | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
  // Only the user's own edits pass the filter; a changed edit puts the cursor at the end.
  connect(slug_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
    // While this is set, onNameChanged() leaves the slug alone, so a later change of the shop name
    // does not overwrite what the user typed.
    slugByHand_ = true;
    const QString kept = filterSlugEdit(text);
    // setText() does not emit textEdited, so the correction does not come back into this handler.
    // Typing "My--Shop_" leaves "my-shop". Unchanged text is not written again, which keeps the
    // cursor in the middle of a word.
    if (kept != text) slug_->lineEdit()->setText(kept);
  });
  connect(slug_->lineEdit(), &QLineEdit::returnPressed, this, [this] { email_->lineEdit()->setFocus(); });
  layout->addWidget(slug_);
  suggestions_ = new QWidget(form);
  suggestions_->setObjectName(QStringLiteral("signup-slug-suggestions"));
  suggestionsLayout_ = new QVBoxLayout(suggestions_);
  suggestionsLayout_->setContentsMargins(0, 0, 0, 0);
  suggestionsLayout_->setSpacing(6);
  layout->addWidget(suggestions_);

  layout->addWidget(sectionHeading(QStringLiteral("person"), "Owner account", "মালিকের অ্যাকাউন্ট", form));
  PremiumAuthField::Setup emailSetup;
  emailSetup.key = QStringLiteral("signup-email");
  emailSetup.label = tr2(context, "Owner email", "মালিকের ইমেইল");
  emailSetup.hint = QStringLiteral("owner@") + QString::fromLatin1(copy.exampleSlug) + QStringLiteral(".com");
  emailSetup.prefixIcon = QStringLiteral("envelope");
  emailSetup.keyboardType = KeyboardType::email;
  emailSetup.autofillHints = {QStringLiteral("email")};
  emailSetup.keyboardAction = KeyboardAction::next;
  emailSetup.onChanged = [this](const QString &) {
    // A request to confirm belongs to the address it was made for, so an edit withdraws it.
    // acknowledgedEmail_ can stay, because it counts only while it equals the typed address.
    emailConfirmRequested_ = false;
    refresh();
  };
  email_ = new PremiumAuthField(emailSetup, form);
  tellers_.push_back([this](const QWidget *context) { email_->setLabel(tr2(context, "Owner email", "মালিকের ইমেইল")); });
  layout->addWidget(email_);
  domainHint_ = new EmailDomainHint(
      [this](const QString &suggested) {
        email_->lineEdit()->setText(suggested);
        email_->lineEdit()->setCursorPosition(int(suggested.size()));
        // Acknowledges the accepted address as well, so the new text is not questioned in its
        // turn. It is set after the field was changed, and the refresh below sees both values
        // together.
        acknowledgedEmail_ = suggested;
        emailConfirmRequested_ = false;
        refresh();
      },
      [this] {
        // Stores the address as typed. A later edit makes the two differ, and a suggestion can
        // appear again.
        acknowledgedEmail_ = email_->lineEdit()->text();
        emailConfirmRequested_ = false;
        refresh();
      },
      form);
  layout->addWidget(domainHint_);

  auto *phoneHolder = new QWidget(form);
  phoneHolder->setObjectName(QStringLiteral("signup-phone-otp-step-widget"));
  auto *phoneLayout = new QVBoxLayout(phoneHolder);
  phoneLayout->setContentsMargins(0, 0, 0, 0);
  SignupPhoneOtpStep::Setup phoneSetup;
  phoneSetup.businessType = businessVerticalWireName(vertical_);
  phoneSetup.onVerified = [this](const QString &ticket, const QString &phone) {
    // Ticket and number are stored together and cleared together, so the number kept here is the
    // one the ticket was given for.
    ticket_ = ticket;
    phoneE164_ = phone;
    refresh();
  };
  phoneSetup.onInvalidated = [this] {
    // Runs when a verified number is changed. Without it the form would keep the ticket of the
    // earlier number.
    ticket_.reset();
    phoneE164_.reset();
    refresh();
  };
  // Starts with an empty shop name; onNameChanged() passes the name on as it is typed.
  phoneStep_ = new SignupPhoneOtpStep(container_, phoneSetup, phoneHolder);
  phoneLayout->addWidget(phoneStep_);
  layout->addWidget(phoneHolder);

  PasswordTextFieldOptions passwordOptions;
  passwordOptions.fieldKey = QStringLiteral("signup-password");
  passwordOptions.labelText = tr2(context, "Password", "পাসওয়ার্ড");
  passwordOptions.textInputAction = TextInputAction::next;
  password_ = new PasswordTextField(passwordOptions, form);
  tellers_.push_back([this](const QWidget *context) { password_->setLabelText(tr2(context, "Password", "পাসওয়ার্ড")); });
  layout->addWidget(password_);
  layout->addWidget(new PasswordRequirementRow(password_->field(), form));
  PasswordTextFieldOptions confirmOptions;
  confirmOptions.fieldKey = QStringLiteral("signup-confirm");
  confirmOptions.labelText = tr2(context, "Confirm password", "পাসওয়ার্ড নিশ্চিত করুন");
  confirmOptions.onSubmitted = [this](const QString &) {
    // Return in the last password field submits like the button. The check keeps a second Return
    // from starting another submission while one runs.
    if (!submitting_) fireAndForget(submit(), QStringLiteral("signup.submit"));
  };
  confirm_ = new PasswordTextField(confirmOptions, form);
  tellers_.push_back([this](const QWidget *context) { confirm_->setLabelText(tr2(context, "Confirm password", "পাসওয়ার্ড নিশ্চিত করুন")); });
  connect(password_->field(), &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(confirm_->field(), &QLineEdit::textChanged, this, [this] { refresh(); });
  layout->addWidget(confirm_);

  optional_ = new SignupOptionalSection(
      pharmacy,
      [this] {
        // The section only reports the click. The open state lives in the screen and goes back to
        // the section from there.
        optionalOpen_ = !optionalOpen_;
        refresh();
      },
      [this](std::optional<QString> grade) {
        grade_ = std::move(grade);
        refresh();
      },
      form);
  layout->addWidget(optional_);

  // A widget of its own, so that button, hint and disclosure move as one between the form and the
  // bottom dock.
  submitBlock_ = new QWidget(form);
  auto *blockLayout = new QVBoxLayout(submitBlock_);
  blockLayout->setContentsMargins(0, 4, 0, 0);
  blockLayout->setSpacing(8);
  submit_ = new PrimaryAuthButton(QStringLiteral("arrow-right"), submitBlock_);
  submit_->setObjectName(QStringLiteral("signup-submit"));
  tell([this, c = &copy](const QWidget *context) { submit_->setText(tr2(context, c->submitEn, c->submitBn)); });
  connect(submit_, &QAbstractButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("signup.submit")); });
  phoneGate_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::fgMuted, submitBlock_);
  phoneGate_->setObjectName(QStringLiteral("signup-phone-gate-hint"));
  phoneGate_->setAlignment(Qt::AlignHCenter);
  tell([this](const QWidget *context) {
    phoneGate_->setText(tr2(context, "Verify your mobile number above to continue.", "চালিয়ে যেতে উপরে আপনার মোবাইল নম্বর যাচাই করুন।"));
  });
  blockLayout->addWidget(submit_);
  blockLayout->addWidget(phoneGate_);
  // Stays null for a vertical other than the pharmacy one, so code that uses it has to check
  // first.
  disclosure_ = nullptr;
  if (pharmacy) {
    disclosure_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, submitBlock_);
    disclosure_->setObjectName(QStringLiteral("signup-public-listing-disclosure"));
    disclosure_->setAlignment(Qt::AlignHCenter);
    tell([this](const QWidget *context) {
      disclosure_->setText(tr2(context,
                               "Your pharmacy appears in the public medicine directory and marketplace — you can turn this off anytime in Settings.",
                               "আপনার ফার্মেসি পাবলিক ওষুধ ডিরেক্টরি ও মার্কেটপ্লেসে দেখা যাবে — সেটিংস থেকে যেকোনো সময় বন্ধ করতে পারবেন।"));
    });
    blockLayout->addWidget(disclosure_);
  }
  // Marks the place of the submit block in the form. The holder stays, empty, while the block sits
  // in the dock, so relayout() can put it back between the same neighbours.
  auto *holder = new QWidget(form);
  submitBlockHolder_ = new QVBoxLayout(holder);
  submitBlockHolder_->setContentsMargins(0, 0, 0, 0);
  submitBlockHolder_->addWidget(submitBlock_);
  layout->addWidget(holder);

  const std::shared_ptr<OAuthService> oauth = container_.read(oauthServiceProvider);
  // The service pointer may be null. Without a supported provider the divider, the buttons and the
  // hint are not built at all.
  const bool google = oauth && oauth->isSupported(OAuthProvider::google);
  const bool apple = oauth && oauth->isSupported(OAuthProvider::apple);
  if (google || apple) {
    oauthSection_ = new QWidget(form);
    auto *oauthLayout = new QVBoxLayout(oauthSection_);
    oauthLayout->setContentsMargins(0, 0, 0, 0);
    oauthLayout->setSpacing(8);
    oauthLayout->addWidget(makeLoginOAuthDivider(oauthSection_));
    QLabel *line = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, oauthSection_);
    tell([line](const QWidget *context) {
      line->setText(tr2(context,
                        "Sign up with your Google or Apple account — no password needed. We'll use the shop name and web address above.",
                        "আপনার Google বা Apple অ্যাকাউন্ট দিয়ে সাইন আপ করুন — পাসওয়ার্ড লাগবে না। উপরের দোকানের নাম ও ওয়েব ঠিকানা ব্যবহার করা হবে।"));
    });
    oauthLayout->addWidget(line);
    // Captures by reference, which is fine because it is called only inside this block. The
    // functions it connects and stores outlive the block and therefore hold their own copies of
    // the button pointer, the text pointers and the provider.
    const auto oauthButton = [&](const char *key, const char *en, const char *bn, OAuthProvider provider) {
      auto *button = new QPushButton(oauthSection_);
      tell([button, en, bn](const QWidget *context) { button->setText(tr2(context, en, bn)); });
      button->setObjectName(QString::fromLatin1(key));
      button->setProperty("variant", QStringLiteral("outlined"));
      button->setMinimumHeight(48);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this,
              [this, provider] { fireAndForget(submitWithOAuth(provider), QStringLiteral("signup.oauth")); });
      oauthLayout->addWidget(button);
      return button;
    };
    if (google) google_ = oauthButton("signup-google-button", "Sign up with Google", "Google দিয়ে সাইন আপ করুন", OAuthProvider::google);
    if (apple) apple_ = oauthButton("signup-apple-button", "Sign up with Apple", "Apple দিয়ে সাইন আপ করুন", OAuthProvider::apple);
    oauthGate_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::fgMuted, oauthSection_);
    oauthGate_->setObjectName(QStringLiteral("signup-oauth-phone-gate-hint"));
    oauthGate_->setAlignment(Qt::AlignHCenter);
    tell([this](const QWidget *context) {
      oauthGate_->setText(tr2(context, "Verify your mobile number above to sign up.", "সাইন আপ করতে উপরে আপনার মোবাইল নম্বর যাচাই করুন।"));
    });
    oauthLayout->addWidget(oauthGate_);
    layout->addWidget(oauthSection_);
  }
  toLogin_ = new QPushButton(form);
  tell([this](const QWidget *context) { toLogin_->setText(tr2(context, "Already have an account? Sign in", "ইতিমধ্যে অ্যাকাউন্ট আছে? সাইন ইন করুন")); });
  toLogin_->setObjectName(QStringLiteral("signup-to-login"));
  toLogin_->setProperty("variant", QStringLiteral("text"));
  toLogin_->setAutoDefault(false);
  connect(toLogin_, &QPushButton::clicked, this, [this] { goTo(QStringLiteral("/login")); });
  layout->addWidget(toLogin_, 0, Qt::AlignHCenter);
  return form;
}

// Runs on a change of the name: it withdraws the name error, tells the phone step the trimmed name
// and, unless the slug was typed by hand, derives the slug anew.
void SignupScreen::onNameChanged(const QString &text) {
  if (nameError_) {
    nameError_.reset();
    refresh();
  }
  phoneStep_->setShopName(trimText(text));
  if (slugByHand_) return;
  const QString derived = slugFromShopName(text);
  // Many edits leave the slug as it was, such as the space typed after "Green". Returning here
  // avoids a needless write and cursor jump.
  if (derived == slug_->lineEdit()->text()) return;
  slug_->lineEdit()->setText(derived);  // written by the form: not an edit of the user, so no filter
  slug_->lineEdit()->setCursorPosition(int(derived.size()));
}

// Starts the check of a changed slug after a pause, so quick typing leads to one request and not
// one per key. Text that differs only in case or surrounding spaces from the last one is ignored
// and lets the running check go on.
void SignupScreen::scheduleSlugCheck() {
  const QString slug = trimText(slug_->lineEdit()->text()).toLower();
  if (slug == lastCheckedSlug_) return;
  lastCheckedSlug_ = slug;
  if (slugTimer_) slugTimer_->stop();
  // Raised for an invalid slug too, so an answer still on its way is discarded. If "abc" was
  // checked as generation 5 and "abcd" is typed, generation 6 is current and the answer to "abc"
  // no longer counts.
  const quint64 generation = ++slugGeneration_;
  slugError_.reset();
  if (matchesSignupSlug(slug)) {
    // Set before the pause and not when the request leaves, so the field counts as being checked
    // from the keystroke on. The old answer goes at the same moment, as it was about another slug.
    checkingSlug_ = true;
    availability_.reset();
    QPointer<SignupScreen> self(this);
    // Takes slug and generation by value, since the field and the counter may have moved on when
    // the timer fires. The QPointer covers a screen that was closed during the pause.
    slugTimer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self, generation, slug] {
      if (self) fireAndForget(self->checkSlug(generation, slug), QStringLiteral("signup.slug_check"));
    });
    slugTimer_->start(std::chrono::milliseconds(kSlugCheckDelayMs));
  } else {
    // A slug that breaks the pattern is not sent to the server. Clearing both fields ends a check
    // that was shown as running for the previous text.
    checkingSlug_ = false;
    availability_.reset();
  }
  refresh();
}

// Takes the slug by value, so the text lives in the coroutine while it waits, whatever happens to
// the timer callback that passed it.
QCoro::Task<void> SignupScreen::checkSlug(quint64 generation, QString slug) {
  QPointer<SignupScreen> self(this);
  const std::optional<SlugAvailability> answer = co_await checkSignupSlug(container_, slug, businessVerticalWireName(vertical_));
  // The order of the two tests matters: slugGeneration_ may be read only if the screen still
  // exists. A stale answer leaves checkingSlug_ untouched, because that flag now belongs to the
  // newer slug.
  if (!self || generation != slugGeneration_) co_return;
  checkingSlug_ = false;
  // No answer leaves availability_ empty, which means neither free nor taken.
  availability_ = answer;
  refresh();
}

// Chooses the arrangement from the current width and places the parts by hand. It depends only on
// the present size and state, so it can run again at any time once the constructor has built the
// widgets.
void SignupScreen::relayout() {
  const int w = width();
  // The limits belong to the larger layout: 1000 is wide and 999 medium, 600 is medium and 599
  // narrow.
  layout_ = w >= 1000 ? Layout::wide : w >= 600 ? Layout::medium : Layout::narrow;
  const bool wide = layout_ == Layout::wide;
  brandPanel_->setVisible(wide);
  backButton_->setVisible(wide);
  appBar_->setVisible(!wide);
  mediumBrand_->setVisible(layout_ == Layout::medium);
  const bool docked = layout_ == Layout::narrow;
  // Adding the block to the other layout also changes its parent, which is what the test reads.
  // The block is therefore moved only when the layout crosses the narrow limit, not on each resize
  // step. It starts in the form's holder.
  if (docked && submitBlock_->parentWidget() != bottomDock_) {
    bottomDockLayout_->addWidget(submitBlock_);
  } else if (!docked && submitBlock_->parentWidget() == bottomDock_) {
    submitBlockHolder_->addWidget(submitBlock_);
  }
  bottomDock_->setVisible(docked);
  const QMargins room = LoginAuthCard::shadowRoom();
  int top = 0;
  if (!wide) {
    // Bar and dock are as tall as their contents ask for. The dock is measured further down, after
    // the submit block has moved in, or its height would be too small.
    const int barHeight = appBar_->sizeHint().height();
    appBar_->setGeometry(0, 0, w, barHeight);
    top = barHeight;
  }
  int bottom = height();
  if (docked) {
    const int dockHeight = bottomDock_->sizeHint().height();
    bottomDock_->setGeometry(0, height() - dockHeight, w, dockHeight);
    bottom -= dockHeight;
  }
  if (wide) {
    // The panel gets 45 percent of the width left after a gap of 24. At 1224 that is 1200 * 9 / 20
    // = 540, so the form starts at 564 and is 660 wide. Multiplying before the integer division
    // keeps the rounding loss below one pixel.
    const int panelWidth = (w - 24) * 9 / 20;
    brandPanel_->setGeometry(0, 0, panelWidth, height());
    const int left = panelWidth + 24;
    scroll_->setGeometry(left, 0, w - left, height());
    // The margins around the card are added on top, so 560 is the width of the card without them.
    // The medium layout does the same with 640.
    card_->setMaximumWidth(560 + room.left() + room.right());
    backButton_->setGeometry(16, 16, LoginBackButton::kSide, LoginBackButton::kSide);
    // The button lies over the brand panel, so it has to be above it in the stacking order to be
    // seen and clicked.
    backButton_->raise();
  } else {
    // The form fills what bar and dock leave: at a height of 800 with a bar of 56 and a dock of
    // 120 it runs from 56 to 680 and is 624 tall.
    scroll_->setGeometry(0, top, w, bottom - top);
    // The narrow layout lifts the limit, so a maximum left from a wider arrangement does not hold
    // the card back.
    card_->setMaximumWidth(layout_ == Layout::medium ? 640 + room.left() + room.right() : QWIDGETSIZE_MAX);
  }
  card_->setNarrow(layout_ == Layout::narrow);
}

void SignupScreen::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // Places child widgets only and leaves the size of the screen alone, so it does not cause
  // another resize event here.
  relayout();
}

// Lets callers create the page as a plain QWidget. A given parent owns it; without one the caller
// does. Container and router must outlive the page, which keeps references to them.
QWidget *makeSignupScreen(ProviderContainer &container, Router &router, QWidget *parent) {
  return new SignupScreen(container, router, parent);
}

}  // namespace tavro
