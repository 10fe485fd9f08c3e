/*
 * Lets the user type one address in a modal sheet and returns it trimmed. promptForEmail() opens
 * the sheet around an EmailPromptContent, whose buttons report through `onClose`, and that
 * callback finishes the route and so the task. Each edit runs recompute(), which keeps `valid_`
 * and the Send button in step with isSendableEmail().
 */
#include "tavrolinde_mobile/src/widgets/email_prompt.h"

#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tavro {

bool isSendableEmail(const QString &text) {
  const QString trimmed = trimText(text);
  // Blank text is turned away first, because the optional-e-mail rule below would report no error
  // for it.
  if (trimmed.isEmpty()) return false;
  return !validateOptionalEmail(trimmed).error.has_value();
}

EmailPromptContent::EmailPromptContent(const std::optional<QString> &initial,
                                       std::function<void(std::optional<QString>)> onClose, QWidget *parent)
    : QWidget(parent) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(16);
  // The language is read once here, so an open prompt keeps its texts if the language changes.
  const bool bengali = isBengaliContext(parent ? parent : this);

  auto *title = new QLabel(trEnBn(bengali, QStringLiteral("Customer email"), QStringLiteral("গ্রাহকের ইমেইল")), this);
  title->setObjectName(QStringLiteral("email-prompt-title"));
  title->setFont(kitFont(kitTextTheme().titleLarge));
  bindTextColor(title, ColorToken::fg);
  column->addWidget(title);

  field_ = new QLineEdit(initial.value_or(QString()), this);
  field_->setObjectName(QStringLiteral("email-prompt-field"));
  field_->setPlaceholderText(QStringLiteral("name@example.com"));
  field_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
  // Dense.
  field_->setStyleSheet(QStringLiteral("QLineEdit { padding: 5px 9px; } QLineEdit:focus { padding: 4px 8px; }"));
  column->addWidget(field_);

  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  cancel_ = new QPushButton(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")), this);
  cancel_->setObjectName(QStringLiteral("email-prompt-cancel"));
  cancel_->setProperty("variant", QStringLiteral("text"));
  // Inside a QDialog a push button is auto-default unless told otherwise, and Enter in the field
  // would press it.
  cancel_->setAutoDefault(false);
  send_ = new QPushButton(trEnBn(bengali, QStringLiteral("Send"), QStringLiteral("পাঠান")), this);
  send_->setObjectName(QStringLiteral("email-prompt-send"));
  send_->setProperty("variant", QStringLiteral("filled"));
  send_->setAutoDefault(false);
  buttons->addWidget(cancel_);
  buttons->addWidget(send_);
  column->addLayout(buttons);

  connect(field_, &QLineEdit::textChanged, this, [this] { recompute(); });
  connect(cancel_, &QPushButton::clicked, this, [onClose] { onClose(std::nullopt); });
  connect(send_, &QPushButton::clicked, this, [this, onClose] {
    // The trimmed text is handed on because that is the form isSendableEmail() judged; blanks
    // around the address do not count against it.
    if (valid_) onClose(trimText(field_->text()));
  });
  // Enter in the field does not send.
  recompute();
  // Waits for the event loop so that the sheet can be put up before the field takes the focus.
  // With `field_` as the context the call is dropped if the field is deleted first.
  QTimer::singleShot(0, field_, [field = field_] { field->setFocus(Qt::OtherFocusReason); });
}

// Uses `send_`, so it may run only once the buttons exist. The constructor calls it by hand at the
// end, since the initial text was set before textChanged was connected.
void EmailPromptContent::recompute() {
  valid_ = isSendableEmail(field_->text());
  send_->setEnabled(valid_);
}

QCoro::Task<std::optional<QString>> promptForEmail(QWidget *context, std::optional<QString> initial) {
  // `initial` is copied into the builder because this function is no coroutine: it returns the
  // sheet's task and its own arguments end with it.
  ModalContentBuilder<QString> build = [initial](ModalRoute<QString> &route) -> QWidget * {
    return new EmailPromptContent(
        initial,
        [&route](std::optional<QString> address) { route.finish(std::move(address)); },
        route.context());
  };
  AppModalSheetOptions options;
  // The dialog's surface is the plain surface colour.
  options.backgroundColor = ColorToken::surface;
  options.desktopMaxWidth = 400;
  return showAppModalSheet<QString>(context, std::move(build), options);
}

}  // namespace tavro
