/*
 * Gathers one expense, new or edited, and hands the checked values to the expenses controller. The
 * constructor seeds the category, day and paid-from method from the edited record or from the
 * defaults, and the field handlers keep those three members current. Amount and description live
 * only in their text fields until submit() reads them. submit() stops at the first missing value,
 * then writes; success calls close_(true), while a failure shows a message and leaves the form
 * filled in. Calendar picks go through the one replaceable function that expenseDatePicker()
 * returns, shared by the range and record-day helpers.
 */
#include "tavrolinde_mobile/src/widgets/expense_sheet.h"
#include "tavrolinde_mobile/src/widgets/expense_sheet_p.h"

#include "tavrolinde_mobile/src/pos/cash_receipt_vocab.h"
#include "tavrolinde_mobile/src/widgets/ledger_page_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/services/report_error.h"
#include "tavrolinde_mobile/src/state/expense_categories.h"
#include "tavrolinde_mobile/src/state/expenses.h"
#include "tavrolinde_mobile/src/state/expenses_export.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace tavro {

// The reference leads to a static, so a function assigned through it serves every later pick in
// the process until another is assigned.
ExpenseDatePicker &expenseDatePicker() {
  static ExpenseDatePicker picker = [](QWidget *context, QDate initial, QDate first, QDate last) {
    return showDatePickerPanel(context, initial, first, last);
  };
  return picker;
}

// Both bounds belong to the range: a picked last day becomes its start plus 86,399 seconds, which
// is 23:59:59 UTC, so records of that whole day still fall inside.
QCoro::Task<std::optional<qint64>> pickRangeBound(QWidget *context, bool from, qint64 fromSeconds, qint64 toSeconds) {
  const std::optional<QDate> picked =
      co_await expenseDatePicker()(context, utcDayOf(from ? fromSeconds : toSeconds), QDate(2020, 1, 1), QDate(2030, 1, 1));
  if (!picked) co_return std::nullopt;
  co_return from ? utcDayStart(*picked) : utcDayStart(*picked) + 86'400 - 1;
}

// No coroutine of its own: the picker's task is returned as it is. The upper limit is 366 days, so
// a full year ahead stays reachable across a leap day.
QCoro::Task<std::optional<QDate>> pickRecordDay(QWidget *context, QDate current, qint64 nowSeconds) {
  return expenseDatePicker()(context, current, QDate(2020, 1, 1), utcDayOf(nowSeconds + 366 * 86'400));
}

// The remainder by 100 decides: 150000 leaves 0 and is written without decimals, while 150050
// leaves 50 and goes through the formatter of the CSV export.
QString expenseAmountFieldText(qint64 amountMinor) {
  if (amountMinor % 100 == 0) return QString::number(amountMinor / 100);
  return expenseCsvAmount(amountMinor);
}

ExpenseSheet::ExpenseSheet(ProviderContainer &container, ExpenseSheetInputs inputs, std::function<void(bool)> close,
                           QWidget *parent)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)), close_(std::move(close)) {
  setObjectName(QStringLiteral("expense-sheet"));
  // Read once: the form keeps the language it was opened in, and later labels and errors use this
  // same flag.
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  // Used only for an edited record whose own category is empty. A new expense starts with no
  // category at all.
  const QString fallbackCategory =
      inputs_.defaultCategories.isEmpty() ? QStringLiteral("other") : inputs_.defaultCategories.first();
  const qint64 now = container_.read(clockProvider)->nowMicros();
  if (inputs_.editing) {
    const Expense &expense = *inputs_.editing;
    category_ = expense.category.isEmpty() ? fallbackCategory : expense.category;
    // Days are stored as midnight UTC of the calendar day (see submit()), so they are read back in
    // UTC; another zone could shift them by a day.
    date_ = utcDayOf(expense.spentAt);
    paidFrom_ = expense.paidFromMethod;
  } else {
    // Nothing is proposed: an expense saved under a category nobody chose (the first, "Rent") is a wrong
    // record, so the category is chosen as the paid-from method is.
    category_.clear();
    // Today is taken in Dhaka, not in UTC: at 20:00 UTC on 4 March it is already 5 March there,
    // and 5 March is the day proposed.
    date_ = dhakaToday(now);
    const std::optional<QString> last = container_.read(expensesActionsControllerProvider)->lastPaidFromMethod();
    // A remembered method is proposed only while it is still a known one; otherwise the user has
    // to choose.
    if (last && isExpensePaidFromMethod(*last)) paidFrom_ = last;
  }

  QVBoxLayout *column = ledgerSheetColumn(this,
                                          isEdit() ? trEnBn(bn, QStringLiteral("Edit expense"), QStringLiteral("খরচ সম্পাদনা"))
                                                   : trEnBn(bn, QStringLiteral("Add expense"), QStringLiteral("খরচ যোগ করুন")),
                                          QStringLiteral("expense-sheet-title"));

  categoryBox_ = new QComboBox(this);
  categoryBox_->setObjectName(QStringLiteral("expense-sheet-category"));
  categoryBox_->setMinimumHeight(40);
  // Keeps a long category name from widening the box, and the sheet with it.
  categoryBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // Custom categories are listed by id, so the label function needs this map to show their names.
  QHash<QString, QString> sheetNames;
  for (const ExpenseCategory &custom : inputs_.customCategories) sheetNames.insert(custom.id, custom.name);
  for (const QString &value : categoryValues()) {
    // The label is only for show; the key travels as item data, and both the lookup below and the
    // handler use the data, so neither depends on the language.
    categoryBox_->addItem(expenseCategoryLabel(value, bn, sheetNames), value);
  }
  categoryBox_->setPlaceholderText(trEnBn(bn, QStringLiteral("Choose a category"), QStringLiteral("একটি শ্রেণি বেছে নিন")));
  // Set explicitly because filling an empty box that has no placeholder yet selects its first
  // item. Index -1 undoes that and shows the placeholder.
  categoryBox_->setCurrentIndex(category_.isEmpty() ? -1 : categoryBox_->findData(category_));
  // activated fires on a user's choice only, so setting the index from code does not write back
  // into category_.
  connect(categoryBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) category_ = categoryBox_->itemData(index).toString();
  });
  column->addLayout(ledgerLabelled(trEnBn(bn, QStringLiteral("Category"), QStringLiteral("শ্রেণি")), categoryBox_, this));

  paidFromBox_ = new QComboBox(this);
  paidFromBox_->setObjectName(QStringLiteral("expense-sheet-paid-from"));
  paidFromBox_->setMinimumHeight(40);
  for (const char *key : {"cash", "bkash", "nagad", "card", "bank", "other"}) {
    const QString method = QString::fromLatin1(key);
    paidFromBox_->addItem(expensePaidFromMethodLabel(method, bn), method);
  }
  // An edited record may have no method. The box then says so instead of asking for one, matching
  // submit(), which lets such a record through.
  paidFromBox_->setPlaceholderText(isEdit() && !inputs_.editing->paidFromMethod
                                       ? trEnBn(bn, QStringLiteral("Not recorded"), QStringLiteral("লেখা হয়নি"))
                                       : trEnBn(bn, QStringLiteral("Choose where the money came from"),
                                                QStringLiteral("টাকা কোথা থেকে গেছে বেছে নিন")));
  paidFromBox_->setCurrentIndex(paidFrom_ ? paidFromBox_->findData(*paidFrom_) : -1);
  connect(paidFromBox_, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) paidFrom_ = paidFromBox_->itemData(index).toString();
  });
  column->addLayout(ledgerLabelled(trEnBn(bn, QStringLiteral("Paid from"), QStringLiteral("যেখান থেকে পরিশোধ")), paidFromBox_, this));

  amount_ = ledgerLineField(QStringLiteral("expense-sheet-amount"), 0, this);
  amount_->setPlaceholderText(QStringLiteral("0.00"));
  // Only a hint to the on-screen keyboard: other text can still be typed or pasted, so submit()
  // has to parse and check it.
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  if (inputs_.editing) amount_->setText(expenseAmountFieldText(inputs_.editing->amountMinor));
  connect(amount_, &QLineEdit::returnPressed, this, [this] { submit(); });
  // The symbol as English text writes it ("Tk"), in both languages: it names the currency of the field.
  column->addLayout(ledgerLabelled(trEnBn(bn, QStringLiteral("Amount ("), QStringLiteral("পরিমাণ (")) + sessionCurrencySymbol(false) + u')',
                                   amount_, this));

  dateField_ = ledgerDayField(QStringLiteral("expense-sheet-date"), expenseDayLabel(date_, bn), this);
  // A click handler cannot await, so the coroutine is started and left to run.
  connect(dateField_, &QPushButton::clicked, this, [this] { fireAndForget(pickDate(), QStringLiteral("expense-sheet-date")); });
  column->addLayout(ledgerLabelled(trEnBn(bn, QStringLiteral("Date"), QStringLiteral("তারিখ")), dateField_, this));

  description_ = ledgerLineField(QStringLiteral("expense-sheet-description"), 500, this);
  if (inputs_.editing) description_->setText(inputs_.editing->description.value_or(QString()));
  column->addLayout(ledgerLabelled(trEnBn(bn, QStringLiteral("Description (optional)"), QStringLiteral("বিবরণ (ঐচ্ছিক)")),
                                   description_, this));

  const LedgerSheetFoot foot = addLedgerSheetFoot(column, QStringLiteral("expense-sheet-"), bn, this, [this] { close_(false); });
  error_ = foot.error;
  cancel_ = foot.cancel;
  save_ = foot.save;
  connect(save_, &QPushButton::clicked, this, [this] { submit(); });
}

// Duplicates and empty values are dropped at their later place: editing "fuel" with defaults
// "rent", "fuel" and custom id "c1" gives "fuel", "rent", "c1". Putting the edited value first
// keeps it selectable even when its category is in neither list any more. "other" appears as a
// fallback only when nothing else was added.
QStringList ExpenseSheet::categoryValues() const {
  QStringList values;
  const auto add = [&values](const QString &value) {
    if (!value.isEmpty() && !values.contains(value)) values.append(value);
  };
  if (inputs_.editing) add(inputs_.editing->category);
  for (const QString &key : inputs_.defaultCategories) add(key);
  for (const ExpenseCategory &custom : inputs_.customCategories) add(custom.id);
  if (values.isEmpty()) add(QStringLiteral("other"));
  return values;
}

// isHidden() looks at the label's own flag, so the answer is right even while the sheet itself is
// not on screen.
QString ExpenseSheet::errorText() const { return error_->isHidden() ? QString() : error_->text(); }

void ExpenseSheet::showError(const std::optional<QString> &text) {
  error_->setText(text.value_or(QString()));
  error_->setVisible(text.has_value());
}

// Every path out of submit() that leaves the form open must switch the buttons back on, the
// exception path included.
void ExpenseSheet::setSaving(bool saving) {
  cancel_->setEnabled(!saving);
  save_->setEnabled(!saving);
}

void ExpenseSheet::submit() {
  const bool bn = bengali_;
  // Clears the message of an earlier attempt, so that only the present one's result is seen.
  showError(std::nullopt);
  const std::optional<qint64> amount = readTakaAmountPaisa(amount_->text());
  // Unreadable text, zero and negative amounts all end here with the same message.
  if (!amount || *amount <= 0) {
    showError(trEnBn(bn, QStringLiteral("Enter an amount greater than zero."), QStringLiteral("শূন্যের বেশি একটি পরিমাণ লিখুন।")));
    return;
  }
  if (category_.isEmpty()) {
    showError(trEnBn(bn, QStringLiteral("Choose a category."), QStringLiteral("একটি শ্রেণি বেছে নিন।")));
    return;
  }
  // Required for a new expense, since the create call below dereferences paidFrom_. An edit may go
  // on without it, and update() takes the optional as it is.
  if (!isEdit() && !paidFrom_) {
    showError(trEnBn(bn, QStringLiteral("Choose where the money came from."), QStringLiteral("টাকা কোথা থেকে গেছে বেছে নিন।")));
    return;
  }
  // The day is saved as its first second in UTC, the form in which the constructor reads it back.
  const qint64 spentAt = utcDayStart(date_);
  const QString trimmed = trimText(description_->text());
  // A description of blanks only is passed as none, not as an empty string.
  const std::optional<QString> description = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
  const std::shared_ptr<ExpensesActionsController> actions = container_.read(expensesActionsControllerProvider);
  setSaving(true);
  bool saved = false;
  try {
    if (isEdit()) {
      saved = actions->update(inputs_.editing->id, category_, *amount, spentAt, description, paidFrom_);
    } else {
      saved = actions->create(ExpenseInput{category_, *amount, spentAt, *paidFrom_, description}).has_value();
    }
  } catch (const std::exception &fault) {
    // The database refused the write: the crash log hears of it, the entered values stay for another try.
    reportError(QString::fromUtf8(fault.what()), QString(), QStringLiteral("expense-sheet-save"));
    setSaving(false);
    showError(trEnBn(bn, QStringLiteral("Could not save the expense."), QStringLiteral("খরচ সংরক্ষণ করা যায়নি।")));
    return;
  }
  setSaving(false);
  if (saved) {
    // Return straight after closing: the callback may end the sheet's life, so no member is
    // touched after it.
    close_(true);
    return;
  }
  // Reached when the controller refused without throwing. For a new expense, no result is reported
  // as a missing workspace; for an edit the general message is shown.
  showError(isEdit() ? trEnBn(bn, QStringLiteral("Could not save the expense."), QStringLiteral("খরচ সংরক্ষণ করা যায়নি।"))
                     : trEnBn(bn, QStringLiteral("No active workspace."), QStringLiteral("কোনো সক্রিয় ওয়ার্কস্পেস নেই।")));
}

QCoro::Task<void> ExpenseSheet::pickDate() {
  // The sheet can be closed and deleted while the calendar is open, so after the await this
  // pointer is tested before any member is used.
  const QPointer<ExpenseSheet> self(this);
  const std::optional<QDate> picked = co_await pickRecordDay(this, date_, container_.read(clockProvider)->nowMicros() / 1'000'000);
  if (!self || !picked) co_return;
  date_ = *picked;
  dateField_->setText(expenseDayLabel(date_, bengali_));
}

QCoro::Task<std::optional<bool>> openExpenseSheet(QWidget *context, ProviderContainer &container, ExpenseSheetInputs inputs) {
  // The container is held by reference and must outlive the sheet. The inputs are moved into the
  // builder and copied from there into the form, because a non-mutable lambda's captures are
  // const.
  return showLedgerSheet(context, [&container, inputs = std::move(inputs)](std::function<void(bool)> close, QWidget *parent) -> QWidget * {
    return new ExpenseSheet(container, inputs, std::move(close), parent);
  });
}

}  // namespace tavro
