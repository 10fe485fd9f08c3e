/*
 * Drives a two-page sheet: a support form with a contact card at index 0 and a confirmation at
 * index 1. The constructor builds both pages, then queues fetchContact(), which fills contact_ and
 * lets showContact() reveal the card. Chip clicks and edits to the message, email or phone lead to
 * refresh(), which redraws the pages from kind_, sending_, submitted_ and error_. The send button,
 * the shortcuts and the message box's key filter all end in submit(), which changes those fields
 * around one awaited request and calls refresh() on either side of it.
 */
#include "tavrolinde_mobile/src/widgets/auth_help_sheet.h"
#include "tavrolinde_mobile/src/widgets/auth_help_sheet_p.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/signed_out_requests.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/vertical.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_mobile/src/widgets/sign_in_kit.h"
#include "tavrolinde_mobile/src/widgets/workspace_domain_preview.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/tokens/virarozi_colors.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/premium_auth_field.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

qint64 supportRetryMinutes(qint64 seconds) {
  // Adding 59 before the integer division rounds up: 60 gives 119 / 60 = 1 and 61 gives 120 / 60 =
  // 2. Zero or negative seconds become 0 here and are lifted to 1 by the clamp, so the message
  // never tells the user to wait 0 minutes; 59941 seconds gives 1000 and is held at 999.
  const qint64 minutes = seconds <= 0 ? 0 : (seconds + 59) / 60;
  return std::clamp<qint64>(minutes, 1, 999);
}

std::optional<QUrl> supportTelUrl(const QString &phone) {
  const QString trimmed = phone.trimmed();
  QString digits;
  for (const QChar ch : trimmed) {
    // Only ASCII digits pass, so spaces, hyphens and letters drop out. "+1 555-0100" leaves
    // "15550100", and the plus is put back below because the trimmed text starts with it.
    if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
  }
  // An empty result tells the click handler that there is nothing to dial.
  if (digits.isEmpty()) return std::nullopt;
  // Only the number itself goes into the system's dialer link: never other text of the server's.
  return QUrl(QStringLiteral("tel:") + (trimmed.startsWith(QLatin1Char('+')) ? QStringLiteral("+") : QString()) + digits);
}

std::optional<QUrl> supportWhatsAppUrl(const QString &number) {
  // A number that normalises is used in that form; one that does not leaves digits empty and falls
  // through to the plain digit filter. There "+1 555-0100" becomes "15550100", and unlike the tel
  // link no plus is added back.
  QString digits = normalizeBdPhone(QStringView(number)).value_or(QString());
  if (digits.isEmpty()) {
    for (const QChar ch : number) {
      if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) digits += ch;
    }
  }
  if (digits.isEmpty()) return std::nullopt;
  return QUrl(QStringLiteral("https://wa.me/") + digits);
}

namespace help_sheet_detail {

QLabel *text(const QString &value, const TextStyle &style, int weight, ColorToken color, QWidget *parent) {
  QLabel *label = plainTextLabel(value, style, color, parent, weight);
  // Wrapping lets the longer English and Bengali sentences grow downwards instead of forcing the
  // sheet wider.
  label->setWordWrap(true);
  return label;
}

// A one-line input whose label floats above what was typed, so that a prefilled or filled field still says
// what it holds.
PremiumAuthField *field(const char *key, const QString &label, std::optional<KeyboardType> keyboard, QStringList autofill,
                        QWidget *parent) {
  // Callers lay out the returned field but keep only its inner line edit in slug_, email_ or
  // phone_, which is where later code reads text and switches input on and off.
  PremiumAuthField::Setup setup;
  setup.key = QString::fromLatin1(key);
  setup.label = label;
  setup.keyboardType = keyboard;
  setup.autofillHints = std::move(autofill);
  setup.keyboardAction = KeyboardAction::next;
  auto *input = new PremiumAuthField(std::move(setup), parent);
  // The name goes on the inner line edit because that is the widget that takes focus, so a screen
  // reader announces the label there.
  input->lineEdit()->setAccessibleName(label);
  return input;
}

}  // namespace help_sheet_detail

// The steps below depend on order: the widget pointers have no initial values, and refresh()
// touches nearly all of them, so it may run only after both pages are built. The sheet does not
// close itself; it calls the supplied close function.
AuthHelpSheet::AuthHelpSheet(ProviderContainer &container, QString businessType, QString slug, bool dialog,
                             std::function<void()> close, QWidget *parent)
    : QWidget(parent), container_(container), businessType_(std::move(businessType)), openingSlug_(std::move(slug)),
      close_(std::move(close)) {
  using namespace help_sheet_detail;
  setObjectName(QStringLiteral("auth-help-sheet"));
  // Every fixed label takes the language the parent has at this moment. refresh(), showContact()
  // and submit() ask again for the texts that they write.
  const bool bengali = isBengaliContext(parent);
  const auto tr = [bengali](const char *en, const char *bn) { return trEnBn(bengali, QString::fromUtf8(en), QString::fromUtf8(bn)); };
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(24, 20, 24, 20);
  pages_ = new QStackedWidget(this);
  outer->addWidget(pages_);

  auto *form = new QWidget;
  auto *column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  auto *titleRow = new QHBoxLayout;
  auto *icon = new QLabel(form);
  icon->setPixmap(themedPixmap(QStringLiteral("question-circle"), ColorToken::accent, 22, parent));
  titleRow->addWidget(icon);
  titleRow->addWidget(text(tr("Contact support", "সাপোর্টে যোগাযোগ করুন"), kitTextTheme().titleLarge, 700, ColorToken::fg, form), 1);
  auto *closeButton = new QToolButton(form);
  closeButton->setObjectName(QStringLiteral("support-close"));
  closeButton->setProperty("variant", QStringLiteral("icon"));
  closeButton->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, closeButton));
  closeButton->setToolTip(tr("Close", "বন্ধ করুন"));
  connect(closeButton, &QToolButton::clicked, this, [this] { close_(); });
  titleRow->addWidget(closeButton);
  column->addLayout(titleRow);
  column->addWidget(text(tr("Can't sign in or sign up? Send us a message and we'll get back to you. Give us a phone or email we can reply to.",
                            "সাইন ইন বা সাইন আপ করতে পারছেন না? আমাদের একটি বার্তা পাঠান, আমরা যোগাযোগ করব। উত্তর দেওয়ার জন্য একটি ফোন বা ইমেইল দিন।"),
                         kitTextTheme().bodySmall, 400, ColorToken::fgMuted, form));

  contactCard_ = new QWidget(form);
  contactCard_->setObjectName(QStringLiteral("support-contact-card"));
  // Makes the plain widget paint the background and border that its style sheet gives it.
  contactCard_->setAttribute(Qt::WA_StyledBackground);
  bindStyleSheet(contactCard_, [](const ViraroziColors &colors) {
    // The card's own style sheet would leave its labels in the style's default colour: name theirs.
    return QStringLiteral("QWidget#support-contact-card { background: %1; border: 1px solid %2; border-radius: 12px; }"
                          " QLabel#support-contact-title { color: %3; } QLabel#support-hours { color: %4; }")
        .arg(cssColor(colors, ColorToken::accentSubtle), cssColor(colors, ColorToken::border), cssColor(colors, ColorToken::fg),
             cssColor(colors, ColorToken::fgMuted));
  });
  auto *cardLayout = new QVBoxLayout(contactCard_);
  cardLayout->setContentsMargins(14, 12, 14, 12);
  cardLayout->setSpacing(8);
  QLabel *cardTitle = text(tr("Call or WhatsApp us", "কল বা হোয়াটসঅ্যাপ করুন"), kitTextTheme().titleSmall, 600, ColorToken::fg, contactCard_);
  cardTitle->setObjectName(QStringLiteral("support-contact-title"));
  cardLayout->addWidget(cardTitle);
  auto *buttons = new QHBoxLayout;
  callButton_ = new QPushButton(themedIcon(QStringLiteral("phone-fill"), ColorToken::accent, form), QString(), contactCard_);
  callButton_->setObjectName(QStringLiteral("support-call"));
  callButton_->setProperty("variant", QStringLiteral("outlined"));
  whatsAppButton_ = new QPushButton(themedIcon(QStringLiteral("send"), ColorToken::accent, form), QString(), contactCard_);
  whatsAppButton_->setObjectName(QStringLiteral("support-whatsapp"));
  whatsAppButton_->setProperty("variant", QStringLiteral("outlined"));
  for (QPushButton *b : {callButton_, whatsAppButton_}) {
    // Inside a QDialog push buttons are auto-default, so Enter in a line edit could press one.
    // Turning that off keeps Enter from starting a call or a chat.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  cardLayout->addLayout(buttons);
  hours_ = text(QString(), kitTextTheme().bodySmall, 400, ColorToken::fgMuted, contactCard_);
  hours_->setObjectName(QStringLiteral("support-hours"));
  cardLayout->addWidget(hours_);
  // The card stays out of sight until showContact() has a phone or WhatsApp number to put in it.
  contactCard_->hide();
  // Both click handlers take a copy of this lambda, since the local is gone by the time they run.
  // An empty optional, as from a number without digits, launches nothing.
  const auto open = [this](const std::optional<QUrl> &url) {
    if (url) container_.read(urlLauncherProvider)->launch(*url);  // a failure to open is not reported
  };
  // contact_ is read at the moment of the click, so the handler uses what fetchContact() stored
  // later, not the empty contact present while the sheet is being built.
  connect(callButton_, &QPushButton::clicked, this, [this, open] { open(supportTelUrl(contact_.phone.value_or(QString()))); });
  connect(whatsAppButton_, &QPushButton::clicked, this,
          [this, open] { open(supportWhatsAppUrl(contact_.whatsapp.value_or(QString()))); });
  column->addWidget(contactCard_);

  column->addWidget(text(tr("What do you need help with?", "আপনার কী বিষয়ে সাহায্য দরকার?"), kitTextTheme().titleSmall, 600, ColorToken::fg, form));
  auto *chips = new QHBoxLayout;
  chips->setSpacing(8);
  // Each kind serves twice: it ends the chip's object name, which refresh() compares with kind_,
  // and it is the value submit() sends. A new reason therefore needs only a new row here. kind_
  // starts as "signin", so the first chip is selected when the sheet opens.
  const struct {
    const char *kind;
    const char *en;
    const char *bn;
  } kinds[] = {{"signin", "I can't sign in", "আমি সাইন ইন করতে পারছি না"},
               {"signup", "I can't sign up", "আমি সাইন আপ করতে পারছি না"},
               {"other", "Something else", "অন্য কিছু"}};
  for (const auto &k : kinds) {
    auto *chip = new QPushButton(tr(k.en, k.bn), form);
    chip->setObjectName(QStringLiteral("support-reason-") + QString::fromLatin1(k.kind));
    chip->setCheckable(true);
    chip->setAutoDefault(false);
    const QString kind = QString::fromLatin1(k.kind);
    // A checkable button toggles itself when clicked, so a second click on the chosen chip would
    // clear it. refresh() then sets every chip from kind_, which keeps exactly one checked.
    connect(chip, &QPushButton::clicked, this, [this, kind] {
      kind_ = kind;
      refresh();
    });
    reasons_.append(chip);
    chips->addWidget(chip);
  }
  chips->addStretch(1);
  column->addLayout(chips);

  PremiumAuthField *slugField =
      field("support-slug", tr("Your workspace URL (if you know it)", "আপনার ওয়ার্কস্পেস URL (জানা থাকলে)"), std::nullopt, {}, form);
  slug_ = slugField->lineEdit();
  // The text is set before textChanged is connected, because preview_ does not exist yet; the
  // preview receives the same slug through its constructor instead.
  slug_->setText(openingSlug_);
  column->addWidget(slugField);
  preview_ = new WorkspaceDomainPreview(openingSlug_.trimmed(), businessVerticalFromWire(businessType_), form);
  // Only the preview follows this field. The slug plays no part in canSubmit(), so no refresh() is
  // needed here.
  connect(slug_, &QLineEdit::textChanged, this, [this](const QString &value) { preview_->setSlug(value.trimmed()); });
  column->addWidget(preview_);

  column->addWidget(text(tr("Contact details", "যোগাযোগের তথ্য"), kitTextTheme().titleSmall, 600, ColorToken::fg, form));
  column->addWidget(text(tr("Provide at least one way for our team to contact you.", "আমাদের টিম যেন যোগাযোগ করতে পারে, অন্তত একটি মাধ্যম দিন।"),
                         kitTextTheme().bodySmall, 400, ColorToken::fgSubtle, form));
  PremiumAuthField *emailField =
      field("support-email", tr("Your email", "আপনার ইমেইল"), KeyboardType::email, {QStringLiteral("email")}, form);
  email_ = emailField->lineEdit();
  PremiumAuthField *phoneField = field("support-phone", tr("Your phone", "আপনার ফোন"), KeyboardType::phone,
                                       {QStringLiteral("telephoneNumber")}, form);
  phone_ = phoneField->lineEdit();
  auto *contactRow = new QHBoxLayout;
  contactRow->addWidget(emailField, 1, Qt::AlignTop);
  contactRow->addWidget(phoneField, 1, Qt::AlignTop);
  column->addLayout(contactRow);
  // The box's label stands above it: a placeholder would go as soon as the first word is typed.
  QLabel *messageLabel = text(tr("How can we help?", "আমরা কীভাবে সাহায্য করতে পারি?"), kitTextTheme().labelLarge, 600, ColorToken::fgMuted, form);
  messageLabel->setObjectName(QStringLiteral("support-message-label"));
  column->addWidget(messageLabel);
  message_ = new QPlainTextEdit(form);
  message_->setObjectName(QStringLiteral("support-message"));
  message_->setAccessibleName(messageLabel->text());
  // Ties the separate label to the box, as the box has no floating label of its own.
  messageLabel->setBuddy(message_);
  // Heights are counted in text lines plus 16 pixels. With a line spacing of 20, a dialog gets 8 *
  // 20 + 16 = 176 as both minimum and maximum, so its box is fixed, while a bottom sheet may range
  // from 136 to 176.
  const int lineHeight = message_->fontMetrics().lineSpacing();
  message_->setMinimumHeight(lineHeight * (dialog ? 8 : 6) + 16);
  message_->setMaximumHeight(lineHeight * 8 + 16);
  column->addWidget(message_);
  counter_ = text(QString(), kitTextTheme().bodySmall, 400, ColorToken::fgSubtle, form);
  counter_->setObjectName(QStringLiteral("support-counter"));
  // The colour is computed from the message each time it is asked for, and refresh() asks after
  // every edit. The counter turns to the warning colour at exactly 3600 characters and back again
  // below that.
  bindChangingTextColor(counter_, [this] { return message_->toPlainText().size() >= kWarnFrom ? ColorToken::warning : ColorToken::fgSubtle; });
  counter_->setAlignment(Qt::AlignRight);
  column->addWidget(counter_);
  // Replacing the text emits textChanged again from inside this handler. For a paste that reaches
  // 4100, the nested pass sees 4000, skips the branch and calls refresh(), so the outer pass can
  // return without doing so. Length is counted in UTF-16 units, so an emoji outside the basic
  // plane counts as two.
  connect(message_, &QPlainTextEdit::textChanged, this, [this] {
    const QString value = message_->toPlainText();
    if (value.size() > kMaxMessage) {
      // Typing or pasting past the cap keeps the first 4000 characters.
      message_->setPlainText(value.left(kMaxMessage));
      // setPlainText() puts the cursor at the start; without this the next typed character would
      // land before the message.
      message_->moveCursor(QTextCursor::End);
      return;
    }
    refresh();
  });
  // Either contact field can make the form sendable or stop it being so, so both update the send
  // button through refresh().
  connect(email_, &QLineEdit::textChanged, this, [this] { refresh(); });
  connect(phone_, &QLineEdit::textChanged, this, [this] { refresh(); });

  errorBox_ = text(QString(), kitTextTheme().bodySmall, 500, ColorToken::dangerStrong, form);
  errorBox_->setObjectName(QStringLiteral("support-error"));
  bindStyleSheet(errorBox_, [](const ViraroziColors &colors) {
    return QStringLiteral("QLabel { background: %1; border-radius: 8px; padding: 10px; }").arg(cssColor(colors, ColorToken::dangerSubtle));
  });
  errorBox_->hide();
  column->addWidget(errorBox_);
  column->addWidget(text(tr("We'll only use these details to respond to your request.", "এই তথ্য শুধু আপনার অনুরোধের উত্তর দিতে ব্যবহার করা হবে।"),
                         kitTextTheme().bodySmall, 400, ColorToken::fgSubtle, form));
  send_ = new PrimaryAuthButton(QStringLiteral("send"), form);
  send_->setObjectName(QStringLiteral("support-submit"));
  send_->setText(tr("Send message", "বার্তা পাঠান"));
  // No check is needed before the call, because submit() returns at once when canSubmit() is
  // false.
  connect(send_, &QAbstractButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("support.submit")); });
  column->addWidget(send_);
  column->addWidget(text(tr("You can send one message per hour.", "প্রতি ঘণ্টায় একটি বার্তা পাঠানো যায়।"), kitTextTheme().bodySmall, 400,
                         ColorToken::fgSubtle, form));
  // refresh() selects pages by number, so the form has to be added first, as index 0, and the
  // success page second, as index 1.
  pages_->addWidget(form);

  auto *success = new QWidget;
  auto *successColumn = new QVBoxLayout(success);
  successColumn->setSpacing(12);
  successColumn->addStretch(1);
  auto *check = new QLabel(success);
  check->setPixmap(themedPixmap(QStringLiteral("check-circle-fill"), ColorToken::success, 48, parent));
  successColumn->addWidget(check, 0, Qt::AlignHCenter);
  QLabel *sent = text(tr("Request sent", "অনুরোধ পাঠানো হয়েছে"), kitTextTheme().titleLarge, 700, ColorToken::fg, success);
  sent->setAlignment(Qt::AlignCenter);
  successColumn->addWidget(sent);
  QLabel *soon = text(tr("Message sent — we'll be in touch soon.", "বার্তা পাঠানো হয়েছে — আমরা শীঘ্রই যোগাযোগ করব।"), kitTextTheme().bodyMedium, 400,
                      ColorToken::fgMuted, success);
  soon->setAlignment(Qt::AlignCenter);
  successColumn->addWidget(soon);
  auto *closeSuccess = new PrimaryAuthButton(QString(), success);
  closeSuccess->setObjectName(QStringLiteral("support-close-success"));
  closeSuccess->setText(tr("Close", "বন্ধ করুন"));
  connect(closeSuccess, &QAbstractButton::clicked, this, [this] { close_(); });
  successColumn->addWidget(closeSuccess);
  successColumn->addStretch(1);
  pages_->addWidget(success);

  // Return and the keypad's Enter are different keys in Qt, so each needs its own sequence for
  // Ctrl.
  for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
                                   QKeySequence(Qt::META | Qt::Key_Return)}) {
    auto *shortcut = new QShortcut(keys, this);
    // The shortcut works while focus is on the sheet or on a widget inside it, and leaves the rest
    // of the window alone.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] {
      if (canSubmit()) fireAndForget(submit(), QStringLiteral("support.submit"));
    });
  }
  // The message box would take Ctrl+Enter as a new line: it sends instead.
  message_->installEventFilter(this);
  // Brings the chips, counter and send button in line with the starting state, now that every
  // widget exists.
  refresh();
  // The fetch starts from the event loop, after construction has finished. With this as the
  // context object, the call is dropped if the sheet is destroyed first.
  QTimer::singleShot(0, this, [this] { fireAndForget(fetchContact(), QStringLiteral("support.contact")); });
}

// Qt offers a key as ShortcutOverride before it treats it as a shortcut. Accepting that asks for
// an ordinary key press instead, and the press is what sends the form, so one keystroke is not
// handled both here and by the QShortcut.
bool AuthHelpSheet::eventFilter(QObject *watched, QEvent *event) {
  if (watched == message_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter alone or with Shift goes on to the box and starts a new line. With Ctrl or Meta the
    // press is swallowed even when canSubmit() is false, so an incomplete form neither sends nor
    // gains a line.
    if (enter && (key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
      if (event->type() == QEvent::KeyPress && canSubmit()) fireAndForget(submit(), QStringLiteral("support.submit"));
      event->accept();
      return event->type() == QEvent::KeyPress;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// A message and one way to reply are enough: an email alone or a phone alone will do, and text
// made only of spaces counts as empty. Neither address is checked for its format. The sending_
// test is what keeps a second request from starting while one is under way.
bool AuthHelpSheet::canSubmit() const {
  return !sending_ && !message_->toPlainText().trimmed().isEmpty() &&
         (!email_->text().trimmed().isEmpty() || !phone_->text().trimmed().isEmpty());
}

QCoro::Task<void> AuthHelpSheet::fetchContact() {
  // The user may close the sheet during the wait, which destroys this object while the coroutine
  // lives on. The pointer then reads null, and no member may be touched after the await until it
  // has been checked.
  QPointer<AuthHelpSheet> self(this);
  // The lookup uses the slug the sheet was opened with; later edits to the slug field do not fetch
  // the contact again.
  const SupportContact contact = co_await fetchPublicSupportContact(container_, openingSlug_);
  if (!self) co_return;
  contact_ = contact;
  showContact();
}

void AuthHelpSheet::showContact() {
  // Hours alone do not bring up the card. With only a WhatsApp number the card appears, its call
  // button stays hidden and the other button shows that number.
  contactCard_->setVisible(contact_.phone || contact_.whatsapp);
  callButton_->setVisible(contact_.phone.has_value());
  callButton_->setText(contact_.phone.value_or(QString()));
  whatsAppButton_->setVisible(contact_.whatsapp.has_value());
  whatsAppButton_->setText(contact_.whatsapp.value_or(QString()));
  const bool bengali = isBengaliContext(this);
  // A Bengali reader gets the Bengali hours when there are any and the English ones otherwise. An
  // English reader gets only the English hours, and the line is hidden if they are absent.
  const std::optional<QString> hours = bengali && contact_.hoursBn ? contact_.hoursBn : contact_.hoursEn;
  hours_->setVisible(hours.has_value());
  hours_->setText(trEnBn(bengali, QStringLiteral("Hours"), QStringLiteral("সময়")) + QStringLiteral(": ") + hours.value_or(QString()));
}

// Runs one request from start to result. A refused call changes nothing; an accepted one ends with
// either submitted_ or error_ set, unless the sheet is closed during the wait.
QCoro::Task<void> AuthHelpSheet::submit() {
  if (!canSubmit()) co_return;
  QPointer<AuthHelpSheet> self(this);
  const bool bengali = isBengaliContext(this);
  // Set before the await, so a repeated key press or click meets a false canSubmit() and stops.
  // The refresh() that follows disables the inputs and takes away the previous error before the
  // request goes out.
  sending_ = true;
  error_.reset();
  refresh();
  const QString slug = slug_->text().trimmed();
  // The slug comes from the field as it now stands, while the business type is the one given at
  // opening. Every typed value is trimmed, matching the way canSubmit() judged it.
  const PublicSupportResult result =
      co_await submitPublicSupportRequest(container_, slug, businessType_, email_->text().trimmed(), phone_->text().trimmed(),
                                          kind_, message_->toPlainText().trimmed());
  // The same guard as in fetchContact(): the request may finish after the sheet has been closed.
  if (!self) co_return;
  // Cleared for success and failure alike; otherwise the last refresh() would leave the inputs
  // disabled and the button busy.
  sending_ = false;
  if (result) {
    // Nothing sets this back to false, so the sheet stays on the success page until it is closed.
    submitted_ = true;
  } else if (result.error().kind == PublicSupportErrorKind::rateLimited) {
    // A remaining wait of 3541 seconds gives 3600 / 60, shown as 60 in the reader's own numerals.
    const QString minutes = localizedInt(supportRetryMinutes(result.error().retryAfterSeconds), bengali);
    error_ = trEnBn(bengali, QStringLiteral("You've already sent a request. Please try again in ") + minutes + QStringLiteral(" min."),
                    QStringLiteral("আপনি ইতিমধ্যে একটি অনুরোধ পাঠিয়েছেন। ") + minutes + QStringLiteral(" মিনিট পরে আবার চেষ্টা করুন।"));
  } else {
    error_ = trEnBn(bengali, QStringLiteral("Couldn't send your message. Please try again, or call the number above."),
                    QStringLiteral("বার্তা পাঠানো যায়নি। আবার চেষ্টা করুন, অথবা উপরের নম্বরে কল করুন।"));
  }
  // After a failure this shows the error and unlocks the fields with their text still in them, so
  // the user can try again without retyping.
  refresh();
}

// Redraws the changing parts of the form from the stored state and is harmless to repeat. Code
// that changes kind_, sending_, submitted_ or error_ has to call it for the change to be seen.
void AuthHelpSheet::refresh() {
  pages_->setCurrentIndex(submitted_ ? 1 : 0);
  for (QPushButton *chip : reasons_) {
    const bool selected = chip->objectName() == QStringLiteral("support-reason-") + kind_;
    chip->setChecked(selected);
    chip->setProperty("variant", selected ? QStringLiteral("filled") : QStringLiteral("outlined"));
    chip->setIcon(selected ? themedIcon(QStringLiteral("check2"), ColorToken::accentFg, chip) : QIcon());
    // Qt does not reapply style sheet rules by itself when a dynamic property changes. Unpolishing
    // and polishing makes the chip pick up its new variant.
    chip->style()->unpolish(chip);
    chip->style()->polish(chip);
    chip->setEnabled(!sending_);
  }
  for (QWidget *input : {static_cast<QWidget *>(slug_), static_cast<QWidget *>(email_), static_cast<QWidget *>(phone_),
                         static_cast<QWidget *>(message_)}) {
    // Locked during a send, so the text on screen stays the text that was submitted.
    input->setEnabled(!sending_);
  }
  // This is the raw length, spaces included, the same measure the cap uses. Three spaces show as 3
  // although canSubmit() treats them as no message.
  const int length = int(message_->toPlainText().size());
  const bool bengali = isBengaliContext(this);
  counter_->setText(localizedInt(length, bengali) + QLatin1Char('/') + localizedInt(kMaxMessage, bengali));
  refreshTextColor(counter_);
  counter_->setProperty("warning", length >= kWarnFrom);
  errorBox_->setVisible(error_.has_value());
  errorBox_->setText(error_.value_or(QString()));
  if (error_) errorBox_->setAccessibleName(*error_);
  send_->setBusy(sending_);
  // canSubmit() is false during a send, so the second term keeps the button's action state on
  // while it is busy.
  send_->setHasAction(canSubmit() || sending_);
}

// The caller's container is held by reference and has to outlive the sheet; the two strings are
// copied into the builder. The route's bool result carries nothing and is discarded.
QCoro::Task<void> showAuthHelpSheet(ProviderContainer &container, QWidget *context, QString businessType, QString slug) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 600;
  options.scrollableContent = true;
  ModalContentBuilder<bool> build = [&container, businessType, slug](ModalRoute<bool> &route) -> QWidget * {
    // The sheet learns from the route whether it is a dialog, which decides the message box's
    // minimum height, and closes by dismissing that same route.
    return new AuthHelpSheet(container, businessType, slug, route.isDialog(), [&route] { route.dismiss(); }, route.context());
  };
  (void)co_await showAppModalSheet<bool>(context, build, options);
}

}  // namespace tavro
