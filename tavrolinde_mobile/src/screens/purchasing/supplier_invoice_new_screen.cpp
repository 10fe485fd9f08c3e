/*
 * Builds the form that records a new supplier invoice and hands it to the purchasing actions
 * controller. Edits and picks land in the input widgets or in members, and refresh() then derives
 * the shown texts, errors and button states from them. The receipt field may hold a typed number
 * or a receipt id, and checkReceipt() turns the first into the second using the receipts of the
 * chosen supplier. While that list is loading, a link or a save is remembered in a flag and run
 * again when the list arrives. Once the field holds an id, refreshReceipt() swaps it for a card
 * describing the receipt.
 */
#include "tavrolinde_mobile/src/screens/purchasing/supplier_invoice_new_screen_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/router/router.h"
#include "tavrolinde_mobile/src/router/router_later.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_parts.h"
#include "tavrolinde_mobile/src/screens/purchasing/grn_detail_screen.h"
#include "tavrolinde_mobile/src/screens/purchasing/purchasing_paper_parts.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/invoice_receipt_choices.h"
#include "tavrolinde_mobile/src/state/purchasing_actions.h"
#include "tavrolinde_mobile/src/state/purchasing_state.h"
#include "tavrolinde_mobile/src/state/read_future.h"
#include "tavrolinde_mobile/src/util/datetime.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/util/validators.h"
#include "tavrolinde_mobile/src/widgets/business_page_header.h"
#include "tavrolinde_mobile/src/widgets/entry_view_parts.h"
#include "tavrolinde_mobile/src/widgets/supplier_pick_sheet.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_mobile/src/widgets/two_language_texts.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/state/provider_watch.h"
#include "tavrolinde_shared/src/tokens/themed_icon.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/widgets/ascii_digits.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/pick_field.h"
#include "tavrolinde_shared/src/widgets/selection_picker.h"
#include "tavrolinde_shared/src/widgets/typing_focus.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace tavro {

namespace {

// Adding this many seconds moves a time by exactly one Dhaka day, because the form treats Dhaka as
// a fixed six-hour offset with no clock changes.
constexpr qint64 kInvoiceDaySeconds = 86'400;

}  // namespace

// Turns paisa into text for the amount field, without separators or a currency sign. 500000 gives
// "5000", and 123405 gives "1234.05", where the remainder 5 is padded to two digits. A missing,
// zero or negative amount gives an empty string, so the field shows its hint instead.
QString supplierInvoiceAmountText(std::optional<qint64> amountMinor) {
  if (!amountMinor || *amountMinor <= 0) return {};
  if (*amountMinor % 100 == 0) return QString::number(*amountMinor / 100);
  return QStringLiteral("%1.%2").arg(*amountMinor / 100).arg(*amountMinor % 100, 2, 10, QChar(u'0'));
}

// Midnight of the given day at UTC+6, returned in UTC: 10 March becomes 9 March 18:00 UTC. Turn it
// back into a day with dhakaCalendarDay(), since its plain UTC date is one day early.
QDateTime dhakaDayStart(QDate day) { return QDateTime(day, QTime(0, 0), Qt::OffsetFromUTC, 6 * 3600).toUTC(); }

SupplierInvoiceNewScreen::SupplierInvoiceNewScreen(ProviderContainer &container, Router *router, SupplierInvoiceNewArguments arguments,
                                                   QWidget *parent)
    : QWidget(parent), container_(container), router_(router) {
  setObjectName(QStringLiteral("invoice-new-screen"));
  // A form: the keys go into its first empty field as it opens, not to the view that scrolls it.
  keepPageTypingFocus(this);
  bengali_ = isBengaliContext(parent ? parent : this);
  const bool bn = bengali_;
  // The callbacks below and the pickers' coroutines can run after the form is closed, so they hold
  // this guarded pointer and test it before touching a member.
  const QPointer<SupplierInvoiceNewScreen> self(this);
  const auto rebuild = [self] {
    if (self) self->refresh();
  };
  // Held as a replaceable function, and pickDate() goes through it without calling the panel
  // directly.
  datePicker_ = showDatePickerPanel;
  supplierId_ = arguments.supplierId.value_or(QString());
  supplierName_ = arguments.supplierName.value_or(QString());
  // The starting date is the present moment, not a midnight; a picked date is stored as the start
  // of its Dhaka day. Code that compares the two dates therefore has to compare days, as
  // dueBeforeInvoice() does.
  invoiceDate_ = container_.read(clockProvider)->nowUtc();
  dueDate_ = invoiceDate_.addSecs(30 * kInvoiceDaySeconds);
  const TextTheme &theme = kitTextTheme();
  // Each fixed text with its words in both languages, set now and again when the language is switched.
  TwoLanguageTexts words(bn);

  QToolButton *back = router_ && router_->canPop() ? paperBackButton(QStringLiteral("invoice-new-back"), router_, this) : nullptr;
  auto *pageHeader = new BusinessPageHeader(QString(), QString(), {}, back, this);
  words.say([pageHeader](const QString &text) { pageHeader->titleLabel()->setText(text); }, "New supplier invoice", "নতুন সরবরাহকারী চালান");
  const PaperFormPage page = paperFormPage(this, pageHeader);
  QWidget *form = page.body.content;
  QVBoxLayout *column = page.body.column;

  supplier_ = new PickField({}, form);
  supplier_->setObjectName(QStringLiteral("invoice-new-supplier"));
  column->addWidget(supplier_);
  number_ = new QLineEdit(form);
  number_->setObjectName(QStringLiteral("invoice-new-no"));
  number_->setPlaceholderText(QStringLiteral("INV-2026-0001"));
  connect(number_, &QLineEdit::textChanged, this, rebuild);
  column->addWidget(words.captioned("Invoice number", "চালান নম্বর", number_, form));
  amount_ = paperAmountField(QStringLiteral("invoice-new-amount"), form);
  words.hint(amount_, "e.g. 5000", "যেমন ৫০০০");
  // The prefill is set before textChanged is connected. The other way round, refresh() would run
  // here and use labels and buttons that are not built yet. The receipt field below keeps the same
  // order.
  amount_->setText(supplierInvoiceAmountText(arguments.amountMinor));
  connect(amount_, &QLineEdit::textChanged, this, rebuild);
  column->addWidget(words.captioned("Amount", "পরিমাণ", amount_, form));
  amountError_ = entryText({}, theme.bodySmall, ColorToken::danger, QStringLiteral("invoice-new-amount-error"), form);
  column->addWidget(amountError_);

  auto *days = new QHBoxLayout;
  days->setSpacing(12);
  // Both date buttons start without text; refresh() writes the caption and the date into them.
  invoiceDay_ = paperButton({}, QStringLiteral("outlined"), QStringLiteral("invoice-new-date"), form);
  invoiceDay_->setIcon(themedIcon(QStringLiteral("calendar-event"), ColorToken::accent, invoiceDay_));
  connect(invoiceDay_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickDate(false), QStringLiteral("invoice-new-date"));
  });
  days->addWidget(invoiceDay_, 1);
  dueDay_ = paperButton({}, QStringLiteral("outlined"), QStringLiteral("invoice-new-due"), form);
  dueDay_->setIcon(themedIcon(QStringLiteral("calendar-event"), ColorToken::accent, dueDay_));
  connect(dueDay_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickDate(true), QStringLiteral("invoice-new-due"));
  });
  days->addWidget(dueDay_, 1);
  column->addLayout(days);
  dueError_ = entryText({}, theme.bodySmall, ColorToken::danger, QStringLiteral("invoice-new-due-error"), form);
  words.say([error = dueError_](const QString &text) { error->setText(text); }, "Due date cannot be before the invoice date.",
      "নির্ধারিত তারিখ চালান তারিখের আগে হতে পারে না।");
  column->addWidget(dueError_);

  // The receipt is picked from the supplier's receipts, or typed by its number; what goes is the receipt's id.
  auto *receiptRow = new QWidget(form);
  auto *receiptLine = new QHBoxLayout(receiptRow);
  receiptLine->setContentsMargins(0, 0, 0, 0);
  receiptLine->setSpacing(8);
  grn_ = new QLineEdit(receiptRow);
  grn_->setObjectName(QStringLiteral("invoice-new-grn"));
  words.hint(grn_, "Link a stock receipt", "একটি স্টক রসিদ লিঙ্ক করুন");
  grn_->setText(arguments.grnId.value_or(QString()));
  // Each change of this text, typed or set by code, withdraws the last refusal and redraws.
  // Linking, picking and removing a receipt rely on this: they only change the text, and the card
  // or the field follows.
  connect(grn_, &QLineEdit::textChanged, this, [self] {
    if (!self) return;
    self->receiptError_ = ReceiptError::none;
    self->refresh();
  });
  // A typed number is looked up when editing ends, on Return or when the focus leaves, and not at
  // each key, so a half-typed number is not refused.
  connect(grn_, &QLineEdit::editingFinished, this, [self] {
    if (self) self->linkTypedReceipt();
  });
  receiptLine->addWidget(grn_, 1);
  grnPick_ = paperButton({}, QStringLiteral("outlined"), QStringLiteral("invoice-new-grn-pick"), receiptRow);
  words.text(grnPick_, "Choose", "বাছাই করুন");
  connect(grnPick_, &QPushButton::clicked, this, [self] {
    if (self) fireAndForget(self->pickReceipt(), QStringLiteral("invoice-new-grn-pick"));
  });
  receiptLine->addWidget(grnPick_);
  // This is the caption together with the row, so that refreshReceipt() can hide the whole block
  // while the card stands in its place.
  grnField_ = words.captioned("Stock receipt (optional)", "স্টক রসিদ (ঐচ্ছিক)", receiptRow, form);
  column->addWidget(grnField_);
  grnError_ = entryText({}, theme.bodySmall, ColorToken::danger, QStringLiteral("invoice-new-grn-error"), form);
  grnError_->setVisible(false);
  column->addWidget(grnError_);
  grnCardHost_ = new QVBoxLayout;
  column->addLayout(grnCardHost_);

  notes_ = paperNotesField(QStringLiteral("invoice-new-notes"), form);
  words.hint(notes_, "Internal notes", "অভ্যন্তরীণ নোট");
  column->addWidget(words.captioned("Notes (optional)", "নোট (ঐচ্ছিক)", notes_, form));
  closePaperBody(page.body);

  save_ = paperSaveBar(page.outer, QStringLiteral("invoice-new-save"), this);
  words.text(save_, "Save", "সংরক্ষণ");
  connect(save_, &QPushButton::clicked, this, [self] {
    if (self) self->submit();
  });
  // The first run fills in the texts left empty above and shows a receipt passed in the arguments.
  // It has to come after the last widget is made, because it touches nearly all of them.
  refresh();
  // A language switched while the form is open: its words turn to it with every field as typed or picked and
  // the linked receipt as it stands, nothing asked of the server again.
  watchPaperLanguage(this, bengali_, [this, words, back] {
    words.tellAgain(bengali_);
    if (back) back->setToolTip(trEnBn(bengali_, QStringLiteral("Back"), QStringLiteral("ফিরে যান")));
    refreshReceipt();
    refresh();
  });
}

std::optional<qint64> SupplierInvoiceNewScreen::amountPaisa() const { return paperPositiveAmount(amount_, bengali_).paisa; }

// Compares Dhaka days, not moments. With an invoice dated now, 10 March 09:00 UTC, and a due date
// picked as 10 March, which is stored as 9 March 18:00 UTC, the due moment is earlier but the day
// is the same, so the due date is accepted.
bool SupplierInvoiceNewScreen::dueBeforeInvoice() const { return dhakaCalendarDay(dueDate_) < dhakaCalendarDay(invoiceDate_); }

// Covers only the required fields: supplier, number and a positive amount. The order of the dates,
// a save in progress and the receipt are checked separately by the callers.
bool SupplierInvoiceNewScreen::isValid() const {
  return !supplierId_.isEmpty() && !number_->text().trimmed().isEmpty() && amountPaisa().has_value();
}

void SupplierInvoiceNewScreen::setSupplier(const QString &id, const QString &name) {
  // Another supplier's receipt cannot be this bill's.
  if (id != supplierId_) grn_->clear();
  // Clearing the receipt above already ran refresh() with the old supplier still set. The new id
  // is stored only now, so the refresh() below is the one that starts loading the new supplier's
  // receipts. Picking the same supplier again keeps the linked receipt.
  supplierId_ = id;
  supplierName_ = name;
  refresh();
}

// Runs with every refresh() but acts only when the supplier differs from the one already followed.
// That early return also lets the watch callback call refresh() without starting a new watch.
void SupplierInvoiceNewScreen::followChoices() {
  if (choicesOf_ == supplierId_) return;
  choicesOf_ = supplierId_;
  // A link or save still waiting was meant for the previous supplier's list and must not go off
  // when the new one arrives.
  linkWhenChecked_ = false;
  saveWhenChecked_ = false;
  // One watch, of the supplier picked now: it keeps the list loaded while the form is open.
  if (QObject *old = findChild<ProviderWatch *>(QStringLiteral("invoice-new-grn-choices-watch"))) old->deleteLater();
  if (supplierId_.isEmpty()) return;
  const QPointer<SupplierInvoiceNewScreen> self(this);
  const QString supplier = supplierId_;
  watch(this, container_, invoiceReceiptChoicesProvider(supplier), [self, supplier](const auto &) {
    // The work is put off to the next turn of the event loop, so the form is not changed from
    // inside the provider's notification. By then the supplier may be another one, hence the
    // second check, and the state is read afresh.
    QTimer::singleShot(0, self, [self, supplier] {
      if (!self || self->choicesOf_ != supplier) return;
      const AsyncValue<InvoiceReceiptChoices> now = self->container_.read(invoiceReceiptChoicesProvider(supplier));
      // Still nothing to check against, so the flags stay set for the next notification. A failed
      // load does go on: checkReceipt() then answers with a refusal and the user is not left
      // waiting.
      if (now.isLoading() && !now.hasValue()) return;
      // Each flag is cleared before its call, so one wait leads to one retry. Linking comes first:
      // it replaces the typed number with the receipt's id, which submit() then accepts as it
      // stands.
      if (std::exchange(self->linkWhenChecked_, false)) self->linkTypedReceipt();
      if (std::exchange(self->saveWhenChecked_, false)) self->submit();
      self->refresh();
    });
  })->setObjectName(QStringLiteral("invoice-new-grn-choices-watch"));
}

// Decides what the receipt field means and puts the id to send in the out parameter. With ready,
// an empty id means no receipt is linked; with waiting, id still holds the typed text and must not
// be used; with refused, it is empty and the reason is stored for refresh() to show. It redraws
// nothing itself, so the caller has to.
SupplierInvoiceNewScreen::ReceiptCheck SupplierInvoiceNewScreen::checkReceipt(QString &id) {
  const QString typed = grn_->text().trimmed();
  id = typed;
  // Nothing linked, or a receipt's own id (a receipt's page opens the form with it): sent as it stands.
  if (typed.isEmpty() || typed.startsWith(QLatin1String("grn_"))) return ReceiptCheck::ready;
  const AsyncValue<InvoiceReceiptChoices> choices = container_.read(invoiceReceiptChoicesProvider(supplierId_));
  // Waits only when there is nothing to search. A list that is reloading but still has its earlier
  // value is used at once, and without a supplier there is no list to wait for.
  if (!supplierId_.isEmpty() && choices.isLoading() && !choices.hasValue()) return ReceiptCheck::waiting;
  // A failed load is treated as an empty list marked as missing, so that the refusal below can
  // tell "could not check" from "no such receipt".
  const InvoiceReceiptChoices list = choices.hasValue() && !choices.hasError() ? choices.value() : InvoiceReceiptChoices{{}, true};
  const InvoiceReceiptMatch match = matchInvoiceReceipt(typed, list.items);
  if (match.kind == InvoiceReceiptMatch::Kind::found) {
    id = match.choice->summary.id;
    return ReceiptCheck::ready;
  }
  id.clear();
  refusedText_ = typed;
  // The order matters. Several matches are reported even if the server's list is missing, since
  // typing more of the number can settle it. With no match, "unknown" is claimed only when the
  // server's list was there to search.
  receiptError_ = match.kind == InvoiceReceiptMatch::Kind::several ? ReceiptError::several
                  : list.serverListMissing                         ? ReceiptError::listMissing
                                                                   : ReceiptError::unknown;
  return ReceiptCheck::refused;
}

// Replaces a typed receipt number with the id it stands for, or shows why it cannot. If the list
// is still loading, it sets a flag and followChoices() calls it again.
void SupplierInvoiceNewScreen::linkTypedReceipt() {
  if (saving_) return;
  QString id;
  const ReceiptCheck check = checkReceipt(id);
  if (check == ReceiptCheck::waiting) {
    linkWhenChecked_ = true;
    return;
  }
  // Setting the text fires textChanged, which already refreshes, hence the return. When the field
  // holds the id already, setting it would fire nothing, so that case falls through to the
  // refresh() below, as do an empty field and a refusal.
  if (check == ReceiptCheck::ready && !id.isEmpty() && id != grn_->text().trimmed()) {
    grn_->setText(id);
    return;
  }
  refresh();
}

QCoro::Task<void> SupplierInvoiceNewScreen::pickReceipt() {
  if (saving_ || supplierId_.isEmpty()) co_return;
  QPointer<SupplierInvoiceNewScreen> self(this);
  const bool bn = bengali_;
  InvoiceReceiptChoices choices;
  try {
    choices = co_await readFuture(container_, invoiceReceiptChoicesProvider(supplierId_));
  } catch (const std::exception &) {
    // A failed load does not end the action: the picker still opens, only without receipts to
    // offer.
    choices.serverListMissing = true;
  }
  if (!self) co_return;
  SelectionPickerSheet::Setup setup;
  setup.title = supplierName_.isEmpty() ? trEnBn(bn, QStringLiteral("Stock receipts"), QStringLiteral("স্টক রসিদ"))
                                        : trEnBn(bn, QStringLiteral("Stock receipts from "), QStringLiteral("স্টক রসিদ: ")) + supplierName_;
  setup.searchHint = trEnBn(bn, QStringLiteral("Search by receipt number"), QStringLiteral("রসিদ নম্বর দিয়ে খুঁজুন"));
  setup.customHint = trEnBn(bn, QStringLiteral("Or type a receipt number"), QStringLiteral("অথবা রসিদ নম্বর লিখুন"));
  setup.currentValue = grn_->text().trimmed();
  for (const InvoiceReceiptChoice &choice : choices.items) {
    const GoodsReceiptSummaryDto &receipt = choice.summary;
    QString label;
    // A queued receipt is labelled by its state and creation date, while one from the server shows
    // its number, or its id if it has none, with the date received and the amount.
    if (choice.queued) {
      label = trEnBn(bn, QStringLiteral("Not sent yet"), QStringLiteral("এখনও পাঠানো হয়নি"));
      if (receipt.createdAt > 0) label += QStringLiteral(" · ") + paperDate(receipt.createdAt, this);
    } else {
      label = receipt.grnNo.isEmpty() ? receipt.id : receipt.grnNo;
      if (receipt.receivedAt > 0) label += QStringLiteral(" · ") + paperDate(receipt.receivedAt, this);
      label += QStringLiteral(" · ") + paperMoney(grnInvoiceAmountMinor(receipt), bn);
    }
    // The id is the value and the label is only shown, so a receipt picked from the list needs no
    // lookup by number.
    setup.options.append({receipt.id, label});
  }
  const std::optional<QString> picked = co_await showSelectionPicker(this, std::move(setup));
  // The form may have been closed or a save begun while the picker was open, so both are tested
  // again; cancelling leaves the field as it was.
  if (!self || !picked || saving_) co_return;
  grn_->setText(*picked);
  // A number typed in the picker is told as one typed in the field.
  linkTypedReceipt();
}

QCoro::Task<void> SupplierInvoiceNewScreen::pickSupplier() {
  if (saving_) co_return;
  QPointer<SupplierInvoiceNewScreen> self(this);
  const std::optional<SupplierPick> pick = co_await pickPaperSupplier(container_, this);
  if (self && pick) setSupplier(pick->id, pick->name);
}

// Picks either date, the due date when due is true. An invoice date may lie from 365 days back to
// 1825 days ahead; a due date starts at the invoice date and has the same end.
QCoro::Task<void> SupplierInvoiceNewScreen::pickDate(bool due) {
  QPointer<SupplierInvoiceNewScreen> self(this);
  const QDateTime now = container_.read(clockProvider)->nowUtc();
  const QDate last = dhakaCalendarDay(now.addSecs(1825 * kInvoiceDaySeconds));
  QDate first;
  QDate initial;
  if (due) {
    first = dhakaCalendarDay(invoiceDate_);
    // The picker has to open on a day inside its range, so a due date earlier than the invoice is
    // replaced by the first allowed day.
    initial = dueBeforeInvoice() ? first : dhakaCalendarDay(dueDate_);
  } else {
    first = dhakaCalendarDay(now.addSecs(-365 * kInvoiceDaySeconds));
    initial = dhakaCalendarDay(invoiceDate_);
  }
  std::optional<QDate> picked;
  try {
    picked = co_await datePicker_(this, initial, first, last);
  } catch (const std::exception &) {
    // A picker that fails counts as cancelled, and both dates stay as they were.
    co_return;
  }
  if (!self || !picked || !picked->isValid()) co_return;
  // The answer is held to the range whatever the picker returns. std::clamp needs its lower bound
  // not to exceed the upper one, and an invoice date beyond the last day would break that;
  // std::max then narrows the range to the single day first.
  const QDateTime chosen = dhakaDayStart(std::clamp(*picked, first, std::max(first, last)));
  if (due) {
    dueDate_ = chosen;
  } else {
    invoiceDate_ = chosen;
    // The due date is pulled along only when it would fall behind. With an invoice on 10 March due
    // 9 April, moving the invoice to 20 April makes it due 20 April, while moving it to 15 March
    // leaves 9 April alone.
    if (dueBeforeInvoice()) dueDate_ = invoiceDate_;
  }
  refresh();
}

void SupplierInvoiceNewScreen::submit() {
  const std::optional<qint64> amount = amountPaisa();
  // Checked again although the button is disabled in these cases, because followChoices() also
  // calls this after a wait, during which the fields could be edited.
  if (!isValid() || !amount || dueBeforeInvoice() || saving_) return;
  const bool bn = bengali_;
  QString receipt;
  switch (checkReceipt(receipt)) {
    case ReceiptCheck::ready:
      break;
    case ReceiptCheck::waiting:
      // Saved as soon as the supplier's receipts are in.
      saveWhenChecked_ = true;
      // saving_ is still false here, so the form stays editable during the wait, and the save that
      // follows uses the fields as they are then.
      return;
    case ReceiptCheck::refused:
      // Nothing is sent and every field keeps what was typed; the line under the field says why.
      refresh();
      return;
  }
  // From here until the controller answers, the save, receipt and remove buttons are disabled, and
  // further calls to submit() return at once.
  saving_ = true;
  refresh();
  SupplierInvoiceFormInput input;
  input.supplierId = supplierId_;
  input.invoiceNo = number_->text().trimmed();
  // Dates go out as whole seconds since the epoch. A picked day is its Dhaka midnight; an
  // untouched date keeps the time at which the form was opened.
  input.invoiceDate = invoiceDate_.toMSecsSinceEpoch() / 1000;
  input.dueDate = dueDate_.toMSecsSinceEpoch() / 1000;
  input.amountMinor = *amount;
  // The receipt, like the notes below, is set only when there is something in it, so an empty
  // field is left out and not sent as an empty string.
  if (!receipt.isEmpty()) input.grnId = receipt;
  const QString notes = notes_->toPlainText().trimmed();
  if (!notes.isEmpty()) input.notes = notes;
  const PurchasingActionResult created = container_.read(purchasingActionsControllerProvider)->createSupplierInvoice(input);
  // Released before the result is looked at, so that after an error the form can be used again
  // with its fields unchanged.
  saving_ = false;
  refresh();
  if (created.isErr()) {
    showGrnSnack(this, humanErrorText(ErrorValue(created.error()), bn));
    return;
  }
  showGrnSnack(this, trEnBn(bn, QStringLiteral("Invoice recorded (queued)"), QStringLiteral("চালান রেকর্ড হয়েছে (সারিবদ্ধ)")));
  popOrGoLater(router_, QStringLiteral("/home/purchasing"));
}

// Shows the receipt as a field or as a card, judged only by whether the text begins with "grn_".
// The card has four states: queued for a receipt recorded on this device, and loading, ready or
// failed for one on the server. It runs with each refresh(), so it must cost little when nothing
// has changed.
void SupplierInvoiceNewScreen::refreshReceipt() {
  const bool bn = bengali_;
  const QString id = grn_->text().trimmed();
  const bool linked = id.startsWith(QLatin1String("grn_"));
  grnField_->setVisible(!linked);
  // The card is hidden at once because deleteLater() removes it only when control is back in the
  // event loop, and until then the old card would stand beside its replacement.
  const auto dropCard = [this] {
    if (!grnCard_) return;
    grnCard_->hide();
    grnCard_->deleteLater();
    grnCard_ = nullptr;
    shownCard_.clear();
  };
  if (!linked) {
    dropCard();
    // With the id forgotten, a late notification for the old receipt is ignored, and linking the
    // same receipt again sets up a new watch.
    watchedReceipt_.clear();
    return;
  }
  const QPointer<SupplierInvoiceNewScreen> self(this);
  const bool queued = id.startsWith(QLatin1String("grn_tmp_"));
  if (queued && !watchedReceipt_.isEmpty()) {
    // A receipt recorded here is not on the server yet: nothing to ask of it.
    if (QObject *old = findChild<ProviderWatch *>(QStringLiteral("invoice-new-grn-watch"))) old->deleteLater();
    watchedReceipt_.clear();
  }
  if (!queued && watchedReceipt_ != id) {
    // Stored before the watch is made, so its callback finds its own id here, and repeated
    // refreshes with the same id do not watch again.
    watchedReceipt_ = id;
    // The watch lives as long as the card it feeds; a later link watches its own receipt.
    if (QObject *old = findChild<ProviderWatch *>(QStringLiteral("invoice-new-grn-watch"))) old->deleteLater();
    watch(this, container_, goodsReceiptDetailProvider(id), [self, id](const auto &) {
      if (!self || self->watchedReceipt_ != id) return;
      QTimer::singleShot(0, self, [self] {
        if (self) self->refreshReceipt();
      });
    })->setObjectName(QStringLiteral("invoice-new-grn-watch"));
  }
  const TextTheme &theme = kitTextTheme();
  QString title = trEnBn(bn, QStringLiteral("Stock receipt"), QStringLiteral("স্টক রসিদ"));
  QString subtitle;
  QString lineCount;
  QString trailing;
  QString state;
  // For a queued receipt a plain loading value stands in, so the server's provider is not read
  // with an id that exists only on this device.
  const AsyncValue<GoodsReceiptDetailDto> receipt =
      queued ? AsyncValue<GoodsReceiptDetailDto>::loading() : container_.read(goodsReceiptDetailProvider(id));
  if (queued) {
    title = trEnBn(bn, QStringLiteral("Stock receipt not sent yet"), QStringLiteral("স্টক রসিদ (এখনও পাঠানো হয়নি)"));
    subtitle = trEnBn(bn, QStringLiteral("Recorded on this device — it goes to the server before this invoice."),
                      QStringLiteral("এই ডিভাইসে রেকর্ড হয়েছে — এই চালানের আগে সার্ভারে যাবে।"));
    // The only detail shown for a queued receipt is its creation date, taken from the supplier's
    // list if that is loaded and put before the sentence above.
    const AsyncValue<InvoiceReceiptChoices> choices = container_.read(invoiceReceiptChoicesProvider(supplierId_));
    if (choices.hasValue() && !choices.hasError()) {
      for (const InvoiceReceiptChoice &choice : choices.value().items) {
        if (choice.summary.id == id && choice.summary.createdAt > 0) subtitle = paperDate(choice.summary.createdAt, this) + QStringLiteral(" · ") + subtitle;
      }
    }
    state = QStringLiteral("queued");
  } else if (receipt.hasValue() && !receipt.hasError()) {
    const GoodsReceiptDetailDto &detail = receipt.value();
    title = detail.summary.grnNo;
    const qint64 count = detail.lines.size();
    const QString when = detail.summary.receivedAt < 1 ? QStringLiteral("—") : paperDate(detail.summary.receivedAt, this);
    subtitle = when + QStringLiteral(" · ");
    // The line count is written in ASCII digits in both languages, beside a date in the language's own.
    lineCount = bn ? QString::number(count) + QStringLiteral("টি পণ্য")
                   : count == 1 ? QStringLiteral("1 item") : QString::number(count) + QStringLiteral(" items");
    trailing = paperMoney(grnInvoiceAmountMinor(detail.summary), bn);
    state = QStringLiteral("ready");
  } else if (receipt.hasError() && !receipt.isLoading()) {
    subtitle = trEnBn(bn, QStringLiteral("Couldn’t load receipt details — the link is still saved."), QStringLiteral("রসিদের বিবরণ লোড করা যায়নি — লিঙ্কটি সংরক্ষিত আছে।"));
    state = QStringLiteral("failed");
  } else {
    subtitle = trEnBn(bn, QStringLiteral("Loading receipt…"), QStringLiteral("রসিদ লোড হচ্ছে…"));
    state = QStringLiteral("loading");
  }
  // The card is made again only when what it shows changes.
  const QString shown = QStringList{state, title, subtitle, lineCount, trailing, saving_ ? QStringLiteral("saving") : QString()}.join(QChar(0x1f));
  // The key joins what the card shows with a separator character, so text moving from one part to
  // the next cannot give the same key. Saving is part of it because the remove button is enabled
  // or disabled when the card is built.
  if (grnCard_ && shown == shownCard_) return;
  dropCard();
  shownCard_ = shown;
  // The parent is the form, not grnField_: that block is hidden while a receipt is linked, and a
  // child of a hidden widget would not be seen.
  auto *card = new TonePanel(ColorToken::surface, ColorToken::border, 12, grnField_->parentWidget());
  card->setObjectName(QStringLiteral("invoice-new-grn-card"));
  card->setProperty("state", state);
  auto *row = new QHBoxLayout(card);
  row->setContentsMargins(14, 10, 6, 10);
  auto *texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(paperLabel(title, theme.bodyMedium, ColorToken::fg, QStringLiteral("invoice-new-grn-title"), card, QFont::Bold));
  if (lineCount.isEmpty()) {
    texts->addWidget(paperLabel(subtitle, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-new-grn-subtitle"), card));
  } else {
    auto *line = new QHBoxLayout;
    line->setSpacing(0);
    QLabel *when = paperLabel(subtitle, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-new-grn-subtitle"), card);
    when->setWordWrap(false);
    QLabel *lines = paperLabel(lineCount, theme.bodySmall, ColorToken::fgMuted, QStringLiteral("invoice-new-grn-lines"), card);
    lines->setWordWrap(false);
    keepAsciiDigits(lines);
    line->addWidget(when);
    line->addWidget(lines, 1);
    texts->addLayout(line);
  }
  row->addLayout(texts, 1);
  if (!trailing.isEmpty()) {
    QLabel *total = paperLabel(trailing, theme.bodyMedium, ColorToken::fg, QStringLiteral("invoice-new-grn-total"), card, QFont::DemiBold);
    total->setWordWrap(false);
    row->addWidget(total);
  }
  auto *remove = new QToolButton(card);
  remove->setObjectName(QStringLiteral("invoice-new-grn-remove"));
  remove->setIcon(themedIcon(QStringLiteral("x-lg"), ColorToken::fgMuted, remove));
  remove->setAutoRaise(true);
  remove->setToolTip(trEnBn(bn, QStringLiteral("Remove linked receipt"), QStringLiteral("সংযুক্ত রসিদ সরান")));
  remove->setEnabled(!saving_);
  connect(remove, &QToolButton::clicked, this, [self] {
    // Clearing the field deletes the card that holds this very button, so it is left until the
    // click has been fully handled. The change of text then brings the field back.
    QTimer::singleShot(0, self, [self] {
      if (self) self->grn_->clear();
    });
  });
  row->addWidget(remove, 0, Qt::AlignVCenter);
  grnCardHost_->addWidget(card);
  card->show();
  grnCard_ = card;
}

// Brings all that is shown in line with the current input. It never sets the text of the number,
// amount or receipt fields, which is why their textChanged signals can call it without looping.
void SupplierInvoiceNewScreen::refresh() {
  const bool bn = bengali_;
  const QPointer<SupplierInvoiceNewScreen> self(this);
  supplier_->setProps(paperSupplierField(supplierName_, bn, [self] {
    if (self) fireAndForget(self->pickSupplier(), QStringLiteral("invoice-new-supplier"));
  }));

  // An empty amount shows no error, so a fresh form does not open with a complaint; the save
  // button stays disabled all the same, through isValid().
  const QString amountText = amount_->text().trimmed();
  const std::optional<QString> error = amountText.isEmpty() ? std::nullopt : paperPositiveAmount(amount_, bn).error;
  amountError_->setText(error.value_or(QString()));
  amountError_->setVisible(error.has_value());

  invoiceDay_->setText(trEnBn(bn, QStringLiteral("Invoice"), QStringLiteral("চালান")) + QStringLiteral(": ") +
                       paperDate(invoiceDate_.toSecsSinceEpoch(), this));
  dueDay_->setText(trEnBn(bn, QStringLiteral("Due"), QStringLiteral("নির্ধারিত")) + QStringLiteral(": ") + paperDate(dueDate_.toSecsSinceEpoch(), this));
  dueError_->setVisible(dueBeforeInvoice());
  followChoices();
  grnPick_->setEnabled(!supplierId_.isEmpty() && !saving_);
  const QString refused = QStringLiteral("“") + refusedText_ + QStringLiteral("”");
  switch (receiptError_) {
    case ReceiptError::none:
      grnError_->clear();
      break;
    case ReceiptError::unknown:
      grnError_->setText(bn ? QStringLiteral("এই সরবরাহকারীর ") + refused + QStringLiteral(" নম্বরের কোনো স্টক রসিদ নেই। তালিকা থেকে বাছাই করুন বা নম্বরটি মিলিয়ে দেখুন।")
                            : QStringLiteral("No stock receipt ") + refused + QStringLiteral(" from this supplier. Choose one from the list or check the number."));
      break;
    case ReceiptError::several:
      grnError_->setText(bn ? QStringLiteral("এই সরবরাহকারীর একাধিক স্টক রসিদের নম্বর ") + refused + QStringLiteral(" দিয়ে শেষ। পুরো নম্বর লিখুন বা তালিকা থেকে বাছাই করুন।")
                            : QStringLiteral("More than one stock receipt from this supplier ends in ") + refused +
                                  QStringLiteral(". Type the whole number or choose from the list."));
      break;
    case ReceiptError::listMissing:
      grnError_->setText(bn ? QStringLiteral("সরবরাহকারীর রসিদ লোড করা যায়নি, তাই ") + refused + QStringLiteral(" মিলিয়ে দেখা গেল না। তালিকা থেকে বাছাই করুন বা অনলাইনে আবার চেষ্টা করুন।")
                            : QStringLiteral("The supplier’s receipts couldn’t be loaded, so ") + refused +
                                  QStringLiteral(" can’t be checked. Choose a receipt from the list or try again online."));
      break;
  }
  grnError_->setVisible(receiptError_ != ReceiptError::none);
  refreshReceipt();
  // The receipt has no say here: with an unknown or unchecked number the button stays enabled, and
  // submit() then refuses or waits.
  save_->setEnabled(isValid() && !dueBeforeInvoice() && !saving_);
}

}  // namespace tavro
