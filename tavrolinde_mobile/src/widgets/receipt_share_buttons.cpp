/*
 * Builds the two receipt buttons and runs what a press on them starts. Both presses look up a text
 * through resolveWithin(), ask the cashier for whatever is still needed, and then send: the e-mail
 * through the server, the chat through the URL launcher. The button may be destroyed during a
 * wait, so each press tests a QPointer after it and before using members again. The e-mail button
 * also shares the hourly quota held by emailQuotaProvider: it shows it, asks it before sending and
 * updates it from the server's answer.
 */
#include "tavrolinde_mobile/src/widgets/receipt_share_buttons.h"
#include "tavrolinde_mobile/src/widgets/receipt_share_buttons_p.h"

#include "tavrolinde_mobile/src/pos/receipt_text.h"
#include "tavrolinde_mobile/src/widgets/pos_common.h"
#include "tavrolinde_mobile/src/widgets/pos_dialog_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/client_providers.h"
#include "tavrolinde_mobile/src/state/sale_share.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/email_prompt.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timed_wait.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace receipt_share_detail {

constexpr std::chrono::seconds kLookupLimit{4};

QPushButton *shareButton(QWidget *parent, const QString &icon, const QString &text, const char *key, bool compact) {
  auto *button = new QPushButton(themedIcon(icon, compact ? ColorToken::accent : ColorToken::fg, parent), text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", compact ? QStringLiteral("text") : QStringLiteral("outlined"));
  // Qt makes push buttons inside a QDialog auto-default, and Enter could then press this one.
  button->setAutoDefault(false);
  if (!compact) {
    button->setMinimumHeight(48);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  return button;
}

// Folds a missing resolver, a late answer and a look-up that throws into one result, no text. The
// resolver is taken by value so that it lives in this coroutine's frame during the wait, even if
// the button that passed it is gone.
QCoro::Task<std::optional<QString>> resolveWithin(ProviderContainer &container, TextResolver resolver) {
  if (!resolver) co_return std::nullopt;
  TimerFactory *timers = container.read(timerFactoryProvider);
  // The outer optional tells whether an answer came, the inner one whether it had a text.
  std::optional<std::optional<QString>> answer;
  try {
    answer = co_await awaitWithin(resolver(), kLookupLimit, *timers);
  } catch (...) {
  }
  if (!answer) co_return std::nullopt;
  co_return *answer;
}

}  // namespace receipt_share_detail

using namespace receipt_share_detail;

EmailReceiptButton::EmailReceiptButton(ProviderContainer &container, TextResolver serverId,
                                       std::optional<QString> suggestedEmail, bool compact, QWidget *parent)
    : QWidget(parent), container_(container), serverId_(std::move(serverId)), suggestedEmail_(std::move(suggestedEmail)) {
  bn_ = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  button_ = shareButton(this, QString::fromLatin1(icons::email),
                        trEnBn(bn_, QStringLiteral("Email receipt"), QStringLiteral("ইমেইলে রসিদ")), "email-receipt-button",
                        compact);
  column->addWidget(button_);
  quota_ = new QLabel(this);
  quota_->setObjectName(QStringLiteral("email-receipt-quota"));
  QFont small = quota_->font();
  small.setPointSizeF(8.5);
  quota_->setFont(small);
  setTextTone(quota_, ColorToken::fgMuted);
  column->addWidget(quota_);
  connect(button_, &QPushButton::clicked, this, [this] { fireAndForget(onPressed(), QStringLiteral("pos.email_receipt")); });
  // Both callbacks ignore the value they are given, as refresh() reads both providers afresh.
  watch(this, container_, canProvider(QStringLiteral("sales.view")), [this](bool) { refresh(); });
  watch(this, container_, emailQuotaProvider, [this](const auto &) { refresh(); });
}

void EmailReceiptButton::refresh() {
  const bool allowed = container_.read(canProvider(QStringLiteral("sales.view")));
  // Hides the whole widget, quota line included, from a user without the permission.
  setVisible(allowed);
  const std::optional<EmailQuota> quota = container_.read(emailQuotaProvider);
  // The line shows only for a quota that is known and enabled; otherwise the button stands without
  // it.
  if (quota && quota->enabled) {
    quota_->setText(bn_ ? QStringLiteral("%1 / %2টি ইনভয়েস ইমেইল বাকি (এই ঘণ্টায়)").arg(quota->remaining).arg(quota->limit)
                        : QStringLiteral("%1 of %2 invoice emails left this hour").arg(quota->remaining).arg(quota->limit));
    quota_->show();
  } else {
    quota_->hide();
  }
}

QCoro::Task<void> EmailReceiptButton::onPressed() {
  if (!canShareSaleDocuments(container_)) co_return;
  // Asked before any wait, so a used-up quota ends the press without a look-up, a prompt or a
  // request.
  if (container_.notifier(emailQuotaProvider).refusesLocally()) {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Hourly invoice-email limit reached for this business — try again later."),
                               QStringLiteral("এই ব্যবসার জন্য প্রতি ঘণ্টার ইমেইল সীমা শেষ — পরে আবার চেষ্টা করুন।")));
    co_return;
  }
  QPointer<EmailReceiptButton> self(this);
  const std::optional<QString> serverId = co_await resolveWithin(container_, serverId_);
  if (!self) co_return;
  // Covers an unknown or empty id as well as a look-up that was late or threw, since
  // resolveWithin() gives none for those.
  if (!serverId || serverId->isEmpty()) {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Sale has not synced yet — try again in a moment."),
                               QStringLiteral("বিক্রয়টি এখনও সিঙ্ক হয়নি — একটু পরে চেষ্টা করুন।")));
    co_return;
  }
  const std::optional<QString> address = co_await promptForEmail(this, suggestedEmail_);
  // No address means the prompt gave none; the press then ends without a message.
  if (!self || !address) co_return;
  const std::optional<Result<std::monostate, AuthApiError>> answer = co_await emailSaleReceipt(container_, *serverId, *address);
  if (!self || !answer) co_return;
  const Result<std::monostate, AuthApiError> &sent = *answer;
  if (sent.isOk()) {
    container_.notifier(emailQuotaProvider).consume();
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Email sent"), QStringLiteral("ইমেইল পাঠানো হয়েছে")));
    co_return;
  }
  const AuthApiError &error = sent.error();
  // Kind and code must both match; other errors go straight to the message below. The retry delay
  // goes to the same notifier that refusesLocally() is asked of at the next press.
  if (error.kind() == AuthApiErrorKind::validation && error.code() == QStringLiteral("rate_limited")) {
    container_.notifier(emailQuotaProvider).rateLimited(rateLimitRetryAfterSeconds(error));
  }
  showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Could not send the email: "), QStringLiteral("ইমেইল পাঠানো যায়নি: ")) +
                          error.message());
}

WhatsAppReceiptButton::WhatsAppReceiptButton(ProviderContainer &container, WhatsAppReceiptInput input, bool compact,
                                             QWidget *parent)
    : QWidget(parent), container_(container), input_(std::move(input)) {
  // The language of the button and its messages; the receipt text follows input_.languageCode
  // instead, so the two can differ.
  bn_ = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  QPushButton *button =
      shareButton(this, QStringLiteral("chat-dots"),
                  trEnBn(bn_, QStringLiteral("WhatsApp receipt"), QStringLiteral("হোয়াটসঅ্যাপে রসিদ")), "whatsapp-receipt-button",
                  compact);
  column->addWidget(button);
  connect(button, &QPushButton::clicked, this, [this] { fireAndForget(onPressed(), QStringLiteral("pos.whatsapp_receipt")); });
}

QString WhatsAppReceiptButton::receiptText(const std::optional<QString> &link) const {
  ReceiptTextInput in;
  in.businessName = input_.shopName;
  in.cart = input_.cart;
  in.createdAt = input_.createdAt;
  in.liveInvoiceUrl = link;
  in.isPharmacy = input_.isPharmacy;
  in.khataAsOf = input_.khataAsOf;
  in.khataBalanceAfterMinor = input_.khataBalanceAfterMinor;
  in.languageCode = input_.languageCode;
  in.payments = input_.payments;
  in.saleNo = input_.saleNo;
  return buildReceiptText(in);
}

QCoro::Task<void> WhatsAppReceiptButton::onPressed() {
  QPointer<WhatsAppReceiptButton> self(this);
  // Unlike the server id for the e-mail, the link is optional: when none comes in time, the
  // message is built without it.
  const std::optional<QString> link = co_await resolveWithin(container_, input_.invoiceLink);
  if (!self) co_return;
  const QString message = receiptText(link);
  std::optional<QString> phone = input_.customerPhone;
  // A stored number is used without asking when it is valid; a missing or invalid one opens the
  // prompt, which hands back a number only after the same check.
  if (!phone || !isValidBdPhone(QStringView(*phone))) {
    phone = co_await promptForPhone(this);
    if (!self || !phone) co_return;
  }
  const std::optional<QString> url = buildWaMeUrl(QStringView(*phone), message);
  if (!url) co_return;
  // Stays false for a missing launcher, a launch that reports failure and an exception, so the one
  // message below serves all three.
  bool opened = false;
  try {
    const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider);
    // StrictMode takes the address as built; Qt's tolerant default would try to repair it, for
    // instance at a stray percent sign.
    opened = launcher && launcher->launch(QUrl(*url, QUrl::StrictMode));
  } catch (...) {
  }
  if (!opened && self) {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Could not open WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ খোলা যায়নি")));
  }
}

// Asks for the customer's mobile number; "Send" only while it is a valid Bangladeshi number.
class PhonePromptDialog final : public QWidget {
 public:
  PhonePromptDialog(std::function<void(std::optional<QString>)> onClose, QWidget *parent);
  bool isValid() const { return valid_; }

 private:
  // Gets the number as typed, or none on Cancel.
  std::function<void(std::optional<QString>)> onClose_;
  // The last result of the check; false matches the empty field and the disabled Send that the
  // dialog opens with.
  bool valid_ = false;
};

PhonePromptDialog::PhonePromptDialog(std::function<void(std::optional<QString>)> onClose, QWidget *parent)
    : QWidget(parent), onClose_(std::move(onClose)) {
  setObjectName(QStringLiteral("whatsapp-phone-dialog"));
  const bool bn = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(8);
  column->addWidget(posDialogHeader(this, QString(), ColorToken::fg,
                                    trEnBn(bn, QStringLiteral("Customer phone"), QStringLiteral("গ্রাহকের নম্বর"))));
  auto *field = new QLineEdit(this);
  field->setObjectName(QStringLiteral("whatsapp-phone-field"));
  field->setPlaceholderText(QStringLiteral("01XXXXXXXXX"));
  field->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  column->addWidget(field);
  QLabel *error = posDialogText(this, trEnBn(bn, QStringLiteral("Enter a valid Bangladeshi number"),
                                              QStringLiteral("সঠিক বাংলাদেশি নম্বর দিন")));
  error->setObjectName(QStringLiteral("whatsapp-phone-error"));
  setTextTone(error, ColorToken::danger);
  error->hide();
  column->addWidget(error);
  QHBoxLayout *actions = posDialogActions();
  QPushButton *cancel = posDialogButton(this, trEnBn(bn, QStringLiteral("Cancel"), QStringLiteral("বাতিল")),
                                        QStringLiteral("whatsapp-phone-cancel"), "text");
  QPushButton *send = posDialogButton(this, trEnBn(bn, QStringLiteral("Send"), QStringLiteral("পাঠান")),
                                      QStringLiteral("whatsapp-phone-send"), "filled");
  send->setEnabled(false);
  actions->addWidget(cancel);
  actions->addWidget(send);
  column->addLayout(actions);
  connect(field, &QLineEdit::textChanged, this, [this, field, error, send](const QString &text) {
    const bool valid = isValidBdPhone(QStringView(text));
    // Set before the early return, because the error can change while validity does not: clearing
    // a wrong number leaves valid false but must hide the line. An empty field is invalid without
    // being shown as an error.
    error->setVisible(!text.isEmpty() && !valid);
    if (valid == valid_) return;
    valid_ = valid;
    send->setEnabled(valid);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { onClose_(std::nullopt); });
  connect(send, &QPushButton::clicked, this, [this, field] {
    if (valid_) onClose_(field->text());
  });
  // Enter in the field does not pass through the Send button, so that button being disabled does
  // not stop it and validity is tested here.
  connect(field, &QLineEdit::returnPressed, this, [this, field] {
    if (valid_) onClose_(field->text());
  });
  // Puts the focus off to the next turn of the event loop, after the constructor has returned and
  // the dialog can be placed. With the field as context, the call is dropped if the field is
  // destroyed first.
  QTimer::singleShot(0, field, [field] { field->setFocus(Qt::OtherFocusReason); });
}

QCoro::Task<std::optional<QString>> promptForPhone(QWidget *context) {
  AppModalSheetOptions options;
  options.desktopMaxWidth = 400;
  return showAppModalSheet<QString>(
      context,
      [](ModalRoute<QString> &route) -> QWidget * {
        // The dialog's callback keeps a reference to the route, so the route must outlive any call
        // of it. finish() passes on the number, or none for Cancel, as the result the caller
        // awaits.
        return new PhonePromptDialog([&route](std::optional<QString> phone) { route.finish(std::move(phone)); },
                                     route.context());
      },
      options);
}

// Returns a plain QWidget, so callers need not know the button's class. The button keeps a
// reference to the container, which must therefore outlive it.
QWidget *makeEmailReceiptButton(ProviderContainer &container, TextResolver serverId, std::optional<QString> suggestedEmail,
                                bool compact, QWidget *parent) {
  return new EmailReceiptButton(container, std::move(serverId), std::move(suggestedEmail), compact, parent);
}

QWidget *makeWhatsAppReceiptButton(ProviderContainer &container, WhatsAppReceiptInput input, bool compact, QWidget *parent) {
  return new WhatsAppReceiptButton(container, std::move(input), compact, parent);
}

}  // namespace tavro
