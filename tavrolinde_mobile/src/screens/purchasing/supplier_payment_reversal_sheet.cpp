/*
 * Shows the reversal sheet and runs its two requests: reading the payment, then sending the
 * reversal. The panel keeps everything it knows in a few members (the payment read, the last load
 * error, the last submit error, and the loading and submitting flags), and refresh() draws the
 * whole content again from them after a change. load() has to deliver a payment before reverse()
 * does anything. reverse() asks for the PIN and reason, sends the request and hands the finished
 * text to the callback. That callback closes the modal route, and the function that opened the
 * sheet then shows the text on the window beneath.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_reversal_sheet_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_ledger_sections.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/supplier_payments.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/theme_builder.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"

#include <QLabel>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace tavro {

// An error without a code is compared as an empty string, matches no branch and falls through to
// the general text. The errors reverse() makes itself, such as "reason_too_short", take that same
// path.
QString supplierReversalErrorText(const PurchasingError &error, bool bn) {
  const QString code = error.code().value_or(QString());
  if (code == QLatin1String("already_reversed")) {
    return trEnBn(bn, QStringLiteral("This payment was already reversed — probably from another device. Nothing new was recorded."),
                  QStringLiteral("এই পেমেন্ট ইতিমধ্যে ফেরত নেওয়া হয়েছে — সম্ভবত অন্য কোনো ডিভাইস থেকে। নতুন কিছু যোগ হয়নি।"));
  }
  if (code == QLatin1String("cannot_reverse_reversal")) {
    return trEnBn(bn, QStringLiteral("This row is itself a reversal. To undo it, record the payment again."),
                  QStringLiteral("এটি নিজেই একটি ফেরত এন্ট্রি। এটি বাতিল করতে পেমেন্টটি আবার রেকর্ড করুন।"));
  }
  // For example, if a payment of 500 is linked to an invoice that records only 300 as paid, taking
  // it back would leave 300 - 500 = -200 paid.
  if (code == QLatin1String("invoice_credit_underflow")) {
    return trEnBn(bn,
                  QStringLiteral("The linked invoice records less paid than this payment, so the reversal was refused rather than drive the ledger "
                                 "negative. Check the invoice first."),
                  QStringLiteral("লিঙ্ক করা ইনভয়েসে এই পেমেন্টের চেয়ে কম পরিশোধ লেখা আছে, তাই ফেরত নেওয়া হয়নি — হিসাব নেগেটিভ হতে দেওয়া হয় না। আগে ইনভয়েসটি দেখুন।"));
  }
  return humanErrorText(ErrorValue(error), bn);
}

// The reversal test comes first, so a row that is a reversal and also carries a reversal time gets
// the "itself a reversal" text. Either sign of a reversal is enough: an amount of -500 is blocked
// even when reversalOfPaymentId is empty.
std::optional<QString> supplierReversalBlockedText(const SupplierPaymentVoucherDto &payment, bool bn) {
  if (payment.reversalOfPaymentId || payment.amountMinor < 0) {
    return trEnBn(bn, QStringLiteral("This row is itself a reversal. To undo it, record the payment again."),
                  QStringLiteral("এটি নিজেই একটি ফেরত এন্ট্রি। এটি বাতিল করতে হলে পেমেন্টটি আবার রেকর্ড করুন।"));
  }
  if (payment.reversedAt) {
    return trEnBn(bn, QStringLiteral("This payment has already been reversed."), QStringLiteral("এই পেমেন্ট আগেই ফেরত নেওয়া হয়েছে।"));
  }
  return std::nullopt;
}

// The idempotency key is made here, once for the life of the panel, and nothing assigns it later.
// A new sheet therefore gets a new key, while a second press in the same sheet reuses the old one.
SupplierPaymentReversalPanel::SupplierPaymentReversalPanel(ProviderContainer &container, bool bengali, QString paymentId,
                                                           std::function<void(QString)> onDone, QWidget *parent)
    : QWidget(parent),
      container_(container),
      bengali_(bengali),
      paymentId_(std::move(paymentId)),
      onDone_(std::move(onDone)),
      idempotencyKey_(QUuid::createUuid().toString(QUuid::WithoutBraces)) {
  setObjectName(QStringLiteral("payment-reversal-sheet"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(12);
  QLabel *title = paperLabel(trEnBn(bengali_, QStringLiteral("Reverse payment"), QStringLiteral("পেমেন্ট ফেরত নিন")), kitTextTheme().titleLarge, ColorToken::fg,
                             QStringLiteral("payment-reversal-title"), this, QFont::DemiBold);
  column->addWidget(title);
  body_ = new QVBoxLayout;
  body_->setSpacing(10);
  column->addLayout(body_);
  // loading_ starts out true, so this first drawing shows the spinner before load() has run.
  refresh();
  fireAndForget(load(), QStringLiteral("supplier.payment_reversal_load"));
  // The sheet shows only what it read and the outcome of the last try, so a switched language tells it all
  // again from those; nothing is read from the server again.
  watchPaperLanguage(this, bengali_, [this, title] {
    // The title sits outside the content that refresh() replaces, so its text has to be set
    // separately.
    title->setText(trEnBn(bengali_, QStringLiteral("Reverse payment"), QStringLiteral("পেমেন্ট ফেরত নিন")));
    rebuildKeepingFocus(this, [this] { refresh(); });
  });
}

// Runs when the sheet opens and again from the Retry button. Each way out leaves loading_ false
// with either payment_ or loadError_ set, except when the panel is gone by the time the answer
// arrives.
QCoro::Task<void> SupplierPaymentReversalPanel::load() {
  // This captures the bare panel pointer, so it may be called only before the co_await or after
  // the check on self that follows it.
  const auto noWorkspace = [this] {
    loading_ = false;
    loadError_ = PurchasingError(PurchasingErrorKind::unknown, QStringLiteral("No workspace"));
    refresh();
  };
  // A refusal here ends in the same state as a read that returns nothing: an error with a Retry
  // button, which runs this check again.
  if (!canReverseSupplierPayments(container_)) {
    noWorkspace();
    co_return;
  }
  loading_ = true;
  loadError_.reset();
  refresh();
  QPointer<SupplierPaymentReversalPanel> self(this);
  const std::optional<PurchasingResult<SupplierPaymentVoucherDto>> read = co_await readSupplierPaymentForReversal(container_, paymentId_);
  // The sheet can be dismissed while the read is under way. The QPointer is then null and no
  // member may be touched.
  if (!self) co_return;
  if (!read) {
    noWorkspace();
    co_return;
  }
  const PurchasingResult<SupplierPaymentVoucherDto> &answer = *read;
  loading_ = false;
  if (answer.isOk()) {
    payment_ = answer.value();
  } else {
    loadError_ = answer.error();
  }
  refresh();
}

// Draws the state from scratch: a spinner while loading, an error with Retry after a failed load,
// and the payment's facts once they are read. Any change to the members it reads shows only after
// another call.
void SupplierPaymentReversalPanel::refresh() {
  const bool bn = bengali_;
  if (content_) {
    content_->hide();
    // Deletion is deferred because refresh() can run inside a click on a button of the old
    // content: Retry calls load(), which redraws before its first wait. Deleting at once would
    // destroy the button while its signal is still being delivered. Hiding it keeps the old
    // content from showing beside the new.
    content_->deleteLater();
  }
  content_ = new QWidget(this);
  body_->addWidget(content_);
  auto *column = new QVBoxLayout(content_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  if (loading_) {
    auto *spinner = new ButtonSpinner(28, ColorToken::accent, content_);
    spinner->setObjectName(QStringLiteral("payment-reversal-loading"));
    column->addWidget(spinner, 0, Qt::AlignCenter);
  }
  if (!loading_ && loadError_) {
    column->addWidget(paperLabel(humanErrorText(ErrorValue(*loadError_), bn), kitTextTheme().bodyMedium, ColorToken::danger,
                                 QStringLiteral("payment-reversal-load-error"), content_));
    QPushButton *retry = paperButton(trEnBn(bn, QStringLiteral("Retry"), QStringLiteral("আবার চেষ্টা করুন")), QStringLiteral("outlined"),
                                     QStringLiteral("payment-reversal-retry"), content_);
    const QPointer<SupplierPaymentReversalPanel> self(this);
    connect(retry, &QPushButton::clicked, this, [self] {
      if (self) fireAndForget(self->load(), QStringLiteral("supplier.payment_reversal_load"));
    });
    column->addWidget(retry);
  }
  if (payment_) {
    const SupplierPaymentVoucherDto &p = *payment_;
    column->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Payment no."), QStringLiteral("পেমেন্ট নং")), p.paymentNo, QStringLiteral("payment-reversal-number"), content_, QFont::DemiBold));
    column->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Supplier"), QStringLiteral("সরবরাহকারী")), p.supplierName, QStringLiteral("payment-reversal-supplier"), content_, QFont::DemiBold));
    column->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Amount"), QStringLiteral("পরিমাণ")), paperMoney(p.amountMinor, bn),
                                      QStringLiteral("payment-reversal-amount"), content_, QFont::DemiBold));
    column->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Date"), QStringLiteral("তারিখ")), supplierSectionDate(p.paidAt, locale()),
                                      QStringLiteral("payment-reversal-date"), content_, QFont::DemiBold));
    // A payment made as an advance has no invoice number, so the row is left out rather than shown
    // blank.
    if (p.invoiceNo && !p.invoiceNo->isEmpty()) {
      column->addWidget(paperFactRow(trEnBn(bn, QStringLiteral("Invoice"), QStringLiteral("ইনভয়েস")), *p.invoiceNo, QStringLiteral("payment-reversal-invoice"), content_, QFont::DemiBold));
    }
    // A blocked payment gets the reason in place of the note, the last error and the button, so
    // reverse() can't be started from here for it.
    if (const std::optional<QString> blocked = supplierReversalBlockedText(p, bn)) {
      column->addWidget(paperLabel(*blocked, kitTextTheme().bodyMedium, ColorToken::fgMuted, QStringLiteral("payment-reversal-blocked"), content_));
    } else {
      column->addWidget(paperLabel(trEnBn(bn,
                                          QStringLiteral("The original is never deleted — a matching negative entry is recorded against it, and a linked invoice goes "
                                                         "back to owing that amount."),
                                          QStringLiteral("মূল পেমেন্টটি মুছে যাবে না — এর বিপরীতে একটি নেগেটিভ এন্ট্রি যোগ হবে, আর লিঙ্ক করা ইনভয়েসে টাকাটা আবার বকেয়া হিসেবে উঠবে।")),
                                   kitTextTheme().bodySmall, ColorToken::fgMuted, QStringLiteral("payment-reversal-note"), content_));
      if (submitError_) {
        column->addWidget(paperLabel(supplierReversalErrorText(*submitError_, bn), kitTextTheme().bodyMedium, ColorToken::danger,
                                     QStringLiteral("payment-reversal-error"), content_));
      }
      QPushButton *submit = paperButton(submitting_ ? trEnBn(bn, QStringLiteral("Reversing…"), QStringLiteral("হচ্ছে…"))
                                                    : trEnBn(bn, QStringLiteral("Reverse payment"), QStringLiteral("পেমেন্ট ফেরত নিন")),
                                        QStringLiteral("filled"), QStringLiteral("payment-reversal-submit"), content_);
      submit->setProperty("tone", QStringLiteral("danger"));
      // The button follows submitting_ only as of this drawing, which is why reverse() calls
      // refresh() each time it changes the flag and stays open.
      submit->setEnabled(!submitting_);
      const QPointer<SupplierPaymentReversalPanel> self(this);
      connect(submit, &QPushButton::clicked, this, [self] {
        if (self) fireAndForget(self->reverse(), QStringLiteral("supplier.payment_reverse"));
      });
      column->addWidget(submit);
    }
  }
  // A child created under a parent that is already on screen starts hidden, so the new content has
  // to be shown explicitly.
  content_->show();
}

// Asks for PIN and reason, checks them, sends the reversal and reports the result. Refusals after
// the dialog are stored in submitError_ and drawn above the button, so the user can try again in
// the same sheet.
QCoro::Task<void> SupplierPaymentReversalPanel::reverse() {
  if (!payment_ || submitting_) co_return;
  const bool bn = bengali_;
  QPointer<SupplierPaymentReversalPanel> self(this);
  ManagerPinOptions options;
  options.hint = trEnBn(bn,
                        QStringLiteral("Reversing a payment is a manager action. The original is never deleted — a matching negative entry is recorded "
                                       "against it. Give a reason."),
                        QStringLiteral("পেমেন্ট ফেরত নেওয়া একটি ম্যানেজার অ্যাকশন। মূল পেমেন্টটি মুছে যাবে না — এর বিপরীতে একটি নেগেটিভ এন্ট্রি যোগ হবে। কারণ লিখুন।"));
  options.destructive = true;
  options.reasonRequired = true;
  options.reasonMaxLength = 500;
  options.autofocusPin = true;
  options.pinFieldKey = QStringLiteral("payment-reversal-pin-field");
  options.reasonFieldKey = QStringLiteral("payment-reversal-reason-field");
  options.submitKey = QStringLiteral("payment-reversal-confirm");
  std::optional<ManagerPinResult> answer;
  // A dialog that fails with an exception is treated like a dismissed one: nothing has been sent
  // or changed yet, so the sheet stays as it was.
  try {
    answer = co_await showManagerPinDialog(this, &container_, trEnBn(bn, QStringLiteral("Reverse payment"), QStringLiteral("পেমেন্ট ফেরত নিন")), options);
  } catch (const std::exception &) {
    co_return;
  }
  // self is tested first because the panel may have gone while the dialog was open; an empty
  // answer means there is no PIN to send.
  if (!self || !answer) co_return;
  const QString reason = trimText(answer->reason);
  // The length is taken after trimming, so " ok " counts as 2 and is refused without a request,
  // while "abc" passes. QString counts UTF-16 units, so a Bengali letter and its vowel sign count
  // as two.
  if (reason.size() < 3) {
    submitError_ = PurchasingError(PurchasingErrorKind::validation, QStringLiteral("A reason of at least 3 characters is required."), QStringLiteral("reason_too_short"));
    refresh();
    co_return;
  }
  // The user is read after the dialog, not before, so a sign-out while it was open is noticed.
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    submitError_ = PurchasingError(PurchasingErrorKind::unauthorized, QStringLiteral("Sign in required to reverse a payment."));
    refresh();
    co_return;
  }
  // Both conditions are tested again because the dialog may have been open for long. submitting_
  // is set only below, so two calls could each have passed the first check and opened a dialog;
  // the one that answers second stops here.
  if (!canReverseSupplierPayments(container_) || submitting_) co_return;
  submitting_ = true;
  submitError_.reset();
  refresh();
  // Copied before the wait, so that the closing text names the payment this request was sent for.
  const QString paymentNo = payment_->paymentNo;
  const std::optional<PurchasingResult<SupplierPaymentReversalDto>> reversed =
      co_await reverseSupplierPayment(container_, paymentId_, reason, user->id, answer->pin, idempotencyKey_);
  if (!self) co_return;
  submitting_ = false;
  // No result at all sets no error: the button simply becomes usable again.
  if (!reversed) {
    refresh();
    co_return;
  }
  const PurchasingResult<SupplierPaymentReversalDto> &result = *reversed;
  if (result.isErr()) {
    submitError_ = result.error();
    refresh();
    co_return;
  }
  // With payment "P-12" and reversal entry "P-15", the English text reads "P-12 reversed (P-15)".
  const QString done = bn ? paymentNo + QStringLiteral(" ফেরত নেওয়া হয়েছে (") + result.value().paymentNo + QLatin1Char(')')
                          : paymentNo + QStringLiteral(" reversed (") + result.value().paymentNo + QLatin1Char(')');
  // This comes last because the callback closes the sheet and the panel may go with it. There is
  // no refresh() on success, so the button stays disabled as last drawn.
  if (onDone_) onDone_(done);
}

QCoro::Task<bool> showSupplierPaymentReversalSheet(QWidget *context, ProviderContainer &container, bool bengali, QString paymentId) {
  // The window is taken before the wait, since the context widget may be gone when the sheet
  // closes. It is held weakly because the window can disappear too.
  QPointer<QWidget> window = context ? context->window() : nullptr;
  AppModalSheetOptions options;
  options.desktopMaxWidth = 480;
  ProviderContainer *owner = &container;
  // The builder keeps a pointer to the container and the panel's callback keeps a reference to the
  // route, so both must outlive the panel.
  ModalContentBuilder<QString> build = [owner, bengali, paymentId](ModalRoute<QString> &route) -> QWidget * {
    return new SupplierPaymentReversalPanel(*owner, bengali, paymentId, [&route](QString text) { route.close(std::move(text)); }, route.context());
  };
  const std::optional<QString> done = co_await showAppModalSheet<QString>(context, std::move(build), options);
  if (!done) co_return false;
  // A vanished window costs only the message; the caller is still told that the reversal took
  // place.
  if (window) showGrnSnack(window, *done);
  co_return true;
}

}  // namespace tavro
