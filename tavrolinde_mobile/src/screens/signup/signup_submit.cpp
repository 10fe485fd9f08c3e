// What the sign-up form sends and how it shows the answers: the submit with its password or an outside
// account, the server's refusals, the verification dialog and the way on to sign-in, with the redraw of the
// form and the wording per business they need. It calls nothing of the form's building.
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

namespace signup_screen_detail {

// Each table is a function-local static, so the returned reference stays valid for the life of the
// program and callers may hold it without copying.
const VerticalCopy &copyFor(BusinessVertical vertical) {
  static const VerticalCopy pharmacy{"Create your pharmacy", "আপনার ফার্মেসি তৈরি করুন", "Create pharmacy", "ফার্মেসি তৈরি করুন",
                                     "Your pharmacy's web address", "আপনার ফার্মেসির ওয়েব ঠিকানা", "Shanti Pharmacy",
                                     "শান্তি ফার্মেসি", "shanti-pharmacy"};
  static const VerticalCopy supermarket{"Create your supershop", "আপনার সুপারশপ তৈরি করুন", "Create supershop", "সুপারশপ তৈরি করুন",
                                        "Your shop's web address", "আপনার দোকানের ওয়েব ঠিকানা", "Green Mart", "গ্রিন মার্ট",
                                        "green-mart"};
  static const VerticalCopy gadget{"Create your gadget store", "আপনার গ্যাজেট স্টোর তৈরি করুন", "Create gadget store",
                                   "গ্যাজেট স্টোর তৈরি করুন", "Your store's web address", "আপনার স্টোরের ওয়েব ঠিকানা",
                                   "Phone Point", "ফোন পয়েন্ট", "phone-point"};
  static const VerticalCopy motors{"Create your dealership", "আপনার ডিলারশিপ তৈরি করুন", "Create dealership", "ডিলারশিপ তৈরি করুন",
                                   "Your showroom's web address", "আপনার শোরুমের ওয়েব ঠিকানা", "City Motors", "সিটি মোটরস",
                                   "city-motors"};
  switch (vertical) {
    case BusinessVertical::virarozi: return pharmacy;
    case BusinessVertical::supermarket: return supermarket;
    case BusinessVertical::gadget: return gadget;
    case BusinessVertical::motors: return motors;
  }
  // Reached only by a value outside the four cases, which then gets the pharmacy wording.
  return pharmacy;
}

// The literals hold multi-byte Bengali text, so both are decoded explicitly as UTF-8. The language
// follows the context widget.
QString tr2(const QWidget *context, const char *en, const char *bn) {
  return trEnBn(context, QString::fromUtf8(en), QString::fromUtf8(bn));
}

}  // namespace signup_screen_detail

using namespace signup_screen_detail;

// The first and last character take one place each and the middle 1 to 28, which gives the 3 to
// 30. "a-b" passes, "ab" is too short and "-ab" starts wrongly, while a double dash as in "a--b"
// is accepted. Upper case fails, so callers trim and lower the text first.
bool matchesSignupSlug(const QString &slug) {
  static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9][a-z0-9-]{1,28}[a-z0-9]")));
  return pattern.match(slug).hasMatch();
}

void SignupScreen::applySuggestion(const QString &slug) {
  if (submitting_) return;
  // Marked before the text is set, because setText signals the change at once and whatever reacts
  // to it should already find the slug chosen by hand.
  slugByHand_ = true;
  slug_->lineEdit()->setText(slug);
  slug_->lineEdit()->setCursorPosition(int(slug.size()));
}

// Redraws the whole form from the fields and the stored state, and changes none of that state
// itself. Code that alters an error, the ticket or submitting_ therefore calls it afterwards, and
// calling it twice does no harm.
void SignupScreen::refresh() {
  using namespace signup_screen_detail;
  const VerticalCopy &copy = copyFor(vertical_);
  const bool idle = !submitting_;
  // Normalised exactly as in submit, so the button and the submit agree: "Green-Mart " counts as
  // "green-mart" and is valid here, though the field still shows what was typed.
  const QString slug = trimText(slug_->lineEdit()->text()).toLower();
  const bool slugOk = matchesSignupSlug(slug);
  const QString domain = webAppDomainFor(businessVerticalWireName(vertical_));

  name_->setErrorText(nameError_);
  std::optional<QString> slugErrorShown = slugError_;
  // An answer counts only when no check is running. Without the first condition, the verdict on
  // the previous slug would stay visible while the new one is being looked up.
  const bool answered = !checkingSlug_ && availability_.has_value();
  // An error from submit or the server wins over the live check. A refusal with any other reason
  // than the two below sets no error text, and the help line then falls back to the example link.
  if (!slugErrorShown && answered && !availability_->available) {
    if (availability_->reason == QStringLiteral("reserved")) {
      slugErrorShown = tr2(this, "That address is reserved — pick another.", "এই ঠিকানাটি সংরক্ষিত — অন্যটি বেছে নিন।");
    } else if (availability_->reason == QStringLiteral("taken")) {
      slugErrorShown = tr2(this, "That address is already taken — try another.", "এই ঠিকানাটি আগেই নেওয়া হয়েছে — অন্যটি চেষ্টা করুন।");
    }
  }
  slug_->setErrorText(slugErrorShown);
  if (checkingSlug_) {
    slugHelp_->setText(tr2(this, "Checking if this address is free…", "ঠিকানাটি খালি আছে কিনা দেখা হচ্ছে…"));
  } else if (answered && availability_->available) {
    slugHelp_->setText(availability_->hostname + tr2(this, " is available!", " পাওয়া যাচ্ছে!"));
  } else {
    // Neutral case: nothing checked yet, or the address was refused. The example is built from the
    // business, for a supershop "green-mart." followed by the web domain of that business.
    slugHelp_->setText(tr2(this, "This is the link you and your customers will use to open your shop online, e.g. ",
                           "এই লিংক দিয়েই আপনি ও আপনার কাস্টমাররা অনলাইনে আপনার দোকান খুলবেন, যেমন ") +
                       QString::fromLatin1(copy.exampleSlug) + QLatin1Char('.') + domain);
  }
  refreshTextColor(slugHelp_);

  // The chips are rebuilt from the answer: they are few and change only with it.
  // A chip may be the sender of the click that led here: the old ones go later, hidden at once.
  const auto drop = [](QWidget *widget) {
    widget->hide();
    widget->deleteLater();
  };
  // takeAt hands over ownership of the layout item but not of its widget, so both are disposed of
  // separately. The row of chips is a nested layout whose widgets belong to suggestions_, not to
  // the row; deleting the row alone would leave the chips on screen, hence the inner loop.
  while (QLayoutItem *item = suggestionsLayout_->takeAt(0)) {
    if (QWidget *widget = item->widget()) drop(widget);
    if (QLayout *inner = item->layout()) {
      while (QLayoutItem *chip = inner->takeAt(0)) {
        if (chip->widget()) drop(chip->widget());
        delete chip;
      }
    }
    delete item;
  }
  // Suggestions are offered only for a taken address. A reserved one shows its error without
  // chips, and so does a taken one that came with no suggestions.
  const bool offer = answered && !availability_->available && availability_->reason == QStringLiteral("taken") &&
                     !availability_->suggestions.isEmpty();
  if (offer) {
    QLabel *line = wrappedPlainTextLabel(kitTextTheme().bodySmall, 500, ColorToken::fgMuted, suggestions_);
    line->setText(tr2(this, "Try one of these:", "এগুলোর একটি ব্যবহার করুন:"));
    suggestionsLayout_->addWidget(line);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &suggestion : availability_->suggestions) {
      auto *chip = new QPushButton(suggestion, suggestions_);
      chip->setObjectName(QStringLiteral("signup-slug-suggestion-") + suggestion);
      chip->setProperty("variant", QStringLiteral("outlined"));
      // Keeps the chip from acting as the default button if the page sits inside a dialog, where
      // Enter would otherwise press it.
      chip->setAutoDefault(false);
      chip->setEnabled(idle);
      // The suggestion is captured by value because availability_ may be replaced while the chip
      // still exists.
      connect(chip, &QPushButton::clicked, this, [this, suggestion] { applySuggestion(suggestion); });
      chips->addWidget(chip);
    }
    chips->addStretch(1);
    suggestionsLayout_->addLayout(chips);
  }
  suggestions_->setVisible(offer);

  email_->setEnabled(idle);
  name_->setEnabled(idle);
  slug_->setEnabled(idle);
  domainHint_->update(email_->lineEdit()->text(), acknowledgedEmail_, emailConfirmRequested_, idle);
  phoneStep_->setStepEnabled(idle);
  password_->setEnabled(idle);
  confirm_->setEnabled(idle);
  // The confirmation counts as matching only when it is not empty; otherwise two blank fields
  // would already be reported as a match.
  const QString confirmText = confirm_->text();
  confirm_->setSupportingText(!confirmText.isEmpty() && confirmText == password_->text()
                                  ? std::optional<QString>(tr2(this, "Passwords match.", "পাসওয়ার্ড মিলেছে।"))
                                  : std::nullopt);
  confirm_->setErrorText(formError_);
  optional_->update(optionalOpen_, grade_, submitting_);
  submit_->setBusy(submitting_);
  // The button needs a valid slug and a verified phone, but does not wait for the availability
  // check: a taken address is then refused by the server and shown by applyServerError. Name,
  // e-mail and password are checked on the press, so that each can explain itself.
  submit_->setHasAction(idle && slugOk && ticket_.has_value());
  // The reminder to verify the phone waits until the slug is valid. With "ab" in the field it
  // stays hidden although the button is inactive; with "abc" and no ticket it appears.
  phoneGate_->setVisible(slugOk && !ticket_);
  if (google_) google_->setEnabled(idle);
  if (apple_) apple_->setEnabled(idle);
  // Depends on the ticket alone, unlike the gate above, which also looks at the slug.
  if (oauthGate_) oauthGate_->setVisible(!ticket_);
  toLogin_->setEnabled(idle);
}

void SignupScreen::goTo(const QString &location) {
  if (router_) router_->go(location);
}

// Checks the fields from top to bottom and stops at the first problem, so one message shows at a
// time. Then it locks the form, sends the sign-up, answers a demand for human verification with a
// single retry, and turns the resulting auth state into navigation, a dialog or an error. The page
// may be destroyed during any wait, so self is tested after each one before a member is touched.
QCoro::Task<void> SignupScreen::submit() {
  using namespace signup_screen_detail;
  if (submitting_) co_return;
  QPointer<SignupScreen> self(this);
  const bool pharmacy = vertical_ == BusinessVertical::virarozi;
  const QString name = trimText(name_->lineEdit()->text());
  const QString slug = trimText(slug_->lineEdit()->text()).toLower();
  const QString email = trimText(email_->lineEdit()->text()).toLower();
  const QString password = password_->text();
  const QString confirmation = confirm_->text();
  // Old errors go before the new checks, so a message whose cause has been corrected does not
  // linger beside the next one.
  formError_.reset();
  slugError_.reset();
  nameError_.reset();
  // The length counts UTF-16 units, not visible letters: a Bengali vowel sign counts separately
  // from its consonant. 100 units pass, 101 do not. The message is the same for an empty and an
  // overlong name.
  if (name.isEmpty() || name.size() > 100) {
    nameError_ = pharmacy ? tr2(this, "Enter your pharmacy name.", "আপনার ফার্মেসির নাম দিন।")
                          : tr2(this, "Enter your shop name.", "আপনার দোকানের নাম দিন।");
    refresh();
    name_->lineEdit()->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  if (!matchesSignupSlug(slug)) {
    slugError_ = slug.isEmpty() ? tr2(this, "Your web address is required — enter one to continue.",
                                      "আপনার ওয়েব ঠিকানা আবশ্যক — চালিয়ে যেতে একটি দিন।")
                                : tr2(this, "Use 3–30 small English letters, numbers or dashes — no spaces.",
                                      "৩–৩০টি ছোট হাতের ইংরেজি অক্ষর, সংখ্যা বা ড্যাশ ব্যবহার করুন — স্পেস চলবে না।");
    refresh();
    slug_->lineEdit()->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  if (!isEmailAddressSyntaxValid(email)) {
    formError_ = tr2(this, "Enter a valid email.", "একটি বৈধ ইমেইল দিন।");
    refresh();
    co_return;
  }
  // A returned text stops this attempt. The flag is raised only after the call, so the first
  // attempt is judged with it still false and a later one with it true; refresh hands the same
  // flag to the hint under the e-mail field.
  if (const std::optional<QString> stop = emailDomainSubmitBlocker(this, emailConfirmRequested_, acknowledgedEmail_, email)) {
    emailConfirmRequested_ = true;
    formError_ = stop;
    refresh();
    co_return;
  }
  // The password is used as typed, without trimming, so spaces count towards the eight and are
  // sent along.
  if (password.size() < 8) {
    formError_ = tr2(this, "Password must be at least 8 characters.", "পাসওয়ার্ড কমপক্ষে ৮ অক্ষরের হতে হবে।");
    refresh();
    co_return;
  }
  if (confirmation != password) {
    formError_ = tr2(this, "Passwords do not match.", "পাসওয়ার্ড মিলছে না।");
    refresh();
    co_return;
  }
  // Also the precondition for dereferencing ticket_ further down. The inactive button normally
  // prevents getting here without a ticket, but submit does not rely on that.
  if (!ticket_) {
    formError_ = tr2(this, "Verify your mobile number above to continue.", "চালিয়ে যেতে উপরে আপনার মোবাইল নম্বর যাচাই করুন।");
    refresh();
    co_return;
  }
  // Set before the first wait, so a second press returns at the top. From here on, each path that
  // leaves the user on the form has to reset it and refresh, or the fields stay disabled.
  submitting_ = true;
  refresh();
  SignUpInput input;
  const QString bin = trimText(optional_->bin()->lineEdit()->text());
  const QString tin = trimText(optional_->tin()->lineEdit()->text());
  // Blank optional numbers are left unset, so that "not given" is not sent as an empty text.
  if (!bin.isEmpty()) input.bin = bin;
  if (!tin.isEmpty()) input.tin = tin;
  input.businessType = businessVerticalWireName(vertical_);
  input.email = email;
  // Other kinds of business leave the grade unset, even if one is stored.
  if (pharmacy) input.licenseGrade = grade_;
  input.password = password;
  input.shopName = name;
  input.phone = phoneE164_;
  input.phoneVerifyTicket = *ticket_;
  input.slug = slug;
  AuthNotifier &auth = container_.notifier(authNotifierProvider);
  bool ok = false;
  bool failed = false;
  try {
    ok = co_await auth.signUp(input);
    if (!self) co_return;
    // Points into the notifier's own state, so it is read before the next wait and not kept beyond
    // it.
    const auto *error = std::get_if<AuthErrorState>(&auth.state());
    // The first attempt goes out without a token, and the challenge runs only if the server asks
    // for it. The retry sends the same input plus the token. If the server asks again there is no
    // second challenge: the code falls through to applyServerError, which reports that
    // verification could not be completed.
    if (!ok && error && error->code == QStringLiteral("turnstile_required")) {
      const TurnstileResult check = co_await runTurnstileChallenge(container_, isBengaliContext(this), vertical_);
      if (!self) co_return;
      const auto *solved = std::get_if<TurnstileSuccess>(&check);
      // The challenge ended without a token. The form is unlocked and the message is chosen from
      // the challenge's result, as the sign-up was not sent a second time.
      if (!solved) {
        submitting_ = false;
        formError_ = turnstileFailureMessage(isBengaliContext(this), check);
        refresh();
        co_return;
      }
      input.turnstileToken = solved->token;
      ok = co_await auth.signUp(input);
    }
  } catch (...) {
    // Only noted here. The exception may arrive after the page is gone, so members are left alone
    // until self has been tested below.
    failed = true;
  }
  if (!self) co_return;
  if (failed) {
    submitting_ = false;
    formError_ = tr2(this, "Something went wrong. Please try again.", "কিছু একটা সমস্যা হয়েছে। আবার চেষ্টা করুন।");
    refresh();
    co_return;
  }
  // A copy, because error below points into it and is read after later calls that could change the
  // notifier's state.
  const AuthState state = auth.state();
  // Both are required: a successful call that has not led to a signed-in state does not open the
  // home page. submitting_ stays true on this path, which keeps the form locked while the router
  // moves on.
  if (ok && std::holds_alternative<Authenticated>(state)) {
    goTo(QStringLiteral("/home/today"));
    co_return;
  }
  submitting_ = false;
  const auto *error = std::get_if<AuthErrorState>(&state);
  // Neither signed in nor an error: the form is just unlocked, with no message.
  if (!error) {
    refresh();
    co_return;
  }
  // An error without a code becomes an empty code, which matches none of the cases and ends in the
  // general wording of applyServerError.
  const QString code = error->code.value_or(QString());
  // Unlocks the form before a dialog opens over it, so it is usable again if the user closes the
  // dialog and stays.
  refresh();
  if (code == QStringLiteral("verify_email_sent")) {
    co_await showVerifyDialog(email, slug);
    // Goes to sign-in however the dialog was closed, since the account now waits for its e-mail to
    // be confirmed.
    if (self) goTo(QStringLiteral("/login"));
  } else if (code == QStringLiteral("email_taken")) {
    co_await promptSignIn(tr2(this, "An account with this email already exists.", "এই ইমেইলে একটি অ্যাকাউন্ট আগে থেকেই আছে।"));
  } else if (code == QStringLiteral("timeout")) {
    // After a timeout the outcome is unknown, so the user is asked to try signing in before
    // repeating a sign-up that may have gone through.
    co_await promptSignIn(tr2(this, "Signup may have completed — please try signing in.", "সাইন আপ সম্ভবত সম্পন্ন হয়েছে — সাইন ইন করে দেখুন।"));
  } else {
    applyServerError(code);
  }
}

// Sorts a refusal to the place where it can be corrected: the two slug codes go to the slug field,
// everything else to the general error. It neither clears the other error nor unlocks the form, so
// callers reset submitting_ first. It ends with a refresh, which callers need not repeat.
void SignupScreen::applyServerError(const QString &code) {
  using namespace signup_screen_detail;
  if (code == QStringLiteral("slug_taken")) {
    slugError_ = tr2(this, "That address is already taken — try another.", "এই ঠিকানাটি আগেই নেওয়া হয়েছে — অন্যটি চেষ্টা করুন।");
  } else if (code == QStringLiteral("slug_reserved")) {
    slugError_ = tr2(this, "That address is reserved — pick another.", "এই ঠিকানাটি সংরক্ষিত — অন্যটি বেছে নিন।");
  } else if (code == QStringLiteral("rate_limited")) {
    formError_ = tr2(this, "Too many attempts. Please try again later.", "অনেকবার চেষ্টা হয়েছে। পরে আবার চেষ্টা করুন।");
  } else if (code == QStringLiteral("turnstile_required")) {
    formError_ = tr2(this, "Couldn't complete human verification. Check your connection and try again.",
                     "মানব যাচাই সম্পন্ন করা যায়নি। আপনার সংযোগ দেখে আবার চেষ্টা করুন।");
  } else {
    formError_ = authErrorCopy(isBengaliContext(this), code);
  }
  refresh();
}

// The counterpart of submit for an outside account. Name, slug and phone ticket are checked in the
// same order, but the e-mail, password and optional number fields are not read, so whatever they
// contain cannot block this way in. An existing account is reported in the form here, not in a
// dialog.
QCoro::Task<void> SignupScreen::submitWithOAuth(OAuthProvider provider) {
  using namespace signup_screen_detail;
  if (submitting_) co_return;
  QPointer<SignupScreen> self(this);
  const bool pharmacy = vertical_ == BusinessVertical::virarozi;
  const QString name = trimText(name_->lineEdit()->text());
  const QString slug = trimText(slug_->lineEdit()->text()).toLower();
  formError_.reset();
  slugError_.reset();
  nameError_.reset();
  if (name.isEmpty() || name.size() > 100) {
    nameError_ = pharmacy ? tr2(this, "Enter your pharmacy name first, then continue.", "আগে আপনার ফার্মেসির নাম দিন, তারপর চালিয়ে যান।")
                          : tr2(this, "Enter your shop name first, then continue.", "আগে আপনার দোকানের নাম দিন, তারপর চালিয়ে যান।");
    refresh();
    name_->lineEdit()->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  if (!matchesSignupSlug(slug)) {
    slugError_ = tr2(this, "Enter your store web address first, then continue.", "আগে আপনার দোকানের ওয়েব ঠিকানা দিন, তারপর চালিয়ে যান।");
    refresh();
    slug_->lineEdit()->setFocus(Qt::OtherFocusReason);
    co_return;
  }
  if (!ticket_) {
    formError_ = tr2(this, "Verify your mobile number above to continue.", "চালিয়ে যেতে উপরে আপনার মোবাইল নম্বর যাচাই করুন।");
    refresh();
    co_return;
  }
  submitting_ = true;
  refresh();
  OAuthSignUpInput input;
  input.businessType = businessVerticalWireName(vertical_);
  if (pharmacy) input.licenseGrade = grade_;
  input.shopName = name;
  input.phone = phoneE164_;
  input.phoneVerifyTicket = *ticket_;
  input.provider = provider;
  input.slug = slug;
  AuthNotifier &auth = container_.notifier(authNotifierProvider);
  const bool ok = co_await auth.signUpWithOAuth(input);
  if (!self) co_return;
  // Copied for the same reason as in submit: error and code are taken from a state that cannot
  // change meanwhile.
  const AuthState state = auth.state();
  if (ok && std::holds_alternative<Authenticated>(state)) {
    goTo(QStringLiteral("/home/today"));
    co_return;
  }
  submitting_ = false;
  if (const auto *error = std::get_if<AuthErrorState>(&state)) {
    const QString code = error->code.value_or(QString());
    if (code == QStringLiteral("email_taken")) {
      formError_ = tr2(this, "An account with this email already exists — sign in instead.", "এই ইমেইলে একটি অ্যাকাউন্ট আগে থেকেই আছে — সাইন ইন করুন।");
    } else if (code == QStringLiteral("oauth_email_unverified")) {
      formError_ = tr2(this, "Your provider email isn't verified — verify it, then try again.",
                       "আপনার প্রোভাইডার ইমেইল যাচাই করা নেই — যাচাই করে আবার চেষ্টা করুন।");
    } else if (code == QStringLiteral("slug_taken") || code == QStringLiteral("slug_reserved")) {
      // Returns at once because applyServerError has already refreshed the form.
      applyServerError(code);
      co_return;
    } else {
      formError_ = authErrorCopy(isBengaliContext(this), code);
    }
  }
  // Also reached when the state is neither signed in nor an error, which unlocks the form without
  // a message.
  refresh();
}

// Finishes when the sheet closes, by its button or otherwise; the result is dropped because the
// caller goes on to sign-in either way. The strings are taken by value so that they live as long
// as the coroutine.
QCoro::Task<void> SignupScreen::showVerifyDialog(QString email, QString slug) {
  using namespace signup_screen_detail;
  // Read once, so the dialog keeps the language it was opened in. The builder works from this copy
  // and the container pointer, without reaching into the page.
  const bool bengali = isBengaliContext(this);
  ProviderContainer *container = &container_;
  ModalContentBuilder<bool> build = [=](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("signup-verify-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(12);
    QLabel *title = wrappedPlainTextLabel(kitTextTheme().titleLarge, 700, ColorToken::fg, content);
    title->setText(trEnBn(bengali, QStringLiteral("Check your email"), QStringLiteral("আপনার ইমেইল চেক করুন")));
    QLabel *body = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, content);
    body->setText(trEnBn(bengali,
                         QStringLiteral("We sent a verification link to ") + email +
                             QStringLiteral(". Click the link to confirm your account, then sign in."),
                         QStringLiteral("আমরা ") + email +
                             QStringLiteral(" ঠিকানায় একটি যাচাইকরণ লিংক পাঠিয়েছি। অ্যাকাউন্ট নিশ্চিত করতে লিংকে ক্লিক করুন, তারপর সাইন ইন করুন।")));
    column->addWidget(title);
    column->addWidget(body);
    column->addWidget(makeResendVerificationAction(*container, slug, QStringLiteral("signup-resend-verification"), content));
    auto *go = new QPushButton(trEnBn(bengali, QStringLiteral("Go to sign in"), QStringLiteral("সাইন ইনে যান")), content);
    go->setObjectName(QStringLiteral("signup-verify-go-signin"));
    go->setProperty("variant", QStringLiteral("filled"));
    // With content as the context object, the connection ends when the dialog's content is
    // destroyed, so the captured route is not used by a later click.
    QObject::connect(go, &QPushButton::clicked, content, [&route] { route.close(true); });
    column->addWidget(go, 0, Qt::AlignRight);
    return content;
  };
  (void)co_await showAppModalSheet<bool>(this, build);
}

// Offers the way to sign-in and leaves the choice to the user; the typed form stays in place
// behind the sheet.
QCoro::Task<void> SignupScreen::promptSignIn(QString text) {
  QPointer<SignupScreen> self(this);
  const bool bengali = isBengaliContext(this);
  ModalContentBuilder<bool> build = [=](ModalRoute<bool> &route) -> QWidget * {
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 16);
    column->setSpacing(14);
    QLabel *body = wrappedPlainTextLabel(kitTextTheme().bodyLarge, 500, ColorToken::fg, content);
    body->setText(text);
    column->addWidget(body);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *later = new QPushButton(trEnBn(bengali, QStringLiteral("Not now"), QStringLiteral("এখন নয়")), content);
    later->setObjectName(QStringLiteral("signup-not-now"));
    later->setProperty("variant", QStringLiteral("text"));
    auto *signIn = new QPushButton(trEnBn(bengali, QStringLiteral("Sign in"), QStringLiteral("সাইন ইন করুন")), content);
    signIn->setObjectName(QStringLiteral("signup-go-signin"));
    signIn->setProperty("variant", QStringLiteral("filled"));
    QObject::connect(later, &QPushButton::clicked, content, [&route] { route.close(false); });
    QObject::connect(signIn, &QPushButton::clicked, content, [&route] { route.close(true); });
    buttons->addWidget(later);
    buttons->addWidget(signIn);
    column->addLayout(buttons);
    return content;
  };
  const std::optional<bool> answer = co_await showAppModalSheet<bool>(this, build);
  // The answer is empty when the sheet closes without a button, and an empty optional does not
  // equal true. Only "Sign in" therefore leaves the page; "Not now" and a dismissal both stay.
  if (self && answer == true) goTo(QStringLiteral("/login"));
}

}  // namespace tavro
