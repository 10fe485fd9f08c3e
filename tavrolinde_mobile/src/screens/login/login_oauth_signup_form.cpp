/*
 * Checks and filters workspace slugs, and builds the small sign-up card that asks for a business
 * name and a slug. The form does no signing in itself: Enter in the slug field and the create
 * button both run onCreate, the cancel button runs onCancel, and the owner reads the inputs
 * through the accessors. The owner pushes provider, busy state and error back in through the
 * setters. All wording comes from one pass that runs at the end of construction, on a provider
 * change and on a language change.
 */
#include "tavrolinde_mobile/src/screens/login/login_oauth_signup_form_p.h"

#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tavro {

bool isValidSlugShape(const QString &slug) {
  // Anchoring makes the whole slug match, and each hyphen needs a letter or digit on both sides:
  // "city-motors" passes, while "-city", "city-" and "city--motors" do not. The expression is
  // static, so it is built once, on the first call.
  static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9]+(?:-[a-z0-9]+)*")));
  return !slug.isEmpty() && shape.match(slug).hasMatch();
}

// Both length limits are inclusive, and the shape is checked as well: "ab" is too short, "abc"
// passes, and "a--b" has a fitting length but fails on its shape.
bool isValidSignupSlug(const QString &slug) { return slug.size() >= 3 && slug.size() <= 30 && isValidSlugShape(slug); }

// Works one character at a time and knows nothing of the shape: "My Shop-1" becomes "yhop-1", and
// "--" passes through unchanged. A filtered text therefore still has to go through
// isValidSignupSlug before it is sent.
QString filterSlugInput(const QString &text) {
  QString out;
  for (const QChar ch : text) {
    if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) ||
        ch == QLatin1Char('-')) {
      out += ch;
    }
  }
  return out;
}

namespace oauth_signup_form_detail {

QString exampleSlugFor(BusinessVertical vertical) {
  switch (vertical) {
    case BusinessVertical::supermarket: return QStringLiteral("fresh-mart");
    case BusinessVertical::gadget: return QStringLiteral("gadget-hub");
    case BusinessVertical::motors: return QStringLiteral("city-motors");
    // Leaves the switch for the return below it, so the function has a result for every value.
    case BusinessVertical::virarozi: break;
  }
  return QStringLiteral("shanti-pharmacy");
}

}  // namespace oauth_signup_form_detail

LoginOAuthSignupForm::LoginOAuthSignupForm(BusinessVertical vertical, std::function<void()> onCreate,
                                           std::function<void()> onCancel, QWidget *parent)
    : QWidget(parent), vertical_(vertical) {
  setObjectName(QStringLiteral("login-oauth-signup-form"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  title_ = new QLabel(this);
  title_->setTextFormat(Qt::PlainText);
  title_->setFont(kitFont(kitTextTheme().titleMedium, 700));
  bindTextColor(title_, ColorToken::fg);
  explanation_ = new QLabel(this);
  explanation_->setTextFormat(Qt::PlainText);
  explanation_->setWordWrap(true);
  explanation_->setFont(kitFont(kitTextTheme().bodySmall));
  bindTextColor(explanation_, ColorToken::fgMuted);
  column->addWidget(title_);
  column->addWidget(explanation_);

  PremiumAuthField::Setup nameSetup;
  nameSetup.key = QStringLiteral("login-oauth-signup-name");
  nameSetup.keyboardAction = KeyboardAction::next;
  nameSetup.capitalization = TextCapitalization::words;
  name_ = new PremiumAuthField(nameSetup, this);
  PremiumAuthField::Setup slugSetup;
  slugSetup.key = QStringLiteral("login-oauth-signup-slug");
  slugSetup.inputFormatters = {filterSlugInput};
  slugSetup.keyboardAction = KeyboardAction::go;
  // Enter in the slug field runs the same callback as the create button, so the owner needs one
  // entry point and must itself ignore a call that comes while it is busy.
  slugSetup.onSubmitted = [onCreate](const QString &) { onCreate(); };
  slug_ = new PremiumAuthField(slugSetup, this);
  // The lambda reads slug_ when Enter is pressed; the connection stands after both fields exist
  // and moves the person on to the slug instead of submitting.
  connect(name_->lineEdit(), &QLineEdit::returnPressed, this, [this] { slug_->lineEdit()->setFocus(); });
  column->addWidget(name_);
  column->addWidget(slug_);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  cancel_ = new QPushButton(this);
  cancel_->setObjectName(QStringLiteral("login-oauth-signup-cancel"));
  cancel_->setProperty("variant", QStringLiteral("outlined"));
  cancel_->setFixedHeight(52);
  cancel_->setAutoDefault(false);
  create_ = new PrimaryAuthButton(QString(), this);
  create_->setObjectName(QStringLiteral("login-oauth-signup-submit"));
  connect(cancel_, &QPushButton::clicked, this, [onCancel] { onCancel(); });
  connect(create_, &QAbstractButton::clicked, this, [onCreate] { onCreate(); });
  buttons->addWidget(cancel_);
  // With stretch 1 against 0, the create button takes the width that the cancel button leaves.
  buttons->addWidget(create_, 1);
  column->addLayout(buttons);
  repaintOnThemeChange(this);
  // Has to come after every widget is built, since it writes to all of them. The wording names
  // Google until setProvider is called, as that is the field's default.
  retranslate();
}

QLineEdit *LoginOAuthSignupForm::nameInput() const { return name_->lineEdit(); }
QLineEdit *LoginOAuthSignupForm::slugInput() const { return slug_->lineEdit(); }
QAbstractButton *LoginOAuthSignupForm::createButton() const { return create_; }

void LoginOAuthSignupForm::setProvider(OAuthProvider provider) {
  provider_ = provider;
  retranslate();
}

// Locks both inputs and the cancel button while the request runs, so the name and slug on show
// stay those that were sent.
void LoginOAuthSignupForm::setBusy(bool busy) {
  busy_ = busy;
  name_->setEnabled(!busy);
  slug_->setEnabled(!busy);
  cancel_->setEnabled(!busy);
  create_->setBusy(busy);
}

// The form has one place for errors, under the slug field, so a message about the name appears
// there too. An empty optional takes the message away.
void LoginOAuthSignupForm::setError(const std::optional<QString> &error) { slug_->setErrorText(error); }

void LoginOAuthSignupForm::changeEvent(QEvent *event) {
  if (event->type() == QEvent::LocaleChange) retranslate();
  QWidget::changeEvent(event);
}

void LoginOAuthSignupForm::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ViraroziColors &colors = ViraroziColors::of(this);
  painter.setPen(QPen(colors.get(ColorToken::border), 1));
  painter.setBrush(colors.get(ColorToken::surfaceSunken));
  // A pen 1 px wide is centred on its path, so the half-pixel inset puts the outline on whole
  // pixels and inside the widget: at width 300 the path runs from x 0.5 to 299.5.
  painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

void LoginOAuthSignupForm::retranslate() {
  const QString provider = provider_ == OAuthProvider::apple ? QStringLiteral("Apple") : QStringLiteral("Google");
  switch (vertical_) {
    case BusinessVertical::supermarket:
      title_->setText(trEnBn(this, QStringLiteral("Create your supershop"), QStringLiteral("আপনার সুপারশপ তৈরি করুন")));
      break;
    case BusinessVertical::gadget:
      title_->setText(trEnBn(this, QStringLiteral("Create your gadget store"), QStringLiteral("আপনার গ্যাজেট স্টোর তৈরি করুন")));
      break;
    case BusinessVertical::motors:
      title_->setText(trEnBn(this, QStringLiteral("Create your dealership"), QStringLiteral("আপনার ডিলারশিপ তৈরি করুন")));
      break;
    case BusinessVertical::virarozi:
      title_->setText(trEnBn(this, QStringLiteral("Create your pharmacy"), QStringLiteral("আপনার ফার্মেসি তৈরি করুন")));
      break;
  }
  // The provider's name stands in the middle of the English sentence and at the start of the
  // Bengali one, so each language joins its own pieces.
  explanation_->setText(trEnBn(this,
                               QStringLiteral("No account found for this ") + provider +
                                   QStringLiteral(" identity. Enter a name and slug to create a new workspace."),
                               provider + QStringLiteral(" দিয়ে কোনো অ্যাকাউন্ট পাওয়া যায়নি। একটি নতুন ওয়ার্কস্পেস তৈরি করতে নাম ও স্লাগ দিন।")));
  name_->lineEdit()->setPlaceholderText(trEnBn(this, QStringLiteral("Your business name"), QStringLiteral("আপনার ব্যবসার নাম")));
  name_->setLabel(trEnBn(this, QStringLiteral("Business name"), QStringLiteral("ব্যবসার নাম")));
  // The placeholder is only an example that follows the business type; it is the same in both
  // languages because a slug takes a-z, digits and hyphens only.
  slug_->lineEdit()->setPlaceholderText(oauth_signup_form_detail::exampleSlugFor(vertical_));
  slug_->setLabel(trEnBn(this, QStringLiteral("Workspace slug"), QStringLiteral("ওয়ার্কস্পেস স্লাগ")));
  cancel_->setText(trEnBn(this, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
  create_->setText(trEnBn(this, QStringLiteral("Create with ") + provider, provider + QStringLiteral(" দিয়ে তৈরি করুন")));
}

}  // namespace tavro
