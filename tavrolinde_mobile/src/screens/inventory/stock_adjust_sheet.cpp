/*
 * Runs the sheet that corrects one batch's quantity, from choosing the batch to showing the
 * result. The sheet's state is in chosen_, busy_ and result_, and refresh() derives the visible
 * page and the enabled buttons from them, so handlers change state first and call refresh() after.
 * pick() fills the form, submit() obtains the manager's attestation, sends the count through
 * BatchActionsController and ends in either setError() or showResult(). Fixed texts are registered
 * with words_, while errors are kept as functions of the language, so a locale switch can reword
 * the open sheet without losing input.
 */
#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_adjust_sheet_p.h"

#include "tavrolinde_mobile/src/net/human_error_text.h"
#include "tavrolinde_mobile/src/pos/price_policy.h"
#include "tavrolinde_mobile/src/screens/inventory/batch_picker_p.h"
#include "tavrolinde_mobile/src/screens/inventory/shell/inventory_operation_panel.h"
#include "tavrolinde_mobile/src/screens/inventory/stock_correction_kit.h"
#include "tavrolinde_mobile/src/widgets/stock_entry_kit.h"
#include "tavrolinde_mobile/src/widgets/outbox_kind_labels.h"
#include "tavrolinde_mobile/src/util/strings.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_shared/src/state/provider_container.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/scroll_place.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavro {

namespace {

// Shared by the field's limit and the counter under it, so the two agree.
constexpr int kReasonMaxLength = 500;
// Seven digits allow counts up to 9999999, far inside qint64, so a typed count cannot overflow the
// parse.
constexpr int kQtyMaxDigits = 7;

// Parses a count after trimming: " 12 " gives 12 and "0" gives 0, which is a valid count for an
// empty shelf. Blank text, stray characters, overflow and negative numbers give none, which keeps
// canSubmit() false.
std::optional<qint64> wholeQuantity(const QString &text) {
  bool ok = false;
  const qint64 value = trimText(text).toLongLong(&ok);
  if (!ok || value < 0) return std::nullopt;
  return value;
}

}  // namespace

// Works in whole paisa with integer division and remainder, so no floating-point rounding can
// alter the recorded cost.
QString recordedCostText(qint64 costMinor) {
  if (costMinor < 1) return QString();
  QString text = QString::number(costMinor / 100) + QLatin1Char('.');
  const qint64 paisa = costMinor % 100;
  // A remainder divisible by ten drops its last zero; others are padded to two digits. So 5 paisa
  // gives "0.05" rather than "0.5", and 50 paisa gives "0.5".
  text += paisa % 10 == 0 ? QString::number(paisa / 10) : QStringLiteral("%1").arg(paisa, 2, 10, QLatin1Char('0'));
  return text;
}

QString adjustResultLine(const AdjustBatchResult &result, bool bn) {
  const QString change = (result.qtyDelta > 0 ? QStringLiteral("+") : QString()) + localizedInt(result.qtyDelta, bn);
  return trEnBn(bn, QStringLiteral("New quantity "), QStringLiteral("নতুন পরিমাণ ")) + localizedInt(result.stockQty, bn) +
         QStringLiteral(" (") + change + QLatin1Char(')');
}

// Chooses words by the error's code; an error without a code, or with one not listed here, falls
// through to humanErrorText(). It uses no sheet state, so a stored error closure can call it again
// in the other language.
QString StockAdjustSheet::messageFor(const BatchActionError &error, bool bn) {
  const QString code = error.code().value_or(QString());
  if (code == QLatin1String("manager_pin_required") || code == QLatin1String("manager_pin_invalid")) {
    return trEnBn(bn, QStringLiteral("Manager PIN required or incorrect."), QStringLiteral("ম্যানেজার পিন প্রয়োজন বা ভুল।"));
  }
  if (code == QLatin1String("serialized_uses_units")) {
    return trEnBn(bn,
                  QStringLiteral("This product is tracked by IMEI/serial — use receive/write-off instead of a batch adjustment."),
                  QStringLiteral("এই পণ্যটি IMEI/সিরিয়াল দিয়ে ট্র্যাক করা — ব্যাচ সংশোধন করা যাবে না। ইউনিট গ্রহণ/রাইট-অফ ব্যবহার করুন।"));
  }
  if (code == QLatin1String("stock_moves_unsent")) {
    return trEnBn(bn, QStringLiteral("Stock moves of this batch are still being sent. Sync, then count again."),
                  QStringLiteral("এই ব্যাচের স্টক পরিবর্তন এখনো পাঠানো হচ্ছে। সিঙ্ক করে আবার গণনা করুন।"));
  }
  // The form does not block an unchanged quantity, so this answer can come back after an ordinary
  // submit.
  if (code == QLatin1String("no_changes")) {
    return trEnBn(bn, QStringLiteral("Quantity unchanged — nothing to adjust."), QStringLiteral("পরিমাণ অপরিবর্তিত — সংশোধনের কিছু নেই।"));
  }
  return humanErrorText(ErrorValue(error), bn);
}

namespace {

// The refused rows of the batch a count leaves out, named; empty when there are none.
QString refusedRowsNote(const QStringList &kinds, bool bn) {
  if (kinds.isEmpty()) return {};
  QStringList names;
  for (const QString &kind : kinds) {
    const QString name = outboxKindLabel(kind, bn);
    // Duplicates are dropped by displayed name, not by kind: two kinds that share a label are
    // listed once, in order of first appearance.
    if (!names.contains(name)) names.append(name);
  }
  const QString list = names.join(QStringLiteral(", "));
  return bn ? QStringLiteral("এই ব্যাচের প্রত্যাখ্যাত পরিবর্তন (%1) ডায়াগনস্টিকসে অপেক্ষা করছে: গণনা এটি বাদ দিয়ে সার্ভারে যাবে। "
                             "পরে আবার পাঠালে স্টক আরেকবার বদলাবে; তাক গণনায় এটি থাকলে সেখান থেকে বাদ দিন।")
                  .arg(list)
            : QStringLiteral("A refused change of this batch (%1) waits in Diagnostics: the count goes to the server "
                             "without it. Sent again later it would move the stock once more; if the shelf count "
                             "already reflects it, discard it there.")
                  .arg(list);
}

}  // namespace

// The language is read from the parent, and buildForm() is handed over here to create the form's
// widgets. They must exist before refresh() runs at the end, because it touches the buttons and
// counter even while the pick page shows.
StockAdjustSheet::StockAdjustSheet(ProviderContainer &container, std::function<void()> close, QWidget *parent)
    : QWidget(parent), container_(container), close_(std::move(close)), bn_(isBengaliContext(parent)) {
  setObjectName(QStringLiteral("stock-adjust-sheet"));
  views_ = correctionSheetViews(this, container_, QString(), QString(), &StockAdjustSheet::pick, &StockAdjustSheet::buildForm);
  words_.add(views_.pick->findChild<QLabel *>(QStringLiteral("correction-pick-title")), QStringLiteral("Adjust stock"),
             QStringLiteral("স্টক সংশোধন"));
  words_.add(views_.pick->findChild<QLabel *>(QStringLiteral("correction-pick-hint")), QStringLiteral("Choose which batch to correct."),
             QStringLiteral("কোন ব্যাচের পরিমাণ সংশোধন করবেন তা বেছে নিন।"));
  refresh();
  // A language switched while the sheet shows: its texts turn, what was typed, the batch and the focus stay.
  watchLocale(this, [this] {
    // Must come first: the label, the error and the result below are all worded from bn_.
    bn_ = isBengaliContext(this);
    words_.apply(bn_);
    submit_->setLabel(adjustLabel());
    error_->setText(errorText_ ? errorText_(bn_) : QString());
    // The result page is built with finished texts in one language, so it is replaced rather than
    // reworded. The old page leaves the stack before the new one is added, and deleteLater() puts
    // off its destruction until control is back in the event loop.
    if (result_) {
      rebuildKeepingFocus(this, [this] {
        views_.views->removeWidget(resultView_);
        resultView_->hide();
        resultView_->deleteLater();
        showResult(*result_);
      });
    }
    refresh();
  });
}

QString StockAdjustSheet::adjustLabel() const { return trEnBn(bn_, QStringLiteral("Adjust"), QStringLiteral("সংশোধন করুন")); }

// The label is created empty and handed to words_ in both languages, so a locale switch rewrites
// it with the other fixed texts.
QWidget *StockAdjustSheet::labelled(const QString &en, const QString &bn, QWidget *field, QWidget *view) {
  QWidget *box = stockEntryLabelled(QString(), field, view);
  words_.add(box->findChild<QLabel *>(), en, bn);
  return box;
}

// Creates the form once; pick() refills the same widgets for each chosen batch.
QWidget *StockAdjustSheet::buildForm(QStackedWidget *views) {
  auto *view = new QWidget(views);
  QVBoxLayout *column = correctionFormHead(QStringLiteral("stock-adjust-back"), view, &back_, &title_, &product_);
  words_.add(back_, QStringLiteral("Back"), QStringLiteral("পেছনে"), PageWords::Part::toolTip);
  words_.add(back_, QStringLiteral("Back"), QStringLiteral("পেছনে"), PageWords::Part::accessibleName);
  // Dropping the batch is what returns to the pick page, since refresh() chooses the page from
  // chosen_. While a change is being sent this is refused, so the answer still finds its form.
  connect(back_, &QToolButton::clicked, this, [this] {
    if (busy_) return;
    chosen_.reset();
    refresh();
  });
  current_ = correctionText(QString(), kitTextTheme().bodyMedium, ColorToken::fg, view);
  current_->setObjectName(QStringLiteral("stock-adjust-current"));
  column->addWidget(current_);
  refusedNote_ = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::warning, view);
  refusedNote_->setObjectName(QStringLiteral("stock-adjust-refused-note"));
  refusedNote_->setWordWrap(true);
  refusedNote_->setVisible(false);
  column->addWidget(refusedNote_);

  newQty_ = stockEntryInput(QStringLiteral("stock-adjust-new-qty"), view);
  newQty_->setInputMethodHints(Qt::ImhDigitsOnly);
  newQty_->setMaxLength(kQtyMaxDigits);
  // The input hint above only suggests a keypad to on-screen keyboards; this filter is what
  // applies the digit rule to the text itself.
  installTextInputFilter(newQty_, digitsInputRule(kQtyMaxDigits));
  column->addWidget(labelled(QStringLiteral("New quantity"), QStringLiteral("নতুন পরিমাণ"), newQty_, view));

  cost_ = stockEntryInput(QStringLiteral("stock-adjust-cost"), view);
  cost_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  words_.add(cost_, QStringLiteral("e.g. 1000"), QStringLiteral("যেমন ১০০০"), PageWords::Part::placeholder);
  column->addWidget(labelled(QStringLiteral("Purchase cost per unit (Tk)"), QStringLiteral("প্রতি একক ক্রয়মূল্য (টাকা)"), cost_, view));
  costNote_ = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::fgSubtle, view);
  costNote_->setObjectName(QStringLiteral("stock-adjust-cost-note"));
  column->addWidget(costNote_);

  reason_ = stockEntryInput(QStringLiteral("stock-adjust-reason"), view);
  reason_->setMaxLength(kReasonMaxLength);
  words_.add(reason_, QStringLiteral("e.g. physical count correction"), QStringLiteral("যেমন: ভৌত গণনা সংশোধন"), PageWords::Part::placeholder);
  column->addWidget(labelled(QStringLiteral("Reason (required)"), QStringLiteral("কারণ (আবশ্যক)"), reason_, view));
  reasonCounter_ = correctionText(QString(), kitTextTheme().bodySmall, ColorToken::fgSubtle, view);
  reasonCounter_->setAlignment(Qt::AlignRight);
  column->addWidget(reasonCounter_);

  const CorrectionFoot foot = addCorrectionFoot(column, QStringLiteral("stock-adjust-"), adjustLabel(), false, bn_, view);
  error_ = foot.error;
  cancel_ = words_.add(foot.cancel, QStringLiteral("Cancel"), QStringLiteral("বাতিল"));
  submit_ = foot.submit;
  connect(cancel_, &QPushButton::clicked, this, [this] {
    if (!busy_ && close_) close_();
  });
  // A click handler cannot await, so the coroutine is started detached; submit() itself checks
  // whether it may run.
  connect(submit_, &QPushButton::clicked, this, [this] { fireAndForget(submit(), QStringLiteral("stock-adjust-submit")); });
  // textChanged also fires for setText(), so filling the form from pick() refreshes it too.
  // Connected last, once the foot buttons that refresh() uses exist.
  for (QLineEdit *field : {newQty_, cost_, reason_}) connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
  return view;
}

// Sets the batch before filling the fields, because each setText() can trigger refresh(), which
// reads chosen_. The previous batch's reason and error are cleared so they cannot carry over to
// this one.
void StockAdjustSheet::pick(const inventory::Batch &batch) {
  chosen_ = batch;
  // Each pick gets its own key, so a count for one batch is not sent under the key of another.
  intent_ = IntentKey::fresh();
  // The server's list lacks what this device sold or moved and has not yet sent; the count starts from the
  // figure the counter sells from.
  if (const std::shared_ptr<BatchActionsController> actions = container_.read(batchActionsControllerProvider)) {
    // Overwrites the copy's quantity, so the "Current quantity" line and the prefilled count show
    // the same figure. If the list says 12 and the device's figure is 10, both show 10; with no
    // device figure, 12 stays.
    chosen_->stockQty = actions->deviceStockOf(batch.id).value_or(batch.stockQty);
    refusedKinds_ = actions->refusedRowKindsOf(batch.id);
  } else {
    // Without a controller nothing is known of refused rows, and those of the previously picked
    // batch must not remain.
    refusedKinds_.clear();
  }
  newQty_->setText(QString::number(chosen_->stockQty));
  cost_->setText(recordedCostText(batch.costMinor));
  reason_->clear();
  setError({});
  refresh();
  newQty_->setFocus();
}

// The reason needs three characters after trimming, so "  ab  " is refused. Zero and an unchanged
// quantity both pass, and the cost plays no part in the decision.
bool StockAdjustSheet::canSubmit() const {
  if (busy_) return false;
  return wholeQuantity(newQty_->text()).has_value() && trimText(reason_->text()).size() >= 3;
}

// Takes a function instead of a text so the locale handler can ask for the same error again in the
// new language. An empty function clears the message and hides its label.
void StockAdjustSheet::setError(std::function<QString(bool bn)> error) {
  errorText_ = std::move(error);
  error_->setText(errorText_ ? errorText_(bn_) : QString());
  error_->setVisible(bool(errorText_));
}

void StockAdjustSheet::endBusy() {
  busy_ = false;
  refresh();
}

void StockAdjustSheet::refresh() {
  // Once there is a result the sheet stays on that page; without this return, a late refresh, such
  // as the one from endBusy(), would switch back to the form.
  if (result_) return;
  views_.views->setCurrentWidget(chosen_ ? views_.form : views_.pick);
  if (chosen_) {
    title_->setText(trEnBn(bn_, QStringLiteral("Batch "), QStringLiteral("ব্যাচ ")) + chosen_->batchNo);
    // A batch without a brand name is headed by its product id, so the line is not left blank.
    product_->setText(chosen_->brandName.isEmpty() ? chosen_->productId : chosen_->brandName);
    current_->setText(trEnBn(bn_, QStringLiteral("Current quantity: "), QStringLiteral("বর্তমান পরিমাণ: ")) +
                      localizedInt(chosen_->stockQty, bn_));
    // Uses the same threshold as recordedCostText(), so "Not recorded yet" appears exactly for
    // batches whose cost field opened empty.
    costNote_->setText(chosen_->costMinor >= 1
                           ? trEnBn(bn_, QStringLiteral("Drives stock value, margin and profit reports."),
                                    QStringLiteral("স্টকমূল্য ও মুনাফা রিপোর্টে ব্যবহৃত হয়।"))
                           : trEnBn(bn_, QStringLiteral("Not recorded yet. Leave blank to keep it unrecorded."),
                                    QStringLiteral("এখনো লেখা হয়নি। খালি রাখলে অপরিবর্তিত থাকবে।")));
    refusedNote_->setText(refusedRowsNote(refusedKinds_, bn_));
    refusedNote_->setVisible(!refusedKinds_.isEmpty());
  }
  // Counts the raw text, spaces included, as the field's maximum length does; canSubmit() counts
  // the trimmed text, so "3/500" can still leave the button disabled.
  reasonCounter_->setText(localizedInt(reason_->text().size(), bn_) + QLatin1Char('/') + localizedInt(kReasonMaxLength, bn_));
  back_->setEnabled(!busy_);
  cancel_->setEnabled(!busy_);
  submit_->setEnabled(canSubmit());
  submit_->setBusy(busy_);
}

// Two waits split this: the PIN, then the server. The sheet can be destroyed during either, so
// self is checked after each before members are touched.
QCoro::Task<void> StockAdjustSheet::submit() {
  if (!chosen_ || !canSubmit()) co_return;
  const QPointer<StockAdjustSheet> self(this);
  const bool bn = bn_;
  ManagerPinOptions options;
  options.titleWords = ManagerPinWords{QStringLiteral("Adjust stock?"), QStringLiteral("স্টক সংশোধন করবেন?")};
  options.hintWords = ManagerPinWords{QStringLiteral("Correcting stock quantity is a manager action. Enter your PIN to confirm."),
                                      QStringLiteral("স্টক পরিমাণ সংশোধন একটি ম্যানেজার কাজ। নিশ্চিত করতে আপনার পিন দিন।")};
  options.actionWords = ManagerPinWords{QStringLiteral("Adjust"), QStringLiteral("সংশোধন করুন")};
  options.icon = QStringLiteral("sliders");
  options.pinFieldKey = QStringLiteral("stock-adjust-pin");
  options.submitKey = QStringLiteral("stock-adjust-pin-confirm");
  ProviderContainer &container = container_;
  // Taken before options is moved into the call below.
  const QString title = trEnBn(bn, options.titleWords->en, options.titleWords->bn);
  const std::optional<CorrectionAttestation> attested =
      co_await attestCorrection(this, container, title, std::move(options), bn,
                                [this](const QString &message) { setError([message](bool) { return message; }); });
  // Ends quietly when no attestation was given, the sheet is gone, or the batch was deselected
  // meanwhile.
  if (!attested || !self || !self->chosen_) co_return;
  const inventory::Batch batch = *chosen_;
  const qint64 newQty = wholeQuantity(newQty_->text()).value_or(0);
  const QString reason = trimText(reason_->text());
  const std::optional<qint64> costMinor = takaInputToPaisa(trimText(cost_->text()));
  busy_ = true;
  setError({});
  refresh();
  // A local whose destructor runs on every exit from here, so the branches below do not reset
  // busy_ themselves.
  const EndBusyOnExit<StockAdjustSheet> release(this);
  const std::shared_ptr<BatchActionsController> actions = container.read(batchActionsControllerProvider);
  const BatchActionResult<AdjustBatchResult> answer =
      co_await actions->adjustBatch(batch.id, newQty, costMinor, reason, attested->pinHash, attested->userId, intent_);
  if (!self) co_return;
  if (answer.isErr()) {
    // Only a rejected request gets a new key. After any other failure the old key is kept, so
    // pressing the button again repeats the request under the same key.
    if (answer.error().kind() == BatchActionErrorKind::rejected) intent_ = IntentKey::fresh();
    // The error is copied into the closure, since answer ends with this coroutine while the
    // message may be reworded later.
    setError([error = answer.error()](bool inBengali) { return messageFor(error, inBengali); });
    co_return;
  }
  showResult(answer.value());
  invalidateBatchViews(container, batch.productId);
}

void StockAdjustSheet::showResult(const AdjustBatchResult &result) {
  // The locale handler passes *result_ itself, so result may refer to this member. Resetting
  // result_ before the assignment would destroy the argument.
  result_ = result;
  resultView_ = showCorrectionResult(views_.views, trEnBn(bn_, QStringLiteral("Stock adjusted"), QStringLiteral("স্টক সংশোধন হয়েছে")),
                                     adjustResultLine(result, bn_), QStringLiteral("stock-adjust-result-qty"), QStringLiteral("stock-adjust-done"), bn_,
                                     [this] {
                                       if (close_) close_();
                                     });
}

QCoro::Task<void> showStockAdjustSheet(QWidget *screen, ProviderContainer &container) {
  // The builder captures this pointer, and the sheet keeps using the container it points to, so
  // the container must outlive the panel.
  ProviderContainer *held = &container;
  co_await showInventoryOperationPanel(screen, [held](QWidget *parent, const std::function<void()> &close) -> QWidget * {
    return new StockAdjustSheet(*held, close, parent);
  });
}

}  // namespace tavro
