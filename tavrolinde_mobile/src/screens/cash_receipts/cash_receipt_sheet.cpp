/*
 * A form that adds a cash receipt or edits a recorded one. The constructor fills the fields from
 * the inputs, submit reads them through buildInput and sends the result to the actions controller,
 * and the close callback gets true after a save and false on Cancel. Each text that depends on the
 * language is set by a function kept in tellers_, so a language switch runs them again and leaves
 * the entries alone. Submitting and picking a date are coroutines that can outlast the sheet, so
 * both check a guarded pointer after waiting.
 */
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_sheet_p.h"
#include "tavrolinde_mobile/src/screens/cash_receipts/cash_receipt_messages.h"

#include "tavrolinde_mobile/src/l10n/app_localizations.h"
#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"
#include "tavrolinde_mobile/src/pos/till_models.h"
#include "tavrolinde_mobile/src/widgets/expense_sheet.h"
#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/state/branch_context_provider.h"
#include "tavrolinde_mobile/src/state/cash_receipts.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_mobile/src/util/sha256_hex.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace tavro {

namespace cash_receipt_sheet_detail {

// At 100 paisa to the taka. The limit itself is accepted; buildInput refuses amounts above it.
constexpr qint64 kMaxReceiptPaisa = 1'000'000'000;  // ten million taka

// Blank text becomes none, so an optional field left empty or holding just spaces is not sent as
// an empty string.
std::optional<QString> trimmedOrNone(const QString &text) {
  const QString trimmed = trimText(text);
  return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

}  // namespace cash_receipt_sheet_detail

namespace crs = cash_receipt_sheet_detail;

// The starting choices are settled before any widget is built, because the boxes and the date
// field read them as they are created.
CashReceiptSheet::CashReceiptSheet(ProviderContainer &container, CashReceiptSheetInputs inputs, std::function<void(bool)> close,
                                   QWidget *parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)), close_(std::move(close)) {
  setObjectName(QStringLiteral("cash-receipt-sheet"));
  bengali_ = isBengaliContext(parent ? parent : this);
  // first() must not be called on an empty list, hence the check.
  const QString fallback = inputs_.purposes.isEmpty() ? QStringLiteral("other") : inputs_.purposes.first();
  if (inputs_.editing) {
    const CashReceipt &receipt = *inputs_.editing;
    purpose_ = receipt.purpose.isEmpty() ? fallback : receipt.purpose;
    // A recorded method that isn't known falls back to cash.
    method_ = isCashReceiptMethod(receipt.method) ? receipt.method : QStringLiteral("cash");
    // The recorded day is read in UTC because buildInput sends a day as its UTC start. Reading and
    // writing the same way keeps an untouched date on the same day through an edit.
    date_ = utcDayOf(receipt.receivedAt.toSecsSinceEpoch());
  } else {
    purpose_ = fallback;
    // A new receipt starts on the current day in Dhaka, which can already be the next day while
    // UTC is still on the one before: 20:00 UTC is 02:00 in Dhaka.
    date_ = dhakaToday(container_.read(clockProvider)->nowMicros());
  }

  QVBoxLayout *column = ledgerSheetColumn(this, QString(), QStringLiteral("cash-receipt-sheet-title"));
  // The title label is found by the object name given to ledgerSheetColumn just above, so the two
  // strings must stay equal.
  told([this, title = findChild<QLabel *>(QStringLiteral("cash-receipt-sheet-title"))](bool bengali) {
    title->setText(isEdit() ? trEnBn(bengali, QStringLiteral("Edit receipt"), QStringLiteral("জমা সম্পাদনা"))
                            : trEnBn(bengali, QStringLiteral("Add receipt"), QStringLiteral("জমা যোগ করুন")));
  });

  purposeBox_ = new QComboBox(this);
  purposeBox_->setObjectName(QStringLiteral("cash-receipt-sheet-purpose"));
  purposeBox_->setMinimumHeight(40);
  purposeBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Items start without text and carry their value as data. The function below writes the labels,
  // so a language switch changes the words but neither the values nor the selection.
  for (const QString &value : purposeValues()) purposeBox_->addItem(QString(), value);
  purposeBox_->setCurrentIndex(purposeBox_->findData(purpose_));
  told([this](bool bengali) {
    for (int i = 0; i < purposeBox_->count(); ++i) {
      purposeBox_->setItemText(i, cashReceiptPurposeLabel(purposeBox_->itemData(i).toString(), bengali, inputs_.custom));
    }
  });
  // The activated signal comes from a user's choice, not from setCurrentIndex, so setting up the
  // box can't overwrite purpose_.
  connect(purposeBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) purpose_ = purposeBox_->itemData(index).toString();
  });
  column->addLayout(toldLabelled("Purpose", "উদ্দেশ্য", purposeBox_));

  methodBox_ = new QComboBox(this);
  methodBox_->setObjectName(QStringLiteral("cash-receipt-sheet-method"));
  methodBox_->setMinimumHeight(40);
  for (const char *key : {"cash", "bkash", "nagad", "card", "bank"}) {
    const QString method = QString::fromLatin1(key);
    methodBox_->addItem(QString(), method);
  }
  told([this](bool bengali) {
    for (int i = 0; i < methodBox_->count(); ++i) {
      methodBox_->setItemText(i, cashReceiptMethodLabel(methodBox_->itemData(i).toString(), bengali));
    }
  });
  methodBox_->setCurrentIndex(methodBox_->findData(method_));
  connect(methodBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) method_ = methodBox_->itemData(index).toString();
  });
  column->addLayout(toldLabelled("Method", "মাধ্যম", methodBox_));

  amount_ = ledgerLineField(QStringLiteral("cash-receipt-sheet-amount"), 0, this);
  amount_->setPlaceholderText(QStringLiteral("0.00"));
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  if (inputs_.editing) amount_->setText(expenseAmountFieldText(inputs_.editing->amountMinor));
  // The symbol as English writes it ("Tk") in both languages: it names the field's currency.
  QVBoxLayout *amountBox = ledgerLabelled(QString(), amount_, this);
  told([caption = captionOf(amountBox)](bool bengali) {
    caption->setText(trEnBn(bengali, QStringLiteral("Amount ("), QStringLiteral("পরিমাণ (")) + sessionCurrencySymbol(false) + u')');
  });
  column->addLayout(amountBox);

  dateField_ = ledgerDayField(QStringLiteral("cash-receipt-sheet-date"), QString(), this);
  // Reads date_ each time it runs, so a language switch shows the day picked last and not the
  // first one.
  told([this](bool bengali) { dateField_->setText(expenseDayLabel(date_, bengali)); });
  connect(dateField_, &QPushButton::clicked, this, [this] { fireAndForget(pickDate(), QStringLiteral("cash-receipt-sheet-date")); });
  column->addLayout(toldLabelled("Received", "জমার তারিখ", dateField_));

  reference_ = ledgerLineField(QStringLiteral("cash-receipt-sheet-reference"), 64, this);
  told([this](bool bengali) {
    reference_->setPlaceholderText(trEnBn(bengali, QStringLiteral("Cheque no, bKash trx id"), QStringLiteral("চেক নং, বিকাশ ট্রানজ্যাকশন আইডি")));
  });
  description_ = ledgerLineField(QStringLiteral("cash-receipt-sheet-description"), 500, this);
  if (inputs_.editing) {
    reference_->setText(inputs_.editing->reference.value_or(QString()));
    description_->setText(inputs_.editing->description.value_or(QString()));
  }
  column->addLayout(toldLabelled("Reference (optional)", "রেফারেন্স (ঐচ্ছিক)", reference_));
  column->addLayout(toldLabelled("Note (optional)", "নোট (ঐচ্ছিক)", description_));

  const LedgerSheetFoot foot =
      addLedgerSheetFoot(column, QStringLiteral("cash-receipt-sheet-"), bengali_, this, [this] { close_(false); });
  error_ = foot.error;
  cancel_ = foot.cancel;
  save_ = foot.save;
  connect(save_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("cash-receipt-sheet-save")); });
  told([this](bool bengali) {
    cancel_->setText(trEnBn(bengali, QStringLiteral("Cancel"), QStringLiteral("বাতিল")));
    save_->setText(trEnBn(bengali, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ")));
    // A shown error is worded again from its function. With no error there is nothing to call, and
    // the label is left alone.
    if (errorWords_) error_->setText(errorWords_(bengali));
  });
  // A language switched while the sheet is open: its texts, the shown error included, turn to it with every
  // field as typed and every choice kept.
  watchLocale(this, [this] {
    // The flag is renewed before the functions run, and later messages and dialogs use it too.
    bengali_ = isBengaliContext(this);
    for (const auto &put : std::as_const(tellers_)) put(bengali_);
  });
}

// Runs the function at once for the first text and keeps it for later switches. The widgets it
// touches must exist before this call and live as long as the sheet.
void CashReceiptSheet::told(std::function<void(bool bengali)> put) {
  put(bengali_);
  tellers_.append(std::move(put));
}

// Relies on ledgerLabelled putting the caption first in its box.
QLabel *CashReceiptSheet::captionOf(QVBoxLayout *labelled) { return qobject_cast<QLabel *>(labelled->itemAt(0)->widget()); }

// The function kept for later holds its own QString copies of both captions. They are decoded as
// UTF-8, which the Bengali text needs.
QVBoxLayout *CashReceiptSheet::toldLabelled(const char *en, const char *bn, QWidget *field) {
  QVBoxLayout *box = ledgerLabelled(QString(), field, this);
  told([caption = captionOf(box), en = QString::fromUtf8(en), bn = QString::fromUtf8(bn)](bool bengali) {
    caption->setText(trEnBn(bengali, en, bn));
  });
  return box;
}

// Lists each purpose once, skipping empty ones, with the edited receipt's own purpose first so
// that it can be selected even if it is no longer offered. Editing "rent" with "loan" and "rent"
// offered and a custom "x1" gives rent, loan, x1.
QStringList CashReceiptSheet::purposeValues() const {
  QStringList values;
  const auto add = [&values](const QString &value) {
    if (!value.isEmpty() && !values.contains(value)) values.append(value);
  };
  if (inputs_.editing) add(inputs_.editing->purpose);
  for (const QString &id : inputs_.purposes) add(id);
  for (const CashReceiptPurposes::Custom &custom : inputs_.custom) add(custom.id);
  if (values.isEmpty()) add(QStringLiteral("other"));
  return values;
}

// isHidden reads the label's own state. isVisible would also be false while the sheet itself isn't
// on screen.
QString CashReceiptSheet::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

// Takes a function instead of a finished text, so the message can follow a language switch.
// Passing nullptr clears the text and hides the label.
void CashReceiptSheet::showError(std::function<QString(bool bengali)> words) {
  errorWords_ = std::move(words);
  error_->setText(errorWords_ ? errorWords_(bengali_) : QString());
  error_->setVisible(bool(errorWords_));
}

// With Save disabled, a second click can't send the receipt twice, and Cancel waits until the
// answer is in.
void CashReceiptSheet::setSaving(bool saving) {
  cancel_->setEnabled(!saving);
  save_->setEnabled(!saving);
}

// Checks the amount and gathers the fields. None means that a message is already on the sheet, so
// the caller just stops.
std::optional<CashReceiptInput> CashReceiptSheet::buildInput() {
  // Read exactly from the decimal text; no cap here, so that too large is told apart from not a number.
  const std::optional<qint64> amount = readTakaAmountPaisa(amount_->text(), std::numeric_limits<qint64>::max());
  // Text that can't be read as an amount, zero and negative amounts share one message.
  if (!amount || *amount <= 0) {
    showError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("Enter an amount greater than zero."), QStringLiteral("শূন্যের বেশি একটি পরিমাণ লিখুন।"));
    });
    return std::nullopt;
  }
  // 10000000.00 taka is 1,000,000,000 paisa and passes; one paisa more is refused.
  if (*amount > crs::kMaxReceiptPaisa) {
    showError([](bool bengali) {
      return trEnBn(bengali, QStringLiteral("That amount is too large — check for an extra zero."),
                    QStringLiteral("পরিমাণটি অনেক বড় — একটি বাড়তি শূন্য আছে কি না দেখুন।"));
    });
    return std::nullopt;
  }
  CashReceiptInput input;
  input.purpose = purpose_;
  input.amountMinor = *amount;
  input.method = method_;
  input.receivedAt = utcDayStart(date_);
  input.reference = crs::trimmedOrNone(reference_->text());
  input.description = crs::trimmedOrNone(description_->text());
  // An edited receipt keeps the branch it was recorded with, even if the user now works in
  // another. A new one takes the current branch if that is a real one, and the field is otherwise
  // left unset here.
  if (inputs_.editing) {
    input.branchId = inputs_.editing->branchId;
  } else if (const std::optional<BranchContext> branch = container_.read(branchContextProvider); isRealBranch(branch)) {
    input.branchId = branch->branchId;
  }
  return input;
}

// Saves in steps: clear the old error, read the fields, ask for a PIN if needed, send, then close
// or show the failure. The input is gathered before the PIN dialog, so what is sent is what stood
// in the fields when Save was pressed.
QCoro::Task<void> CashReceiptSheet::submit() {
  const QPointer<CashReceiptSheet> self(this);
  ProviderContainer &container = container_;
  showError(nullptr);
  std::optional<CashReceiptInput> input = buildInput();
  if (!input) co_return;
  std::optional<QString> pinHash;
  std::optional<QString> managerId;
  // Amounts are compared in paisa, not as text: changing "12.50" to "12.5" is 1250 both times and
  // asks for no PIN. Other changes to a receipt don't ask for one either.
  if (isEdit() && input->amountMinor != inputs_.editing->amountMinor) {
    const std::optional<AuthUser> user = container.read(currentUserProvider);
    if (!user) co_return;
    ManagerPinOptions options;
    options.hint = trEnBn(bengali_, QStringLiteral("Changing a recorded amount needs your manager PIN."),
                          QStringLiteral("লেখা পরিমাণ বদলাতে আপনার ম্যানেজার পিন লাগবে।"));
    options.actionLabel = trEnBn(bengali_, QStringLiteral("Save"), QStringLiteral("সংরক্ষণ"));
    options.pinFieldKey = QStringLiteral("cash-receipt-amount-pin");
    options.submitKey = QStringLiteral("cash-receipt-amount-pin-confirm");
    const QString title = trEnBn(bengali_, QStringLiteral("Change the amount?"), QStringLiteral("পরিমাণ বদলাবেন?"));
    const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container, title, std::move(options));
    // Stops if the sheet was destroyed during the dialog or the dialog gave no PIN. Nothing has
    // been sent and the buttons were not yet disabled, so there is nothing to undo.
    if (!self || !pin) co_return;
    managerId = user->id;
    // The hash is made from the signed-in user's id and the PIN, and the same id goes along as the
    // manager's, so the two belong together.
    pinHash = pinAttestationHash(user->id, pin->pin);
  }
  setSaving(true);
  // The shared pointer lives in the coroutine and keeps the controller alive until the answer
  // arrives, even if the sheet closes.
  const std::shared_ptr<CashReceiptsActionsController> actions = container.read(cashReceiptsActionsControllerProvider);
  // Two awaits in one conditional expression miscompile with g++ 12: one statement each.
  std::optional<CashReceiptsError> failure;
  if (isEdit()) {
    // The PIN hash and the manager id are none unless the amount changed.
    failure = co_await actions->update(inputs_.editing->id, std::move(*input), std::move(pinHash), std::move(managerId), intent_);
  } else {
    failure = co_await actions->create(std::move(*input), intent_);
  }
  // Must come before any member is touched, as the sheet may have been destroyed while the request
  // ran.
  if (!self) co_return;
  setSaving(false);
  // A refusal recorded nothing: the next save is another intent. After a lost answer the key stays.
  if (failure && (failure->kind() == CashReceiptsErrorKind::validation || failure->kind() == CashReceiptsErrorKind::unauthorized)) {
    intent_ = IntentKey::fresh();
  }
  if (!failure) {
    // The callback may take the sheet down, so nothing of it is used afterwards.
    close_(true);
    co_return;
  }
  // The error is copied into the function, which outlives this coroutine and words the failure
  // again after a language switch.
  showError([this, error = *failure](bool bengali) { return cashReceiptErrorMessage(error, AppLocalizations::of(this), bengali); });
}

QCoro::Task<void> CashReceiptSheet::pickDate() {
  const QPointer<CashReceiptSheet> self(this);
  // The clock counts microseconds and the picker takes seconds, hence the division by a million.
  const std::optional<QDate> picked = co_await pickRecordDay(this, date_, container_.read(clockProvider)->nowMicros() / 1'000'000);
  // Closing the picker without a day leaves the earlier date in place.
  if (!self || !picked) co_return;
  date_ = *picked;
  dateField_->setText(expenseDayLabel(date_, bengali_));
}

// The container is captured by reference and must outlive the open sheet; the inputs are moved
// into the builder. The sheet reports through the close function it is handed.
QCoro::Task<std::optional<bool>> openCashReceiptSheet(QWidget *context, ProviderContainer &container, CashReceiptSheetInputs inputs) {
  return showLedgerSheet(context, [&container, inputs = std::move(inputs)](std::function<void(bool)> close, QWidget *parent) -> QWidget * {
    return new CashReceiptSheet(container, inputs, std::move(close), parent);
  });
}

}  // namespace tavro
