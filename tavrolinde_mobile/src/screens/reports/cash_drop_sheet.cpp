/*
 * Shows a sheet for recording cash taken from a till, approving it with a manager's PIN and
 * reversing it. The widget keeps copies of the shift's drops and totals; reload refreshes them
 * from book_, and the two render methods draw from them. record writes the drop first and then
 * starts approve on it, so a cancelled approval leaves a pending row with its own buttons. approve
 * and reverse are coroutines that wait on the PIN dialog and check that the sheet still exists
 * before touching it again. showCashDropSheet puts the sheet in a modal and returns its result.
 */
#include "tavrolinde_mobile/src/screens/reports/cash_drop_sheet_p.h"

#include "tavrolinde_mobile/src/widgets/reports_kit.h"
#include "tavrolinde_mobile/src/services/app_services.h"
#include "tavrolinde_mobile/src/state/auth.h"
#include "tavrolinde_mobile/src/widgets/manager_pin_dialog.h"
#include "tavrolinde_mobile/src/widgets/tone_panel.h"
#include "tavrolinde_shared/src/tokens/tr_en_bn.h"
#include "tavrolinde_shared/src/widgets/token_binding.h"
#include "tavrolinde_shared/src/utils/fire_and_forget.h"
#include "tavrolinde_shared/src/utils/text.h"
#include "tavrolinde_shared/src/widgets/adaptive_modal.h"
#include "tavrolinde_shared/src/widgets/filter_controls.h"
#include "tavrolinde_shared/src/widgets/text_input_filter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>
#include <variant>

namespace tavro {

namespace cash_drop_detail {

QString tr(bool bn, const char *en, const char *bnText) { return trEnBn(bn, QString::fromUtf8(en), QString::fromUtf8(bnText)); }

QLineEdit *field(const QString &name, const QString &hint, QWidget *parent) {
  auto *edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setPlaceholderText(hint);
  edit->setMinimumHeight(44);
  return edit;
}

}  // namespace cash_drop_detail

namespace cdd = cash_drop_detail;

// A value outside the four named ones, an empty string included, reads as "Other", so a drop with
// an unlisted destination still gets a label.
QString cashDropDestinationLabel(const QString &value, bool bn) {
  if (value == QLatin1String("safe")) return cdd::tr(bn, "Safe", "সিন্দুক");
  if (value == QLatin1String("bank")) return cdd::tr(bn, "Bank", "ব্যাংক");
  if (value == QLatin1String("owner")) return cdd::tr(bn, "Owner", "মালিক");
  if (value == QLatin1String("head_office")) return cdd::tr(bn, "Head office", "হেড অফিস");
  return cdd::tr(bn, "Other", "অন্যান্য");
}

// Builds the fixed controls once, draws them from the state held so far, and leaves reading the
// shift to a later turn of the event loop.
CashDropSheet::CashDropSheet(ProviderContainer &container, QString branchId, QString shiftId, QString workspaceSlug,
                             std::function<void(bool)> onDone, QWidget *parent)
    : QWidget(parent),
      container_(container),
      branchId_(std::move(branchId)),
      shiftId_(std::move(shiftId)),
      book_(container, std::move(workspaceSlug)),
      onDone_(std::move(onDone)) {
  setObjectName(QStringLiteral("cash-drop-sheet"));
  // The language is taken once and kept in bn_, so a sheet that is already open keeps the language
  // it was built in.
  bn_ = isBengaliContext(parent ? parent : this);
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // The sheet's own scroll view (the modal's) carries it when it is taller than the window.
  auto *body = new QWidget(this);
  auto *column = new QVBoxLayout(body);
  column->setContentsMargins(20, 20, 20, 12);
  column->setSpacing(10);
  column->addWidget(reportsLabel(cdd::tr(bn_, "Cash out of drawer", "ড্রয়ার থেকে ক্যাশ বের করা"), kitTextTheme().titleLarge,
                                 ColorToken::fg, body, QFont::DemiBold));
  QLabel *explain = reportsLabel(
      cdd::tr(bn_,
              "Record cash you take out of this till — to the safe, the bank, or the owner. Anything recorded here is "
              "subtracted at close, so the drawer is not counted short for money that was legitimately moved.",
              "এই ড্রয়ার থেকে যে টাকা বের করেছেন — সিন্দুক, ব্যাংক বা মালিকের কাছে — সেটি এখানে লিখুন। এখানে লেখা টাকা শিফট বন্ধের "
              "সময় বাদ যাবে, ফলে নিয়মমাফিক সরানো টাকার জন্য ড্রয়ার ঘাটতি দেখাবে না।"),
      kitTextTheme().bodyMedium, ColorToken::fgMuted, body);
  explain->setWordWrap(true);
  column->addWidget(explain);
  errorLabel_ = reportsLabel(QString(), kitTextTheme().bodyMedium, ColorToken::danger, body);
  errorLabel_->setObjectName(QStringLiteral("cash-drop-error"));
  errorLabel_->setWordWrap(true);
  noticeLabel_ = reportsLabel(QString(), kitTextTheme().bodyMedium, ColorToken::warningStrong, body);
  noticeLabel_->setObjectName(QStringLiteral("cash-drop-notice"));
  noticeLabel_->setWordWrap(true);
  column->addWidget(errorLabel_);
  column->addWidget(noticeLabel_);
  column->addWidget(reportsLabel(cdd::tr(bn_, "Amount taken out", "যত টাকা বের করা হয়েছে"), kitTextTheme().labelMedium, ColorToken::fg, body));
  amount_ = cdd::field(QStringLiteral("cash-drop-amount"), QStringLiteral("0.00"), body);
  amount_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  column->addWidget(amount_);
  column->addWidget(reportsLabel(cdd::tr(bn_, "Where did it go?", "কোথায় গেল?"), kitTextTheme().labelMedium, ColorToken::fg, body));
  auto *chipRow = new QHBoxLayout;
  chipRow->setSpacing(8);
  for (const char *value : kCashDropDestinations) {
    const QString wire = QString::fromLatin1(value);
    // The chip starts selected when its value equals destination_. A press stores the value and
    // then goes over the whole map, which also clears the earlier choice: after a press on "bank",
    // the test holds for the "bank" key alone.
    auto *chip = new FilterChip(cashDropDestinationLabel(wire, bn_), wire == destination_, [this, wire] {
      destination_ = wire;
      for (auto it = chips_.begin(); it != chips_.end(); ++it) it.value()->setSelectedChip(it.key() == destination_);
    }, body);
    chip->setObjectName(QStringLiteral("cash-drop-dest-") + wire);
    chips_.insert(wire, chip);
    chipRow->addWidget(chip);
  }
  chipRow->addStretch(1);
  column->addLayout(chipRow);
  column->addWidget(reportsLabel(cdd::tr(bn_, "Reference (optional)", "রেফারেন্স (ঐচ্ছিক)"), kitTextTheme().labelMedium, ColorToken::fg, body));
  reference_ = cdd::field(QStringLiteral("cash-drop-reference"),
                          cdd::tr(bn_, "Bank slip no, or who carried it", "ব্যাংক স্লিপ নং, বা কে নিয়েছে"), body);
  column->addWidget(reference_);
  QPushButton *submit = reportsButton(QStringLiteral("cash-drop-submit"), cdd::tr(bn_, "Record cash out", "ক্যাশ আউট লিখুন"),
                                      QStringLiteral("filled"), body, QStringLiteral("box-arrow-right"));
  connect(submit, &QPushButton::clicked, this, [this] { record(); });
  // Return in the amount field takes the same path as the button, so both pass the amount check in
  // record.
  connect(amount_, &QLineEdit::returnPressed, this, [this] { record(); });
  column->addWidget(submit);
  column->addSpacing(6);
  column->addWidget(reportsDivider(body));
  auto *totalRow = new QHBoxLayout;
  totalRow->addWidget(reportsLabel(cdd::tr(bn_, "Taken out this shift", "এই শিফটে বের করা হয়েছে"), kitTextTheme().bodyMedium,
                                   ColorToken::fgMuted, body), 1);
  totalLabel_ = reportsLabel(QString(), kitTextTheme().titleMedium, ColorToken::fg, body, QFont::DemiBold);
  totalLabel_->setObjectName(QStringLiteral("cash-drop-total"));
  totalRow->addWidget(totalLabel_);
  column->addLayout(totalRow);
  pendingLabel_ = reportsLabel(QString(), kitTextTheme().bodySmall, ColorToken::warningStrong, body);
  pendingLabel_->setObjectName(QStringLiteral("cash-drop-pending-total"));
  pendingLabel_->setWordWrap(true);
  column->addWidget(pendingLabel_);
  // This layout is the part that gets rebuilt: renderDrops empties and refills it, while the
  // labels above it are only given new text.
  rows_ = new QVBoxLayout;
  rows_->setSpacing(8);
  column->addLayout(rows_);
  auto *doneRow = new QHBoxLayout;
  doneRow->addStretch(1);
  auto *done = new QPushButton(cdd::tr(bn_, "Done", "সম্পন্ন"), body);
  done->setObjectName(QStringLiteral("cash-drop-done"));
  done->setProperty("variant", QStringLiteral("text"));
  // In a QDialog an auto-default button can be pressed by Return, which the amount field uses for
  // recording.
  done->setAutoDefault(false);
  done->setMinimumHeight(44);
  // The sheet does not close itself. It hands changed_ to the callback, which decides what closing
  // means.
  connect(done, &QPushButton::clicked, this, [this] {
    if (onDone_) onDone_(changed_);
  });
  doneRow->addWidget(done);
  column->addLayout(doneRow);
  outer->addWidget(body);
  // This first draw gives each label its text and visibility before the book has been read.
  renderLines();
  renderDrops();
  const QPointer<CashDropSheet> self(this);
  // The read waits until control is back in the event loop, so the constructor returns without it.
  // A sheet destroyed before then is skipped.
  QTimer::singleShot(0, this, [self] {
    if (self) self->reload();
  });
}

// Empty when nobody is signed in. record then leaves createdBy unset, while approve and reverse
// pass the empty text on.
QString CashDropSheet::userId() const {
  const std::optional<AuthUser> user = container_.read(currentUserProvider);
  return user ? user->id : QString();
}

// Takes the drops and both totals from one read, so the list and the figures above it belong
// together.
void CashDropSheet::reload() {
  try {
    // When there is no book, the drops and totals held before stay in place.
    if (std::optional<CashDropShiftBook> book = book_.readShift(shiftId_)) {
      drops_ = std::move(book->drops);
      approvedTotal_ = book->approvedTotal;
      pendingTotal_ = book->pendingTotal;
    }
  } catch (...) {
    // The error is reported and goes no further, so a caller such as record carries on after its
    // own write has succeeded.
    reportUnhandledTaskError(QStringLiteral("cash_drop.reload"), std::current_exception());
  }
  // Drawn after a failed read too: approve sets error_ or notice_ and relies on this call to put
  // them on screen.
  renderLines();
  renderDrops();
}

// Copies the held state to the labels without reading the book, so it is enough on its own when
// only a message has changed.
void CashDropSheet::renderLines() {
  errorLabel_->setText(error_.value_or(QString()));
  // Visibility follows whether a message is held, not whether its text is empty. A hidden label
  // takes no room in the column.
  errorLabel_->setVisible(error_.has_value());
  noticeLabel_->setText(notice_.value_or(QString()));
  noticeLabel_->setVisible(notice_.has_value());
  totalLabel_->setText(reportsMoney(approvedTotal_, bn_, true));
  // Pending money is told on its own line and not added to the total. With approvedTotal_ at
  // 500000 and pendingTotal_ at 200000 paisa, the total shows the first figure alone and this line
  // names the second; at 0 pending the line is hidden.
  const QString pending = reportsMoney(pendingTotal_, bn_, true);
  pendingLabel_->setText(bn_ ? pending + QStringLiteral(" অনুমোদনের অপেক্ষায় — এটি এখনও শিফট বন্ধে বাদ যাবে না। প্রতিটির পাশে \"অনুমোদন\" চাপুন।")
                             : pending + QStringLiteral(" waiting for approval — this is NOT subtracted at close yet. Press Approve on each one."));
  pendingLabel_->setVisible(pendingTotal_ > 0);
}

void CashDropSheet::renderDrops() {
  // takeAt passes ownership of the layout item to this loop, and deleting the item does not delete
  // its widget, so both are handled. The widget is hidden first because deleteLater waits for the
  // event loop, and the old row would otherwise stay visible beside the new ones.
  while (QLayoutItem *item = rows_->takeAt(0)) {
    if (QWidget *widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  if (drops_.isEmpty()) {
    QLabel *empty = reportsLabel(
        cdd::tr(bn_,
                "Nothing recorded yet. If cash has already left this till, record it here before closing — otherwise the "
                "close will read it as a shortage.",
                "এখনও কিছু লেখা হয়নি। এই ড্রয়ার থেকে আগেই টাকা বের করা হয়ে থাকলে শিফট বন্ধের আগে এখানে লিখুন — নতুবা শিফট বন্ধে "
                "সেটি ঘাটতি হিসেবে দেখাবে।"),
        kitTextTheme().bodySmall, ColorToken::fgMuted, this);
    empty->setObjectName(QStringLiteral("cash-drop-empty"));
    empty->setWordWrap(true);
    rows_->addWidget(empty);
    return;
  }
  const QPointer<CashDropSheet> self(this);
  for (const CashDrop &drop : drops_) {
    // A drop is in exactly one of three states, and reversal wins: one with both approvedAt and
    // reversedAt counts as reversed. Pending drops get the two buttons, the others a state label.
    const bool reversed = drop.reversedAt.has_value();
    const bool approved = !reversed && drop.approvedAt.has_value();
    const bool pending = !reversed && !approved;
    auto *row = new TonePanel(ColorToken::surfaceSunken, std::nullopt, 10, this);
    row->setObjectName(QStringLiteral("cash-drop-row-") + drop.id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 8, 8, 8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *amount = reportsLabel(reportsMoney(drop.amountMinor, bn_, true), kitTextTheme().titleSmall,
                                  reversed ? ColorToken::fgMuted : ColorToken::fg, row, QFont::DemiBold);
    amount->setObjectName(QStringLiteral("cash-drop-row-amount"));
    // A reversed drop stays in the list with its amount struck out, so the shift's history remains
    // readable.
    if (reversed) {
      QFont struck = amount->font();
      struck.setStrikeOut(true);
      amount->setFont(struck);
    }
    QString subtitle = cashDropDestinationLabel(drop.destination, bn_);
    // The subtitle grows in parts: a pending bank drop with the reference "S-14" reads "Bank ·
    // S-14 · needs approval". An unset and an empty reference both leave out the middle part.
    if (drop.reference && !drop.reference->isEmpty()) subtitle += QStringLiteral(" · ") + *drop.reference;
    if (pending) subtitle += cdd::tr(bn_, " · needs approval", " · অনুমোদন দরকার");
    QLabel *sub = reportsLabel(subtitle, kitTextTheme().bodySmall, pending ? ColorToken::warningStrong : ColorToken::fgMuted, row);
    sub->setObjectName(QStringLiteral("cash-drop-row-subtitle"));
    texts->addWidget(amount);
    texts->addWidget(sub);
    line->addLayout(texts, 1);
    if (!pending) {
      QLabel *state = reportsLabel(reversed ? cdd::tr(bn_, "Reversed", "বাতিল") : cdd::tr(bn_, "Approved", "অনুমোদিত"),
                                   kitTextTheme().labelMedium, ColorToken::fgMuted, row);
      state->setObjectName(reversed ? QStringLiteral("cash-drop-reversed-") + drop.id : QStringLiteral("cash-drop-approved-") + drop.id);
      line->addWidget(state);
    } else {
      auto *approveButton = new QPushButton(cdd::tr(bn_, "Approve", "অনুমোদন"), row);
      approveButton->setObjectName(QStringLiteral("cash-drop-approve-") + drop.id);
      approveButton->setProperty("variant", QStringLiteral("text"));
      approveButton->setAutoDefault(false);
      auto *reverseButton = new QPushButton(cdd::tr(bn_, "Reverse", "বাতিল"), row);
      reverseButton->setObjectName(QStringLiteral("cash-drop-reverse-") + drop.id);
      reverseButton->setProperty("variant", QStringLiteral("text"));
      reverseButton->setAutoDefault(false);
      // The lambda owns a copy of the drop, because drops_ and this row can both be replaced while
      // the sheet is open.
      connect(approveButton, &QPushButton::clicked, this, [self, drop] {
        if (self) {
          fireAndForget(self->approve(drop, cdd::tr(self->bn_, "Approve this cash out", "ক্যাশ আউট অনুমোদন করুন")),
                        QStringLiteral("cash_drop.approve"));
        }
      });
      connect(reverseButton, &QPushButton::clicked, this, [self, drop] {
        if (self) fireAndForget(self->reverse(drop), QStringLiteral("cash_drop.reverse"));
      });
      line->addWidget(approveButton);
      line->addWidget(reverseButton);
    }
    rows_->addWidget(row);
  }
}

// Runs in a fixed order: check the amount, write the drop, read the shift again, then ask for
// approval. The write does not wait for the approval, so the cash out is on record even if no
// manager is at hand.
void CashDropSheet::record() {
  const std::optional<qint64> amount = reportsExactPaisa(amount_->text());
  // Text that yields no exact amount is treated like zero or a negative figure: a message is
  // shown, nothing is written and the fields keep what was typed.
  if (!amount || *amount <= 0) {
    error_ = cdd::tr(bn_, "Enter an amount greater than zero.", "শূন্যের বেশি পরিমাণ লিখুন।");
    renderLines();
    return;
  }
  error_.reset();
  notice_.reset();
  CashDropInput input;
  input.amountMinor = *amount;
  input.branchId = branchId_;
  const QString user = userId();
  if (!user.isEmpty()) input.createdBy = user;
  input.destination = destination_;
  // Whole seconds since the epoch, in UTC.
  input.droppedAt = container_.read(clockProvider)->nowUtc().toSecsSinceEpoch();
  // The id is made here because the loop at the end needs it to find the new drop among those read
  // back.
  input.id = CashDropBook::newDropId();
  const QString reference = trimText(reference_->text());
  if (!reference.isEmpty()) input.reference = reference;
  input.shiftId = book_.knownShiftId(shiftId_);
  try {
    book_.record(input);
  } catch (const std::exception &) {
    // The amount and reference stay in their fields for another try, and changed_ is left alone.
    error_ = cdd::tr(bn_, "Could not record the cash out", "ক্যাশ আউট লেখা যায়নি");
    renderLines();
    return;
  }
  amount_->clear();
  reference_->clear();
  // The drop is recorded from here on, whatever becomes of its approval.
  changed_ = true;
  reload();
  // Works on the drop as read back from the book. If reload did not bring it in, no dialog opens.
  // approve copies the drop and the loop ends straight after, so a later reload that replaces
  // drops_ cannot disturb this iteration.
  for (const CashDrop &drop : drops_) {
    if (drop.id == input.id) {
      fireAndForget(approve(drop, cdd::tr(bn_, "Confirm cash out", "ক্যাশ আউট নিশ্চিত করুন")), QStringLiteral("cash_drop.approve"));
      break;
    }
  }
}

// Both arguments are taken by value, since the row or the list they came from may be replaced
// during the waits. Called by record for a new drop and by the Approve button for one still
// pending.
QCoro::Task<void> CashDropSheet::approve(CashDrop drop, QString title) {
  const QPointer<CashDropSheet> self(this);
  // Asked before the dialog opens, so nobody types a PIN that could not be used yet. The drop
  // stays pending.
  if (!book_.canApprove()) {
    notice_ = cdd::tr(bn_, "Could not approve — try again when you are back online.", "অনুমোদন করা যায়নি — সংযোগ ফিরলে আবার চেষ্টা করুন।");
    renderLines();
    co_return;
  }
  ManagerPinOptions options;
  options.actionLabel = cdd::tr(bn_, "Approve", "অনুমোদন করুন");
  options.autofocusPin = true;
  options.pinFieldKey = QStringLiteral("cash-drop-pin");
  options.submitKey = QStringLiteral("cash-drop-pin-submit");
  // The one who took the cash out never approves it: another manager's PIN does.
  options.requesterId = drop.createdBy && !drop.createdBy->isEmpty() ? *drop.createdBy : userId();
  const std::optional<ManagerPinResult> pin = co_await showManagerPinDialog(this, &container_, title, options);
  // A dialog closed without a result leaves the drop pending, with its Approve button still in the
  // list.
  if (!self || !pin) co_return;
  // This is a second wait, so the sheet has to be checked once more before any member is used.
  const CashDropAttestOutcome outcome = co_await book_.askApproval(drop, pin->approverId, pin->pin);
  if (!self) co_return;
  // An attestation is stored in the book and clears both messages. A refusal becomes an error,
  // with its own wording for "self_approval" and the refusal's message otherwise. What remains is
  // told as a notice, because the drop is recorded and can be approved later.
  if (const auto *attested = std::get_if<CashDropAttested>(&outcome)) {
    book_.markApproved(*attested, drop.id);
    error_.reset();
    notice_.reset();
  } else if (const auto *refused = std::get_if<CashDropAttestRefused>(&outcome)) {
    error_ = refused->code == QLatin1String("self_approval")
                 ? cdd::tr(bn_, "The one who took the cash out cannot approve it. Another manager must enter their PIN.",
                           "যিনি ক্যাশ বের করেছেন তিনি নিজে এটি অনুমোদন করতে পারবেন না। অন্য একজন ম্যানেজারকে তাঁর পিন দিতে হবে।")
                 : refused->message;
  } else {
    notice_ = bn_ ? QStringLiteral("ক্যাশ আউট লেখা হয়েছে, কিন্তু এখনও অনুমোদন হয়নি — সংযোগ ফিরলে \"অনুমোদন\" চাপুন, নতুবা শিফট বন্ধে এটি বাদ যাবে না।")
                  : QStringLiteral("Recorded, but not approved yet — press Approve when you are back online, or it will not be "
                                   "subtracted at close.");
  }
  // Reached after each of the three outcomes; the reload draws the message chosen above along with
  // the rows.
  changed_ = true;
  reload();
}

QCoro::Task<void> CashDropSheet::reverse(CashDrop drop) {
  const QPointer<CashDropSheet> self(this);
  ManagerPinOptions options;
  options.actionLabel = cdd::tr(bn_, "Reverse", "বাতিল করুন");
  options.autofocusPin = true;
  options.pinFieldKey = QStringLiteral("cash-drop-reverse-pin");
  options.submitKey = QStringLiteral("cash-drop-reverse-submit");
  // approve sets no such key; the reason given in this dialog is needed below.
  options.reasonFieldKey = QStringLiteral("cash-drop-reverse-reason");
  const std::optional<ManagerPinResult> pin =
      co_await showManagerPinDialog(this, &container_, cdd::tr(bn_, "Reverse this cash out", "ক্যাশ আউট বাতিল করুন"), options);
  if (!self || !pin) co_return;
  // Trimmed first, so a reason of spaces alone counts as empty and the book is not called.
  const QString reason = trimText(pin->reason);
  if (reason.isEmpty()) {
    error_ = cdd::tr(bn_, "Enter a reason for the reversal.", "বাতিলের কারণ লিখুন।");
    renderLines();
    co_return;
  }
  const QString user = userId();
  const std::optional<bool> reversed = book_.reverse(drop.id, reason, user, pin->pin);
  // No result and false are treated alike: the list is not read again and changed_ keeps its
  // value.
  if (!reversed || !*reversed) co_return;
  changed_ = true;
  reload();
}

// The container comes by reference and the content builder holds that reference too, so the caller
// must keep it alive until the sheet has closed. The ids and the slug are copied.
QCoro::Task<bool> showCashDropSheet(QWidget *context, ProviderContainer &container, QString branchId, QString shiftId,
                                    QString workspaceSlug) {
  ModalContentBuilder<bool> build = [&container, branchId, shiftId, workspaceSlug](ModalRoute<bool> &route) -> QWidget * {
    // The callback refers to the route itself, so the route must outlive the sheet. Pressing Done
    // closes it with changed_ as the result.
    return new CashDropSheet(container, branchId, shiftId, workspaceSlug, [&route](bool changed) { route.close(changed); },
                             route.context());
  };
  AppModalSheetOptions options;
  options.desktopMaxWidth = 560;
  options.scrollableContent = true;
  const std::optional<bool> closed = co_await showAppModalSheet<bool>(context, std::move(build), options);
  // A route that ends without a value gives false.
  co_return closed.value_or(false);
}

}  // namespace tavro
