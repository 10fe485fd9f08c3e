/*
 * Builds the form that records a supplier payment and holds the amount to what is left on a linked
 * invoice whenever that figure is known. Edits, picks and lookup answers change the members, and
 * refresh() then derives the messages, the chips and the Save button from them. The ceiling comes
 * from the prefill, from what is queued on the device, or from a server read that a timer holds
 * back while the invoice id is being typed. Saving asks for a manager PIN first, then hands the
 * input to the purchasing actions controller and leaves the screen.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_new_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/supplier_payment_method_label.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/supplier_invoices.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/timer_factory.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <functional>

namespace tavro {

// An empty result means the dialog gave no answer; save() takes that as a cancel and records
// nothing.
QCoro::Task<std::optional<QString>> promptSupplierPaymentPin(QWidget *context, ProviderContainer &container, bool bn) {
  ManagerPinOptions options;
  options.hint = trEnBn(bn, QStringLiteral("Recording a supplier payment is a manager action. Enter a manager PIN."),
                        QStringLiteral("সরবরাহকারীর পেমেন্ট একটি ম্যানেজার অ্যাকশন। ম্যানেজার পিন দিন।"));
  options.icon = QStringLiteral("shield-lock");
  options.autofocusPin = true;
  options.pinFieldKey = QStringLiteral("payment-pin-field");
  options.submitKey = QStringLiteral("payment-pin-confirm");
  const std::optional<ManagerPinResult> answer =
      co_await showManagerPinDialog(context, &container, trEnBn(bn, QStringLiteral("Record payment"), QStringLiteral("পেমেন্ট রেকর্ড করুন")), options);
  if (!answer) co_return std::nullopt;
  co_return answer->pin;
}

SupplierPaymentNewScreen::SupplierPaymentNewScreen(ProviderContainer &container, Router *router, std::optional<QMap<QString, QString>> prefill,
                                                   QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("payment-new-screen"));
  // A form: the keys go into its first empty field as it opens, not to the view that scrolls it.
  keepPageTypingFocus(this);
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  const QPointer<SupplierPaymentNewScreen> self(this);
  // save() reaches the prompt only through this member, so another asker can stand in for the
  // dialog. The lambda holds the container by reference, so the container has to outlive the
  // screen, as container_ already requires.
  pinAsker_ = [&container](QWidget *context, bool bengali) { return promptSupplierPaymentPin(context, container, bengali); };
  const TextTheme &theme = kitTextTheme();
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);

  QToolButton *back = router_ && router_->canPop() ? paperBackButton(QStringLiteral("payment-new-back"), router_, this) : nullptr;
  auto *pageHeader = new BusinessPageHeader(QString(), QString(), {}, back, this);
  words.say([pageHeader](const QString &text) { pageHeader->titleLabel()->setText(text); }, "New supplier payment", "নতুন সরবরাহকারী পেমেন্ট");
  const PaperFormPage page = paperFormPage(this, pageHeader);
  QWidget *form = page.body.content;
  QVBoxLayout *column = page.body.column;

  supplier_ = new PickField({}, form);
  supplier_->setObjectName(QStringLiteral("payment-new-supplier"));
  column->addWidget(supplier_);
  invoice_ = new QLineEdit(form);
  invoice_->setObjectName(QStringLiteral("payment-new-invoice"));
  words.hint(invoice_, "Leave blank for an advance payment", "অগ্রিম পেমেন্টের জন্য খালি রাখুন");
  column->addWidget(words.captioned("Linked invoice (optional)", "যুক্ত চালান (ঐচ্ছিক)", invoice_, form));
  amount_ = paperAmountField(QStringLiteral("payment-new-amount"), form);
  words.hint(amount_, "e.g. 5000", "যেমন ৫০০০");
  column->addWidget(words.captioned("Amount", "পরিমাণ", amount_, form));
  amountError_ = entryText({}, theme.bodySmall, ColorToken::danger, QStringLiteral("payment-new-amount-error"), form);
  column->addWidget(amountError_);
  unknown_ = entryText({}, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("payment-new-remaining-unknown"), form);
  column->addWidget(unknown_);
  settled_ = entryText({}, theme.bodySmall, ColorToken::warning, QStringLiteral("payment-new-remaining-settled"), form);
  words.say([settled = settled_](const QString &text) { settled->setText(text); },
      "This invoice is fully settled — there is nothing left to pay against it. Leave the invoice field blank to record an advance instead.",
      "এই ইনভয়েস সম্পূর্ণ পরিশোধিত — এর বিপরীতে আর কিছু দেওয়ার নেই। অগ্রিম দিতে চাইলে ইনভয়েসের ঘর খালি রাখুন।");
  column->addWidget(settled_);
  remainingHint_ = entryText({}, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("payment-new-remaining-hint"), form);
  column->addWidget(remainingHint_);
  useRemaining_ = new QPushButton(form);
  words.say([use = useRemaining_](const QString &text) { use->setText(text); }, "Use remaining", "বাকি পরিমাণ বসান");
  useRemaining_->setObjectName(QStringLiteral("payment-new-use-remaining"));
  useRemaining_->setProperty("variant", QStringLiteral("text"));
  connect(useRemaining_, &QPushButton::clicked, this, [self] {
    if (!self || !self->ceiling_ || *self->ceiling_ <= 0) return;
    const qint64 ceiling = *self->ceiling_;
    // The ceiling is in paisa and the field in whole units with two decimals: 123405 splits into
    // 1234 and 5 and is written as "1234.05", where an unpadded remainder would read 1234.5.
    // Setting the text fires textChanged, so refresh() runs and the overpayment message goes away.
    self->amount_->setText(QStringLiteral("%1.%2").arg(ceiling / 100).arg(ceiling % 100, 2, 10, QChar(u'0')));
  });
  column->addWidget(useRemaining_, 0, Qt::AlignLeft);

  QLabel *methodCaption = paperLabel({}, theme.labelLarge, ColorToken::fgMuted, {}, form);
  words.text(methodCaption, "Method", "পদ্ধতি");
  column->addWidget(methodCaption);
  auto *chips = new QHBoxLayout;
  chips->setSpacing(8);
  for (const QString &code : supplierPaymentMethodCodes()) {
    auto *chip = new FilterChip(supplierPaymentMethodLabel(code, bn), code == method_, [self, code] {
      if (!self) return;
      self->method_ = code;
      self->refresh();
    }, form);
    // The object name carries the code. refresh() compares it to find the selected chip, and the
    // language switch cuts the prefix off to relabel the chip, so the prefix must be the same in
    // all three places.
    chip->setObjectName(QStringLiteral("payment-method-") + code);
    chips->addWidget(chip);
    methods_.append(chip);
  }
  chips->addStretch(1);
  column->addLayout(chips);
  reference_ = new QLineEdit(form);
  reference_->setObjectName(QStringLiteral("payment-new-reference"));
  words.hint(reference_, "Txn id / cheque no", "লেনদেন আইডি / চেক নং");
  column->addWidget(words.captioned("Reference (optional)", "রেফারেন্স (ঐচ্ছিক)", reference_, form));
  notes_ = paperNotesField(QStringLiteral("payment-new-notes"), form);
  words.hint(notes_, "Internal notes", "অভ্যন্তরীণ নোট");
  column->addWidget(words.captioned("Notes (optional)", "নোট (ঐচ্ছিক)", notes_, form));
  closePaperBody(page.body);

  save_ = paperSaveBar(page.outer, QStringLiteral("payment-new-save"), this);
  words.text(save_, "Save", "সংরক্ষণ");
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->save(), QStringLiteral("payment-new-save"));
  });

  if (prefill) {
    supplierId_ = prefill->value(QStringLiteral("supplier_id"));
    supplierName_ = prefill->contains(QStringLiteral("supplier_name")) ? prefill->value(QStringLiteral("supplier_name")) : supplierId_;
    // Set before textChanged is connected, so it does not reach invoiceEdited(), which would use a
    // timer that does not exist yet.
    invoice_->setText(prefill->value(QStringLiteral("invoice_id")));
    bool whole = false;
    const qint64 remaining = prefill->value(QStringLiteral("invoice_remaining_minor")).toLongLong(&whole);
    // A figure the invoice page read before a payment recorded here reached the server does not know of it:
    // then the invoice is read again instead.
    const SupplierInvoiceQueued queued = supplierInvoiceQueued(container_, invoice_->text().trimmed());
    // A missing, unreadable, zero or negative figure leaves the ceiling empty, and the lookup
    // below runs instead. For an invoice not recorded on this device, 50000 in the link with 20000
    // in unsent payments gives a ceiling of 30000.
    if (whole && remaining > 0 && !queued.sentPayments()) ceiling_ = leftToPay(queued, remaining);
  }
  lastInvoiceText_ = invoice_->text().trimmed();
  // One timer for the whole screen: every edit restarts it, and the screen's end stops it.
  lookupTimer_ = container_.read(timerFactoryProvider)->createTimer(TimerKind::SingleShot, [self] {
    // The id is read when the timer fires, not when it was started, so the lookup asks about the
    // latest text.
    if (self) fireAndForget(self->lookUpRemaining(self->lastInvoiceText_), QStringLiteral("payment-new-lookup"));
  });
  // A ceiling of 0 counts as known, so a prefilled invoice that queued payments already cover is
  // not looked up.
  if (!ceiling_ && !lastInvoiceText_.isEmpty()) fireAndForget(lookUpRemaining(lastInvoiceText_), QStringLiteral("payment-new-lookup"));
  connect(invoice_, &QLineEdit::textChanged, this, [self] {
    if (self) self->invoiceEdited();
  });
  connect(amount_, &QLineEdit::textChanged, this, [self] {
    if (self) self->refresh();
  });
  refresh();
  // A language switched while the form is open: its words, the method chips and what it says of the linked
  // invoice turn to it with every field as typed and the method picked, nothing asked of the server again.
  watchPaperLanguage(this, bengali_, [this, words] {
    words.tellAgain(bengali_);
    for (FilterChip *chip : std::as_const(methods_)) {
      chip->setText(supplierPaymentMethodLabel(chip->objectName().mid(QStringLiteral("payment-method-").size()), bengali_));
    }
    refresh();
  });
}

SupplierPaymentNewScreen::~SupplierPaymentNewScreen() {
  if (lookupTimer_) lookupTimer_->stop();
}

void SupplierPaymentNewScreen::invoiceEdited() {
  const QString text = invoice_->text().trimmed();
  // Both sides are trimmed, so a space typed at either end neither drops the ceiling nor starts
  // another lookup.
  if (text == lastInvoiceText_) return;
  // The old ceiling belongs to another invoice and must go at once, not when the new answer
  // arrives. While it is empty isOverpayment() is false, so a payment can be saved before the
  // lookup ends.
  ceiling_.reset();
  lastInvoiceText_ = text;
  lookupFailed_ = false;
  // Raised before the timer starts, so the "checking" line covers the 450 ms wait as well as the
  // read itself.
  checking_ = !text.isEmpty();
  lookupTimer_->stop();
  if (!text.isEmpty()) lookupTimer_->start(std::chrono::milliseconds(450));
  refresh();
}

// An invoice recorded on this device uses its own amount less all its local payments: 100000 less
// 30000 leaves 70000. Otherwise only the unsent payments come off the server's figure. Paying past
// the end gives 0, so 50000 less 60000 is 0 and not -10000. An empty result means unknown, which
// refresh() shows differently from the settled 0.
std::optional<qint64> SupplierPaymentNewScreen::leftToPay(const SupplierInvoiceQueued &queued, std::optional<qint64> serverRemaining) {
  std::optional<qint64> left;
  if (queued.localAmountMinor) {
    left = *queued.localAmountMinor - queued.localPaymentsMinor;
  } else if (serverRemaining) {
    left = *serverRemaining - queued.unsentPaymentsMinor;
  }
  if (left && *left < 1) left = 0;
  return left;
}

// The id is taken by value because callers pass lastInvoiceText_, which can change while the read
// is awaited, and the copy is what the answer is matched against.
QCoro::Task<void> SupplierPaymentNewScreen::lookUpRemaining(QString invoiceId) {
  if (invoiceId.isEmpty()) co_return;
  // Captures `this`, so after the co_await it may be called only once `self` has been tested.
  const auto noLookup = [this] {
    checking_ = false;
    refresh();
  };
  // An invoice recorded on this device is known here: the server knows it by no id the field can hold.
  if (const std::optional<qint64> local = leftToPay(supplierInvoiceQueued(container_, invoiceId), std::nullopt)) {
    ceiling_ = local;
    lookupFailed_ = false;
    noLookup();
    co_return;
  }
  // Not being able to ask does not set lookupFailed_, so after an edit the form shows no warning
  // and simply has no ceiling.
  if (!canAskSupplierInvoices(container_)) {
    noLookup();
    co_return;
  }
  QPointer<SupplierPaymentNewScreen> self(this);
  checking_ = true;
  refresh();
  const std::optional<PurchasingResult<SupplierInvoiceDetailDto>> read = co_await readSupplierInvoice(container_, invoiceId);
  // A newer edit wins: an answer about an id no longer in the field is dropped.
  if (!self || self->invoice_->text().trimmed() != invoiceId) co_return;
  if (!read) {
    noLookup();
    co_return;
  }
  const PurchasingResult<SupplierInvoiceDetailDto> &answer = *read;
  checking_ = false;
  if (answer.isOk()) {
    // The queue is read again here, as a payment may have been queued during the wait. An invoice
    // of 100000 with 40000 paid and 10000 unsent leaves 50000.
    ceiling_ = leftToPay(supplierInvoiceQueued(container_, invoiceId), answer.value().summary.amountMinor - answer.value().summary.paidMinor);
    lookupFailed_ = false;
  } else {
    ceiling_.reset();
    lookupFailed_ = true;
  }
  refresh();
}

std::optional<qint64> SupplierPaymentNewScreen::amountPaisa() const { return paperPositiveAmount(amount_, bengali_).paisa; }

// Paying exactly the ceiling is allowed: with 50000 left, 50000 passes and 50001 does not. Without
// a ceiling or a readable amount the answer is false.
bool SupplierPaymentNewScreen::isOverpayment() const {
  const std::optional<qint64> amount = amountPaisa();
  return ceiling_ && amount && *ceiling_ < *amount;
}

bool SupplierPaymentNewScreen::isValid() const { return !supplierId_.isEmpty() && amountPaisa().has_value() && !isOverpayment(); }

void SupplierPaymentNewScreen::setSupplier(const QString &id, const QString &name) {
  // An invoice id typed for one supplier must not go out with another, while picking the same
  // supplier again keeps it. Clearing a filled field runs invoiceEdited(), which also drops the
  // ceiling and stops a pending lookup.
  if (id != supplierId_) invoice_->clear();
  supplierId_ = id;
  supplierName_ = name;
  refresh();
}

QCoro::Task<void> SupplierPaymentNewScreen::pickSupplier() {
  if (saving_) co_return;
  QPointer<SupplierPaymentNewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await pickPaperSupplier(container_, this);
  // The screen may be gone by the time the sheet closes, and a sheet closed without a choice
  // leaves the supplier as it was.
  if (self && pick) setSupplier(pick->id, pick->name);
}

QCoro::Task<void> SupplierPaymentNewScreen::save() {
  const std::optional<qint64> amount = amountPaisa();
  if (!isValid() || !amount || isOverpayment() || saving_) co_return;
  const bool bn = bengali_;
  QPointer<SupplierPaymentNewScreen> self(this);
  // Set before the prompt is awaited: the event loop keeps running meanwhile, and this flag stops
  // a second click on Save from opening another prompt.
  saving_ = true;
  refresh();
  std::optional<QString> pin;
  // A prompt that throws leaves `pin` empty and ends like a cancel; without the catch saving_
  // would stay true and Save would stay disabled.
  try {
    pin = co_await pinAsker_(this, bn);
  } catch (const std::exception &) {
  }
  if (!self) co_return;
  saving_ = false;
  refresh();
  if (!pin) co_return;
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  if (!user || user->id.isEmpty()) {
    showGrnSnack(this, trEnBn(bn, QStringLiteral("Sign in required to record a payment."), QStringLiteral("সাইন ইন করুন তারপর আবার চেষ্টা করুন।")));
    co_return;
  }
  SupplierPaymentFormInput input;
  input.supplierId = supplierId_;
  input.amountMinor = *amount;
  input.method = method_;
  // Blank text becomes no value instead of an empty string, so an invoice field holding only
  // spaces is sent as an advance with no invoice.
  const auto trimmedOrNone = [](const QString &text) { return text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text.trimmed()); };
  input.invoiceId = trimmedOrNone(invoice_->text());
  input.reference = trimmedOrNone(reference_->text());
  input.notes = trimmedOrNone(notes_->toPlainText());
  input.managerPinHash = pinAttestationHash(user->id, *pin);
  input.managerUserId = user->id;
  saving_ = true;
  refresh();
  // Nothing is awaited here, so the coroutine does not suspend and `self` needs no second test. On
  // an error the fields keep what was typed, ready for another try.
  const PurchasingActionResult created = container_.read(purchasingActionsControllerProvider)->createSupplierPayment(input);
  saving_ = false;
  refresh();
  if (created.isErr()) {
    showGrnSnack(this, humanErrorText(ErrorValue(created.error()), bn));
    co_return;
  }
  showGrnSnack(this, trEnBn(bn, QStringLiteral("Payment recorded (queued)"), QStringLiteral("পেমেন্ট রেকর্ড হয়েছে (সারিবদ্ধ)")));
  popOrGoLater(router_, QStringLiteral("/home/purchasing"));
}

// Call this after changing any member it reads. It must not set the text of amount_ or invoice_,
// whose textChanged signals lead back here.
void SupplierPaymentNewScreen::refresh() {
  const bool bn = bengali_;
  const QPointer<SupplierPaymentNewScreen> self(this);
  supplier_->setProps(paperSupplierField(supplierName_, bn, [self] {
    if (self) fireAndForget(self->pickSupplier(), QStringLiteral("payment-new-supplier"));
  }));

  const QString amountText = amount_->text().trimmed();
  const std::optional<qint64> amount = amountPaisa();
  // An empty field is not reported as an error, so the form does not open with a complaint.
  std::optional<QString> error = amountText.isEmpty() ? std::nullopt : paperPositiveAmount(amount_, bn).error;
  const bool over = isOverpayment();
  // A faulty amount is reported ahead of an overpayment. `over` is true only when both the amount
  // and the ceiling are present, which the dereferences below rely on.
  if (!error && over) {
    error = bn ? paperMoney(*amount, bn) + QStringLiteral(" এই ইনভয়েসের বাকি ") + paperMoney(*ceiling_, bn) +
                     QStringLiteral(" টাকার চেয়ে বেশি। অতিরিক্ত অংশ অগ্রিম হিসেবে আলাদা করে রেকর্ড করুন।")
               : paperMoney(*amount, bn) + QStringLiteral(" is more than the ") + paperMoney(*ceiling_, bn) +
                     QStringLiteral(" remaining on this invoice. Record the extra as a separate advance.");
  }
  amountError_->setText(error.value_or(QString()));
  amountError_->setVisible(error.has_value());

  unknown_->setVisible(!ceiling_ && (checking_ || lookupFailed_));
  unknown_->setText(checking_ ? trEnBn(bn, QStringLiteral("Checking what is left on this invoice…"), QStringLiteral("ইনভয়েসের বাকি দেখা হচ্ছে…"))
                              : trEnBn(bn, QStringLiteral("Could not check what is left on this invoice — if you overpay it, the server will refuse it later."),
                                       QStringLiteral("এই ইনভয়েসের বাকি এখন দেখা যাচ্ছে না — বেশি দিলে সার্ভার পরে তা ফিরিয়ে দেবে।")));
  // The warning tone waits until no check is running, so a retry after a failure shows in the
  // muted tone.
  setEntryTone(unknown_, lookupFailed_ && !checking_ ? ColorToken::warning : ColorToken::fgMuted);
  // A known ceiling shows one of three things. At 0 it is the settled line; at 50000 with 40000
  // typed it is the remaining hint; at 50000 with 60000 typed the hint gives way to the error and
  // the "Use remaining" button.
  settled_->setVisible(ceiling_ && *ceiling_ == 0);
  remainingHint_->setVisible(ceiling_ && *ceiling_ > 0 && !over);
  if (ceiling_) {
    remainingHint_->setText(trEnBn(bn, QStringLiteral("Remaining on this invoice: "), QStringLiteral("এই ইনভয়েসের বাকি: ")) + paperMoney(*ceiling_, bn));
  }
  useRemaining_->setVisible(over && *ceiling_ > 0);
  for (FilterChip *chip : methods_) chip->setSelectedChip(chip->objectName() == QStringLiteral("payment-method-") + method_);
  save_->setEnabled(isValid() && !saving_);
}

}  // namespace tavro
