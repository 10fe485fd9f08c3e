#include "tavrolinde_shared/src/widgets/password_text_field.h"

#include "tavrolinde_shared/src/tokens/bundled_assets.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace tavro {

namespace password_field_detail {

QLabel *makeFieldText(QWidget *parent, const QString &key) {
  auto *label = new QLabel(parent);
  label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(TextStyle{12, 400, QColor(), 1.5, appFontFamilies()}.font());
  label->hide();
  return label;
}

void colorText(QLabel *label, const QColor &color) {
  label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
}

// The field after this one in the tab order takes the focus.
void focusNextInChain(QLineEdit *field) {
  for (QWidget *next = field->nextInFocusChain(); next && next != field; next = next->nextInFocusChain()) {
    if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible() &&
        next->window() == field->window() && !field->isAncestorOf(next)) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

}  // namespace password_field_detail

PasswordTextField::PasswordTextField(PasswordTextFieldOptions options, QWidget *parent)
    : QWidget(parent), options_(std::move(options)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  label_ = password_field_detail::makeFieldText(this, QStringLiteral("password-field-label"));
  field_ = new QLineEdit(this);
  if (!options_.fieldKey.isEmpty()) field_->setObjectName(options_.fieldKey);
  field_->setFont(TextStyle{16, 400, QColor(), 1.5, appFontFamilies()}.font());
  // Obscured characters are always "•", whatever the platform style would draw.
  field_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
  label_->setBuddy(field_);
  below_ = password_field_detail::makeFieldText(this, QStringLiteral("password-field-supporting"));
  layout->addWidget(label_);
  layout->addWidget(field_);
  layout->addWidget(below_);

  toggle_ = new QAction(this);
  toggle_->setObjectName(QStringLiteral("password-visibility-toggle"));
  field_->addAction(toggle_, QLineEdit::TrailingPosition);
  connect(toggle_, &QAction::triggered, this, [this] {
    if (isEnabled()) setObscured(!obscured_);
  });
  connect(field_, &QLineEdit::returnPressed, this, [this] {
    if (options_.onSubmitted) options_.onSubmitted(field_->text());
    if (options_.textInputAction == TextInputAction::next) password_field_detail::focusNextInChain(field_);
  });

  ViraroziColors::watch(this, [this](const ViraroziColors &colors) {
    password_field_detail::colorText(label_, colors.get(ColorToken::fgMuted));
    password_field_detail::colorText(below_, readableTextColor(colors, options_.errorText ? ColorToken::danger : ColorToken::fgMuted));
  });
  watchLocale(this, [this] { refreshTexts(); });
  setObscured(true);
}

QString PasswordTextField::text() const { return field_->text(); }

void PasswordTextField::setObscured(bool obscured) {
  obscured_ = obscured;
  field_->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
  // Suggestions and autocorrection stay off either way; hidden text is also kept out of input history.
  Qt::InputMethodHints hints = Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
  if (obscured) hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
  field_->setInputMethodHints(hints);
  refreshTexts();
}

void PasswordTextField::setLabelText(const std::optional<QString> &labelText) {
  options_.labelText = labelText;
  refreshTexts();
}

void PasswordTextField::refreshTexts() {
  if (options_.labelText) label_->setText(*options_.labelText);
  label_->setVisible(options_.labelText.has_value());
  const std::optional<QString> &below = options_.errorText ? options_.errorText : options_.supportingText;
  below_->setText(below.value_or(QString()));
  below_->setVisible(below.has_value());
  field_->setProperty(kErrorProperty, options_.errorText.has_value());
  field_->style()->unpolish(field_);
  field_->style()->polish(field_);
  toggle_->setIcon(themedIcon(obscured_ ? QStringLiteral("eye") : QStringLiteral("eye-slash"), ColorToken::fgMuted, this));
  const QString tip = obscured_ ? trEnBn(this, QStringLiteral("Show password"), QStringLiteral("পাসওয়ার্ড দেখান"))
                                : trEnBn(this, QStringLiteral("Hide password"), QStringLiteral("পাসওয়ার্ড লুকান"));
  toggle_->setToolTip(tip);
  toggle_->setText(tip);
  toggle_->setEnabled(isEnabled());
}

void PasswordTextField::setErrorText(const std::optional<QString> &errorText) {
  options_.errorText = errorText;
  if (const ViraroziColors *colors = ViraroziColors::find(this)) {
    password_field_detail::colorText(below_, readableTextColor(*colors, errorText ? ColorToken::danger : ColorToken::fgMuted));
  }
  refreshTexts();
}

void PasswordTextField::setSupportingText(const std::optional<QString> &supportingText) {
  options_.supportingText = supportingText;
  refreshTexts();
}

void PasswordTextField::changeEvent(QEvent *event) {
  if (event->type() == QEvent::EnabledChange) toggle_->setEnabled(isEnabled());
  QWidget::changeEvent(event);
}

}  // namespace tavro
