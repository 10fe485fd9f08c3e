/*
 * A button that sends a customer a due reminder and shows in its tooltip when the last one went
 * out. On creation it reads the last time through loadLast; a click runs send, which disables the
 * button, waits for the server and reports the outcome in a snack bar. Both store their answer in
 * lastAt_ and call refresh, which draws the enabled state, the icon or spinner and the tooltip.
 * The free functions above the class turn times, results and errors into text in either language.
 */
#include "tavrolinde_mobile/src/screens/customers/send_reminder_button.h"
#include "tavrolinde_mobile/src/screens/customers/send_reminder_button_p.h"

#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/app_snack_bar.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>

#include <memory>

namespace tavro {

QString lastRemindedTooltip(std::optional<qint64> sentAt, bool bn) {
  // A time of 0 means the same as no time at all, so the tooltip does not show a date in 1970.
  if (!sentAt || *sentAt == 0) return trEnBn(bn, QStringLiteral("Never reminded"), QStringLiteral("কখনো মনে করানো হয়নি"));
  // The time comes as seconds since the epoch and is read as UTC; the formatter then receives the
  // locale for the chosen language.
  const QString when = formatDhakaSkeletons(QDateTime::fromSecsSinceEpoch(*sentAt, Qt::UTC),
                                            {QStringLiteral("yMMMd"), QStringLiteral("jm")},
                                            QLocale(bn ? QStringLiteral("bn_BD") : QStringLiteral("en_BD")));
  return trEnBn(bn, QStringLiteral("Last reminded: "), QStringLiteral("সর্বশেষ: ")) + when;
}

// Words an answer the server accepted, which need not mean that an SMS went out. The status is
// tested first, then logOnly, and what remains counts as sent. With 12 credits left a sent
// reminder ends in " · 12 credits left".
QString remindSuccessText(const RemindResult &result, const QString &customerName, bool bn) {
  QString credits;
  // Tests whether a number was given, not whether it is above zero, so 0 credits left is shown
  // too.
  if (result.remainingCredits) {
    credits = bn ? QStringLiteral(" · বাকি ক্রেডিট: %1").arg(*result.remainingCredits)
                 : QStringLiteral(" · %1 credits left").arg(*result.remainingCredits);
  }
  if (result.status == u"no_credit") {
    return trEnBn(bn, QStringLiteral("Out of SMS credits — reminder not sent."), QStringLiteral("SMS ক্রেডিট শেষ — মনে করিয়ে দেওয়া হয়নি।")) +
           credits;
  }
  if (result.status == u"failed") {
    return trEnBn(bn, QStringLiteral("Reminder failed to send."), QStringLiteral("মনে করিয়ে দেওয়া ব্যর্থ হয়েছে।"));
  }
  if (result.logOnly) {
    return trEnBn(bn, QStringLiteral("Logged — no SMS gateway configured."),
                  QStringLiteral("রেকর্ড হয়েছে — কোনো SMS গেটওয়ে সেট করা নেই।")) +
           credits;
  }
  return trEnBn(bn, QStringLiteral("Reminder sent · "), QStringLiteral("মনে করিয়ে দেওয়া হয়েছে · ")) + customerName + credits;
}

QString remindErrorText(const CustomerDueError &error, bool bn) {
  // Tested before the code, so being offline gets its own advice whatever else the error carries.
  if (error.kind() == CustomerDueErrorKind::offline) {
    return trEnBn(bn, QStringLiteral("You are offline. Sending a reminder needs a connection."),
                  QStringLiteral("আপনি অফলাইনে আছেন। মনে করিয়ে দিতে সংযোগ দরকার।"));
  }
  // An error without a code becomes an empty text, matches none of the cases below and ends in the
  // general message with the error's own words.
  const QString code = error.code().value_or(QString());
  if (code == u"no_due") return trEnBn(bn, QStringLiteral("This customer has no outstanding due."), QStringLiteral("এই গ্রাহকের কোনো বকেয়া নেই।"));
  if (code == u"recently_reminded") {
    return trEnBn(bn, QStringLiteral("A reminder was already sent in the last 72 hours."),
                  QStringLiteral("গত ৭২ ঘণ্টায় একবার মনে করিয়ে দেওয়া হয়েছে।"));
  }
  if (code == u"no_phone") {
    return trEnBn(bn, QStringLiteral("No phone number on file for this customer."), QStringLiteral("এই গ্রাহকের কোনো ফোন নম্বর নেই।"));
  }
  if (code == u"rate_limited") {
    return trEnBn(bn, QStringLiteral("Hourly due-reminder limit reached — try again later."),
                  QStringLiteral("প্রতি ঘণ্টার রিমাইন্ডার সীমা শেষ — পরে আবার চেষ্টা করুন।"));
  }
  // The request may have been carried out although its answer was unreadable, so the text asks the
  // user to check before sending a second reminder.
  if (code == u"unexpected_answer") {
    return trEnBn(bn, QStringLiteral("The server's answer could not be read — check the last reminder before sending again."),
                  QStringLiteral("সার্ভারের উত্তর পড়া যায়নি — আবার পাঠানোর আগে শেষ মনে করানোটি দেখে নিন।"));
  }
  return trEnBn(bn, QStringLiteral("Reminder failed: "), QStringLiteral("মনে করিয়ে দেওয়া ব্যর্থ: ")) + error.message();
}

SendReminderButton::SendReminderButton(ProviderContainer &container, QString customerId, QString customerName, QWidget *parent)
    : QPushButton(parent), container_(container), customerId_(std::move(customerId)), customerName_(std::move(customerName)) {
  setObjectName(QStringLiteral("customer-send-reminder"));
  bn_ = isBengaliContext(parent ? parent : this);
  setText(trEnBn(bn_, QStringLiteral("Remind"), QStringLiteral("মনে করান")));
  setProperty("variant", QStringLiteral("outlined"));
  setMinimumHeight(48);
  setCursor(Qt::PointingHandCursor);
  setAutoDefault(false);
  spinner_ = new ButtonSpinner(16, ColorToken::accent, this);
  spinner_->hide();
  const QPointer<SendReminderButton> self(this);
  connect(this, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->send(), QStringLiteral("customers.remind"));
  });
  refresh();
  // Runs beside the construction; the button can be used before the answer is in.
  fireAndForget(loadLast(), QStringLiteral("customers.last_reminded"));
  // The label is set here, while refresh renews the tooltip, whose text also depends on the
  // language.
  watchLocale(this, [this] {
    bn_ = isBengaliContext(this);
    setText(trEnBn(bn_, QStringLiteral("Remind"), QStringLiteral("মনে করান")));
    refresh();
  });
}

void SendReminderButton::refresh() {
  setEnabled(!sending_);
  // While the reminder goes the ring stands where the bell was, beside the word.
  ButtonSpinner::showInIconPlace(this, spinner_, sending_, themedIcon(QStringLiteral("bell"), ColorToken::fg, this));
  setToolTip(lastRemindedTooltip(lastAt_, bn_));
}

QCoro::Task<void> SendReminderButton::loadLast() {
  const QPointer<SendReminderButton> self(this);
  const std::optional<CustomerDueResult<std::optional<qint64>>> last = co_await readLastReminded(container_, customerId_);
  // Stops when the button is gone or there was no answer. A failed read is passed over without a
  // message, as it affects just the tooltip.
  if (!self || !last) co_return;
  if (last->isOk()) {
    lastAt_ = last->value();
    refresh();
  }
}

QCoro::Task<void> SendReminderButton::send() {
  if (sending_) co_return;
  const auto signInFirst = [this] {
    showAppSnackBarOn(this, trEnBn(bn_, QStringLiteral("Sign in to send a reminder."), QStringLiteral("মনে করিয়ে দিতে সাইন ইন করুন।")));
  };
  // Comes before sending_ is set, so a signed-out user sees the message and the button does not
  // flicker.
  if (!canAskDues(container_)) {
    signInFirst();
    co_return;
  }
  const QPointer<SendReminderButton> self(this);
  sending_ = true;
  refresh();
  // However the send ends, a throw included, the button is usable again.
  struct Done {
    QPointer<SendReminderButton> button;
    ~Done() {
      // On the normal path sending_ is already false when this runs, and it does nothing. It acts
      // when the wait ends in an exception, and it skips a button that has been destroyed.
      if (!button || !button->sending_) return;
      button->sending_ = false;
      button->refresh();
    }
  } done{self};
  const std::optional<CustomerDueResult<RemindResult>> sent = co_await sendDueReminder(container_, customerId_);
  if (!self) co_return;
  sending_ = false;
  // An empty result is answered like being signed out; refusals by the server come as an error and
  // are worded by remindErrorText.
  if (!sent) {
    refresh();
    signInFirst();
    co_return;
  }
  const CustomerDueResult<RemindResult> &answer = *sent;
  if (answer.isOk()) {
    // The answer brings the time of sending, so the tooltip is brought up to date without another
    // read.
    lastAt_ = answer.value().sentAt;
    refresh();
    showAppSnackBarOn(this, remindSuccessText(answer.value(), customerName_, bn_));
    co_return;
  }
  refresh();
  showAppSnackBarOn(this, remindErrorText(answer.error(), bn_));
}

}  // namespace tavro
