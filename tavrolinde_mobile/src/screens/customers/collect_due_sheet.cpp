/*
 * Shows the sheet that collects a customer's due, as one payment or split over several methods,
 * posts it and then replaces the form with a confirmation. Fields keep what was typed, refresh()
 * derives what is visible, enabled and totalled from them, and submit() parses them again before
 * posting. A holder shared between the sheet and showCollectDueSheet() carries a recorded result
 * out however the sheet is closed, and tells a late answer that the sheet has gone. Texts are
 * written by stored callbacks, so a language switch rewrites them without rebuilding the form.
 */
#include "tavrolinde_mobile/src/screens/customers/collect_due_sheet_p.h"

#include "tavrolinde_mobile/src/screens/customers/customer_directory_widgets.h"
#include "tavrolinde_mobile/src/widgets/send_statement_actions.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/plain_text_label.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/money.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/button_spinner.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tavro {

namespace collect_due_detail {

// The wire code is stored as the item's data and goes into the collection; the two names are for
// display. The wire code is read as Latin-1 and the names as UTF-8.
struct MethodItem {
  const char *wire;
  const char *english;
  const char *bengali;
};

// The order matters: it is the order in the lists, nameMethods() matches names to items by
// position, and the first entry is the one chosen when a code is unknown.
constexpr MethodItem kMethods[] = {{"cash", "Cash", "নগদ"},
                                   {"bkash", "bKash", "bKash"},
                                   {"nagad", "Nagad", "Nagad"},
                                   {"card", "Card", "কার্ড"},
                                   {"bank", "Bank transfer", "ব্যাংক ট্রান্সফার"}};

QComboBox *methodList(bool bengaliLabels, const QString &chosen, QWidget *parent) {
  auto *box = new QComboBox(parent);
  for (const MethodItem &item : kMethods) {
    box->addItem(bengaliLabels ? QString::fromUtf8(item.bengali) : QString::fromUtf8(item.english), QString::fromLatin1(item.wire));
  }
  // findData() gives -1 for a code not in the table, and the list then starts at the first entry.
  // "bank" gives 4, the last one.
  const int index = box->findData(chosen);
  box->setCurrentIndex(index < 0 ? 0 : index);
  box->setMinimumHeight(40);
  return box;
}

// Reads the stored wire code and not the visible name, so the language of the list has no effect
// on what is sent. A list without a current item counts as cash.
QString methodOf(const QComboBox *box) {
  const QString method = box->currentData().toString();
  return method.isEmpty() ? QStringLiteral("cash") : method;
}

QLabel *sheetLabel(const QString &text, const TextStyle &style, ColorToken tone, QWidget *parent,
                   std::optional<int> weight = std::nullopt) {
  QLabel *label = plainTextLabel(text, style, tone, parent, weight);
  label->setWordWrap(true);
  return label;
}

// A split row's remove button, and the room kept for it under the rows' names.
constexpr int kRemoveButtonWidth = 32;

QString amountHint(bool bn) {
  // The English text takes the session's currency symbol at each call, while the Bengali text is
  // fixed.
  return bn ? QStringLiteral("পরিমাণ (টাকা)") : QStringLiteral("Amount (") + sessionCurrencySymbol(false) + QLatin1Char(')');
}

QLineEdit *amountField(bool bn, QWidget *parent) {
  auto *field = new QLineEdit(parent);
  // The filter and the keyboard hint only steer what is typed. An empty field is still possible,
  // so the text has to be parsed and checked before it is used.
  installTextInputFilter(field, priceInputRule());
  field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  field->setPlaceholderText(amountHint(bn));
  field->setMinimumHeight(40);
  return field;
}

// The method names of a single tender's list in a language, the choice kept.
void nameMethods(QComboBox *box, bool bn) {
  // Items are renamed in place, which leaves the selection and the wire codes as they are;
  // refilling the list would lose the selection. The loop stops at the shorter of the list and the
  // table.
  for (int i = 0; i < box->count() && i < int(std::size(kMethods)); ++i) {
    box->setItemText(i, bn ? QString::fromUtf8(kMethods[i].bengali) : QString::fromUtf8(kMethods[i].english));
  }
}

}  // namespace collect_due_detail

namespace cdsd = collect_due_detail;

// Turns minor units into the text the amount fields open with: 125000 gives "1250", 125050 gives
// "1250.50" and 125005 gives "1250.05".
QString collectDuePrefill(qint64 dueMinor) {
  // With nothing owed, or a negative due, the field opens at "0", which submit() refuses, so the
  // user has to type an amount.
  if (dueMinor <= 0) return QStringLiteral("0");
  // Exact to the paisa: a due rounded up is an overpayment the server refuses.
  const qint64 paisa = dueMinor % 100;
  if (paisa == 0) return QString::number(dueMinor / 100);
  // Padding to two digits keeps the value: without it 125005 would read "1250.5", which is 50
  // paisa and not 5.
  return QStringLiteral("%1.%2").arg(dueMinor / 100).arg(paisa, 2, 10, QLatin1Char('0'));
}

CollectDueSheet::CollectDueSheet(ProviderContainer &container, QString customerId, QString phone, qint64 dueMinor,
                                 std::optional<QString> customerEmail, std::shared_ptr<CollectDueHolder> holder,
                                 std::function<void(SettlementResult)> onDone, QWidget *parent)
    : QWidget(parent),
      container_(container),
      customerId_(std::move(customerId)),
      phone_(std::move(phone)),
      dueMinor_(dueMinor),
      email_(std::move(customerEmail)),
      holder_(std::move(holder)),
      onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("collect-due-sheet"));
  // Set before buildForm(), because say() writes each text at once in this language.
  bn_ = isBengaliContext(parent ? parent : this);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(20, 16, 20, 20);
  column_->setSpacing(12);
  buildForm();
  refresh();
  // A language switched while the sheet is open: its words, the error showing and the figures turn to it with
  // every amount, method, note and tick as typed, and a payment recorded stays recorded.
  watchLocale(this, [this] {
    if (isBengaliContext(this) == bn_) return;
    bn_ = isBengaliContext(this);
    // The callbacks rewrite the fixed words, while refresh() below rewrites those that depend on
    // state, such as the toggle's label, the amount error and the split total. bn_ has to be
    // updated first, as both the error text and refresh() read it.
    for (const auto &put : tellers_) put(bn_);
    if (errorWords_) error_->setText(trEnBn(bn_, errorWords_->first, errorWords_->second));
    refresh();
  });
  // Focus is asked for on the next turn of the event loop, after this constructor has returned.
  // The timer is tied to the field, so it does not fire if the field is destroyed first.
  QTimer::singleShot(0, amount_, [field = QPointer<QLineEdit>(amount_)] {
    if (field) field->setFocus();
  });
}

// Runs the callback now and keeps it for later language switches. Widgets it writes to must
// therefore exist before the call, and the list must be cleared before they are destroyed, as
// showSuccess() does.
void CollectDueSheet::say(std::function<void(bool)> put) {
  put(bn_);
  tellers_.push_back(std::move(put));
}

// Creates both the single and the split view, each with its own prefilled amount; refresh()
// decides which one shows.
void CollectDueSheet::buildForm() {
  const QString prefill = collectDuePrefill(dueMinor_);
  form_ = new QWidget(this);
  auto *column = new QVBoxLayout(form_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  QLabel *title = cdsd::sheetLabel(QString(), kitTextTheme().titleMedium, ColorToken::fg, form_, QFont::DemiBold);
  column->addWidget(title);
  QLabel *outstanding = cdsd::sheetLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, form_);
  outstanding->setObjectName(QStringLiteral("collect-due-outstanding"));
  column->addWidget(outstanding);
  // A negative due is shown as zero.
  say([this, title, outstanding](bool bn) {
    title->setText(trEnBn(bn, QStringLiteral("Collect due"), QStringLiteral("বাকি আদায়")));
    outstanding->setText(trEnBn(bn, QStringLiteral("Outstanding"), QStringLiteral("বকেয়া")) + QStringLiteral(": ") +
                         customersMoney(std::max<qint64>(dueMinor_, 0), bn, false));
  });

  splitToggle_ = new QPushButton(themedIcon(QStringLiteral("arrow-left-right"), ColorToken::accent, form_), QString(), form_);
  splitToggle_->setObjectName(QStringLiteral("collect-due-split-toggle"));
  splitToggle_->setProperty("variant", QStringLiteral("text"));
  splitToggle_->setAutoDefault(false);
  splitToggle_->setCursor(Qt::PointingHandCursor);
  column->addWidget(splitToggle_, 0, Qt::AlignRight);
  // Only the flag changes. Each view keeps its own amounts and methods, so switching back and
  // forth loses nothing, and submit() reads the view on show.
  connect(splitToggle_, &QPushButton::clicked, this, [this] {
    split_ = !split_;
    refresh();
  });

  single_ = new QWidget(form_);
  auto *singleColumn = new QVBoxLayout(single_);
  singleColumn->setContentsMargins(0, 0, 0, 0);
  singleColumn->setSpacing(6);
  // The amount's name stands above it: the field opens filled, so a placeholder alone would never show.
  QLabel *amountLabel = cdsd::sheetLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, single_);
  amountLabel->setObjectName(QStringLiteral("collect-due-amount-label"));
  singleColumn->addWidget(amountLabel);
  amount_ = cdsd::amountField(bn_, single_);
  amount_->setObjectName(QStringLiteral("collect-due-amount"));
  amount_->setText(prefill);
  singleColumn->addWidget(amount_);
  amountError_ = cdsd::sheetLabel(QString(), kitTextTheme().bodySmall, ColorToken::danger, single_);
  amountError_->setObjectName(QStringLiteral("collect-due-amount-error"));
  singleColumn->addWidget(amountError_);
  QLabel *methodLabel = cdsd::sheetLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, single_);
  singleColumn->addWidget(methodLabel);
  method_ = cdsd::methodList(bn_, QStringLiteral("cash"), single_);
  method_->setObjectName(QStringLiteral("collect-due-method"));
  // Comes after method_ is created, since say() runs the callback at once and it renames that
  // list's items.
  say([this, amountLabel, methodLabel](bool bn) {
    amountLabel->setText(cdsd::amountHint(bn));
    amount_->setPlaceholderText(cdsd::amountHint(bn));
    methodLabel->setText(trEnBn(bn, QStringLiteral("Method"), QStringLiteral("মাধ্যম")));
    cdsd::nameMethods(method_, bn);
  });
  singleColumn->addWidget(method_);
  column->addWidget(single_);
  // Connected after the prefill is set, because refresh() also works on the split view and the
  // submit button, which do not exist yet at this point.
  connect(amount_, &QLineEdit::textChanged, this, [this] { refresh(); });

  splitView_ = new QWidget(form_);
  auto *splitColumn = new QVBoxLayout(splitView_);
  splitColumn->setContentsMargins(0, 0, 0, 0);
  splitColumn->setSpacing(8);
  // The rows' method and amount are named once above them, in the rows' own proportions.
  auto *splitLabels = new QWidget(splitView_);
  splitLabels->setObjectName(QStringLiteral("collect-due-split-labels"));
  auto *labelLine = new QHBoxLayout(splitLabels);
  labelLine->setContentsMargins(0, 0, 0, 0);
  labelLine->setSpacing(8);
  QLabel *splitMethodLabel = cdsd::sheetLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, splitLabels);
  splitMethodLabel->setObjectName(QStringLiteral("collect-due-split-method-label"));
  QLabel *splitAmountLabel = cdsd::sheetLabel(QString(), kitTextTheme().labelMedium, ColorToken::fgMuted, splitLabels);
  splitAmountLabel->setObjectName(QStringLiteral("collect-due-split-amount-label"));
  // Widths by the stretch alone, in names and rows alike, so each name stands exactly over its field.
  for (QLabel *label : {splitMethodLabel, splitAmountLabel}) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The stretches 2 and 3 must match those in addSplitRow(). At a width of 348, the names have 348
  // - 8 - 40 = 300 to share, and a row has 348 - 16 - 32 = 300, so both divide into 120 and 180.
  labelLine->addWidget(splitMethodLabel, 2);
  labelLine->addWidget(splitAmountLabel, 3);
  // As wide as a row's remove button and the gap before it (a layout puts no gap beside its own spacing).
  labelLine->addSpacing(labelLine->spacing() + cdsd::kRemoveButtonWidth);
  splitColumn->addWidget(splitLabels);
  say([splitMethodLabel, splitAmountLabel](bool bn) {
    splitMethodLabel->setText(trEnBn(bn, QStringLiteral("Method"), QStringLiteral("মাধ্যম")));
    splitAmountLabel->setText(cdsd::amountHint(bn));
  });
  rowsColumn_ = new QVBoxLayout;
  rowsColumn_->setSpacing(8);
  splitColumn->addLayout(rowsColumn_);
  addRow_ = new QPushButton(themedIcon(QStringLiteral("plus-lg"), ColorToken::accent, splitView_), QString(), splitView_);
  addRow_->setObjectName(QStringLiteral("collect-due-split-add"));
  addRow_->setProperty("variant", QStringLiteral("text"));
  addRow_->setAutoDefault(false);
  splitColumn->addWidget(addRow_, 0, Qt::AlignLeft);
  connect(addRow_, &QPushButton::clicked, this, [this] {
    // A new tender starts without an amount, so the split cannot be submitted until one is typed
    // or the row is removed.
    addSplitRow(QStringLiteral("bank"), QString());
    refresh();
  });
  splitTotal_ = cdsd::sheetLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fg, splitView_, QFont::DemiBold);
  splitTotal_->setObjectName(QStringLiteral("collect-due-split-total"));
  splitColumn->addWidget(splitTotal_);
  column->addWidget(splitView_);
  // The split opens with one cash row for the whole due, the same as the single view. From here
  // until the payment is recorded there is at least one row, as removeSplitRow() refuses to take
  // the last.
  addSplitRow(QStringLiteral("cash"), prefill);

  notes_ = new QLineEdit(form_);
  notes_->setObjectName(QStringLiteral("collect-due-notes"));
  notes_->setMaxLength(200);
  notes_->setMinimumHeight(40);
  column->addWidget(notes_);

  auto *advanceRow = new QHBoxLayout;
  auto *advanceText = new QVBoxLayout;
  advanceText->setSpacing(2);
  QLabel *advance = cdsd::sheetLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fg, form_, QFont::DemiBold);
  advanceText->addWidget(advance);
  QLabel *advanceLine = cdsd::sheetLabel(QString(), kitTextTheme().bodySmall, ColorToken::fgMuted, form_);
  advanceText->addWidget(advanceLine);
  advanceRow->addLayout(advanceText, 1);
  allowAdvance_ = new QCheckBox(form_);
  allowAdvance_->setObjectName(QStringLiteral("collect-due-allow-advance"));
  advanceRow->addWidget(allowAdvance_, 0, Qt::AlignVCenter);
  column->addLayout(advanceRow);

  error_ = cdsd::sheetLabel(QString(), kitTextTheme().bodyMedium, ColorToken::danger, form_);
  error_->setObjectName(QStringLiteral("collect-due-error"));
  error_->setVisible(false);
  column->addWidget(error_);

  submit_ = new QPushButton(themedIcon(QStringLiteral("check2"), ColorToken::accentFg, form_), QString(), form_);
  // Placed after submit_ is created, because the callback runs at once and sets that button's
  // text. Inside it, the checkbox takes its accessible name from the label, so the label's text is
  // set first.
  say([this, advance, advanceLine](bool bn) {
    addRow_->setText(trEnBn(bn, QStringLiteral("Add tender"), QStringLiteral("আরেকটি পদ্ধতি যোগ করুন")));
    notes_->setPlaceholderText(trEnBn(bn, QStringLiteral("Notes (optional)"), QStringLiteral("নোট (ঐচ্ছিক)")));
    advance->setText(trEnBn(bn, QStringLiteral("Allow advance"), QStringLiteral("অগ্রিম অনুমতি")));
    advanceLine->setText(trEnBn(bn, QStringLiteral("Accept more than the due as customer credit."),
                                QStringLiteral("বকেয়ার চেয়ে বেশি গ্রাহক ক্রেডিট হিসেবে নিন।")));
    allowAdvance_->setAccessibleName(advance->text());
    submit_->setText(trEnBn(bn, QStringLiteral("Record payment"), QStringLiteral("পেমেন্ট রেকর্ড করুন")));
  });
  submit_->setObjectName(QStringLiteral("collect-due-submit"));
  submit_->setProperty("variant", QStringLiteral("filled"));
  submit_->setMinimumHeight(48);
  // In a QDialog, Enter presses an auto-default button. With this off, Enter in an amount field
  // does not record a payment through this button.
  submit_->setAutoDefault(false);
  submit_->setCursor(Qt::PointingHandCursor);
  submitSpinner_ = new ButtonSpinner(18, std::nullopt, submit_);
  submitSpinner_->hide();
  column->addWidget(submit_);
  const QPointer<CollectDueSheet> self(this);
  // A slot cannot await the coroutine, so it is started and left to run. Repeated clicks are
  // stopped by the busy_ test at the start of submit().
  connect(submit_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->submit(), QStringLiteral("customers.collect_due"));
  });
  column_->addWidget(form_);
}

void CollectDueSheet::addSplitRow(const QString &method, const QString &amount) {
  SplitRow row;
  row.widget = new QWidget(splitView_);
  auto *line = new QHBoxLayout(row.widget);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(8);
  // The split rows name their methods in English in both languages.
  row.method = cdsd::methodList(false, method, row.widget);
  row.amount = cdsd::amountField(bn_, row.widget);
  // Set before textChanged is connected below, so filling the row does not trigger refresh(). The
  // first row is added while the form is still being built, before some widgets refresh() needs
  // exist.
  row.amount->setText(amount);
  auto *remove = new QToolButton(row.widget);
  remove->setIcon(themedIcon(QStringLiteral("trash"), ColorToken::fgMuted, row.widget));
  remove->setToolTip(trEnBn(bn_, QStringLiteral("Remove"), QStringLiteral("সরান")));
  // A row removed takes its words with it.
  watchLocale(row.widget, [field = row.amount, remove] {
    // Asks the widget for the language and does not use bn_, so it does not matter whether the
    // sheet or the row hears of the switch first.
    const bool bn = isBengaliContext(remove);
    field->setPlaceholderText(cdsd::amountHint(bn));
    remove->setToolTip(trEnBn(bn, QStringLiteral("Remove"), QStringLiteral("সরান")));
  });
  remove->setAutoRaise(true);
  remove->setFixedWidth(cdsd::kRemoveButtonWidth);
  // The method list and the amount ignore their own preferred widths, as the names above them do,
  // so that the stretches alone set the columns.
  row.method->setSizePolicy(QSizePolicy::Ignored, row.method->sizePolicy().verticalPolicy());
  row.amount->setSizePolicy(QSizePolicy::Ignored, row.amount->sizePolicy().verticalPolicy());
  line->addWidget(row.method, 2);
  line->addWidget(row.amount, 3);
  line->addWidget(remove);
  rowsColumn_->addWidget(row.widget);
  connect(row.amount, &QLineEdit::textChanged, this, [this] { refresh(); });
  // Captures the row's widget and not its index, because indexes shift when an earlier row is
  // removed.
  connect(remove, &QToolButton::clicked, this, [this, widget = row.widget] { removeSplitRow(widget); });
  rows_.append(row);
  renumberRows();
}

// Finds the row by its widget, takes it out of the layout and the list, then renumbers what
// remains and updates the total.
void CollectDueSheet::removeSplitRow(QWidget *widget) {
  // Rows stay put while a payment is being posted, and the last row cannot be removed.
  if (busy_ || rows_.size() < 2) return;
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    if (rows_.at(i).widget != widget) continue;
    rowsColumn_->removeWidget(widget);
    widget->hide();
    // The click comes from a button inside this widget, so deletion waits for the event loop.
    // Deleting it directly would destroy the button during its own signal.
    widget->deleteLater();
    rows_.removeAt(i);
    break;
  }
  renumberRows();
  refresh();
}

// Keeps the object names in step with positions: when row 1 of 0, 1 and 2 is removed, the former
// row 2 becomes "collect-due-split-row-1".
void CollectDueSheet::renumberRows() {
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    const SplitRow &row = rows_.at(i);
    row.widget->setObjectName(QStringLiteral("collect-due-split-row-%1").arg(i));
    row.method->setObjectName(QStringLiteral("collect-due-split-method-%1").arg(i));
    row.amount->setObjectName(QStringLiteral("collect-due-split-amount-%1").arg(i));
    // The button is looked up as the row's QToolButton here and in refresh(), so a second tool
    // button in a row could be picked up in its place.
    if (auto *remove = row.widget->findChild<QToolButton *>()) remove->setObjectName(QStringLiteral("collect-due-split-remove-%1").arg(i));
  }
}

// Text that cannot be parsed counts as 0. That leaves the total usable while the user types, and
// splitRowsValid() still turns the row down.
qint64 CollectDueSheet::splitRowMinor(const SplitRow &row) const {
  const std::optional<Money> parsed = parseMoney(row.amount->text());
  return parsed ? parsed->minor() : 0;
}

// Adds up in minor units: rows of "300" and "200.50" give 30000 + 20050 = 50050. A row left empty
// adds nothing.
qint64 CollectDueSheet::splitTotalMinor() const {
  qint64 total = 0;
  for (const SplitRow &row : rows_) total += splitRowMinor(row);
  return total;
}

// One row that is empty, unreadable or zero fails the whole split. The sum is not compared with
// the due here; an overpayment comes back as an error from the posting.
bool CollectDueSheet::splitRowsValid() const {
  if (rows_.isEmpty()) return false;
  for (const SplitRow &row : rows_) {
    if (splitRowMinor(row) <= 0) return false;
  }
  return true;
}

// Keeps the words in both languages, so that the message on show can be rewritten after a language
// switch. Passing no value clears and hides it.
void CollectDueSheet::setError(std::optional<std::pair<QString, QString>> error) {
  errorWords_ = std::move(error);
  error_->setText(errorWords_ ? trEnBn(bn_, errorWords_->first, errorWords_->second) : QString());
  error_->setVisible(errorWords_.has_value());
}

void CollectDueSheet::refresh() {
  // After success the form's widgets are on their way out, but the locale watch still calls this
  // method. The test keeps it from touching them.
  if (result_) return;
  splitToggle_->setText(split_ ? trEnBn(bn_, QStringLiteral("Single tender"), QStringLiteral("একক পদ্ধতি"))
                               : trEnBn(bn_, QStringLiteral("Split payment"), QStringLiteral("ভাগ করে পরিশোধ")));
  splitToggle_->setEnabled(!busy_);
  single_->setVisible(!split_);
  splitView_->setVisible(split_);
  const QString typed = amount_->text();
  std::optional<QString> fieldError;
  // An empty field shows no error while the user types; submit() is what refuses it.
  if (!typed.isEmpty()) fieldError = validateMoneyTaka(typed, {.isBn = bn_, .requirePositive = true}).error;
  amountError_->setText(fieldError.value_or(QString()));
  amountError_->setVisible(fieldError.has_value());
  method_->setEnabled(!busy_);
  for (const SplitRow &row : rows_) {
    row.method->setEnabled(!busy_);
    // Removal needs a second row, the same limit removeSplitRow() applies.
    if (auto *remove = row.widget->findChild<QToolButton *>()) remove->setEnabled(!busy_ && rows_.size() >= 2);
  }
  addRow_->setEnabled(!busy_);
  splitTotal_->setText(trEnBn(bn_, QStringLiteral("Split total"), QStringLiteral("মোট (ভাগ করা)")) + QStringLiteral(": ") +
                       customersMoney(splitTotalMinor(), bn_, false));
  allowAdvance_->setEnabled(!busy_);
  // Stays enabled with an invalid amount, so that a press can lead submit() to say what is wrong.
  submit_->setEnabled(!busy_);
  // While the payment is recorded the ring stands where the tick was, beside the words.
  ButtonSpinner::showInIconPlace(submit_, submitSpinner_, busy_, themedIcon(QStringLiteral("check2"), ColorToken::accentFg, this));
}

// Validates, posts once and then shows either the confirmation or an error with the form as typed.
// The checks that can stop early come before busy_ is set, so their returns have nothing to undo.
QCoro::Task<void> CollectDueSheet::submit() {
  if (busy_ || result_) co_return;
  const bool split = split_;
  std::optional<qint64> amountMinor;
  if (split) {
    if (!splitRowsValid()) {
      setError(std::pair{QStringLiteral("Enter a valid amount for every tender."), QStringLiteral("প্রতিটি পদ্ধতির জন্য সঠিক পরিমাণ লিখুন।")});
      co_return;
    }
  } else {
    const std::optional<Money> parsed = parseMoney(amount_->text());
    // The least amount accepted is one minor unit.
    if (!parsed || parsed->minor() < 1) {
      setError(std::pair{QStringLiteral("Enter a valid amount."), QStringLiteral("সঠিক পরিমাণ লিখুন।")});
      co_return;
    }
    amountMinor = parsed->minor();
  }
  if (!canCollectDue(container_)) {
    setError(std::pair{QStringLiteral("Sign in to collect a payment."), QStringLiteral("পেমেন্ট নিতে সাইন ইন করুন।")});
    co_return;
  }
  const QPointer<CollectDueSheet> self(this);
  // The holder is held by its own shared pointer, so it can still be read after the await.
  const std::shared_ptr<CollectDueHolder> holder = holder_;
  // Set before the await, and refresh() then disables the tender controls and the button. A second
  // click meanwhile ends at the first test of this method.
  busy_ = true;
  setError(std::nullopt);
  refresh();
  const bool allowAdvance = allowAdvance_->isChecked();
  const QString notes = trimText(notes_->text());
  DueCollection collection;
  collection.customerId = customerId_;
  // The key stays the same across retries until it is replaced below, which is what lets a
  // repeated request count as one payment.
  collection.intent = intent_;
  collection.allowAdvance = allowAdvance;
  collection.notes = notes;
  // A split fills the tenders and leaves the amount and method unset; a single payment does the
  // reverse.
  if (split) {
    for (const SplitRow &row : rows_) collection.tenders.append(SettleTender{cdsd::methodOf(row.method), splitRowMinor(row)});
  } else {
    collection.amountMinor = amountMinor;
    collection.method = cdsd::methodOf(method_);
  }
  const SettlementResultOf<SettlementResult> answer = co_await postDueCollection(container_, std::move(collection));
  // An answer after the sheet closed changes nothing: its caller has already been told "nothing settled".
  if (!self || holder->closed) co_return;
  busy_ = false;
  if (answer.isOk()) {
    // Stored in the holder as soon as the payment is recorded, so the caller gets the result even
    // if the confirmation is closed without its Done button. result_ must be set before
    // showSuccess(), which reads it.
    holder->result = answer.value();
    result_ = answer.value();
    showSuccess();
    co_return;
  }
  const SettlementError &error = answer.error();
  // These two answers are refusals, so the next attempt is a new request and gets a new key. After
  // an offline error the outcome may be unknown, so the key is kept.
  if (error.kind() == SettlementErrorKind::overpayment || error.kind() == SettlementErrorKind::rejected) {
    intent_ = IntentKey::fresh();
  }
  switch (error.kind()) {
    case SettlementErrorKind::offline:
      if (error.neverSent()) {
        // No connection at all: the payment never left, so nothing can have been recorded.
        setError(std::pair{QStringLiteral("You are offline. Collecting a due needs a connection — try again when back online."),
                           QStringLiteral("আপনি অফলাইনে আছেন। বাকি আদায়ের জন্য সংযোগ দরকার — অনলাইনে ফিরে আবার চেষ্টা করুন।")});
        break;
      }
      // The request left: the server may have recorded the payment. Sending again is safe (same key).
      setError(std::pair{QStringLiteral("We could not confirm this payment — it may have been recorded. Check the customer's "
                                        "balance; collecting again records it only once."),
                         QStringLiteral("এই পেমেন্ট নিশ্চিত করা যায়নি — এটি রেকর্ড হয়ে থাকতে পারে। গ্রাহকের ব্যালান্স দেখুন; "
                                        "আবার আদায় করলে একবারই রেকর্ড হবে।")});
      break;
    case SettlementErrorKind::overpayment:
      setError(std::pair{QStringLiteral("Amount is more than the outstanding due. Turn on “Allow advance” to accept the surplus as credit."),
                         QStringLiteral("পরিমাণ বকেয়ার চেয়ে বেশি। উদ্বৃত্ত ক্রেডিট হিসেবে নিতে “অগ্রিম অনুমতি” চালু করুন।")});
      // Unticked so that taking the surplus as credit needs a new, deliberate tick after the
      // message.
      allowAdvance_->setChecked(false);
      break;
    case SettlementErrorKind::rejected:
      // The error's own message is appended as it comes in both languages; only the words before
      // it are translated.
      setError(std::pair{QStringLiteral("Settlement failed: ") + error.message(), QStringLiteral("আদায় ব্যর্থ: ") + error.message()});
      break;
    case SettlementErrorKind::noClient:
      setError(std::nullopt);
      break;
  }
  // busy_ is off by now, so this enables the form again and removes the spinner. The fields were
  // not cleared, so the user can correct them and try again.
  refresh();
}

void CollectDueSheet::showSuccess() {
  form_->hide();
  form_->deleteLater();
  // The rows point at widgets that go with the form, so the list is emptied together with it.
  rows_.clear();
  tellers_.clear();  // the form's words go with it
  errorWords_.reset();
  const SettlementResult result = *result_;
  // A negative balance is what the customer still owes: -30000 gives a new due of 30000. Zero or a
  // positive balance gives 0, so credit is not shown as a due.
  const qint64 newDue = result.balanceAfterMinor < 0 ? -result.balanceAfterMinor : 0;
  auto *done = new QWidget(this);
  done->setObjectName(QStringLiteral("collect-due-success-view"));
  auto *column = new QVBoxLayout(done);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  QLabel *title = cdsd::sheetLabel(QString(), kitTextTheme().titleMedium, ColorToken::success, done, QFont::DemiBold);
  title->setObjectName(QStringLiteral("collect-due-success"));
  column->addWidget(title);
  QLabel *line = cdsd::sheetLabel(QString(), kitTextTheme().bodyLarge, ColorToken::fg, done);
  line->setObjectName(QStringLiteral("collect-due-success-line"));
  column->addWidget(line);
  QLabel *send = cdsd::sheetLabel(QString(), kitTextTheme().bodyMedium, ColorToken::fgMuted, done);
  column->addWidget(send);
  std::optional<QString> phone;
  // An empty number is passed on as no number at all.
  if (!phone_.isEmpty()) phone = phone_;
  column->addWidget(makeSendStatementActions(container_, customerId_, newDue, phone, email_, result.amountMinor, done));
  auto *finish = new QPushButton(done);
  // The settlement number and the new due are captured by value, so the line can be written again
  // in the other language without the local result. This callback goes into the list just cleared
  // above.
  say([title, line, send, finish, number = result.settlementNo, newDue](bool bn) {
    title->setText(trEnBn(bn, QStringLiteral("Payment recorded"), QStringLiteral("পেমেন্ট রেকর্ড হয়েছে")));
    line->setText(number + QStringLiteral(" · ") + trEnBn(bn, QStringLiteral("New due"), QStringLiteral("নতুন বাকি")) + QStringLiteral(": ") +
                  customersMoney(newDue, bn, false));
    send->setText(trEnBn(bn, QStringLiteral("Send the customer a payment confirmation (optional):"),
                         QStringLiteral("গ্রাহককে পেমেন্ট নিশ্চিতকরণ পাঠান (ঐচ্ছিক):")));
    finish->setText(trEnBn(bn, QStringLiteral("Done"), QStringLiteral("সম্পন্ন")));
  });
  finish->setObjectName(QStringLiteral("collect-due-done"));
  finish->setProperty("variant", QStringLiteral("filled"));
  finish->setMinimumHeight(48);
  finish->setAutoDefault(false);
  finish->setCursor(Qt::PointingHandCursor);
  connect(finish, &QPushButton::clicked, this, [this] {
    // Hands the result to the callback given by the opener, which closes the route with it.
    if (onDone_ && result_) onDone_(*result_);
  });
  column->addWidget(finish);
  column_->addWidget(done);
}

// Opens the sheet and waits until it is closed. The container is taken by reference and used by
// the sheet, so it has to outlive the wait.
QCoro::Task<std::optional<SettlementResult>> showCollectDueSheet(QWidget *context, ProviderContainer &container, QString customerId,
                                                                 QString phone, qint64 dueMinor,
                                                                 std::optional<QString> customerEmail) {
  // Shared by this coroutine, the builder and the sheet, so a posting still under way can read it
  // after this function has returned.
  auto holder = std::make_shared<CollectDueHolder>();
  ModalContentBuilder<SettlementResult> build = [&container, holder, customerId, phone, dueMinor,
                                                 customerEmail](ModalRoute<SettlementResult> &route) -> QWidget * {
    return new CollectDueSheet(container, customerId, phone, dueMinor, customerEmail, holder,
                               [&route](SettlementResult result) { route.close(std::move(result)); }, route.context());
  };
  AppModalSheetOptions options;
  options.scrollableContent = true;
  std::optional<SettlementResult> handed = co_await showAppModalSheet<SettlementResult>(context, std::move(build), options);
  // Set as soon as the sheet has closed, so that an answer arriving later is dropped by submit()
  // and does not alter a result already returned.
  holder->closed = true;
  // The Done button hands the result over directly. When the sheet is closed another way, the
  // holder supplies a payment already recorded, or no value if there was none.
  if (handed) co_return handed;
  co_return holder->result;
}

}  // namespace tavro

