/*
 * Builds a row of buttons that share a private link to one supplier document by WhatsApp, SMS or
 * email, or copy it. WhatsApp and copy fetch the link and use it on the device, while SMS and
 * email ask the server to send it. Each click goes through guarded(), which lets one action run at
 * a time and sets busy_. refresh() works out from busy_, the contact details, the share and the
 * email quota what is visible and enabled, and tell() writes the texts that depend on the language
 * alone. Code after a wait first checks that the row still exists.
 */
#include "tavrolinde_mobile/src/screens/purchasing/send_supplier_doc_actions_p.h"

#include "tavrolinde_mobile/src/net/auth_api_error.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/client_providers.h"
#include "tavrolinde_mobile/src/util/whatsapp.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/json_read.h"
#include "tavrolinde_shared/src/utils/text.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tavro {

namespace send_supplier_doc_detail {

QLabel *caption(const QString &text, const QString &key, QWidget *parent) {
  // A copy of the kit's style, so the smaller size stays with this label and the shared theme is
  // unchanged.
  TextStyle style = kitTextTheme().bodySmall;
  style.size = 11;
  return paperLabel(text, style, ColorToken::fgMuted, key, parent);
}

QPushButton *sendButton(const QString &icon, const QString &text, const QString &key, const char *variant, QWidget *parent) {
  auto *button = new QPushButton(themedIcon(icon, ColorToken::fg, parent), text, parent);
  button->setObjectName(key);
  button->setProperty("variant", QString::fromLatin1(variant));
  // In a dialog, an auto-default button can be pressed by Enter; turning this off keeps Enter from
  // sending a document by accident.
  button->setAutoDefault(false);
  return button;
}

// A value of spaces alone counts as missing, the same as no value at all.
bool hasText(const std::optional<QString> &value) { return value && !trimText(*value).isEmpty(); }

}  // namespace send_supplier_doc_detail

namespace ssdd = send_supplier_doc_detail;

// The texts are given by position in English and Bengali pairs: the first line of the WhatsApp
// message, the caption above the buttons, and the answer to a send refused as too soon. A swapped
// pair would still compile and show the wrong text.
SupplierDocCopy supplierStatementCopy() {
  return SupplierDocCopy{QStringLiteral("Account statement"), QStringLiteral("হিসাব বিবরণী"),
                         QStringLiteral("Sends a private link to the live statement — never the figures."),
                         QStringLiteral("লাইভ বিবরণীর একটি ব্যক্তিগত লিংক পাঠানো হয় — সংখ্যা নয়।"),
                         QStringLiteral("A statement was just sent to this supplier. Wait a moment."),
                         QStringLiteral("এইমাত্র এই সরবরাহকারীকে বিবরণী পাঠানো হয়েছে। একটু পরে চেষ্টা করুন।")};
}

SupplierDocCopy supplierVoucherCopy() {
  return SupplierDocCopy{QStringLiteral("Payment voucher"), QStringLiteral("পেমেন্ট ভাউচার"),
                         QStringLiteral("Sends a private link to this voucher only — never the account ledger."),
                         QStringLiteral("শুধু এই ভাউচারের একটি ব্যক্তিগত লিংক পাঠানো হয় — হিসাবের খতিয়ান নয়।"),
                         QStringLiteral("This voucher was just sent. Wait a moment."), QStringLiteral("এই ভাউচারটি এইমাত্র পাঠানো হয়েছে। একটু পরে চেষ্টা করুন।")};
}

// The link comes last on a line of its own. A lead with two extra lines and a link gives four
// lines; with no extra lines, the link follows the lead directly.
QString supplierDocWhatsAppMessage(const QString &lead, const QStringList &extraLines, const QString &link) {
  QStringList lines{lead};
  lines.append(extraLines);
  lines.append(link);
  return lines.join(QLatin1Char('\n'));
}

// Where buildWaMeUrl() yields no address for the number, the message goes into one without a
// number. That is why the WhatsApp button doesn't require a phone. The message is percent-encoded,
// so its line breaks and the link's own "&" or "?" stay part of the text.
QString supplierDocWhatsAppUrl(const std::optional<QString> &phone, const QString &message) {
  const QString number = phone.value_or(QString());
  return buildWaMeUrl(QStringView(number), message)
      .value_or(QString::fromLatin1(kWhatsAppChatLinkBase) + QStringLiteral("?text=") + encodeUriComponent(message));
}

// Turns a refusal code into words. Codes are compared exactly, and a missing or unknown one falls
// through to the general "Could not send". Only the cooldown text differs between documents, so it
// comes from copy.
QString supplierDocRefusalText(const std::optional<QString> &code, const SupplierDocCopy &copy, bool bn) {
  const QString c = code.value_or(QString());
  if (c == QLatin1String("no_phone")) return trEnBn(bn, QStringLiteral("This supplier has no phone number on file."), QStringLiteral("এই সরবরাহকারীর ফোন নম্বর নেই।"));
  if (c == QLatin1String("no_email")) return trEnBn(bn, QStringLiteral("This supplier has no email address on file."), QStringLiteral("এই সরবরাহকারীর ইমেইল নেই।"));
  if (c == QLatin1String("no_sms_credit")) return trEnBn(bn, QStringLiteral("Out of SMS credits — top up to send."), QStringLiteral("এসএমএস ক্রেডিট শেষ — টপ-আপ করে পাঠান।"));
  if (c == QLatin1String("sms_platform_budget")) {
    return trEnBn(bn, QStringLiteral("SMS is paused platform-wide today. Copy the link and share it by hand."),
                  QStringLiteral("আজ প্ল্যাটফর্ম জুড়ে এসএমএস বন্ধ। লিংক কপি করে নিজে পাঠান।"));
  }
  if (c == QLatin1String("email_not_configured")) {
    return trEnBn(bn, QStringLiteral("Email sending is not configured yet."), QStringLiteral("ইমেইল পাঠানোর ব্যবস্থা এখনও চালু হয়নি।"));
  }
  if (c == QLatin1String("send_cooldown")) return trEnBn(bn, copy.cooldownEn, copy.cooldownBn);
  if (c == QLatin1String("rate_limited")) {
    return trEnBn(bn, QStringLiteral("Send limit reached for now — try again later."), QStringLiteral("আপাতত পাঠানোর সীমা শেষ — পরে আবার চেষ্টা করুন।"));
  }
  return trEnBn(bn, QStringLiteral("Could not send. Try again."), QStringLiteral("পাঠানো যায়নি। আবার চেষ্টা করুন।"));
}

// The arguments are moved into members, so the body must use keyPrefix_ and the other members, not
// the emptied parameters. The labels and buttons are made without text, which tell() then fills
// in, and the last refresh() sets the first visible state.
SendSupplierDocActions::SendSupplierDocActions(ProviderContainer &container, const ProviderFamily<std::shared_ptr<SupplierDocShare>, QString> &share,
                                               QString documentId, SupplierDocCopy copy, QString keyPrefix, std::optional<QString> phone,
                                               std::optional<QString> email, QStringList extraLines, QWidget *parent)
    : QWidget(parent),
      container_(container),
      shareFamily_(share),
      documentId_(std::move(documentId)),
      copy_(std::move(copy)),
      keyPrefix_(std::move(keyPrefix)),
      phone_(std::move(phone)),
      email_(std::move(email)),
      extraLines_(std::move(extraLines)) {
  // Every child's object name starts with this prefix, so different prefixes keep two such rows on
  // one page apart.
  setObjectName(keyPrefix_);
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Everything visible sits in this inner widget, so refresh() can hide it while the row itself
  // stays and can show it again once a share is offered.
  content_ = new QWidget(this);
  outer->addWidget(content_);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  caption_ = ssdd::caption({}, keyPrefix_ + QStringLiteral("-caption"), content_);
  column->addWidget(caption_);
  // Two buttons a row: the row wraps rather than cut a Bengali label on a narrow page.
  auto *grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);
  whatsApp_ = ssdd::sendButton(QStringLiteral("chat-dots"), {}, keyPrefix_ + QStringLiteral("-whatsapp"), "outlined", content_);
  sms_ = ssdd::sendButton(QStringLiteral("chat-dots"), {}, keyPrefix_ + QStringLiteral("-sms"), "outlined", content_);
  mail_ = ssdd::sendButton(QStringLiteral("envelope"), {}, keyPrefix_ + QStringLiteral("-email"), "outlined", content_);
  copyButton_ = ssdd::sendButton(QStringLiteral("clipboard"), {}, keyPrefix_ + QStringLiteral("-copy"), "text", content_);
  grid->addWidget(whatsApp_, 0, 0);
  grid->addWidget(sms_, 0, 1);
  grid->addWidget(mail_, 1, 0);
  grid->addWidget(copyButton_, 1, 1);
  column->addLayout(grid);
  noPhone_ = ssdd::caption({}, keyPrefix_ + QStringLiteral("-no-phone"), content_);
  noEmail_ = ssdd::caption({}, keyPrefix_ + QStringLiteral("-no-email"), content_);
  quota_ = ssdd::caption({}, keyPrefix_ + QStringLiteral("-quota"), content_);
  for (QLabel *line : {noPhone_, noEmail_, quota_}) {
    column->addSpacing(4);
    column->addWidget(line);
  }
  tell();
  // A send under way goes on through a switch; its outcome is told in the language in force when it ends.
  watchPaperLanguage(this, bn_, [this] {
    tell();
    // tell() leaves the quota line alone, so it has to be written again here in the new language.
    refresh();
  });
  connect(whatsApp_, &QPushButton::clicked, this, [this] { sendWhatsApp(); });
  connect(sms_, &QPushButton::clicked, this, [this] { sendSms(); });
  connect(mail_, &QPushButton::clicked, this, [this] { sendEmail(); });
  connect(copyButton_, &QPushButton::clicked, this, [this] { copyLink(); });
  const QPointer<SendSupplierDocActions> self(this);
  // Neither watch uses the value it is given; refresh() reads share and quota afresh, so it
  // doesn't matter which of them changed first.
  watch(this, container_, shareFamily_(documentId_), [self](const auto &) {
    if (self) self->refresh();
  });
  watch(this, container_, emailQuotaProvider, [self](const auto &) {
    if (self) self->refresh();
  });
  refresh();
}

// Safe to repeat at any time, as it changes texts only and no visibility. The quota line is
// missing here because its numbers come from the provider.
void SendSupplierDocActions::tell() {
  const bool bn = bn_;
  caption_->setText(trEnBn(bn, copy_.captionEn, copy_.captionBn));
  whatsApp_->setText(trEnBn(bn, QStringLiteral("WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ")));
  sms_->setText(trEnBn(bn, QStringLiteral("SMS"), QStringLiteral("এসএমএস")));
  mail_->setText(trEnBn(bn, QStringLiteral("Email"), QStringLiteral("ইমেইল")));
  copyButton_->setText(trEnBn(bn, QStringLiteral("Copy link"), QStringLiteral("লিংক কপি")));
  noPhone_->setText(trEnBn(bn, QStringLiteral("No phone number on file — add one to send an SMS."), QStringLiteral("ফোন নম্বর নেই — এসএমএস পাঠাতে যোগ করুন।")));
  noEmail_->setText(trEnBn(bn, QStringLiteral("No email address on file — add one to send an email."), QStringLiteral("ইমেইল নেই — ইমেইল পাঠাতে যোগ করুন।")));
}

// Read anew at each use and not stored, so the row follows a share that appears or goes away. Null
// means the document can't be shared now, and the row's content is hidden.
std::shared_ptr<SupplierDocShare> SendSupplierDocActions::share() const { return container_.read(shareFamily_(documentId_)); }

// Sets the whole visible state from scratch, so it can be called after any change: a new share or
// quota, a language switch, or an action that starts or ends.
void SendSupplierDocActions::refresh() {
  const bool offered = share() != nullptr;
  content_->setVisible(offered);
  const bool hasPhone = ssdd::hasText(phone_);
  const bool hasEmail = ssdd::hasText(email_);
  const std::optional<EmailQuota> quota = container_.read(emailQuotaProvider);
  // Only while the refusal holds: once it has passed the button offers the send again and the quota is read.
  const bool exhausted = container_.notifier(emailQuotaProvider).refusesLocally();
  // WhatsApp and copy need only that nothing is running. SMS also needs a phone number, and email
  // needs an address and a quota that isn't refusing.
  whatsApp_->setEnabled(!busy_);
  sms_->setEnabled(!busy_ && hasPhone);
  mail_->setEnabled(!busy_ && hasEmail && !exhausted);
  copyButton_->setEnabled(!busy_);
  // The hints depend only on the contact details, not on busy_, so they don't flicker while
  // something is being sent. An address of spaces alone disables the email button and shows its
  // hint.
  noPhone_->setVisible(!hasPhone);
  noEmail_->setVisible(!hasEmail);
  // No line is shown while the quota is unknown or not enabled, so the text is written only when
  // there are real numbers for it.
  const bool showQuota = quota && quota->enabled;
  if (showQuota) {
    // With 3 remaining of a limit of 20 this reads "3 of 20 invoice emails left this hour". The
    // first arg() fills %1 and the second %2, so the order of the calls matters.
    quota_->setText(bn_ ? QStringLiteral("%1 / %2টি ইনভয়েস ইমেইল বাকি (এই ঘণ্টায়)").arg(quota->remaining).arg(quota->limit)
                        : QStringLiteral("%1 of %2 invoice emails left this hour").arg(quota->remaining).arg(quota->limit));
  }
  quota_->setVisible(showQuota);
}

// Runs one action at a time: a click during another action is dropped, not queued. busy_ is set
// and the buttons are disabled before the action is started, since a QCoro task runs at once up to
// its first wait.
void SendSupplierDocActions::guarded(QCoro::Task<void> (SendSupplierDocActions::*action)()) {
  if (busy_) return;
  busy_ = true;
  refresh();
  QPointer<SendSupplierDocActions> self(this);
  // The lambda captures nothing and takes the pointer and the task as parameters. The coroutine
  // keeps its parameters for as long as it runs, while the lambda object itself is gone once this
  // statement ends.
  fireAndForget(
      [](QPointer<SendSupplierDocActions> self, QCoro::Task<void> run) -> QCoro::Task<void> {
        // Reset however the action ends; an unexpected failure still reaches the crash log.
        struct Reset {
          QPointer<SendSupplierDocActions> row;
          ~Reset() {
            // The row may have been destroyed during the wait, and then there is nothing to reset.
            if (!row) return;
            row->busy_ = false;
            // Enables the buttons again, with any change of quota made by the action already
            // counted.
            row->refresh();
          }
        } reset{self};
        // The reset object is made before this wait, so it also runs when the action throws, as
        // the coroutine unwinds.
        co_await std::move(run);
      }(self, (this->*action)()),
      QStringLiteral("supplier.send_document"));
}

// All four entry points share the one guard, so copying the link also holds back a send until it
// is done, and the other way round.
void SendSupplierDocActions::copyLink() { guarded(&SendSupplierDocActions::runCopy); }
void SendSupplierDocActions::sendWhatsApp() { guarded(&SendSupplierDocActions::runWhatsApp); }
void SendSupplierDocActions::sendSms() { guarded(&SendSupplierDocActions::runSms); }
void SendSupplierDocActions::sendEmail() { guarded(&SendSupplierDocActions::runEmail); }
// Not coroutines themselves: they hand on the task of runSend() and give it the form without
// arguments that guarded() takes.
QCoro::Task<void> SendSupplierDocActions::runSms() { return runSend(QStringLiteral("sms")); }
QCoro::Task<void> SendSupplierDocActions::runEmail() { return runSend(QStringLiteral("email")); }

QCoro::Task<void> SendSupplierDocActions::runCopy() {
  // Holding the share in a local pointer keeps it alive through the wait, even if the provider
  // replaces it meanwhile.
  const std::shared_ptr<SupplierDocShare> offered = share();
  QPointer<SendSupplierDocActions> self(this);
  std::optional<QString> link;
  if (offered) link = co_await offered->link();
  if (!self) co_return;
  // A missing share and a failed fetch both leave link empty and get the same message; the
  // clipboard isn't touched then.
  if (!link) {
    showGrnSnack(this, trEnBn(bn_, QStringLiteral("Could not fetch the link — check the connection."), QStringLiteral("লিংক আনা যায়নি — সংযোগ চেক করুন।")));
    co_return;
  }
  QGuiApplication::clipboard()->setText(*link);
  showGrnSnack(this, trEnBn(bn_, QStringLiteral("Link copied."), QStringLiteral("লিংক কপি হয়েছে।")));
}

QCoro::Task<void> SendSupplierDocActions::runWhatsApp() {
  // Taken before the wait, so the message to the supplier is in the language in force at the
  // click, while the notes to the user below use bn_ as it is afterwards.
  const QString lead = trEnBn(bn_, copy_.leadEn, copy_.leadBn);
  const std::shared_ptr<SupplierDocShare> offered = share();
  QPointer<SendSupplierDocActions> self(this);
  std::optional<QString> link;
  if (offered) link = co_await offered->link();
  if (!self) co_return;
  if (!link) {
    showGrnSnack(this, trEnBn(bn_, QStringLiteral("Could not fetch the link — check the connection."), QStringLiteral("লিংক আনা যায়নি — সংযোগ চেক করুন।")));
    co_return;
  }
  // The link from the server only goes into the message; the address opened is always our own https one.
  const QString url = supplierDocWhatsAppUrl(phone_, supplierDocWhatsAppMessage(lead, extraLines_, *link));
  // Stays false when there is no launcher, when it reports failure and when it throws, so all
  // three lead to one message. Success shows nothing, as WhatsApp itself comes up.
  bool opened = false;
  try {
    const std::shared_ptr<UrlLauncher> launcher = container_.read(urlLauncherProvider);
    // Strict mode makes a malformed address invalid instead of letting QUrl try to repair it.
    opened = launcher && launcher->launch(QUrl(url, QUrl::StrictMode));
  } catch (...) {
  }
  if (!opened) showGrnSnack(this, trEnBn(bn_, QStringLiteral("Could not open WhatsApp"), QStringLiteral("হোয়াটসঅ্যাপ খোলা যায়নি")));
}

// Sends through the server by "sms" or "email". The channel is taken by value because the
// coroutine needs it after the caller's temporary string is gone.
QCoro::Task<void> SendSupplierDocActions::runSend(QString channel) {
  const std::shared_ptr<SupplierDocShare> offered = share();
  // Ends silently, since the buttons are hidden when no share is offered.
  if (!offered) co_return;
  const bool email = channel == QLatin1String("email");
  if (email) {
    // Asked again at the moment of sending, because refresh() judged it only when it last ran. A
    // refusal here saves the request to the server.
    if (container_.notifier(emailQuotaProvider).refusesLocally()) {
      showGrnSnack(this, trEnBn(bn_, QStringLiteral("Hourly invoice-email limit reached — try again later."), QStringLiteral("প্রতি ঘণ্টার ইমেইল সীমা শেষ — পরে আবার চেষ্টা করুন।")));
      co_return;
    }
  }
  QPointer<SendSupplierDocActions> self(this);
  const ApiResult answer = co_await offered->send(channel);
  // Comes before the answer is looked at, since both outcomes use members of the row.
  if (!self) co_return;
  if (answer.isOk()) {
    // Takes one from the local count after an accepted email; an SMS or a refused send leaves it
    // as it was.
    if (email) container_.notifier(emailQuotaProvider).consume();
    // An answer without this field counts as a real send.
    const bool logOnly = readBool(answer.value(), "log_only").value_or(false);
    QString text;
    if (logOnly) {
      text = trEnBn(bn_, QStringLiteral("Logged (no SMS gateway configured)."), QStringLiteral("লগ হয়েছে (এসএমএস গেটওয়ে নেই)।"));
    } else if (!email) {
      // An accepted SMS has only reached the gateway, so the text promises no delivery, unlike the
      // plain "Sent." for email.
      text = trEnBn(bn_, QStringLiteral("Handed to the SMS gateway — delivery is not confirmed."), QStringLiteral("এসএমএস গেটওয়েতে জমা হয়েছে — ডেলিভারি নিশ্চিত নয়।"));
    } else {
      text = trEnBn(bn_, QStringLiteral("Sent."), QStringLiteral("পাঠানো হয়েছে।"));
    }
    showGrnSnack(this, text);
    co_return;
  }
  const AuthApiError &error = answer.error();
  // Only a validation error passes its code on. For other kinds, such as a failed connection, the
  // code stays empty and the user sees the general "Could not send".
  const std::optional<QString> code = error.kind() == AuthApiErrorKind::validation ? error.code() : std::optional<QString>();
  if (email && code == QStringLiteral("rate_limited")) {
    // Gives the server's waiting time to the shared quota before the message is shown, so the
    // button can follow it. An SMS with the same code leaves the email quota alone and only shows
    // the text.
    container_.notifier(emailQuotaProvider).rateLimited(rateLimitRetryAfterSeconds(error));
  }
  showGrnSnack(this, supplierDocRefusalText(code, copy_, bn_));
}

}  // namespace tavro
