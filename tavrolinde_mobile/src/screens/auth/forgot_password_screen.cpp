/*
 * Builds the reset request page and sends one request at a time. The two fields feed canSend, the
 * one test that the button, the Return key and submit share. State lives in members such as
 * sending_, error_ and the request budget, and refresh copies it to the widgets, so code that
 * changes one of them calls refresh afterwards. submit locks the form, waits for the answer,
 * stores it and refreshes again. A change of language takes the same path, which is why labels and
 * captions are set in refresh and not where the widgets are made.
 */
#include "tavrolinde_mobile/src/screens/auth/forgot_password_screen_p.h"

#include "tavrolinde_mobile/src/auth/auth_error_copy.h"
#include "tavrolinde_mobile/src/net/endpoints.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/screens/auth/auth_page_kit_p.h"
#include "tavrolinde_mobile/src/state/signed_out_requests.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavro {

namespace forgot_password_screen_detail {

// The hint for the empty slug field. The switch has no default, so a compiler can warn when a
// vertical is added; the return after it serves a value that matches no case.
QString exampleSlugFor(BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::virarozi: return QStringLiteral("shanti-pharmacy");
    case BusinessVertical::supermarket: return QStringLiteral("green-mart");
    case BusinessVertical::gadget: return QStringLiteral("phone-point");
    case BusinessVertical::motors: return QStringLiteral("city-motors");
  }
  return QStringLiteral("my-shop");
}

// Only lower-case letters, digits and hyphens stay.
QString slugCharactersOnly(const QString &text) {
  QString out;
  for (const QChar ch : text) {
    // The ranges are plain ASCII, so letters and digits of other scripts go too. An upper-case
    // letter is dropped, not lowered: "Green-Mart 2" becomes "reen-art2".
    if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
        ch == QLatin1Char('-')) {
      out += ch;
    }
  }
  return out;
}

// Stricter than the typing filter, which has to let "green-" stand on the way to "green-mart".
// Here hyphens may only join groups: "green-mart" matches, while "-green", "green-" and
// "green--mart" do not. isValidWorkspaceSlug must agree as well.
bool slugIsSendable(const QString &slug) {
  static const QRegularExpression groups(QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9]+(?:-[a-z0-9]+)*")));
  return !slug.isEmpty() && groups.match(slug).hasMatch() && isValidWorkspaceSlug(slug);
}

}  // namespace forgot_password_screen_detail

// refresh touches nearly every widget made here, so it may run only once the last of them exists.
// The lambdas read members such as email_ when they fire, not when they are connected, so slug_
// can refer to a field that is made after it.
ForgotPasswordScreen::ForgotPasswordScreen(ProviderContainer &container, Router &router, std::optional<QString> slug,
                                           QWidget *parent)
    : QWidget(parent), container_(container), router_(&router) {
  using namespace forgot_password_screen_detail;
  setObjectName(QStringLiteral("forgot-password-screen"));
  // A QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(this, [](const ViraroziColors &colors) {
    return QStringLiteral("QWidget#forgot-password-screen { background: %1; }").arg(cssColor(colors, ColorToken::bg));
  });
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 12, 16, 12);
  outer->setSpacing(8);
  bar_ = new AuthTitleBar(QStringLiteral("forgot-password-back"), [this] { back(); }, this);
  outer->addWidget(bar_);

  auto *scroll = new QScrollArea(this);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area, its viewport and the page all lie over the screen's own colour, so each of
  // the three has to be see-through.
  scroll->viewport()->setAutoFillBackground(false);
  scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
  auto *page = new QWidget;
  page->setObjectName(QStringLiteral("forgot-password-page"));
  page->setStyleSheet(QStringLiteral("QWidget#forgot-password-page { background: transparent; }"));
  auto *pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(0, 16, 0, 16);
  auto *column = new QWidget(page);
  column->setMaximumWidth(480);
  auto *layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(14);
  heading_ = wrappedPlainTextLabel(kitTextTheme().headlineSmall, 700, ColorToken::fg, column);
  lead_ = wrappedPlainTextLabel(kitTextTheme().bodyMedium, 400, ColorToken::fgMuted, column);
  layout->addWidget(heading_);
  layout->addWidget(lead_);

  PremiumAuthField::Setup slugSetup;
  slugSetup.key = QStringLiteral("forgot-password-slug-field");
  slugSetup.hint = exampleSlugFor(container_.read(flavorVerticalProvider));
  slugSetup.prefixIcon = QStringLiteral("shop");
  slugSetup.inputFormatters = {slugCharactersOnly};
  slugSetup.keyboardAction = KeyboardAction::next;
  slugSetup.onChanged = [this](const QString &) { refresh(); };
  slug_ = new PremiumAuthField(slugSetup, column);
  slug_->lineEdit()->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText | Qt::ImhLowercaseOnly);
  connect(slug_->lineEdit(), &QLineEdit::returnPressed, this, [this] { email_->lineEdit()->setFocus(Qt::OtherFocusReason); });
  layout->addWidget(slug_);

  PremiumAuthField::Setup emailSetup;
  emailSetup.key = QStringLiteral("forgot-password-email-field");
  emailSetup.hint = QStringLiteral("you@example.com");
  emailSetup.prefixIcon = QStringLiteral("envelope");
  emailSetup.keyboardType = KeyboardType::email;
  emailSetup.autofillHints = {QStringLiteral("username"), QStringLiteral("email")};
  emailSetup.keyboardAction = KeyboardAction::send;
  emailSetup.onChanged = [this](const QString &text) {
    // Validity is judged on the trimmed text, as submit sends it. refresh runs only when the
    // verdict flips, not on each key press.
    const bool valid = isEmailAddressSyntaxValid(trimText(text));
    if (valid == emailValid_) return;
    emailValid_ = valid;
    refresh();
  };
  email_ = new PremiumAuthField(emailSetup, column);
  connect(email_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (canSend()) fireAndForget(submit(), QStringLiteral("forgot_password.send"));
  });
  layout->addWidget(email_);

  send_ = new PrimaryAuthButton(QStringLiteral("send"), column);
  send_->setObjectName(QStringLiteral("forgot-password-send-button"));
  connect(send_, &QAbstractButton::clicked, this, [this] {
    if (canSend()) fireAndForget(submit(), QStringLiteral("forgot_password.send"));
  });
  layout->addWidget(send_);
  budget_ = wrappedPlainTextLabel(kitTextTheme().bodySmall, 400, ColorToken::fgMuted, column);
  budget_->setObjectName(QStringLiteral("forgot-password-budget"));
  budget_->setAlignment(Qt::AlignHCenter);
  layout->addWidget(budget_);
  backLink_ = new QPushButton(column);
  backLink_->setObjectName(QStringLiteral("forgot-password-back-link"));
  backLink_->setProperty("variant", QStringLiteral("text"));
  backLink_->setAutoDefault(false);
  connect(backLink_, &QPushButton::clicked, this, [this] { back(); });
  layout->addWidget(backLink_, 0, Qt::AlignHCenter);
  // Centred by stretches, not by alignment: an aligned widget gets only its size hint, which is too short
  // once its wrapped texts and error lines take their width.
  auto *centre = new QHBoxLayout;
  centre->addStretch(1);
  // On a narrow page the column gets about 100 of 102 parts. On a page 1000 wide it stops at its
  // maximum of 480 and the two stretches share the rest.
  centre->addWidget(column, 100);
  centre->addStretch(1);
  pageLayout->addLayout(centre);
  pageLayout->addStretch(1);
  scroll->setWidget(page);
  outer->addWidget(scroll, 1);

  // The slug is lowered here because the field's filter drops capitals instead of converting them.
  // A missing or blank slug leaves the field empty with its hint showing. The text is set after
  // all widgets are made, as a change in this field runs refresh.
  const QString given = slug ? trimText(*slug).toLower() : QString();
  if (!given.isEmpty()) slug_->lineEdit()->setText(given);
  watchLocale(this, [this] { refresh(); });
  // The widgets were made without captions, and the send button's state depends on the slug just
  // filled in.
  refresh();
}

// False while a request is running, so a second press or Return cannot start another. The slug is
// read from the field each time, whereas the e-mail verdict is the one onChanged stored.
bool ForgotPasswordScreen::canSend() const {
  return !sending_ && emailValid_ && forgot_password_screen_detail::slugIsSendable(trimText(slug_->lineEdit()->text()));
}

// Without an earlier page to pop, for example when this page was the first one opened, the
// launcher takes its place.
void ForgotPasswordScreen::back() {
  if (!router_) return;
  if (router_->canPop()) {
    router_->pop();
  } else {
    router_->go(QStringLiteral("/launcher"));
  }
}

// Can be called at any time after construction and as often as needed: it reads the members and
// changes none of them.
void ForgotPasswordScreen::refresh() {
  bar_->setTitle(trEnBn(this, QStringLiteral("Forgot password"), QStringLiteral("পাসওয়ার্ড ভুলে গেছেন")));
  heading_->setText(trEnBn(this, QStringLiteral("Reset your password"), QStringLiteral("পাসওয়ার্ড রিসেট করুন")));
  lead_->setText(trEnBn(this, QStringLiteral("Enter your workspace slug + email. If we find a matching account we'll send a reset link."),
                        QStringLiteral("আপনার ওয়ার্কস্পেস স্লাগ + ইমেইল দিন। মিলে গেলে রিসেট লিঙ্ক পাঠানো হবে।")));
  slug_->setLabel(trEnBn(this, QStringLiteral("Workspace slug"), QStringLiteral("ওয়ার্কস্পেস স্লাগ")));
  email_->setLabel(trEnBn(this, QStringLiteral("Email"), QStringLiteral("ইমেইল")));
  send_->setText(trEnBn(this, QStringLiteral("Send reset link"), QStringLiteral("রিসেট লিঙ্ক পাঠান")));
  backLink_->setText(trEnBn(this, QStringLiteral("Back to sign in"), QStringLiteral("সাইন ইনে ফিরে যান")));
  slug_->setEnabled(!sending_);
  email_->setEnabled(!sending_);
  // Each failure is shown under the e-mail field, also the one about a workspace that was not
  // found.
  email_->setErrorText(error_);
  send_->setBusy(sending_);
  send_->setHasAction(canSend());
  backLink_->setEnabled(!sending_);
  const bool bengali = isBengaliContext(this);
  // The tests ask whether the numbers are present, not whether they are above zero, so a remaining
  // count of 0 still shows. A later failure leaves the members alone, and the last known budget
  // stays on the page.
  const bool budget = succeeded_ && limit_ && remaining_;
  if (budget) {
    const QString r = localizedInt(*remaining_, bengali);
    const QString l = localizedInt(*limit_, bengali);
    // With 3 remaining of 5 the English text is "3 of 5 left"; the Bengali sentence names the
    // limit first.
    budget_->setText(bengali ? l + QStringLiteral("-এর মধ্যে ") + r + QStringLiteral(" বার বাকি")
                             : r + QStringLiteral(" of ") + l + QStringLiteral(" left"));
  }
  budget_->setVisible(budget);
}

// Runs up to the co_await on the caller's stack, so the form is already locked when the call
// returns.
QCoro::Task<void> ForgotPasswordScreen::submit() {
  if (!canSend()) co_return;
  QPointer<ForgotPasswordScreen> self(this);
  // Both values are copied before the wait and lowered, so capitals typed in the address do not
  // reach the request.
  const QString email = trimText(email_->lineEdit()->text()).toLower();
  const QString slug = trimText(slug_->lineEdit()->text()).toLower();
  // sending_ has to be set before refresh, which disables the fields and shows the button as busy
  // from it. The error of the last attempt goes at the same time.
  sending_ = true;
  error_.reset();
  refresh();
  const ForgotPasswordResult answer = co_await requestPasswordReset(container_, email, slug);
  // The page may have been closed during the wait; no member may be touched before this test.
  if (!self) co_return;
  sending_ = false;
  if (answer.isOk()) {
    // Success says nothing about whether the account exists, and the message below is worded to
    // match. Either number may be unset, which hides the budget line. The fields keep their text,
    // so the request can be sent again.
    succeeded_ = true;
    limit_ = answer.value().limit;
    remaining_ = answer.value().remaining;
    refresh();
    showAppSnackBarOn(this,
                   trEnBn(this, QStringLiteral("If your account exists, you will receive a reset link shortly."),
                          QStringLiteral("যদি আপনার অ্যাকাউন্ট থাকে, শীঘ্রই রিসেট লিঙ্ক পাবেন।")),
                   QStringLiteral("forgot-password-sent"));
    co_return;
  }
  const ForgotPasswordError &error = answer.error();
  switch (error.kind) {
    case ForgotPasswordErrorKind::notFound:
      // A rate limit arrives under the notFound kind too, so status 429 is told apart here;
      // otherwise a user who asked too often would be told to check the slug.
      error_ = error.status == 429 ? authErrorCopyForCode(isBengaliContext(this), QStringLiteral("rate_limited"))
                                   : trEnBn(this, QStringLiteral("Workspace not found. Double-check the slug."),
                                            QStringLiteral("ওয়ার্কস্পেস পাওয়া যায়নি। স্লাগ পরীক্ষা করুন।"));
      break;
    case ForgotPasswordErrorKind::server:
      error_ = trEnBn(this, QStringLiteral("Server error. Please try again in a moment."),
                      QStringLiteral("সার্ভার ত্রুটি। একটু পরে আবার চেষ্টা করুন।"));
      break;
    case ForgotPasswordErrorKind::network:
      error_ = trEnBn(this, QStringLiteral("Could not reach the worker. Check your connection."),
                      QStringLiteral("সার্ভারে পৌঁছানো যায়নি। কানেকশন পরীক্ষা করুন।"));
      break;
  }
  // sending_ was cleared after the wait, so this unlocks the form together with showing the error.
  refresh();
}

QWidget *makeForgotPasswordScreen(ProviderContainer &container, Router &router, std::optional<QString> slug,
                                  QWidget *parent) {
  return new ForgotPasswordScreen(container, router, std::move(slug), parent);
}

}  // namespace tavro
