/*
 * Offers three ways to send a customer a statement: WhatsApp, SMS and email. Each click goes
 * through guarded(), which allows one action at a time and keeps the buttons disabled until it
 * ends. SMS and email share sendChannel(), which asks the server to send; WhatsApp fetches a link,
 * composes the message here and opens it through the launcher. The actions are coroutines that can
 * outlive the widget, so they hold a QPointer and test it after each wait before touching a
 * member. Outcomes are told in a snack bar.
 */
#include "tavrolinde_mobile/src/widgets/send_statement_actions.h"

#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/client_providers.h"
#include "tavrolinde_mobile/src/state/customer_statement_send.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_mobile/src/widgets/email_prompt.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/icon_names.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace tavro {

namespace send_statement_detail {

// The locale is fixed, so amounts in the bilingual message do not depend on the language in force.
// `minor` counts minor units, hence the decimals.
QString taka(qint64 minor) {
  MoneyFormatOptions options;
  options.locale = QStringLiteral("en_BD");
  options.showDecimal = true;
  return Money(minor).format(options);
}

// A missing code is treated as an empty one and, like an unknown code, ends at the general
// sentence. A new server code therefore needs its own branch to be explained to the user.
QString refusalText(const std::optional<QString> &code, bool bn) {
  const QString c = code.value_or(QString());
  if (c == QLatin1String("no_phone"))
    return trEnBn(bn, QStringLiteral("Customer has no phone number."), QStringLiteral("এই গ্রাহকের কোনো ফোন নম্বর নেই।"));
  if (c == QLatin1String("no_email"))
    return trEnBn(bn, QStringLiteral("Customer has no email address."), QStringLiteral("এই গ্রাহকের কোনো ইমেইল নেই।"));
  if (c == QLatin1String("no_sms_credit"))
    return trEnBn(bn, QStringLiteral("Out of SMS credits — top up to send."), QStringLiteral("এসএমএস ক্রেডিট শেষ — টপ-আপ করে পাঠান।"));
  if (c == QLatin1String("email_not_configured"))
    return trEnBn(bn, QStringLiteral("Email sending is not configured yet."),
                  QStringLiteral("ইমেইল পাঠানোর ব্যবস্থা এখনও চালু হয়নি।"));
  if (c == QLatin1String("rate_limited"))
    return trEnBn(bn, QStringLiteral("Hourly invoice-email limit reached for this shop — try again later."),
                  QStringLiteral("এই দোকানের জন্য প্রতি ঘণ্টার ইমেইল সীমা শেষ — পরে আবার চেষ্টা করুন।"));
  return trEnBn(bn, QStringLiteral("Could not send. Try again."), QStringLiteral("পাঠানো যায়নি। আবার চেষ্টা করুন।"));
}

QPushButton *channelButton(QWidget *parent, const QString &icon, const QString &text, const char *key) {
  auto *button = new QPushButton(themedIcon(icon, ColorToken::fg, parent), text, parent);
  button->setObjectName(QString::fromLatin1(key));
  button->setProperty("variant", QStringLiteral("outlined"));
  button->setAutoDefault(false);
  return button;
}

}  // namespace send_statement_detail

// Holds the customer's data as given at construction, along with the state of the running action.
// The language and the provider values can change while it is shown; the customer's data cannot.
class SendStatementActions final : public QWidget {
 public:
  SendStatementActions(ProviderContainer &container, QString customerId, std::optional<qint64> dueMinor,
                       std::optional<QString> phone, std::optional<QString> email,
                       std::optional<qint64> paidMinor, QWidget *parent);

 private:
  void refreshView();
  void guarded(QCoro::Task<void> (SendStatementActions::*action)());
  QCoro::Task<void> sendSms();
  QCoro::Task<void> sendEmail();
  QCoro::Task<void> sendChannel(QString channel);
  QCoro::Task<void> sendWhatsApp();

  // Held by reference: the container must outlive the widget.
  ProviderContainer &container_;
  QString customerId_;
  // Used for the WhatsApp text only; without a value the due line is left out.
  std::optional<qint64> dueMinor_;
  std::optional<QString> phone_;
  // Not updated by the email prompt: an address typed there serves one send, and the next one asks
  // again.
  std::optional<QString> email_;
  // Goes into the WhatsApp text and along with the SMS or email request.
  std::optional<qint64> paidMinor_;
  bool bn_ = false;
  // True from the click until the action has ended, whether it succeeded or threw.
  bool busy_ = false;
  QWidget *buttons_;
  QPushButton *whatsApp_;
  QPushButton *sms_;
  QPushButton *mail_;
  QLabel *quota_;
};

using namespace send_statement_detail;

// The test is for a value, not for a nonzero one, so a due amount of 0 is still printed. With both
// amounts the message has four lines, with neither just the heading and the link. Each line
// carries both languages, since the reader's language is not known here.
QString statementWhatsAppMessage(std::optional<qint64> dueMinor, std::optional<qint64> paidMinor, const QString &link) {
  QStringList lines;
  if (paidMinor) lines.append(QStringLiteral("পেমেন্ট গৃহীত / Payment received: ") + taka(*paidMinor));
  if (dueMinor) lines.append(QStringLiteral("বর্তমান বাকি / Current due: ") + taka(*dueMinor));
  lines.append(QStringLiteral("লাইভ বিবরণী / Live statement:"));
  lines.append(link);
  return lines.join(QLatin1Char('\n'));
}

SendStatementActions::SendStatementActions(ProviderContainer &container, QString customerId, std::optional<qint64> dueMinor,
                                           std::optional<QString> phone, std::optional<QString> email,
                                           std::optional<qint64> paidMinor, QWidget *parent)
    : QWidget(parent),
      container_(container),
      customerId_(std::move(customerId)),
      dueMinor_(dueMinor),
      phone_(std::move(phone)),
      email_(std::move(email)),
      paidMinor_(paidMinor) {
  setObjectName(QStringLiteral("send-statement-actions"));
  bn_ = isBengaliContext(parent);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  buttons_ = new QWidget(this);
  auto *row = new QHBoxLayout(buttons_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  whatsApp_ = channelButton(buttons_, QStringLiteral("chat-dots"),
                            trEnBn(bn_, QStringLiteral("WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ")), "send-statement-whatsapp");
  sms_ = channelButton(buttons_, QStringLiteral("send"), trEnBn(bn_, QStringLiteral("SMS"), QStringLiteral("এসএমএস")),
                       "send-statement-sms");
  mail_ = channelButton(buttons_, QString::fromLatin1(icons::email),
                        trEnBn(bn_, QStringLiteral("Email"), QStringLiteral("ইমেইল")), "send-statement-email");
  row->addWidget(whatsApp_);
  row->addWidget(sms_);
  row->addWidget(mail_);
  row->addStretch(1);
  column->addWidget(buttons_);
  quota_ = plainTextLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, this);
  quota_->setObjectName(QStringLiteral("send-statement-quota"));
  column->addWidget(quota_);
  connect(whatsApp_, &QPushButton::clicked, this, [this] { guarded(&SendStatementActions::sendWhatsApp); });
  connect(sms_, &QPushButton::clicked, this, [this] { guarded(&SendStatementActions::sendSms); });
  connect(mail_, &QPushButton::clicked, this, [this] { guarded(&SendStatementActions::sendEmail); });
  // Both watches end in refreshView(), which reads the two providers itself, so it does not matter
  // which one changes first.
  watch(this, container_, customerStatementSendableProvider, [this](const auto &) { refreshView(); });
  watch(this, container_, emailQuotaProvider, [this](const auto &) { refreshView(); });
  // The button captions are set here because refreshView() renews only the quota text, which
  // depends on the language as well.
  watchLocale(this, [this] {
    bn_ = isBengaliContext(this);
    whatsApp_->setText(trEnBn(bn_, QStringLiteral("WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ")));
    sms_->setText(trEnBn(bn_, QStringLiteral("SMS"), QStringLiteral("এসএমএস")));
    mail_->setText(trEnBn(bn_, QStringLiteral("Email"), QStringLiteral("ইমেইল")));
    refreshView();
  });
}

// Brings visibility, enabled state and quota line in step with the providers and busy_. It can be
// called at any time and in any order.
void SendStatementActions::refreshView() {
  const bool signedIn = container_.read(customerStatementSendableProvider);
  buttons_->setVisible(signedIn);
  for (QPushButton *button : {whatsApp_, sms_, mail_}) button->setEnabled(!busy_);
  const std::optional<EmailQuota> quota = container_.read(emailQuotaProvider);
  // The quota line needs a sendable state, a known quota and a quota that is enabled. With 3
  // remaining of 20 it reads "3 of 20 invoice emails left this hour".
  const bool showQuota = signedIn && quota && quota->enabled;
  if (showQuota) {
    quota_->setText(bn_ ? QStringLiteral("%1 / %2টি ইনভয়েস ইমেইল বাকি (এই ঘণ্টায়)").arg(quota->remaining).arg(quota->limit)
                        : QStringLiteral("%1 of %2 invoice emails left this hour").arg(quota->remaining).arg(quota->limit));
  }
  quota_->setVisible(showQuota);
}

// Runs one action and restores the buttons afterwards. busy_ is set before the action is started,
// because a QCoro task begins at once and runs to its first wait while the call below is still
// being put together. A second click during that time returns at the first line.
void SendStatementActions::guarded(QCoro::Task<void> (SendStatementActions::*action)()) {
  if (busy_) return;
  busy_ = true;
  refreshView();
  QPointer<SendStatementActions> self(this);
  // The lambda captures nothing and takes what it needs as parameters: those are kept in the
  // coroutine frame, while captures would vanish with the temporary lambda.
  fireAndForget(
      [](QPointer<SendStatementActions> self, QCoro::Task<void> run) -> QCoro::Task<void> {
        try {
          co_await std::move(run);
        } catch (...) {
          // The widget may have been destroyed during the wait; there is then no state left to
          // restore.
          if (self) {
            self->busy_ = false;
            self->refreshView();
          }
          // Passed on after the buttons are usable again, so that fireAndForget still gets the
          // failure under the name given below.
          throw;
        }
        if (self) {
          self->busy_ = false;
          self->refreshView();
        }
      }(self, (this->*action)()),
      QStringLiteral("customers.send_statement"));
}

QCoro::Task<void> SendStatementActions::sendSms() { return sendChannel(QStringLiteral("sms")); }
QCoro::Task<void> SendStatementActions::sendEmail() { return sendChannel(QStringLiteral("email")); }

// The channel is taken by value because it is still needed after the waits. Every early return
// leaves through guarded(), which frees the buttons.
QCoro::Task<void> SendStatementActions::sendChannel(QString channel) {
  // Read again at the time of sending: the state may have changed since the buttons were last
  // shown.
  if (!container_.read(customerStatementSendableProvider)) co_return;
  QPointer<SendStatementActions> self(this);
  const bool email = channel == QLatin1String("email");
  std::optional<QString> address;
  if (email) {
    // Checked before the prompt, so that nobody types an address for an email that would be
    // refused anyway.
    if (container_.notifier(emailQuotaProvider).refusesLocally()) {
      showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Hourly invoice-email limit reached — try again later."),
                                 QStringLiteral("প্রতি ঘণ্টার ইমেইল সীমা শেষ — পরে আবার চেষ্টা করুন।")));
      co_return;
    }
    // An address of blanks counts as none. When the customer has one, `address` stays empty and
    // the request names no address of its own.
    if (!email_ || email_->trimmed().isEmpty()) {
      address = co_await promptForEmail(this);
      // `self` comes first, as the widget may have gone while the prompt was open. A prompt closed
      // without an address sends nothing and shows no notice.
      if (!self || !address) co_return;
    }
  }
  const Result<bool, AuthApiError> answer = co_await sendCustomerStatement(container_, customerId_, channel, address, paidMinor_);
  if (!self) co_return;
  if (answer.isOk()) {
    // A true value means that the message was only logged, for want of an SMS gateway; false means
    // that it was sent.
    showAppSnackBarOn(this, answer.value() ? trEnBn(bn_, QStringLiteral("Logged (no SMS gateway configured)."),
                                         QStringLiteral("লগ হয়েছে (এসএমএস গেটওয়ে নেই)।"))
                                : trEnBn(bn_, QStringLiteral("Sent."), QStringLiteral("পাঠানো হয়েছে।")));
    co_return;
  }
  const AuthApiError &error = answer.error();
  // Only a validation error passes its code on. Any other kind, such as a failed connection, gives
  // the general "Could not send" sentence.
  const std::optional<QString> code =
      error.kind() == AuthApiErrorKind::validation ? error.code() : std::optional<QString>();
  showAppSnackBarOn(this, refusalText(code, bn_));
}

// The amounts come from the widget and only the link is fetched, anew for each press. Without a
// link nothing is opened, since the message would have nothing to point to.
QCoro::Task<void> SendStatementActions::sendWhatsApp() {
  QPointer<SendStatementActions> self(this);
  const std::optional<QString> link = co_await customerStatementLink(container_, customerId_);
  if (!self) co_return;
  if (!link) {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Could not fetch the link — check the connection."),
                               QStringLiteral("লিংক আনা যায়নি — সংযোগ চেক করুন।")));
    co_return;
  }
  const QString message = statementWhatsAppMessage(dueMinor_, paidMinor_, *link);
  const QString phone = phone_.value_or(QString());
  // When no link can be built for the phone, an absent one being passed as empty text, the
  // fallback carries the message without a number. The message is percent-encoded because it holds
  // line breaks, spaces and Bengali text.
  const QString url = buildWaMeUrl(QStringView(phone), message)
                          .value_or(QString::fromLatin1(kWhatsAppChatLinkBase) + QStringLiteral("?text=") +
                                    encodeUriComponent(message));
  bool opened = false;
  try {
    const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider);
    // A null launcher, a launch that returns false and an exception all leave `opened` false and
    // lead to the same notice. Strict mode keeps QUrl from repairing the address, which is already
    // encoded.
    opened = launcher && launcher->launch(QUrl(url, QUrl::StrictMode));
  } catch (...) {
  }
  if (!opened && self) showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Could not open WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ খোলা যায়নি")));
}

// The class is local to this source, so callers get a plain QWidget. It belongs to `parent`; with
// a null parent the caller has to delete it.
QWidget *makeSendStatementActions(ProviderContainer &container, QString customerId, std::optional<qint64> dueMinor,
                                  std::optional<QString> phone, std::optional<QString> email,
                                  std::optional<qint64> paidMinor, QWidget *parent) {
  return new SendStatementActions(container, std::move(customerId), dueMinor, std::move(phone), std::move(email), paidMinor,
                                  parent);
}

}  // namespace tavro
